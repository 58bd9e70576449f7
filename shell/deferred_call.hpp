// Calls that wait until the event being handled is over, for handlers that
// destroy the control whose event they answer (every screen change does).
#pragma once

#include <wx/event.h>

#include <functional>
#include <utility>

namespace shell {

// Runs `call` from `target`'s queue. wx hands an exception from a queued
// call on through GTK's C code instead of to the application, so one that
// escapes `call` is dropped here: it ends that call only, as it would end
// any other event handler, and the game goes on.
inline void call_after(wxEvtHandler* target, std::function<void()> call) {
  target->CallAfter([call = std::move(call)] {
    try {
      call();
    } catch (...) {
    }
  });
}

}  // namespace shell
