/*
 * Keeps a word list as a double-array graph, in which a letter leads from one unit to the next by
 * an XOR, and answers lookups by walking it from unit 0. Graphs come either from a list of words,
 * which is checked, sorted and built with dawgdic, or from file bytes, which are inflated, parsed
 * and validated before a graph is made from them. Saving runs the same steps backwards. The free
 * functions check and anagram work on the graph in the shared slot, so one must be stored there
 * first; without it they throw std::logic_error.
 */
#include "dictionary.hpp"

#include <dawgdic/dawg-builder.h>
#include <dawgdic/dictionary-builder.h>
#include <dawgdic/dictionary.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <type_traits>

namespace sd {

DawgSlot _DAWG;

namespace {

using Unit = dawgdic::DictionaryUnit;
using Index = dawgdic::BaseType;

constexpr std::size_t shortest_word = 2;
// Also the size of the search's letter buffer and the limit of its recursion, so raising it
// changes both along with the words accepted.
constexpr std::size_t longest_word = 15;
constexpr std::size_t alphabet = 26;

// The object a dictionary file holds. The tag and version let a file from
// anywhere else, or from a later layout, be refused by name rather than
// misread.
constexpr const char* format_key = "format";
constexpr const char* version_key = "version";
constexpr const char* size_key = "size";
constexpr const char* units_key = "units";
constexpr const char* checksum_key = "crc32";
constexpr const char* format_tag = "runewright word graph";
constexpr int format_version = 1;
// The loader demands exactly these keys, so a key added to to_data must be added here too, or the
// files it writes are refused on reading.
constexpr std::array expected_keys{format_key, version_key, size_key, units_key, checksum_key};

constexpr std::size_t unit_bytes = 4;
// Far beyond any word list, yet small enough that a foreign size field
// cannot ask for an absurd allocation.
constexpr std::uint64_t most_units = std::uint64_t{1} << 24;

// Dawg::follow hands node.index to Impl::follow as an Index&, which binds only if the two types
// are the same.
static_assert(std::is_same_v<Index, decltype(Dawg::Node::index)>, "a node is a unit index");
static_assert(sizeof(Unit) == unit_bytes && std::is_trivially_copyable_v<Unit>,
              "the unit layout is stored byte for byte");

bool is_letter(char c) { return c >= 'a' && c <= 'z'; }

// Little-endian on disk whatever the machine.
std::vector<std::uint8_t> units_to_bytes(const std::vector<Unit>& units) {
  // The lowest byte goes first: a unit with bits 0x01020304 is stored as 04 03 02 01.
  std::vector<std::uint8_t> bytes;
  bytes.reserve(units.size() * unit_bytes);
  for (const Unit& unit : units) {
    const auto bits = std::bit_cast<std::uint32_t>(unit);
    for (std::size_t i = 0; i < unit_bytes; ++i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  }
  return bytes;
}

std::vector<Unit> units_from_bytes(const std::vector<std::uint8_t>& bytes) {
  std::vector<Unit> units;
  units.reserve(bytes.size() / unit_bytes);
  for (std::size_t at = 0; at + unit_bytes <= bytes.size(); at += unit_bytes) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < unit_bytes; ++i) bits |= std::uint32_t{bytes[at + i]} << (8 * i);
    units.push_back(std::bit_cast<Unit>(bits));
  }
  return units;
}

std::uint32_t checksum(const std::vector<std::uint8_t>& bytes) {
  return static_cast<std::uint32_t>(crc32_z(0, bytes.data(), bytes.size()));
}

}  // namespace

// The double array of the word graph. Every step through it is bounds
// checked: a loaded array is only known to match its checksum, not to be
// one the builder made, and an index read from it must never reach outside.
struct Dawg::Impl {
  std::vector<Unit> units;

  // The slot reached is index ^ offset ^ label: from unit 0 with offset 100, 'a' (97) leads to 5
  // and 'c' (99) to 7. Slots of different parents are interleaved in the one array, so the label
  // stored there must match before the step counts. The index passed in must already be in range;
  // on failure it is left as it was.
  bool follow(char letter, Index& index) const {
    const auto label = static_cast<unsigned char>(letter);
    const Index next = index ^ units[index].offset() ^ label;
    if (next >= units.size() || units[next].label() != label) return false;
    index = next;
    return true;
  }

  bool ends_word(Index index) const { return units[index].has_leaf(); }
};

