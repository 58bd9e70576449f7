// A ServerConnection over one end of a local socket pair, the other end
// standing for the server, which reads only when the test says so. The
// client's send buffer is made small, so that the socket takes little at
// once and the rest waits in the connection.
#pragma once

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

#include "server_connection.hpp"

namespace online_test {

// A clock for the connection's limits that moves only when a test moves it.
struct SendClock {
  online::SendLimits limits() {
    return {online::SendLimits{}.most_waiting, online::SendLimits{}.longest_wait, [this] { return now; }};
  }
  online::SendLimits::Clock::time_point now{};
};

class PairedConnection {
 public:
  explicit PairedConnection(online::SendLimits limits = {}) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
      throw std::runtime_error("no socket pair");
    const int small = 16 << 10;
    ::setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    connection = online::ServerConnection::over(ends[0], std::move(limits));
    server_ = ends[1];
  }
  ~PairedConnection() { ::close(server_); }
  PairedConnection(const PairedConnection&) = delete;
  PairedConnection& operator=(const PairedConnection&) = delete;

  // What has reached the server's end, at most `most` bytes; never waits.
  std::string read_at_server(std::size_t most = std::size_t{1} << 20) {
    std::string got;
    char bytes[4096];
    while (got.size() < most) {
      const ssize_t n = ::recv(server_, bytes, std::min(sizeof bytes, most - got.size()), MSG_DONTWAIT);
      if (n <= 0) break;
      got.append(bytes, static_cast<std::size_t>(n));
    }
    return got;
  }
  // Whether the client's end is closed and everything sent has been read.
  bool server_sees_the_end() {
    char byte;
    return ::recv(server_, &byte, 1, MSG_DONTWAIT) == 0;
  }
  // Sends `bytes` from the server's end to the client.
  void write_at_server(const std::string& bytes) {
    if (::send(server_, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()))
      throw std::runtime_error("the server end takes no more");
  }
  // Sends lines of `length` bytes until something waits in the connection;
  // returns what was sent.
  std::string fill(std::size_t length = 8 << 10) {
    std::string sent;
    for (int line = 0; connection->waiting() == 0; ++line) {
      const std::string text = "chat " + std::to_string(line) + std::string(length, '.');
      connection->send(text);
      sent += text + "\n";
    }
    return sent;
  }

  std::shared_ptr<online::ServerConnection> connection;

 private:
  int server_ = -1;
};

}  // namespace online_test
