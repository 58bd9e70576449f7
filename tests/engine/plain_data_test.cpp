#include "plain_data.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using plain_data::FormatError;
using plain_data::Value;

TEST(PlainData, RoundTripsPlainValues) {
  Value v = {{"username", "Guest012345"}, {"dict", "British"}, {"n", -3},
             {"list", Value::array({1, "a", Value::array()})}};
  EXPECT_EQ(plain_data::deserialise(plain_data::serialise(v)), v);
}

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
  const std::string damaged[] = {
      "", good.substr(0, good.size() - 1), good + "x", "\xff\xff\xff",
      "plain text settings", std::string("\xd9\xd9\xf7\x01", 4) /* a tag */};
  for (const auto& bytes : damaged)
    EXPECT_THROW(plain_data::deserialise(bytes), FormatError);
}

TEST(PlainData, ZlibStreamIsCheckedWhole) {
  std::string packed = plain_data::deflate("hello hello hello");
  EXPECT_EQ(plain_data::inflate(packed), "hello hello hello");
  EXPECT_THROW(plain_data::inflate(packed.substr(0, packed.size() - 2)), FormatError);
  EXPECT_THROW(plain_data::inflate(packed + "tail"), FormatError);
  std::string flipped = packed;
  flipped[flipped.size() / 2] ^= 0x40;
  EXPECT_THROW(plain_data::inflate(flipped), FormatError);
  EXPECT_THROW(plain_data::inflate("not zlib at all"), FormatError);
}

TEST(PlainData, AtomicWriteReplacesTheFileWhole) {
  auto dir = std::filesystem::temp_directory_path() / "rw_plain_data_test";
  std::filesystem::create_directories(dir);
  auto path = (dir / "file.dat").string();
  plain_data::write_file_atomically(path, "first");
  plain_data::write_file_atomically(path, "second");
  EXPECT_EQ(plain_data::read_file(path), "second");
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));
  EXPECT_THROW(plain_data::write_file_atomically((dir / "no" / "such" / "f").string(), "x"),
               std::system_error);
  EXPECT_THROW(plain_data::read_file((dir / "missing").string()), std::system_error);
  std::filesystem::remove_all(dir);
}

}  // namespace
