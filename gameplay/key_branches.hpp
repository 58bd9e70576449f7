// One function per branch of the board screen's key table. Each returns
// whether the key is consumed or passed on to the grid.
#pragma once

#include "board_keys.hpp"

namespace gameplay {

// The cursor square and the rack.
KeyResult name_cursor_square(BoardKeys& keys, const Key& key);
KeyResult hear_rack_slot(BoardKeys& keys, const Key& key);
KeyResult move_letter_left(BoardKeys& keys, const Key& key);
KeyResult move_letter_right(BoardKeys& keys, const Key& key);

// Laying a word and ending the turn.
KeyResult put_tile(BoardKeys& keys, const Key& key);
KeyResult take_back_tile(BoardKeys& keys, const Key& key);
KeyResult trade_letter(BoardKeys& keys, const Key& key);
KeyResult confirm_word(BoardKeys& keys, const Key& key);

// Received chat and the words on the board.
KeyResult next_chat_text(BoardKeys& keys, const Key& key);
KeyResult previous_chat_text(BoardKeys& keys, const Key& key);
KeyResult next_word(BoardKeys& keys, const Key& key);
KeyResult previous_word(BoardKeys& keys, const Key& key);
KeyResult send_chat_line(BoardKeys& keys, const Key& key);

// Saving and quitting. save_game passes the key on when the S key's later
// steps are to follow (the file was written, or writing it failed) and
// consumes it when the save was refused or the folder choice cancelled.
KeyResult save_game(BoardKeys& keys, const Key& key);
KeyResult quit_game(BoardKeys& keys, const Key& key);

// Information.
KeyResult cursor_letter_value(BoardKeys& keys, const Key& key);
KeyResult speak_scores(BoardKeys& keys, const Key& key);
KeyResult letters_in_bag(BoardKeys& keys, const Key& key);
KeyResult whose_turn(BoardKeys& keys, const Key& key);
KeyResult wards_held(BoardKeys& keys, const Key& key);
KeyResult spell_points(BoardKeys& keys, const Key& key);
KeyResult dragons_difficulty(BoardKeys& keys, const Key& key);
KeyResult ask_for_hint(BoardKeys& keys, const Key& key);

// Ctrl with Z, X, C, V, B or N: with Shift the spell's description, else
// the spell is cast.
KeyResult spell_key(BoardKeys& keys, const Key& key);

}  // namespace gameplay
