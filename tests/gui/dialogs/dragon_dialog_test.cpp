/*
 * Plays keys into the dialog that asks for the number and difficulty of the dragons, and checks
 * the choice it gives back. A KeyScript timer is started first, then the modal dialog blocks the
 * test while the timer feeds it one step at a time. The table of cases covers the ways to choose
 * and to end the dialog; the two last tests look at its lists as it opens and at the function that
 * shows it and returns the choice.
 */
#include "dragon_dialog.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/dataview.h>

#include <ostream>
#include <string>

#include "gui_pump.hpp"
#include "key_script.hpp"

namespace {

using gui_test::key;
using gui_test::keys;
using gui_test::KeyScript;
using gui_test::look;
using gui_test::Step;
using gui_test::type;
using shell::DragonChoice;

struct Ending {
  DragonChoice value;
  int code;
};

// The script must exist before ShowModal, which returns only when the dialog ends. The value is
// read afterwards, while the dialog object is still alive on the stack.
Ending play_into_dialog(const std::vector<Step>& script) {
  shell::comp dialog;
  KeyScript player(script);
  const int code = dialog.ShowModal();
  EXPECT_FALSE(player.timed_out()) << "the dialog did not end on the keys";
  return {dialog.GetValue(), code};
}

struct DragonCase {
  const char* name;
  std::vector<Step> script;
  DragonChoice expected;
  int end_code;  // 1 from a row activation, wxID_OK from the button
};

// GoogleTest calls this for failure messages, which then show the case's name instead of its raw
// bytes.
void PrintTo(const DragonCase& c, std::ostream* out) { *out << c.name; }

class DragonKeys : public ::testing::TestWithParam<DragonCase> {};

TEST_P(DragonKeys, EndsWithTheFocusedRows) {
  const DragonCase& c = GetParam();
  const Ending ending = play_into_dialog(c.script);
  EXPECT_EQ(ending.value, c.expected);
  EXPECT_EQ(ending.code, c.end_code);
}

// Choices are counted from 1, so {4, 2} is four dragons on Medium. Nine downs lead from row 1 to
// row 10. Typing "1" on row 1 searches onward from the next row, and the next text that starts
// with 1 is "10".
const DragonCase dragon_cases[] = {
    {"EnterAtOnce", {key(WXK_RETURN)}, {1, 1}, 1},
    {"SpaceDoesNotChoose", {key(WXK_SPACE), key(WXK_DOWN), key(WXK_RETURN)}, {2, 1}, 1},
    {"UnknownLetterKeepsTheRow", {type("5"), type("x"), key(WXK_RETURN)}, {5, 1}, 1},
    {"DownToTenThenEnter", keys(WXK_DOWN, 9) + std::vector{key(WXK_RETURN)}, {10, 1}, 1},
    {"FourTabMediumEnter", {type("4"), key(WXK_TAB), key(WXK_DOWN), key(WXK_RETURN)}, {4, 2}, 1},
    {"ThreeTabHardTabOk", {type("3"), key(WXK_TAB), type("H"), key(WXK_TAB), key(WXK_SPACE)},
     {3, 3}, wxID_OK},
    {"SevenDifficultyLeftOnEasy", {type("7"), key(WXK_TAB), key(WXK_TAB), key(WXK_SPACE)},
     {7, 1}, wxID_OK},
    {"TypingOneAgainWrapsToTen", {type("1"), key(WXK_RETURN)}, {10, 1}, 1},
    {"EscapeStillChooses", {key(WXK_DOWN), key(WXK_DOWN), key(WXK_ESCAPE)}, {3, 1}, wxID_OK},
};

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Dialog, DragonKeys, ::testing::ValuesIn(dragon_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The name is read from the inner GTK tree view, the widget that takes the keyboard focus. An
// unset name is null, which std::string can't be built from.
std::string accessible_name(wxDataViewListCtrl* list) {
  const char* name = atk_object_get_name(gtk_widget_get_accessible(list->GtkGetTreeView()));
  return name ? name : "";
}

std::vector<std::string> row_texts(wxDataViewListCtrl* list) {
  std::vector<std::string> rows;
  for (int row = 0; row < list->GetItemCount(); ++row)
    rows.push_back(list->GetTextValue(row, 0).utf8_string());
  return rows;
}

void expect_list(wxDataViewListCtrl* list, const std::string& title,
                 const std::vector<std::string>& rows) {
  EXPECT_EQ(list->GetColumnCount(), 1u);
  EXPECT_EQ(list->GetColumn(0)->GetTitle().utf8_string(), title);
  EXPECT_EQ(accessible_name(list), title);
  EXPECT_EQ(row_texts(list), rows);
  // The current row and the selected row are separate in the control; both must start on the first
  // one, so that Enter at once picks it.
  EXPECT_EQ(list->ItemToRow(list->GetCurrentItem()), 0);
  EXPECT_EQ(list->GetSelectedRow(), 0);
}

// What the screen reader finds when the dialog opens.
TEST(DragonDialog, OpensOnTwoNamedListsWithTheCountFocused) {
  // Proves that the check ran; without it, a look step that was never reached would pass unseen.
  bool looked = false;
  auto check = [&looked](wxDialog& shown) {
    auto& dialog = dynamic_cast<shell::comp&>(shown);
    looked = true;
    EXPECT_TRUE(dialog.GetTitle().empty());
    expect_list(dialog.bmenu, "How many dragons would you like to play with?",
                {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    expect_list(dialog.dmenu, "What difficulty should the dragons be?",
                {"Easy", "Medium", "Hard"});
    EXPECT_TRUE(gtk_widget_has_focus(dialog.bmenu->GtkGetTreeView()));
    // With no Cancel button, wx lets Escape act as OK, which is why the Escape case ends with
    // wxID_OK and a choice.
    EXPECT_EQ(dialog.FindWindow(wxID_CANCEL), nullptr);
    EXPECT_NE(dialog.FindWindow(wxID_OK), nullptr);
  };
  EXPECT_EQ(play_into_dialog({look(check), key(WXK_RETURN)}).value, (DragonChoice{1, 1}));
  EXPECT_TRUE(looked);
}

TEST(DragonDialog, AskingReturnsTheChoiceAndLeavesNoDialog) {
  // End moves to the last difficulty, Hard, which is 3.
  KeyScript player({type("5"), key(WXK_TAB), key(WXK_END), key(WXK_RETURN)});
  EXPECT_EQ(shell::number_of_computers(), (DragonChoice{5, 3}));
  EXPECT_FALSE(player.timed_out());
  // Gives wx time to delete windows whose destruction was put off, before the list of top-level
  // windows is searched.
  gui_test::pump();
  EXPECT_EQ(gui_test::open_modal_dialog(), nullptr);
  for (wxWindow* window : wxTopLevelWindows) EXPECT_EQ(dynamic_cast<shell::comp*>(window), nullptr);
}

}  // namespace
