// An online game started in the real window: "Online Game." to the lobby,
// a new game that a second, scripted client joins, the start, and the
// board screen on the start square; the other client gets the same board
// and hears the tile the window's player lays with the keys.
#include <wx/uiaction.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../dialogs/key_script.hpp"
#include "lobby.hpp"
#include "network_poll.hpp"
#include "protocol.hpp"
#include "relay_server.hpp"
#include "server_connection.hpp"
#include "socket_output.hpp"
#include "time_scale.hpp"
#include "window_fixture.hpp"

namespace window_test {
namespace {

// A second player speaking to the server from the test itself.
class ScriptedClient {
 public:
  ScriptedClient(int port, const std::string& name)
      : connection_(online::ServerConnection::open({"127.0.0.1", port})) {
    connection_->send(online::server_command("login ", name));
  }
  void send(const std::string& line) { connection_->send(line); }

  // The lines received so far, split into fields.
  const std::vector<online::ServerLine>& lines() {
    buffer_.append(connection_->receive());
    while (std::optional<online::ServerLine> line = buffer_.next()) lines_.push_back(std::move(*line));
    return lines_;
  }
  const online::ServerLine* first(const std::string& kind) {
    for (const online::ServerLine& line : lines())
      if (line.kind() == kind) return &line;
    return nullptr;
  }
  bool got(const std::vector<std::string>& fields) {
    for (const online::ServerLine& line : lines())
      if (line.fields == fields) return true;
    return false;
  }

 private:
  std::shared_ptr<online::ServerConnection> connection_;
  online::LineBuffer buffer_;
  std::vector<online::ServerLine> lines_;
};

class OnlineGame : public WindowTest {
 protected:
  void TearDown() override {
    WindowTest::TearDown();
    lorekeep::state().socket.reset();
  }

  // The window over an Output that sends on the shared connection.
  void open_at_main_menu_online() {
    window = new shell::Mywin(nullptr, "Runewright. By Quillfen.",
                              gameplay::Table{sending, pauses, dice, generation, workers}, settings_file);
    ASSERT_TRUE(wait_for_main_menu());
    window->server = {"127.0.0.1", server.port()};
  }

  bool wait_for_rows(const std::vector<std::string>& rows) {
    return gui_test::pump_until([&] { return window->menu && view_of(window->menu).rows == rows; });
  }

  bool said(const std::string& text) const {
    const std::vector<std::string> spoken = sending.spoken();
    return std::find(spoken.begin(), spoken.end(), text) != spoken.end();
  }

  // The window, from the main menu, joins the game that `creator` makes
  // and waits in its game room.
  void join_the_game_of(ScriptedClient& creator) {
    creator.send(online::server_command("newgame"));
    open_at_main_menu_online();
    activate_row(window->menu, "Online Game.");
    ASSERT_TRUE(wait_for_rows(online::lobby_rows));
    // The row opens the prompt once its activation is over.
    gui_test::KeyScript player({gui_test::type(test_support::RelayServer::first_code), gui_test::key(WXK_RETURN)});
    activate_row(window->menu, "Join game.");
    ASSERT_TRUE(wait_for_rows(online::game_room_rows));
    ASSERT_FALSE(player.timed_out());
  }

  // The window joins the game of `creator`, who starts it; the board grid
  // has the focus on the start square.
  void play_in_the_game_of(ScriptedClient& creator) {
    ASSERT_NO_FATAL_FAILURE(join_the_game_of(creator));
    creator.send(online::relay_line("start", {"2", online::board_rows(lorekeep::basevalues)}));
    ASSERT_TRUE(gui_test::pump_until([&] { return window->grid != nullptr; }));
    ASSERT_EQ(focus_the_board_grid(keys, sending), "G7");
  }

  // Presses a key on the board screen and returns what the window said.
  std::vector<std::string> press(int code, int modifiers) {
    sending.clear();
    keys.Char(code, modifiers);
    gui_test::pump_until([&] { return !sending.spoken().empty(); }, 2000);
    gui_test::pump(100);
    return sending.spoken();
  }

  wxUIActionSimulator keys;

