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
  // Repaints the window; the window supplies it and posts it to the GUI
  // thread, behind the cell writes posted before it.
  using Refresher = std::function<void()>;
  virtual ~CellWriterSlot() = default;
  // Set by the board screen when it shows its grid, cleared (with an empty
  // function) when the grid goes. Safe to call while workers write.
  virtual void set_cell_writer(CellWriter writer) = 0;
  // Set and cleared with the cell writer.
  virtual void set_refresher(Refresher refresher) = 0;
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
  // Dropped while no refresher is set, as a cell write is without a grid.
  void refresh() override;

  void set_cell_writer(CellWriter writer) override;
  void set_refresher(Refresher refresher) override;

 private:
  Speech& speech_;
  SoundPlayer& player_;
  std::mutex writer_mutex_;
  CellWriter cell_writer_;
  Refresher refresher_;
};

}  // namespace shell
