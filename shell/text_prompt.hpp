// The one-line text prompt: a question above a field, with OK and Cancel.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

#include <string>

class wxTextCtrl;

namespace shell {

class MyDialog : public wxDialog {
 public:
  // `title` is accepted and left unused: the prompt is announced by its
  // caption, so the title bar stays empty.
  MyDialog(wxWindow* parent, const wxString& title, const wxString& caption);

  // Puts `value` into the field with all of it selected, so typing replaces it.
  void SetValue(const wxString& value);
  wxString GetValue() const;

  wxTextCtrl* input = nullptr;  // owned by the dialog
};

// Asks `msg` in a modal prompt with no parent and returns what the field
// holds when it closes. OK, Cancel, Escape and closing are not told apart:
// the callers treat an empty answer as "nothing".
std::string ask(const std::string& msg, const std::string& default_value = "");

}  // namespace shell
