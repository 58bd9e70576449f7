// Everything the game says, plays, sends to the server or writes into the
// board grid goes through one Output, so the game's commands run and are
// tested without a screen reader, a sound card, a display or a server.
#pragma once

#include <string>
#include <string_view>

namespace shell {

class Output {
 public:
  virtual ~Output() = default;
  // Speaks through the screen reader, queued behind what it is saying.
  virtual void speak(std::string_view text) = 0;
  // Plays a member of the sounds archive, such as "ok.ogg"; returns at once.
  virtual void play(std::string_view sound) = 0;
  // Sends one line, whole, to the game server.
  virtual void send(std::string_view line) = 0;
  // Writes a text into the board grid's cell for square (x, y); the real
  // output posts it to the GUI thread.
  virtual void write_cell(int x, int y, std::string_view text) = 0;
  // Asks the window to repaint after a run of cell writes; the real output
  // posts it to the GUI thread behind those writes. Outputs without a window
  // have nothing to repaint, hence the empty default.
  virtual void refresh() {}
};

}  // namespace shell
