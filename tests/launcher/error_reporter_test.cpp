/*
 * Checks what the error reporter records and what reaches a web server when it posts. A listener
 * on the loopback interface plays the server: a test hands its endpoint to the reporter, takes at
 * most one request from it and splits the form body back into plain fields. Capturing and sending
 * are tested apart, since logging alone must put nothing on the wire. Where a request is expected,
 * the listener has to run on a second thread while the test's own thread posts.
 */
#include "error_reporter.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <map>
#include <optional>
#include <string>

namespace {

using launcher::ErrorReporter;
using ::testing::HasSubstr;

// A one-request HTTP server on the loopback interface.
class LoopbackListener {
 public:
  // Leaves the port at zero, so the system picks a free one, and getsockname reads it back. The
  // chained conditions run in order and stop at the first failure.
  LoopbackListener() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (socket_ < 0 || bind(socket_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(socket_, 1) != 0 ||
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      throw std::runtime_error("cannot listen on the loopback interface");
    port_ = ntohs(address.sin_port);
  }
  ~LoopbackListener() { close(socket_); }

  std::string endpoint() const { return "http://127.0.0.1:" + std::to_string(port_) + "/logerrors.php"; }

  // The next request, answered with 200; nothing when none comes in time.
  std::optional<std::string> take_request(int wait_ms) {
    // Poll bounds the wait, so accept is reached only with a connection pending. A time-out (0)
    // and an error (-1) both count as no request.
    pollfd waiting{socket_, POLLIN, 0};
    if (poll(&waiting, 1, wait_ms) != 1) return std::nullopt;
    const int client = accept(socket_, nullptr, nullptr);
    std::string request;
    char buffer[4096];
    while (!complete(request)) {
      const ssize_t got = recv(client, buffer, sizeof buffer, 0);
      // The peer closed or the read failed: what came so far is returned, perhaps incomplete.
      if (got <= 0) break;
      request.append(buffer, static_cast<std::size_t>(got));
    }
    // The zero length tells the client that no body follows, so it need not wait for more.
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    // MSG_NOSIGNAL turns a client that has already gone into an error result instead of a SIGPIPE
    // that would end the test program.
    send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
    close(client);
    return request;
  }

 private:
  // With the blank line at offset 100 and a Content-Length of 20, the request is complete at 124
  // bytes. Without a length in the header the blank line ends it.
  static bool complete(const std::string& request) {
    const auto end = request.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    const auto length = request.find("Content-Length: ");
    if (length == std::string::npos || length > end) return true;
    return request.size() >= end + 4 + std::stoul(request.substr(length + 16));
  }

  int socket_;
  int port_ = 0;
};

// Turns "%26" into "&" and "+" into a space; a "%" without two characters after it is copied as it
// is.
std::string percent_decoded(const std::string& text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      plain += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      plain += text[i] == '+' ? ' ' : text[i];
    }
  }
  return plain;
}

// Splits before decoding, so an encoded "&" or "=" stays inside its value. The request must
// contain the blank line.
std::map<std::string, std::string> form_fields(const std::string& request) {
  std::map<std::string, std::string> fields;
  std::string body = request.substr(request.find("\r\n\r\n") + 4);
  std::size_t start = 0;
  while (start <= body.size()) {
    const std::size_t end = std::min(body.find('&', start), body.size());
    const std::string pair = body.substr(start, end - start);
    const std::size_t equals = pair.find('=');
    if (equals != std::string::npos) fields[pair.substr(0, equals)] = percent_decoded(pair.substr(equals + 1));
    // For "a=1&b=2" the pairs start at 0 and 4; the next start, 8, is past the size of 7 and ends
    // the loop.
    start = end + 1;
  }
  return fields;
}

TEST(ErrorReporter, CapturesEachRecordWithLevelMessageAndTraceback) {
  ErrorReporter reporter("http://127.0.0.1:9/logerrors.php", "Runewright", "1.0");
  reporter.log(ErrorReporter::Level::info, "starting");
  reporter.log(ErrorReporter::Level::error, "Error", "  frame one\n  frame two\nshell::ArchiveError: no sounds.dat");
  const std::string log = reporter.captured_log();
  EXPECT_THAT(log, HasSubstr(" INFO starting\n"));
  EXPECT_THAT(log, HasSubstr(" ERROR Error\n  frame one\n  frame two\nshell::ArchiveError: no sounds.dat\n"));
  // The search is case-sensitive, so it finds the message "Error" and not the level "ERROR".
  EXPECT_LT(log.find("starting"), log.find("Error"));
}

TEST(ErrorReporter, PostSendsNameVersionAndTheLogAsOneForm) {
  LoopbackListener listener;
  ErrorReporter reporter(listener.endpoint(), "Runewright", "1.0");
  // The ampersand, equals sign, percent sign and line break would each spoil the form if sent
  // unescaped.
  reporter.log(ErrorReporter::Level::error, "Error", "where & why = 100% \"quoted\"\nline two");
  auto request = std::async(std::launch::async, [&] { return listener.take_request(10000); });
  reporter.post();
  const auto received = request.get();
  ASSERT_TRUE(received);
  EXPECT_EQ(received->rfind("POST /logerrors.php HTTP/1.1\r\n", 0), 0u) << *received;
  const auto fields = form_fields(*received);
  EXPECT_EQ(fields.at("name"), "Runewright");
  EXPECT_EQ(fields.at("version"), "1.0");
  EXPECT_EQ(fields.at("log"), reporter.captured_log());
  EXPECT_THAT(fields.at("log"), HasSubstr("where & why = 100% \"quoted\"\nline two"));
}

// The reporter is destroyed before the listener looks, so a send from its destructor would be
// caught too.
TEST(ErrorReporter, SendsNothingUntilPosted) {
  LoopbackListener listener;
  {
    ErrorReporter reporter(listener.endpoint(), "Runewright", "1.0");
    reporter.log(ErrorReporter::Level::error, "Error", "trace");
  }
  EXPECT_EQ(listener.take_request(300), std::nullopt);
}

TEST(ErrorReporter, AFailedSendEndsQuietly) {
  std::string endpoint;
  {
    LoopbackListener closed_again;  // a port that nothing listens on afterwards
    endpoint = closed_again.endpoint();
  }
  ErrorReporter reporter(endpoint, "Runewright", "1.0");
  reporter.log(ErrorReporter::Level::error, "Error", "trace");
  EXPECT_NO_THROW(reporter.post());
  ErrorReporter nowhere("not a web address at all", "Runewright", "1.0");
  EXPECT_NO_THROW(nowhere.post());
}

}  // namespace
