/*
 * Checks the reading and writing of plain values as CBOR, the zlib packing around such data, and
 * the file functions beneath. Most tests feed in bytes that must be refused, since the reader has
 * to turn every malformed input here into a FormatError rather than crash or return a wrong value.
 * Failures of the file system surface as std::system_error instead.
 */
#include "plain_data.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include "dictionary.hpp"

#include "temp_folder.hpp"

namespace {

using plain_data::FormatError;
using plain_data::Value;

TEST(PlainData, RoundTripsPlainValues) {
  Value v = {{"username", "Guest012345"}, {"dict", "British"}, {"n", -3},
             {"list", Value::array({1, "a", Value::array()})}};
  EXPECT_EQ(plain_data::deserialise(plain_data::serialise(v)), v);
}

// Floats, booleans and null are refused, also inside a list or map. Byte strings are refused by
// default and pass only when the caller asks for them with Bytes::allowed.
TEST(PlainData, RefusesWhatIsNotPlainData) {
  const Value refused[] = {Value(1.5), Value(true), Value(nullptr),
                           Value::array({1, 2.5}), Value{{"k", false}},
                           Value::binary({1, 2, 3})};
  for (const auto& v : refused)
    EXPECT_THROW(plain_data::deserialise(plain_data::serialise(v)), FormatError) << v.dump();
  EXPECT_NO_THROW(plain_data::deserialise(plain_data::serialise(Value::binary({1, 2})),
                                          plain_data::Bytes::allowed));
}

TEST(PlainData, RefusesDamagedAndForeignBytes) {
  std::string good = plain_data::serialise(Value{{"username", "x"}, {"dict", "American"}});
  // The input must be exactly one value: a missing last byte and a spare one both fail. The text
  // case opens with 'p', 0x70, which announces a text of 16 bytes and leaves "gs" over. The tagged
  // case wraps the plain integer 1, so only the tag is at fault.
  const std::string damaged[] = {
      "", good.substr(0, good.size() - 1), good + "x", "\xff\xff\xff",
      "plain text settings", std::string("\xd9\xd9\xf7\x01", 4) /* a tag */};
  for (const auto& bytes : damaged)
    EXPECT_THROW(plain_data::deserialise(bytes), FormatError);
}

TEST(PlainData, RefusesDeepNestingWithoutExhaustingTheStack) {
  // A million nested one-item lists around an integer: a small damaged file
  // that a recursive reader would follow to the end.
  std::string deep(1000000, '\x81');
  // The integer completes the innermost list, so the depth is the only thing wrong with the input.
  deep += '\x01';
  EXPECT_THROW(plain_data::deserialise(deep), FormatError);
  Value v = 1;
  // Sets the limit exactly: 64 lists around an integer are read, a 65th is refused.
  for (int i = 0; i < 64; ++i) v = Value::array({v});
  EXPECT_NO_THROW(plain_data::deserialise(plain_data::serialise(v)));
  EXPECT_THROW(plain_data::deserialise(plain_data::serialise(Value::array({v}))), FormatError);
}

// Takes two digits at a time; an odd last digit is dropped.
std::string from_hex(std::string_view hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return bytes;
}

// Inputs a fuzzer found, and their kin: each once crashed the reader or
// was taken as something it is not.
TEST(PlainData, RefusesIndefiniteLengthsWideNegativesAndBrokenTexts) {
  // In the text cases the header is right and the content wrong: 62 announces two bytes, but c3
  // needs a continuation byte and 28 is none. The last case announces 2^64 - 1 items and supplies
  // none, so the count cannot be trusted for allocation.
  const struct {
    const char* what;
    std::string bytes;
  } refused[] = {
      {"40,000 nested indefinite texts", std::string(40000, '\x7f')},
      {"40,000 nested indefinite byte strings", std::string(40000, '\x5f')},
      {"an indefinite text of one chunk", from_hex("7f6161ff")},
      {"an indefinite list", from_hex("9f01ff")},
      {"an indefinite map", from_hex("bf616101ff")},
      {"a lone break", from_hex("ff")},
      {"-2^64", from_hex("3bffffffffffffffff")},
      {"-2^63 - 1", from_hex("3b8000000000000000")},
      {"a cut-off byte", from_hex("62c328")},
      {"an overlong slash", from_hex("62c0af")},
      {"a surrogate", from_hex("63eda080")},
      {"past U+10FFFF", from_hex("64f4908080")},
      {"a bad key", from_hex("a162ff6101")},
      {"a list longer than the data", from_hex("9bffffffffffffffff")},
  };
  // Byte strings are allowed here so that the 0x5f case fails for its indefinite length and not
  // for its type.
  for (const auto& c : refused)
    EXPECT_THROW(plain_data::deserialise(c.bytes, plain_data::Bytes::allowed), FormatError) << c.what;

  // CBOR stores a negative as -1 - n: n = 2^63 - 1 gives -2^63, the lowest value that fits, while
  // n = 2^63 is refused above.
  EXPECT_EQ(plain_data::deserialise(from_hex("3b7fffffffffffffff")), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(plain_data::deserialise(from_hex("1bffffffffffffffff")), std::numeric_limits<std::uint64_t>::max());
  // Valid characters of two, three and four bytes must still pass the text check, as must an empty
  // text.
  for (const std::string text : {"Zo\u00eb", "\u20ac5", "\U0001F409 dragon", ""})
    EXPECT_EQ(plain_data::deserialise(plain_data::serialise(Value(text))), text);
}

TEST(PlainData, ADictionaryFileOfNestedIndefiniteTextsIsRefused) {
  // 61 bytes: one zlib stream of 40,000 bytes of 0x7f.
  const std::string file = from_hex(
      "78daedc13101000000c2a0e8abee650ba00000000000000000000000000000000000000000000000000000000000"
      "000000000000000000801b42b18844");
  // Guards the literal: a lost digit could make the stream itself invalid, and the refusal would
  // then prove nothing about nesting.
  ASSERT_EQ(file.size(), 61u);
  EXPECT_THROW(sd::read_file_bytes(file), FormatError);
}

TEST(PlainData, ZlibStreamIsCheckedWhole) {
  std::string packed = plain_data::deflate("hello hello hello");
  EXPECT_EQ(plain_data::inflate(packed), "hello hello hello");
  // A zlib stream ends in a four-byte checksum, so this cut leaves the packed data whole and
  // damages only the check.
  EXPECT_THROW(plain_data::inflate(packed.substr(0, packed.size() - 2)), FormatError);
  EXPECT_THROW(plain_data::inflate(packed + "tail"), FormatError);
  std::string flipped = packed;
  flipped[flipped.size() / 2] ^= 0x40;
  EXPECT_THROW(plain_data::inflate(flipped), FormatError);
  EXPECT_THROW(plain_data::inflate("not zlib at all"), FormatError);
  // Zeros pack very small, so the limit must apply to the unpacked size: 3 MiB fails under a limit
  // of 1 MiB and passes under one of exactly 3 MiB.
  const std::string zeros(3 << 20, '\0');
  EXPECT_THROW(plain_data::inflate(plain_data::deflate(zeros), 1 << 20), FormatError);
  EXPECT_EQ(plain_data::inflate(plain_data::deflate(zeros), 3 << 20).size(), zeros.size());
}

TEST(PlainData, AtomicWriteReplacesTheFileWhole) {
  test_support::TempFolder folder;
  const auto& dir = folder.path();
  auto path = (dir / "file.dat").string();
  plain_data::write_file_atomically(path, "first");
  plain_data::write_file_atomically(path, "second");
  EXPECT_EQ(plain_data::read_file(path), "second");
  // The neighbouring ".new" name must be gone once a write has succeeded.
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));
  // Missing parent folders are not created; the write fails.
  EXPECT_THROW(plain_data::write_file_atomically((dir / "no" / "such" / "f").string(), "x"),
               std::system_error);
  EXPECT_THROW(plain_data::read_file((dir / "missing").string()), std::system_error);
}

}  // namespace
