// Builds a dictionary file of the game from a word list, one word a line.
//
//   build_dict WORD_LIST OUTPUT.dict
//
// Only words of 2 to 15 letters a to z are kept: a word with a capital (a
// name), an apostrophe or an accent cannot be laid with the game's tiles.
#include "dictionary.hpp"
#include "plain_data.hpp"

#include <algorithm>
#include <exception>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> playable_words(const std::string& list) {
  std::vector<std::string> words;
  std::istringstream lines(list);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (sd::Dawg::can_hold(line)) words.push_back(std::move(line));
  }
  // A word listed twice is one word of the dictionary.
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

void build(const std::string& list_path, const std::string& out_path) {
  std::vector<std::string> words = playable_words(plain_data::read_file(list_path));
  if (words.empty()) throw std::runtime_error(list_path + " holds no playable words");
  const std::size_t kept = words.size();
  auto graph = sd::Dawg::from_words(std::move(words));
  plain_data::write_file_atomically(out_path, sd::file_bytes(*graph), plain_data::NewFile::readable_by_all);
  std::cout << out_path << ": " << kept << " words, " << graph->memory_bytes() / 1024
            << " KiB graph\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: build_dict WORD_LIST OUTPUT.dict\n";
    return 2;
  }
  try {
    build(argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "build_dict: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
