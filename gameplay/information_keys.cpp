// Keys that only inform: the value of the cursor square's letter, the
// scores, the bag, the turn, wards, spell points, the dragons' level and
// the hint. Each reads the state under the lock, so a dragon moving on
// its worker meanwhile is heard before or after, never half way.
#include <array>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "geometry.hpp"
#include "key_branches.hpp"
#include "turn_support.hpp"

namespace gameplay {

namespace {

// Speaks what `compose` makes of the shared state and passes the key on.
template <typename Compose>
KeyResult tell(BoardKeys& keys, Compose compose) {
  std::string sentence;
  {
    auto held = lorekeep::hold();
    sentence = compose(std::as_const(lorekeep::state()));
  }
  say(keys.table, sentence);
  return KeyResult::passed_on;
}

bool online(const lorekeep::State& shared) { return shared.mode == "online"; }

std::string level_name(int level) {
  static constexpr std::array<const char*, 3> names{"easy", "medium", "hard"};
  if (level < 1 || level > 3) throw std::out_of_range("no such dragon level");
  return names[static_cast<std::size_t>(level - 1)];
}

}  // namespace

KeyResult cursor_letter_value(BoardKeys& keys, const Key&) {
  char letter = 0;
  {
    auto held = lorekeep::hold();
    const auto& shared = lorekeep::state();
    letter = engine::cell(shared.board, shared.x, shared.y);
  }
  if (letter != 0) keys.table.out.play(std::to_string(lorekeep::score_of(letter)) + ".ogg");
  return KeyResult::consumed;
}

// Offline the player and each dragon by number in one sentence; online
// "Scores:" and then every name in the order the names joined, each entry
// ending in ", ".
KeyResult speak_scores(BoardKeys& keys, const Key&) {
  std::vector<std::string> sentences;
  {
    auto held = lorekeep::hold();
    const auto& shared = lorekeep::state();
    if (!online(shared)) {
      const auto& scores = std::get<lorekeep::ScoreList>(shared.userscores);
      std::string sentence = "Scores: You: " + std::to_string(scores.at(0));
      for (std::size_t dragon = 1; dragon <= shared.airack.size(); ++dragon)
        sentence += ", Dragon " + std::to_string(dragon) + ": " + std::to_string(scores.at(dragon));
      sentences = {sentence};
    } else {
      std::string entries;
      for (const auto& [name, score] : std::get<lorekeep::ScoreMap>(shared.userscores))
        entries += name + ": " + std::to_string(score) + ", ";
      sentences = {"Scores:", entries};
    }
  }
  for (const std::string& sentence : sentences) say(keys.table, sentence);
  return KeyResult::passed_on;
}

KeyResult letters_in_bag(BoardKeys& keys, const Key&) {
  return tell(keys, [](const lorekeep::State& shared) {
    long long total = 0;
    for (const auto& [letter, count] : shared.letters) total += count;
    return "there are " + std::to_string(total) + " letters left in the bag.";
  });
}

KeyResult whose_turn(BoardKeys& keys, const Key&) {
  return tell(keys, [](const lorekeep::State& shared) {
    if (shared.turn == 0) return "It is your turn.";
    return online(shared) ? "It is not your turn." : "It is the dragon's turn.";
  });
}

KeyResult wards_held(BoardKeys& keys, const Key&) {
  return tell(keys, [](const lorekeep::State& shared) {
    return "You have " + std::to_string(shared.wards) + " firy protections against curses.";
  });
}

KeyResult spell_points(BoardKeys& keys, const Key&) {
  return tell(keys, [](const lorekeep::State& shared) {
    return "You have " + std::to_string(shared.spellpoints) + " spell points.";
  });
}

KeyResult dragons_difficulty(BoardKeys& keys, const Key&) {
  return tell(keys, [](const lorekeep::State& shared) {
    const auto& levels = shared.aidifficulty;
    if (levels.empty()) return std::string("You don't appear to be up against AI.");
    std::string sentence = "The AI is set to " + level_name(levels[0]);
    if (levels.size() > 1) sentence += " and " + level_name(levels[1]);
    return sentence + ".";
  });
}

KeyResult ask_for_hint(BoardKeys& keys, const Key&) {
  say(keys.table, "Hmm. Lets see.");
  if (keys.start_hint) keys.start_hint();
  return KeyResult::passed_on;
}

}  // namespace gameplay
