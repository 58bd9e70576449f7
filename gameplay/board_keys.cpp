/*
 * Turns one key press into one game action through an ordered table of tests and branches.
 * keypress asks key_row for the first row whose test accepts the key, runs that row's branch and
 * hands back its KeyResult. The last row accepts every key and passes it on, so the search always
 * ends in a match.
 */
#include "board_keys.hpp"

#include "key_branches.hpp"

#include <array>
#include <exception>
#include <string_view>

namespace gameplay {

namespace {

bool is_any_of(const Key& key, std::string_view characters) {
  for (char c : characters)
    if (key.is(c)) return true;
  return false;
}

// S runs up to three steps in one press: Ctrl without Shift saves first;
// then Shift plays the value of the cursor square's letter, otherwise the
// scores are spoken.
KeyResult s_key(BoardKeys& keys, const Key& key) {
  if (key.ctrl && !key.shift && save_game(keys, key) == KeyResult::consumed)
    return KeyResult::consumed;
  if (key.shift) return cursor_letter_value(keys, key);
  return speak_scores(keys, key);
}

KeyResult nothing(BoardKeys&, const Key&) { return KeyResult::passed_on; }

// Plain function pointers are enough because the lambdas capture nothing, which also lets the
// table be constexpr. Row order matters, as the first match wins: Ctrl+C fails row 1, which wants
// Ctrl up, and reaches spell_key in row 17.
struct Row {
  bool (*matches)(const Key&);
  KeyResult (*branch)(BoardKeys&, const Key&);
};

// A test that names no modifier takes the key whatever modifiers are held.
constexpr std::array<Row, key_table_rows> rows{{
    {[](const Key& k) { return !k.ctrl && k.is('C'); }, name_cursor_square},
    {[](const Key& k) { return is_any_of(k, "1234567"); }, hear_rack_slot},
    {[](const Key& k) { return k.alt && k.code == key_down; }, next_chat_text},
    {[](const Key& k) { return k.alt && k.code == key_up; }, previous_chat_text},
    {[](const Key& k) { return k.shift && k.code == key_left; }, move_letter_left},
    {[](const Key& k) { return k.shift && k.code == key_right; }, move_letter_right},
    {[](const Key& k) { return k.code == key_return; }, put_tile},
    {[](const Key& k) { return k.code == key_back; }, take_back_tile},
    {[](const Key& k) { return k.is('T'); }, trade_letter},
    {[](const Key& k) { return k.is('S'); }, s_key},
    {[](const Key& k) { return k.is('Q'); }, quit_game},
    {[](const Key& k) { return !k.ctrl && k.is('B'); }, letters_in_bag},
    {[](const Key& k) { return k.is('J'); }, next_word},
    {[](const Key& k) { return k.is('I'); }, previous_word},
    {[](const Key& k) { return k.code == key_f2; }, send_chat_line},
    {[](const Key& k) { return k.is('P'); }, whose_turn},
    {[](const Key& k) { return k.ctrl && is_any_of(k, "ZXCVBN"); }, spell_key},
    {[](const Key& k) { return k.is('F'); }, wards_held},
    {[](const Key& k) { return k.is('W'); }, spell_points},
    {[](const Key& k) { return k.is('O'); }, dragons_difficulty},
    {[](const Key& k) { return k.is('H'); }, ask_for_hint},
    {[](const Key& k) { return k.is('E'); }, confirm_word},
    {[](const Key&) { return true; }, nothing},
}};

}  // namespace

// Numbers start at 1, so T gives 9 and keypress looks in rows[8]. Inserting or moving a row
// changes the numbers of the rows behind it.
int key_row(const Key& key) {
  int number = 1;
  for (const Row& row : rows) {
    if (row.matches(key)) return number;
    ++number;
  }
  return key_table_rows;  // unreachable: the last row takes every key
}

KeyResult keypress(BoardKeys& keys, const Key& key) {
  const Row& row = rows[static_cast<std::size_t>(key_row(key) - 1)];
  try {
    return row.branch(keys, key);
  } catch (const std::exception&) {
    // A branch that throws a standard exception still uses up the key, and the exception goes no
    // further.
    return KeyResult::consumed;
  }
}

}  // namespace gameplay
