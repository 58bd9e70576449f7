/*
 * Opens a zip file once and serves its members by name as whole byte strings. The one libzip
 * handle stays inside a ZipArchive, where a mutex makes concurrent reads take turns. read_sound
 * undoes the zlib layer within a member, after libzip has undone the zip's own compression.
 */
#include "sounds_archive.hpp"

#include "plain_data.hpp"

#include <zip.h>

#include <cstdint>
#include <mutex>

namespace shell {

namespace {

// No sound comes near this; a larger size in a member's header means the
// archive is damaged, and is refused rather than allocated.
constexpr std::uint64_t largest_member = 16u * 1024 * 1024;

// Discarding, unlike zip_close, writes nothing back and cannot fail with the handle still open.
struct ArchiveCloser {
  void operator()(zip_t* zip) const noexcept { zip_discard(zip); }
};
struct MemberCloser {
  void operator()(zip_file_t* file) const noexcept { zip_fclose(file); }
};

// There is no archive handle to ask after a failed open, so the text comes from a local error
// object; it is copied before zip_error_fini frees it.
std::string open_failure(const std::string& path, int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = "cannot open the sounds archive \"" + path + "\": " + zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

class ZipArchive : public lorekeep::Archive {
 public:
  explicit ZipArchive(std::unique_ptr<zip_t, ArchiveCloser> zip) : zip_(std::move(zip)) {}

  std::string read(const std::string& member) override {
    // A name with a NUL in it would be looked up as a different, shorter name.
    if (member.find('\0') != std::string::npos)
      throw ArchiveError("no sound is named \"" + printable(member) + "\"");
    // Declared before the member's handle, so that handle is closed while the lock is still held.
    std::lock_guard lock(mutex_);  // libzip's archive handle is not thread-safe
    const std::uint64_t size = stored_size(member);
    std::unique_ptr<zip_file_t, MemberCloser> file(zip_fopen(zip_.get(), member.c_str(), 0));
    if (!file) throw ArchiveError("cannot read the sound \"" + member + "\": " + zip_strerror(zip_.get()));
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::uint64_t done = 0;
    // One zip_fread may give less than asked: of 5000 bytes, 3000 may come first, then 2000 at
    // offset 3000. Zero before the full size counts as failure; an empty member skips the loop.
    while (done < size) {
      const zip_int64_t got = zip_fread(file.get(), bytes.data() + done, size - done);
      if (got <= 0)
        throw ArchiveError("cannot read the sound \"" + member + "\": " + zip_file_strerror(file.get()));
      done += static_cast<std::uint64_t>(got);
    }
    return bytes;
  }

 private:
  // Call with mutex_ held, since it uses the shared handle.
  std::uint64_t stored_size(const std::string& member) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(zip_.get(), member.c_str(), 0, &stat) != 0)
      throw ArchiveError("no sound is named \"" + member + "\"");
    if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > largest_member)
      throw ArchiveError("the sound \"" + member + "\" is damaged in the archive");
    return stat.size;
  }

  static std::string printable(const std::string& name) {
    std::string text;
    for (char c : name) text += c == '\0' ? std::string("\\0") : std::string(1, c);
    return text;
  }

  std::unique_ptr<zip_t, ArchiveCloser> zip_;
  std::mutex mutex_;
};

}  // namespace

std::shared_ptr<lorekeep::Archive> open_sounds_archive(const std::string& path) {
  int code = 0;
  std::unique_ptr<zip_t, ArchiveCloser> zip(zip_open(path.c_str(), ZIP_RDONLY, &code));
  if (!zip) throw ArchiveError(open_failure(path, code));
  return std::make_shared<ZipArchive>(std::move(zip));
}

std::string read_sound(lorekeep::Archive& archive, const std::string& member) {
  return plain_data::inflate(archive.read(member));
}

}  // namespace shell
