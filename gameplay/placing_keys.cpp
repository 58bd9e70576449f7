// Enter lays the selected rack letter on the cursor square; Backspace takes
// a tile of this turn back to the slot it came from.
#include "cell_name.hpp"
#include "geometry.hpp"
#include "key_branches.hpp"
#include "turn_support.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace gameplay {

namespace {

bool board_is_empty(const lorekeep::Board& board) {
  return std::ranges::all_of(board, [](const lorekeep::Column& column) {
    return std::ranges::all_of(column, [](char cell) { return cell == 0; });
  });
}

// The first tile of a game goes on the start square; every later one
// needs a letter beside it along a row or a column.
bool may_lay_at(const lorekeep::Board& board, int x, int y) {
  if (board_is_empty(board)) return x == start_x && y == start_y;
  return !engine::surrounding_tiles(board, x, y).empty();
}

// The reference points into the shared rack, so it is good only while the caller holds the lock
// and the rack keeps its size.
lorekeep::RackSlot& rack_slot(lorekeep::Rack& rack, int slot) {
  if (slot < 0 || slot >= std::ssize(rack)) throw std::out_of_range("no such rack slot");
  return rack[static_cast<std::size_t>(slot)];
}

}  // namespace

// All checks and changes happen under one hold of the lock, so the square and slot cannot change
// between being tested and being used. The first refusal that applies is the only one announced.
// Sound, display and relay follow after the release, working from local copies.
KeyResult put_tile(BoardKeys& keys, const Key&) {
  shell::Output& out = keys.table.out;
  int x = 0, y = 0;
  char letter = 0;
  {
    auto held = lorekeep::hold();
    auto& shared = lorekeep::state();
    x = shared.x;
    y = shared.y;
    if (shared.turn != 0) {
      say(keys.table, "It is not your turn.");
      return KeyResult::consumed;
    }
    if (engine::occupied(shared.board, x, y)) {
      say(keys.table, "there is already a tile there.");
      return KeyResult::consumed;
    }
    // -1 means no slot is selected and must be tested first, because rack_slot throws on it.
    if (shared.last_viewed == -1 || rack_slot(shared.rack, shared.last_viewed) == 0) {
      say(keys.table, "Select a letter first.");
      return KeyResult::consumed;
    }
    if (!may_lay_at(shared.board, x, y)) {
      out.play("notok.ogg");
      return KeyResult::consumed;
    }
    auto& slot = rack_slot(shared.rack, shared.last_viewed);
    letter = slot;
    // The slot is emptied, not erased, so the other letters keep their numbers. Laying 'c' from
    // slot 2 on square (7, 6) records {7, 6, 'c', 2} and leaves 0 in slot 2.
    shared.placed.push_back({x, y, letter, shared.last_viewed});
    slot = 0;
    // Without this the selection would stay on the slot just emptied.
    shared.last_viewed = -1;
    engine::cell(shared.board, x, y) = letter;
  }
  const std::string text(1, letter);
  out.play("place.ogg");
  out.write_cell(x, y, text);
  keys.ui.refresh();
  relay(keys.table, "placeboard|" + std::to_string(x) + "|" + std::to_string(y) + "|" + text);
  relay(keys.table, "play|place.ogg");
  relay(keys.table, "speak|%n places " + text + " at " + CellName(x, y) + ".");
  return KeyResult::consumed;
}

KeyResult take_back_tile(BoardKeys& keys, const Key&) {
  shell::Output& out = keys.table.out;
  lorekeep::PlacedTile tile;
  {
    auto held = lorekeep::hold();
    auto& shared = lorekeep::state();
    auto& placed = shared.placed;
    const auto found = std::ranges::find_if(placed, [&](const lorekeep::PlacedTile& t) {
      return t.x == shared.x && t.y == shared.y;
    });
    if (found == placed.end()) {
      say(keys.table, "You did not place a tile here in this turn.");
      return KeyResult::passed_on;
    }
    // The tile is copied because the erase below ends the life of `found`. The slot is looked up
    // before anything is altered, so if rack_slot throws, the board, rack and list are as they
    // were.
    tile = *found;
    auto& slot = rack_slot(shared.rack, tile.slot);
    auto& square = engine::cell(shared.board, tile.x, tile.y);
    square = 0;
    placed.erase(found);
    slot = tile.letter;
  }
  const std::string text(1, tile.letter);
  out.write_cell(tile.x, tile.y, "");
  keys.ui.refresh();
  out.play("delete.ogg");
  // For square (3, 4) this is "placeboard|3|4||", with nothing where put_tile sends the letter.
  relay(keys.table, "placeboard|" + std::to_string(tile.x) + "|" + std::to_string(tile.y) + "||");
  relay(keys.table, "play|delete.ogg");
  relay(keys.table, "speak|%n removes " + text + " from " + CellName(tile.x, tile.y));
  return KeyResult::consumed;
}

}  // namespace gameplay
