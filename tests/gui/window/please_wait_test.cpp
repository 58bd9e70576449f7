// The please-wait screen of start-up: its field, its timing, and how a
// failed dictionary load ends the window.
#include <chrono>

#include "time_scale.hpp"
#include "window_fixture.hpp"

namespace window_test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

using PleaseWait = WindowTest;

// The field has no name: a screen reader reads a field's name and then its
// text, so a field named by the message would say it twice.
TEST_F(PleaseWait, ShowsTheMessageInAFocusedReadOnlyUnnamedField) {
  open_window();
  ASSERT_TRUE(window->splashpanel && window->splasht1);
  EXPECT_FALSE(window->panel);
  wxTextCtrl* field = window->splasht1;
  EXPECT_EQ(utf8(field->GetValue()), "Loading dictionary and settings. Please wait.");
  EXPECT_FALSE(field->IsEditable());
  EXPECT_FALSE(field->IsMultiLine());
  EXPECT_EQ(accessible_name(field->GetConnectWidget()), "");
  EXPECT_EQ(focus_in(window), field->GetConnectWidget());
  EXPECT_EQ(accessible_name(static_cast<GtkWidget*>(window->GetHandle())), "Runewright.");
  EXPECT_EQ(utf8(window->GetTitle()), "Runewright. By Quillfen.");
  EXPECT_TRUE(window->IsShown());
  EXPECT_TRUE(window->splashpanel->HasFlag(wxWANTS_CHARS));
  EXPECT_EQ(row_of(window->splashpanel), std::vector<wxWindow*>{field});
}

TEST_F(PleaseWait, TheMainMenuComesAtTheFirstTickNotBefore) {
  const auto shown = Clock::now();
  open_window();
  // The small dictionary loads at once; the screen still waits for the tick.
  ASSERT_TRUE(gui_test::pump_until([&] { return window->okay && window->okay->load() != 0; }));
  EXPECT_EQ(window->okay->load(), 1);
  gui_test::pump(300);
  EXPECT_TRUE(window->splashpanel) << "the please-wait screen left before its first tick";
  EXPECT_FALSE(window->menu);
  ASSERT_TRUE(wait_for_main_menu());
  const auto waited = Clock::now() - shown;
  EXPECT_GE(waited, milliseconds(490));
  EXPECT_LT(waited, milliseconds(3000) * test_support::time_scale);
  EXPECT_FALSE(window->splashpanel) << "the please-wait panel is destroyed";
  EXPECT_TRUE(sd::check("color")) << "the dictionary that `dict` names is in use";
  EXPECT_TRUE(output.events().empty()) << "a successful load says nothing";
}

// After a failed load the settings file names the last dictionary that
// loaded, so the next start does not fail the same way again.
TEST_F(PleaseWait, AFailedLoadSaysSoThenEndsTheWindowKeepingTheLastGoodChoice) {
  const std::string missing_or_damaged[] = {"Klingon", "Damaged"};
  write_bytes("Damaged.dict", "this is no zlib stream");
  for (const std::string& choice : missing_or_damaged) {
    set_player("Quill", choice);
    bool screen_during_box = true;
    expected_boxes = true;
    const std::size_t before = boxes.seen().size();
    boxes.on_box([&] { screen_during_box = window && (window->splashpanel || window->panel); });
    open_window();
    ASSERT_TRUE(wait_until_closed()) << choice;
    ASSERT_EQ(boxes.seen().size(), before + 1) << choice;
    EXPECT_EQ(boxes.seen().back().text, "Something went wrong!");
    EXPECT_EQ(boxes.seen().back().caption, "Oh no!");
    EXPECT_TRUE(boxes.seen().back().information);
    EXPECT_FALSE(screen_during_box) << "no screen is shown while the box is open";
    const auto stored = stored_settings();
    ASSERT_TRUE(stored) << choice;
    EXPECT_EQ(*stored, (plain_data::Value{{"username", "Quill"}, {"dict", "American"}}));
  }
}

TEST_F(PleaseWait, ClosingWhileTheTaskRunsEndsAtOnceAndNeverShowsTheOutcome) {
  open_window();
  window->Close();
  ASSERT_TRUE(wait_until_closed());
  gui_test::pump(700);
  EXPECT_EQ(stored_settings(), (plain_data::Value{{"username", "Quill"}, {"dict", "American"}}));
}

// A task still running when its window is gone writes into its own flag,
// and the worker owner still waits for it.
TEST_F(PleaseWait, ATaskThatOutlivesTheWindowEndsHarmlessly) {
  open_at_main_menu();
  std::atomic<bool> release{false};
  std::atomic<bool> ended{false};
  window->panel->Destroy();
  window->splash([] {}, [] {}, [&] {
    while (!release) std::this_thread::sleep_for(milliseconds(5));
    ended = true;
    return true;
  }, "Working. Please wait.");
  auto flag = window->okay;
  gui_test::pump(600);
  EXPECT_TRUE(window->splashpanel) << "a task that has not ended keeps the screen";
  window->Close();
  ASSERT_TRUE(wait_until_closed());
  release = true;
  workers.wait_for_all();
  EXPECT_TRUE(ended);
  EXPECT_EQ(flag->load(), 1);
}

}  // namespace
}  // namespace window_test
