#include "move_generator.hpp"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

namespace {

using lorekeep::board_size;
using Line = std::array<char, board_size>;
using LetterCounts = std::array<int, 26>;

constexpr int early_answer_points = 15;
constexpr auto time_budget = std::chrono::seconds(5);
constexpr int start_square = 6;
// A placement on a row or a column ends on its next-to-last cell at most:
// the last cell of a line is never the last letter of a scanned word.
constexpr int line_end = board_size - 1;

bool is_letter(char c) { return c >= 'a' && c <= 'z'; }
bool is_word_text(std::string_view word) {
  if (word.empty()) return false;
  for (char c : word)
    if (!is_letter(c)) return false;
  return true;
}
int letter_index(char c) { return c - 'a'; }

int points_cap(int difficulty) {
  switch (difficulty) {
    case 1: return 15;
    case 2: return 30;
    default: return 100;
  }
}

// The board and its codes come from shared state that a saved game or the
// server may have filled; a search indexes them freely, so they are checked
// once here.
void require_playable(const Board& board, const Codes& codes) {
  if (board.size() != board_size || codes.size() != board_size)
    throw std::invalid_argument("the move search needs a 15 x 15 board and codes");
  for (const auto& column : board)
    for (char cell : column)
      if (cell != '\0' && !is_letter(cell))
        throw std::invalid_argument("the board holds a square that is not a letter");
}

// The letters of the rack, in slot order. A slot holding 0 is a tile put down
// this turn: it simply has no letter to offer.
std::string rack_letters(const lorekeep::Rack& rack) {
  std::string letters;
  for (char slot : rack) {
    if (slot == '\0') continue;
    if (!is_letter(slot)) throw std::invalid_argument("the rack holds a slot that is not a letter");
    letters += slot;
  }
  return letters;
}

LetterCounts count_letters(std::string_view letters) {
  LetterCounts counts{};
  for (char c : letters)
    if (is_letter(c)) ++counts[letter_index(c)];
  return counts;
}

bool board_is_empty(const Board& board) {
  for (const auto& column : board)
    for (char cell : column)
      if (cell != '\0') return false;
  return true;
}

// Rows run along x and hold the row scan; columns run along y.
enum class Axis { along_x, along_y };

char direction_of(Axis axis) { return axis == Axis::along_x ? 'h' : 'v'; }

Line line_of(const Board& board, Axis axis, int index) {
  if (axis == Axis::along_y) return board[index];
  Line row{};
  for (int x = 0; x < board_size; ++x) row[x] = board[x][index];
  return row;
}

Anchor anchor_on(Axis axis, int index, std::string_view word, int start) {
  return axis == Axis::along_x ? build_anchor(word, start, index)
                               : build_anchor2(word, index, start);
}

CheckResult check_on(Axis axis, const Position& at, Anchor& placed, const OldContents& old) {
  return axis == Axis::along_x ? score_word(at, placed, old) : score_word2(at, placed, old);
}

// A word laid on the search's own board for as long as it is being checked.
class TrialWord {
 public:
  TrialWord(Board& board, const Anchor& anchor)
      : board_(board), anchor_(anchor), old_(place_word(board, anchor)) {}
  ~TrialWord() { clear_word(board_, anchor_, old_); }
  TrialWord(const TrialWord&) = delete;
  TrialWord& operator=(const TrialWord&) = delete;

  const OldContents& old() const { return old_; }

 private:
  Board& board_;
  const Anchor& anchor_;
  OldContents old_;
};

// One line as the scan sees it: its cells, where each letter first occurs
// and its letters in line order.
struct LineView {
  Line cells{};
  std::array<int, 26> first{};
  std::string text;

  explicit LineView(const Line& line) : cells(line) {
    first.fill(-1);
    for (int i = 0; i < board_size; ++i) {
      const char c = line[i];
      if (c == '\0') continue;
      text += c;
      if (first[letter_index(c)] < 0) first[letter_index(c)] = i;
    }
  }
};

// The dictionary words that some placement on the line could make: laid
// over cells whose letters they match, with at least one new tile, the new
// tiles' letters from the rack, and covering a cell where its letter first
// occurs in the line (the only cells a placement is ever laid against),
// and ending before the line's last cell.
// These are exactly the words, among all the rack and the line could spell,
// that the scan could accept; walking the graph along the line finds them
// far faster than spelling everything from the rack and the line's letters.
// Alphabetical, each once.
class LineWords {
 public:
  LineWords(const sd::Dawg& dictionary, const LineView& line, const LetterCounts& rack)
      : dictionary_(dictionary), cells_(line.cells), left_(rack) {
    for (int i = 0; i < board_size; ++i)
      is_first_[i] = cells_[i] != '\0' && line.first[letter_index(cells_[i])] == i;
    for (int count : rack) tiles_ += count;
  }

