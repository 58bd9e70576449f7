// The chat texts kept for the review keys as the poll receives them: the
// newest 1,000 and at most 1 MiB in all, and the player's place among them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "poll_fixture.hpp"
#include "received_chat.hpp"

namespace {

using online_test::PollTest;
using Strings = std::vector<std::string>;

lorekeep::State& g() { return lorekeep::state(); }

std::string chat_lines(const Strings& texts) {
  std::string lines;
  for (const std::string& text : texts) lines += "chat|" + text + "\r\n";
  return lines;
}

// "first" to "end - 1".
Strings numbered(int first, int end) {
  Strings texts;
  for (int n = first; n < end; ++n) texts.push_back(std::to_string(n));
  return texts;
}

const std::string big_a(600'000, 'a');
const std::string big_b(600'000, 'b');

TEST_F(PollTest, OnlyTheNewestThousandChatTextsAreKept) {
  tick_with(chat_lines(numbered(0, 1005)));
  EXPECT_EQ(g().chat, numbered(5, 1005));
}

TEST_F(PollTest, AtMostAMebibyteOfChatTextIsKept) {
  const std::string third(400'000, 'c');
  tick_with(chat_lines({big_a}));
  tick_with(chat_lines({third}));
  EXPECT_EQ(g().chat, (Strings{big_a, third}));
  tick_with(chat_lines({big_b}));
  EXPECT_EQ(g().chat, (Strings{third, big_b}));
  tick_with(chat_lines({"small"}));
  EXPECT_EQ(g().chat, (Strings{third, big_b, "small"}));
}

// `chatpos` marks the text last read (0, the first text, before any was
// read): it stays on that text when older ones go, on the oldest kept when
// its own went, and on the list whatever it held before.
TEST_F(PollTest, ThePlaceInTheChatStaysOnItsTextWhenOlderOnesGo) {
  struct Case {
    std::string what;
    Strings before;
    int chatpos;
    Strings arriving;
    int after;
    std::string text;  // at `after`
  };
  const std::vector<Case> cases{
      {"kept: moves with its text", numbered(0, 1000), 500, {"x", "y", "z"}, 497, "500"},
      {"the newest: moves with it", numbered(0, 1000), 999, {"x"}, 998, "999"},
      {"dropped: the oldest kept", numbered(0, 1000), 1, numbered(1000, 1003), 0, "3"},
      {"nothing read yet", {}, 0, numbered(0, 1001), 0, "1"},
      {"kept while a big one goes", {big_a, "small"}, 1, {big_b}, 0, "small"},
      {"the big one it marked goes", {big_a, "small"}, 0, {big_b}, 0, "small"},
      {"past the end: the newest", {"a", "b"}, 7, {"c"}, 2, "c"},
      {"before the start: the oldest", {"a", "b"}, -4, {"c"}, 0, "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g().chat = c.before;
    g().chatpos = c.chatpos;
    tick_with(chat_lines(c.arriving));
    EXPECT_EQ(g().chatpos, c.after);
    ASSERT_LT(static_cast<std::size_t>(g().chatpos), g().chat.size());
    EXPECT_EQ(g().chat[static_cast<std::size_t>(g().chatpos)], c.text);
  }
}

// No server line can carry that much (the receive buffer drops it), so the
// text comes straight in here.
TEST(ReceivedChat, ATextLongerThanAllTheRoomIsCutAtACharacterAndKeptAlone) {
  lorekeep::State state;
  state.chat = {"old"};
  std::string text(online::most_chat_bytes - 1, 'a');
  text += "\xC3\xA9 after";  // an e with an acute accent across the cut
  online::keep_chat_text(state, text);
  EXPECT_EQ(state.chat, Strings{std::string(online::most_chat_bytes - 1, 'a')});
  EXPECT_EQ(state.chatpos, 0);
}

}  // namespace
