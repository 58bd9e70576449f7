// E confirms the tiles laid this turn as a word: the check, the
// announcement, the score, the refill from the bag and the next turn.
#include "geometry.hpp"
#include "key_branches.hpp"
#include "protocol.hpp"
#include "tally.hpp"
#include "turn_support.hpp"
#include "turns.hpp"
#include "word_check.hpp"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace gameplay {

namespace {

// The turn's tiles in board order along `dir`.
engine::Anchor tiles_in_board_order(const std::vector<lorekeep::PlacedTile>& placed, char dir) {
  engine::Anchor tiles;
  for (const auto& tile : placed) tiles.push_back({tile.letter, tile.x, tile.y});
  std::ranges::stable_sort(tiles, {}, [dir](const lorekeep::WordTile& t) { return dir == 'h' ? t.x : t.y; });
  return tiles;
}

// Whether the sorted tiles share one line along `dir` with no empty
// square between the first and the last.
bool one_unbroken_line(const lorekeep::Board& board, const engine::Anchor& tiles, char dir) {
  const auto across = [dir](const lorekeep::WordTile& t) { return dir == 'h' ? t.y : t.x; };
  if (!std::ranges::all_of(tiles, [&](const auto& t) { return across(t) == across(tiles.front()); }))
    return false;
  const int line = across(tiles.front());
  const int first = dir == 'h' ? tiles.front().x : tiles.front().y;
  const int last = dir == 'h' ? tiles.back().x : tiles.back().y;
  for (int along = first; along <= last; ++along)
    if (!engine::occupied(board, dir == 'h' ? along : line, dir == 'h' ? line : along)) return false;
  return true;
}

bool laid_this_turn(const std::vector<lorekeep::PlacedTile>& placed, int x, int y) {
  return std::ranges::any_of(placed, [&](const lorekeep::PlacedTile& p) { return p.x == x && p.y == y; });
}

// Why the turn's tiles reach nothing that was on the board before them, or
// nothing when they do: the first word of a game covers the start square,
// every later one lies beside an older letter. Each tile needed a
// neighbour when it went down, but taking one back can strand the others.
std::optional<std::string_view> contact_refusal(const lorekeep::Board& board,
                                                const std::vector<lorekeep::PlacedTile>& placed) {
  const auto old_letter = [&](int x, int y) {
    return engine::occupied(board, x, y) && !laid_this_turn(placed, x, y);
  };
  bool board_had_letters = false;
  for (int x = 0; x < lorekeep::board_size && !board_had_letters; ++x)
    for (int y = 0; y < lorekeep::board_size && !board_had_letters; ++y) board_had_letters = old_letter(x, y);
  if (!board_had_letters) {
    if (laid_this_turn(placed, start_x, start_y)) return std::nullopt;
    return "The first word must cover G7.";
  }
  for (const auto& tile : placed)
    for (const auto& [x, y] : engine::surrounding_tiles(board, tile.x, tile.y))
      if (old_letter(x, y)) return std::nullopt;
  return "Your word must join the letters on the board.";
}

// What lay under each square of the main word before this turn: nothing
// where a tile went down now, else the word's own letter.
engine::OldContents before_this_turn(const engine::Anchor& word,
                                     const std::vector<lorekeep::PlacedTile>& placed) {
  engine::OldContents before;
  for (const auto& tile : word) before.push_back(laid_this_turn(placed, tile.x, tile.y) ? '\0' : tile.letter);
  return before;
}

// The tiles stay where they are for the player to change the move.
KeyResult refuse_move(Table& table, std::string_view reason) {
  table.out.play("notok.ogg");
  say(table, reason);
  return KeyResult::passed_on;
}

// Offline the first score; online the player's own entry, made on the
// first word.
int& own_score(lorekeep::State& shared) {
  if (auto* list = std::get_if<lorekeep::ScoreList>(&shared.userscores)) return list->at(0);
  auto& map = std::get<lorekeep::ScoreMap>(shared.userscores);
  const auto entry = std::ranges::find(map, shared.username, &std::pair<std::string, int>::first);
  if (entry != map.end()) return entry->second;
  return map.emplace_back(shared.username, 0).second;
}

// Fills every slot whose tile went down, lowest slot first. Returns the
// drawn-letters text, or nothing when the bag ran out and the game ended.
std::optional<std::string> refill_rack(Table& table, lorekeep::Rack& rack) {
  std::string drawn;
  for (auto slot = std::ranges::find(rack, '\0'); slot != rack.end(); slot = std::ranges::find(rack, '\0')) {
    const auto letter = draw_tile(table.dice);
    if (!letter) {
      end_game(table);
      return std::nullopt;
    }
    *slot = *letter;
    drawn += *letter;
    drawn += ", ";
    relay(table, std::string("remove|") + *letter);
  }
  return drawn;
}

}  // namespace

