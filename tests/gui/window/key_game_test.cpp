// A few turns of an offline game against one dragon in the real window,
// every tile laid and every word confirmed with the keys.
#include <wx/uiaction.h>

#include <algorithm>
#include <string>
#include <vector>

#include "offline_game.hpp"
#include "window_fixture.hpp"

namespace window_test {
namespace {

class KeyGame : public WindowTest {
 protected:
  // One dragon; its rack and the player's are set once the introduction
  // has drawn them, so the game plays the same every run.
  void start_game() {
    write_dictionary_file("American.dict", {"word", "words", "sword", "or", "do", "row"});
    open_at_main_menu();
    gameplay::start_offline_game(window->table(), 1, 1);
    window->game();
    workers.wait_for_all();
    {
      auto held = lorekeep::hold();
      lorekeep::state().rack = {'w', 'o', 'r', 'd', 's', 'x', 'x'};
      lorekeep::state().airack = {{'s', 'w', 'o', 'r', 'x', 'x', 'x'}};
    }
    ASSERT_EQ(focus_the_board_grid(keys_), "G7");
  }

  // Presses one key and lets the window handle it.
  void press(int code, int modifiers = wxMOD_NONE) {
    const auto before = output.events().size();
    keys_.Char(code, modifiers);
    gui_test::pump_until([&] { return output.events().size() > before; }, 2000);
    gui_test::pump(30);
  }

  bool spoken(const std::string& text) const {
    const auto said = output.spoken();
    return std::find(said.begin(), said.end(), text) != said.end();
  }

  static int turn() {
    auto held = lorekeep::hold();
    return lorekeep::state().turn;
  }

  wxUIActionSimulator keys_;
};

TEST_F(KeyGame, ThePlayerLaysAWordWithTheKeysAndTheDragonAnswers) {
  start_game();
  // w o r d along row 7 from G7: select a slot, lay it, step right.
  for (char slot : {'1', '2', '3', '4'}) {
    press(slot);
    press(WXK_RETURN);
    press(WXK_RIGHT);
  }
  EXPECT_EQ(output.cells(), (std::vector<test_support::CellWrite>{
                                {6, 6, "w"}, {7, 6, "o"}, {8, 6, "r"}, {9, 6, "d"}}));
  {
    auto held = lorekeep::hold();
    // Right moved the grid's cursor; Enter never did.
    EXPECT_EQ(lorekeep::state().x, 10);
    EXPECT_EQ(lorekeep::state().y, 6);
    EXPECT_EQ(lorekeep::state().placed.size(), 4u);
  }
  press('c');
  EXPECT_EQ(output.last_spoken(), "K7");

  // Back onto the d: take it up, hear its value with Shift, lay it again.
  press(WXK_LEFT);
  output.clear();
  press(WXK_BACK);
  press('4', wxMOD_SHIFT);
  press(WXK_RETURN);
  press('c', wxMOD_ALT);
  EXPECT_EQ(output.events(), (std::vector<std::string>{"cell 9,6 ", "play delete.ogg", "play 2.ogg",
                                                       "play place.ogg", "cell 9,6 d", "speak j7"}));

  press('e');
  ASSERT_TRUE(gui_test::pump_until([&] { return turn() == 0 && spoken("It is your turn."); }))
      << "the dragon did not hand the turn back";
  EXPECT_TRUE(spoken("You play the word word."));
  EXPECT_TRUE(spoken("It is dragon 1's turn."));
  {
    auto held = lorekeep::hold();
    EXPECT_EQ(lorekeep::state().words.front(), (lorekeep::WordEntry{"word", 6, 6}));
    EXPECT_EQ(std::count(lorekeep::state().rack.begin(), lorekeep::state().rack.end(), '\0'), 0);
  }

  // The next turn is a trade, and the dragon moves again.
  output.clear();
  press('5');
  press('t');
  const auto events = output.events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0], "play s.ogg");
  EXPECT_EQ(events[1], "play swipe.ogg");
  ASSERT_TRUE(gui_test::pump_until([&] { return turn() == 0 && spoken("It is your turn."); }));
}

}  // namespace
}  // namespace window_test
