// A game in the shared state, a recording output and a window stand-in,
// for driving the board screen's keys without a display.
#pragma once

#include "board_keys.hpp"
#include "dictionary.hpp"
#include "lorekeep.hpp"
#include "recording_output.hpp"
#include "turns_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace key_test {

using gameplay::Key;
using gameplay::KeyResult;

// Answers the window's boxes and prompts as the test says and records
// every call in order.
class ScriptedUi : public gameplay::BoardUi {
 public:
  void inform(std::string_view message, std::string_view caption) override {
    calls.push_back("inform " + std::string(caption) + ": " + std::string(message));
  }
  bool confirm(std::string_view message, std::string_view caption) override {
    calls.push_back("confirm " + std::string(caption) + ": " + std::string(message));
    return confirm_answer;
  }
  std::optional<std::string> choose_folder(std::string_view message) override {
    calls.push_back("folder " + std::string(message));
    return folder_answer;
  }
  void game_saved_in(std::string_view folder) override { calls.push_back("saved in " + std::string(folder)); }
  std::string ask(std::string_view message, std::string_view, bool) override {
    calls.push_back("ask " + std::string(message));
    return ask_answer;
  }
  void move_cursor(int x, int y) override {
    calls.push_back("cursor " + std::to_string(x) + "," + std::to_string(y));
  }
  void refresh() override { calls.push_back("refresh"); }
  void close_board_screen() override { calls.push_back("close board screen"); }
  void stop_timer() override { calls.push_back("stop timer"); }
  void show_main_menu() override { calls.push_back("main menu"); }

  bool confirm_answer = false;
  std::optional<std::string> folder_answer;
  std::string ask_answer;
  std::vector<std::string> calls;
};

inline lorekeep::Rack rack_of(std::string_view letters) {
  lorekeep::Rack rack;
  for (char c : letters) rack.push_back(c == '0' ? '\0' : c);
  return rack;
}

// An offline game against one dragon with the cursor on the start square,
// the player's turn, an empty board and a full bag. The shared state and
// the dictionary are given back when the test ends.
class KeyTest : public turns_test::TurnsTest {
 protected:
  KeyTest() {
    auto held = lorekeep::hold();
    saved_dictionary_ = sd::_DAWG.load();
    auto& s = lorekeep::state();
    s = lorekeep::State{};
    s.board = lorekeep::Board(lorekeep::board_size, lorekeep::Column{});
    s.values = lorekeep::Codes(lorekeep::board_size, lorekeep::CodeColumn{});
    for (char c = 'a'; c <= 'z'; ++c) s.letters[c] = 2;
    s.mode = "offline";
    s.turn = 0;
    s.userscores = lorekeep::ScoreList{0, 0};
    s.airack = {{}};
    s.aidifficulty = {2};
    s.username = "Ann";
  }
  ~KeyTest() override {
    workers.wait_for_all();
    sd::_DAWG.store(saved_dictionary_);
  }

  static lorekeep::State& shared() { return lorekeep::state(); }

  KeyResult press(Key key) { return gameplay::keypress(keys_, key); }
  KeyResult press(char c) { return press(Key{static_cast<unsigned char>(c)}); }

  // Letters already on the board, along x from (x, y) or along y.
  static void lay(std::string_view word, int x, int y, char direction = 'h') {
    turns_test::lay(shared().board, word, x, y, direction);
  }
  // Makes the game an online one with the player alone in the scores.
  static void go_online() {
    shared().mode = "online";
    shared().userscores = lorekeep::ScoreMap{{"Ann", 0}};
  }
  static void cursor(int x, int y) {
    shared().x = x;
    shared().y = y;
  }
  // Puts the letters of `word` down one by one with the keys, from (x, y)
  // along x ('h') or y, each from its rack slot.
  void lay_with_keys(std::string_view word, int x, int y, char direction = 'h') {
    for (char c : word) {
      const auto& rack = shared().rack;
      const auto slot = std::find(rack.begin(), rack.end(), c);
      ASSERT_NE(slot, rack.end()) << c;
      shared().last_viewed = static_cast<int>(slot - rack.begin());
      cursor(x, y);
      ASSERT_EQ(press(Key{gameplay::key_return}), KeyResult::consumed);
      ASSERT_EQ(shared().board[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)], c);
      (direction == 'h' ? x : y) += 1;
    }
  }
  static void use_words(std::initializer_list<std::string> words) {
    sd::_DAWG.store(small_dictionary(words));
  }

  ScriptedUi ui_;
  // How often the dragons' turn was started, and the rack when it last was.
  int dragons_started_ = 0;
  lorekeep::Rack rack_at_dragons_;
  gameplay::BoardKeys keys_{table, ui_,
                            [this] {
                              ++dragons_started_;
                              auto held = lorekeep::hold();
                              rack_at_dragons_ = lorekeep::state().rack;
                            },
                            [] {}};

 private:
  std::shared_ptr<const sd::Dawg> saved_dictionary_;
};

}  // namespace key_test