  std::vector<std::string> run() {
    for (int cell = 0; cell < board_size; ++cell)
      if (cells_[cell] != '\0') from_rack_before(cell, room_before(cell), sd::Dawg::root(), 0);
    std::sort(found_.begin(), found_.end());
    found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
    return std::move(found_);
  }

 private:
  // How many rack tiles fit into the empty cells straight before `cell`.
  int room_before(int cell) const {
    int room = 0;
    while (cell - room - 1 >= 0 && cells_[cell - room - 1] == '\0') ++room;
    return std::min(room, tiles_);
  }

  // Rack letters laid before the first occupied cell a word covers: each
  // prefix of `length` letters ends just before `cell`.
  void from_rack_before(int cell, int room, sd::Dawg::Node node, int length) {
    along_line(length, cell, node, length > 0, false);
    if (length == room) return;
    with_each_rack_letter(node, length, [&](sd::Dawg::Node next) {
      from_rack_before(cell, room, next, length + 1);
    });
  }

  // The word so far is `length` letters and ends just before `cell`.
  void along_line(int length, int cell, sd::Dawg::Node node, bool new_tile, bool covers_first) {
    if (length >= 2 && new_tile && covers_first && dictionary_.ends_word(node))
      found_.emplace_back(word_.data(), length);
    if (cell == line_end) return;
    if (const char letter = cells_[cell]; letter != '\0') {
      if (!dictionary_.follow(letter, node)) return;
      word_[length] = letter;
      along_line(length + 1, cell + 1, node, new_tile, covers_first || is_first_[cell]);
      return;
    }
    with_each_rack_letter(node, length, [&](sd::Dawg::Node next) {
      along_line(length + 1, cell + 1, next, true, covers_first);
    });
  }

  // Goes on with each rack letter the graph continues with, as letter
  // `length` of the word and off the rack until `next` returns.
  template <typename Next>
  void with_each_rack_letter(sd::Dawg::Node node, int length, const Next& next) {
    for (int c = 0; c < 26; ++c) {
      if (left_[c] == 0) continue;
      const char letter = static_cast<char>('a' + c);
      sd::Dawg::Node after = node;
      if (!dictionary_.follow(letter, after)) continue;
      --left_[c];
      word_[length] = letter;
      next(after);
      ++left_[c];
    }
  }

  const sd::Dawg& dictionary_;
  const Line& cells_;
  std::array<bool, board_size> is_first_{};
  LetterCounts left_;
  int tiles_ = 0;
  std::array<char, board_size> word_{};
  std::vector<std::string> found_;
};

class Search {
 public:
  Search(const Board& board, const Codes& codes, const sd::Dawg& dictionary,
         const lorekeep::Rack& rack, int difficulty, int is_player, const Clock& now)
      : board_(board),
        codes_(codes),
        dictionary_(dictionary),
        rack_(rack),
        rack_letters_(rack_letters(rack)),
        rack_counts_(count_letters(rack_letters_)),
        cap_(points_cap(difficulty)),
        hint_(is_player == 1),
        now_(now ? now : Clock(&std::chrono::steady_clock::now)),
        started_(now_()) {}

  std::vector<WordCandidate> run() {
    if (board_is_empty(board_)) return from_start_square();
    for (Axis axis : {Axis::along_x, Axis::along_y})
      for (int index = 0; index < board_size; ++index)
        if (!scan_line(axis, index)) return std::move(found_);
    return std::move(found_);
  }

 private:
  // The opening move: every word of the rack from the start square along x,
  // with no cap and no time limit.
  std::vector<WordCandidate> from_start_square() {
    dictionary_.anagram(rack_letters_, [&](std::string_view word) {
      if (!is_word_text(word) || start_square + static_cast<int>(word.size()) > board_size)
        return;
      if (auto candidate = try_word(Axis::along_x, start_square, word, start_square, false))
        found_.push_back(std::move(*candidate));
    });
    return std::move(found_);
  }

