// Answers the toolkit's file and folder choosers as a player does.
#pragma once

#include <gtk/gtk.h>
#include <wx/timer.h>

#include <string>
#include <utility>

#include "shown_windows.hpp"

namespace window_test {

// Answers the shown file or folder chooser `widget` with `path`, or cancels
// it when `path` is empty; true once it is answered. GTK takes a chosen
// name in a while, so a chooser that does not hold `path` yet is given it
// and answered on a later call.
inline bool answer_chooser(GtkWidget* widget, const std::string& path) {
  if (path.empty()) {
    gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL);
    return true;
  }
  auto* chooser = GTK_FILE_CHOOSER(widget);
  gchar* chosen = gtk_file_chooser_get_filename(chooser);
  const bool holds_path = chosen && path == chosen;
  g_free(chosen);
  if (holds_path)
    gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_ACCEPT);
  else
    gtk_file_chooser_set_filename(chooser, path.c_str());
  return holds_path;
}

// Answers the file chooser (or the folder chooser) with `path`, as a
// player picking the file or folder, or cancels it when `path` is empty.
// GTK takes a chosen name in a while, so the answer waits until the
// chooser holds it.
class FileChooser {
 public:
  explicit FileChooser(std::string path) : path_(std::move(path)) {
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { answer(); });
    timer_.Start(30);
  }
  const std::string& title() const { return title_; }

 private:
  void answer() {
    for_each_shown_window(GTK_TYPE_FILE_CHOOSER_DIALOG, [this](GtkWidget* widget) {
      title_ = gtk_window_get_title(GTK_WINDOW(widget));
      answer_chooser(widget, path_);
    });
  }

  std::string path_;
  std::string title_;
  wxTimer timer_;
};

}  // namespace window_test
