/*
 * Routes speech and sounds to the objects given at construction, lines to the shared state's
 * connection, and cell writes and repaints to replaceable callbacks, which are copied under a lock
 * and called after its release.
 */
#include "media_output.hpp"

#include "lorekeep.hpp"

#include <memory>
#include <stdexcept>
#include <utility>

namespace shell {

MediaOutput::MediaOutput(Speech& speech, SoundPlayer& player) : speech_(speech), player_(player) {}

void MediaOutput::speak(std::string_view text) { speech_.speak(text); }

void MediaOutput::play(std::string_view sound) { player_.play(sound); }

void MediaOutput::send(std::string_view line) {
  // Shared ownership keeps the connection alive through the send, even if the state's socket is
  // replaced meanwhile.
  std::shared_ptr<lorekeep::Connection> connection;
  {
    auto guard = lorekeep::hold();
    connection = lorekeep::state().socket;
  }
  if (!connection) throw std::runtime_error("not connected to the game server");
  connection->send(line);
}

void MediaOutput::write_cell(int x, int y, std::string_view text) {
  // Checked before the writer is looked up, so a bad square throws even while no grid is shown.
  if (x < 0 || x >= lorekeep::board_size || y < 0 || y >= lorekeep::board_size)
    throw std::out_of_range("no board square at " + std::to_string(x) + ", " + std::to_string(y));
  CellWriter writer;
  {
    std::lock_guard lock(writer_mutex_);
    writer = cell_writer_;
  }
  if (writer) writer(x, y, std::string(text));
}

void MediaOutput::set_cell_writer(CellWriter writer) {
  std::lock_guard lock(writer_mutex_);
  cell_writer_ = std::move(writer);
}

void MediaOutput::refresh() {
  Refresher refresher;
  {
    std::lock_guard lock(writer_mutex_);
    refresher = refresher_;
  }
  // A refresher cleared after the copy was taken can still run this once.
  if (refresher) refresher();
}

void MediaOutput::set_refresher(Refresher refresher) {
  std::lock_guard lock(writer_mutex_);
  refresher_ = std::move(refresher);
}

}  // namespace shell
