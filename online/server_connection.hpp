// The TCP connection to the game server behind lorekeep::Connection.
#pragma once

#include "lorekeep.hpp"
#include "server_address.hpp"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

namespace online {

// The connection is gone: the server closed it, or a line could not be
// sent (an error, or no room for it within the send time).
class ConnectionLost : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ServerConnection final : public lorekeep::Connection {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds connect_time{10};
  static constexpr std::chrono::seconds send_time{5};

  // Connects over IPv4, giving up after `timeout`; throws ConnectionLost
  // when the name does not resolve or no address accepts in time.
  // `send_timeout` bounds every later send.
  static std::shared_ptr<ServerConnection> open(const ServerAddress& address,
                                                std::chrono::milliseconds timeout = connect_time,
                                                std::chrono::milliseconds send_timeout = send_time);

  ~ServerConnection() override;
  ServerConnection(const ServerConnection&) = delete;
  ServerConnection& operator=(const ServerConnection&) = delete;

  // Sends one client line whole (framed as client_line does), waiting for
  // room for the rest of it up to send_time; throws ConnectionLost when it
  // cannot, and the connection stays lost from then on.
  void send(std::string_view line) override;
  // What has arrived, at most receive_size bytes, or nothing; never
  // blocks. Throws ConnectionLost once the server has closed the
  // connection or it failed; after close() it quietly gives nothing.
  std::string receive() override;
  // Closes the connection; what is sent later fails, what is received is
  // nothing.
  void close() override;

 private:
  ServerConnection(int descriptor, std::chrono::milliseconds send_timeout)
      : descriptor_(descriptor), send_timeout_(send_timeout) {}
  [[noreturn]] void lose(const std::string& why);

  std::mutex mutex_;
  int descriptor_;
  std::chrono::milliseconds send_timeout_;
  std::atomic<bool> closed_{false};
  bool lost_ = false;
};

}  // namespace online
