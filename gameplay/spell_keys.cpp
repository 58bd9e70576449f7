// The spells: Ctrl with Z, X, C, V, B or N casts one for a spell point;
// with Shift as well the key only describes its spell.
//
// A cast decides and changes everything under one hold of the state lock
// (refusals, the square's new code, the random choices, the spent point),
// so no other thread sees half of it; what the player and the other
// players hear follows once the lock is let go.
#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cell_name.hpp"
#include "geometry.hpp"
#include "key_branches.hpp"
#include "protocol.hpp"
#include "tally.hpp"
#include "turn_support.hpp"

namespace gameplay {

namespace {

// In the order of their keys Z, X, C, V, B, N.
enum class Spell { blast, mystery, uncurse, curse, ward, bless };

constexpr std::string_view spell_letters = "ZXCVBN";

constexpr std::array<std::string_view, 6> help_sentences{
    "Blast the rack.", "Turn a tile into a mystery.", "Uncurse a tile.",
    "Curse a tile.",   "Cast a ward of protection.",  "bless a tile.",
};

constexpr int plain = 0;
constexpr int mystery_code = 5;
constexpr std::size_t full_rack = 7;

// A random curse or blessing: the code it sets and the name it is cast
// with. Codes 8 and 9 are named as the square describes them, so the
// player knows which curse the square now holds.
struct Magic {
  int code;
  std::string_view name;
};
constexpr std::array<Magic, 4> curses{
    {{6, "Rotting Curse"}, {7, "Undead Tile"}, {8, "Unholy Fire"}, {9, "Curse Of The Ancients"}}};
constexpr std::array<Magic, 4> blessings{
    {{1, "Gardian Of Earth"}, {2, "Gardian Of Air"}, {3, "Gardian Of Water"}, {4, "Gardian Of Fire"}}};

// What a cast makes heard, decided while the lock is held.
struct Cast {
  // Spoken alone, and nothing else happens, when the cast is refused.
  std::string refusal;
  std::string sound;
  std::string sentence;
  // Sent in this order in an online game.
  std::vector<std::string> lines;
  // Blast tells its new letters once the other players know of them.
  bool sentence_after_lines = false;
};

Cast refused(std::string sentence) {
  Cast cast;
  cast.refusal = std::move(sentence);
  return cast;
}

int& code_at(lorekeep::State& shared, int x, int y) {
  if (!engine::on_board(x, y) || shared.values.size() != static_cast<std::size_t>(lorekeep::board_size))
    throw std::out_of_range("the cursor is on no square of a game");
  return shared.values[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
}

std::string magic_phrase(Dice& dice) {
  const int last = static_cast<int>(lorekeep::magic_words.size()) - 1;
  return std::string(lorekeep::magic_words[static_cast<std::size_t>(dice.roll(0, last))]) + "!";
}

const Magic& random_magic(const std::array<Magic, 4>& list, Dice& dice) {
  return list[static_cast<std::size_t>(dice.roll(0, static_cast<int>(list.size()) - 1))];
}

// A spell that gives the cursor square `code`: the sound, the player's
// sentence and, online, what the others hear and the square's new code.
Cast square_cast(const lorekeep::State& shared, int code, std::string sound, std::string sentence,
                 const std::string& relayed) {
  const int x = shared.x, y = shared.y;
  Cast cast;
  cast.sound = sound;
  cast.sentence = std::move(sentence);
  cast.lines = {online::relay_line("speak", {relayed}), online::relay_line("play", {sound}),
                online::relay_line("setvalue", {std::to_string(x), std::to_string(y), std::to_string(code)})};
  return cast;
}

Cast cast_mystery(lorekeep::State& shared, Dice& dice) {
  if (engine::occupied(shared.board, shared.x, shared.y))
    return refused("You can only enchant tiles that do not have letters on.");
  int& code = code_at(shared, shared.x, shared.y);
  if (code != plain) return refused("You can only do this to tiles that are not enchanted.");
  code = mystery_code;
  const std::string phrase = magic_phrase(dice);
  return square_cast(
      shared, code, "mystery.ogg", "With these words you turn this tile into a mystery! " + phrase,
      "With these words, " + shared.username + " turns " + CellName(shared.x, shared.y) + " into a mystery! " + phrase);
}

Cast cast_uncurse(lorekeep::State& shared, Dice& dice) {
  int& code = code_at(shared, shared.x, shared.y);
  if (code < 6 || code > 9) return refused("That tile isn't cursed.");
  code = plain;
  const std::string phrase = magic_phrase(dice);
  return square_cast(shared, code, "disenchant.ogg",
                     "With these words you uncurse this tile, may it be free! " + phrase,
                     "With these words, " + shared.username + " uncurses " + CellName(shared.x, shared.y) +
                         ", may it be free! " + phrase);
}

// Curse and Bless: a random one of `list` on a square without magic.
Cast cast_magic(lorekeep::State& shared, Dice& dice, const std::array<Magic, 4>& list, std::string_view verb,
                std::string_view verb_s, const char* sound, const char* refusal) {
  int& code = code_at(shared, shared.x, shared.y);
  if (code != plain) return refused(refusal);
  const Magic& chosen = random_magic(list, dice);
  code = chosen.code;
  const std::string phrase = magic_phrase(dice);
  const std::string name(chosen.name);
  return square_cast(shared, code, sound,
                     "With these words you " + std::string(verb) + " this tile with the " + name + "! " + phrase,
                     "With these words, " + shared.username + " " + std::string(verb_s) + " " +
                         CellName(shared.x, shared.y) + " with " + name + "! " + phrase);
}

Cast cast_ward(lorekeep::State& shared, Dice& dice) {
  add_to_tally(shared.wards, 1);
  const std::string phrase = magic_phrase(dice);
  Cast cast;
  cast.sound = "ward.ogg";
  cast.sentence =
      "Protected from fire, scourge of the undead. May this ward protect you from curses on a turn! " + phrase;
  cast.lines = {online::relay_line("speak", {shared.username + " casts a ward of protection."}),
                online::relay_line("play", {"ward.ogg"})};
  return cast;
}

// The rack's letters go back into the bag and seven are drawn from it, so
// the bag keeps its total; a letter just put back may come again. The
// rack and the bag change together once all seven are drawn.
//
// Online the other players hear of the returned letters ("replace") but
// not of the drawn ones, which go to the server as at the start of a turn;
// so, as at the start of a turn, the drawn letters stay counted in this
// bag too, and every copy of the bag changes alike.
Cast cast_blast(lorekeep::State& shared, Dice& dice) {
  if (shared.rack.size() < full_rack || std::ranges::find(shared.rack, '\0') != shared.rack.end())
    return refused("Your rack is not full yet.");
  Cast cast;
  cast.sound = "blast.ogg";
  cast.sentence_after_lines = true;
  cast.lines = {online::relay_line("speak", {shared.username + " casts blasting rack."}), online::relay_line("play", {"blast.ogg"})};
  lorekeep::Bag bag = shared.letters;
  for (char letter : shared.rack) {
    add_to_tally(bag[letter], 1);
    cast.lines.push_back(online::relay_line("replace", {std::string(1, letter)}));
  }
  const lorekeep::Bag returned = bag;
  lorekeep::Rack rack;
  std::string drawn;
  while (rack.size() < full_rack) {
    const auto letter = pick_tile(bag, dice);
    if (!letter) throw std::logic_error("the bag ran dry while the rack was blasted");
    --bag[*letter];
    rack.push_back(*letter);
    drawn += std::string(1, *letter) + ", ";
    cast.lines.push_back(online::server_command("remove ", std::string(1, *letter)));
  }
  shared.letters = shared.mode == "online" ? returned : std::move(bag);
  shared.rack = std::move(rack);
  cast.sentence = "You draw the following letters: " + drawn;
  return cast;
}

Cast cast_spell(Spell spell, lorekeep::State& shared, Dice& dice) {
  switch (spell) {
    case Spell::blast:
      return cast_blast(shared, dice);
    case Spell::mystery:
      return cast_mystery(shared, dice);
    case Spell::uncurse:
      return cast_uncurse(shared, dice);
    case Spell::curse:
      return cast_magic(shared, dice, curses, "curse", "curses", "curse.ogg",
                        "You can only curse a tile that has no magic on it.");
    case Spell::ward:
      return cast_ward(shared, dice);
    case Spell::bless:
      return cast_magic(shared, dice, blessings, "bless", "blesses", "bless.ogg",
                        "You can only bless a tile that has no magic on it.");
  }
  throw std::logic_error("no such spell");
}

// Checks the points, then the turn, then the spell's own refusals; a cast
// that goes ahead has spent its point when this returns.
Cast decide(Spell spell, Dice& dice, bool& online) {
  auto held = lorekeep::hold();
  auto& shared = lorekeep::state();
  if (shared.spellpoints <= 0) return refused("You have no spell points.");
  if (shared.turn != 0) return refused("It is not your turn.");
  Cast cast = cast_spell(spell, shared, dice);
  if (cast.refusal.empty()) --shared.spellpoints;
  online = shared.mode == "online";
  return cast;
}

}  // namespace

KeyResult spell_key(BoardKeys& keys, const Key& key) {
  const auto position = spell_letters.find(static_cast<char>(key.code));
  if (position == std::string_view::npos) return KeyResult::passed_on;
  if (key.shift) {
    say(keys.table, help_sentences[position]);
    return KeyResult::consumed;
  }
  bool online = false;
  const Cast cast = decide(static_cast<Spell>(position), keys.table.dice, online);
  if (!cast.refusal.empty()) {
    say(keys.table, cast.refusal);
    return KeyResult::consumed;
  }
  shell::Output& out = keys.table.out;
  out.play(cast.sound);
  if (!cast.sentence_after_lines) say(keys.table, cast.sentence);
  if (online)
    for (const std::string& line : cast.lines) out.send(line);
  if (cast.sentence_after_lines) say(keys.table, cast.sentence);
  return KeyResult::passed_on;
}

}  // namespace gameplay
