// A real main window over a private working folder, and the probes the
// window tests look through: what GTK shows (rows, header, focus, the
// accessible names) and the message boxes, which are answered as they come.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dictionary_file.hpp"
#include "gui_pump.hpp"
#include "lorekeep.hpp"
#include "main_window.hpp"
#include "plain_data.hpp"
#include "recorded_pauses.hpp"
#include "recording_output.hpp"
#include "settings_file.hpp"
#include "shown_windows.hpp"
#include "workers.hpp"

namespace window_test {

namespace fs = std::filesystem;

inline std::string utf8(const wxString& text) { return text.utf8_string(); }

inline std::string accessible_name(GtkWidget* widget) {
  const char* name = atk_object_get_name(gtk_widget_get_accessible(widget));
  return name ? name : "";
}

// The widget that has the keyboard focus inside the window (GTK keeps it
// even while the X server gives the window itself no focus).
inline GtkWidget* focus_in(wxWindow* window) {
  return gtk_window_get_focus(GTK_WINDOW(window->GetHandle()));
}

struct MenuView {
  std::string header;
  std::string name;
  std::vector<std::string> rows;
  int current = -1;
  int selected = -1;
  bool has_focus = false;
};

inline MenuView view_of(shell::MenuList* menu) {
  MenuView view;
  view.header = utf8(menu->GetColumn(0)->GetTitle());
  view.name = accessible_name(menu->GtkGetTreeView());
  for (int row = 0; row < menu->GetItemCount(); ++row)
    view.rows.push_back(utf8(menu->GetTextValue(row, 0)));
  const wxDataViewItem current = menu->GetCurrentItem();
  view.current = current.IsOk() ? menu->ItemToRow(current) : -1;
  view.selected = menu->GetSelectedRow();
  view.has_focus = focus_in(wxGetTopLevelParent(menu)) == menu->GtkGetTreeView();
  return view;
}

// Activates a row the way Enter or a double click does: through the tree
// view's own "row-activated" signal.
inline void activate_row(shell::MenuList* menu, const std::string& text) {
  for (int row = 0; row < menu->GetItemCount(); ++row) {
    if (utf8(menu->GetTextValue(row, 0)) != text) continue;
    auto* tree = GTK_TREE_VIEW(menu->GtkGetTreeView());
    GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
    gtk_tree_view_row_activated(tree, path, gtk_tree_view_get_column(tree, 0));
    gtk_tree_path_free(path);
    return;
  }
  ADD_FAILURE() << "no row " << text;
}

inline wxButton* button_labelled(wxWindow* parent, const std::string& label) {
  if (!parent) return nullptr;
  for (wxWindow* child : parent->GetChildren())
    // dynamic_cast, not wxDynamicCast: that one casts down before it checks.
    if (auto* button = dynamic_cast<wxButton*>(child); button && utf8(button->GetLabel()) == label)
      return button;
  return nullptr;
}

inline void click(wxButton* button) { gtk_button_clicked(GTK_BUTTON(button->GetHandle())); }

struct SeenBox {
  std::string text;
  std::string caption;
  bool information = false;
  bool no_icon = false;
  // What a screen reader is told the box is.
  std::string accessible_name;
  bool alert = false;
};

// Answers every message box with OK (a Yes/No box with `yes_no_answer`) as
// soon as it shows, and keeps what it said, so that no test hangs on a box
// it did not expect.
class MessageBoxes {
 public:
  MessageBoxes() {
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { answer(); });
    timer_.Start(30);
  }
  const std::vector<SeenBox>& seen() const { return seen_; }
  // Runs while each later box is still open.
  void on_box(std::function<void()> look) { on_box_ = std::move(look); }
  // Nothing: a Yes/No box is left to the keys that the test presses.
  std::optional<GtkResponseType> yes_no_answer = GTK_RESPONSE_NO;

 private:
  void answer() {
    for_each_shown_window(GTK_TYPE_MESSAGE_DIALOG, [this](GtkWidget* widget) {
      if (g_object_get_data(G_OBJECT(widget), "answered")) return;
      g_object_set_data(G_OBJECT(widget), "answered", widget);
      gchar* text = nullptr;
      GtkMessageType type = GTK_MESSAGE_OTHER;
      g_object_get(widget, "text", &text, "message-type", &type, nullptr);
      const char* title = gtk_window_get_title(GTK_WINDOW(widget));
      AtkObject* accessible = gtk_widget_get_accessible(widget);
      const char* name = atk_object_get_name(accessible);
      seen_.push_back({text ? text : "", title ? title : "", type == GTK_MESSAGE_INFO, type == GTK_MESSAGE_OTHER,
                       name ? name : "", atk_object_get_role(accessible) == ATK_ROLE_ALERT});
      g_free(text);
      if (on_box_) on_box_();
      const bool yes_no = gtk_dialog_get_widget_for_response(GTK_DIALOG(widget), GTK_RESPONSE_YES);
      if (yes_no && !yes_no_answer) return;
      gtk_dialog_response(GTK_DIALOG(widget), yes_no ? *yes_no_answer : GTK_RESPONSE_OK);
    });
  }

  std::function<void()> on_box_;
  std::vector<SeenBox> seen_;
  wxTimer timer_;
};

