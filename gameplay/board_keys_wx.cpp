// The board screen's keys: the toolkit's key event becomes a key of the
// command logic, and the window answers what the commands need of it.
#include <wx/app.h>
#include <wx/dirdlg.h>

#include <optional>
#include <string>

#include "board_keys.hpp"
#include "main_window.hpp"
#include "message_box.hpp"
#include "text_prompt.hpp"
#include "turns.hpp"

namespace shell {

namespace {

gameplay::Key key_of(const wxKeyEvent& event) {
  int code = event.GetKeyCode();
  switch (code) {
    case WXK_DOWN: code = gameplay::key_down; break;
    case WXK_UP: code = gameplay::key_up; break;
    case WXK_LEFT: code = gameplay::key_left; break;
    case WXK_RIGHT: code = gameplay::key_right; break;
    case WXK_RETURN: code = gameplay::key_return; break;
    case WXK_BACK: code = gameplay::key_back; break;
    case WXK_F2: code = gameplay::key_f2; break;
    default: break;
  }
  return {code, event.ControlDown(), event.ShiftDown(), event.AltDown()};
}

wxString text_of(std::string_view text) { return wxString::FromUTF8(text.data(), text.size()); }

class WindowUi final : public gameplay::BoardUi {
 public:
  explicit WindowUi(Mywin& window) : window_(window) {}

  void inform(std::string_view message, std::string_view caption) override {
    message_box(text_of(message), text_of(caption), wxOK | wxICON_INFORMATION, nullptr);
  }
  // No is the default: Enter, the key that lays a tile, pressed before the
  // question was heard leaves the game as it is.
  bool confirm(std::string_view message, std::string_view caption) override {
    return message_box(text_of(message), text_of(caption), wxYES_NO | wxNO_DEFAULT, nullptr) == wxYES;
  }
  std::optional<std::string> choose_folder(std::string_view message) override {
    wxDirDialog dialog(&window_, text_of(message), window_.saved_games_folder());
    if (dialog.ShowModal() == wxID_CANCEL) return std::nullopt;
    return dialog.GetPath().utf8_string();
  }
  void game_saved_in(std::string_view folder) override { window_.remember_saved_games_folder(text_of(folder)); }
  // The prompt has one line only.
  std::string ask(std::string_view message, std::string_view default_value, bool) override {
    return shell::ask(std::string(message), std::string(default_value));
  }
  void move_cursor(int x, int y) override {
    if (window_.grid) window_.grid->SetGridCursor(y, x);
  }
  void refresh() override { window_.Refresh(); }
  // The grid is the control whose key is being handled, so the screen goes
  // once that key's handling is over; its game's workers go quiet at once.
  void close_board_screen() override {
    window_.leave_game();
    if (!window_.panel) return;
    window_.panel->Hide();
    wxTheApp->ScheduleForDestruction(window_.panel.get());
    window_.panel = nullptr;
  }
  void stop_timer() override {
    if (window_.timer) window_.timer->Stop();
  }
  void show_main_menu() override { window_.mainmenu(); }

 private:
  Mywin& window_;
};

}  // namespace

// The grid's window hands each key to the grid, and the toolkit hands a
// key that neither uses on to the grid once more: that copy carries the
// same time and is passed on without a second handling, so Ctrl+S saves
// once.
void Mywin::keypress(wxKeyEvent& event) {
  if (event.GetTimestamp() != 0 && event.GetTimestamp() == last_key_time_ &&
      event.GetKeyCode() == last_key_code_) {
    event.Skip();
    return;
  }
  last_key_time_ = event.GetTimestamp();
  last_key_code_ = event.GetKeyCode();
  WindowUi ui(*this);
  gameplay::BoardKeys keys{table_, ui, [this] { gameplay::start_dragons_turn(table_); },
                           [this] { gameplay::start_hint(table_); }};
  if (gameplay::keypress(keys, key_of(event)) == gameplay::KeyResult::passed_on) event.Skip();
}

}  // namespace shell
