// A table for the turn operations: recorded output, pauses that take no
// time, seeded dice, and the shared state of one test given back at its end.
#pragma once

#include "game_context.hpp"
#include "recorded_table.hpp"
#include "shared_position.hpp"
#include "small_dictionary.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace turns_test {

// A board with `word` laid from (x, y) along x ('h') or y ('v').
inline void lay(lorekeep::Board& board, std::string_view word, int x, int y, char dir = 'h') {
  for (std::size_t i = 0; i < word.size(); ++i) {
    const int n = static_cast<int>(i);
    board[static_cast<std::size_t>(dir == 'h' ? x + n : x)][static_cast<std::size_t>(dir == 'h' ? y : y + n)] = word[i];
  }
}

inline lorekeep::Board empty_board() { return lorekeep::Board(lorekeep::board_size); }
inline lorekeep::Codes plain_codes() { return lorekeep::Codes(lorekeep::board_size); }

inline lorekeep::Bag bag_of(std::initializer_list<std::pair<char, int>> counts) {
  lorekeep::Bag bag;
  for (char c = 'a'; c <= 'z'; ++c) bag[c] = 0;
  for (const auto& [letter, count] : counts) bag[letter] = count;
  return bag;
}

inline int tiles_in(const lorekeep::Bag& bag) {
  int total = 0;
  for (const auto& [letter, count] : bag) total += count;
  return total;
}

// The most tiles a bag may count of one letter, and in all when a save
// brings it.
inline constexpr int bag_bound = 1'000'000'000;

// Every letter at the bound, as the server's "replace" lines can pile
// them up: more tiles in all than an int counts.
inline lorekeep::Bag every_letter_at_the_bound() {
  lorekeep::Bag bag;
  for (char c = 'a'; c <= 'z'; ++c) bag[c] = bag_bound;
  return bag;
}

// The two fullest bags a move may meet: only `letter`, at the bound, the
// most a save may bring; and every letter at the bound.
struct FullBag {
  const char* name;
  lorekeep::Bag bag;
  bool of_one_letter;
};
inline std::vector<FullBag> bags_at_the_bound(char letter) {
  return {{"one letter at the bound", bag_of({{letter, bag_bound}}), true},
          {"every letter at the bound", every_letter_at_the_bound(), false}};
}

inline int largest_count(const lorekeep::Bag& bag) {
  int largest = 0;
  for (const auto& [letter, count] : bag) largest = std::max(largest, count);
  return largest;
}

// Saves the game's state at the start of a test and puts it back at the end.
class TurnsTest : public ::testing::Test, protected test_support::RecordedTable {
 protected:
  TurnsTest() : RecordedTable(7) {
    auto held = lorekeep::hold();
    saved_ = lorekeep::state();
  }
  ~TurnsTest() override {
    workers.wait_for_all();
    auto held = lorekeep::hold();
    lorekeep::state() = saved_;
  }

  // Puts a board, its codes and a dictionary of `words` in place.
  void position(lorekeep::Board board, lorekeep::Codes codes, std::initializer_list<std::string> words) {
    position_.reset();
    position_.emplace(std::move(board), std::move(codes), small_dictionary(words));
  }

  // Changes the shared state as one step.
  template <typename Change>
  static void change(Change&& what) {
    auto held = lorekeep::hold();
    what(lorekeep::state());
  }

  // A copy of the shared state as it is now.
  static lorekeep::State now() {
    auto held = lorekeep::hold();
    return lorekeep::state();
  }

 private:
  lorekeep::State saved_;
  std::optional<SharedPosition> position_;
};

}  // namespace turns_test