KeyResult confirm_word(BoardKeys& keys, const Key&) {
  Table& table = keys.table;
  auto held = lorekeep::hold();
  auto& shared = lorekeep::state();
  if (shared.placed.empty()) {
    say(table, "you've not set any tiles down yet.");
    return KeyResult::consumed;
  }
  const char dir = engine::find_direction(shared.board, shared.placed);
  auto tiles = tiles_in_board_order(shared.placed, dir);
  if (!one_unbroken_line(shared.board, tiles, dir))
    return refuse_move(table, "Your tiles must form one unbroken line.");
  if (const auto refusal = contact_refusal(shared.board, shared.placed)) return refuse_move(table, *refusal);
  const engine::OldContents all_new(tiles.size(), '\0');
  const auto checked = dir == 'h' ? engine::score_word(tiles, all_new) : engine::score_word2(tiles, all_new);
  const auto* accepted = std::get_if<engine::WordScore>(&checked);
  if (!accepted) {
    table.out.play("notok.ogg");
    if (const auto* reason = std::get_if<std::string>(&checked)) say(table, *reason);
    return KeyResult::passed_on;
  }

  table.out.play("ok.ogg");
  const engine::Anchor& word = accepted->tiles;
  const auto before = before_this_turn(word, shared.placed);
  reveal_mystery(table, word);
  const int total = recalculate(table, word, dir, shared.wards, before);
  const bool online_game = shared.mode == "online";
  const auto relay_out = [&](std::string_view kind, std::initializer_list<std::string_view> fields) {
    if (online_game) table.out.send(online::relay_line(kind, fields));
  };
  const std::string& name = shared.username;
  const std::string& text = accepted->word;
  const std::string points = std::to_string(total);

  say(table, "You play the word " + text + ".");
  relay_out("play", {"ok.ogg"});
  relay_out("speak", {name + " plays the word " + text + "."});
  relay_out("word", {text, std::to_string(word.front().x), std::to_string(word.front().y), ""});
  for (const auto& connection : accepted->connections) {
    say(table, "connection made: " + connection.word);
    relay_out("speak", {"Connection made " + connection.word + "."});
  }
  say(table, "total score: " + points + ".");
  if (total >= 30) {
    add_to_tally(shared.spellpoints, 1);
    table.out.play("spell.ogg");
  }
  relay_out("speak", {"Total score: " + points + "."});

  shared.turn = 1;
  shared.placed.clear();
  word_played();
  add_to_tally(own_score(shared), total);
  relay_out("score", {name, points});

  const auto drawn = refill_rack(table, shared.rack);
  if (!drawn) return KeyResult::consumed;
  say(table, "You draw " + *drawn + " from the bag.");
  shared.words.push_back({text, word.front().x, word.front().y});
  if (online_game) {
    table.out.send(online::server_command("nextturn"));
  } else if (shared.mode == "offline") {
    held.unlock();
    keys.start_dragons();
  }
  return KeyResult::passed_on;
}

}  // namespace gameplay
