// Small sounds archives for tests: Ogg clips made by sox, packed like
// "sounds.dat" (each member one zlib stream) or with any bytes at all.
#pragma once

#include "plain_data.hpp"
#include "temp_folder.hpp"

#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// An Ogg Vorbis sine tone of the given length, made by sox.
inline std::string ogg_tone(double seconds, int frequency = 440) {
  TempFolder folder;
  const std::string out = folder.file("tone.ogg");
  const std::string command = "sox -n -r 22050 -c 1 '" + out + "' synth " + std::to_string(seconds) +
                              " sine " + std::to_string(frequency) + " 2>/dev/null";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("sox could not make a tone");
  return plain_data::read_file(out);
}

using Members = std::vector<std::pair<std::string, std::string>>;

// A zip archive holding each member's bytes exactly as given.
inline void write_zip(const std::string& path, const Members& members) {
  int code = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!zip) throw std::runtime_error("cannot create a test archive");
  for (const auto& [name, bytes] : members) {
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    if (!source || zip_file_add(zip, name.c_str(), source, 0) < 0) {
      zip_source_free(source);
      zip_discard(zip);
      throw std::runtime_error("cannot add to a test archive");
    }
  }
  if (zip_close(zip) != 0) {
    zip_discard(zip);
    throw std::runtime_error("cannot write a test archive");
  }
}

// Members as the sounds archive holds them: each one zlib stream.
inline Members zlib_wrapped(const Members& sounds) {
  Members members;
  for (const auto& [name, bytes] : sounds) members.emplace_back(name, plain_data::deflate(bytes));
  return members;
}

}  // namespace test_support
