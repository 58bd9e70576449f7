// The menu helper on its own: what reaches a row handler, and when.
#include <wx/frame.h>

#include <stdexcept>

#include "window_fixture.hpp"

namespace window_test {
namespace {

class MenuList : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "menu");
    menu = shell::make_menu(frame, "Header.", "Name.", {"One.", "Two.", "Three."});
    frame->Show();
  }
  void TearDown() override {
    // Destroying a frame only marks it for deletion, which happens once events are pumped. Waiting
    // until the weak reference is null keeps the frame from living on into the next test.
    if (frame) frame->Destroy();
    gui_test::pump_until([&] { return !frame; });
  }

  // Weak references turn null when their window is deleted, so the tests can ask whether the menu
  // still exists.
  wxWeakRef<wxFrame> frame;
  wxWeakRef<shell::MenuList> menu;
};

TEST_F(MenuList, TheHandlerGetsTheRowTextAfterTheActivationAndMayDestroyTheMenu) {
  std::vector<std::string> chosen;
  shell::on_row_activated(menu, [&](const wxString& row) {
    chosen.push_back(utf8(row));
    // A child window is deleted at once by Destroy(), which is possible here because the list has
    // finished with its own event by then.
    menu->Destroy();
  });
  activate_row(menu, "Two.");
  EXPECT_TRUE(chosen.empty()) << "the handler ran inside the list's own event";
  EXPECT_TRUE(gui_test::pump_until([&] { return !chosen.empty(); }));
  EXPECT_EQ(chosen, std::vector<std::string>{"Two."});
  EXPECT_FALSE(menu);
}

// A second activation queued behind one that replaced the screen finds its
// menu gone and is dropped.
TEST_F(MenuList, AnActivationWhoseMenuIsGoneIsDropped) {
  int calls = 0;
  shell::on_row_activated(menu, [&](const wxString&) {
    ++calls;
    menu->Destroy();
  });
  activate_row(menu, "One.");
  activate_row(menu, "Three.");
  // There is no event to wait for when a call must not come, so a fixed time is pumped.
  gui_test::pump(200);
  EXPECT_EQ(calls, 1);
}

TEST_F(MenuList, AnExceptionEndsTheHandlerOnlyAndTheMenuGoesOn) {
  std::vector<std::string> chosen;
  shell::on_row_activated(menu, [&](const wxString& row) {
    chosen.push_back(utf8(row));
    // Thrown after the text is recorded, so "One." still counts as chosen.
    if (row == "One.") throw std::runtime_error("handler failed");
  });
  activate_row(menu, "One.");
  gui_test::pump(100);
  activate_row(menu, "Three.");
  EXPECT_TRUE(gui_test::pump_until([&] { return chosen.size() == 2; }));
  EXPECT_EQ(chosen, (std::vector<std::string>{"One.", "Three."}));
}

TEST_F(MenuList, TheCurrentRowIsReadNotTheIndexAndRowsCanBeReplaced) {
  EXPECT_EQ(utf8(shell::current_row(menu).value_or("none")), "One.");
  menu->SetCurrentItem(menu->RowToItem(2));
  EXPECT_EQ(utf8(shell::current_row(menu).value_or("none")), "Three.");
  // The current row was 2 and the new list has only rows 0 and 1; replacing the rows puts it back
  // to 0 and leaves the header and name alone.
  shell::set_rows(menu, {"Game 4.", "Back."});
  const MenuView view = view_of(menu);
  EXPECT_EQ(view.rows, (std::vector<std::string>{"Game 4.", "Back."}));
  EXPECT_EQ(view.current, 0);
  EXPECT_EQ(view.selected, 0);
  EXPECT_EQ(view.header, "Header.");
  EXPECT_EQ(view.name, "Name.");
  // With no rows there is no current one, so the result is empty.
  shell::set_rows(menu, {});
  EXPECT_FALSE(shell::current_row(menu));
}

}  // namespace
}  // namespace window_test
