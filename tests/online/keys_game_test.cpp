// Two players in one process, each with a shared state of its own that is
// swapped in while that player acts, play a game through the relay server
// with the game's own commands: the poll's set-up and end of the game, and
// the board screen's keys (a scripted window stands in for the toolkit;
// opening the board screen names the cursor square as the grid does).
// Every line one client relays must be understood by the other: what it
// speaks and plays, its bag, board, square codes, words and scores.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../gameplay/key_fixture.hpp"
#include "board_keys.hpp"
#include "lobby.hpp"
#include "lorekeep.hpp"
#include "network_poll.hpp"
#include "offline_game.hpp"
#include "online_client.hpp"
#include "online_player.hpp"
#include "poll_fixture.hpp"
#include "protocol.hpp"
#include "relay_server.hpp"
#include "setup_board.hpp"
#include "small_dictionary.hpp"
#include "turns.hpp"

namespace {

using gameplay::Key;
using Strings = std::vector<std::string>;

Strings replaced(Strings texts, const std::string& name) {
  for (std::string& text : texts)
    for (std::size_t at; (at = text.find("%n")) != std::string::npos;) text.replace(at, 2, name);
  return texts;
}

// The fields after "send KIND|" of every relay line of that kind.
Strings relayed(const Strings& sent, const std::string& kind) {
  const std::string head = "send " + kind + "|";
  Strings fields;
  for (const std::string& line : sent)
    if (line.starts_with(head)) fields.push_back(line.substr(head.size(), line.size() - head.size() - 1));
  return fields;
}

// Whether `part` appears in `whole` in its order, other items between.
bool in_order(const Strings& part, const Strings& whole) {
  auto at = whole.begin();
  for (const std::string& item : part) {
    at = std::find(at, whole.end(), item);
    if (at == whole.end()) return false;
    ++at;
  }
  return true;
}

// Whether `line` is a client line of the protocol: a command to the
// server, or "send " and a relay kind with the fields that kind carries.
bool in_vocabulary(const std::string& line) {
  if (!line.ends_with('\n') || line.find_first_of("\r") != std::string::npos) return false;
  const std::string body = line.substr(0, line.size() - 1);
  if (body.find('\n') != std::string::npos) return false;
  static const Strings bare{"newgame", "readcode", "copycode", "who", "startgame", "nextturn"};
  static const Strings with_argument{"login ", "joingame ", "chat ", "remove "};
  if (std::ranges::find(bare, body) != bare.end()) return true;
  for (const std::string& command : with_argument)
    if (body.starts_with(command)) return command != "remove " || body.size() == command.size() + 1;
  if (!body.starts_with("send ")) return false;
  const online::ServerLine relayed = online::split_line(body.substr(5));
  static const std::vector<std::pair<std::string, Strings>> kinds{
      {"placeboard", {"3", "4"}}, {"play", {"1"}},  {"speak", {"1"}}, {"setvalue", {"3"}},
      {"replace", {"1"}},         {"remove", {"1"}}, {"trade", {"2"}}, {"word", {"4"}},
      {"score", {"2"}},           {"start", {"2"}},  {"endgame", {"1"}}, {"quit", {"1"}}};
  for (const auto& [kind, counts] : kinds)
    if (relayed.kind() == kind)
      return std::ranges::find(counts, std::to_string(relayed.fields.size() - 1)) != counts.end();
  return false;
}

struct Player : online_test::OnlinePlayer {
  explicit Player(std::string player_name) : OnlinePlayer(std::move(player_name)) {
    online::PollHooks hooks = lobby_hooks();
    hooks.setup_board = [](gameplay::Table& table, int players, std::optional<lorekeep::Codes> codes) {
      gameplay::setup_board(table, players, std::move(codes));
    };
    hooks.open_board = [this] {
      ++boards;
      const auto& g = lorekeep::state();
      gameplay::select_square(parts.table, g.x, g.y);
    };
    hooks.end_game = [](gameplay::Table& table) { gameplay::end_game(table); };
    client = std::make_unique<online::OnlineClient>(parts.table, std::move(hooks));
  }

  void press(Key key) {
    as([&] { gameplay::keypress(keys, key); });
  }
  void press(char c, bool ctrl = false) { press(Key{static_cast<unsigned char>(c), ctrl}); }

  // Lays rack slot `slot` on (x, y) with Enter, as after moving there.
  void lay(std::size_t slot, int x, int y) {
    state.last_viewed = static_cast<int>(slot);
    state.x = x;
    state.y = y;
    press(Key{gameplay::key_return});
  }

  char at(int x, int y) const { return state.board[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]; }

  key_test::ScriptedUi ui;
  gameplay::BoardKeys keys{parts.table, ui, [] { ADD_FAILURE() << "no dragon plays online"; }, [] {}};
  std::unique_ptr<online::OnlineClient> client;
};

class KeysGame : public ::testing::Test {
 protected:
  KeysGame() : saved_dictionary_(sd::_DAWG.load()) {}
  ~KeysGame() override {
    sd::_DAWG.store(saved_dictionary_);
    lorekeep::state() = lorekeep::State{};
  }

