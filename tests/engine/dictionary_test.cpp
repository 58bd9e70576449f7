/*
 * Tests the word graph from building to shared use. Graphs are made from a short word list and
 * asked for membership, anagrams and single letter steps, then stored and read back, whole and
 * damaged. Damage is done either to the data object, through small functions that alter a copy, or
 * to the bytes of the file. The later tests put graphs into the slot shared by the whole program,
 * with SlotGuard restoring it, and the last one looks at the built dictionaries if they exist.
 */
#include "dictionary.hpp"
#include "temp_folder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using plain_data::FormatError;
using plain_data::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Unsorted and with "at" twice on purpose: building must cope with both. Many words share
// beginnings or endings, and "tatt" needs three t's.
const std::vector<std::string> small_words = {"tact", "at", "cat", "ta", "tat", "act",
                                              "tatt", "cats", "at", "dog", "abstractions"};

std::shared_ptr<const sd::Dawg> small_graph() { return sd::Dawg::from_words(small_words); }

using sd::file_bytes;
using sd::read_file_bytes;

// The cast is needed because zlib returns an unsigned long, which can be wider than 32 bits.
std::uint32_t checksum_of(const Value::binary_t& bytes) {
  return static_cast<std::uint32_t>(crc32_z(0, bytes.data(), bytes.size()));
}

// Sorting both copies lets std::includes respect how often a letter occurs: "tatt" is a, t, t, t
// and is not contained in a, c, t, t from "tact".
bool spelled_from(std::string word, std::string letters) {
  std::sort(word.begin(), word.end());
  std::sort(letters.begin(), letters.end());
  return std::includes(letters.begin(), letters.end(), word.begin(), word.end());
}

// Puts back whatever graph was in use, so no test leaks its own into the next.
class SlotGuard {
 public:
  // The saved pointer shares ownership, so the former graph stays alive while a test has its own
  // in the slot.
  SlotGuard() : saved_(sd::_DAWG.load()) {}
  ~SlotGuard() { sd::_DAWG.store(saved_); }
  SlotGuard(const SlotGuard&) = delete;
  SlotGuard& operator=(const SlotGuard&) = delete;

 private:
  std::shared_ptr<const sd::Dawg> saved_;
};

// The unknown words include beginnings of known ones ("tac", "abstraction") and a known one with a
// letter too many ("catsx").
TEST(DictionaryGraph, KnowsExactlyItsWords) {
  auto graph = small_graph();
  struct Case {
    const char* word;
    bool known;
  } cases[] = {{"tact", true},  {"at", true},   {"cats", true},  {"abstractions", true},
               {"ca", false},   {"tac", false}, {"catsx", false}, {"abstraction", false},
               {"a", false},    {"", false},    {"Cat", false},  {"c t", false},
               {"dogs", false}, {"ab", false}};
  for (const auto& c : cases) EXPECT_EQ(graph->contains(c.word), c.known) << '"' << c.word << '"';
  // The explicit length keeps the NUL in the text; without it the view would be plain "cat", which
  // is known.
  EXPECT_FALSE(graph->contains(std::string_view("cat\0", 4)));
}

// Each refused word stands beside a good one, so a single bad word must make the whole list fail.
// "abcdefghijklmnop" has 16 letters, one too many.
TEST(DictionaryGraph, RefusesWordsThatCannotBeLaid) {
  const char* refused[] = {"a", "", "Cat", "don't", "caf\xc3\xa9", "abcdefghijklmnop", "two words"};
  for (const char* word : refused)
    EXPECT_THROW(sd::Dawg::from_words({"cat", word}), std::invalid_argument) << word;
  // The shortest and longest lengths allowed, 2 and 15.
  EXPECT_NO_THROW(sd::Dawg::from_words({"abcdefghijklmno", "ab"}));
}

TEST(DictionaryGraph, EmptyWordListKnowsNothing) {
  auto graph = sd::Dawg::from_words({});
  EXPECT_FALSE(graph->contains("at"));
  EXPECT_THAT(graph->anagram("abcdefg"), IsEmpty());
  // A graph without words must still be a valid file, not be taken for a damaged one.
  EXPECT_FALSE(read_file_bytes(file_bytes(*graph))->contains("at"));
}

