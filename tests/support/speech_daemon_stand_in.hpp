// A stand-in for speech-dispatcher on a private socket: it speaks enough of
// the daemon's line protocol for the speech library, records every text it
// is asked to say, and can be slow to answer, go away and come back.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class SpeechDaemonStandIn {
 public:
  explicit SpeechDaemonStandIn(std::filesystem::path socket) : socket_(std::move(socket)) {}
  ~SpeechDaemonStandIn() { stop(); }
  SpeechDaemonStandIn(const SpeechDaemonStandIn&) = delete;
  SpeechDaemonStandIn& operator=(const SpeechDaemonStandIn&) = delete;

  // Listens at the socket until stop().
  void start() {
    stop();
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_.c_str(), sizeof address.sun_path - 1);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0)
      throw std::runtime_error("the stand-in daemon cannot listen at " + socket_.string());
    running_ = true;
    server_ = std::thread([this] { serve(); });
  }

  // Goes away as a daemon that ends does: the connection drops and the
  // socket is gone.
  void stop() {
    running_ = false;
    release();
    if (server_.joinable()) server_.join();
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
    std::error_code ignored;
    std::filesystem::remove(socket_, ignored);
  }

  // While held, the stand-in takes connections and lines but answers none.
  void hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
  }
  void release() {
    std::lock_guard lock(mutex_);
    held_ = false;
    answer_.notify_all();
  }

  std::vector<std::string> said() const {
    std::lock_guard lock(mutex_);
    return said_;
  }
  int connections() const { return connections_; }

 private:
  void serve() {
    while (running_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (::poll(&waiting, 1, 20) <= 0) continue;
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      ++connections_;
      talk(client);
      ::close(client);
    }
  }

  // One connection, until the client quits or the stand-in stops.
  void talk(int client) {
    std::string pending, text;
    bool in_text = false;
    char chunk[4096];
    while (running_) {
      pollfd readable{client, POLLIN, 0};
      if (::poll(&readable, 1, 20) <= 0) continue;
      const ssize_t got = ::read(client, chunk, sizeof chunk);
      if (got <= 0) return;
      pending.append(chunk, static_cast<std::size_t>(got));
      for (std::size_t end; (end = pending.find("\r\n")) != std::string::npos;) {
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 2);
        if (!wait_until_answering()) return;
        if (in_text) {
          if (line == ".") {
            in_text = false;
            record(text);
            text.clear();
            answer(client, "225-" + std::to_string(said().size()) + "\r\n225 OK MESSAGE QUEUED\r\n");
          } else {
            if (!text.empty()) text += "\n";
            text += line.starts_with("..") ? line.substr(1) : line;
          }
        } else if (upper(line) == "SPEAK") {
          in_text = true;
          answer(client, "230 OK RECEIVING DATA\r\n");
        } else if (upper(line) == "QUIT") {
          answer(client, "231 HAPPY HACKING\r\n");
          return;
        } else {
          answer(client, "200 OK\r\n");
        }
      }
    }
  }

  static std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  }
  bool wait_until_answering() {
    std::unique_lock lock(mutex_);
    answer_.wait(lock, [&] { return !held_ || !running_; });
    return running_;
  }
  void record(const std::string& text) {
    std::lock_guard lock(mutex_);
    said_.push_back(text);
  }
  static void answer(int client, const std::string& reply) {
    (void)!::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
  }

  std::filesystem::path socket_;
  int listener_ = -1;
  std::atomic<bool> running_{false};
  std::atomic<int> connections_{0};
  std::thread server_;
  mutable std::mutex mutex_;
  std::condition_variable answer_;
  bool held_ = false;
  std::vector<std::string> said_;
};

}  // namespace test_support
