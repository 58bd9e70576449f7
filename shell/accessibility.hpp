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

// Call before showing GTK's file chooser in "open" mode. It moves its file
// list's cursor to the first file as soon as the folder is read, and that
// can come before the chooser is activated: the screen reader then enters
// the chooser through that file and passes over the activation, the only
// moment a file chooser's title is said. A dialog's title is said as well
// with the first focus inside it, so the chooser is exposed as a dialog.
// It also takes the keyboard focus once it is on screen: without a window
// manager nobody else gives it.
void announce_title_with_first_focus(wxWindow* chooser);

}  // namespace shell
