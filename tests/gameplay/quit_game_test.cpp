/*
 * Checks the quit key: a question first, then on Yes the board is emptied and the main menu shown,
 * with leaving the server in between when online. The connection used here records how far the
 * sending had got when it was closed, and it can be made to fail. The last test covers workers
 * that outlive the game they were started for.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "key_fixture.hpp"

namespace {

using gameplay::Key;
using gameplay::KeyResult;

// Notes how many lines the game had sent when it was closed.
class ClosingConnection : public lorekeep::Connection {
 public:
  explicit ClosingConnection(const test_support::RecordingOutput& out) : out(out) {}
  void send(std::string_view) override {}
  std::string receive() override { return {}; }
  void close() override {
    // The count is taken before the possible throw, so it is kept when closing fails.
    sent_before_close = static_cast<int>(out.sent().size());
    if (fail) throw std::runtime_error("close failed");
  }
  // Stays at -1 as long as nobody closes the connection, which tells that from a close before any
  // line was sent.
  int sent_before_close = -1;
  bool fail = false;

 private:
  // Refers to the fixture's recorder and does not own it, so the recorder has to outlive the
  // connection.
  const test_support::RecordingOutput& out;
};

class QuitGame : public key_test::KeyTest {
 protected:
  QuitGame() { lay("cat", 6, 6); }
  void go_online() {
    KeyTest::go_online();
    connection_ = std::make_shared<ClosingConnection>(out);
    shared().socket = connection_;
  }
  // Shares ownership with the game, so a test can still read the count if the game lets go of its
  // own pointer.
  std::shared_ptr<ClosingConnection> connection_;
};

const std::string question = "confirm Confirmation.: Are you sure you wish to quit?";

// Declining leaves the game's generation current, so output from its workers would still get
// through.
TEST_F(QuitGame, NoKeepsTheGame) {
  go_online();
  ui_.confirm_answer = false;
  const auto game = generation.current();
  EXPECT_EQ(press(Key{'Q', true, true, true}), KeyResult::passed_on);
  EXPECT_EQ(ui_.calls, std::vector<std::string>{question});
  EXPECT_TRUE(out.events().empty());
  EXPECT_EQ(connection_->sent_before_close, -1);
  EXPECT_EQ(shared().board.size(), 15u);
  EXPECT_TRUE(generation.is_current(game));
}

TEST_F(QuitGame, YesOfflineEmptiesTheBoardAndShowsTheMainMenu) {
  ui_.confirm_answer = true;
  // Quitting works during the dragons' turn as well.
  shared().turn = 1;
  EXPECT_EQ(press('Q'), KeyResult::consumed);
  EXPECT_EQ(ui_.calls, (std::vector<std::string>{question, "close board screen", "main menu"}));
  EXPECT_TRUE(shared().board.empty());
  EXPECT_TRUE(out.events().empty());
  // Nothing else is reset until the next game.
  EXPECT_EQ(shared().turn, 1);
  EXPECT_EQ(shared().mode, "offline");
}

TEST_F(QuitGame, YesOnlineLeavesTheServerAndStopsThePoll) {
  go_online();
  ui_.confirm_answer = true;
  EXPECT_EQ(press('Q'), KeyResult::consumed);
  EXPECT_EQ(out.sent(), std::vector<std::string>{"send quit|\n"});
  // A count of 1 means that the quit line had gone out before the connection was closed.
  EXPECT_EQ(connection_->sent_before_close, 1);
  EXPECT_EQ(ui_.calls, (std::vector<std::string>{question, "close board screen", "stop timer", "main menu"}));
  EXPECT_TRUE(shared().board.empty());
}

TEST_F(QuitGame, OnlineLeavingCompletesWhenTheQuitLineOrTheCloseFails) {
  for (bool send_fails : {true, false}) {
    // Each pass needs a fresh connection and a new board, since the previous Yes closed the one
    // and emptied the other.
    go_online();
    shared().board = lorekeep::Board(15, lorekeep::Column{});
    ui_.calls.clear();
    out.fail_sends(send_fails);
    // Exactly one of the two steps fails in each pass: first the sending, then the closing. The
    // screen steps must come out the same both times.
    connection_->fail = !send_fails;
    ui_.confirm_answer = true;
    EXPECT_EQ(press('Q'), KeyResult::consumed);
    EXPECT_EQ(ui_.calls, (std::vector<std::string>{question, "close board screen", "stop timer", "main menu"}));
    EXPECT_TRUE(shared().board.empty());
  }
}

// A worker still running for the game (the dragons, the introduction, a
// hint) speaks through its game's output, which goes quiet on Yes.
TEST_F(QuitGame, TheLeftGamesWorkersGoQuiet) {
  // Made before quitting, so it holds the generation of the game about to be left. Yes moves the
  // generation on, and the worker's later calls no longer reach the output.
  gameplay::GameOutput worker(out, generation, generation.current());
  ui_.confirm_answer = true;
  press('Q');
  worker.speak("It is your turn.");
  worker.write_cell(6, 6, "x");
  EXPECT_TRUE(out.events().empty());
}

}  // namespace