  test_support::RelayServer server;
  test_support::SocketOutput sending;
};

TEST_F(OnlineGame, CreatedJoinedAndStartedTheBoardOpensOnTheStartSquare) {
  open_at_main_menu_online();
  activate_row(window->menu, "Online Game.");
  ASSERT_TRUE(wait_for_rows(online::lobby_rows));
  activate_row(window->menu, "New Game.");
  ASSERT_TRUE(wait_for_rows(online::game_room_rows));

  ScriptedClient robin(server.port(), "Robin");
  robin.send(online::server_command("joingame ", test_support::RelayServer::first_code));
  ASSERT_TRUE(gui_test::pump_until([&] {
    auto held = lorekeep::hold();
    return std::get<lorekeep::ScoreMap>(lorekeep::state().userscores).size() == 2;
  }));

  activate_row(window->menu, "Start game.");
  ASSERT_TRUE(gui_test::pump_until([&] { return window->grid && sending.spoken().size() >= 4; }));
  EXPECT_EQ(accessible_name(static_cast<GtkWidget*>(window->grid->GetGridWindow()->GetHandle())),
            "The chess board.");
  gtk_window_present(GTK_WINDOW(window->GetHandle()));
  ASSERT_TRUE(gui_test::pump_until([&] {
    wxWindow* focus = wxWindow::FindFocus();
    return focus && (focus == window->grid || focus->GetParent() == window->grid);
  }));
  EXPECT_EQ(window->grid->GetGridCursorRow(), 6);
  EXPECT_EQ(window->grid->GetGridCursorCol(), 6);
  const std::vector<std::string> events = sending.events();
  const auto at = [&](const std::string& event) { return std::find(events.begin(), events.end(), event); };
  EXPECT_NE(at("speak Gardian Of Earth"), events.end());
  EXPECT_EQ(at("speak Gardian Of Earth") + 1, at("play beep.ogg"));
  EXPECT_NE(at("speak It is your turn."), events.end());

  // The other client has the same board, and the extra letters and
  // their sentence after it.
  ASSERT_TRUE(gui_test::pump_until([&] { return robin.first("speak") != nullptr; }));
  const online::ServerLine* start = robin.first("start");
  ASSERT_NE(start, nullptr);
  {
    auto held = lorekeep::hold();
    EXPECT_EQ(start->fields, (std::vector<std::string>{"start", "2", online::board_rows(lorekeep::state().values)}));
    EXPECT_EQ(lorekeep::state().rack.size(), 7u);
    EXPECT_EQ(lorekeep::state().turn, 0);
  }
  EXPECT_TRUE(sending.spoken().front().starts_with("As there are 2 players"));
  EXPECT_EQ(robin.first("speak")->fields.at(1), sending.spoken().front());

  // Enter lays the first rack letter on the start square, and the other
  // client is told.
  char letter = 0;
  {
    auto held = lorekeep::hold();
    letter = lorekeep::state().rack[0];
    lorekeep::state().last_viewed = 0;
  }
  keys.Char(WXK_RETURN);
  const std::string text(1, letter);
  ASSERT_TRUE(gui_test::pump_until([&] { return robin.got({"placeboard", "6", "6", text}); }));
  EXPECT_TRUE(robin.got({"speak", "Quill places " + text + " at G7."}));
  EXPECT_EQ(sending.cells().back(), (test_support::CellWrite{6, 6, text}));
}

// The window joins a game that the scripted client made: the board it sends
// opens in the window, and the server's turn fills the rack.
TEST_F(OnlineGame, JoinedTheBoardOfTheCreatorOpensAndTheTurnComes) {
  ScriptedClient robin(server.port(), "Robin");
  ASSERT_NO_FATAL_FAILURE(join_the_game_of(robin));

  lorekeep::Codes codes = lorekeep::basevalues;
  codes[0][0] = 9;
  codes[14][3] = 5;
  robin.send(online::relay_line("start", {"2", online::board_rows(codes)}));
  robin.send(online::relay_line("replace", {"q"}));
  robin.send(online::relay_line("speak", {"Extra letters."}));
  ASSERT_TRUE(gui_test::pump_until([&] { return window->grid && said("Extra letters."); }));
  {
    auto held = lorekeep::hold();
    EXPECT_EQ(lorekeep::state().values, codes);
    EXPECT_EQ(lorekeep::state().turn, -1);
    EXPECT_EQ(lorekeep::state().letters.at('q'), 2);
    for (int x = 0; x < lorekeep::board_size; ++x)
      for (int y = 0; y < lorekeep::board_size; ++y)
        EXPECT_EQ(utf8(window->grid->GetCellValue(y, x)), lorekeep::symbol(x, y));
  }
  EXPECT_EQ(accessible_name(static_cast<GtkWidget*>(window->grid->GetGridWindow()->GetHandle())),
            "The chess board.");
  EXPECT_EQ(sending.spoken().front(), "Gardian Of Earth");

  robin.send(online::server_command("nextturn"));
  ASSERT_TRUE(gui_test::pump_until([&] {
    auto held = lorekeep::hold();
    return lorekeep::state().rack.size() == 7;
  }));
  EXPECT_TRUE(said("It is your turn."));
  std::string rack;
  {
    auto held = lorekeep::hold();
    EXPECT_EQ(lorekeep::state().turn, 0);
    rack.assign(lorekeep::state().rack.begin(), lorekeep::state().rack.end());
  }
  for (char letter : rack)
    EXPECT_TRUE(gui_test::pump_until([&] { return server.heard_line(std::string("Quill> remove ") + letter); }));
}

// Any player can have the server send lines that fail to everyone else
// ("send remove|A" arrives as "remove|A"): the line behind thousands of
// them is heard within a tick or two, not a tick for each, and so is the
// end of the connection after it.
TEST_F(OnlineGame, ThousandsOfFailingLinesHoldBackNeitherTheGoodOneNorTheLoss) {
  ScriptedClient robin(server.port(), "Robin");
  ASSERT_NO_FATAL_FAILURE(join_the_game_of(robin));
  sending.clear();
  for (int line = 0; line < 5000; ++line) robin.send(online::relay_line("remove", {"A"}));
  robin.send(online::relay_line("speak", {"behind the bad lines"}));
  ASSERT_TRUE(gui_test::pump_until([&] { return server.heard_line("Robin> send speak|behind the bad lines"); }));
  server.stop();
  // One tick for each failing line would take 25 minutes.
  ASSERT_TRUE(gui_test::pump_until([&] { return said(std::string(online::connection_lost_sentence)); }));
  EXPECT_EQ(sending.spoken(),
            (std::vector<std::string>{"behind the bad lines", std::string(online::connection_lost_sentence)}));
}

// A server that stops reading while the window's player sends (each
// "do_start" line deals a game for 1,000 players and relays it, some 30 kB
// of lines): every key is answered at once all the while, as what the
// socket does not take waits in the connection, and the loss is said once
// too much has waited, or for too long.
TEST_F(OnlineGame, AServerThatStopsReadingHoldsBackNoKeyAndIsLostInTheEnd) {
  ScriptedClient robin(server.port(), "Robin");
  ASSERT_NO_FATAL_FAILURE(join_the_game_of(robin));
  server.stop_reading_from("Quill");
  for (int line = 0; line < 400; ++line) server.push("Quill", "do_start|1000");
  ASSERT_TRUE(gui_test::pump_until([&] { return window->grid != nullptr; }));
  ASSERT_EQ(focus_the_board_grid(keys, sending), "G7");
  std::shared_ptr<online::ServerConnection> connection;
  {
    auto held = lorekeep::hold();
    connection = std::dynamic_pointer_cast<online::ServerConnection>(lorekeep::state().socket);
  }
  ASSERT_TRUE(connection);

  const std::string lost(online::connection_lost_sentence);
  const auto times_said = [&](const std::string& text) {
    const std::vector<std::string> spoken = sending.spoken();
    return std::count(spoken.begin(), spoken.end(), text);
  };
  using Clock = std::chrono::steady_clock;
  const auto flood_began = Clock::now();
  Clock::duration slowest{};
  int answered_while_lines_waited = 0;
  while (!said(lost) && Clock::now() - flood_began < std::chrono::minutes(2)) {
    const auto named = times_said("G7");
    const auto pressed = Clock::now();
    keys.Char('c');
    ASSERT_TRUE(gui_test::pump_until([&] { return times_said("G7") > named || said(lost); }, 20000));
    slowest = std::max(slowest, Clock::now() - pressed);
    if (connection->waiting() > 0) ++answered_while_lines_waited;
  }
  EXPECT_TRUE(said(lost));
  EXPECT_EQ(times_said(lost), 1);
  EXPECT_GT(answered_while_lines_waited, 0);
  EXPECT_LT(slowest, std::chrono::seconds(1));
}

// A flood of chat keeps only the newest texts, and the review keys walk
// what is kept from the player's place in it.
TEST_F(OnlineGame, AFloodOfChatStaysBoundedAndAltUpAndDownWalkWhatIsKept) {
  ScriptedClient robin(server.port(), "Robin");
  ASSERT_NO_FATAL_FAILURE(play_in_the_game_of(robin));

  const auto chat = [] {
    auto held = lorekeep::hold();
    return lorekeep::state().chat;
  };
  const auto chatpos = [] {
    auto held = lorekeep::hold();
    return lorekeep::state().chatpos;
  };
  for (int text = 0; text < 1010; ++text) robin.send(online::server_command("chat ", std::to_string(text)));
  ASSERT_TRUE(gui_test::pump_until([&] { return !chat().empty() && chat().back() == "Robin: 1009"; }));
  EXPECT_EQ(chat().size(), 1000u);
  EXPECT_EQ(chat().front(), "Robin: 10");
  using Said = std::vector<std::string>;
  EXPECT_EQ(press(WXK_UP, wxMOD_ALT), (Said{"Top of list.", "Robin: 10"}));
  EXPECT_EQ(press(WXK_DOWN, wxMOD_ALT), (Said{"Robin: 11"}));

  // Four long texts: the last one leaves room for only three of them, and
  // the text the player was on has gone, so the place is the oldest kept.
  std::vector<std::string> long_texts;
  for (char letter : {'a', 'b', 'c', 'd'}) {
    long_texts.push_back("Robin: " + std::string(300'000, letter));
    robin.send(online::server_command("chat ", long_texts.back().substr(7)));
  }
  ASSERT_TRUE(gui_test::pump_until([&] { return chat().back() == long_texts[3]; }));
  EXPECT_EQ(chat(), (Said{long_texts[1], long_texts[2], long_texts[3]}));
  EXPECT_EQ(chatpos(), 0);
  EXPECT_EQ(press(WXK_DOWN, wxMOD_ALT), (Said{long_texts[2]}));
  EXPECT_EQ(press(WXK_UP, wxMOD_ALT), (Said{long_texts[1]}));
  EXPECT_EQ(press(WXK_UP, wxMOD_ALT), (Said{"Top of list.", long_texts[1]}));
}

// Any player can have the server send "arrived" lines for names without
// end ("send arrived|NAME" reaches every other player as "arrived|NAME"):
// the line behind 100,000 of them is heard within seconds, not minutes,
// and S then speaks the scores of a bounded number of names.
TEST_F(OnlineGame, AFloodOfArrivalsHoldsBackNeitherTheLineBehindNorTheScores) {
  ScriptedClient robin(server.port(), "Robin");
  ASSERT_NO_FATAL_FAILURE(play_in_the_game_of(robin));
  const auto online_scores = [] {
    auto held = lorekeep::hold();
    return std::get<lorekeep::ScoreMap>(lorekeep::state().userscores);
  };
  const lorekeep::ScoreMap joined = online_scores();
  ASSERT_EQ(joined.size(), 2u);

  const auto name_of = [](int n) {
    char name[16];
    std::snprintf(name, sizeof name, "p%06d", n);
    return std::string(name);
  };
  std::atomic<bool> given_up{false};
  // Sent beside the window's event loop, which takes in only what its
  // ticks read: the loopback's buffers could not hold the whole flood.
  std::thread flood([&] {
    try {
      for (int n = 0; n < 100'000 && !given_up; ++n) robin.send(online::relay_line("arrived", {name_of(n)}));
      robin.send(online::relay_line("speak", {"behind the arrivals"}));
    } catch (const online::ConnectionLost&) {
      // The window has stopped reading: the test has failed already.
    }
  });
  // Taking the flood in, a receive each tick, lasts about 5 s (15 s under
  // the sanitizers); searching every name so far for each line made it a
  // minute and more.
  const bool heard =
      gui_test::pump_until([&] { return said("behind the arrivals"); }, 20'000 * test_support::time_scale);
  given_up = true;
  flood.join();
  ASSERT_TRUE(heard);

  lorekeep::ScoreMap kept = joined;
  std::string entries;
  for (int n = 0; kept.size() < online::most_online_scores; ++n) kept.emplace_back(name_of(n), 0);
  for (const auto& [name, points] : kept) entries += name + ": " + std::to_string(points) + ", ";
  const lorekeep::ScoreMap scores = online_scores();
  ASSERT_EQ(scores.size(), kept.size());
  EXPECT_EQ(scores, kept);
  const std::vector<std::string> spoken = press('s', wxMOD_NONE);
  ASSERT_EQ(spoken.size(), 2u);
  EXPECT_EQ(spoken[0], "Scores:");
  ASSERT_EQ(spoken[1].size(), entries.size());
  EXPECT_EQ(spoken[1], entries);
}

}  // namespace
}  // namespace window_test
