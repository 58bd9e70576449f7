/*
 * Turns the stored list of a saved game into a SavedGame and back, and moves a SavedGame out of
 * and into the shared state. Reading checks one item after another and throws at the first that
 * fails, so a damaged file is refused before load_saved_game is given anything to put into the
 * state. The order of reading matters: the dragons' racks fix how many scores and levels are
 * expected, and the tiles put down are checked against the board and rack read before them. For
 * writing, game_in_play copies the game under the lock and saved_game_value builds the list from
 * that copy alone.
 */
#include "saved_game.hpp"

#include "tally.hpp"

#include <algorithm>
#include <climits>
#include <set>
#include <utility>
#include <variant>

namespace gameplay {

namespace {

using plain_data::Value;

// The items of the stored list, by position. Files written before the
// levels and the words were saved end after `spell_points_item`.
enum Item : std::size_t {
  // The order of these names is the file format: a new item goes at the end, just before
  // items_of_a_full_save, or the items of existing files would be read as something else.
  board_item,
  rack_item,
  dragon_racks_item,
  turn_item,
  scores_item,
  bag_item,
  codes_item,
  placed_item,
  wards_item,
  spell_points_item,
  levels_item,
  words_item,
  items_of_a_full_save,
};
// An item's position is also the number of items before it, so the two shorter lists have 10 and
// 11 items and a full one has 12.
constexpr std::size_t items_without_levels = levels_item;
constexpr std::size_t items_without_words = words_item;
constexpr std::size_t rack_slots = 7;
constexpr std::size_t most_dragons = 10;
constexpr int last_square = lorekeep::board_size - 1;
// The level of a dragon whose save does not give one.
constexpr int usual_level = 2;

// Never returns, so the readers can use a value right after the check that refuses it.
[[noreturn]] void refuse(const std::string& what) {
  throw SavedGameError("the saved game's " + what + " is damaged");
}

// The reference points into `value` and is good only as long as that value lives.
const Value::array_t& list_of(const Value& value, const std::string& what) {
  if (!value.is_array()) refuse(what);
  return value.get_ref<const Value::array_t&>();
}

// `high` is at most INT_MAX. Plain data keeps a number of 0 or more as
// unsigned, which may lie beyond any long long.
int integer_in(const Value& value, long long low, long long high, const std::string& what) {
  if (!value.is_number_integer()) refuse(what);
  // This test comes before the conversion because a huge unsigned number would turn negative in
  // it: 18446744073709551615 would become -1 and pass as any_integer.
  if (value.is_number_unsigned() &&
      value.get<unsigned long long>() > static_cast<unsigned long long>(high))
    refuse(what);
  const long long number = value.get<long long>();
  if (number < low || number > high) refuse(what);
  return static_cast<int>(number);
}

int any_integer(const Value& value, const std::string& what) {
  return integer_in(value, INT_MIN, INT_MAX, what);
}

bool is_letter(const Value& value) {
  if (!value.is_string()) return false;
  // The length is tested first, so text[0] is read only from a string of exactly one character.
  const auto& text = value.get_ref<const std::string&>();
  return text.size() == 1 && text[0] >= 'a' && text[0] <= 'z';
}

char letter_of(const Value& value, const std::string& what) {
  if (!is_letter(value)) refuse(what);
  return value.get_ref<const std::string&>()[0];
}

// `read_cell` reads one square's item; the list must be 15 by 15.
template <typename Grid, typename ReadCell>
Grid board_sized(const Value& value, const std::string& what, ReadCell read_cell) {
  const auto& columns = list_of(value, what);
  if (columns.size() != static_cast<std::size_t>(lorekeep::board_size)) refuse(what);
  Grid grid(lorekeep::board_size);
  for (int x = 0; x < lorekeep::board_size; ++x) {
    // The outer list is indexed by x and each inner list by y, the order stored_grid writes. Both
    // lengths are checked before they are indexed.
    const auto& column = list_of(columns[x], what);
    if (column.size() != static_cast<std::size_t>(lorekeep::board_size)) refuse(what);
    for (int y = 0; y < lorekeep::board_size; ++y) grid[x][y] = read_cell(column[y]);
  }
  return grid;
}

lorekeep::Board read_board(const Value& value) {
  return board_sized<lorekeep::Board>(value, "board", [](const Value& square) {
    // An empty square has to be caught here, since letter_of refuses "".
    if (square.is_string() && square.get_ref<const std::string&>().empty()) return '\0';
    return letter_of(square, "board");
  });
}

lorekeep::Codes read_codes(const Value& value) {
  return board_sized<lorekeep::Codes>(
      value, "square codes", [](const Value& code) { return integer_in(code, 0, 9, "square codes"); });
}

lorekeep::Rack read_rack(const Value& value) {
  const auto& slots = list_of(value, "rack");
  // Fewer than seven slots, even none, are accepted: a game saved during its introduction has
  // racks not yet dealt in full.
  if (slots.size() > rack_slots) refuse("rack");
  lorekeep::Rack rack;
  for (const Value& slot : slots) {
    if (slot.is_string()) {
      rack.push_back(letter_of(slot, "rack"));
    } else {
      // Called for its check alone; with both bounds 0, any value but the number 0 is refused.
      integer_in(slot, 0, 0, "rack");  // a slot whose tile lies on the board
      rack.push_back('\0');
    }
  }
  return rack;
}

std::vector<std::vector<char>> read_dragon_racks(const Value& value) {
  const auto& racks = list_of(value, "dragons' racks");
  // The same 1 to 10 dragons that start_offline_game allows. Their racks may be short or empty,
  // but unlike the player's they cannot hold an emptied slot, because letter_of refuses a 0.
  if (racks.empty() || racks.size() > most_dragons) refuse("dragons' racks");
  std::vector<std::vector<char>> airack;
  for (const Value& rack : racks) {
    const auto& letters = list_of(rack, "dragons' racks");
    if (letters.size() > rack_slots) refuse("dragons' racks");
    auto& out = airack.emplace_back();
    for (const Value& letter : letters) out.push_back(letter_of(letter, "dragons' racks"));
  }
  return airack;
}

lorekeep::ScoreList read_scores(const Value& value, std::size_t dragons) {
  const auto& scores = list_of(value, "scores");
  // The player's score comes first and then one for each dragon, so 3 dragons need 4 scores.
  // speak_scores relies on this when it looks scores up by dragon number.
  if (scores.size() != dragons + 1) refuse("scores");
  lorekeep::ScoreList out;
  for (const Value& score : scores) out.push_back(integer_in(score, -tally_bound, tally_bound, "scores"));
  return out;
}

// A game deals a few hundred tiles at most; a bag of more than
// tally_bound in all is damaged. So no count of a loaded game comes near
// the int limit, nor does a tile put back into one.
lorekeep::Bag read_bag(const Value& value) {
  // Keys of an object are distinct, so 26 of them, each a single letter a to z, mean that every
  // letter is there.
  if (!value.is_object() || value.size() != 26) refuse("bag");
  lorekeep::Bag bag;
  // A long long, since 26 counts that are each within bounds could together overflow an int before
  // the total is tested.
  long long tiles = 0;
  for (const auto& [key, count] : value.items()) {
    if (key.size() != 1 || key[0] < 'a' || key[0] > 'z') refuse("bag");
    const int of_letter = integer_in(count, 0, tally_bound, "bag");
    bag[key[0]] = of_letter;
    tiles += of_letter;
  }
  if (tiles > tally_bound) refuse("bag");
  return bag;
}

// Each tile lies on its square of the board and came from an emptied slot,
// and each emptied slot has its tile; no square and no slot twice.
std::vector<lorekeep::PlacedTile> read_placed(const Value& value, const lorekeep::Board& board,
                                              const lorekeep::Rack& rack) {
  std::vector<lorekeep::PlacedTile> placed;
  std::set<std::pair<int, int>> squares;
  std::set<int> slots;
  for (const Value& record : list_of(value, "tiles put down")) {
    const auto& fields = list_of(record, "tiles put down");
    if (fields.size() != 4) refuse("tiles put down");
    // The fields are x, y, letter and slot. With an empty rack the upper bound for the slot is -1,
    // so any tile is refused. Once these checks pass, the indexing of board and rack below stays
    // in range.
    lorekeep::PlacedTile tile{integer_in(fields[0], 0, last_square, "tiles put down"),
                              integer_in(fields[1], 0, last_square, "tiles put down"),
                              letter_of(fields[2], "tiles put down"),
                              integer_in(fields[3], 0, static_cast<long long>(rack.size()) - 1,
                                         "tiles put down")};
    // insert().second is false when the square or slot was already in the set, which is how a
    // duplicate shows.
    if (board[tile.x][tile.y] != tile.letter || rack[tile.slot] != '\0' ||
        !squares.insert({tile.x, tile.y}).second || !slots.insert(tile.slot).second)
      refuse("tiles put down");
    placed.push_back(tile);
  }
  // The records are known to name different emptied slots, so equal counts mean that none is left
  // over. A rack with two emptied slots and one record fails here, 2 against 1.
  if (static_cast<std::size_t>(std::ranges::count(rack, '\0')) != placed.size())
    refuse("tiles put down");
  return placed;
}

int level_of(const Value& value) { return integer_in(value, 1, 3, "dragons' levels"); }

std::vector<int> read_levels(const Value& value, std::size_t dragons) {
  const auto& levels = list_of(value, "dragons' levels");
  if (levels.size() != dragons) refuse("dragons' levels");
  std::vector<int> out;
  for (const Value& level : levels) out.push_back(level_of(level));
  return out;
}

// A save of 11 items has levels but no words, and its levels need not
// match its dragons: a dragon without a level plays at the usual one, and
// levels beyond the dragons belong to no one.
std::vector<int> read_levels_of_older_save(const Value& value, std::size_t dragons) {
  const auto& levels = list_of(value, "dragons' levels");
  // With 3 dragons and the stored levels [1] the result is 1, 2, 2. With 2 dragons and [1, 3, 2]
  // it is 1, 3, and the last level is not even looked at.
  std::vector<int> out(dragons, usual_level);
  for (std::size_t dragon = 0; dragon < std::min(dragons, levels.size()); ++dragon)
    out[dragon] = level_of(levels[dragon]);
  return out;
}

std::vector<lorekeep::WordEntry> read_words(const Value& value) {
  std::vector<lorekeep::WordEntry> words;
  for (const Value& record : list_of(value, "words")) {
    const auto& fields = list_of(record, "words");
    if (fields.size() != 2 || !fields[0].is_string()) refuse("words");
    const auto& text = fields[0].get_ref<const std::string&>();
    if (text.empty()) refuse("words");
    for (char letter : text)
      if (letter < 'a' || letter > 'z') refuse("words");
    const auto& square = list_of(fields[1], "words");
    if (square.size() != 2) refuse("words");
    // The order of the file is kept, since the review keys step through the words by position.
    words.push_back({text, integer_in(square[0], 0, last_square, "words"),
                     integer_in(square[1], 0, last_square, "words")});
  }
  return words;
}

// The stored forms: a square "" or its letter, a rack slot its letter or 0
// while its tile lies on the board.
Value letter_text(char letter) { return letter == '\0' ? std::string() : std::string(1, letter); }

// An emptied slot must be the number 0, because read_rack refuses the "" that letter_text would
// give.
Value rack_slot_value(char slot) { return slot == '\0' ? Value(0) : letter_text(slot); }

template <typename Grid, typename StoreCell>
Value stored_grid(const Grid& grid, StoreCell store_cell) {
  Value columns = Value::array();
  for (const auto& column : grid) {
    Value stored = Value::array();
    for (const auto& square : column) stored.push_back(store_cell(square));
    columns.push_back(std::move(stored));
  }
  return columns;
}

template <typename Items, typename StoreItem>
Value stored_list(const Items& items, StoreItem store_item) {
  // Starts as an empty list and not as a null, so that an empty rack, or a turn with no tiles
  // down, still passes list_of when read back.
  Value list = Value::array();
  for (const auto& item : items) list.push_back(store_item(item));
  return list;
}

// Every letter a to z, also one with no tiles left.
Value stored_bag(const lorekeep::Bag& bag) {
  Value counts = Value::object();
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const auto found = bag.find(letter);
    // A letter absent from the bag is written as 0, because read_bag demands all 26 keys.
    counts[std::string(1, letter)] = found == bag.end() ? 0 : found->second;
  }
  return counts;
}

}  // namespace

