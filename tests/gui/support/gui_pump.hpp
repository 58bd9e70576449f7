// Lets the event loop run while a test waits for something to happen.
#pragma once

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <thread>

namespace gui_test {

// Handles pending events for `ms` milliseconds.
inline void pump(int ms = 50) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    wxTheApp->ProcessPendingEvents();
    wxYield();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < until);
}

// Pumps until `done` holds or `timeout_ms` passes; returns whether it held.
inline bool pump_until(const std::function<bool()>& done, int timeout_ms = 10000) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    pump(10);
  }
  return done();
}

}  // namespace gui_test
