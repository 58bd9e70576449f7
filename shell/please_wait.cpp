// The please-wait screen: one read-only line with the message while a task
// runs on a worker thread; a 500 ms timer looks at the task's flag.

#include <exception>
#include <string>
#include <utility>

#include "dictionary.hpp"
#include "lorekeep.hpp"
#include "main_window.hpp"
#include "message_box.hpp"
#include "plain_data.hpp"

namespace shell {

void Mywin::splash(Action success_action, Action failure_action, Task launchthread,
                   const wxString& msg) {
  splashpanel = make_screen_panel();
  splasht1 = new wxTextCtrl(splashpanel, wxID_ANY, wxEmptyString, wxDefaultPosition,
                            wxDefaultSize, wxTE_READONLY);
  // The message is in the field before the screen reader knows the field:
  // text that arrives in a field it is announcing is read as a change of
  // selection instead of with the field. The field has no name: the screen
  // reader says a field's name and then its text, so the message as its
  // name would be said twice.
  splasht1->WriteText(msg);
  splasht1->SetFocus();
  arrange_in_row(splashpanel, {splasht1});
  showpanel(splashpanel);

  success = std::move(success_action);
  notsuccess = std::move(failure_action);
  okay = std::make_shared<std::atomic<int>>(0);
  timer = std::make_unique<wxTimer>(this, wxWindow::NewControlId());
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) { wait_splash(); }, timer->GetId());
  timer->Start(500, wxTIMER_CONTINUOUS);

  // The flag is stored after everything else the task did, so whoever sees
  // it set also sees the task's effects.
  workers().start([flag = okay, task = std::move(launchthread)] {
    bool succeeded = false;
    try {
      succeeded = task();
    } catch (...) {
    }
    flag->store(succeeded ? 1 : -1);
  });
}

void Mywin::wait_splash() {
  const int outcome = okay ? okay->load() : 0;
  if (closing_ || outcome == 0) return;
  timer->Stop();
  if (splashpanel) splashpanel->Destroy();
  // A copy: the action may start the next please-wait run, which replaces
  // both members while the action is still running.
  const Action action = outcome == 1 ? success : notsuccess;
  if (outcome != 1)
    message_box("Something went wrong!", "Oh no!", wxOK | wxICON_INFORMATION, nullptr);
  if (action) action();
}

bool Mywin::load_dict() {
  try {
    std::string file;
    {
      auto guard = lorekeep::hold();
      file = lorekeep::state().dict + ".dict";
    }
    sd::_DAWG.store(sd::read_file_bytes(plain_data::read_file(file)));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace shell
