// Presses a player's keys in one of the toolkit's own dialogs (a message
// box, a file or folder chooser) while the game waits in it. Once a dialog
// of the given GTK type shows, it gets the X focus (there is no window
// manager to give it), and then each step runs on a timer tick of its own:
// a key, or a look at the dialog that holds the script until it passes.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "shown_windows.hpp"

namespace window_test {

class DialogKeys {
 public:
  struct Step {
    int code = 0;
    int modifiers = wxMOD_NONE;
    // Instead of a key: true once the dialog is as the next steps need.
    std::function<bool(GtkWindow*)> ready = {};
  };

  // Gives up after `limit_ms`, failing the test and closing the dialog with
  // Cancel, so that a dialog that never gets where the steps expect does
  // not hang the test.
  DialogKeys(GType type, std::vector<Step> steps, int limit_ms = 15000)
      : type_(type), steps_(std::move(steps)), ticks_left_(limit_ms / tick_ms) {
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { tick(); });
    timer_.Start(tick_ms);
  }

  // Whether every step has run.
  bool done() const { return next_ == steps_.size(); }

 private:
  static constexpr int tick_ms = 100;

  void tick() {
    if (done()) return;
    GtkWindow* dialog = shown_dialog();
    if (--ticks_left_ <= 0) return give_up(dialog);
    if (!dialog) return;
    if (!gtk_window_is_active(dialog) || !gtk_window_get_focus(dialog)) {
      gtk_window_present(dialog);
      settle_ticks_ = 2;
      return;
    }
    // The focused widget hears its focus-in a moment after the window.
    if (settle_ticks_ > 0) {
      --settle_ticks_;
      return;
    }
    const Step& step = steps_[next_];
    if (step.ready) {
      if (step.ready(dialog)) ++next_;
      return;
    }
    keys_.Char(step.code, step.modifiers);
    ++next_;
  }

  void give_up(GtkWindow* dialog) {
    ADD_FAILURE() << "the dialog's keys stopped before step " << next_ + 1 << " of " << steps_.size()
                  << (dialog ? "" : ": no dialog is shown");
    next_ = steps_.size();
    if (dialog) gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
  }

  GtkWindow* shown_dialog() const {
    GtkWindow* found = nullptr;
    for_each_shown_window(type_, [&found](GtkWidget* widget) { found = GTK_WINDOW(widget); });
    return found;
  }

  GType type_;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  int ticks_left_;
  int settle_ticks_ = 2;
  wxTimer timer_;
  wxUIActionSimulator keys_;
};

inline DialogKeys::Step key(int code, int modifiers = wxMOD_NONE) { return {code, modifiers}; }
inline DialogKeys::Step when(std::function<bool(GtkWindow*)> ready) {
  return {0, wxMOD_NONE, std::move(ready)};
}

}  // namespace window_test
