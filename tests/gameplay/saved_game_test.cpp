// Reading a saved game: the whole file is checked before any of it is
// used, and a good one becomes the game in play.
#include "saved_game.hpp"

#include <functional>
#include <ostream>

#include "game_table.hpp"
#include "saved_game_file.hpp"
#include "temp_folder.hpp"

namespace gameplay_test {
namespace {

using gameplay::SavedGameError;
using plain_data::Value;

class LoadGame : public GameTable {
 protected:
  // The argument is worked out first, so when read_saved_game throws, load_saved_game is not
  // called and the table keeps its game.
  void load(const Value& value) {
    gameplay::load_saved_game(table, gameplay::read_saved_game(value));
  }
};

TEST_F(LoadGame, AFullSaveBecomesTheGameWithTheCursorOnTheStartSquare) {
  // Leftovers of the game before, each different from what the load should give. All but the chat
  // must be replaced or reset.
  g().x = 2;
  g().y = 11;
  g().wup = 4;
  g().last_viewed = 5;
  g().pre = "As there are 5 players...";
  g().chat = {"kept"};
  g().turns_without_word = 5;
  const auto before = generation.current();
  load(test_support::saved_game_value());
  const auto& s = g();
  // One step on marks work started for the earlier game as out of date.
  EXPECT_EQ(generation.current(), before + 1);
  EXPECT_EQ(s.board[6][6], 'c');
  EXPECT_EQ(s.board[6][7], 'o');
  EXPECT_EQ(s.board[0][0], '\0');
  EXPECT_EQ(s.rack, (lorekeep::Rack{'s', 't', '\0', 'e', 'r', 'a', 'n'}));
  EXPECT_EQ(s.airack, (std::vector<std::vector<char>>{{'a', 'b'}, {'c'}}));
  EXPECT_EQ(std::get<lorekeep::ScoreList>(s.userscores), (lorekeep::ScoreList{12, 5, -3}));
  EXPECT_EQ(s.letters.size(), 26u);
  EXPECT_EQ(s.letters.at('q'), 2);
  EXPECT_EQ(s.values[0][3], 9);
  EXPECT_EQ(s.values[6][6], 1);
  // The placed o came from slot 2, which is the empty slot in the rack above, and it also stands
  // on the board at 6, 7.
  EXPECT_EQ(s.placed, (std::vector<lorekeep::PlacedTile>{{6, 7, 'o', 2}}));
  EXPECT_EQ(s.wards, 1);
  EXPECT_EQ(s.spellpoints, 2);
  EXPECT_EQ(s.aidifficulty, (std::vector<int>{3, 1}));
  EXPECT_EQ(s.words, (std::vector<lorekeep::WordEntry>{{"cat", 6, 6}}));
  EXPECT_EQ(s.turn, 0);
  EXPECT_EQ(s.mode, "offline");
  EXPECT_EQ(s.x, 6);
  EXPECT_EQ(s.y, 6);
  EXPECT_EQ(s.wup, 0);
  // These two are not items of the save; they go with its two dragon racks. A save with one rack
  // gives "dragon", as the next test shows.
  EXPECT_EQ(s.computers, 2);
  EXPECT_EQ(s.computerverb, "dragons");
  EXPECT_EQ(s.last_viewed, -1);
  EXPECT_EQ(s.pre, "");
  EXPECT_EQ(s.turns_without_word, 0);
  EXPECT_EQ(s.chat, std::vector<std::string>{"kept"});
}

TEST_F(LoadGame, AnOlderSaveWithoutWordsOrLevelsLoadsWithNoWordsAndLevelTwo) {
  Value eleven = test_support::saved_game_value();
  // Item 11 holds the words and item 10 the levels. Both are taken from the end, so the items
  // before them keep their numbers.
  eleven.erase(11);
  load(eleven);
  EXPECT_EQ(g().aidifficulty, (std::vector<int>{3, 1}));
  EXPECT_TRUE(g().words.empty());

  Value ten = eleven;
  ten.erase(10);
  // One dragon instead of two, so the scores must shrink to two as well: the player's and the
  // dragon's. Left at three, the save would be refused.
  ten[2] = Value::array({Value::array({"z"})});
  ten[4] = Value::array({7, 9});
  load(ten);
  EXPECT_EQ(g().aidifficulty, std::vector<int>{2});
  EXPECT_TRUE(g().words.empty());
  EXPECT_EQ(g().computerverb, "dragon");
}

// A save of 11 items gives each dragon its level from item 10 where it
// has one and the usual level 2 where not; levels beyond the dragons are
// left out.
TEST_F(LoadGame, AnOlderSavesLevelsAreFittedToTheDragons) {
  // The mild treatment is for saves of 11 items. With all 12 items present, a list one level short
  // is refused, as "LevelsOneShort" among the damages shows.
  const struct {
    const char* name;
    Value levels;
    std::vector<int> loaded;
  } cases[] = {
      {"as many as the dragons", Value::array({3, 1}), {3, 1}},
      {"one short", Value::array({3}), {3, 2}},
      {"none", Value::array(), {2, 2}},
      {"one too many", Value::array({3, 1, 2}), {3, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Value eleven = test_support::saved_game_value();
    eleven.erase(11);
    eleven[10] = c.levels;
    load(eleven);
    EXPECT_EQ(g().aidifficulty, c.loaded);
  }
}

// Each tally may stand at the bound; only beyond it is the save damaged.
TEST_F(LoadGame, TalliesAtTheBoundLoad) {
  Value value = test_support::saved_game_value();
  // Scores may be negative, so they are tried at both ends of the range. Wards and spell points
  // start at 0 and have just the upper end.
  value[4] = Value::array({1'000'000'000, -1'000'000'000, 0});
  value[8] = 1'000'000'000;
  value[9] = 1'000'000'000;
  // Goes through the bytes as a real file would, so the bounds are also met by numbers that come
  // back unsigned.
  load(plain_data::deserialise(plain_data::serialise(value)));
  EXPECT_EQ(std::get<lorekeep::ScoreList>(g().userscores), (lorekeep::ScoreList{1'000'000'000, -1'000'000'000, 0}));
  EXPECT_EQ(g().wards, 1'000'000'000);
  EXPECT_EQ(g().spellpoints, 1'000'000'000);
}

// A bag may hold as many as tally_bound tiles in all, also of one letter.
TEST_F(LoadGame, ABagOfABillionTilesLoads) {
  Value all_e = Value::object();
  Value spread = Value::object();
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    all_e[std::string(1, letter)] = letter == 'e' ? 1'000'000'000 : 0;
    // 25 letters with one tile each and 1,000,000,000 - 25 e's make exactly the bound. It is the
    // sum that counts here, not just the largest letter.
    spread[std::string(1, letter)] = letter == 'e' ? 1'000'000'000 - 25 : 1;
  }
  for (const Value& bag : {all_e, spread}) {
    Value value = test_support::saved_game_value();
    value[5] = bag;
    load(plain_data::deserialise(plain_data::serialise(value)));
    EXPECT_EQ(g().letters.at('e'), bag["e"].get<int>());
    EXPECT_EQ(g().letters.at('q'), bag["q"].get<int>());
  }
}

// One way to spoil a good save: apply changes the value in place, and name becomes part of the
// test's name.
struct Damage {
  const char* name;
  std::function<void(Value&)> apply;
};

// GoogleTest finds this by the type of its argument and prints the name; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

// Runs once for each entry of damages. Some entries break a single item, others the ties between
// items: a placed tile must match its board square and name a slot that is 0, and each 0 in the
// rack needs its placed tile.
class DamagedSave : public ::testing::TestWithParam<Damage> {};

// As built, and as read back from the bytes of a file, where every number
// of 0 or more comes back unsigned (and a fraction is no plain data).
TEST_P(DamagedSave, IsRefused) {
  // Built anew for each run, so damages never add up.
  Value value = test_support::saved_game_value();
  GetParam().apply(value);
  EXPECT_THROW(gameplay::read_saved_game(value), SavedGameError);
  // Any exception will do here, because the bytes may be refused before the loader sees a value: a
  // turn of 0.5 already fails as plain data.
  EXPECT_ANY_THROW(
      gameplay::read_saved_game(plain_data::deserialise(plain_data::serialise(value))));
}

// The index into v is the item's place in the save: 0 board, 1 rack, 2 dragon racks, 3 turn, 4
// scores, 5 bag, 6 square codes, 7 placed tiles, 8 wards, 9 spell points, 10 levels, 11 words. A
// new entry should leave the other items in agreement, or the save may be refused for another
// reason than the one its name gives.
const Damage damages[] = {
    {"NotAList", [](Value& v) { v = Value::object({{"board", 1}}); }},
    {"NineItems", [](Value& v) { while (v.size() > 9) v.erase(v.size() - 1); }},
    {"ThirteenItems", [](Value& v) { v.push_back(0); }},
    {"BoardOfFourteenColumns", [](Value& v) { v[0].erase(14); }},
    {"BoardColumnOfSixteen", [](Value& v) { v[0][3].push_back(""); }},
    {"BoardSquareOfTwoLetters", [](Value& v) { v[0][1][1] = "ab"; }},
    {"BoardSquareUpperCase", [](Value& v) { v[0][1][1] = "A"; }},
    {"BoardSquareANumber", [](Value& v) { v[0][1][1] = 0; }},
    {"RackOfEight", [](Value& v) { v[1].push_back("x"); }},
    {"RackSlotOne", [](Value& v) { v[1][0] = 1; }},
    {"RackSlotNotALetter", [](Value& v) { v[1][0] = "?"; }},
    {"DragonRackNotAList", [](Value& v) { v[2][0] = "a"; }},
    {"DragonRackOfEight", [](Value& v) { v[2][1] = Value(std::vector<Value>(8, "a")); }},
    {"DragonRackSlotZero", [](Value& v) { v[2][1][0] = 0; }},
    {"NoDragons",
     [](Value& v) {
       // Scores and levels are cut to fit no dragons at all, one score and no level, so that their
       // lengths are not what is wrong.
       v[2] = Value::array();
       v[4] = Value::array({0});
       v[10] = Value::array();
     }},
    {"TurnAText", [](Value& v) { v[3] = "0"; }},
    {"TurnBeyondAnInteger", [](Value& v) { v[3] = 1ULL << 40; }},
    {"TurnAFraction", [](Value& v) { v[3] = 0.5; }},
    {"ScoresOneShort", [](Value& v) { v[4].erase(2); }},
    {"ScoreAText", [](Value& v) { v[4][0] = "12"; }},
    {"BagMissingALetter", [](Value& v) { v[5].erase("q"); }},
    {"BagCountBelowZero", [](Value& v) { v[5]["e"] = -1; }},
    {"BagCountBeyondTheBound", [](Value& v) { v[5]["e"] = 1'000'000'001; }},
    {"BagCountAtTheIntLimit", [](Value& v) { v[5]["e"] = 2147483647; }},
    // 25 letters at 2 and one just short of the bound: one tile too many.
    {"BagTotalBeyondTheBound", [](Value& v) { v[5]["e"] = 1'000'000'000 - 49; }},
    {"BagUpperCaseKey",
     [](Value& v) {
       // One key goes and another comes, so the bag still has 26 entries and a check of its size
       // alone would let it through.
       v[5].erase("a");
       v[5]["A"] = 1;
     }},
    {"CodeTen", [](Value& v) { v[6][4][4] = 10; }},
    {"CodeBelowZero", [](Value& v) { v[6][4][4] = -1; }},
    {"CodesOfFourteenColumns", [](Value& v) { v[6].erase(0); }},
    {"PlacedOffTheBoard", [](Value& v) { v[7][0][0] = 15; }},
    {"PlacedNotMatchingTheBoard", [](Value& v) { v[7][0][2] = "e"; }},
    {"PlacedFromAFullSlot", [](Value& v) { v[7][0][3] = 0; }},
    {"PlacedFromNoSlot", [](Value& v) { v[7][0][3] = 7; }},
    {"PlacedTwice", [](Value& v) { v[7].push_back(v[7][0]); }},
    {"EmptiedSlotWithoutItsTile", [](Value& v) { v[1][0] = 0; }},
    {"PlacedOfThreeFields", [](Value& v) { v[7][0].erase(3); }},
    {"ScoreAtTheIntLimit", [](Value& v) { v[4][0] = 2147483647; }},
    {"ScoreAtTheNegativeIntLimit", [](Value& v) { v[4][2] = -2147483647 - 1; }},
    {"ScoreBeyondTheBound", [](Value& v) { v[4][1] = 1'000'000'001; }},
    {"ScoreBelowTheBound", [](Value& v) { v[4][1] = -1'000'000'001; }},
    {"WardsBelowZero", [](Value& v) { v[8] = -1; }},
    {"WardsAtTheIntLimit", [](Value& v) { v[8] = 2147483647; }},
    {"WardsBeyondTheBound", [](Value& v) { v[8] = 1'000'000'001; }},
    {"SpellPointsAtTheIntLimit", [](Value& v) { v[9] = 2147483647; }},
    {"SpellPointsBeyondTheBound", [](Value& v) { v[9] = 1'000'000'001; }},
    {"SpellPointsAText", [](Value& v) { v[9] = "2"; }},
    {"LevelFour", [](Value& v) { v[10][0] = 4; }},
    {"LevelZero", [](Value& v) { v[10][0] = 0; }},
    {"LevelsOneShort", [](Value& v) { v[10].erase(1); }},
    {"OlderSaveLevelFour",
     [](Value& v) {
       // Without the words this is a save of 11 items, whose levels may differ in number from the
       // dragons. Each level must still lie from 1 to 3.
       v.erase(11);
       v[10][1] = 4;
     }},
    {"WordNotOfLetters", [](Value& v) { v[11][0][0] = "Cat"; }},
    {"WordEmpty", [](Value& v) { v[11][0][0] = ""; }},
    {"WordOffTheBoard", [](Value& v) { v[11][0][1][1] = 15; }},
    {"WordSquareOfThree", [](Value& v) { v[11][0][1].push_back(0); }},
};

// The name becomes the end of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Items, DamagedSave, ::testing::ValuesIn(damages),
                         [](const auto& info) { return std::string(info.param.name); });

// Saves whose bags once broke the game: 2,147,483,647 r's with a full
// rack, to trade an r or (with a spell point) to blast the rack, and that
// many of every letter with "zzz" put down to confirm. Each is refused as
// a whole, as Load Game reads it from its file.
TEST(SavedGameFile, BagsOfMoreThanABillionTilesAreRefused) {
  // Lists all 26 letters, with 0 for those not asked for, since a bag with a letter missing is
  // refused on other grounds.
  const auto bag_of = [](const std::string& letters) {
    Value bag = Value::object();
    for (char letter = 'a'; letter <= 'z'; ++letter)
      bag[std::string(1, letter)] = letters.find(letter) == std::string::npos ? 0 : 2147483647;
    return bag;
  };
  const auto only_rs = [&](int spell_points) {
    Value value = test_support::saved_game_value();
    // A full rack has no slot from which a tile could have been placed, so the placed list has to
    // be emptied with it. The o on the board then counts as a tile of an earlier turn.
    value[1] = Value::array({"e", "r", "s", "t", "a", "n", "o"});
    value[7] = Value::array();
    value[5] = bag_of("r");
    value[9] = spell_points;
    return value;
  };
  Value zzz = test_support::saved_game_value();
  for (auto& column : zzz[0])
    for (auto& square : column) square = "";
  // Three z's in a line at 6, 7 and 8. They must agree with the placed entries below, and those
  // with the three zeros at the front of the rack.
  for (int x = 6; x <= 8; ++x) zzz[0][x][6] = "z";
  zzz[1] = Value::array({0, 0, 0, "a", "b", "c", "d"});
  zzz[7] = Value::array({Value::array({6, 6, "z", 0}), Value::array({7, 6, "z", 1}), Value::array({8, 6, "z", 2})});
  zzz[11] = Value::array();
  zzz[5] = bag_of("abcdefghijklmnopqrstuvwxyz");

  test_support::TempFolder folder;
  const struct {
    const char* name;
    Value save;
  } cases[] = {{"only r's, to trade", only_rs(0)}, {"only r's, to blast", only_rs(1)}, {"every letter", zzz}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.file(std::string(c.name) + ".ssf");
    plain_data::write_file_atomically(path, plain_data::serialise(c.save));
    EXPECT_THROW(gameplay::read_saved_game_file(path), SavedGameError);
    // Nothing but the bag is wrong with it.
    Value with_a_small_bag = c.save;
    // The counterpart to the refusal: the same save with the ordinary bag must load, which proves
    // that no other item caused the exception.
    with_a_small_bag[5] = test_support::saved_game_value()[5];
    plain_data::write_file_atomically(path, plain_data::serialise(with_a_small_bag));
    EXPECT_NO_THROW(gameplay::read_saved_game_file(path));
  }
}

TEST(SavedGameFile, IsReadBackAndBytesThatAreNoSaveAreRefused) {
  test_support::TempFolder folder;
  const std::string good = folder.file("good.ssf");
  plain_data::write_file_atomically(good, plain_data::serialise(test_support::saved_game_value()));
  // The good save has one word, "cat", so a count of 1 shows that the content came through and not
  // merely that nothing was thrown.
  EXPECT_EQ(gameplay::read_saved_game_file(good).words.size(), 1u);
  const std::string junk = folder.file("junk.ssf");
  plain_data::write_file_atomically(junk, "not a saved game");
  // Which exception comes is left open, as this text may already fail as plain data, before any
  // check of a saved game.
  EXPECT_ANY_THROW(gameplay::read_saved_game_file(junk));
}

}  // namespace
}  // namespace gameplay_test