SavedGame read_saved_game(const Value& value) {
  const auto& items = list_of(value, "list of items");
  if (items.size() < items_without_levels || items.size() > items_of_a_full_save)
    refuse("list of items");
  SavedGame game;
  game.board = read_board(items[board_item]);
  game.rack = read_rack(items[rack_item]);
  game.airack = read_dragon_racks(items[dragon_racks_item]);
  game.turn = any_integer(items[turn_item], "turn");
  game.userscores = read_scores(items[scores_item], game.airack.size());
  game.letters = read_bag(items[bag_item]);
  game.values = read_codes(items[codes_item]);
  game.placed = read_placed(items[placed_item], game.board, game.rack);
  game.wards = integer_in(items[wards_item], 0, tally_bound, "wards");
  game.spellpoints = integer_in(items[spell_points_item], 0, tally_bound, "spell points");
  const std::size_t dragons = game.airack.size();
  // The number of items alone decides the form: 12 has levels and words, 11 only levels, 10
  // neither. In the shorter two, game.words is left as it was created.
  if (items.size() == items_of_a_full_save) {
    game.aidifficulty = read_levels(items[levels_item], dragons);
    game.words = read_words(items[words_item]);
  } else if (items.size() == items_without_words) {
    game.aidifficulty = read_levels_of_older_save(items[levels_item], dragons);
  } else {
    game.aidifficulty.assign(dragons, usual_level);
  }
  return game;
}

