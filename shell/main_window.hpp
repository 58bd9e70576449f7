// The game's one main window. Every screen is a panel of it: building a
// screen destroys nothing, whoever replaces a screen destroys the panel
// before, and showpanel shows the new one maximised.
#pragma once

#include <wx/accel.h>
#ifdef __WXMSW__
#include <wx/listctrl.h>
#else
#include <wx/dataview.h>
#endif
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "game_context.hpp"
#include "menu_list.hpp"
#include "output.hpp"
#include "server_address.hpp"
#include "workers.hpp"

namespace online {
class OnlineClient;
}

namespace shell {

inline constexpr const char* loading_message = "Loading dictionary and settings. Please wait.";
// The window's size when it is not maximised: its size when it is made, and
// what a window manager restores it to.
inline const wxSize restored_size(850, 850);

class Mywin : public wxFrame {
 public:
  // What the please-wait screen runs when its task has ended.
  using Action = std::function<void()>;
  // A please-wait task: runs on a worker thread, makes no toolkit call and
  // touches nothing of the window; returns whether it succeeded (an
  // exception counts as a failure).
  using Task = std::function<bool()>;

  // Shows the please-wait screen and starts loading the dictionary that
  // lorekeep's `dict` names. `table` is what the game plays through: its
  // output receives everything the game says and plays, and the window's
  // worker threads are given to its workers; everything it refers to must
  // outlive the window. `settings_file` is where endit keeps the settings.
  Mywin(wxWindow* parent, const wxString& title, gameplay::Table table, std::string settings_file);
  ~Mywin() override;

  void showpanel(wxPanel* screen);

  // The dictionary task: loads lorekeep's `dict` + ".dict" from the working
  // directory into the dictionary component.
  static bool load_dict();

  // Writes the settings file (a failure is dropped) and destroys the window.
  void endit();

  void splash(Action success_action, Action failure_action, Task launchthread,
              const wxString& msg);
  void wait_splash();

  void mainmenu();
  // The main menu's rows, by their text.
  void am(const wxString& row);

  void settings();
  void savesettings();

  // The online client: the lobby and game room, whose rows go to om, and
  // the network poll okread on the screen's 300 ms timer.
  void onlinemenu();
  void om(const wxString& row);
  void okread();

  // Steps every screen starts with: an empty accelerator table, and a new
  // panel that gets every key. The caller stores the panel in its member.
  wxPanel* make_screen_panel();
  // Lays `controls` side by side in one row that shares the panel's width.
  static void arrange_in_row(wxPanel* screen, std::initializer_list<wxWindow*> controls);

  // The board screen of the game in the shared state: the grid shows every
  // square, the cursor goes to the cursor square (which speaks it) and a
  // new offline game's introduction starts.
  void game();
  // The grid's current cell changed: the cursor square follows and is spoken.
  void OnCellChange(wxGridEvent& event);
  // Every key pressed on the board grid.
  void keypress(wxKeyEvent& event);
  // Loads the saved game at `path` and shows its board, and the choosers
  // open in its folder from then on; a file that fails any check changes
  // nothing, not even where the choosers open, and shows "Something went
  // wrong!".
  void open_saved_game(const std::string& path);

  // Where the save's folder chooser and Load Game's file chooser open: the
  // folder of this run's last save or load that succeeded, else the home
  // folder.
  // GTK's chooser opened on no folder shows its "Recent" list, where a
  // folder cannot be chosen from the keyboard.
  wxString saved_games_folder() const;
  void remember_saved_games_folder(const wxString& folder);

  // Opens the next game number, so that every worker of the game played
  // until now goes quiet, and stops grid writes from workers.
  void leave_game();

  Output& output() { return table_.out; }
  Workers& workers() { return table_.workers; }
  gameplay::Table& table() { return table_; }

  wxWeakRef<wxPanel> panel;
  wxWeakRef<wxGrid> grid;
  std::unique_ptr<wxTimer> timer;
  wxWeakRef<MenuList> menu;
  // The please-wait task's outcome: 0 working, 1 done, -1 failed. Each run
  // has its own flag, which its worker holds, so a task that outlives the
  // window or its run writes into its own flag and nowhere else.
  std::shared_ptr<std::atomic<int>> okay;
  Action success;
  Action notsuccess;
  wxWeakRef<wxPanel> splashpanel;
  wxWeakRef<wxTextCtrl> splasht1;
  wxAcceleratorTable accel_tbl;
  wxWeakRef<MenuList> dicts;
  wxWeakRef<wxTextCtrl> t1;
  // Where "Online Game." connects; tests point it at their own server.
  online::ServerAddress server;
  // The current visit to the lobby, with its network poll.
  std::shared_ptr<online::OnlineClient> online;

 private:
  // Maximize(true), once the window is on screen.
  void maximize();
  // The dictionary behind the please-wait screen, then the main menu; on a
  // failure the window ends.
  void reload_dictionary();
  void dictionary_loaded();
  void dictionary_failed();

  void exit_row();
  void settings_row();
  void online_row();
  void offline_row();
  void load_row();

  // Lets workers' grid writes reach the board grid, on the GUI thread.
  void show_cells_from_workers();

  std::string settings_file_;
  gameplay::Table table_;
  wxString saved_games_folder_;
  // The last dictionary choice that loaded, so that a failed load does not
  // leave a choice in the settings file that fails at every start.
  std::string good_dict_;
  // Set by endit. Destroying a frame only queues its deletion, so a row,
  // a Save. or a timer tick already queued behind the close must still find
  // out that the window is going.
  bool closing_ = false;
  // The last key the board grid handled, so that the toolkit's second
  // delivery of one key press is not handled again.
  long last_key_time_ = 0;
  int last_key_code_ = 0;
};

}  // namespace shell
