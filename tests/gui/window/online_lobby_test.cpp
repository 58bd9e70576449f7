// "Online Game." in the real window: the please-wait screen, the lobby
// that the server's "secondmenu" turns into the game room, the clipboard,
// leaving, and a server that is not there or goes away.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "lobby.hpp"
#include "network_poll.hpp"
#include "relay_server.hpp"
#include "window_fixture.hpp"

namespace window_test {
namespace {

// Plays online sessions in the real window against a RelayServer that the fixture owns, and checks
// what both ends see. Tests enter through choose_online_game and wait until the menu shows the
// expected rows. Then they activate rows, which send lines to the server, or push server commands,
// which change the menu, the clipboard or the speech. Effects arrive on later turns of the event
// loop, so they are awaited with pump_until before the checks that depend on them.
class OnlineLobby : public WindowTest {
 protected:
  void TearDown() override {
    WindowTest::TearDown();
    // The state is global, so a socket left in it would reach the next test. The server member is
    // still alive here, because GoogleTest destroys the fixture after TearDown.
    lorekeep::state().socket.reset();
  }

  // From the main menu through the please-wait screen to `server`.
  void choose_online_game(int port) {
    open_at_main_menu();
    // Set before the row is activated, so that the connection goes to the test's own port.
    window->server = {"127.0.0.1", port};
    activate_row(window->menu, "Online Game.");
    ASSERT_TRUE(gui_test::pump_until([&] { return window->splashpanel; }));
  }

  bool wait_for_rows(const std::vector<std::string>& rows) {
    // The menu pointer is tested first because there is no menu while the please-wait screen
    // shows.
    return gui_test::pump_until([&] { return window->menu && view_of(window->menu).rows == rows; });
  }

  test_support::RelayServer server;
};

TEST_F(OnlineLobby, NoServerSaysSomethingWentWrongAndTheMainMenuReturns) {
  expected_boxes = true;
  int port = 0;
  {
    // This server ends with the block, which leaves a port number that nothing is expected to
    // listen on.
    test_support::RelayServer gone;
    port = gone.port();
  }
  choose_online_game(port);
  ASSERT_TRUE(gui_test::pump_until([&] { return !boxes.seen().empty(); }));
  EXPECT_EQ(boxes.seen()[0].text, "Something went wrong!");
  EXPECT_EQ(boxes.seen()[0].caption, "Oh no!");
  ASSERT_TRUE(wait_for_rows({"Offline Game.", "Online Game.", "Load Game.", "Settings.", "Exit."}));
  auto guard = lorekeep::hold();
  // The mode stays "online" after the failure; the board is empty and the player alone is listed,
  // with 0.
  EXPECT_EQ(lorekeep::state().mode, "online");
  EXPECT_TRUE(lorekeep::state().board.empty());
  EXPECT_EQ(std::get<lorekeep::ScoreMap>(lorekeep::state().userscores), (lorekeep::ScoreMap{{"Quill", 0}}));
}

TEST_F(OnlineLobby, TheLobbyBecomesTheGameRoomAndQuitLeaves) {
  choose_online_game(server.port());
  ASSERT_TRUE(wait_for_rows(online::lobby_rows));
  MenuView lobby = view_of(window->menu);
  EXPECT_EQ(lobby.header, "Online menu.");
  EXPECT_EQ(lobby.name, "Online Menu.");
  EXPECT_EQ(lobby.current, 0);
  EXPECT_EQ(lobby.selected, 0);
  EXPECT_TRUE(lobby.has_focus);
  EXPECT_EQ(row_of(window->panel), std::vector<wxWindow*>{window->menu.get()});
  EXPECT_TRUE(server.heard_line("?> login Quill"));

  activate_row(window->menu, "New Game.");
  ASSERT_TRUE(gui_test::pump_until([&] { return !output.sent().empty(); }));
  EXPECT_EQ(output.sent(), std::vector<std::string>{"newgame\n"});

  server.push("Quill", "secondmenu");
  ASSERT_TRUE(wait_for_rows(online::game_room_rows));
  const MenuView room = view_of(window->menu);
  EXPECT_EQ(room.header, "Online menu.");
  EXPECT_EQ(room.name, "Online Menu.");
  EXPECT_EQ(room.current, 0);

  server.push("Quill", "copy|4711");
  // The copy is silent, so the sentence pushed after it marks the moment when the clipboard can be
  // read.
  server.push("Quill", "speak|The code is 4711.");
  ASSERT_TRUE(gui_test::pump_until([&] { return !output.spoken().empty(); }));
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTextDataObject copied;
  EXPECT_TRUE(wxTheClipboard->GetData(copied));
  wxTheClipboard->Close();
  EXPECT_EQ(utf8(copied.GetText()), "4711");
  EXPECT_EQ(output.spoken(), std::vector<std::string>{"The code is 4711."});

  for (const char* row : {"Read code.", "Copy code.", "Who is here?", "Start game."})
    activate_row(window->menu, row);
  // The list of sent lines keeps growing: "newgame" from the lobby plus these four rows makes
  // five.
  ASSERT_TRUE(gui_test::pump_until([&] { return output.sent().size() == 5; }));
  EXPECT_EQ(output.sent(),
            (std::vector<std::string>{"newgame\n", "readcode\n", "copycode\n", "who\n", "startgame\n"}));

  activate_row(window->menu, "Quit.");
  ASSERT_TRUE(wait_for_rows({"Offline Game.", "Online Game.", "Load Game.", "Settings.", "Exit."}));
  EXPECT_TRUE(gui_test::pump_until([&] { return server.connected() == 0; }));
  // Leaves time for a late lost-connection sentence, which would raise the count above 1.
  gui_test::pump(400);
  EXPECT_EQ(output.spoken().size(), 1u) << "leaving is not a lost connection";

  // Coming back makes a fresh connection and a fresh lobby.
  activate_row(window->menu, "Online Game.");
  ASSERT_TRUE(wait_for_rows(online::lobby_rows));
  EXPECT_TRUE(gui_test::pump_until([&] { return server.connected() == 1; }));
  server.push("Quill", "speak|again");
  EXPECT_TRUE(gui_test::pump_until([&] { return output.spoken().size() == 2; }));
  EXPECT_EQ(output.spoken().back(), "again");
}

TEST_F(OnlineLobby, BackLeavesAndAServerThatGoesAwayIsSaidOnce) {
  choose_online_game(server.port());
  ASSERT_TRUE(wait_for_rows(online::lobby_rows));
  server.stop();
  ASSERT_TRUE(gui_test::pump_until([&] { return !output.spoken().empty(); }));
  // A repeated sentence would turn up during this wait and break the one-element comparison below.
  gui_test::pump(700);
  EXPECT_EQ(output.spoken(), std::vector<std::string>{std::string(online::connection_lost_sentence)});
  activate_row(window->menu, "Back.");
  ASSERT_TRUE(wait_for_rows({"Offline Game.", "Online Game.", "Load Game.", "Settings.", "Exit."}));
}

}  // namespace
}  // namespace window_test
