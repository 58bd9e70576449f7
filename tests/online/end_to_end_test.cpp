// Two players in one process, each with a shared state of its own that is
// swapped in while that player acts, play through the relay server on the
// loopback interface: log in, create and join, start, place and confirm
// words, trade, chat and quit. The game's set-up, board screen and keys
// stand behind the poll's hooks here as the simplest forms that send the
// same lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bag.hpp"
#include "lobby.hpp"
#include "lorekeep.hpp"
#include "network_poll.hpp"
#include "online_client.hpp"
#include "online_player.hpp"
#include "poll_fixture.hpp"
#include "protocol.hpp"
#include "recording_output.hpp"
#include "relay_server.hpp"

namespace {

using Strings = std::vector<std::string>;

// One player with the poll and the board hooks. The hooks capture `this`, so a Player must stay
// where it was built.
struct Player : online_test::OnlinePlayer {
  explicit Player(std::string player_name) : OnlinePlayer(std::move(player_name)) {
    online::PollHooks hooks = lobby_hooks();
    hooks.setup_board = [](gameplay::Table& table, int players, std::optional<lorekeep::Codes> codes) {
      auto& g = lorekeep::state();
      g.chat.clear();
      g.rack.clear();
      g.words.clear();
      g.letters.clear();
      for (char letter = 'a'; letter <= 'z'; ++letter) g.letters[letter] = 4;
      // Values passed in mean that another player started the game, so they are taken over and
      // nothing is sent. Without them this player is the starter and relays its own board, which
      // keeps a start from being echoed back.
      g.values = codes ? *codes : lorekeep::basevalues;
      if (!codes) {
        // Makes the board differ from the built-in one, so the test can tell that the other player
        // got these values over the wire and did not fall back on its own.
        g.values[0][0] = 5;
        table.out.send(online::relay_line("start", {std::to_string(players), online::board_rows(g.values)}));
      }
      g.board.assign(lorekeep::board_size, lorekeep::Column{});
    };
    hooks.open_board = [this] { ++boards; };
    poll = std::make_unique<online::NetworkPoll>(parts.table, std::move(hooks));
  }

  // Lays the first `count` letters of the rack along x from (x, y),
  // confirms them for `points` and refills, sending what the keys send.
  void play_word(int x, int y, int count, int points) {
    // Everything below runs with this player's state swapped in; outside `as` the shared state
    // would not be this player's.
    as([&] {
      auto& g = lorekeep::state();
      std::string word;
      for (int i = 0; i < count; ++i) {
        const char letter = g.rack[static_cast<std::size_t>(i)];
        word += letter;
        g.board[static_cast<std::size_t>(x + i)][static_cast<std::size_t>(y)] = letter;
        // Each tile goes out as its own line with its own sound. For three letters from (6, 6) the
        // squares are (6, 6), (7, 6) and (8, 6).
        out.send(online::relay_line("placeboard", {std::to_string(x + i), std::to_string(y), std::string(1, letter)}));
        out.send(online::relay_line("play", {"place.ogg"}));
      }
      // The used letters leave the rack only after the loop, since it reads them by index.
      g.rack.erase(g.rack.begin(), g.rack.begin() + count);
      out.send(online::relay_line("play", {"ok.ogg"}));
      out.send(online::relay_line("speak", {"%n played " + word + "."}));
      out.send(online::relay_line("word", {word, std::to_string(x), std::to_string(y), ""}));
      out.send(online::relay_line("score", {name, std::to_string(points)}));
      // The score line informs the other player; the player's own table is changed here by hand.
      for (auto& [who, score] : std::get<lorekeep::ScoreMap>(g.userscores))
        if (who == name) score += points;
      g.words.push_back({word, x, y});
      // Draws as many letters as were laid, so the rack keeps its size, and announces each one so
      // that the other side can take it out of its bag.
      for (int i = 0; i < count; ++i) {
        const char letter = *engine::draw_and_take();
        g.rack.push_back(letter);
        out.send(online::relay_line("remove", {std::string(1, letter)}));
      }
      out.send(online::server_command("nextturn"));
      // In a player's own state 0 means that it is their turn, so 1 hands it to the other of the
      // two.
      g.turn = 1;
    });
  }

  std::unique_ptr<online::NetworkPoll> poll;
};

class EndToEnd : public ::testing::Test {
 protected:
  // Clears the shared state that the players are swapped through, so nothing is carried into
  // another test.
  void TearDown() override { lorekeep::state() = lorekeep::State{}; }

  // Ticks both polls, as their timers would, until `done` holds.
  bool until(const std::function<bool()>& done) {
    // Both polls tick in each round, each under its own player's state, because a step often needs
    // one side to send and the other to receive before `done` can hold.
    return online_test::tick_until(
        [&] {
          for (Player* player : {&ann, &bjorn}) player->as([&] { player->poll->tick(); });
        },
        done);
  }

  void connect(Player& player) { player.connect(server.port()); }
  void expect_same_game() { online_test::expect_same_game(ann, bjorn); }

