// Speech through the user's screen reader voice (speech-dispatcher on
// Linux). One channel owns one connection and a queue: speak() only queues
// the text and returns, and the channel's worker hands the texts to the
// daemon one by one, in the order speak() was called on any thread, each
// once, queued behind what is being said (nothing is interrupted).
#pragma once

#include "traced_error.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace shell {

class SpeechError : public TracedError {
 public:
  using TracedError::TracedError;
};

class Speech {
 public:
  virtual ~Speech() = default;
  virtual void speak(std::string_view text) = 0;
};

struct SpeechOptions {
  // The daemon's socket; empty for the user's own (SPEECHD_ADDRESS, else
  // the standard one, where a daemon is started once when none answers, as
  // screen readers do).
  std::string unix_socket;
  // How long the worker waits before trying an unreachable daemon again.
  std::chrono::milliseconds retry_pause = std::chrono::seconds(1);
  // How long the end of the program waits for the worker to hand over what
  // is still queued; a daemon that hangs does not hold the program's end.
  std::chrono::milliseconds longest_goodbye = std::chrono::seconds(2);
  // Where a daemon that cannot be reached is reported, once for each time
  // it goes; standard error unless a test listens.
  std::function<void(const std::string&)> report;
};

// The real voice. speak() never blocks on the daemon and never throws for
// it: a slow daemon gets the texts late and in order, a lost one is
// reconnected to and gets what was queued meanwhile, and one that cannot be
// reached is reported (not thrown into the game) while the texts wait.
// One per program: the speech library shares buffers between connections.
class ScreenReaderSpeech : public Speech {
 public:
  explicit ScreenReaderSpeech(SpeechOptions options = {});
  ~ScreenReaderSpeech() override;
  ScreenReaderSpeech(const ScreenReaderSpeech&) = delete;
  ScreenReaderSpeech& operator=(const ScreenReaderSpeech&) = delete;

  // Every control character of `text` (NUL, tab, line ends and the rest
  // below the blank, DEL, and U+0080 to U+009F) reaches the daemon as one
  // blank.
  void speak(std::string_view text) override;

 private:
  struct Channel;
  // Shared with the worker, which may outlive this object when the daemon
  // hangs at the program's end.
  std::shared_ptr<Channel> channel_;
  std::thread worker_;
};

}  // namespace shell
