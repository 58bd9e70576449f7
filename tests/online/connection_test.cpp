// The socket behind lorekeep::Connection, against the relay server and
// against a listener that never reads.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lorekeep.hpp"
#include "online_client.hpp"
#include "paired_connection.hpp"
#include "protocol.hpp"
#include "relay_server.hpp"
#include "server_connection.hpp"

namespace {

using online::ConnectionLost;
using online::ServerConnection;
using online_test::PairedConnection;
using online_test::SendClock;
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
  connection->send("login Quill");
  const std::string text(3 << 20, 'x');
  connection->send("chat " + text);
  EXPECT_TRUE(eventually([&] {
    connection->flush();
    return server.heard_line("Quill> chat " + text);
  }));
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

// A send is made on the GUI thread, so it never waits for a server that
// reads nothing: what the socket does not take waits in the connection,
// until too much of it does.
TEST(Send, NeverWaitsAndGivesUpWhenTheServerTakesNoMoreOfALine) {
  SilentListener listener(0);
  auto connection = ServerConnection::open({"127.0.0.1", listener.port()});
  const std::string line(1 << 20, 'y');
  bool lost = false;
  const auto began = std::chrono::steady_clock::now();
  for (int sent = 0; sent < 200 && !lost; ++sent) {
    try {
      connection->send(line);
    } catch (const ConnectionLost&) {
      lost = true;
    }
  }
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1));
  EXPECT_TRUE(lost);
  EXPECT_THROW(connection->send("who"), ConnectionLost);
}

// The server reads in small pieces while more lines are sent: every line
// reaches it whole and in the order sent, none overtaking the one the
// socket took only part of.
TEST(Send, LinesWaitingForTheSocketGoOutWholeAndInOrder) {
  PairedConnection pair;
  std::string sent = pair.fill();
  for (int line = 0; line < 60; ++line) {
    const std::string text =
        "send speak|" + std::to_string(line) + std::string(line * 997 % 20000, static_cast<char>('a' + line % 26));
    pair.connection->send(text);
    sent += text + "\n";
  }
  ASSERT_GT(pair.connection->waiting(), 0u);
  std::string heard;
  for (int read = 0; read < 100000 && heard.size() < sent.size(); ++read) {
    heard += pair.read_at_server(1000);
    if (read % 50 == 0) {
      const std::string text = "chat later " + std::to_string(read);
      pair.connection->send(text);
      sent += text + "\n";
    }
    pair.connection->flush();
  }
  EXPECT_EQ(pair.connection->waiting(), 0u);
  EXPECT_TRUE(heard == sent) << "heard " << heard.size() << " of " << sent.size() << " bytes";
}

// Once the socket takes nothing more, a send that leaves more than 1 MiB
// waiting loses the connection, and only such a send does.
TEST(Send, MoreThanAMebibyteWaitingIsALostConnection) {
  PairedConnection pair;
  pair.fill();
  const std::string line(100'000, 'z');
  bool lost = false;
  for (int sent = 0; sent < 30 && !lost; ++sent) {
    const std::size_t waiting = pair.connection->waiting();
    try {
      pair.connection->send(line);
      EXPECT_LE(pair.connection->waiting(), std::size_t{1} << 20);
    } catch (const ConnectionLost&) {
      lost = true;
      EXPECT_GT(waiting + line.size() + 1, std::size_t{1} << 20);
    }
  }
  EXPECT_TRUE(lost);
  EXPECT_EQ(pair.connection->waiting(), 0u);
  EXPECT_THROW(pair.connection->send("who"), ConnectionLost);
  EXPECT_THROW(pair.connection->flush(), ConnectionLost);
  EXPECT_THROW(pair.connection->receive(), ConnectionLost);
}

// Leaving an online game sends its "quit" line and closes at once: what
// waits gets one last try that does not wait, so the line goes out when
// the socket has room for it by then; what still has none is dropped.
TEST(Send, ClosingTriesOnceMoreWhatWaitsAndDoesNotWait) {
  for (bool room : {true, false}) {
    SCOPED_TRACE(room ? "room for what waits" : "no room");
    PairedConnection pair;
    const std::string sent = pair.fill() + "send quit|\n";
    pair.connection->send("send quit|");
    std::string heard = room ? pair.read_at_server() : "";
    const auto began = std::chrono::steady_clock::now();
    pair.connection->close();
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1));
    heard += pair.read_at_server();
    if (room)
      EXPECT_TRUE(heard == sent) << "heard " << heard.size() << " of " << sent.size() << " bytes";
    else
      EXPECT_TRUE(heard.size() < sent.size() && sent.starts_with(heard));
    EXPECT_TRUE(pair.server_sees_the_end());
  }
}

// A line that has waited 5 s for the socket loses the connection, counted
// from when the oldest line still waiting was sent, also when nothing more
// is sent.
TEST(Send, ALineWaitingFiveSecondsIsALostConnection) {
  using std::chrono::seconds;
  struct Case {
    const char* what;
    std::function<void(PairedConnection&, SendClock&)> before;
    std::optional<std::chrono::milliseconds> lost_at;
  };
  const std::vector<Case> cases{
      {"the server reads nothing", nullptr, seconds(5)},
      {"what waited went out at 4 s, and a later line was taken at once",
       [](PairedConnection& pair, SendClock& clock) {
         clock.now += seconds(4);
         pair.read_at_server();
         pair.connection->flush();
         ASSERT_EQ(pair.connection->waiting(), 0u);
         pair.connection->send("nextturn");
         ASSERT_EQ(pair.connection->waiting(), 0u);
       },
       std::nullopt},
      {"the first line went out at 4 s, the one behind it, sent at 3 s, in part",
       [](PairedConnection& pair, SendClock& clock) {
         clock.now += seconds(3);
         const std::string behind(200'000, 'b');
         pair.connection->send(behind);
         clock.now += seconds(1);
         while (pair.connection->waiting() > behind.size()) {
           pair.read_at_server();
           pair.connection->flush();
         }
         ASSERT_GT(pair.connection->waiting(), 0u);
       },
       seconds(3 + 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SendClock clock;
    const auto start = clock.now;
    PairedConnection pair(clock.limits());
    pair.fill();
    if (c.before) c.before(pair, clock);
    if (!c.lost_at) {
      clock.now = start + seconds(60);
      EXPECT_NO_THROW(pair.connection->flush());
      continue;
    }
    clock.now = start + *c.lost_at - milliseconds(1);
    EXPECT_NO_THROW(pair.connection->flush());
    clock.now = start + *c.lost_at;
    EXPECT_THROW(pair.connection->flush(), ConnectionLost);
    EXPECT_THROW(pair.connection->send("who"), ConnectionLost);
  }
}

}  // namespace
