#include "main_window.hpp"

#include <wx/sizer.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

#include <utility>

#include "accessibility.hpp"
#include "lorekeep.hpp"

namespace shell {

Mywin::Mywin(wxWindow* parent, const wxString& title, gameplay::Table table,
             std::string settings_file)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, restored_size, wxDEFAULT_FRAME_STYLE),
      settings_file_(std::move(settings_file)),
      table_(table),
      good_dict_(lorekeep::State{}.dict) {
  set_accessible_name(this, "Runewright.");
  reload_dictionary();
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { endit(); });
}

void Mywin::showpanel(wxPanel* screen) {
  keep_focus_in_window(screen);
  screen->Show();
  screen->Fit();
  screen->Layout();
  screen->Update();
  Show();
  Fit();
  // Fit sizes the frame to the screen's content, a sliver of a few pixels;
  // that would be the size a window manager restores the window to.
  SetSize(restored_size);
  Update();
  Refresh();
  Center();
  maximize();
}

#ifdef __WXGTK__
namespace {

gboolean maximize_once_mapped(GtkWidget* widget, GdkEvent*, gpointer window) {
  g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(&maximize_once_mapped),
                                       window);
  // After the window manager has placed it at its size, not while it does.
  auto* frame = static_cast<Mywin*>(window);
  frame->CallAfter([frame] { frame->Maximize(true); });
  return FALSE;
}

}  // namespace
#endif

void Mywin::maximize() {
#ifdef __WXGTK__
  // A window that the window manager maps already maximised has no size of
  // its own to go back to: it is restored to a sliver of a few pixels. So the
  // window first goes on screen at its size, and is maximised once it is
  // there.
  GdkWindow* window = gtk_widget_get_window(m_widget);
  if (!window || (gdk_window_get_state(window) & GDK_WINDOW_STATE_WITHDRAWN)) {
    g_signal_handlers_disconnect_by_func(m_widget,
                                         reinterpret_cast<gpointer>(&maximize_once_mapped), this);
    g_signal_connect(m_widget, "map-event", G_CALLBACK(maximize_once_mapped), this);
    return;
  }
#endif
  Maximize(true);
}

wxPanel* Mywin::make_screen_panel() {
  accel_tbl = wxAcceleratorTable();
  SetAcceleratorTable(accel_tbl);
  return new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
}

void Mywin::arrange_in_row(wxPanel* screen, std::initializer_list<wxWindow*> controls) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  for (wxWindow* control : controls) row->Add(control, 1, wxEXPAND | wxALIGN_LEFT | wxALL, 5);
  column->Add(row, 0, 0, 0);
  screen->SetSizer(column);
}

void Mywin::reload_dictionary() {
  splash([this] { dictionary_loaded(); }, [this] { dictionary_failed(); }, &Mywin::load_dict,
         loading_message);
}

void Mywin::dictionary_loaded() {
  {
    auto guard = lorekeep::hold();
    good_dict_ = lorekeep::state().dict;
  }
  mainmenu();
}

void Mywin::dictionary_failed() {
  {
    auto guard = lorekeep::hold();
    lorekeep::state().dict = good_dict_;
  }
  endit();
}

}  // namespace shell
