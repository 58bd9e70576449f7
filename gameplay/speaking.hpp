// Speech that a game step can lose without stopping: a screen reader that
// is slow or gone drops the sentence, and the step goes on.
#pragma once

#include "output.hpp"
#include "speech.hpp"

#include <string_view>

namespace gameplay {

inline void say(shell::Output& out, std::string_view text) {
  try {
    out.speak(text);
  } catch (const shell::SpeechError&) {
  }
}

}  // namespace gameplay
