// The dictionary component, `sd`: is a word in the chosen dictionary, and
// which of its words can some letters spell.
//
// The word graph in use is `_DAWG`. The loader replaces it whole with what
// `_Dawgo` makes of a dictionary file's object; a search that still holds
// the old graph keeps using it unharmed.
#pragma once

#include "plain_data.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace sd {

class Dawg {
 public:
  // `words` may come in any order and hold duplicates; each must be 2 to 15
  // letters a..z (others are refused with std::invalid_argument).
  static std::shared_ptr<const Dawg> from_words(std::vector<std::string> words);
  // Whether `word` is one the graph can hold: 2 to 15 letters a..z.
  static bool can_hold(std::string_view word);
  // The plain-data object a dictionary file holds.
  plain_data::Value to_data() const;

  bool contains(std::string_view word) const;
  // Calls `found` with every word spelled from `letters`, no letter used
  // more often than it occurs there, in alphabetical order. Characters of
  // `letters` outside a..z are ignored.
  void anagram(std::string_view letters,
               const std::function<void(std::string_view)>& found) const;
  std::vector<std::string> anagram(std::string_view letters) const;

  // A step-by-step walk for searches that steer by more than a multiset of
  // letters. A node stands for the letters followed so far from the root;
  // it only means something to the graph it came from, and any other graph
  // treats it as a dead end.
  struct Node {
    std::uint32_t index = 0;
    bool operator==(const Node&) const = default;
  };
  static Node root() { return {}; }
  // Moves `node` on by `letter` when some word goes on that way; otherwise
  // returns false and leaves `node` as it was.
  bool follow(char letter, Node& node) const;
  // Whether the letters that led to `node` are a word.
  bool ends_word(Node node) const;

  // What the graph itself holds in memory.
  std::size_t memory_bytes() const;

  struct Impl;
  explicit Dawg(std::unique_ptr<Impl> impl);
  ~Dawg();

 private:
  std::unique_ptr<Impl> impl_;
};

// Builds the word graph from a dictionary file's object; throws
// plain_data::FormatError when the object is not one.
std::shared_ptr<const Dawg> _Dawgo(const plain_data::Value& data);

// A dictionary file is one zlib stream around the graph's serialised
// object. file_bytes makes a file's content; read_file_bytes takes it
// apart and hands the object to _Dawgo, throwing plain_data::FormatError
// for anything that is not such a file.
std::string file_bytes(const Dawg& graph);
std::shared_ptr<const Dawg> read_file_bytes(std::string_view bytes);

// The graph in use; empty until the first load.
//
// A plain mutex rather than std::atomic<std::shared_ptr>: the latter's
// load in libstdc++ 12 releases its lock with relaxed order, so its read of
// the pointer is not ordered before the next store (ThreadSanitizer reports
// it). Searches take the graph once and then run on it without the lock.
class DawgSlot {
 public:
  std::shared_ptr<const Dawg> load() const {
    std::lock_guard lock(mutex_);
    return graph_;
  }
  void store(std::shared_ptr<const Dawg> graph) {
    {
      std::lock_guard lock(mutex_);
      graph_.swap(graph);
    }
    // The replaced graph, if this was its last holder, is freed here,
    // outside the lock.
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const Dawg> graph_;
};
extern DawgSlot _DAWG;

// Both answer from the graph in use; they throw std::logic_error when no
// dictionary has been loaded.
bool check(std::string_view word);
std::vector<std::string> anagram(std::string_view letters);

// The graph in use, for a search that must keep one graph throughout.
std::shared_ptr<const Dawg> current();

}  // namespace sd
