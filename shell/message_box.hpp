// Every message box of the game goes through here, so that each one reads
// the same way to a screen reader.
#pragma once

#include <wx/msgdlg.h>
#include <wx/string.h>
#include <wx/window.h>

namespace shell {

// Shows a modal message box and returns the button pressed (wxOK, wxYES,
// wxNO, wxCANCEL), as wxMessageBox does.
inline int message_box(const wxString& message, const wxString& caption, long style,
                       wxWindow* parent = nullptr) {
  return wxMessageBox(message, caption, style, parent);
}

}  // namespace shell
