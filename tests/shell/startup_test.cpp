// The start-up steps that need no window: the guest name, the settings file
// at start-up and the dictionary task.
#include "startup.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "dictionary.hpp"
#include "dictionary_file.hpp"
#include "lorekeep.hpp"
#include "main_window.hpp"
#include "plain_data.hpp"
#include "settings_file.hpp"

namespace {

namespace fs = std::filesystem;

TEST(GuestName, IsGuestAndSixUniformDigitsLeadingZeroKept) {
  // A fixed seed gives the same engine output on every run, so the limits below do not fail now
  // and then by chance.
  std::mt19937 random(7);
  std::array<int, 10> leading{};
  std::array<int, 10> all{};
  constexpr int draws = 5000;
  for (int i = 0; i < draws; ++i) {
    const std::string name = shell::draw_guest_name(random);
    ASSERT_EQ(name.size(), 11u) << name;
    ASSERT_EQ(name.substr(0, 5), "Guest");
    for (char c : name.substr(5)) {
      // Must hold before the next line uses the character as an index into the ten counters.
      ASSERT_TRUE(c >= '0' && c <= '9') << name;
      ++all[c - '0'];
    }
    ++leading[name[5] - '0'];
  }
  EXPECT_GT(leading[0], 0) << "a leading 0 must stay";
  // 5000 names hold 30000 digits, so about 3000 of each are expected. The limits allow a fifth
  // either way, 2400 to 3600.
  for (int count : all) {
    EXPECT_GT(count, draws * 6 / 10 * 8 / 10);
    EXPECT_LT(count, draws * 6 / 10 * 12 / 10);
  }
}

// A private working folder; the lorekeep values this file touches are put
// back to their initial values around each test.
class InFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so the pattern has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/runewright-startup-XXXXXX";
    folder_ = mkdtemp(pattern);
    previous_ = fs::current_path();
    // The working folder belongs to the whole process. It is changed because load_dict() finds its
    // files relative to it, and previous_ is there to undo the change.
    fs::current_path(folder_);
    reset_player();
  }
  void TearDown() override {
    // Leaves the folder before removing it, so that the process does not stay in a folder that is
    // gone.
    fs::current_path(previous_);
    fs::remove_all(folder_);
    reset_player();
  }
  // Takes the values from a fresh State, so the defaults are not repeated here.
  static void reset_player() {
    auto guard = lorekeep::hold();
    lorekeep::state().username = lorekeep::State{}.username;
    lorekeep::state().dict = lorekeep::State{}.dict;
  }
  static std::string username() { return lorekeep::state().username; }
  static std::string dict() { return lorekeep::state().dict; }
  std::string file(const std::string& name) const { return (folder_ / name).string(); }

  fs::path folder_;
  fs::path previous_;
};

using SettlePlayer = InFolder;

// Accepts "Guest004217". "Guest42" fails on its length, and a character other than a digit after
// position 5 makes the search return something else than npos.
bool is_guest_name(const std::string& name) {
  return name.size() == 11 && name.starts_with("Guest") &&
         name.find_first_not_of("0123456789", 5) == std::string::npos;
}

TEST_F(SettlePlayer, WithoutAFileDrawsAGuestAndKeepsAmerican) {
  shell::settle_player(file("none.dat"));
  EXPECT_TRUE(is_guest_name(username())) << username();
  EXPECT_EQ(dict(), "American");
  const std::string first = username();
  std::set<std::string> names{first};
  for (int i = 0; i < 5; ++i) {
    shell::settle_player(file("none.dat"));
    names.insert(username());
  }
  // Six names are drawn. Asking for more than one distinct name, not six, leaves room for a chance
  // repeat.
  EXPECT_GT(names.size(), 1u) << "every start draws a new name";
}

TEST_F(SettlePlayer, AFileWithBothEntriesGivesBothEvenAnEmptyName) {
  // An empty or blank name stored in the file is a valid entry and is not replaced by a guest
  // name.
  for (const std::string name : {"Quill", "", "   "}) {
    shell::write_settings(file("s.dat"), {name, "British"});
    // Forgets the values of the round before, so that what is checked below comes from the file.
    reset_player();
    shell::settle_player(file("s.dat"));
    EXPECT_EQ(username(), name);
    EXPECT_EQ(dict(), "British");
  }
}

