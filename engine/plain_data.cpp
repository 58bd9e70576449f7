#include "plain_data.hpp"

#include <zlib.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace plain_data {

namespace {

constexpr int deepest_nesting = 64;

// Builds the value while it is read and refuses, as soon as it is met,
// anything that is not plain data. Nesting is bounded here, before the
// reader recurses into it, so a file of a million nested lists is refused
// instead of exhausting the stack.
class PlainReader {
 public:
  PlainReader(Value& out, Bytes binary) : dom_(out, false), binary_(binary) {}

  bool null() { return refuse("stored data holds something other than plain data"); }
  bool boolean(bool) { return null(); }
  bool number_float(Value::number_float_t, const Value::string_t&) { return null(); }
  bool number_integer(Value::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(Value::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool string(Value::string_t& v) { return dom_.string(v); }
  bool binary(Value::binary_t& v) {
    if (binary_ == Bytes::refused) return refuse("stored data holds bytes where none are allowed");
    return dom_.binary(v);
  }
  bool start_object(std::size_t n) { return deeper() && dom_.start_object(n); }
  bool key(Value::string_t& k) { return dom_.key(k); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return deeper() && dom_.start_array(n); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    return refuse(std::string("stored data is damaged: ") + e.what());
  }

  const std::string& error() const { return error_; }

 private:
  bool deeper() { return ++depth_ <= deepest_nesting || refuse("stored data nests too deeply"); }
  bool refuse(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    return false;
  }

  nlohmann::detail::json_sax_dom_parser<Value> dom_;
  Bytes binary_;
  int depth_ = 0;
  std::string error_;
};

std::size_t utf8_sequence_length(const unsigned char* at, std::size_t left) {
  const unsigned char lead = at[0];
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (left < length || at[1] < low || at[1] > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if ((at[i] & 0xC0) != 0x80) return 0;
  return length;
}

bool is_utf8(std::string_view text) {
  const auto* at = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t left = text.size();
  while (left > 0) {
    const std::size_t length = utf8_sequence_length(at, left);
    if (length == 0) return false;
    at += length;
    left -= length;
  }
  return true;
}

// Walks every item once, without recursing, before the value is built. The
// writer never makes an item of indefinite length, and the parser follows
// nested chunks of one without bound (a small damaged file would exhaust the
// stack), so they are refused here, as are negative integers below the
// 64-bit range and texts that are not UTF-8.
void check_items(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t at = 0;
  std::uint64_t owed = 1;  // items still to come: the one top-level object
  while (owed > 0) {
    // Every item takes at least one byte.
    if (owed > size - at) throw FormatError("stored data is damaged: it ends inside an item");
    --owed;
    const unsigned major = data[at] >> 5;
    const unsigned extra = data[at] & 31u;
    ++at;
    std::uint64_t argument = extra;
    if (extra == 31) throw FormatError("stored data holds an item of indefinite length");
    if (extra >= 28) throw FormatError("stored data is damaged: a reserved item head");
    if (extra >= 24) {
      const std::size_t width = std::size_t{1} << (extra - 24);
      if (width > size - at) throw FormatError("stored data is damaged: it ends inside an item");
      argument = 0;
      for (std::size_t i = 0; i < width; ++i) argument = argument << 8 | data[at++];
    }
    switch (major) {
      case 0:
        break;
      case 1:
        if (argument > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
          throw FormatError("stored data holds an integer below the 64-bit range");
        break;
      case 2:
      case 3:
        if (argument > size - at) throw FormatError("stored data is damaged: it ends inside a text");
        if (major == 3 && !is_utf8(bytes.substr(at, static_cast<std::size_t>(argument))))
          throw FormatError("stored data holds a text that is not UTF-8");
        at += static_cast<std::size_t>(argument);
        break;
      case 4:
      case 5:
        if (argument > size - at) throw FormatError("stored data is damaged: it ends inside a list or map");
        owed += major == 4 ? argument : 2 * argument;
        break;
      default:  // tags, simple values and floats
        throw FormatError("stored data holds something other than plain data");
    }
  }
  if (at != size) throw FormatError("stored data is damaged: bytes after its one object");
}

}  // namespace

std::string serialise(const Value& value) {
  std::vector<std::uint8_t> out = Value::to_cbor(value);
  return std::string(out.begin(), out.end());
}

std::string serialise(const nlohmann::ordered_json& value) {
  std::vector<std::uint8_t> out = nlohmann::ordered_json::to_cbor(value);
  return std::string(out.begin(), out.end());
}

Value deserialise(std::string_view bytes, Bytes binary) {
  check_items(bytes);
  Value v;
  PlainReader reader(v, binary);
  bool complete = false;
  try {
    // Strict: the whole input must be exactly one object. Tags are refused.
    complete = Value::sax_parse(bytes.begin(), bytes.end(), &reader, nlohmann::json::input_format_t::cbor,
                                true);
  } catch (const Value::exception& e) {
    throw FormatError(std::string("stored data is damaged: ") + e.what());
  }
  if (!complete)
    throw FormatError(reader.error().empty() ? "stored data is damaged" : reader.error());
  return v;
}

std::string deflate(std::string_view bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                     reinterpret_cast<const Bytef*>(bytes.data()),
                     static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION);
  if (rc != Z_OK) throw FormatError("compression failed");
  out.resize(size);
  return out;
}

std::string inflate(std::string_view bytes, std::size_t limit) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) throw FormatError("zlib is not available");
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  zs.avail_in = static_cast<uInt>(bytes.size());
  std::string out;
  char chunk[65536];
  int rc = Z_OK;
  while (rc == Z_OK) {
    zs.next_out = reinterpret_cast<Bytef*>(chunk);
    zs.avail_out = sizeof chunk;
    rc = ::inflate(&zs, Z_NO_FLUSH);
    const std::size_t produced = sizeof chunk - zs.avail_out;
    if (out.size() + produced > limit) {
      inflateEnd(&zs);
      throw FormatError("the zlib stream inflates to more than stored data ever holds");
    }
    out.append(chunk, produced);
    if (rc == Z_BUF_ERROR && zs.avail_in == 0) break;  // ran out of input
  }
  uInt left = zs.avail_in;
  inflateEnd(&zs);
  if (rc != Z_STREAM_END) throw FormatError("not one complete zlib stream");
  if (left != 0) throw FormatError("bytes after the end of the zlib stream");
  return out;
}

}  // namespace plain_data