namespace {

// Depth first in letter order, so the words come out alphabetically.
template <typename Found>
class Search {
 public:
  Search(const Dawg::Impl& graph, std::string_view letters, Found& found)
      : graph_(graph), found_(found) {
    // Counts each letter of the rack; characters outside a to z are skipped, so they add nothing
    // to the search.
    for (char c : letters)
      if (is_letter(c)) ++left_[static_cast<std::size_t>(c - 'a')];
  }

  void run() { from(0, 0); }

 private:
  // Reports the word spelled so far, then tries each letter still left. Looping over the alphabet
  // rather than over the rack's tiles means two equal tiles do not report a word twice. Words may
  // use only some of the letters: "tas" can yield "at" as well as "sat".
  void from(Index index, std::size_t depth) {
    if (depth >= shortest_word && graph_.ends_word(index))
      found_(std::string_view(word_.data(), depth));
    // Keeps word_ from overflowing, and ends the recursion even if a loaded array leads round in a
    // circle.
    if (depth == longest_word) return;
    for (std::size_t c = 0; c < alphabet; ++c) {
      if (left_[c] == 0) continue;
      const char letter = static_cast<char>('a' + c);
      Index next = index;
      if (!graph_.follow(letter, next)) continue;
      // Takes one tile of this letter for the branch below and puts it back afterwards, so the
      // next letter starts from the same rack.
      --left_[c];
      word_[depth] = letter;
      from(next, depth + 1);
      ++left_[c];
    }
  }

  const Dawg::Impl& graph_;
  Found& found_;
  std::array<unsigned, alphabet> left_{};
  std::array<char, longest_word> word_{};
};

template <typename Found>
void search(const Dawg::Impl& graph, std::string_view letters, Found& found) {
  Search<Found>(graph, letters, found).run();
}

// Insert refuses words that are out of order, so the caller sorts first. Each word is stored with
// the value 0, since only its presence matters.
std::vector<Unit> build_units(const std::vector<std::string>& sorted_words) {
  dawgdic::DawgBuilder builder;
  for (const auto& word : sorted_words)
    if (!builder.Insert(word.data(), word.size(), 0))
      throw std::logic_error("word graph: words out of order at \"" + word + "\"");
  dawgdic::Dawg dawg;
  builder.Finish(&dawg);
  dawgdic::Dictionary dictionary;
  if (!dawgdic::DictionaryBuilder::Build(dawg, &dictionary))
    throw std::runtime_error("word graph: the word list is too large to arrange");
  // Copies the units out, because the dictionary that owns them ends with this function.
  return std::vector<Unit>(dictionary.units(), dictionary.units() + dictionary.size());
}

}  // namespace

