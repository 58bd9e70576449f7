#include "accessibility.hpp"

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

}  // namespace shell
