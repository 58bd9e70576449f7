// Framing both ways, cutting received bytes into lines and fields, the
// bounded receive buffer and the checks of each field's form.
#include "protocol.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using online::LineBuffer;
using online::LineError;
using online::ServerLine;

TEST(ClientLines, AreFramedWithOneLineFeedAndNoLineBreakInside) {
  struct Case {
    std::string built;
    std::string wire;
  };
  const std::vector<Case> cases{
      {online::server_command("login ", "Quill"), "login Quill\n"},
      {online::server_command("login ", "Zo\xC3\xAB"), "login Zo\xC3\xAB\n"},
      {online::server_command("login ", "Quill\r\nnewgame"), "login Quill  newgame\n"},
      {online::server_command("newgame"), "newgame\n"},
      {online::server_command("joingame ", " 42 "), "joingame  42 \n"},
      {online::server_command("chat ", "one\r\ntwo\nthree"), "chat one  two three\n"},
      // A line break at the end of a name or text is a blank too, so the
      // name a player logs in by is the name the others see in its lines.
      {online::server_command("login ", "Quill\r"), "login Quill \n"},
      {online::server_command("login ", "Quill\n"), "login Quill \n"},
      {online::server_command("chat ", "bye\r\n"), "chat bye  \n"},
      {online::relay_line("score", {"Quill\n", "3"}), "send score|Quill |3\n"},
      {online::relay_line("speak", {"%n left.\r"}), "send speak|%n left. \n"},
      {online::relay_line("placeboard", {"3", "4", "", ""}), "send placeboard|3|4||\n"},
      {online::relay_line("word", {"cat", "6", "6", ""}), "send word|cat|6|6|\n"},
      {online::relay_line("endgame", {""}), "send endgame|\n"},
      {online::client_line("nextturn"), "nextturn\n"},
      {online::client_line("nextturn\n"), "nextturn\n"},
      {online::client_line("chat a\r\n"), "chat a\n"},
      {online::server_line("speak", {"hi"}), "speak|hi\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.built, c.wire);
}

// Bytes arriving in pieces, and the lines (fields joined by "/") that each
// piece completes.
struct Receipt {
  std::string bytes;
  std::vector<std::string> lines;
};

std::string joined(const ServerLine& line) {
  std::string text;
  for (std::size_t i = 0; i < line.fields.size(); ++i) text += (i ? "/" : "") + line.fields[i];
  return text;
}

std::vector<std::string> drain(LineBuffer& buffer) {
  std::vector<std::string> lines;
  while (auto line = buffer.next()) lines.push_back(joined(*line));
  return lines;
}

TEST(ReceiveBuffer, CutsLinesAtCarriageReturnLineFeedOnly) {
  const std::vector<std::vector<Receipt>> scripts{
      // Two lines in one receive, in order.
      {{"speak|a\r\nremove|b\r\n", {"speak/a", "remove/b"}}},
      // A line split across receives comes out with its CR LF.
      {{"spe", {}}, {"ak|hel", {}}, {"lo\r", {}}, {"\n", {"speak/hello"}}},
      // LF alone is no line end: the line runs on to the next CR LF; the
      // kind loses LFs at both ends, later fields keep them.
      {{"yourturn\nchat|x\n", {}}, {"y\r\n", {"yourturn\nchat/x\ny"}}},
      {{"\nsecondmenu\n\r\n", {"secondmenu"}}},
      // Empty and trailing fields are fields.
      {{"placeboard|1|2||\r\n", {"placeboard/1/2//"}}},
      {{"word|cat|6|6|\r\n", {"word/cat/6/6/"}}},
      {{"||\r\n\r\n", {"//", ""}}},
      // Bytes after the last CR LF wait.
      {{"creator\r\nchat|wai", {"creator"}}, {"ting\r\n", {"chat/waiting"}}},
  };
  for (const auto& script : scripts) {
    LineBuffer buffer;
    for (const Receipt& receipt : script) {
      buffer.append(receipt.bytes);
      EXPECT_EQ(drain(buffer), receipt.lines) << "after " << receipt.bytes;
    }
  }
}

TEST(ReceiveBuffer, DropsALineThatOverflowsAndKeepsTheRest) {
  LineBuffer buffer;
  buffer.append("creator\r\n");
  const std::string chunk(online::receive_size, 'x');
  for (std::size_t sent = 0; sent <= online::receive_limit; sent += chunk.size()) buffer.append(chunk);
  EXPECT_LT(buffer.size(), online::receive_limit);
  buffer.append("still the long line\r");
  buffer.append("\nchat|next\r\n");
  EXPECT_EQ(drain(buffer), (std::vector<std::string>{"creator", "chat/next"}));
}

// The poll receives more only while the buffer has room: below its
// limit, or holding no complete line (a long line must be able to grow to
// its end, or to the size at which it is dropped).
TEST(ReceiveBuffer, HasRoomUnlessFullOfCompleteLines) {
  LineBuffer buffer;
  EXPECT_TRUE(buffer.has_room());
  buffer.append(std::string(online::receive_limit, 'x'));
  EXPECT_TRUE(buffer.has_room());
  buffer.clear();
  std::string lines;
  while (lines.size() < online::receive_limit) lines += "creator\r\n";
  buffer.append(lines);
  EXPECT_FALSE(buffer.has_room());
  while (buffer.size() >= online::receive_limit) buffer.next();
  EXPECT_TRUE(buffer.has_room());
}

TEST(Fields, AreCheckedBeforeUse) {
  const ServerLine line = online::split_line(
      "kind|7|-12|007|1x||+3|14|15|-1|9|10|q|Q|ab|\xC3\xA9t\xC3\xA9|\xC3|\xED\xA0\x80|99999999999");
  EXPECT_EQ(line.kind(), "kind");
  EXPECT_EQ(line.number(1), 7);
  EXPECT_EQ(line.number(2), -12);
  EXPECT_EQ(line.number(3), 7);
  EXPECT_EQ(line.square(7), 14);
  EXPECT_EQ(line.code(10), 9);
  EXPECT_EQ(line.letter(12), 'q');
  EXPECT_EQ(line.letter_or_empty(5), std::nullopt);
  EXPECT_EQ(line.text(15), "\xC3\xA9t\xC3\xA9");

  struct Bad {
    const char* what;
    std::function<void()> read;
  };
  const std::vector<Bad> bad{
      {"letters in a number", [&] { line.number(4); }},
      {"an empty number", [&] { line.number(5); }},
      {"a plus sign", [&] { line.number(6); }},
      {"a number past int", [&] { line.number(18); }},
      {"column 15", [&] { line.square(8); }},
      {"row -1", [&] { line.square(9); }},
      {"code 10", [&] { line.code(11); }},
      {"an upper-case letter", [&] { line.letter(13); }},
      {"two letters", [&] { line.letter_or_empty(14); }},
      {"an empty letter", [&] { line.letter(5); }},
      {"a cut UTF-8 sequence", [&] { line.text(16); }},
      {"a surrogate", [&] { line.text(17); }},
      {"a missing field", [&] { line.raw(19); }},
  };
  for (const Bad& b : bad) EXPECT_THROW(b.read(), LineError) << b.what;
}

TEST(BoardRows, ReadBackWhatWasWritten) {
  lorekeep::Codes codes = lorekeep::basevalues;
  codes[14][14] = 9;
  const std::string rows = online::board_rows(codes);
  EXPECT_EQ(rows.size(), 240u);
  EXPECT_EQ(rows.substr(0, 16).back(), 'b');
  EXPECT_EQ(online::read_board_rows(rows), codes);
}

TEST(Utf8, RefusesOverlongAndOutOfRangeForms) {
  EXPECT_TRUE(online::is_utf8("plain \xE2\x82\xAC \xF0\x9F\x90\x89"));
  for (const char* bad : {"\xC0\xAF", "\xE0\x80\xAF", "\xF4\x90\x80\x80", "\x80", "\xFF", "\xE2\x82"})
    EXPECT_FALSE(online::is_utf8(bad)) << bad;
}

}  // namespace
