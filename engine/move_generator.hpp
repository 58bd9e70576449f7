// The computer's moves: every word a rack can make on the board, scored.
#pragma once

#include "word_check.hpp"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct WordCandidate {
  std::string word;
  Anchor anchor;
  int points = 0;
  WordScore score;
  char direction = 'h';
  bool operator==(const WordCandidate&) const = default;
};

using Clock = std::function<std::chrono::steady_clock::time_point()>;

// The search on a board it is given; it works on a private copy of it.
// Rack slots holding 0 (tiles already on the board this turn) offer no
// letter. A board or codes without 15 x 15 squares, a square that holds
// neither a letter nor 0, or a rack slot that is neither throws
// std::invalid_argument. `now` stands in for the steady clock.
std::vector<WordCandidate> find_words(const Board& board, const Codes& codes,
                                      const sd::Dawg& dictionary,
                                      const lorekeep::Rack& rack, int difficulty,
                                      int is_player = 0, const Clock& now = {});

// Over a snapshot of lorekeep's board and values, taken under the lock, and
// the dictionary in use. The shared board is never written. Throws
// std::logic_error before any dictionary is loaded.
std::vector<WordCandidate> find_words(const lorekeep::Rack& rack, int difficulty,
                                      int is_player = 0);

// Can `word` be spelled from the rack's letters and the line's letters?
bool can_make(std::string_view word, const lorekeep::Rack& rack,
              const std::array<char, lorekeep::board_size>& line);

}  // namespace engine
