// Sending to a game server on the loopback interface that has stopped
// reading: the lines of one deal for 1,000 players (the board, 2,000 extra
// letters, the sentence; some 30 kB) again and again, as a flood of
// "do_start" lines makes the client send them, until the connection counts
// as lost. And the same deal to a server that reads, for comparison.
// Targets: no send holds the GUI thread for more than a millisecond or so,
// whatever the server does; the loss comes within the bound on what may
// wait.
#include "protocol.hpp"
#include "server_connection.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A loopback server that accepts one connection and, when `reading`, reads
// everything from it.
class LoopbackServer {
 public:
  explicit LoopbackServer(bool reading) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 1) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("the loopback server cannot listen");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this, reading] {
      client_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      char bytes[65536];
      while (reading && ::recv(client_, bytes, sizeof bytes, 0) > 0) {
      }
    });
  }
  ~LoopbackServer() {
    ::shutdown(client_, SHUT_RDWR);
    thread_.join();
    ::close(client_);
    ::close(listener_);
  }
  int port() const { return port_; }

 private:
  int listener_ = -1;
  std::atomic<int> client_{-1};
  int port_ = 0;
  std::thread thread_;
};

std::vector<std::string> one_deal() {
  std::vector<std::string> lines{online::relay_line("start", {"1000", std::string(240, '0')})};
  for (int letter = 0; letter < 2000; ++letter)
    lines.push_back(online::relay_line("replace", {std::string(1, static_cast<char>('a' + letter % 26))}));
  lines.push_back(online::relay_line("speak", {std::string(4000, 'x')}));
  return lines;
}

// Sends one deal's lines; returns the longest single send.
Clock::duration send_deal(online::ServerConnection& connection, const std::vector<std::string>& deal) {
  Clock::duration longest{};
  for (const std::string& line : deal) {
    const auto began = Clock::now();
    connection.send(line);
    longest = std::max(longest, Clock::now() - began);
  }
  return longest;
}

double in_ms(Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

void DealsToAServerThatStoppedReadingUntilTheLoss(benchmark::State& state) {
  const std::vector<std::string> deal = one_deal();
  double deals = 0;
  double longest_send_ms = 0;
  double longest_deal_ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    LoopbackServer server(false);
    auto connection = online::ServerConnection::open({"127.0.0.1", server.port()});
    state.ResumeTiming();
    deals = 0;
    try {
      for (;; ++deals) {
        const auto began = Clock::now();
        longest_send_ms = std::max(longest_send_ms, in_ms(send_deal(*connection, deal)));
        longest_deal_ms = std::max(longest_deal_ms, in_ms(Clock::now() - began));
      }
    } catch (const online::ConnectionLost&) {
    }
  }
  state.counters["deals_until_lost"] = deals;
  state.counters["longest_send_ms"] = longest_send_ms;
  state.counters["longest_deal_ms"] = longest_deal_ms;
}
BENCHMARK(DealsToAServerThatStoppedReadingUntilTheLoss)->Unit(benchmark::kMillisecond)->Iterations(3);

void OneDealToAServerThatReads(benchmark::State& state) {
  const std::vector<std::string> deal = one_deal();
  LoopbackServer server(true);
  auto connection = online::ServerConnection::open({"127.0.0.1", server.port()});
  double longest_send_ms = 0;
  for (auto _ : state) {
    longest_send_ms = std::max(longest_send_ms, in_ms(send_deal(*connection, deal)));
    connection->flush();
  }
  state.counters["longest_send_ms"] = longest_send_ms;
}
BENCHMARK(OneDealToAServerThatReads)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
