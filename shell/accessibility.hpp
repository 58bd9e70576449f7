// What the screen reader calls a window. wxWindow::SetName reaches the
// screen reader on Windows only; on GTK the name has to be set on the ATK
// object of the widget that actually takes the keyboard focus.
#pragma once

#include <wx/string.h>

class wxWindow;

namespace shell {

void set_accessible_name(wxWindow* window, const wxString& name);

// When `screen` is destroyed while a control on it has the keyboard focus,
// the focus first moves to its window, which stays: a screen reader then
// still knows where it was when the next screen takes the focus, and
// announces that screen's list or field by name before its current row.
void keep_focus_in_window(wxWindow* screen);

}  // namespace shell