TEST(Anagram, SpellsEveryWordFromTheLettersInAlphabeticalOrder) {
  auto graph = small_graph();
  // Two t's: "tatt" needs three; "cats" needs an s; duplicates in the list
  // come out once.
  EXPECT_THAT(graph->anagram("tact"), ElementsAre("act", "at", "cat", "ta", "tact", "tat"));
  // Only the lower-case letters count, leaving t, a, c, t. If the capital T counted too, there
  // would be three t's and "tatt" would appear.
  EXPECT_THAT(graph->anagram("t-a, c.T\xc3\xa9t"), ElementsAre("act", "at", "cat", "ta", "tact", "tat"));
  EXPECT_THAT(graph->anagram("tta"), ElementsAre("at", "ta", "tat"));
  EXPECT_THAT(graph->anagram("cab"), IsEmpty());
  EXPECT_THAT(graph->anagram(""), IsEmpty());
  EXPECT_THAT(graph->anagram("abstractionsdog"), ElementsAre("abstractions", "act", "at", "cat",
                                                              "cats", "dog", "ta", "tact", "tat"));
}

TEST(Anagram, CallbackFormKeepsTheOrder) {
  auto graph = small_graph();
  std::vector<std::string> seen;
  auto keep = [&seen](std::string_view word) { seen.emplace_back(word); };

  graph->anagram("tactsg", keep);
  EXPECT_EQ(seen, graph->anagram("tactsg"));
}

// Returns the node reached from the root. A refused letter fails the test but does not stop the
// walk.
sd::Dawg::Node walk(const sd::Dawg& graph, std::string_view letters) {
  auto node = sd::Dawg::root();
  for (char c : letters) EXPECT_TRUE(graph.follow(c, node)) << letters;
  return node;
}

TEST(DictionaryGraph, WalksLetterByLetter) {
  auto graph = small_graph();
  auto node = walk(*graph, "ca");
  EXPECT_FALSE(graph->ends_word(node));
  // A refused letter must leave the node alone, so a caller can try one letter after another from
  // the same place, as the step to 't' below does.
  const auto before = node;
  for (char refused : {'x', 'A', '\0', ' '}) {
    EXPECT_FALSE(graph->follow(refused, node));
    EXPECT_EQ(node, before);
  }
  EXPECT_TRUE(graph->follow('t', node));
  EXPECT_TRUE(graph->ends_word(node));
  EXPECT_TRUE(graph->ends_word(walk(*graph, "cats")));

  // A node from a larger graph may lie beyond this one's units.
  for (std::uint32_t index : {0xFFFFFFFFU, 1U << 30, 1U << 20}) {
    sd::Dawg::Node stray{index};
    EXPECT_FALSE(graph->ends_word(stray));
    for (char c = 'a'; c <= 'z'; ++c) EXPECT_FALSE(graph->follow(c, stray));
    EXPECT_EQ(stray.index, index);
  }
}

// Goes through a real file, so writing, reading, packing and unpacking are all covered.
TEST(DictionaryFile, RoundTripsThroughTheStoredFormat) {
  auto graph = small_graph();
  test_support::TempFolder folder;
  const auto path = folder.file("Small.dict");
  plain_data::write_file_atomically(path, file_bytes(*graph));

  auto loaded = read_file_bytes(plain_data::read_file(path));

  for (const auto& word : small_words) EXPECT_TRUE(loaded->contains(word)) << word;
  EXPECT_FALSE(loaded->contains("tac"));
  EXPECT_EQ(loaded->anagram("abstractionsdogt"), graph->anagram("abstractionsdogt"));
  // Comparing the data objects checks the units and every other stored field, beyond what the
  // sample words can show.
  EXPECT_EQ(loaded->to_data(), graph->to_data());
}

// One way to spoil a good data object; `what` names it in the failure message.
struct Damage {
  const char* what;
  std::function<void(Value&)> apply;
};

// Byte 9 lies in the third four-byte unit. The checksum is left as it was, so it no longer
// matches.
void flip_unit_bit(Value& v) { v["units"].get_binary()[9] ^= 0x04; }