  // False once the search is over: out of time, or the hint has its answer.
  bool scan_line(Axis axis, int index) {
    const LineView line(line_of(board_, axis, index));
    if (line.text.empty()) return true;  // nothing on it to build on
    for (const auto& word : LineWords(dictionary_, line, rack_counts_).run()) {
      if (out_of_time()) return false;
      if (!can_make(word, rack_, line.cells)) continue;
      auto candidate = place_in_line(axis, index, line, word);
      if (!candidate) continue;
      if (hint_ && candidate->points >= early_answer_points) {
        found_.assign(1, std::move(*candidate));
        return false;
      }
      found_.push_back(std::move(*candidate));
    }
    return true;
  }

  bool out_of_time() const { return now_() - started_ >= time_budget; }

  // The first placement of `word` that the check accepts within the cap,
  // each of its letters laid against the first cell of the line holding it.
  std::optional<WordCandidate> place_in_line(Axis axis, int index, const LineView& line,
                                             std::string_view word) {
    const int length = static_cast<int>(word.size());
    for (int w = 0; w < length; ++w) {
      const int pos = line.first[letter_index(word[w])];
      if (pos < 0 || w > pos) continue;
      const int start = pos - w;
      if (start + length > line_end) continue;
      if (!fits_line(line.cells, word, start)) continue;
      if (auto candidate = try_word(axis, index, word, start, true)) return candidate;
    }
    return std::nullopt;
  }

  // Every occupied cell under the word holds the word's letter, at least one
  // cell is empty, and the rack holds the letters for the empty ones.
  bool fits_line(const Line& cells, std::string_view word, int start) const {
    LetterCounts left = rack_counts_;
    bool new_tile = false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      const char cell = cells[start + i];
      if (cell != '\0') {
        if (cell != word[i]) return false;
        continue;
      }
      new_tile = true;
      if (--left[letter_index(word[i])] < 0) return false;
    }
    return new_tile;
  }

  std::optional<WordCandidate> try_word(Axis axis, int index, std::string_view word, int start,
                                        bool capped) {
    Anchor anchor = anchor_on(axis, index, word, start);
    CheckResult result;
    {
      TrialWord trial(board_, anchor);
      result = check_on(axis, Position{board_, codes_, dictionary_}, anchor, trial.old());
    }
    auto* score = std::get_if<WordScore>(&result);
    if (!score || (capped && score->points > cap_)) return std::nullopt;
    const int points = score->points;
    return WordCandidate{std::string(word), std::move(anchor), points, std::move(*score),
                         direction_of(axis)};
  }

  Board board_;  // the search's own copy: no one else ever sees a trial word
  const Codes& codes_;
  const sd::Dawg& dictionary_;
  const lorekeep::Rack rack_;  // a copy: the caller's rack may change while we search
  const std::string rack_letters_;
  const LetterCounts rack_counts_;
  const int cap_;
  const bool hint_;
  const Clock now_;
  const std::chrono::steady_clock::time_point started_;
  std::vector<WordCandidate> found_;
};

}  // namespace

std::vector<WordCandidate> find_words(const Board& board, const Codes& codes,
                                      const sd::Dawg& dictionary, const lorekeep::Rack& rack,
                                      int difficulty, int is_player, const Clock& now) {
  require_playable(board, codes);
  return Search(board, codes, dictionary, rack, difficulty, is_player, now).run();
}

std::vector<WordCandidate> find_words(const lorekeep::Rack& rack, int difficulty,
                                      int is_player) {
  Board board;
  Codes codes;
  lorekeep::Rack letters;
  {
    // `rack` is usually one of lorekeep's own racks, which other threads
    // change under the lock.
    auto lock = lorekeep::hold();
    board = lorekeep::state().board;
    codes = lorekeep::state().values;
    letters = rack;
  }
  const auto dictionary = sd::current();
  if (!dictionary) throw std::logic_error("no dictionary has been loaded");
  return find_words(board, codes, *dictionary, letters, difficulty, is_player);
}

bool can_make(std::string_view word, const lorekeep::Rack& rack, const Line& line) {
  LetterCounts pool{};
  for (char slot : rack)
    if (is_letter(slot)) ++pool[letter_index(slot)];
  for (char cell : line)
    if (is_letter(cell)) ++pool[letter_index(cell)];
  for (char c : word) {
    if (!is_letter(c) || --pool[letter_index(c)] < 0) return false;
  }
  return true;
}

}  // namespace engine