// The controls of a screen's one row, each checked against the screen
// pattern: side by side, sharing the width, border 5 all round.
inline std::vector<wxWindow*> row_of(wxWindow* screen) {
  std::vector<wxWindow*> controls;
  wxSizer* column = screen->GetSizer();
  if (!column || column->GetItemCount() != 1 || !column->GetItem(size_t{0})->IsSizer()) {
    ADD_FAILURE() << "the screen is not one row in a column";
    return controls;
  }
  wxSizerItem* row_item = column->GetItem(size_t{0});
  EXPECT_EQ(row_item->GetProportion(), 0);
  EXPECT_EQ(row_item->GetFlag(), 0);
  auto* row = dynamic_cast<wxBoxSizer*>(row_item->GetSizer());
  if (!row || row->GetOrientation() != wxHORIZONTAL) {
    ADD_FAILURE() << "the row is not a horizontal box";
    return controls;
  }
  for (wxSizerItem* item : row->GetChildren()) {
    EXPECT_EQ(item->GetProportion(), 1);
    EXPECT_EQ(item->GetFlag(), wxEXPAND | wxALIGN_LEFT | wxALL);
    EXPECT_EQ(item->GetBorder(), 5);
    controls.push_back(item->GetWindow());
  }
  return controls;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& cond,
                          const wxString& msg) {
      ADD_FAILURE() << "wx assertion " << utf8(cond) << " " << utf8(msg) << " at " << utf8(file)
                    << ":" << line;
    });
    char pattern[] = "/tmp/runewright-window-XXXXXX";
    folder_ = mkdtemp(pattern);
    previous_ = fs::current_path();
    fs::current_path(folder_);
    settings_file = (folder_ / "settings.dat").string();
    write_dictionary_file("American.dict", {"color", "word"});
    write_dictionary_file("British.dict", {"colour", "word"});
    set_player("Quill", "American");
  }

  void TearDown() override {
    if (!expected_boxes)
      for (const SeenBox& box : boxes.seen()) ADD_FAILURE() << "unexpected box: " << box.text;
    if (window) window->Destroy();
    gui_test::pump_until([&] { return !window; });
    workers.wait_for_all();
    fs::current_path(previous_);
    fs::remove_all(folder_);
    set_player(lorekeep::State{}.username, lorekeep::State{}.dict);
  }

  static void set_player(const std::string& username, const std::string& dict) {
    auto guard = lorekeep::hold();
    lorekeep::state().username = username;
    lorekeep::state().dict = dict;
  }
  static std::string username() { return lorekeep::state().username; }
  static std::string dict() { return lorekeep::state().dict; }

  shell::Mywin* open_window() {
    window = new shell::Mywin(nullptr, "Runewright. By Quillfen.",
                              gameplay::Table{output, pauses, dice, generation, workers},
                              settings_file);
    return window;
  }

  // Opens the window and waits for the main menu.
  shell::Mywin* open_at_main_menu() {
    open_window();
    wait_for_main_menu();
    return window;
  }

  bool wait_for_main_menu() {
    const bool shown = gui_test::pump_until([&] { return window && window->menu; });
    EXPECT_TRUE(shown) << "the main menu did not come";
    return shown;
  }

  bool wait_until_closed() {
    const bool closed = gui_test::pump_until([&] { return !window; });
    EXPECT_TRUE(closed) << "the window is still open";
    return closed;
  }

  // Gives the board grid the keyboard focus and presses C, which only names
  // the cursor square, until it is heard: the first key after the focus may
  // be lost under a bare X server. Returns what C said to `heard`, the
  // window's Output.
  std::string focus_the_board_grid(wxUIActionSimulator& keys, test_support::RecordingOutput& heard) {
    gtk_window_present(GTK_WINDOW(window->GetHandle()));
    EXPECT_TRUE(gui_test::pump_until([&] {
      wxWindow* focus = wxWindow::FindFocus();
      return focus && (focus == window->grid || focus->GetParent() == window->grid);
    })) << "the board grid has no focus";
    heard.clear();
    for (int attempt = 0; attempt < 5 && heard.spoken().empty(); ++attempt) {
      keys.Char('c');
      gui_test::pump_until([&] { return !heard.spoken().empty(); }, 1000);
    }
    const std::string said = heard.last_spoken();
    heard.clear();
    return said;
  }
  std::string focus_the_board_grid(wxUIActionSimulator& keys) { return focus_the_board_grid(keys, output); }

  // The settings file's map; nothing when there is no file.
  std::optional<plain_data::Value> stored_settings() const {
    if (!fs::exists(settings_file)) return std::nullopt;
    return plain_data::deserialise(plain_data::read_file(settings_file));
  }

  std::string settings_file;
  MessageBoxes boxes;
  bool expected_boxes = false;  // a test that expects boxes looks at them itself
  test_support::RecordingOutput output;
  test_support::RecordedPauses pauses;
  gameplay::Dice dice{7};
  gameplay::Generation generation;
  shell::Workers workers;
  wxWeakRef<shell::Mywin> window;

 private:
  fs::path folder_;
  fs::path previous_;
};

}  // namespace window_test
