// What each row of the lobby and the game room sends, without a window.
#include "lobby.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lorekeep.hpp"
#include "recording_output.hpp"

namespace {

using online::RowOutcome;
using Strings = std::vector<std::string>;

// Every row gets a fresh output, so a line sent by an earlier row cannot pass for one of this
// row's.
TEST(LobbyRows, SendTheirCommandsOrLeave) {
  struct Case {
    std::string row;
    std::string answer;  // to the join prompt
    Strings sent;
    RowOutcome outcome;
  };
  // The join answer is sent untrimmed: " 42 " behind "joingame " gives two spaces before the
  // number and one after it. An empty answer sends nothing, yet the player stays.
  const std::vector<Case> cases{
      {"New Game.", "", {"newgame\n"}, RowOutcome::stay},
      {"Join game.", " 42 ", {"joingame  42 \n"}, RowOutcome::stay},
      {"Join game.", "", {}, RowOutcome::stay},
      {"Read code.", "", {"readcode\n"}, RowOutcome::stay},
      {"Copy code.", "", {"copycode\n"}, RowOutcome::stay},
      {"Who is here?", "", {"who\n"}, RowOutcome::stay},
      {"Start game.", "", {"startgame\n"}, RowOutcome::stay},
      {"Back.", "", {}, RowOutcome::leave},
      {"Quit.", "", {}, RowOutcome::leave},
  };
  for (const Case& c : cases) {
    test_support::RecordingOutput out;
    int asked = 0;
    const RowOutcome outcome = online::act_on_row(c.row, out, [&] {
      ++asked;
      return c.answer;
    });
    EXPECT_EQ(out.sent(), c.sent) << c.row;
    EXPECT_EQ(outcome, c.outcome) << c.row;
    // Counting the prompts catches a row that asks needlessly; its empty answer would otherwise
    // leave no trace.
    EXPECT_EQ(asked, c.row == "Join game." ? 1 : 0) << c.row;
  }
}

// The player's own 7 drops to 0 without waiting for a server line, while Bob keeps his 3.
TEST(LobbyRows, ANewGamePutsThePlayerAtZero) {
  lorekeep::state().username = "Quill";
  lorekeep::state().userscores = lorekeep::ScoreMap{{"Bob", 3}, {"Quill", 7}};
  test_support::RecordingOutput out;
  online::act_on_row("New Game.", out, [] { return std::string(); });
  EXPECT_EQ(std::get<lorekeep::ScoreMap>(lorekeep::state().userscores),
            (lorekeep::ScoreMap{{"Bob", 3}, {"Quill", 0}}));
  // The state is shared by the whole process, so it is put back for the tests that follow.
  lorekeep::state() = lorekeep::State{};
}

TEST(LobbyRows, AFailedSendEndsTheRow) {
  lorekeep::state().userscores = lorekeep::ScoreMap{};
  test_support::RecordingOutput out;
  out.fail_sends();
  EXPECT_THROW(online::act_on_row("New Game.", out, [] { return std::string(); }), std::exception);
  // The map is still empty because the send comes before the score entry; in the other order the
  // throw would leave an entry behind.
  EXPECT_TRUE(std::get<lorekeep::ScoreMap>(lorekeep::state().userscores).empty());
  lorekeep::state() = lorekeep::State{};
}

}  // namespace
