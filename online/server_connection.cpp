/*
 * Runs a non-blocking TCP socket to the game server, with a queue for what the socket does not
 * take at once. send and flush both write from the queue's head and then check its size and age,
 * so a rest that waits moves on only at a later call. One mutex guards the queue, the state and
 * the use of the descriptor. A lost connection keeps its descriptor until close or the destructor;
 * a closed one has given it up.
 */
#include "server_connection.hpp"

#include "protocol.hpp"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace online {

namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

int milliseconds_until(ServerConnection::Clock::time_point deadline) {
  // A deadline that has passed gives 0, because poll takes a negative timeout as a wait without
  // end.
  const auto left = duration_cast<milliseconds>(deadline - ServerConnection::Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// Waits until `descriptor` is ready for `events` or the deadline passes.
bool wait_for(int descriptor, short events, ServerConnection::Clock::time_point deadline) {
  // The time left is worked out anew each round, so repeated signals cannot stretch the wait.
  for (;;) {
    pollfd watched{descriptor, events, 0};
    const int ready = ::poll(&watched, 1, milliseconds_until(deadline));
    if (ready > 0) return true;
    if (ready == 0) return false;
    if (errno != EINTR) return false;
  }
}

// One address, non-blocking from the start; -1 when it does not accept.
int connect_one(const addrinfo& address, ServerConnection::Clock::time_point deadline) {
  const int descriptor = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                  address.ai_protocol);
  if (descriptor < 0) return -1;
  bool connected = ::connect(descriptor, address.ai_addr, address.ai_addrlen) == 0;
  if (!connected && errno == EINPROGRESS && wait_for(descriptor, POLLOUT, deadline)) {
    // Becoming writable only says that the attempt is over; SO_ERROR tells whether it succeeded
    // or, for instance, was refused.
    int error = 0;
    socklen_t length = sizeof error;
    connected = ::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
  }
  // The descriptor now belongs to the caller.
  if (connected) return descriptor;
  ::close(descriptor);
  return -1;
}

}  // namespace

std::shared_ptr<ServerConnection> ServerConnection::open(const ServerAddress& address,
                                                         std::chrono::milliseconds timeout,
                                                         SendLimits limits) {
  // One deadline for the whole attempt: if the first address stays silent for 4 of 10 seconds, 6
  // are left for the others.
  const auto deadline = Clock::now() + timeout;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(address.port);
  if (::getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found) != 0 || !found)
    throw ConnectionLost("the game server's name does not resolve");
  int descriptor = -1;
  for (addrinfo* each = found; each && descriptor < 0; each = each->ai_next)
    descriptor = connect_one(*each, deadline);
  ::freeaddrinfo(found);
  if (descriptor < 0) throw ConnectionLost("the game server does not answer");
  return over(descriptor, std::move(limits));
}

std::shared_ptr<ServerConnection> ServerConnection::over(int descriptor, SendLimits limits) {
  // The constructor is private, so make_shared could not call it.
  return std::shared_ptr<ServerConnection>(new ServerConnection(descriptor, std::move(limits)));
}

ServerConnection::~ServerConnection() {
  // After close() the number may already belong to another open file. Lines that still wait are
  // dropped here, without the last try close() makes.
  if (!closed_.load()) ::close(descriptor_);
}

void ServerConnection::lose(const std::string& why) {
  // Callers hold mutex_. The state is set before the throw, so later calls fail too.
  lost_ = true;
  outgoing_.clear();
  throw ConnectionLost(why);
}

void ServerConnection::require_open() const {
  if (closed_.load() || lost_) throw ConnectionLost("the connection to the server is closed");
}

// The GUI thread sends: a server that reads slowly or not at all must not
// hold it, so what the socket does not take at once waits here, in order.
void ServerConnection::send(std::string_view text) {
  const std::string line = client_line(text);
  std::lock_guard lock(mutex_);
  require_open();
  outgoing_.append(line, limits_.now());
  // Written before the check, so only what the socket refused counts against the limits.
  write_waiting();
  check_what_waits();
}

void ServerConnection::flush() {
  std::lock_guard lock(mutex_);
  // After close() a flush does nothing, while a lost connection throws.
  if (closed_.load()) return;
  if (lost_) throw ConnectionLost("the connection to the server is lost");
  write_waiting();
  check_what_waits();
}

void ServerConnection::write_waiting() {
  while (!outgoing_.empty()) {
    // Fetched anew each round, as taken() may move or clear the bytes it points into.
    const std::string_view head = outgoing_.head();
    // MSG_NOSIGNAL turns a write to a vanished peer into an error return; SIGPIPE would by default
    // end the process.
    const ssize_t wrote = ::send(descriptor_, head.data(), head.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (wrote > 0) {
      outgoing_.taken(static_cast<std::size_t>(wrote));
    } else if (wrote < 0 && errno == EINTR) {
      continue;
    } else if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return;
    } else {
      lose(std::string("a line could not be sent: ") + std::strerror(errno));
    }
  }
}

void ServerConnection::check_what_waits() {
  // Exactly most_waiting bytes may wait; one more loses the connection.
  if (outgoing_.size() > limits_.most_waiting) lose("the server takes too little of what is sent");
  // oldest() reads the first queued line, so the queue must not be empty.
  if (!outgoing_.empty() && limits_.now() - outgoing_.oldest() >= limits_.longest_wait)
    lose("a line has waited too long for the server to take it");
}

std::string ServerConnection::receive() {
  std::lock_guard lock(mutex_);
  if (closed_.load()) return {};
  if (lost_) throw ConnectionLost("the connection to the server is lost");
  std::string bytes(receive_size, '\0');
  const ssize_t got = ::recv(descriptor_, bytes.data(), bytes.size(), MSG_DONTWAIT);
  if (got > 0) {
    bytes.resize(static_cast<std::size_t>(got));
    return bytes;
  }
  // The buffer is not empty, so 0 can only mean the end of the stream.
  if (got == 0) lose("the server closed the connection");
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return {};
  lose(std::string("receiving failed: ") + std::strerror(errno));
}

void ServerConnection::close() {
  std::lock_guard lock(mutex_);
  // A second call stops here, so the descriptor is closed only once.
  if (closed_.exchange(true)) return;
  if (!lost_) {
    // A failure here must not leave close(), or the descriptor would stay open.
    try {
      write_waiting();
    } catch (const ConnectionLost&) {
      // Closing anyway.
    }
  }
  outgoing_.clear();
  ::close(descriptor_);
}

std::size_t ServerConnection::waiting() const {
  std::lock_guard lock(mutex_);
  return outgoing_.size();
}

}  // namespace online
