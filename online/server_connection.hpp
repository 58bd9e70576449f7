// The TCP connection to the game server behind lorekeep::Connection.
#pragma once

#include "lorekeep.hpp"
#include "outgoing_lines.hpp"
#include "server_address.hpp"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace online {

// The connection is gone: the server closed it, it failed, or the server
// took too little of what was sent for too long.
class ConnectionLost : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How much may wait for a server that reads slowly or not at all before
// the connection counts as lost, and the clock that ages it (tests bring
// their own).
struct SendLimits {
  using Clock = std::chrono::steady_clock;
  std::size_t most_waiting = std::size_t{1} << 20;
  std::chrono::milliseconds longest_wait{5000};
  std::function<Clock::time_point()> now = Clock::now;
};

class ServerConnection final : public lorekeep::Connection {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds connect_time{10};

  // Connects over IPv4, giving up after `timeout`; throws ConnectionLost
  // when the name does not resolve or no address accepts in time.
  static std::shared_ptr<ServerConnection> open(const ServerAddress& address,
                                                std::chrono::milliseconds timeout = connect_time,
                                                SendLimits limits = {});
  // Takes over `descriptor`, a connected stream socket, and closes it in
  // the end.
  static std::shared_ptr<ServerConnection> over(int descriptor, SendLimits limits = {});

  ~ServerConnection() override;
  ServerConnection(const ServerConnection&) = delete;
  ServerConnection& operator=(const ServerConnection&) = delete;

  // Queues one client line (framed as client_line does) behind what waits
  // and hands the socket as much as it takes at once; never waits for it.
  // Throws ConnectionLost when the connection is closed or lost, or is lost
  // now because more than the limit waits or the oldest of it has waited
  // too long; it stays lost from then on.
  void send(std::string_view line) override;
  // Hands the socket as much of what waits as it takes at once, and loses
  // the connection as send does when too much waits or for too long.
  void flush() override;
  // What has arrived, at most receive_size bytes, or nothing; never
  // blocks. Throws ConnectionLost once the server has closed the
  // connection, it failed or it was lost; after close() it quietly gives
  // nothing.
  std::string receive() override;
  // Closes the connection; what is sent later fails, what is received is
  // nothing. What still waits gets one last try that does not wait, so a
  // line sent just before (the player's leaving) is not dropped while the
  // socket has room for it.
  void close() override;

  // The bytes that wait for the socket.
  std::size_t waiting() const;

 private:
  ServerConnection(int descriptor, SendLimits limits) : descriptor_(descriptor), limits_(std::move(limits)) {}
  [[noreturn]] void lose(const std::string& why);
  void require_open() const;
  void write_waiting();
  void check_what_waits();

  mutable std::mutex mutex_;
  int descriptor_;
  SendLimits limits_;
  OutgoingLines outgoing_;
  std::atomic<bool> closed_{false};
  bool lost_ = false;
};

}  // namespace online
