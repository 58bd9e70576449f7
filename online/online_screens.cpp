// The online screens of the main window: the "Online Game." row, the
// lobby that becomes the game room, and the poll's timer.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <memory>
#include <string>

#include "deferred_call.hpp"
#include "lobby.hpp"
#include "lorekeep.hpp"
#include "main_window.hpp"
#include "menu_list.hpp"
#include "online_client.hpp"
#include "setup_board.hpp"
#include "turns.hpp"
#include "text_prompt.hpp"

namespace shell {

namespace {

std::vector<wxString> as_rows(const std::vector<std::string>& texts) {
  std::vector<wxString> rows;
  for (const std::string& text : texts) rows.push_back(wxString::FromUTF8(text));
  return rows;
}

void copy_to_clipboard(const std::string& text) {
  if (!wxTheClipboard->Open()) throw std::runtime_error("the clipboard cannot be opened");
  const bool copied = wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
  wxTheClipboard->Flush();
  wxTheClipboard->Close();
  if (!copied) throw std::runtime_error("the clipboard takes no text");
}

}  // namespace

void Mywin::online_row() {
  {
    auto guard = lorekeep::hold();
    auto& g = lorekeep::state();
    g.userscores = lorekeep::ScoreMap{{g.username, 0}};
    g.mode = "online";
    g.board = {};
  }
  if (panel) panel->Destroy();
  // The lobby comes once the please-wait screen's tick is over, so the
  // timer that ticked is not replaced from inside its own event.
  splash([this] { call_after(this, [this] { onlinemenu(); }); }, [this] { mainmenu(); },
         [address = server] {
           online::connect_to_server(address);
           return true;
         },
         wxString::FromUTF8(std::string(online::connecting_message)));
}

void Mywin::onlinemenu() {
  panel = make_screen_panel();
  menu = make_menu(panel, wxString::FromUTF8(std::string(online::online_menu_title)),
                   wxString::FromUTF8(std::string(online::online_menu_name)),
                   as_rows(online::lobby_rows));
  on_row_activated(menu, [this](const wxString& row) { om(row); });
  arrange_in_row(panel, {menu});
  showpanel(panel);

  online::PollHooks hooks;
  hooks.show_game_room = [this, lobby = wxWeakRef<MenuList>(menu.get())] {
    if (!lobby || lobby.get() != menu.get()) throw online::LineError("no online menu is shown");
    set_rows(lobby, as_rows(online::game_room_rows));
    Refresh();
  };
  hooks.copy_to_clipboard = copy_to_clipboard;
  hooks.refresh_window = [this] { Refresh(); };
  hooks.setup_board = [](gameplay::Table& game_table, int players,
                         std::optional<lorekeep::Codes> codes) {
    gameplay::setup_board(game_table, players, std::move(codes));
  };
  hooks.open_board = [this] { game(); };
  hooks.end_game = [](gameplay::Table& game_table) { gameplay::end_game(game_table); };
  online = std::make_shared<online::OnlineClient>(table(), std::move(hooks));

  timer = std::make_unique<wxTimer>(this, wxWindow::NewControlId());
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) { okread(); }, timer->GetId());
  timer->Start(300, wxTIMER_CONTINUOUS);
}

void Mywin::om(const wxString& row) {
  if (closing_) return;
  const online::RowOutcome outcome = online::act_on_row(
      row.utf8_string(), output(), [] { return ask(std::string(online::join_question)); });
  if (outcome != online::RowOutcome::leave) return;
  std::shared_ptr<lorekeep::Connection> connection;
  {
    auto guard = lorekeep::hold();
    connection = lorekeep::state().socket;
  }
  if (online) online->poll().stop();
  if (connection) connection->close();
  if (panel) panel->Destroy();
  mainmenu();
}

void Mywin::okread() {
  if (closing_ || !online) return;
  // Held by a copy: a line may start the next visit, which replaces it.
  const std::shared_ptr<online::OnlineClient> visit = online;
  try {
    visit->poll().tick();
  } catch (...) {
    // Saying that the connection was lost failed too; the next tick goes on.
  }
}

}  // namespace shell
