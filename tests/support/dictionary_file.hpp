// Writes a small dictionary file the way the game's dictionary files are
// made: the word graph's object, serialised, in one zlib stream.
#pragma once

#include "dictionary.hpp"

#include <fstream>
#include <string>
#include <vector>

inline std::string dictionary_file_bytes(const std::vector<std::string>& words) {
  return sd::file_bytes(*sd::Dawg::from_words(words));
}

// Writes `path` (such as "American.dict") holding exactly `bytes`.
inline void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline void write_dictionary_file(const std::string& path, const std::vector<std::string>& words) {
  write_bytes(path, dictionary_file_bytes(words));
}
