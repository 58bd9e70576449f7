// What the screen reader calls a window. wxWindow::SetName reaches the
// screen reader on Windows only; on GTK the name has to be set on the ATK
// object of the widget that actually takes the keyboard focus.
#pragma once

#include <wx/string.h>

class wxWindow;

namespace shell {

void set_accessible_name(wxWindow* window, const wxString& name);

}  // namespace shell
