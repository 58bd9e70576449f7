// The word check: do the letters of one move make words the dictionary
// accepts, and what does the move score with the square codes under them.
#pragma once

#include "dictionary.hpp"
#include "geometry.hpp"

#include <string>
#include <variant>
#include <vector>

namespace engine {

using lorekeep::Codes;

struct CrossWord {
  std::string word;
  int points = 0;
  bool operator==(const CrossWord&) const = default;
};

// An accepted move.
struct WordScore {
  int points = 0;
  Anchor tiles;                        // the main word, first to last square
  std::vector<CrossWord> connections;  // in the order they cross the main word
  std::string word;                    // the main word
  bool operator==(const WordScore&) const = default;
};

// A letter of the move would cover a different letter, or the move does
// not form one unbroken run on one line.
struct Clash {
  bool operator==(const Clash&) const = default;
};

// Accepted, refused with the text to speak, or a clash.
using CheckResult = std::variant<WordScore, std::string, Clash>;

// What the check reads: the board with the move's letters already on it,
// the square codes and the dictionary.
struct Position {
  const Board& board;
  const Codes& codes;
  const sd::Dawg& dictionary;
};

// `placed` is sorted in place, stably, by x (score_word2: by y);
// `oldplaced` is paired with it by index and never reordered.
//
// A move with no tiles, or with `oldplaced` not of the same length, throws
// std::invalid_argument; a tile off the board, or a board or codes without
// 15 x 15 squares, throws std::out_of_range. A move whose tiles leave the
// first tile's line, or leave an empty square between the first and the
// last tile, is a Clash.
CheckResult score_word(const Position& at, std::vector<WordTile>& placed,
                       const OldContents& oldplaced);
CheckResult score_word2(const Position& at, std::vector<WordTile>& placed,
                        const OldContents& oldplaced);

// False when the first record on (x, y) covers a different letter.
bool letter_okay(const std::vector<WordTile>& placed, const OldContents& oldplaced,
                 int x, int y);
// True when some record puts a tile on (x, y) where the square was empty.
bool is_placed(const std::vector<WordTile>& placed, const OldContents& oldplaced,
               int x, int y);

// Thin forms over lorekeep's board and values and the dictionary in use,
// under lorekeep::hold(); they throw std::logic_error before any
// dictionary is loaded.
CheckResult score_word(std::vector<WordTile>& placed, const OldContents& oldplaced);
CheckResult score_word2(std::vector<WordTile>& placed, const OldContents& oldplaced);

}  // namespace engine
