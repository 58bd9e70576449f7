// The lines exchanged with the game server.
//
// A client line (a command to the server, or "send " and a kind that the
// server hands on to the other players) ends in one LF. A server line ends
// in CR LF; it is cut into fields at every "|", field 0 being its kind.
// There is no escaping: a text cannot carry "|" or a line end.
#pragma once

#include "lorekeep.hpp"

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace online {

// One receive takes at most this many bytes.
inline constexpr std::size_t receive_size = 102400;
// More than this many bytes without a line end is a broken peer.
inline constexpr std::size_t receive_limit = std::size_t{1} << 20;

// A server line that cannot be applied: a missing field, a field of the
// wrong form, or a name or letter the game has no entry for.
class LineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `text` with every CR and LF made a blank, so that a field (a player's
// name, a typed text) can never start a line of its own.
std::string one_line(std::string_view text);

// A client line as it goes on the wire: `text` with any CR or LF inside it
// turned into a blank (so no text can start a second line), ended by one
// LF. A text that already ends in LF keeps that one as its end.
std::string client_line(std::string_view text);

// A command to the server: the command word (with its blank when it takes
// an argument, as in "login "), the argument, LF. Every CR or LF in the
// argument, at its end too, becomes a blank.
std::string server_command(std::string_view command, std::string_view argument = {});

// A line for the other players: "send ", the kind, "|" before each field, LF.
// Every CR or LF in a field becomes a blank.
std::string relay_line(std::string_view kind, std::initializer_list<std::string_view> fields);

// A server line as the server frames it: the kind, "|" before each field,
// CR LF.
std::string server_line(std::string_view kind, std::initializer_list<std::string_view> fields = {});

// Whether `bytes` are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF).
bool is_utf8(std::string_view bytes);

// A received line split at every "|". Field 0 is the kind, without LF at
// either end; the readers below check a field before it is used and throw
// LineError when it is missing or not of its form.
struct ServerLine {
  std::vector<std::string> fields;

  const std::string& kind() const { return fields.front(); }
  const std::string& raw(std::size_t n) const;
  // A text, checked to be UTF-8.
  std::string text(std::size_t n) const;
  // A decimal integer: an optional "-" and digits, within int.
  int number(std::size_t n) const;
  // A column or row, 0 to 14.
  int square(std::size_t n) const;
  // A square code, 0 to 9.
  int code(std::size_t n) const;
  // One lower-case letter "a" to "z".
  char letter(std::size_t n) const;
  // A letter, or nothing for an empty field.
  std::optional<char> letter_or_empty(std::size_t n) const;
  // A word laid on the board: one to fifteen letters "a" to "z".
  std::string board_word(std::size_t n) const;
};

ServerLine split_line(std::string_view line);

// The square codes of a game as a "start" line carries them: column by
// column, each column's fifteen codes as digits followed by "b".
std::string board_rows(const lorekeep::Codes& codes);
// The square codes of a "start" line's rows; throws LineError unless they
// are exactly fifteen groups of fifteen digits, each ended by "b".
lorekeep::Codes read_board_rows(std::string_view rows);

// The receive buffer: bytes come in as they arrive and complete lines come
// out in order. A line is the bytes up to a CR LF; the LF stays and begins
// the next line (its kind is stripped of it). When more than receive_limit
// bytes wait without a CR LF, they are dropped, and so is everything up to
// the next CR LF: that line is lost, not applied in part.
class LineBuffer {
 public:
  void append(std::string_view bytes);
  // The next complete line, taken out of the buffer; nothing when no
  // complete line waits.
  std::optional<ServerLine> next();
  void clear();
  std::size_t size() const { return bytes_.size() - head_; }
  // Whether a complete line waits.
  bool has_line() const;
  // Whether more bytes may come in: the buffer is under receive_limit, or
  // holds no complete line yet. Lines that wait (a tick that ran out of
  // time) hold back the next receive, so the buffer stays bounded.
  bool has_room() const;

 private:
  // Where the bytes not yet taken out begin: lines leave by moving it, and
  // the bytes before it go at the next append, so taking every line out of
  // a full buffer costs one pass, not one move of the rest per line.
  void compact();

  std::string bytes_;
  std::size_t head_ = 0;
  bool skipping_ = false;
  // While skipping: the bytes seen so far ended in CR.
  bool cr_pending_ = false;
};

}  // namespace online
