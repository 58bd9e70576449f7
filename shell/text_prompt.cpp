/*
 * Shows a caption, a text field and OK and Cancel buttons in a dialog, and runs it modally for one
 * answer. Text enters and leaves as UTF-8 and is held as wxString in between.
 */
#include "text_prompt.hpp"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "accessibility.hpp"

namespace shell {

MyDialog::MyDialog(wxWindow* parent, const wxString& /*title*/, const wxString& caption)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  // Made before the field, so GTK labels the field by it for the screen reader.
  auto* label = new wxStaticText(this, wxID_ANY, caption);
  input = new wxTextCtrl(this, wxID_ANY);
  // This also becomes the field's minimum size, so the fitting at the end cannot shrink it below
  // 400 by 300.
  input->SetInitialSize(wxSize(400, 300));
  wxSizer* buttons = CreateButtonSizer(wxOK | wxCANCEL);

  auto* box = new wxBoxSizer(wxVERTICAL);
  box->Add(label, 0, wxALL, 5);
  box->Add(input, 1, wxEXPAND | wxALL, 5);
  if (buttons) box->Add(buttons, 0, wxEXPAND | wxALL, 5);
  SetSizerAndFit(box);
  input->SetFocus();
}

void MyDialog::SetValue(const wxString& value) {
  input->SetValue(value);
  input->SelectAll();
}

wxString MyDialog::GetValue() const { return input->GetValue(); }

std::string ask(const std::string& msg, const std::string& default_value) {
  const wxString question = wxString::FromUTF8(msg);
  MyDialog dialog(nullptr, question, question);
  set_accessible_name(&dialog, question);
  dialog.SetValue(wxString::FromUTF8(default_value));
  dialog.ShowModal();
  // Closing a modal dialog only hides it; the field stays readable until `dialog` goes out of
  // scope.
  return dialog.GetValue().utf8_string();
}

}  // namespace shell
