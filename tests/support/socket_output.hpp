// A recording Output that also sends each line on the connection of the
// shared state in place, as the game's own Output does online.
#pragma once

#include "lorekeep.hpp"
#include "recording_output.hpp"

#include <memory>
#include <stdexcept>
#include <string_view>

namespace test_support {

class SocketOutput final : public RecordingOutput {
 public:
  void send(std::string_view line) override {
    RecordingOutput::send(line);
    std::shared_ptr<lorekeep::Connection> connection;
    {
      auto held = lorekeep::hold();
      connection = lorekeep::state().socket;
    }
    if (!connection) throw std::runtime_error("not connected");
    connection->send(line);
  }
};

}  // namespace test_support
