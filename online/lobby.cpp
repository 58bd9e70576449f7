/*
 * Turns a chosen row's text into a server command and edits the list of scores by name. act_on_row
 * sends through the given output; only a new game also changes the shared scores. The score
 * helpers take no hold themselves, so callers working on shared scores must have it.
 */
#include "lobby.hpp"

#include "lorekeep.hpp"
#include "protocol.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace online {

lorekeep::ScoreMap::iterator entry_of(lorekeep::ScoreMap& scores, const std::string& name) {
  return std::find_if(scores.begin(), scores.end(), [&](const auto& entry) { return entry.first == name; });
}

// `entry` must be freshly found in these same `scores`, since adding a name can invalidate it.
void set_score(lorekeep::ScoreMap& scores, lorekeep::ScoreMap::iterator entry, const std::string& name,
               int points) {
  if (entry == scores.end())
    scores.emplace_back(name, points);
  else
    entry->second = points;
}

void put_at_zero(lorekeep::ScoreMap& scores, const std::string& name) {
  set_score(scores, entry_of(scores, name), name, 0);
}

namespace {

void put_player_at_zero() {
  auto held = lorekeep::hold();
  auto& g = lorekeep::state();
  // Scores of another kind give way to an empty list, or std::get would throw; existing online
  // scores stay.
  if (!std::holds_alternative<lorekeep::ScoreMap>(g.userscores)) g.userscores = lorekeep::ScoreMap{};
  put_at_zero(std::get<lorekeep::ScoreMap>(g.userscores), g.username);
}

}  // namespace

RowOutcome act_on_row(std::string_view row, shell::Output& out,
                      const std::function<std::string()>& ask_code) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> plain_commands{{
      {"Read code.", "readcode"},
      {"Copy code.", "copycode"},
      {"Who is here?", "who"},
      {"Start game.", "startgame"},
  }};
  if (row == "New Game.") {
    // Sent first: if sending throws, the scores stay untouched.
    out.send(server_command("newgame"));
    put_player_at_zero();
    return RowOutcome::stay;
  }
  if (row == "Join game.") {
    const std::string code = ask_code();
    if (!code.empty()) out.send(server_command("joingame ", code));
    return RowOutcome::stay;
  }
  for (const auto& [text, command] : plain_commands) {
    if (row == text) {
      out.send(server_command(command));
      return RowOutcome::stay;
    }
  }
  return RowOutcome::leave;
}

}  // namespace online
