// The game's real Output: the screen reader's voice, the sound player, the
// server connection held in the shared state and the board grid's cells.
#pragma once

#include "output.hpp"
#include "sound.hpp"
#include "speech.hpp"

#include <functional>
#include <mutex>
#include <string>

namespace shell {

// An output whose grid writes go to a writer that the board screen gives it
// while its grid is shown.
class CellWriterSlot {
 public:
  // Writes one cell of the board grid; the window supplies it and posts the
  // write to the GUI thread.
  using CellWriter = std::function<void(int x, int y, std::string text)>;
  virtual ~CellWriterSlot() = default;
  // Set by the board screen when it shows its grid, cleared (with an empty
  // function) when the grid goes. Safe to call while workers write.
  virtual void set_cell_writer(CellWriter writer) = 0;
};

class MediaOutput : public Output, public CellWriterSlot {
 public:

  MediaOutput(Speech& speech, SoundPlayer& player);

  void speak(std::string_view text) override;
  void play(std::string_view sound) override;
  // Throws when there is no server connection.
  void send(std::string_view line) override;
  // Throws std::out_of_range for a square off the board. While no grid is
  // shown (no writer set) the write is dropped: a worker finishing after
  // the board screen has gone has nowhere to write to.
  void write_cell(int x, int y, std::string_view text) override;

  void set_cell_writer(CellWriter writer) override;

 private:
  Speech& speech_;
  SoundPlayer& player_;
  std::mutex writer_mutex_;
  CellWriter cell_writer_;
};

}  // namespace shell
