// The chat texts received in an online game, kept for the review keys
// (Alt+Up, Alt+Down). Any player can send chat without end, so only the
// newest texts are kept, within a count and a size.
#pragma once

#include "lorekeep.hpp"

#include <cstddef>
#include <string>

namespace online {

inline constexpr std::size_t most_chat_texts = 1000;
inline constexpr std::size_t most_chat_bytes = std::size_t{1} << 20;

// Adds `text` to lorekeep's `chat` as the newest text and drops the oldest
// until at most most_chat_texts texts of at most most_chat_bytes in all are
// left. A text longer than most_chat_bytes is cut to that many bytes (at a
// character's start) and is then the only one kept. `chatpos` stays on the
// text it marked, or on the oldest kept when that one was dropped.
// The caller holds lorekeep::hold().
void keep_chat_text(lorekeep::State& g, std::string text);

}  // namespace online
