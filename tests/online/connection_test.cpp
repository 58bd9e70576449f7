// The socket behind lorekeep::Connection, against the relay server and
// against a listener that never reads.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "lorekeep.hpp"
#include "online_client.hpp"
#include "protocol.hpp"
#include "relay_server.hpp"
#include "server_connection.hpp"

namespace {

using online::ConnectionLost;
using online::ServerConnection;
using std::chrono::milliseconds;

// Collects pieces until `wanted` appears, for at most five seconds. On a time-out it returns what
// it has, so the caller's comparison fails and shows it; a ConnectionLost passes through to the
// caller.
std::string receive_until(lorekeep::Connection& connection, const std::string& wanted) {
  std::string got;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (got.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < until) {
    got += connection.receive();
    std::this_thread::sleep_for(milliseconds(5));
  }
  return got;
}

// Asks `done` once more after the loop, so a condition that comes true during the last sleep still
// counts.
bool eventually(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(milliseconds(5));
  return done();
}

class ConnectionTest : public ::testing::Test {
 protected:
  // Logging in through connect_to_server leaves the socket in the process-wide state; the reset
  // keeps it from reaching the next test.
  void TearDown() override { lorekeep::state() = lorekeep::State{}; }
  online::ServerAddress address() const { return {"127.0.0.1", server.port()}; }
  test_support::RelayServer server;
};

// The name holds a two-byte UTF-8 letter, and the server must hear those same bytes. The "?>"
// prefix marks a line from a client that had no name yet.
TEST_F(ConnectionTest, LogsInByNameInUtf8AndKeepsWhatTheServerSendsAtOnce) {
  lorekeep::state().username = "Zo\xC3\xAB";
  online::connect_to_server(address());
  auto connection = lorekeep::state().socket;
  ASSERT_TRUE(connection);
  ASSERT_TRUE(eventually([&] { return server.heard_line("?> login Zo\xC3\xAB"); }));
  server.push("Zo\xC3\xAB", "speak|welcome");
  // Gives the pushed line time to arrive before anything reads, so the first receive has to find
  // data that was already waiting.
  std::this_thread::sleep_for(milliseconds(50));
  EXPECT_EQ(receive_until(*connection, "\r\n"), "speak|welcome\r\n");
  // With nothing pending, receive returns an empty string at once rather than failing.
  EXPECT_EQ(connection->receive(), "");
}

TEST_F(ConnectionTest, ALongLineGoesOutWhole) {
  auto connection = ServerConnection::open(address());
  // Logging in first makes the server record the next line under "Quill>".
  connection->send("login Quill");
  // Three mebibytes, 3,145,728 characters, more than one write to a socket can be relied on to
  // take.
  const std::string text(3 << 20, 'x');
  connection->send("chat " + text);
  EXPECT_TRUE(eventually([&] { return server.heard_line("Quill> chat " + text); }));
}

// The first receive to notice the loss throws, and the connection stays lost: later sends and
// receives throw as well.
TEST_F(ConnectionTest, AClosedServerIsALostConnection) {
  auto connection = ServerConnection::open(address());
  server.stop();
  EXPECT_THROW(receive_until(*connection, "never"), ConnectionLost);
  EXPECT_THROW(connection->send("nextturn"), ConnectionLost);
  EXPECT_THROW(connection->receive(), ConnectionLost);
}

// Closing from this side differs from losing the server: receive returns nothing without throwing,
// while send still throws.
TEST_F(ConnectionTest, AfterClosingNothingIsReceivedAndNothingSent) {
  auto connection = ServerConnection::open(address());
  connection->close();
  EXPECT_EQ(connection->receive(), "");
  EXPECT_THROW(connection->send("who"), ConnectionLost);
  EXPECT_TRUE(eventually([&] { return server.connected() == 0; }));
}

// A loopback listener that never accepts; `fill` connections wait in its
// queue, so that the next connect gets no answer.
class SilentListener {
 public:
  // Binds to port zero and reads back the port the system chose, then queues the filling
  // connections.
  explicit SilentListener(int fill) {
    descriptor_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(descriptor_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(descriptor_, 0);
    socklen_t length = sizeof address;
    ::getsockname(descriptor_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    for (int i = 0; i < fill; ++i) {
      // Non-blocking, so connect returns at once even when the queue is already full and no answer
      // will come.
      const int waiting = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      ::connect(waiting, reinterpret_cast<sockaddr*>(&address), sizeof address);
      // The sockets stay open until the destructor, since closing one early could free its place
      // in the queue.
      waiting_.push_back(waiting);
    }
    std::this_thread::sleep_for(milliseconds(50));
  }
  ~SilentListener() {
    for (int waiting : waiting_) ::close(waiting);
    ::close(descriptor_);
  }
  int port() const { return port_; }

 private:
  int descriptor_ = -1;
  int port_ = 0;
  std::vector<int> waiting_;
};

TEST(Connect, FailsForARefusedPortAnUnknownHostAndAServerThatDoesNotAnswer) {
  int port = 0;
  {
    // The server lives only long enough to supply a port; once it is gone, a connect there is
    // refused.
    test_support::RelayServer gone;
    port = gone.port();
  }
  EXPECT_THROW(ServerConnection::open({"127.0.0.1", port}), ConnectionLost);
  EXPECT_THROW(ServerConnection::open({"", 8007}), ConnectionLost);
  // The connect gives up at its time-out instead of waiting for the system's.
  SilentListener full(4);
  const auto began = std::chrono::steady_clock::now();
  EXPECT_THROW(ServerConnection::open({"127.0.0.1", full.port()}, milliseconds(300)), ConnectionLost);
  // The limit given is 300 milliseconds; the five-second bound leaves room for a slow machine
  // while still catching a connect that ignores it.
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
}

// The system completes the connection without an accept, so opening succeeds. Nobody reads, so the
// buffers fill and a send must give up after its 200 milliseconds.
TEST(Send, GivesUpWhenTheServerTakesNoMoreOfALine) {
  SilentListener listener(0);
  auto connection =
      ServerConnection::open({"127.0.0.1", listener.port()}, milliseconds(2000), milliseconds(200));
  const std::string line(1 << 20, 'y');
  bool lost = false;
  // At one mebibyte a line this offers up to 200 MiB, far beyond what the socket buffers hold, and
  // the bound keeps the loop finite.
  for (int sent = 0; sent < 200 && !lost; ++sent) {
    try {
      connection->send(line);
    } catch (const ConnectionLost&) {
      lost = true;
    }
  }
  EXPECT_TRUE(lost);
  EXPECT_THROW(connection->send("who"), ConnectionLost);
}

}  // namespace
