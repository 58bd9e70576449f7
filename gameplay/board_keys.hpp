// The board screen's key handler: every command the player gives during a
// game is a key tested against one fixed table of rows, top to bottom.
#pragma once

#include "board_ui.hpp"
#include "game_context.hpp"
#include "keys.hpp"

#include <functional>

namespace gameplay {

// What the commands act through. The starts of the worker-thread tasks
// are given, so that the window starts the real ones and tests see when
// (and whether) a command starts them.
struct BoardKeys {
  Table table;
  BoardUi& ui;
  // Starts the dragons' turn on a worker; a command calls it as its last step.
  std::function<void()> start_dragons;
  // Starts the hint search on a worker.
  std::function<void()> start_hint;
};

// The rows of the key table, in the order they are tested.
inline constexpr int key_table_rows = 23;

// The number (1 to key_table_rows) of the first row whose key test `key`
// passes; the last row takes every key.
int key_row(const Key& key);

// Runs the branch of the first matching row. An error inside a branch ends
// the command where it happened: what was done before stays, and the key
// is consumed.
KeyResult keypress(BoardKeys& keys, const Key& key);

}  // namespace gameplay
