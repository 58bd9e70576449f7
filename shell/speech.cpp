#include "speech.hpp"

#include <libspeechd.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <mutex>
#include <optional>
#include <utility>

namespace shell {

namespace {

// While the daemon cannot be reached the texts wait; past this many the
// oldest go, so a daemon that never comes does not fill the memory.
constexpr std::size_t most_waiting = 1000;

// A text the daemon refused on a fresh connection too is given up.
constexpr int most_attempts = 2;

struct ConnectionCloser {
  void operator()(SPDConnection* connection) const noexcept { spd_close(connection); }
};
using Connection = std::unique_ptr<SPDConnection, ConnectionCloser>;

bool address_is_standard(const std::string& chosen_socket) {
  if (!chosen_socket.empty()) return false;
  const char* chosen = std::getenv("SPEECHD_ADDRESS");
  return chosen == nullptr || *chosen == '\0';
}

// The socket a connection would go to, when it is a local one.
std::string socket_path(const std::string& unix_socket) {
  if (!unix_socket.empty()) return unix_socket;
  char* error = nullptr;
  SPDConnectionAddress* address = spd_get_default_address(&error);
  std::free(error);
  if (address == nullptr) return {};
  std::string path;
  if (address->method == SPD_METHOD_UNIX_SOCKET && address->unix_socket_name != nullptr)
    path = address->unix_socket_name;
  SPDConnectionAddress__free(address);
  return path;
}

// The speech library leaks a little at every failed open, and an absent
// daemon is tried again and again, so a socket that is plainly not there is
// found out without it.
void require_socket(const std::string& unix_socket) {
  const std::string path = socket_path(unix_socket);
  struct stat found {};
  if (!path.empty() && ::stat(path.c_str(), &found) != 0 && errno == ENOENT)
    throw SpeechError("no daemon listens at " + path);
}

Connection open_connection(const std::string& unix_socket, bool start_daemon) {
  std::string socket = unix_socket;
  SPDConnectionAddress address{};
  address.method = SPD_METHOD_UNIX_SOCKET;
  address.unix_socket_name = socket.data();
  char* error = nullptr;
  Connection connection(spd_open2("runewright", "speech", nullptr, SPD_MODE_SINGLE,
                                  unix_socket.empty() ? nullptr : &address, start_daemon ? 1 : 0, &error));
  std::string reason = error ? error : "no answer";
  std::free(error);
  if (!connection) throw SpeechError(reason);
  return connection;
}

// Writing to a daemon that has gone would otherwise end the whole program
// with SIGPIPE; blocked on this thread, the write fails and is retried.
void ignore_broken_pipes_on_this_thread() {
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
}

void report_on_standard_error(const std::string& text) { std::cerr << text << std::endl; }

// The second byte of a C1 control (U+0080 to U+009F) after its lead 0xC2.
bool is_c1_second_byte(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  return value >= 0x80 && value <= 0x9F;
}

// Texts reach the daemon as C strings inside its line protocol: a NUL would
// end the text there, and a line end would break it into protocol lines.
// DEL and the C1 controls are no better (U+0085 is a line end to Unicode,
// and a voice reads the rest as noise or not at all). Every control
// character is therefore said as the pause a blank makes, a C1 control's
// two bytes as one blank; every other character, and any byte that is not
// part of one, stays as it is.
std::string speakable(std::string_view text) {
  std::string spoken;
  spoken.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == 0xC2 && i + 1 < text.size() && is_c1_second_byte(text[i + 1])) {
      spoken += ' ';
      ++i;
    } else {
      spoken += byte < 0x20 || byte == 0x7F ? ' ' : text[i];
    }
  }
  return spoken;
}

}  // namespace

struct ScreenReaderSpeech::Channel {
  explicit Channel(SpeechOptions chosen) : options(std::move(chosen)) {
    if (!options.report) options.report = report_on_standard_error;
  }

  // Run by the worker: takes the texts in order and hands each over.
  void work() {
    ignore_broken_pipes_on_this_thread();
    Connection connection;
    std::optional<std::string> in_hand;
    int attempts = 0;
    while (in_hand || next_text(in_hand)) {
      if (!connection) connection = connect();
      if (!connection) {
        std::unique_lock lock(mutex);
        if (stopping) break;
        wake.wait_for(lock, options.retry_pause, [&] { return stopping; });
        continue;
      }
      // Message priority queues behind earlier messages; text priority
      // would drop whatever of ours is still waiting to be said.
      if (spd_say(connection.get(), SPD_MESSAGE, in_hand->c_str()) >= 0) {
        in_hand.reset();
        attempts = 0;
        std::lock_guard lock(mutex);
        reported = false;
        continue;
      }
      connection.reset();  // lost: the next round connects again
      if (++attempts >= most_attempts) {
        report_once("speech-dispatcher refused the text \"" + *in_hand + "\"");
        in_hand.reset();
        attempts = 0;
      }
    }
    connection.reset();
    std::lock_guard lock(mutex);
    finished = true;
    wake.notify_all();
  }

  // False when the channel is ending and nothing is left to say.
  bool next_text(std::optional<std::string>& text) {
    std::unique_lock lock(mutex);
    wake.wait(lock, [&] { return stopping || !waiting.empty(); });
    if (waiting.empty()) return false;
    text = std::move(waiting.front());
    waiting.pop_front();
    return true;
  }

  Connection connect() {
    try {
      try {
        require_socket(options.unix_socket);
        return open_connection(options.unix_socket, false);
      } catch (const SpeechError&) {
        if (!address_is_standard(options.unix_socket) || daemon_started) throw;
        daemon_started = true;
        return open_connection(options.unix_socket, true);
      }
    } catch (const SpeechError& error) {
      report_once(std::string("speech-dispatcher cannot be reached (") + error.what() +
                  "); what the game says waits until it answers");
      return nullptr;
    }
  }

  void report_once(const std::string& text) {
    std::lock_guard lock(mutex);
    // Once the channel ends, whoever listened may be gone.
    if (reported || stopping) return;
    reported = true;
    options.report("Runewright: " + text);
  }

  SpeechOptions options;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::string> waiting;
  bool stopping = false;
  bool finished = false;
  bool reported = false;       // this failure is told; cleared by a text said
  bool daemon_started = false;  // only the worker reads or sets it
};

ScreenReaderSpeech::ScreenReaderSpeech(SpeechOptions options)
    : channel_(std::make_shared<Channel>(std::move(options))),
      worker_([channel = channel_] { channel->work(); }) {}

ScreenReaderSpeech::~ScreenReaderSpeech() {
  std::unique_lock lock(channel_->mutex);
  channel_->stopping = true;
  channel_->wake.notify_all();
  const bool finished =
      channel_->wake.wait_for(lock, channel_->options.longest_goodbye, [&] { return channel_->finished; });
  lock.unlock();
  // A worker still inside the speech library holds its own share of the
  // channel and ends with the process.
  if (finished) worker_.join();
  else worker_.detach();
}

void ScreenReaderSpeech::speak(std::string_view text) {
  if (text.empty()) return;
  {
    std::lock_guard lock(channel_->mutex);
    if (channel_->waiting.size() >= most_waiting) channel_->waiting.pop_front();
    channel_->waiting.push_back(speakable(text));
  }
  channel_->wake.notify_all();
}

}  // namespace shell
