// A word graph of a few words, for tests that need a dictionary.
#pragma once

#include "dictionary.hpp"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

inline std::shared_ptr<const sd::Dawg> small_dictionary(std::initializer_list<std::string> words) {
  return sd::Dawg::from_words(std::vector<std::string>(words));
}