// Called after changing the units, so that a refusal must come from some other check than the
// checksum.
void recompute_checksum(Value& v) { v["crc32"] = checksum_of(v["units"].get_binary()); }

TEST(DictionaryFile, RefusesObjectsThatAreNotAWordGraph) {
  const Value good = small_graph()->to_data();
  const auto units = good["units"].get_binary();
  const std::uint64_t size = good["size"].get<std::uint64_t>();
  const Damage damages[] = {
      {"a list", [](Value& v) { v = Value::array({1, 2}); }},
      {"a text", [](Value& v) { v = "runewright word graph"; }},
      {"a settings map", [](Value& v) { v = Value{{"username", "Guest"}, {"dict", "American"}}; }},
      {"no units", [](Value& v) { v.erase("units"); }},
      {"no format tag", [](Value& v) { v.erase("format"); }},
      {"an extra key", [](Value& v) { v["words"] = 3; }},
      {"a foreign tag", [](Value& v) { v["format"] = "word list"; }},
      {"a tag that is no text", [](Value& v) { v["format"] = 1; }},
      {"a later version", [](Value& v) { v["version"] = 2; }},
      {"units as text", [](Value& v) { v["units"] = "abcd"; }},
      {"units as a list", [](Value& v) { v["units"] = Value::array({0, 0, 0, 0}); }},
      {"a size one too many", [&](Value& v) { v["size"] = size + 1; }},
      {"a negative size", [](Value& v) { v["size"] = -1; }},
      {"a size as text", [](Value& v) { v["size"] = "256"; }},
      {"units cut by one unit",
       [&](Value& v) {
         // The size field keeps its old value, so it now disagrees with the units.
         v["units"].get_binary().resize(units.size() - 4);
         recompute_checksum(v);
       }},
      {"units cut mid-unit",
       [&](Value& v) {
         // The length is no longer a multiple of four.
         v["units"].get_binary().resize(units.size() - 1);
         recompute_checksum(v);
       }},
      {"no units at all",
       [](Value& v) {
         v["units"] = Value::binary({});
         // Size and checksum both agree with the empty units here, so the emptiness itself has to
         // be refused.
         v["size"] = 0;
         recompute_checksum(v);
       }},
      {"a flipped bit in the units", flip_unit_bit},
      {"a checksum as text", [](Value& v) { v["crc32"] = "0"; }},
  };
  for (const auto& damage : damages) {
    // A fresh copy for each damage, so they do not add up.
    Value v = good;
    damage.apply(v);
    // Another exception type, such as one raised by reading a field of the wrong kind, fails the
    // test too.
    EXPECT_THROW(sd::_Dawgo(v), FormatError) << damage.what;
  }
}

// These fail at different stages: bytes that do not unpack, a stray byte after good data, and data
// that unpacks well but holds something other than a word graph.
TEST(DictionaryFile, RefusesDamagedAndForeignFiles) {
  const std::string good = file_bytes(*small_graph());
  const std::string damaged[] = {
      "",
      good.substr(0, good.size() / 2),
      good + "x",
      plain_data::deflate(plain_data::serialise(Value{{"username", "Guest"}, {"dict", "British"}})),
      plain_data::deflate("not an object"),
      "tact\nat\ncat\n",
  };
  for (const auto& bytes : damaged) EXPECT_THROW(read_file_bytes(bytes), FormatError);
}

// A graph whose units are garbage but whose checksum matches (made on
// purpose, or damaged before it was written) must still answer without
// reading outside its units, and only with words spelled from the letters.
TEST(DictionaryFile, GarbledUnitsWithAMatchingChecksumAnswerSafely) {
  const Value good = small_graph()->to_data();
  // Each letter of the alphabet once, so a word with a repeated letter would fail the spelling
  // check below.
  const std::string letters = "etaoinshrdlucmfwypvbgkjqxz";
  // The fixed seed gives the same damage in each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    Value v = good;
    auto& bytes = v["units"].get_binary();
    // Even rounds flip up to eight bits and leave most of the graph intact; odd rounds replace
    // every byte.
    if (round % 2 == 0) {
      for (int flips = 0; flips < 8; ++flips) bytes[random() % bytes.size()] ^= 1U << (random() % 8);
    } else {
      for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    }
    recompute_checksum(v);
    auto garbled = sd::_Dawgo(v);
    // Either answer is acceptable for garbled units; the call only has to return.
    for (const auto& word : small_words) (void)garbled->contains(word);
    for (const auto& word : garbled->anagram(letters)) {
      EXPECT_GE(word.size(), 2U);
      EXPECT_LE(word.size(), 15U);
      EXPECT_TRUE(spelled_from(word, letters)) << word;
      // Both searches read the same units, so a word found by one must be known to the other.
      EXPECT_TRUE(garbled->contains(word)) << word;
    }
  }
}