// A damaged settings file would otherwise stop every start until someone
// removes it by hand: start-up keeps what is still good in it and the
// defaults for the rest, and leaves the file as it is.
TEST_F(SettlePlayer, ADamagedFileKeepsEachGoodEntryAndTheDefaultsForTheRest) {
  using V = plain_data::Value;
  // The cases go from unreadable bytes through a stored value of the wrong shape to single bad
  // entries. The last three show that entries are judged separately: an unknown dictionary leaves
  // "Quill" in place, and a number as the username leaves "British" in place.
  const struct {
    std::string bytes;
    const char* username;  // nullptr for a guest name
    const char* dict;
  } cases[] = {
      {"", nullptr, "American"},
      {"not stored data", nullptr, "American"},
      {std::string(40000, '\x7f'), nullptr, "American"},
      {std::string(40000, '\x5f'), nullptr, "American"},
      {plain_data::serialise(V::array({"Quill", "British"})), nullptr, "American"},
      {plain_data::serialise(V{{"username", "Quill"}}), "Quill", "American"},
      {plain_data::serialise(V{{"username", "Quill"}, {"dict", "Klingon"}}), "Quill", "American"},
      {plain_data::serialise(V{{"username", 5}, {"dict", "British"}}), nullptr, "British"},
  };
  for (const auto& c : cases) {
    // Cut to 40 bytes, so that the cases of 40000 bytes do not flood the output of a failure.
    SCOPED_TRACE(c.bytes.substr(0, 40));
    write_bytes(file("s.dat"), c.bytes);
    reset_player();
    shell::settle_player(file("s.dat"));
    if (c.username) EXPECT_EQ(username(), c.username);
    else EXPECT_TRUE(is_guest_name(username())) << username();
    EXPECT_EQ(dict(), c.dict);
    EXPECT_EQ(plain_data::read_file(file("s.dat")), c.bytes) << "the file is left as it was";
  }
}

using LoadDict = InFolder;

TEST_F(LoadDict, LoadsTheChosenDictionaryFromTheWorkingFolder) {
  write_dictionary_file("American.dict", {"color", "word"});
  write_dictionary_file("British.dict", {"colour", "word"});
  ASSERT_TRUE(shell::Mywin::load_dict());
  // "color" and "colour" each stand in one of the two files only, so the pair shows which graph is
  // loaded and that the second load replaced the first.
  EXPECT_TRUE(sd::check("color"));
  EXPECT_FALSE(sd::check("colour"));
  lorekeep::state().dict = "British";
  ASSERT_TRUE(shell::Mywin::load_dict());
  EXPECT_TRUE(sd::check("colour"));
  EXPECT_FALSE(sd::check("color"));
}

TEST_F(LoadDict, AFailureReportsFalseAndKeepsTheGraphInUse) {
  write_dictionary_file("American.dict", {"kept"});
  ASSERT_TRUE(shell::Mywin::load_dict());
  // Kept to compare with after each failure: the very same graph must still be current, not an
  // equal one built again.
  const auto in_use = sd::current();
  const std::string graph = dictionary_file_bytes({"other"});
  // The cases fail at successive stages: finding the file, inflating it, reading the stored object
  // and taking it as a graph. Cutting 3 bytes reaches into the 4-byte checksum that ends a zlib
  // stream, so that case lacks no word data, just the end of the check.
  const struct {
    const char* what;
    std::optional<std::string> bytes;
  } cases[] = {
      {"no file", std::nullopt},
      {"not a zlib stream", std::string("plain words")},
      {"a cut-short stream", graph.substr(0, graph.size() - 3)},
      {"bytes after the stream", graph + "x"},
      {"a stream of no stored object", plain_data::deflate("\xff\xfe")},
      {"a stored object that is no graph",
       plain_data::deflate(plain_data::serialise(plain_data::Value{{"words", "other"}}))},
  };
  for (const auto& c : cases) {
    // Clears the file of the case before, so that the case without bytes really finds none.
    fs::remove("Broken.dict");
    if (c.bytes) write_bytes("Broken.dict", *c.bytes);
    lorekeep::state().dict = "Broken";
    EXPECT_FALSE(shell::Mywin::load_dict()) << c.what;
    EXPECT_EQ(sd::current(), in_use) << c.what;
  }
}

}  // namespace
