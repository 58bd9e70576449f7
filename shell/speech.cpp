#include "speech.hpp"

#include <libspeechd.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

namespace shell {

namespace {

// Long enough for a daemon to start and load its voice; short enough that a
// daemon that hangs (one without a sound device can) does not freeze play.
constexpr auto longest_wait = std::chrono::seconds(4);

struct ConnectionCloser {
  void operator()(SPDConnection* connection) const noexcept { spd_close(connection); }
};
using Connection = std::unique_ptr<SPDConnection, ConnectionCloser>;

Connection connect(bool start_daemon) {
  char* error = nullptr;
  Connection connection(spd_open2("runewright", "speech", nullptr, SPD_MODE_SINGLE, nullptr,
                                  start_daemon ? 1 : 0, &error));
  std::string reason = error ? error : "no answer";
  std::free(error);
  if (!connection) throw SpeechError("cannot reach speech-dispatcher: " + reason);
  return connection;
}

// Only at the standard address does starting a daemon make sense: an
// address the user chose is one the user runs a daemon at.
bool address_is_standard() {
  const char* chosen = std::getenv("SPEECHD_ADDRESS");
  return chosen == nullptr || *chosen == '\0';
}

void say_on_new_connection(const std::string& text, std::atomic<bool>& may_start_daemon) {
  Connection connection;
  try {
    connection = connect(false);
  } catch (const SpeechError&) {
    if (!address_is_standard() || !may_start_daemon.exchange(false)) throw;
    connection = connect(true);
  }
  // Message priority queues behind earlier messages; text priority would
  // drop whatever of ours is still waiting to be said.
  if (spd_say(connection.get(), SPD_MESSAGE, text.c_str()) < 0)
    throw SpeechError("speech-dispatcher refused the text");
}

}  // namespace

ScreenReaderSpeech::ScreenReaderSpeech() : may_start_daemon_(std::make_shared<std::atomic<bool>>(true)) {}

void ScreenReaderSpeech::speak(std::string_view text) {
  if (text.empty()) return;
  // The library has no time-out of its own, so the talking happens on a
  // helper thread and this call waits for it a bounded time. A helper that
  // is still stuck when the call gives up ends by itself later.
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> outcome = done->get_future();
  std::thread([done, words = std::string(text), flag = may_start_daemon_] {
    try {
      say_on_new_connection(words, *flag);
      done->set_value();
    } catch (...) {
      done->set_exception(std::current_exception());
    }
  }).detach();
  if (outcome.wait_for(longest_wait) != std::future_status::ready)
    throw SpeechError("speech-dispatcher did not answer in time");
  outcome.get();
}

}  // namespace shell
