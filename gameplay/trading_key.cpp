// T gives the selected rack letter back to the bag for another one, and
// ends the turn.
#include "key_branches.hpp"
#include "protocol.hpp"
#include "tally.hpp"
#include "turn_support.hpp"
#include "turns.hpp"

#include <stdexcept>
#include <string>

namespace gameplay {

KeyResult trade_letter(BoardKeys& keys, const Key&) {
  Table& table = keys.table;
  auto held = lorekeep::hold();
  auto& shared = lorekeep::state();
  if (shared.turn != 0) {
    say(table, "It is not your turn.");
    return KeyResult::consumed;
  }
  if (!shared.placed.empty()) {
    say(table, "Take up the letters you have placed first.");
    return KeyResult::consumed;
  }
  if (shared.last_viewed == -1) {
    say(table, "Select a letter first.");
    return KeyResult::consumed;
  }
  if (shared.last_viewed < 0 || shared.last_viewed >= std::ssize(shared.rack))
    throw std::out_of_range("no such rack slot");
  char& slot = shared.rack[static_cast<std::size_t>(shared.last_viewed)];
  if (slot == 0) {
    say(table, "Select a letter first.");
    return KeyResult::consumed;
  }
  // Drawn before the traded tile goes back, so that very tile cannot
  // come straight back.
  const auto drawn = pick_tile(shared.letters, table.dice);
  relay(table, "play|swipe.ogg");
  relay(table, "speak|%n trades a letter.");
  if (!drawn) {
    end_game(table);
    return KeyResult::consumed;
  }
  const char traded = slot;
  table.out.play("swipe.ogg");
  say(table, "You trade the letter " + std::string(1, traded) + " for the letter " + std::string(1, *drawn) +
                 ". Your turn ends.");
  // The drawn tile leaves before the traded one goes back, so a bag of
  // only the traded letter, at the bound, takes it back without passing it.
  --shared.letters[*drawn];
  add_to_tally(shared.letters[traded], 1);
  relay(table, std::string("trade|") + traded + "|" + *drawn);
  if (shared.mode == "online") table.out.send(online::server_command("nextturn"));
  slot = *drawn;
  shared.turn = 1;
  shared.placed.clear();
  shared.last_viewed = -1;
  if (shared.mode == "offline") {
    if (trade_made(table)) return KeyResult::consumed;
    held.unlock();
    keys.start_dragons();
  }
  return KeyResult::passed_on;
}

}  // namespace gameplay
