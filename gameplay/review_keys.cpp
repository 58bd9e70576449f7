// Reviewing received chat (Alt+Down, Alt+Up) and the words on the board
// (J, I), and sending a chat line (F2). The review keys step a position
// through their list; at either end the position stays, the end is
// announced and its entry is heard again.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "geometry.hpp"
#include "key_branches.hpp"
#include "protocol.hpp"
#include "turn_support.hpp"

namespace gameplay {

namespace {

enum class Step { forward, back };

// Moves `position` one step through a list of `size` entries (not empty)
// and returns the sentence that announces an end, or "" when it moved.
std::string step_through(int& position, std::size_t size, Step step) {
  const int last = static_cast<int>(size) - 1;
  if (position < 0 || position > last) throw std::out_of_range("the review position is off its list");
  if (step == Step::forward) {
    if (position == last) return "Bottom of list.";
    ++position;
  } else {
    if (position == 0) return "Top of list.";
    --position;
  }
  return "";
}

void say_unless_empty(BoardKeys& keys, const std::string& sentence) {
  if (!sentence.empty()) say(keys.table, sentence);
}

KeyResult review_chat(BoardKeys& keys, Step step) {
  std::string end, text;
  {
    auto held = lorekeep::hold();
    auto& shared = lorekeep::state();
    if (shared.chat.empty()) {
      end = "There are no chat messages.";
    } else {
      end = step_through(shared.chatpos, shared.chat.size(), step);
      text = shared.chat[static_cast<std::size_t>(shared.chatpos)];
    }
  }
  say_unless_empty(keys, end);
  say_unless_empty(keys, text);
  return KeyResult::consumed;
}

// The cursor goes to the word's first square, which the grid names as
// for any move there, and then the word is spoken.
KeyResult review_words(BoardKeys& keys, Step step) {
  std::string end;
  lorekeep::WordEntry entry;
  bool none = true;
  {
    auto held = lorekeep::hold();
    auto& shared = lorekeep::state();
    none = shared.words.empty();
    if (!none) {
      end = step_through(shared.wup, shared.words.size(), step);
      entry = shared.words[static_cast<std::size_t>(shared.wup)];
      if (!engine::on_board(entry.x, entry.y)) throw std::out_of_range("a recorded word starts off the board");
      shared.x = entry.x;
      shared.y = entry.y;
    }
  }
  if (none) {
    say(keys.table, "There are no words placed.");
    return KeyResult::consumed;
  }
  say_unless_empty(keys, end);
  keys.ui.move_cursor(entry.x, entry.y);
  keys.ui.refresh();
  say(keys.table, entry.word);
  return KeyResult::passed_on;
}

}  // namespace

KeyResult next_chat_text(BoardKeys& keys, const Key&) { return review_chat(keys, Step::forward); }

KeyResult previous_chat_text(BoardKeys& keys, const Key&) { return review_chat(keys, Step::back); }

KeyResult next_word(BoardKeys& keys, const Key&) { return review_words(keys, Step::forward); }

KeyResult previous_word(BoardKeys& keys, const Key&) { return review_words(keys, Step::back); }

// Online only: the typed text goes to the server as one chat command, a
// line break in it turned into a blank so it cannot start a second line.
KeyResult send_chat_line(BoardKeys& keys, const Key&) {
  bool online = false;
  {
    auto held = lorekeep::hold();
    online = lorekeep::state().mode == "online";
  }
  if (!online) return KeyResult::passed_on;
  const std::string text = keys.ui.ask("What would you like to say?");
  if (!text.empty()) keys.table.out.send(online::server_command("chat ", text));
  return KeyResult::passed_on;
}

}  // namespace gameplay
