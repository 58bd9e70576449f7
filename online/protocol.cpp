/*
 * Frames outgoing lines, checks the fields of received ones and cuts the received bytes into
 * lines. Received bytes enter through LineBuffer::append and leave through next, which hands each
 * complete line to split_line. The fields of a ServerLine stay unchecked strings until a reader
 * such as number or letter is called on them. Those readers all go through raw, so a line with too
 * few fields ends in a LineError, not in a read past the vector.
 */
#include "protocol.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

namespace online {

std::string one_line(std::string_view text) {
  std::string field(text);
  for (char& c : field)
    if (c == '\r' || c == '\n') c = ' ';
  return field;
}

std::string client_line(std::string_view text) {
  // One LF goes first, then one CR, so "hi\r\n" leaves as "hi\n" with no blank before the end. In
  // "a\n\n" the first LF is inside the text and becomes a blank.
  if (text.ends_with('\n')) text.remove_suffix(1);
  if (text.ends_with('\r')) text.remove_suffix(1);
  std::string line;
  line += one_line(text);
  line += '\n';
  return line;
}

// The argument and the fields are the player's names and texts: every line
// break in them becomes a blank here, the last one too, before the line is
// framed.
std::string server_command(std::string_view command, std::string_view argument) {
  std::string text(command);
  text += one_line(argument);
  return client_line(text);
}

namespace {

std::string joined(std::string_view head, std::string_view kind,
                   std::initializer_list<std::string_view> fields) {
  std::string text(head);
  text += kind;
  for (std::string_view field : fields) {
    // An empty field still gets its bar, so the fields after it keep their numbers.
    text += '|';
    text += one_line(field);
  }
  return text;
}

}  // namespace

std::string relay_line(std::string_view kind, std::initializer_list<std::string_view> fields) {
  return client_line(joined("send ", kind, fields));
}

// Not framed by client_line, whose bare LF would not count as a line end in LineBuffer.
std::string server_line(std::string_view kind, std::initializer_list<std::string_view> fields) {
  return joined("", kind, fields) + "\r\n";
}

bool is_utf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    int length = 0;
    char32_t point = 0;
    char32_t least = 0;
    // The high bits of the lead byte give the length. `least` is the smallest code point that
    // needs that many bytes: C0 AF decodes to 0x2F, which is under 0x80 and so is refused below as
    // overlong.
    if ((lead & 0xE0) == 0xC0) {
      length = 2, point = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, point = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, point = lead & 0x07, least = 0x10000;
    } else {
      // A continuation byte (80 to BF) or anything from F8 up cannot begin a character.
      return false;
    }
    // Checked before the loop, which would otherwise read past the end when the last character is
    // cut short.
    if (i + static_cast<std::size_t>(length) > bytes.size()) return false;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3F);
    }
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(length);
  }
  return true;
}

const std::string& ServerLine::raw(std::size_t n) const {
  if (n >= fields.size())
    throw LineError("the line \"" + kind() + "\" lacks field " + std::to_string(n));
  return fields[n];
}

std::string ServerLine::text(std::size_t n) const {
  const std::string& field = raw(n);
  if (!is_utf8(field)) throw LineError("field " + std::to_string(n) + " is not UTF-8");
  return field;
}

int ServerLine::number(std::size_t n) const {
  const std::string& field = raw(n);
  const char* first = field.data();
  const char* last = field.data() + field.size();
  // from_chars accepts a leading "-" but no "+" or blank, and it stops without an error at the
  // first character that is no digit. The test of `end` therefore refuses "12x", the test of
  // `digits` refuses "" and "-", and `error` refuses values outside int.
  const bool negative = first != last && *first == '-';
  const char* digits = negative ? first + 1 : first;
  int value = 0;
  auto [end, error] = std::from_chars(first, last, value);
  if (digits == last || *digits < '0' || *digits > '9' || error != std::errc() || end != last)
    throw LineError("field " + std::to_string(n) + " is not a decimal integer");
  return value;
}

namespace {

int in_range(int value, int low, int high, std::size_t n, const char* what) {
  if (value < low || value > high)
    throw LineError("field " + std::to_string(n) + " is not " + what);
  return value;
}

}  // namespace

// number runs first, so "x" is reported as no decimal integer and "15" as no square.
int ServerLine::square(std::size_t n) const { return in_range(number(n), 0, 14, n, "a square"); }

int ServerLine::code(std::size_t n) const { return in_range(number(n), 0, 9, n, "a square code"); }

char ServerLine::letter(std::size_t n) const {
  const std::optional<char> letter = letter_or_empty(n);
  if (!letter) throw LineError("field " + std::to_string(n) + " is empty, not a letter");
  return *letter;
}

std::optional<char> ServerLine::letter_or_empty(std::size_t n) const {
  const std::string& field = raw(n);
  if (field.empty()) return std::nullopt;
  if (field.size() != 1 || field[0] < 'a' || field[0] > 'z')
    throw LineError("field " + std::to_string(n) + " is not a letter");
  return field[0];
}

