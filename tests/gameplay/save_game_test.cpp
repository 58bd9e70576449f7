/*
 * Presses Ctrl+S at a game table and checks the file that results, the boxes shown and the words
 * spoken. The key first refuses an online game or a wrong turn, then asks for a folder, writes the
 * day's file there and ends with a box and the scores. The fixture answers the folder question
 * with a temporary folder, so each test can list what was written and read it back through the
 * loader. Failures are brought about for real, by a file size limit and by a folder that does not
 * exist.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game_saving.hpp"
#include "introduction.hpp"
#include "offline_game.hpp"
#include "key_fixture.hpp"
#include "plain_data.hpp"
#include "saved_game.hpp"
#include "temp_folder.hpp"

namespace {

using gameplay::Key;
using gameplay::KeyResult;
using key_test::rack_of;
using plain_data::Value;

const Key ctrl_s{'S', true};

// What "Load Game." takes from the file: the file passes its checks.
gameplay::SavedGame read_back(const std::string& path) { return gameplay::read_saved_game_file(path); }

class SaveGame : public key_test::KeyTest {
 protected:
  SaveGame() { ui_.folder_answer = folder_.path().string(); }
  // Uses the naming helpers that the first test checks against literal names, so the other tests
  // need not spell out a date.
  std::string todays_file() const {
    return gameplay::save_file_path(folder_.path().string(), gameplay::local_date_today());
  }
  // Lists whatever lies in the folder, not just saves, so a half-written file left behind would be
  // counted too. The iterator's order is unspecified, which is why the tests compare at most one
  // name.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
      names.push_back(entry.path().filename().string());
    return names;
  }

  // Members are built before the constructor's body runs, so the path is ready when it becomes the
  // folder answer.
  test_support::TempFolder folder_;
};

TEST_F(SaveGame, FileNamesCarryTheMonthAndTheDayWithoutALeadingZero) {
  const struct {
    int month, day;
    const char* name;
  } cases[] = {{3, 5, "Runewright save file for Mar 5.ssf"},
               {6, 16, "Runewright save file for Jun 16.ssf"},
               {1, 1, "Runewright save file for Jan 1.ssf"},
               {12, 31, "Runewright save file for Dec 31.ssf"}};
  for (const auto& c : cases) EXPECT_EQ(gameplay::save_file_name(c.month, c.day), c.name);
  EXPECT_THROW(gameplay::save_file_name(0, 5), std::out_of_range);
  EXPECT_THROW(gameplay::save_file_name(13, 5), std::out_of_range);
  // std::tm counts months from 0 while save_file_name counts from 1, so tm_mon 4 must come out as
  // May, not Apr.
  std::tm date{};
  date.tm_mon = 4;
  date.tm_mday = 9;
  EXPECT_EQ(gameplay::save_file_path("/some/folder", date), "/some/folder/Runewright save file for May 9.ssf");
}

TEST_F(SaveGame, RefusedOnlineAndOutsideTheTurnBeforeAnyFolderIsChosen) {
  go_online();
  EXPECT_EQ(press(ctrl_s), KeyResult::consumed);
  // The online refusal is a box and the turn refusal below is speech. Comparing the whole list of
  // calls also shows that no folder question came first.
  EXPECT_EQ(ui_.calls, std::vector<std::string>{"inform Um?: Online games cannot be saved."});
  EXPECT_TRUE(out.events().empty());

  for (int turn : {1, -1}) {
    // The mode must go back to offline, or the online refusal would answer before the turn is
    // looked at.
    shared().mode = "offline";
    shared().turn = turn;
    ui_.calls.clear();
    out.clear();
    EXPECT_EQ(press(Key{'S', true, false, true}), KeyResult::consumed);
    EXPECT_EQ(out.spoken(), std::vector<std::string>{"It is not your turn yet."});
    EXPECT_TRUE(ui_.calls.empty());
  }
  EXPECT_TRUE(files().empty());
}

TEST_F(SaveGame, CancelledFolderChoiceWritesAndSaysNothing) {
  // An answer without a value stands for a cancelled dialog. The key is then consumed and, unlike
  // after a failed save, the scores are not spoken.
  ui_.folder_answer.reset();
  EXPECT_EQ(press(ctrl_s), KeyResult::consumed);
  EXPECT_EQ(ui_.calls, std::vector<std::string>{"folder Please choose a directory to save your file in."});
  EXPECT_TRUE(out.events().empty());
  EXPECT_TRUE(files().empty());
}

// Once the file is written, the choosers are sent to its folder.
TEST_F(SaveGame, SavedBoxThenTheScores) {
  EXPECT_EQ(press(ctrl_s), KeyResult::passed_on);
  EXPECT_EQ(ui_.calls, (std::vector<std::string>{"folder Please choose a directory to save your file in.",
                                                 "saved in " + folder_.path().string(),
                                                 "inform All right!: Game saved!"}));
  EXPECT_EQ(out.spoken(), std::vector<std::string>{"Scores: You: 0, Dragon 1: 0"});
  // Exactly one entry, under the final name: no working file stays beside the save.
  EXPECT_EQ(files(), std::vector<std::string>{std::filesystem::path(todays_file()).filename().string()});
}

// A save with tiles down this turn keeps them on the board and in the
// placed list, with 0 in the slots they came from.
TEST_F(SaveGame, TheFileHoldsTheWholeGameWithTilesDown) {
  auto& s = shared();
  lay("cat", 6, 6);
  s.board[9][6] = 's';
  s.board[6][7] = 'o';
  // The s came from slot 2 and the o from slot 5, the two slots that are 0 in the rack below. The
  // loader refuses a save where the placed list and the empty slots disagree.
  s.placed = {{9, 6, 's', 2}, {6, 7, 'o', 5}};
  s.rack = rack_of("ab0de0g");
  // The second dragon's rack is empty, to show that it keeps its place in the list. Two dragons
  // also need three scores and two levels.
  s.airack = {{'x', 'y', 'z'}, {}};
  s.userscores = lorekeep::ScoreList{10, 7, -3};
  // The letter a stays in the bag's map with a count of 0 while q has no entry at all; the file
  // must list both as 0.
  s.letters['a'] = 0;
  s.letters.erase('q');
  // Two opposite corners get different codes, so a save that swapped the two indexes would not
  // compare equal.
  s.values[0][14] = 9;
  s.values[14][0] = 5;
  s.wards = 1;
  s.spellpoints = 2;
  s.aidifficulty = {3, 1};
  s.words = {{"cat", 6, 6}};
  cursor(1, 2);
  ASSERT_EQ(press(ctrl_s), KeyResult::passed_on);
  ASSERT_EQ(ui_.calls.back(), "inform All right!: Game saved!");

  const gameplay::SavedGame game = read_back(todays_file());
  EXPECT_EQ(game.board, s.board);
  EXPECT_EQ(game.rack, s.rack);
  EXPECT_EQ(game.airack, s.airack);
  EXPECT_EQ(game.turn, 0);
  EXPECT_EQ(game.userscores, std::get<lorekeep::ScoreList>(s.userscores));
  auto bag = s.letters;
  bag['q'] = 0;  // every letter is listed, also one with no tiles left
  EXPECT_EQ(game.letters, bag);
  EXPECT_EQ(game.letters.size(), 26u);
  EXPECT_EQ(game.values, s.values);
  EXPECT_EQ(game.placed, s.placed);
  EXPECT_EQ(game.wards, 1);
  EXPECT_EQ(game.spellpoints, 2);
  EXPECT_EQ(game.aidifficulty, s.aidifficulty);
  EXPECT_EQ(game.words, s.words);

  // These lines look at the raw items instead of what the loader makes of them. The rack's slot 2,
  // whose tile is down, must be stored as a whole number.
  const Value items = plain_data::deserialise(plain_data::read_file(todays_file()));
  EXPECT_EQ(items[0][0][0], "");
  EXPECT_EQ(items[1][2], 0);
  EXPECT_TRUE(items[1][2].is_number_integer());
}

// Saved while the introduction is still dealing: the game loads, and its
// board screen deals the letters still missing instead of leaving the
// player and the dragons with short racks.
TEST_F(SaveGame, AGameSavedDuringTheIntroductionLoadsAndDealsTheRest) {
  shared().rack = rack_of("abc");
  shared().airack = {{}};
  ASSERT_EQ(press(ctrl_s), KeyResult::passed_on);
  ASSERT_EQ(ui_.calls.back(), "inform All right!: Game saved!");
  gameplay::load_saved_game(table, read_back(todays_file()));
  EXPECT_EQ(shared().rack, rack_of("abc"));
  ASSERT_TRUE(gameplay::introduction_due());
  // The generation is asked for after the load, because loading moves it on by one and an earlier
  // number would be out of date.
  gameplay::shpeel(table, generation.current());
  ASSERT_EQ(shared().rack.size(), 7u);
  // The deal adds to the end of the rack: the three letters saved stay in front and four more make
  // seven.
  EXPECT_EQ(lorekeep::Rack(shared().rack.begin(), shared().rack.begin() + 3), rack_of("abc"));
  EXPECT_EQ(shared().airack.at(0).size(), 7u);

  // Dealt racks, or racks that the bag can no longer fill, start no
  // introduction.
  EXPECT_FALSE(gameplay::introduction_due());
  // Two slots are missing, but with each count at 0 there is nothing to deal.
  shared().rack.resize(5);
  for (auto& [letter, count] : shared().letters) count = 0;
  EXPECT_FALSE(gameplay::introduction_due());
}

TEST_F(SaveGame, TwoSavesOnOneDayLeaveOneFileWithTheLaterGame) {
  shared().spellpoints = 1;
  press(ctrl_s);
  shared().spellpoints = 4;
  press(ctrl_s);
  // Both saves get the same name, so the second replaces the first: one file, with 4 spell points
  // and not 1.
  EXPECT_EQ(files().size(), 1u);
  EXPECT_EQ(read_back(todays_file()).spellpoints, 4);
}

// A failed save never destroys that day's earlier file. The failure is a
// file size limit, which holds for root too (a read-only folder does not).
TEST_F(SaveGame, AFailedSaveShowsTheFailureKeepsTheEarlierFileAndSpeaksTheScores) {
  shared().spellpoints = 1;
  ASSERT_EQ(press(ctrl_s), KeyResult::passed_on);
  shared().spellpoints = 4;
  ui_.calls.clear();
  out.clear();
  rlimit old_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the write
  // fail with an error that the save can report.
  const auto old_handler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old_limit;
  // Just the soft limit is lowered. The hard one stays, so the old value can be put back without
  // special rights.
  small.rlim_cur = 8;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked after the limit is lifted, since the limit holds for the whole
  // process and would also cut off test output that goes to a file.
  const KeyResult result = press(ctrl_s);
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);
  EXPECT_EQ(result, KeyResult::passed_on);
  // No "saved in" call appears here: the choosers are not sent to a folder where the save failed.
  EXPECT_EQ(ui_.calls, (std::vector<std::string>{"folder Please choose a directory to save your file in.",
                                                 "inform Oh no!: Something went wrong!"}));
  EXPECT_EQ(out.spoken(), std::vector<std::string>{"Scores: You: 0, Dragon 1: 0"});
  EXPECT_EQ(read_back(todays_file()).spellpoints, 1);
  EXPECT_EQ(files().size(), 1u);
}

TEST_F(SaveGame, AMissingFolderIsAFailure) {
  // The folder is never created, and the save must not create it but report the failure.
  ui_.folder_answer = (folder_.path() / "gone").string();
  EXPECT_EQ(press(ctrl_s), KeyResult::passed_on);
  EXPECT_EQ(ui_.calls, (std::vector<std::string>{"folder Please choose a directory to save your file in.",
                                                 "inform Oh no!: Something went wrong!"}));
  EXPECT_EQ(out.last_spoken(), "Scores: You: 0, Dragon 1: 0");
}

}  // namespace