SavedGame read_saved_game_file(const std::string& path) {
  // Nothing is caught here, so a failure to read or parse the file reaches the caller as
  // plain_data raised it.
  return read_saved_game(plain_data::deserialise(plain_data::read_file(path)));
}

Value saved_game_value(const SavedGame& game) {
  // The full form is written whatever form the game was loaded from, so saving an older game again
  // adds its levels and words.
  Value::array_t items(items_of_a_full_save);
  items[board_item] = stored_grid(game.board, letter_text);
  items[rack_item] = stored_list(game.rack, rack_slot_value);
  items[dragon_racks_item] =
      stored_list(game.airack, [](const auto& rack) { return stored_list(rack, letter_text); });
  items[turn_item] = game.turn;
  items[scores_item] = game.userscores;
  items[bag_item] = stored_bag(game.letters);
  items[codes_item] = stored_grid(game.values, [](int code) { return Value(code); });
  items[placed_item] = stored_list(game.placed, [](const lorekeep::PlacedTile& tile) {
    return Value::array({tile.x, tile.y, letter_text(tile.letter), tile.slot});
  });
  items[wards_item] = game.wards;
  items[spell_points_item] = game.spellpoints;
  items[levels_item] = game.aidifficulty;
  items[words_item] = stored_list(game.words, [](const lorekeep::WordEntry& entry) {
    return Value::array({entry.word, Value::array({entry.x, entry.y})});
  });
  return items;
}

