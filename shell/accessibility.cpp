#include "accessibility.hpp"

#include "message_box.hpp"

#include <wx/toplevel.h>
#include <wx/window.h>

#ifdef __WXGTK__
#include <wx/dataview.h>
#include <wx/textctrl.h>

#include <gtk/gtk.h>
#endif

namespace shell {

#ifdef __WXGTK__
namespace {

// The widget the screen reader announces when `window` has the focus: a
// data-view list is a scrolled window around its tree view, a text field
// is its entry, and any other window is its own widget.
GtkWidget* focus_widget(wxWindow* window) {
  if (auto* list = dynamic_cast<wxDataViewCtrl*>(window)) return list->GtkGetTreeView();
  if (auto* field = dynamic_cast<wxTextCtrl*>(window)) return field->GetConnectWidget();
  return static_cast<GtkWidget*>(window->GetHandle());
}

}  // namespace
#endif

void set_accessible_name(wxWindow* window, const wxString& name) {
  window->SetName(name);
#ifdef __WXGTK__
  if (GtkWidget* widget = focus_widget(window))
    atk_object_set_name(gtk_widget_get_accessible(widget), name.utf8_str());
#endif
}

void keep_focus_in_window(wxWindow* screen) {
#ifdef __WXGTK__
  screen->Bind(wxEVT_DESTROY, [screen](wxWindowDestroyEvent& event) {
    event.Skip();
    if (event.GetEventObject() != screen) return;
    wxWindow* top = wxGetTopLevelParent(screen);
    if (!top || top == screen || top->IsBeingDeleted() || !top->m_wxwindow) return;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top->GetHandle()));
    if (!focus || !gtk_widget_is_ancestor(focus, static_cast<GtkWidget*>(screen->GetHandle())))
      return;
    // The window's client area holds the focus for this moment only: it is
    // no stop of the Tab order, and as an unnamed filler it is not spoken.
    GtkWidget* client = top->m_wxwindow;
    atk_object_set_role(gtk_widget_get_accessible(client), ATK_ROLE_FILLER);
    gtk_widget_set_can_focus(client, TRUE);
    gtk_widget_grab_focus(client);
    gtk_widget_set_can_focus(client, FALSE);
    // A screen reader drops a focus change that a newer one overtakes in its
    // queue; this short pause lets it take in this one before the next
    // screen takes the focus.
    g_usleep(100 * 1000);
  });
#else
  (void)screen;
#endif
}

void announce_title_with_first_focus(wxWindow* chooser) {
#ifdef __WXGTK__
  auto* window = static_cast<GtkWidget*>(chooser->GetHandle());
  if (!window) return;
  atk_object_set_role(gtk_widget_get_accessible(window), ATK_ROLE_DIALOG);
  g_signal_connect(window, "map-event", G_CALLBACK(message_box_detail::take_focus), nullptr);
#else
  (void)chooser;
#endif
}

}  // namespace shell