// An empty slot makes check() and anagram() throw, while current() just returns null.
TEST(DictionaryInUse, NothingLoadedIsAnError) {
  SlotGuard guard;
  sd::_DAWG.store(nullptr);
  EXPECT_THROW(sd::check("cat"), std::logic_error);
  EXPECT_THROW(sd::anagram("cat"), std::logic_error);
  EXPECT_EQ(sd::current(), nullptr);
}

TEST(DictionaryInUse, ReplacingItLeavesAHeldGraphWorking) {
  SlotGuard guard;
  sd::_DAWG.store(small_graph());
  EXPECT_TRUE(sd::check("tact"));
  EXPECT_THAT(sd::anagram("god"), ElementsAre("dog"));

  // Holding the pointer keeps the first graph alive after the slot lets go of it, so a search
  // under way can finish on it.
  auto held = sd::current();
  sd::_DAWG.store(sd::Dawg::from_words({"god", "odd"}));
  EXPECT_FALSE(sd::check("tact"));
  EXPECT_THAT(sd::anagram("godd"), ElementsAre("god", "odd"));
  EXPECT_TRUE(held->contains("tact"));
  EXPECT_THAT(held->anagram("god"), ElementsAre("dog"));
}

// Both graphs know "dog" and only the second knows "god", so a search must give one of two exact
// lists, depending on which graph it saw. "odd" needs two d's and can appear in neither.
TEST(DictionaryInUse, SearchesOverlapWithReplacement) {
  SlotGuard guard;
  auto first = small_graph();
  auto second = sd::Dawg::from_words({"god", "dog", "odd"});
  sd::_DAWG.store(first);
  std::atomic<bool> wrong{false};
  std::vector<std::thread> searchers;
  for (int t = 0; t < 4; ++t)
    searchers.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        auto words = sd::anagram("god");
        if (words != std::vector<std::string>{"dog"} &&
            words != std::vector<std::string>{"dog", "god"})
          wrong = true;
        // This call may see a different graph from the anagram just before it, so it asks for a
        // word that both contain.
        if (!sd::check("dog")) wrong = true;
      }
    });
  for (int i = 0; i < 2000; ++i) sd::_DAWG.store(i % 2 ? first : second);
  for (auto& t : searchers) t.join();
  EXPECT_FALSE(wrong);
}

TEST(BuiltDictionaries, KnowTheirCommonWords) {
  struct Case {
    const char* file;
    const char* word;
    bool known;
  } cases[] = {{"American", "house", true}, {"American", "dragon", true},
               {"American", "color", true}, {"American", "colour", false},
               {"American", "zzxq", false}, {"American", "paris", false},
               {"British", "house", true},  {"British", "colour", true},
               {"British", "color", false}};
  for (const char* name : {"American", "British"}) {
    const std::string path = std::string(RUNEWRIGHT_GAME_DIR) + "/" + name + ".dict";
    // Skipping leaves the whole test, so a missing American file means the British one is not
    // looked at either.
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " has not been built";
    auto graph = read_file_bytes(plain_data::read_file(path));
    for (const auto& c : cases) {
      // Compared as string views, because comparing the two char pointers would compare addresses
      // rather than text.
      if (std::string_view(c.file) != name) continue;
      EXPECT_EQ(graph->contains(c.word), c.known) << name << ' ' << c.word;
    }
    EXPECT_THAT(graph->anagram("dragons"), ::testing::Contains("dragon")) << name;
  }
}

}  // namespace
