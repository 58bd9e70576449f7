// The cursor square's name and the rack keys: hearing and selecting a
// slot, and moving the selected letter along the rack.
#include "cell_name.hpp"
#include "key_branches.hpp"
#include "turn_support.hpp"

#include <string>
#include <utility>

namespace gameplay {

KeyResult name_cursor_square(BoardKeys& keys, const Key&) {
  std::string name;
  {
    auto held = lorekeep::hold();
    const auto& shared = lorekeep::state();
    name = CellName(shared.x, shared.y);
  }
  say(keys.table, name);
  return KeyResult::passed_on;
}

KeyResult hear_rack_slot(BoardKeys& keys, const Key& key) {
  const int slot = key.code - '1';
  char letter = 0;
  {
    auto held = lorekeep::hold();
    auto& shared = lorekeep::state();
    if (std::ssize(shared.rack) <= slot) {
      say(keys.table, "You don't have a letter there yet.");
      return KeyResult::passed_on;
    }
    letter = shared.rack[static_cast<std::size_t>(slot)];
    if (letter == 0) {
      say(keys.table, "There is no letter there.");
      return KeyResult::consumed;
    }
    shared.last_viewed = slot;
  }
  keys.table.out.play(key.shift ? std::to_string(lorekeep::score_of(letter)) + ".ogg"
                                : std::string(1, letter) + ".ogg");
  return KeyResult::passed_on;
}

namespace {

constexpr int last_slot = 6;

// Exchanges the selected slot with its neighbour `step` (-1 left, +1
// right) and lets the selection follow the letter. A tile laid this turn
// keeps pointing at the slot that now holds its 0, so taking it back
// fills that slot and never overwrites a letter.
KeyResult move_selected(BoardKeys& keys, int step, int end_slot, const char* at_end) {
  {
    auto held = lorekeep::hold();
    auto& shared = lorekeep::state();
    const int from = shared.last_viewed;
    if (from == -1) {
      say(keys.table, "Select a letter first.");
      return KeyResult::consumed;
    }
    if (from == end_slot) {
      say(keys.table, at_end);
      return KeyResult::consumed;
    }
    const int to = from + step;
    const auto slots = std::ssize(shared.rack);
    if (from < 0 || from >= slots || to < 0 || to >= slots) return KeyResult::consumed;
    std::swap(shared.rack[static_cast<std::size_t>(from)], shared.rack[static_cast<std::size_t>(to)]);
    for (auto& tile : shared.placed) {
      if (tile.slot == from)
        tile.slot = to;
      else if (tile.slot == to)
        tile.slot = from;
    }
    shared.last_viewed = to;
  }
  say(keys.table, "Letters swapped.");
  return KeyResult::passed_on;
}

}  // namespace

KeyResult move_letter_left(BoardKeys& keys, const Key&) {
  return move_selected(keys, -1, 0, "You can't move that letter any further left.");
}

KeyResult move_letter_right(BoardKeys& keys, const Key&) {
  return move_selected(keys, +1, last_slot, "You can't move that letter any further right.");
}

}  // namespace gameplay
