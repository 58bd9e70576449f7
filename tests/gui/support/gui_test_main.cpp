// Hosts the tests inside a real wx application on the X server that
// run-under-xvfb.sh started. Listing the tests needs no window at all.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstring>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return RUN_ALL_TESTS();
  wxApp::SetInstance(new wxApp());  // wx takes ownership of its app object
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 2;
  int rc = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}
