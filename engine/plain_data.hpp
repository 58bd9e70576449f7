// The one byte format of everything the game stores: the settings file,
// saved games and the dictionary files. An object is written as CBOR;
// dictionary files wrap it in one zlib stream.
//
// Reading is strict: only maps with text keys, lists, integers and texts
// are accepted (and, where the caller allows it, byte strings, which only
// the dictionary files use). Anything else, or bytes that do not decode as
// exactly one object, is refused with a FormatError; so are items of
// indefinite length (the writer never makes them), negative integers below
// the 64-bit range and texts that are not UTF-8.
#pragma once

#include "stored_file.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace plain_data {

using Value = nlohmann::json;

class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Bytes { refused, allowed };

std::string serialise(const Value& value);
// The same format, with a map's entries in the order they were added.
std::string serialise(const nlohmann::ordered_json& value);
Value deserialise(std::string_view bytes, Bytes binary = Bytes::refused);

// zlib format: header, deflate data, Adler-32. inflate() requires exactly
// one complete stream and nothing after it.
std::string deflate(std::string_view bytes);
// Nothing the game stores comes near `limit` once inflated; a stream that
// would go past it is refused rather than filling the memory.
inline constexpr std::size_t largest_inflated = std::size_t{96} << 20;
std::string inflate(std::string_view bytes, std::size_t limit = largest_inflated);

}  // namespace plain_data