Dawg::Dawg(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Dawg::~Dawg() = default;

bool Dawg::can_hold(std::string_view word) {
  return word.size() >= shortest_word && word.size() <= longest_word &&
         std::all_of(word.begin(), word.end(), is_letter);
}

std::shared_ptr<const Dawg> Dawg::from_words(std::vector<std::string> words) {
  for (const auto& word : words)
    if (!can_hold(word))
      throw std::invalid_argument("not a dictionary word (2 to 15 letters a to z): \"" + word + "\"");
  std::sort(words.begin(), words.end());
  // std::unique drops only neighbouring duplicates, so this has to follow the sort.
  words.erase(std::unique(words.begin(), words.end()), words.end());
  auto impl = std::make_unique<Impl>();
  impl->units = build_units(words);
  return std::make_shared<const Dawg>(std::move(impl));
}

plain_data::Value Dawg::to_data() const {
  std::vector<std::uint8_t> bytes = units_to_bytes(impl_->units);
  // Must be computed before the bytes are moved into the value below.
  const std::uint32_t sum = checksum(bytes);
  return plain_data::Value{{format_key, format_tag},
                           {version_key, format_version},
                           {size_key, impl_->units.size()},
                           {units_key, plain_data::Value::binary(std::move(bytes))},
                           {checksum_key, sum}};
}

// Reaching the last letter is not enough: with "house" in the list but not "hous", the walk
// through "hous" succeeds and only the end-of-word test rejects it.
bool Dawg::contains(std::string_view word) const {
  if (word.size() < shortest_word || word.size() > longest_word) return false;
  Index index = 0;
  for (char c : word)
    if (!is_letter(c) || !impl_->follow(c, index)) return false;
  return impl_->ends_word(index);
}

void Dawg::anagram(std::string_view letters,
                   const std::function<void(std::string_view)>& found) const {
  search(*impl_, letters, found);
}

std::vector<std::string> Dawg::anagram(std::string_view letters) const {
  std::vector<std::string> words;
  // The view points into the search's own buffer, which the next letters overwrite, so each word
  // is copied.
  auto keep = [&words](std::string_view word) { words.emplace_back(word); };
  search(*impl_, letters, keep);
  return words;
}

// The node comes from the caller, so its index is checked here before Impl::follow reads that
// unit. When this returns false, the node has not moved.
bool Dawg::follow(char letter, Node& node) const {
  if (!is_letter(letter) || node.index >= impl_->units.size()) return false;
  return impl_->follow(letter, node.index);
}

bool Dawg::ends_word(Node node) const {
  return node.index < impl_->units.size() && impl_->ends_word(node.index);
}

std::size_t Dawg::memory_bytes() const {
  // Counts the capacity rather than the size, so spare room in the vector is included.
  return sizeof(*this) + sizeof(Impl) + impl_->units.capacity() * sizeof(Unit);
}

namespace {

[[noreturn]] void refuse(const std::string& why) {
  throw plain_data::FormatError("not a word graph of this game: " + why);
}

void require_exact_keys(const plain_data::Value& data) {
  if (!data.is_object()) refuse("the object is not a map");
  for (const char* key : expected_keys)
    if (!data.contains(key)) refuse(std::string("the key \"") + key + "\" is missing");
  for (const auto& item : data.items())
    if (std::find(expected_keys.begin(), expected_keys.end(), item.key()) == expected_keys.end())
      refuse("unexpected key \"" + item.key() + "\"");
}

// Accepts signed values too, as long as they are not negative: to_data stores the version from an
// int, for example.
std::uint64_t whole_number(const plain_data::Value& data, const char* key) {
  const auto& value = data.at(key);
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
    return static_cast<std::uint64_t>(value.get<std::int64_t>());
  refuse(std::string("\"") + key + "\" is not a whole number");
}

void require_format(const plain_data::Value& data) {
  const auto& tag = data.at(format_key);
  if (!tag.is_string() || tag.get<std::string>() != format_tag) refuse("the format tag is not ours");
  if (whole_number(data, version_key) != format_version) refuse("unknown version");
}

const std::vector<std::uint8_t>& unit_bytes_of(const plain_data::Value& data) {
  const auto& units = data.at(units_key);
  if (!units.is_binary()) refuse("the units are not bytes");
  const std::uint64_t size = whole_number(data, size_key);
  // Checked before the multiplication below, which therefore stays at or under 2^24 * 4 =
  // 67,108,864 and cannot overflow.
  if (size == 0 || size > most_units) refuse("the unit count is out of range");
  const auto& bytes = units.get_binary();
  if (bytes.size() != size * unit_bytes) refuse("the unit count does not match the units");
  if (whole_number(data, checksum_key) != checksum(bytes)) refuse("the units are damaged (checksum)");
  // A reference into data, valid only as long as data is.
  return bytes;
}

}  // namespace

std::shared_ptr<const Dawg> _Dawgo(const plain_data::Value& data) {
  // Comes first because the later checks read the keys with at() and rely on their being present.
  require_exact_keys(data);
  require_format(data);
  auto impl = std::make_unique<Dawg::Impl>();
  impl->units = units_from_bytes(unit_bytes_of(data));
  return std::make_shared<const Dawg>(std::move(impl));
}

std::string file_bytes(const Dawg& graph) {
  return plain_data::deflate(plain_data::serialise(graph.to_data()));
}

std::shared_ptr<const Dawg> read_file_bytes(std::string_view bytes) {
  // The units are a binary value, so the parser has to be told to allow bytes.
  return _Dawgo(plain_data::deserialise(plain_data::inflate(bytes), plain_data::Bytes::allowed));
}

std::shared_ptr<const Dawg> current() { return _DAWG.load(); }

namespace {

// The caller's shared_ptr keeps the graph alive until its call ends, even if another graph is
// stored in the slot meanwhile.
std::shared_ptr<const Dawg> graph_in_use() {
  auto graph = current();
  if (!graph) throw std::logic_error("no dictionary is loaded");
  return graph;
}

}  // namespace

bool check(std::string_view word) { return graph_in_use()->contains(word); }

std::vector<std::string> anagram(std::string_view letters) {
  return graph_in_use()->anagram(letters);
}

}  // namespace sd
