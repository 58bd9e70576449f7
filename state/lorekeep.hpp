// The shared game state: every value that the launcher and the game read
// and write, with its initial value, plus the two square descriptions.
//
// The state is plain data. Whoever changes it from more than one thread
// holds lorekeep::hold() for the whole change, so a reader never sees half
// of one.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#define LOREKEEP_API __attribute__((visibility("default")))

namespace lorekeep {

inline constexpr int board_size = 15;

// One column of the board, indexed by y. '\0' marks an empty square.
using Column = std::array<char, board_size>;
// Indexed [x][y]. No columns at all means no game is in progress.
using Board = std::vector<Column>;

// Square codes 0..9, indexed [x][y]. No columns before the first game.
using CodeColumn = std::array<int, board_size>;
using Codes = std::vector<CodeColumn>;

// A rack slot holds a lower-case letter, or '\0' while its tile lies on the
// board in the current turn.
using RackSlot = char;
using Rack = std::vector<RackSlot>;

// A tile put down in the current turn.
struct PlacedTile {
  int x = 0;
  int y = 0;
  char letter = 0;
  int slot = 0;
  bool operator==(const PlacedTile&) const = default;
};

// One square of a word.
struct WordTile {
  char letter = 0;
  int x = 0;
  int y = 0;
  bool operator==(const WordTile&) const = default;
};

// A word on the board and the square of its first letter.
struct WordEntry {
  std::string word;
  int x = 0;
  int y = 0;
  bool operator==(const WordEntry&) const = default;
};

// Offline: the player first, then one score per dragon.
using ScoreList = std::vector<int>;
// Online: player name to score, in the order the names were added.
using ScoreMap = std::vector<std::pair<std::string, int>>;
using UserScores = std::variant<ScoreList, ScoreMap>;

// The bag: letter to tiles left, in letter order.
using Bag = std::map<char, int>;

// The error reporter the launcher makes; only the launcher calls it.
class Reporter {
 public:
  virtual ~Reporter() = default;
  virtual void post() = 0;
};

// The open sounds archive.
class Archive {
 public:
  virtual ~Archive() = default;
  // The stored bytes of one member; throws when there is no such member.
  virtual std::string read(const std::string& member) = 0;
};

// The one connection to the game server.
class Connection {
 public:
  virtual ~Connection() = default;
  // Never blocks: what the socket does not take at once waits, in order.
  virtual void send(std::string_view bytes) = 0;
  // Hands on what waits to be sent, as far as it goes without blocking.
  virtual void flush() {}
  // Whatever has arrived, possibly nothing; never blocks.
  virtual std::string receive() = 0;
  virtual void close() = 0;
};

struct State {
  // Defined by the module, in this order.
  std::string username = "guest";
  std::vector<std::string> chat;
  int chatpos = 0;
  std::vector<int> aidifficulty;
  std::vector<WordEntry> words;
  Rack rack;
  int wards = 0;
  int spellpoints = 0;
  Board board;
  UserScores userscores = ScoreList{};
  std::string dict = "American";
  std::vector<PlacedTile> placed;
  int last_viewed = -1;
  int computers = 1;
  std::string computerverb = "dragon";

  // Added by the launcher and the game as they run.
  std::shared_ptr<Reporter> log;
  std::shared_ptr<Archive> zf;
  Codes values;
  Bag letters;
  std::string mode;
  int turn = 0;
  std::shared_ptr<Connection> socket;
  std::vector<std::vector<char>> airack;
  std::string pre;
  int wup = 0;
  int x = 6;
  int y = 6;
  // Offline: the turns in a row that ended in a trade since a word was
  // last played. Every new or loaded game starts it again from 0; it is
  // not part of a saved game.
  int turns_without_word = 0;
};

// The one instance, owned for the life of the process.
LOREKEEP_API State& state();

// The lock that keeps every change of the shared state consistent. It is
// recursive, so a function that holds it may call another that takes it.
using Guard = std::unique_lock<std::recursive_mutex>;
LOREKEEP_API Guard hold();

// Fixed tables; nothing changes them.
LOREKEEP_API extern const std::map<char, int> scores;
LOREKEEP_API extern const Codes basevalues;
LOREKEEP_API extern const std::array<std::string_view, 7> magic_words;

// The tile value of a lower-case letter; throws for anything else.
LOREKEEP_API int score_of(char letter);

// Raised for a square description asked outside a game, off the board or of
// a square code outside 0..9.
class StateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The spoken description of a square of the current game.
LOREKEEP_API std::string word(int x, int y);
// The short text of a square for the board grid.
LOREKEEP_API std::string symbol(int x, int y);

}  // namespace lorekeep

// The launcher loads the module at run time and finds the state by this
// unmangled name.
extern "C" LOREKEEP_API lorekeep::State* lorekeep_state();
