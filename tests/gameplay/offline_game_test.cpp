// "Offline Game."'s new game, and the cursor square following the grid.
#include "offline_game.hpp"

#include <stdexcept>

#include "game_table.hpp"

namespace gameplay_test {
namespace {

using gameplay::start_offline_game;

class OfflineGame : public GameTable {};

// There is one more score than there are dragons, because the player has one too. The racks are
// counted but empty: the game starts undealt, and the introduction hands out the letters.
TEST_F(OfflineGame, TenDragonsGetElevenScoresTenEmptyRacksAndADoubledBag) {
  start_offline_game(table, 10, 3);
  EXPECT_EQ(g().mode, "offline");
  EXPECT_EQ(std::get<lorekeep::ScoreList>(g().userscores), lorekeep::ScoreList(11, 0));
  EXPECT_EQ(g().airack, std::vector<std::vector<char>>(10));
  EXPECT_EQ(g().aidifficulty, std::vector<int>(10, 3));
  EXPECT_EQ(g().computers, 10);
  EXPECT_EQ(g().computerverb, "dragons");
  EXPECT_EQ(tiles_in(g().letters), 218);
}

TEST_F(OfflineGame, ASecondGameOfTheRunKeepsNothingOfTheFirst) {
  start_offline_game(table, 3, 3);
  g().aidifficulty.clear();  // as every main menu row does first
  g().airack.clear();
  start_offline_game(table, 1, 1);
  EXPECT_EQ(g().aidifficulty, std::vector<int>{1});
  EXPECT_EQ(g().computers, 1);
  EXPECT_EQ(g().computerverb, "dragon");
  EXPECT_EQ(std::get<lorekeep::ScoreList>(g().userscores), (lorekeep::ScoreList{0, 0}));
}

TEST_F(OfflineGame, ACountOrLevelOutOfRangeIsRefused) {
  // Each pair breaks one limit by a single step: 1 to 10 dragons, levels 1 to 3.
  for (auto [dragons, level] : {std::pair{0, 1}, {11, 1}, {1, 0}, {1, 4}})
    EXPECT_THROW(start_offline_game(table, dragons, level), std::invalid_argument);
  // The board is still the empty one from SetUp, so the refusal came before a new game was laid
  // out.
  EXPECT_TRUE(g().board.empty());
}

class SelectSquare : public GameTable {
 protected:
  // The base SetUp replaces the whole state, so it has to run before the game is started and the
  // squares are set.
  void SetUp() override {
    GameTable::SetUp();
    start_offline_game(table, 1, 1);
    g().values[10][3] = 8;
    g().values[4][4] = 0;
    g().board[4][4] = 'q';
  }
};

TEST_F(SelectSquare, MakesTheSquareTheCursorAndSpeaksIt) {
  gameplay::select_square(table, 10, 3);
  EXPECT_EQ(g().x, 10);
  EXPECT_EQ(g().y, 3);
  gameplay::select_square(table, 4, 4);
  // The first square speaks the name for its code 8; the second has code 0 and a letter, and
  // speaks the letter.
  EXPECT_EQ(out.events(), (std::vector<std::string>{"speak Unholy Fire", "speak q"}));
}

TEST_F(SelectSquare, TheStartSquareBeepsAfterItIsSpoken) {
  gameplay::select_square(table, 6, 6);
  EXPECT_EQ(out.events(), (std::vector<std::string>{"speak Gardian Of Earth", "play beep.ogg"}));
}

TEST_F(SelectSquare, ASquareOffTheBoardIsRefusedAndTheCursorStays) {
  // Columns run from 0 to 14, so 15 is the first one off the board.
  EXPECT_ANY_THROW(gameplay::select_square(table, 15, 0));
  EXPECT_EQ(g().x, 6);
  EXPECT_TRUE(out.events().empty());
}

TEST_F(SelectSquare, TheIntroductionIsDueForAnOfflineGameWhoseRacksAreNotDealtYet) {
  EXPECT_TRUE(gameplay::introduction_due());
  g().rack = {'a'};  // a deal cut short by a save
  EXPECT_TRUE(gameplay::introduction_due());
  // The introduction stops being due only here, with the player's rack and the dragon's both at
  // seven letters.
  g().rack.assign(7, 'a');
  for (auto& rack : g().airack) rack.assign(7, 'b');
  EXPECT_FALSE(gameplay::introduction_due());
  // With the rack emptied again, only the online mode keeps the introduction from being due.
  g().rack.clear();
  g().mode = "online";
  EXPECT_FALSE(gameplay::introduction_due());
}

}  // namespace
}  // namespace gameplay_test