  // Ticks the polls of the players still at the board, as their timers
  // would, until `done` holds.
  bool until(const std::function<bool()>& done) {
    return online_test::tick_until(
        [&] {
          for (Player* player : {&ann, &bjorn})
            if (std::ranges::find(player->ui.calls, "stop timer") == player->ui.calls.end())
              player->as([&] { player->client->poll().tick(); });
        },
        done);
  }

  void expect_same_game() { online_test::expect_same_game(ann, bjorn); }

  // Everything `from` relayed so far was spoken and played by `to`, in
  // order, with the sender's name in place of "%n".
  void expect_heard_by(const Player& from, const Player& to) {
    const Strings sent = from.out.sent();
    EXPECT_TRUE(in_order(replaced(relayed(sent, "speak"), from.name), to.out.spoken()));
    EXPECT_TRUE(in_order(relayed(sent, "play"), to.out.played()));
  }

  // `from` ends its turn with `key`: the turn leaves it at once, and when
  // `arrived` holds on `to`'s side both games agree and `to` heard all
  // that `from` relayed.
  void pass_turn(Player& from, Key key, const Player& to, const std::function<bool()>& arrived) {
    from.press(key);
    ASSERT_EQ(from.state.turn, 1) << from.out.last_spoken();
    ASSERT_TRUE(until(arrived));
    expect_same_game();
    expect_heard_by(from, to);
  }

  // The cells written for (x, y) on `player`'s grid, last one last.
  static std::string last_cell(const Player& player, int x, int y) {
    std::string text = "?";
    for (const auto& write : player.out.cells())
      if (write.x == x && write.y == y) text = write.text;
    return text;
  }

  // Ann makes a game, Bjorn joins it and Ann starts it: she deals the
  // board and its extra letters, and has the first turn.
  void start_game() {
    ann.connect(server.port());
    bjorn.connect(server.port());
    ann.row("New Game.");
    ASSERT_TRUE(until([&] { return ann.game_rooms == 1; }));
    bjorn.row("Join game.", test_support::RelayServer::first_code);
    ASSERT_TRUE(until([&] { return bjorn.game_rooms == 1 && ann.scores().size() == 2; }));
    ann.row("Start game.");
    ASSERT_TRUE(until([&] { return bjorn.boards == 1 && ann.state.rack.size() == 7; }));
    ASSERT_TRUE(until([&] { return bjorn.heard(ann.out.spoken().front()); }));
  }

  test_support::RelayServer server;
  Player ann{"Ann"};
  Player bjorn{"Bj\xC3\xB6rn"};

