// Speech through the user's screen reader voice (speech-dispatcher on
// Linux). Every call opens its own connection and queues its text behind
// what is being said; nothing is interrupted.
#pragma once

#include <stdexcept>
#include <string_view>

namespace shell {

class SpeechError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Speech {
 public:
  virtual ~Speech() = default;
  virtual void speak(std::string_view text) = 0;
};

// The real voice. speak() throws SpeechError when speech-dispatcher cannot
// be reached; it never waits long for it.
class ScreenReaderSpeech : public Speech {
 public:
  void speak(std::string_view text) override;
};

}  // namespace shell
