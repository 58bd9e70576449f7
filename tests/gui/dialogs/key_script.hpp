// Plays a user's keys and clicks into whichever modal dialog is open, one
// step per timer tick, while the test sits in ShowModal. With no window
// manager the dialog is given the X focus first.
#pragma once

#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace gui_test {

struct Step {
  enum class Kind { key, text, click, look } kind;
  int code = 0;       // key code, or button id for a click
  std::string text;   // typed text
  int modifiers = wxMOD_NONE;
  std::function<void(wxDialog&)> look_at = {};  // checks the open dialog
};

inline Step key(int code, int modifiers = wxMOD_NONE) {
  return {Step::Kind::key, code, {}, modifiers};
}
inline Step type(std::string text) { return {Step::Kind::text, 0, std::move(text)}; }
inline Step click(int button_id) { return {Step::Kind::click, button_id, {}}; }
inline Step look(std::function<void(wxDialog&)> check) {
  return {Step::Kind::look, 0, {}, wxMOD_NONE, std::move(check)};
}
inline std::vector<Step> keys(int code, int times) { return std::vector<Step>(times, key(code)); }

inline wxDialog* open_modal_dialog() {
  for (wxWindow* window : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<wxDialog*>(window);
    if (dialog && dialog->IsModal() && dialog->IsShown()) return dialog;
  }
  return nullptr;
}

inline bool focus_is_inside(wxWindow* dialog) {
  wxWindow* focus = wxWindow::FindFocus();
  return focus && wxGetTopLevelParent(focus) == dialog;
}

class KeyScript : public wxTimer {
 public:
  // Gives up after `limit_ms`, ending the dialog with wxID_ABORT so that a
  // dialog that ignores the keys fails the test instead of hanging it.
  explicit KeyScript(std::vector<Step> steps, int limit_ms = 15000)
      : steps_(std::move(steps)), ticks_left_(limit_ms / tick_ms) {
    Start(tick_ms);
  }

  bool timed_out() const { return timed_out_; }

  void Notify() override {
    wxDialog* dialog = open_modal_dialog();
    if (--ticks_left_ <= 0) return give_up(dialog);
    if (!dialog) return;
    if (!dialog->IsActive() || !focus_is_inside(dialog)) {
      gtk_window_present(GTK_WINDOW(dialog->GetHandle()));
      settle_ticks_ = 2;
      return;
    }
    // The focus widget hears its focus-in a moment after the window does.
    if (settle_ticks_ > 0) {
      --settle_ticks_;
      return;
    }
    if (next_ < steps_.size()) play(steps_[next_++], dialog);
  }

 private:
  static constexpr int tick_ms = 100;

  void give_up(wxDialog* dialog) {
    timed_out_ = true;
    Stop();
    if (dialog) dialog->EndModal(wxID_ABORT);
  }

  void play(const Step& step, wxDialog* dialog) {
    switch (step.kind) {
      case Step::Kind::key:
        sim_.Char(step.code, step.modifiers);
        break;
      case Step::Kind::text:
        sim_.Text(step.text.c_str());
        break;
      case Step::Kind::click:
        if (wxWindow* button = dialog->FindWindow(step.code)) {
          sim_.MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
          sim_.MouseClick();
        }
        break;
      case Step::Kind::look:
        step.look_at(*dialog);
        break;
    }
  }

  std::vector<Step> steps_;
  std::size_t next_ = 0;
  int ticks_left_;
  bool timed_out_ = false;
  int settle_ticks_ = 2;
  wxUIActionSimulator sim_;
};

inline std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace gui_test
