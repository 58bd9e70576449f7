// Every message box of the game and of the launcher goes through here, so
// that each one reads the same way to a screen reader: it is announced by
// its caption, it takes the keyboard focus as soon as it is on screen (its
// default button holds it), its text is read with it, and Tab moves between
// its buttons only.
//
// Header only: the launcher, which must not link the game library, shows
// its box through it too.
#pragma once

#include <wx/msgdlg.h>
#include <wx/string.h>
#include <wx/window.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace shell {

namespace message_box_detail {

#ifdef __WXGTK__

// Without it GTK names the box after its icon ("Information").
inline void name_by_caption(GtkWidget* box, const wxString& caption) {
  atk_object_set_name(gtk_widget_get_accessible(box), caption.utf8_str());
}

// GTK makes a message box's text selectable, so Tab stops on it and Enter
// there answers with the default button, unheard. Not selectable, the text
// stays in the box for the screen reader but out of the Tab order.
inline void keep_text_out_of_tab_order(GtkWidget* box) {
  if (!GTK_IS_MESSAGE_DIALOG(box)) return;
  GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(box));
  GList* children = gtk_container_get_children(GTK_CONTAINER(area));
  for (GList* child = children; child; child = child->next) {
    if (!GTK_IS_LABEL(child->data)) continue;
    gtk_label_set_selectable(GTK_LABEL(child->data), FALSE);
    gtk_widget_set_can_focus(GTK_WIDGET(child->data), FALSE);
  }
  g_list_free(children);
}

// Asks for the keyboard focus. Without a window manager nobody else gives
// it, and a box that never gets it is never announced.
inline gboolean take_focus(GtkWidget* box, GdkEvent*, gpointer) {
  g_signal_handlers_disconnect_by_func(box, reinterpret_cast<gpointer>(&take_focus), nullptr);
  gtk_window_present(GTK_WINDOW(box));
  return FALSE;
}

// wx makes the GTK dialog inside ShowModal and runs it at once; this runs
// first in the dialog's own loop, before any event from the X server, so
// the box is named before it is announced and present when it is mapped.
struct Preparation {
  wxMessageDialog* dialog;
  wxString caption;
  guint source = 0;

  static gboolean run(gpointer self) {
    auto* preparation = static_cast<Preparation*>(self);
    auto* box = static_cast<GtkWidget*>(preparation->dialog->GetHandle());
    if (!box) return G_SOURCE_CONTINUE;
    preparation->source = 0;
    name_by_caption(box, preparation->caption);
    keep_text_out_of_tab_order(box);
    GdkWindow* window = gtk_widget_get_window(box);
    if (window && !(gdk_window_get_state(window) & GDK_WINDOW_STATE_WITHDRAWN))
      take_focus(box, nullptr, nullptr);
    else
      g_signal_connect(box, "map-event", G_CALLBACK(take_focus), nullptr);
    return G_SOURCE_REMOVE;
  }
};

inline int show(wxMessageDialog& dialog, const wxString& caption) {
  Preparation preparation{&dialog, caption};
  preparation.source = g_idle_add_full(G_PRIORITY_HIGH, &Preparation::run, &preparation, nullptr);
  const int answer = dialog.ShowModal();
  if (preparation.source) g_source_remove(preparation.source);
  return answer;
}

#else

inline int show(wxMessageDialog& dialog, const wxString&) { return dialog.ShowModal(); }

#endif

}  // namespace message_box_detail

// Shows a modal message box and returns the button pressed (wxOK, wxYES,
// wxNO, wxCANCEL), as wxMessageBox does; wxNO_DEFAULT in `style` makes No
// the button that has the focus and answers Enter. The box shows the icon
// that `style` names and none when it names none: left alone, the toolkit
// would give every Yes/No box the question icon.
inline int message_box(const wxString& message, const wxString& caption, long style,
                       wxWindow* parent = nullptr) {
  if (!(style & wxICON_MASK)) style |= wxICON_NONE;
  wxMessageDialog dialog(parent, message, caption, style);
  switch (message_box_detail::show(dialog, caption)) {
    case wxID_OK:
      return wxOK;
    case wxID_YES:
      return wxYES;
    case wxID_NO:
      return wxNO;
    default:
      return wxCANCEL;
  }
}

}  // namespace shell