SavedGame game_in_play() {
  auto held = lorekeep::hold();
  const auto& g = lorekeep::state();
  // Null when the scores are kept by name, as in an online game; the test below runs before the
  // pointer is used.
  const auto* scores = std::get_if<lorekeep::ScoreList>(&g.userscores);
  if (g.mode != "offline" || !scores || g.board.size() != static_cast<std::size_t>(lorekeep::board_size) ||
      g.values.size() != static_cast<std::size_t>(lorekeep::board_size))
    throw std::logic_error("no offline game is in progress");
  // The values are matched to SavedGame's members by position. Neighbours of the same type, such
  // as wards and spellpoints, could be swapped without the compiler noticing.
  return {g.board,   g.rack,    g.airack, g.turn,        *scores,         g.letters,
          g.values,  g.placed,  g.wards,  g.spellpoints, g.aidifficulty,  g.words};
}

void load_saved_game(Table& table, SavedGame game) {
  auto held = lorekeep::hold();
  // Opened under the same hold as the changes below, so a worker of the earlier game, which checks
  // its number under that lock, cannot act on the loaded state.
  table.generation.next();
  auto& g = lorekeep::state();
  g.board = std::move(game.board);
  // Back to the first word: a position kept from a longer list would make step_through throw.
  g.wup = 0;
  g.rack = std::move(game.rack);
  g.airack = std::move(game.airack);
  g.turn = game.turn;
  g.userscores = std::move(game.userscores);
  g.letters = std::move(game.letters);
  g.values = std::move(game.values);
  g.placed = std::move(game.placed);
  g.wards = game.wards;
  g.spellpoints = game.spellpoints;
  // The start square, the one on which select_square beeps.
  g.x = 6;
  g.y = 6;
  g.mode = "offline";
  g.aidifficulty = std::move(game.aidifficulty);
  g.words = std::move(game.words);
  // Counted from g.airack, because game.airack has been moved from by now.
  g.computers = static_cast<int>(g.airack.size());
  g.computerverb = g.computers > 1 ? "dragons" : "dragon";
  // No slot is selected; an old selection would point into a rack that is gone.
  g.last_viewed = -1;
  // This and the count below are not part of a save, so they are reset here or they would carry
  // over from the earlier game.
  g.pre.clear();
  g.turns_without_word = 0;
}

}  // namespace gameplay
