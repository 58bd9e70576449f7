/*
 * Types and clicks into the text prompt and checks that shell::ask returns what the field holds,
 * however the prompt is closed. Each test creates its KeyScript before calling ask, because ask
 * returns only after a step has ended the prompt. The cases cover the keys and buttons; the last
 * test inspects the open prompt from inside a look step.
 */
#include "text_prompt.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <ostream>
#include <string>

#include "gui_pump.hpp"
#include "key_script.hpp"

namespace {

using gui_test::click;
using gui_test::key;
using gui_test::KeyScript;
using gui_test::look;
using gui_test::Step;
using gui_test::type;

const std::string question = "What would you like to say?";

struct PromptCase {
  const char* name;
  // The text already in the field when the prompt opens; empty leaves it blank.
  std::string default_value;
  std::vector<Step> script;
  std::string expected;
};

void PrintTo(const PromptCase& c, std::ostream* out) { *out << c.name; }

class PromptKeys : public ::testing::TestWithParam<PromptCase> {};

// OK, Cancel and Escape are not told apart: the field's text comes back.
TEST_P(PromptKeys, ReturnsTheFieldsText) {
  const PromptCase& c = GetParam();
  KeyScript player(c.script);
  EXPECT_EQ(shell::ask(question, c.default_value), c.expected);
  EXPECT_FALSE(player.timed_out()) << "the prompt did not end on the keys";
  // Lets a delayed deletion finish, so that a prompt still found below has really outlived the
  // call.
  gui_test::pump();
  for (wxWindow* window : wxTopLevelWindows)
    EXPECT_EQ(dynamic_cast<shell::MyDialog*>(window), nullptr) << "the prompt outlived ask";
}

// A default starts out selected: typing "new" over "old" gives "new", not "oldnew", while Escape
// leaves "old" as it was.
const PromptCase prompt_cases[] = {
    {"TypedThenOk", "", {type("hello there"), key(WXK_RETURN)}, "hello there"},
    {"TypedThenOkButton", "", {type("ab1"), click(wxID_OK)}, "ab1"},
    {"TypedThenCancel", "", {type("join 42"), click(wxID_CANCEL)}, "join 42"},
    {"EscapeOnUntouchedField", "", {key(WXK_ESCAPE)}, ""},
    {"TypingReplacesTheSelectedDefault", "old", {type("new"), key(WXK_RETURN)}, "new"},
    {"DefaultKeptOnEscape", "old", {key(WXK_ESCAPE)}, "old"},
};

INSTANTIATE_TEST_SUITE_P(Prompt, PromptKeys, ::testing::ValuesIn(prompt_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Takes the widget itself, since the name wanted here is that of the whole dialog window. A null
// name becomes an empty string.
std::string accessible_name(GtkWidget* widget) {
  const char* name = atk_object_get_name(gtk_widget_get_accessible(widget));
  return name ? name : "";
}

// What the screen reader finds when the prompt opens: the question as the
// dialog's name and above the focused, empty field.
TEST(TextPrompt, OpensNamedByItsQuestionWithTheFieldFocused) {
  bool looked = false;
  KeyScript player({look([&looked](wxDialog& shown) {
                      auto& dialog = dynamic_cast<shell::MyDialog&>(shown);
                      looked = true;
                      EXPECT_TRUE(dialog.GetTitle().empty());
                      EXPECT_EQ(accessible_name(static_cast<GtkWidget*>(dialog.GetHandle())),
                                question);
                      // The question must be the dialog's first child, ahead of the field.
                      auto* caption = dynamic_cast<wxStaticText*>(dialog.GetChildren().front());
                      // A failed ASSERT leaves only this lambda; the Return step after it still
                      // closes the prompt.
                      ASSERT_NE(caption, nullptr);
                      EXPECT_EQ(caption->GetLabel().utf8_string(), question);
                      // No key has been sent yet, so the prompt must put the focus in the field by
                      // itself.
                      EXPECT_EQ(wxWindow::FindFocus(), dialog.input);
                      EXPECT_TRUE(dialog.input->IsSingleLine());
                      EXPECT_GE(dialog.input->GetSize().x, 400);
                    }),
                    key(WXK_RETURN)});
  // Without a default the field is empty, so Return gives back an empty string.
  EXPECT_EQ(shell::ask(question), "");
  EXPECT_TRUE(looked);
}

}  // namespace
