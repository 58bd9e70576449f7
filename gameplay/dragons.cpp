// The dragons' turn: each dragon plays the best word the move search finds
// for its rack, or trades a letter when there is none, and then the turn
// passes back to the player.
#include "move_generator.hpp"
#include "tally.hpp"
#include "turn_support.hpp"
#include "turns.hpp"
#include "worker_start.hpp"

#include <algorithm>
#include <string>
#include <variant>

namespace gameplay {

namespace {

constexpr std::size_t full_rack = 7;

// The game was left or replaced: the turn stops without another effect.
struct GameLeft {};
// The game has ended: a draw found the bag empty, or nobody played a word
// for too long.
struct GameOver {};

class DragonsTurn {
 public:
  DragonsTurn(Table& table, Generation::Number game) : table_(table), game_(game) {}

  void run() {
    {
      auto held = hold_current();
      shared().turn = 1;
    }
    table_.pauses.pause(1);
    for (std::size_t i = 0; i < dragon_count(); ++i) move(i);
    auto held = hold_current();
    shared().turn = 0;
    say(table_, "It is your turn.");
  }

 private:
  static lorekeep::State& shared() { return lorekeep::state(); }

  // Every change of the shared state happens under a hold taken here.
  lorekeep::Guard hold_current() {
    auto held = lorekeep::hold();
    if (!table_.generation.is_current(game_)) throw GameLeft{};
    return held;
  }

  std::size_t dragon_count() {
    auto held = hold_current();
    return shared().airack.size();
  }

  std::vector<char>& rack_of(std::size_t dragon) { return shared().airack.at(dragon); }

  void move(std::size_t dragon) {
    const std::string number = std::to_string(dragon + 1);
    {
      auto held = hold_current();
      say(table_, "It is dragon " + number + "'s turn.");
    }
    table_.pauses.pause(1);
    lorekeep::Rack rack;
    int difficulty = 0;
    {
      auto held = hold_current();
      rack = rack_of(dragon);
      difficulty = shared().aidifficulty.at(dragon);
    }
    // The search works on a snapshot of the board, away from the lock.
    const auto candidates = engine::find_words(rack, difficulty);
    if (candidates.empty()) {
      trade(dragon);
      return;
    }
    play(dragon, number, best_candidate(candidates));
    refill(dragon);
    {
      // The window repaints behind the word's cell writes.
      auto held = hold_current();
      table_.out.refresh();
    }
    table_.pauses.pause(1);
  }

  void trade(std::size_t dragon) {
    std::size_t slot = 0;
    {
      auto held = hold_current();
      // A full rack offers its seven slots; a shorter one only its own.
      const auto& rack = rack_of(dragon);
      if (!rack.empty()) slot = static_cast<std::size_t>(table_.dice.roll(0, static_cast<int>(rack.size()) - 1));
      say(table_, "The dragon chooses to trade.");
    }
    auto held = hold_current();
    // Drawn before the old tile goes back, so the tile given up cannot come
    // straight back.
    const auto drawn = draw_tile(table_.dice);
    if (!drawn) finish_game();
    auto& rack = rack_of(dragon);
    if (slot < rack.size()) {
      add_to_tally(shared().letters[rack[slot]], 1);
      rack[slot] = *drawn;
    } else {
      rack.push_back(*drawn);
    }
    if (trade_made(table_)) throw GameOver{};
  }

  void play(std::size_t dragon, const std::string& number, const engine::WordCandidate& move) {
    // One hold for the whole word: it lands in this game whole or not at all.
    auto held = hold_current();
    auto& state = shared();
    reveal_mystery(table_, move.anchor);
    const engine::OldContents old = engine::place_word(state.board, move.anchor);
    const int points = recalculate(table_, move.anchor, move.direction, 0, old);
    state.words.push_back({move.word, move.anchor.front().x, move.anchor.front().y});
    word_played();
    auto& rack = rack_of(dragon);
    for (std::size_t k = 0; k < move.anchor.size(); ++k) {
      const auto& tile = move.anchor[k];
      table_.out.write_cell(tile.x, tile.y, std::string(1, tile.letter));
      if (old.at(k) != '\0') continue;
      if (auto it = std::find(rack.begin(), rack.end(), tile.letter); it != rack.end()) rack.erase(it);
    }
    add_to_tally(std::get<lorekeep::ScoreList>(state.userscores).at(dragon + 1), points);
    say(table_, "Dragon " + number + " plays: " + move.word);
    for (const auto& connection : move.score.connections) say(table_, "Connection: " + connection.word);
    say(table_, "Total score: " + std::to_string(points) + " points.");
  }

  void refill(std::size_t dragon) {
    for (;;) {
      auto held = hold_current();
      auto& rack = rack_of(dragon);
      if (rack.size() >= full_rack) return;
      const auto drawn = draw_tile(table_.dice);
      if (!drawn) finish_game();
      rack.push_back(*drawn);
    }
  }

  // Called with the lock held.
  [[noreturn]] void finish_game() {
    end_game(table_);
    throw GameOver{};
  }

  Table& table_;
  Generation::Number game_;
};

void run_dragons(Table& table, Generation::Number game) {
  try {
    DragonsTurn(table, game).run();
  } catch (const GameLeft&) {
  } catch (const GameOver&) {
  }
}

}  // namespace

void run_ai(Table& table) {
  Generation::Number game = 0;
  {
    auto held = lorekeep::hold();
    game = table.generation.current();
  }
  run_dragons(table, game);
}

void start_dragons_turn(Table& table) { start_for_current_game(table, run_dragons); }

}  // namespace gameplay
