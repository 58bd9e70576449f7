// The settings screen, saving the settings, and the end of the window,
// which is the one place the settings file is written.
#include <wx/button.h>

#include <string>

#include "accessibility.hpp"
#include "deferred_call.hpp"
#include "lorekeep.hpp"
#include "main_window.hpp"
#include "message_box.hpp"
#include "settings_file.hpp"

namespace shell {

inline constexpr const char* username_required =
    "The username field is required. It is what you will show up as on online games. Try to "
    "make it unique, otherwise your scores could get mixed up.";

void Mywin::settings() {
  panel = make_screen_panel();
  // "American" starts current whatever the choice is: the screen does not
  // show the choice in use.
  dicts = make_menu(panel, "What dictionary would you like to use?",
                    "What dictionary would you like to use?", {"American", "British"});
  t1 = new wxTextCtrl(panel, wxID_ANY);
  set_accessible_name(t1, "Your username.");
  {
    auto guard = lorekeep::hold();
    t1->ChangeValue(wxString::FromUTF8(lorekeep::state().username));
  }
  auto* save = new wxButton(panel, wxID_ANY, "Save.");
  // Saving destroys the button's own panel, so it waits until the press has
  // been handled.
  save->Bind(wxEVT_BUTTON,
             [this](wxCommandEvent&) { call_after(this, [this] { savesettings(); }); });
  arrange_in_row(panel, {dicts, t1, save});
  showpanel(panel);
}

void Mywin::savesettings() {
  if (closing_ || !t1 || !dicts) return;
  const wxString name = t1->GetValue();
  if (name.empty()) {
    message_box(username_required, "Oh no!", wxOK | wxICON_INFORMATION, nullptr);
    return;
  }
  {
    auto guard = lorekeep::hold();
    auto& g = lorekeep::state();
    if (auto choice = current_row(dicts)) g.dict = choice->utf8_string();
    g.username = name.utf8_string();
  }
  if (panel) panel->Destroy();
  reload_dictionary();
}

void Mywin::endit() {
  if (closing_) return;
  closing_ = true;
  leave_game();
  if (timer) timer->Stop();
  try {
    Settings values;
    {
      auto guard = lorekeep::hold();
      values = {lorekeep::state().username, lorekeep::state().dict};
    }
    write_settings(settings_file_, values);
  } catch (...) {
  }
  Destroy();
}

}  // namespace shell