 private:
  std::shared_ptr<const sd::Dawg> saved_dictionary_;
};

TEST_F(KeysGame, TwoPlayersPlayWithTheGamesOwnCommands) {
  // The joiner sets up the same game from the lines and waits for its turn.
  ASSERT_NO_FATAL_FAILURE(start_game());
  EXPECT_EQ(ann.boards, 1);
  EXPECT_EQ(ann.state.turn, 0);
  EXPECT_EQ(bjorn.state.turn, -1);
  EXPECT_TRUE(ann.out.spoken().front().starts_with("As there are 2 players, we have added"));
  for (Player* player : {&ann, &bjorn}) {
    EXPECT_EQ(player->state.x, 6);
    EXPECT_EQ(player->state.y, 6);
    std::string start_square;
    player->as([&] { start_square = lorekeep::word(6, 6); });
    EXPECT_TRUE(player->heard(start_square)) << player->name;
  }
  expect_same_game();

  // Ann lays two letters from the start square, takes one back and lays it
  // again, then confirms the word.
  const std::string first = {ann.state.rack[0], ann.state.rack[1]};
  sd::_DAWG.store(small_dictionary({first}));
  ann.lay(0, 6, 6);
  ann.lay(1, 7, 6);
  ASSERT_TRUE(until([&] { return bjorn.at(7, 6) == first[1]; }));
  EXPECT_EQ(last_cell(bjorn, 7, 6), std::string(1, first[1]));
  ann.state.x = 7;
  ann.press(Key{gameplay::key_back});
  ASSERT_TRUE(until([&] { return bjorn.at(7, 6) == '\0'; }));
  EXPECT_EQ(last_cell(bjorn, 7, 6), "");
  ann.lay(1, 7, 6);
  ASSERT_NO_FATAL_FAILURE(pass_turn(ann, Key{'E'}, bjorn, [&] {
    return bjorn.state.turn == 0 && bjorn.state.rack.size() == 7;
  }));
  EXPECT_EQ(bjorn.state.words.size(), 1u);
  EXPECT_TRUE(bjorn.heard("Ann plays the word " + first + "."));
  EXPECT_NE(ann.scores().front().second, 0);

  // Bjorn lays two letters under Ann's first one.
  const std::string second = {first[0], bjorn.state.rack[0], bjorn.state.rack[1]};
  sd::_DAWG.store(small_dictionary({first, second}));
  bjorn.lay(0, 6, 7);
  bjorn.lay(1, 6, 8);
  ASSERT_NO_FATAL_FAILURE(pass_turn(bjorn, Key{'E'}, ann, [&] {
    return ann.state.turn == 0 && ann.state.words.size() == 2;
  }));
  EXPECT_TRUE(ann.heard("Bj\xC3\xB6rn plays the word " + second + "."));

  // Ann trades her first letter; the turn passes to Bjorn.
  ann.state.last_viewed = 0;
  ASSERT_NO_FATAL_FAILURE(pass_turn(ann, Key{'T'}, bjorn, [&] {
    return bjorn.state.turn == 0 && bjorn.out.last_spoken() == "It is your turn.";
  }));

  // Bjorn chats, then curses a plain square with his spell point.
  bjorn.ui.ask_answer = "good luck";
  bjorn.press(Key{gameplay::key_f2});
  ASSERT_TRUE(until([&] { return !ann.state.chat.empty(); }));
  EXPECT_EQ(ann.state.chat, Strings{"Bj\xC3\xB6rn: good luck"});
  bjorn.state.spellpoints = 2;
  int plain_x = 0;
  while (bjorn.state.values[static_cast<std::size_t>(plain_x)][0] != 0) ++plain_x;
  bjorn.state.x = plain_x;
  bjorn.state.y = 0;
  bjorn.press('V', true);
  ASSERT_EQ(bjorn.state.spellpoints, 1);
  ASSERT_NE(bjorn.state.values[static_cast<std::size_t>(plain_x)][0], 0);
  ASSERT_TRUE(until([&] { return ann.state.values == bjorn.state.values; }));
  expect_heard_by(bjorn, ann);

  // He blasts his rack: every copy of the bag changes alike.
  const lorekeep::Rack blasted = bjorn.state.rack;
  bjorn.press('Z', true);
  ASSERT_EQ(bjorn.state.spellpoints, 0);
  EXPECT_NE(bjorn.state.rack, blasted);
  EXPECT_TRUE(until([&] { return ann.heard("Bj\xC3\xB6rn casts blasting rack."); }));
  EXPECT_TRUE(until([&] { return ann.state.letters == bjorn.state.letters; }));
  expect_same_game();
  expect_heard_by(bjorn, ann);

  // Bjorn leaves: Ann's score map loses him, and his poll stops.
  bjorn.ui.confirm_answer = true;
  bjorn.press('Q');
  EXPECT_EQ(bjorn.ui.calls.back(), "main menu");
  ASSERT_TRUE(until([&] { return ann.scores().size() == 1; }));
  EXPECT_EQ(ann.scores().front().first, "Ann");
  EXPECT_TRUE(bjorn.state.board.empty());

  for (const Player* player : {&ann, &bjorn})
    for (const std::string& line : player->out.sent()) EXPECT_TRUE(in_vocabulary(line)) << line;
}

// The refill of a confirmed word finds the bag empty: both players hear
// that the game is over, and the turn is nobody's.
TEST_F(KeysGame, AWordThatEmptiesTheBagEndsTheGameForBoth) {
  ASSERT_NO_FATAL_FAILURE(start_game());
  for (Player* player : {&ann, &bjorn})
    player->as([] {
      for (auto& [letter, count] : lorekeep::state().letters) count = letter == 'e' ? 1 : 0;
    });
  const std::string word = {ann.state.rack[0], ann.state.rack[1]};
  sd::_DAWG.store(small_dictionary({word}));
  ann.lay(0, 6, 6);
  ann.lay(1, 7, 6);
  ann.press('E');
  const std::string over = std::string(online::game_over_sentence);
  EXPECT_EQ(ann.out.last_spoken(), over);
  EXPECT_EQ(ann.state.turn, -1);
  ASSERT_TRUE(until([&] { return bjorn.heard(over); }));
  EXPECT_EQ(bjorn.state.turn, -1);
  // The word was relayed before the refill; only its player, whose game
  // ended in the refill, does not keep it among the words.
  EXPECT_EQ(ann.state.letters, bjorn.state.letters);
  EXPECT_EQ(ann.state.board, bjorn.state.board);
  EXPECT_EQ(ann.scores(), bjorn.scores());
  EXPECT_TRUE(ann.state.words.empty());
  EXPECT_EQ(bjorn.state.words, (std::vector<lorekeep::WordEntry>{{word, 6, 6}}));
  EXPECT_EQ(ann.state.letters.at('e'), 0);
  EXPECT_EQ(ann.state.rack[0], 'e');
  const Strings sent = ann.out.sent();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "nextturn\n"), 0);
}

}  // namespace
