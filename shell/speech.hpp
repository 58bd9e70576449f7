// Speech through the user's screen reader voice (speech-dispatcher on
// Linux). Every call opens its own connection and queues its text behind
// what is being said; nothing is interrupted.
#pragma once

#include "traced_error.hpp"

#include <atomic>
#include <memory>
#include <string_view>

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

// The real voice. speak() throws SpeechError when speech-dispatcher cannot
// be reached; it never waits long for it. When no daemon runs at the
// standard address, the first call starts one (as screen readers do) and
// later calls do not try again.
class ScreenReaderSpeech : public Speech {
 public:
  ScreenReaderSpeech();
  void speak(std::string_view text) override;

 private:
  // Shared with the helper threads that may outlive a call that gave up.
  std::shared_ptr<std::atomic<bool>> may_start_daemon_;
};

}  // namespace shell