  // Declared before the players, so it is started before them and destroyed after them.
  test_support::RelayServer server;
  Player ann{"Ann"};
  Player bjorn{"Bj\xC3\xB6rn"};
};

// Plays one game from login to a lost server. Each step waits for its effect on the other side
// before the next begins, since lines arrive only while the polls tick.
TEST_F(EndToEnd, TwoPlayersPlayAGameThroughTheServer) {
  connect(ann);
  connect(bjorn);

  ann.row("New Game.");
  ASSERT_TRUE(until([&] { return ann.game_rooms == 1; }));
  ann.row("Copy code.");
  // The code that Ann copies is the only way Bjorn learns it; he joins with her clipboard further
  // down.
  ASSERT_TRUE(until([&] { return !ann.clipboard.empty(); }));

  bjorn.row("Join game.", "9999");
  ASSERT_TRUE(until([&] { return bjorn.heard("There is no game with the code 9999."); }));
  EXPECT_EQ(bjorn.game_rooms, 0);
  bjorn.row("Join game.", "");
  bjorn.row("Join game.", ann.clipboard);
  // The two conditions arrive at different clients: his room opens on his side, and her score
  // table grows on hers.
  ASSERT_TRUE(until([&] { return bjorn.game_rooms == 1 && ann.scores().size() == 2; }));
  EXPECT_EQ(ann.scores(), (lorekeep::ScoreMap{{"Ann", 0}, {"Bj\xC3\xB6rn", 0}}));
  EXPECT_EQ(bjorn.scores(), ann.scores());
  ann.row("Who is here?");
  ASSERT_TRUE(until([&] { return ann.heard("Ann, Bj\xC3\xB6rn, "); }));

  ann.row("Start game.");
  // Ann's full rack shows that her first turn has begun; Bjorn has no turn yet, which his state
  // marks with -1.
  ASSERT_TRUE(until([&] { return bjorn.boards == 1 && ann.state.rack.size() == 7; }));
  EXPECT_EQ(ann.boards, 1);
  EXPECT_EQ(ann.state.turn, 0);
  EXPECT_EQ(bjorn.state.turn, -1);
  // The 5 exists only in the starter's altered board, so it must have come with the start line.
  EXPECT_EQ(bjorn.state.values[0][0], 5);
  expect_same_game();
  // Each letter of the opening rack has to be announced too, or the two bags would drift apart.
  for (char letter : ann.state.rack)
    EXPECT_TRUE(until([&] { return server.heard_line(std::string("Ann> remove ") + letter); }));

  // Lays three letters at (6, 6) to (8, 6) for 9 points and refills the rack to seven.
  ann.play_word(6, 6, 3, 9);
  ASSERT_TRUE(until([&] { return bjorn.state.turn == 0 && bjorn.state.rack.size() == 7; }));
  expect_same_game();
  EXPECT_EQ(bjorn.state.words.size(), 1u);
  EXPECT_EQ(bjorn.scores().front(), (std::pair<std::string, int>{"Ann", 9}));
  EXPECT_TRUE(bjorn.heard("Ann played " + bjorn.state.words[0].word + "."));
  const Strings played = bjorn.out.played();
  // One sound for each of the three tiles; the confirming sound has another name and is not
  // counted.
  EXPECT_EQ(std::count(played.begin(), played.end(), "place.ogg"), 3);

  // Two letters in the next row for a negative score, which must cross the wire with its sign.
  bjorn.play_word(6, 7, 2, -4);
  ASSERT_TRUE(until([&] { return ann.state.turn == 0 && ann.heard("Bj\xC3\xB6rn played " + ann.state.words.back().word + "."); }));
  expect_same_game();
  EXPECT_EQ(ann.scores()[1].second, -4);

  // Ann trades her first letter.
  ann.as([&] {
    auto& g = lorekeep::state();
    const char back = g.rack[0];
    // The letter goes back before the draw, so the same one may be drawn again. The other side
    // learns both letters from one trade line.
    ++g.letters[back];
    const char drawn = *engine::draw_and_take();
    g.rack[0] = drawn;
    ann.out.send(online::relay_line("trade", {std::string(1, back), std::string(1, drawn)}));
    ann.out.send(online::server_command("nextturn"));
    g.turn = 1;
  });
  ASSERT_TRUE(until([&] { return bjorn.state.turn == 0 && bjorn.out.spoken().back() == "It is your turn."; }));
  expect_same_game();

  // The protocol is made of lines, so the line break inside the message must become a space. The
  // sender does not get her own message back.
  ann.as([&] { ann.out.send(online::server_command("chat ", "good luck\nto all")); });
  ASSERT_TRUE(until([&] { return !bjorn.state.chat.empty(); }));
  EXPECT_EQ(bjorn.state.chat, Strings{"Ann: good luck to all"});
  EXPECT_TRUE(ann.state.chat.empty());

  bjorn.as([&] {
    // The quit line goes out before the socket closes, because nothing can be sent afterwards.
    bjorn.out.send(online::relay_line("quit", {""}));
    lorekeep::state().socket->close();
  });
  ASSERT_TRUE(until([&] { return ann.scores().size() == 1; }));
  EXPECT_EQ(ann.scores().front().first, "Ann");

  server.stop();
  ASSERT_TRUE(until([&] { return ann.poll->stopped(); }));
  // Ticks on after the poll has stopped, to show that the loss is announced once and not at every
  // tick.
  for (int tick = 0; tick < 3; ++tick) ann.as([&] { ann.poll->tick(); });
  const Strings spoken = ann.out.spoken();
  EXPECT_EQ(std::count(spoken.begin(), spoken.end(), std::string(online::connection_lost_sentence)), 1);
  // Bjorn closed his own connection, so he is not told that it was lost.
  EXPECT_FALSE(bjorn.heard(std::string(online::connection_lost_sentence)));
}

}  // namespace
