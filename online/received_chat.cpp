/*
 * Appends a chat text and trims the history from the front, moving the marked position along with
 * the texts it drops.
 */
#include "received_chat.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

namespace online {

namespace {

// How many bytes of `text` fit in `room` without cutting a UTF-8 character.
std::size_t whole_characters(std::string_view text, std::size_t room) {
  if (text.size() <= room) return text.size();
  std::size_t end = room;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return end;
}

std::size_t bytes_of(const std::vector<std::string>& texts) {
  std::size_t total = 0;
  for (const std::string& text : texts) total += text.size();
  return total;
}

}  // namespace

void keep_chat_text(lorekeep::State& g, std::string text) {
  text.resize(whole_characters(text, most_chat_bytes));
  g.chat.push_back(std::move(text));
  std::size_t total = bytes_of(g.chat);
  std::size_t dropped = 0;
  // The new text alone is within both limits, so the loop stops before dropping it and the list is
  // never left empty.
  while (g.chat.size() - dropped > most_chat_texts || total > most_chat_bytes) {
    total -= g.chat[dropped].size();
    ++dropped;
  }
  g.chat.erase(g.chat.begin(), g.chat.begin() + static_cast<std::ptrdiff_t>(dropped));
  // With 2 texts dropped, chatpos 5 becomes 3, while 1 becomes -1 and is raised to 0.
  const long moved = static_cast<long>(g.chatpos) - static_cast<long>(dropped);
  g.chatpos = static_cast<int>(std::clamp(moved, 0L, static_cast<long>(g.chat.size()) - 1));
}

}  // namespace online