// A word holds at least the one tile its move laid, and fits in one row or
// column.
std::string ServerLine::board_word(std::size_t n) const {
  const std::string& field = raw(n);
  // all_of is true for an empty field, so emptiness needs its own test.
  const bool letters_only = std::ranges::all_of(field, [](char c) { return c >= 'a' && c <= 'z'; });
  if (field.empty() || field.size() > static_cast<std::size_t>(lorekeep::board_size) || !letters_only)
    throw LineError("field " + std::to_string(n) + " is not a word of the board");
  return field;
}

ServerLine split_line(std::string_view line) {
  ServerLine split;
  for (;;) {
    // Without a bar, substr takes all that is left. The loop thus adds at least one field even for
    // an empty line, which kind() relies on; "a||b" gives three, the middle one empty.
    const std::size_t bar = line.find('|');
    split.fields.emplace_back(line.substr(0, bar));
    if (bar == std::string_view::npos) break;
    line.remove_prefix(bar + 1);
  }
  std::string& kind = split.fields.front();
  const std::size_t first = kind.find_first_not_of('\n');
  if (first == std::string::npos) {
    kind.clear();
  } else {
    // The tail is cut before the front, as cutting the front first would shift the positions.
    kind.erase(kind.find_last_not_of('\n') + 1);
    kind.erase(0, first);
  }
  return split;
}

std::string board_rows(const lorekeep::Codes& codes) {
  std::string rows;
  for (const auto& column : codes) {
    for (int code : column) {
      // Each code must be a single digit, because read_board_rows finds the columns by fixed
      // width.
      if (code < 0 || code > 9) throw std::invalid_argument("a square code is not 0 to 9");
      rows += static_cast<char>('0' + code);
    }
    rows += 'b';
  }
  return rows;
}

lorekeep::Codes read_board_rows(std::string_view rows) {
  constexpr std::size_t group = lorekeep::board_size + 1;
  // Fifteen groups of sixteen characters make 240. With the length settled here, each substr below
  // is a full group: column 2 is characters 32 to 47, its "b" at 47.
  if (rows.size() != group * lorekeep::board_size) throw LineError("the board rows are not 240 long");
  lorekeep::Codes codes(lorekeep::board_size);
  for (std::size_t x = 0; x < codes.size(); ++x) {
    const std::string_view column = rows.substr(x * group, group);
    if (column.back() != 'b') throw LineError("a board row does not end in b");
    for (std::size_t y = 0; y < codes[x].size(); ++y) {
      const char digit = column[y];
      if (digit < '0' || digit > '9') throw LineError("a board row holds more than digits");
      codes[x][y] = digit - '0';
    }
  }
  return codes;
}

void LineBuffer::compact() {
  bytes_.erase(0, head_);
  head_ = 0;
}

void LineBuffer::append(std::string_view bytes) {
  // From here on head_ is 0, so positions in bytes_ and its size speak only of bytes not yet taken
  // out.
  compact();
  if (skipping_) {
    // The line that overflowed is dropped up to its CR LF; its LF is kept,
    // as the end of any line is.
    std::size_t lf = 0;
    // The CR ended an earlier piece and its LF begins this one, so a search for both within
    // `bytes` would miss this line end.
    if (!(cr_pending_ && bytes.starts_with('\n'))) {
      const std::size_t cr = bytes.find("\r\n");
      if (cr == std::string_view::npos) {
        // An empty piece must not forget a CR that was already seen.
        cr_pending_ = bytes.empty() ? cr_pending_ : bytes.ends_with('\r');
        return;
      }
      lf = cr + 1;
    }
    bytes.remove_prefix(lf);
    skipping_ = false;
    cr_pending_ = false;
  }
  bytes_ += bytes;
  // Only the unfinished tail counts against the limit; complete lines before it are kept, however
  // much they hold together.
  const std::size_t last = bytes_.rfind("\r\n");
  const std::size_t tail = last == std::string::npos ? 0 : last + 2;
  if (bytes_.size() - tail > receive_limit) {
    // Read before the erase, which removes that CR.
    cr_pending_ = bytes_.ends_with('\r');
    bytes_.erase(tail);
    skipping_ = true;
  }
}

std::optional<ServerLine> LineBuffer::next() {
  const std::size_t end = bytes_.find("\r\n", head_);
  if (end == std::string::npos) return std::nullopt;
  ServerLine line = split_line(std::string_view(bytes_).substr(head_, end - head_));
  // Steps past the CR only. With "a\r\nb\r\n" the first call gives "a" and sets head_ to 2; the
  // second cuts out "\nb", which split_line trims to "b".
  head_ = end + 1;
  return line;
}

bool LineBuffer::has_line() const { return bytes_.find("\r\n", head_) != std::string::npos; }

// A full buffer without a complete line must still accept bytes, since next could never empty it;
// append then limits the tail.
bool LineBuffer::has_room() const { return size() < receive_limit || !has_line(); }

void LineBuffer::clear() {
  bytes_.clear();
  head_ = 0;
  // Left set, this would make the next append discard bytes up to a CR LF.
  skipping_ = false;
  cr_pending_ = false;
}

}  // namespace online
