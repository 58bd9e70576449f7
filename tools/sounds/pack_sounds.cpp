// Packs a folder of Ogg sounds into the sounds archive: each file becomes a
// member of the same name holding one zlib stream of the file's bytes.
//
//   pack_sounds ARCHIVE FOLDER
#include "plain_data.hpp"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct ArchiveDiscarder {
  void operator()(zip_t* zip) const noexcept { zip_discard(zip); }
};
using Archive = std::unique_ptr<zip_t, ArchiveDiscarder>;

std::vector<fs::path> sounds_in(const fs::path& folder) {
  std::vector<fs::path> sounds;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() == ".ogg") sounds.push_back(entry.path());
  std::sort(sounds.begin(), sounds.end());
  if (sounds.empty()) throw std::runtime_error("no .ogg files in " + folder.string());
  return sounds;
}

std::string ogg_bytes(const fs::path& file) {
  std::string bytes = plain_data::read_file(file.string());
  if (bytes.rfind("OggS", 0) != 0) throw std::runtime_error(file.string() + " is not an Ogg file");
  return bytes;
}

// The member is stored as it is: the zlib stream is already compressed.
void add_member(zip_t* zip, const std::string& name, const std::string& content) {
  zip_source_t* source = zip_source_buffer(zip, content.data(), content.size(), 0);
  if (!source) throw std::runtime_error(zip_strerror(zip));
  const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    throw std::runtime_error(zip_strerror(zip));
  }
  if (zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) != 0)
    throw std::runtime_error(zip_strerror(zip));
}

void pack(const std::string& archive_path, const fs::path& folder) {
  // libzip reads the buffers only when the archive is closed, so every
  // member's bytes are kept until then.
  std::vector<std::unique_ptr<std::string>> contents;
  int code = 0;
  Archive zip(zip_open(archive_path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
  if (!zip) throw std::runtime_error("cannot create " + archive_path);
  for (const fs::path& sound : sounds_in(folder)) {
    contents.push_back(std::make_unique<std::string>(plain_data::deflate(ogg_bytes(sound))));
    add_member(zip.get(), sound.filename().string(), *contents.back());
  }
  // zip_close writes a temporary file and renames it over the archive.
  if (zip_close(zip.get()) != 0) throw std::runtime_error(zip_strerror(zip.get()));
  zip.release();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: pack_sounds ARCHIVE FOLDER\n";
    return 2;
  }
  try {
    pack(argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "pack_sounds: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
