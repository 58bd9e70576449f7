/*
 * Reads whole files, and replaces a file by filling a temporary one in the same folder and
 * renaming it over the target. write_file_atomically resolves links, picks the permissions, then
 * runs the steps in a fixed order. The low-level steps report 0 or an error number, and fail turns
 * a number into a std::system_error that names the path. Both platform branches define the same
 * helpers with the same signatures, so the code after them needs no conditions.
 */
#include "stored_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <share.h>

#include <random>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

namespace plain_data {

namespace fs = std::filesystem;

namespace {

constexpr int most_links = 40;  // as many as the system itself follows

std::string utf8_text(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

[[noreturn]] void fail(int error, const std::string& what, const fs::path& path) {
  throw std::system_error(error, std::generic_category(), what + " \"" + utf8_text(path) + "\"");
}

// A bare file name has an empty parent path, which cannot be opened as a folder, so "." stands in
// for it.
fs::path folder_of(const fs::path& file) {
  return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

#ifdef _WIN32

// _write takes an unsigned count and reports an int, so large blocks go out in pieces of at most 1
// GiB: 2.5 GiB takes pieces of 1, 1 and 0.5.
int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const unsigned chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<unsigned>(bytes.size());
    const int written = _write(fd, bytes.data(), chunk);
    if (written < 0) return errno;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}
int sync_file(int fd) { return _commit(fd) == 0 ? 0 : errno; }
int close_file(int fd) { return _close(fd) == 0 ? 0 : errno; }
// A renamed file's folder entry needs no flush of its own here.
int sync_folder(const fs::path&) { return 0; }

// _O_EXCL makes a taken name fail with EEXIST, and only that error earns another random number.
// _O_BINARY stops newline bytes from being translated.
int open_unique(const fs::path& folder, const fs::path& name, fs::path& made) {
  std::random_device random;
  for (int tries = 0; tries < 100; ++tries) {
    made = folder / (name.wstring() + L"." + std::to_wstring(random()) + L".new");
    int fd = -1;
    const errno_t error = _wsopen_s(&fd, made.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                                    _SH_DENYRW, _S_IREAD | _S_IWRITE);
    if (error == 0) return fd;
    if (error != EEXIST) fail(error, "cannot make a new file beside", folder / name);
  }
  fail(EEXIST, "cannot make a new file beside", folder / name);
}

int permissions_of(const fs::path&, NewFile) { return 0; }
int set_permissions(int, int) { return 0; }
#else

// One write may take fewer bytes than it was given, so the loop drops what was taken and goes on.
// A call interrupted by a signal before writing anything is repeated.
int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}
int sync_file(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }
// Linux releases the descriptor even when close fails, so it is never retried.
int close_file(int fd) { return ::close(fd) == 0 ? 0 : errno; }
int sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  // The error is saved before the descriptor is closed, since close may change errno.
  const int error = sync_file(fd);
  ::close(fd);
  return error;
}

int open_unique(const fs::path& folder, const fs::path& name, fs::path& made) {
  // mkostemp overwrites the six X characters in place, so the pattern holds the real name only
  // after the call.
  std::string pattern = (folder / ("." + name.string() + ".XXXXXX")).string();
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) fail(errno, "cannot make a new file beside", folder / name);
  made = pattern;
  return fd;
}

// The old file's permission bits, or those of a new file.
int permissions_of(const fs::path& file, NewFile made) {
  struct stat old {};
  // The mask drops the file type and keeps the permission bits: 0100644 becomes 0644.
  if (::stat(file.c_str(), &old) == 0) return static_cast<int>(old.st_mode & 07777);
  if (errno == ENOENT) return made == NewFile::owner_only ? 0600 : 0644;
  fail(errno, "cannot look at", file);
}
// fchmod sets exactly this mode; the umask does not narrow it.
int set_permissions(int fd, int mode) { return ::fchmod(fd, static_cast<mode_t>(mode)) == 0 ? 0 : errno; }
#endif

int rename_file(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::rename(from, to, error);
  return error.value();
}

// The new file until it has taken the old one's place: closed and removed
// when the replacement fails on the way.
class Replacement {
 public:
  Replacement(const fs::path& target, const FileSteps& steps) : steps_(steps) {
    fd_ = open_unique(folder_of(target), target.filename(), path_);
  }
  // Closing comes before removal because Windows does not delete a file held open this way. Errors
  // are ignored here, as a destructor must not throw.
  ~Replacement() {
    if (fd_ >= 0) steps_.close(fd_);
    if (!placed_) {
      std::error_code ignored;
      fs::remove(path_, ignored);
    }
  }
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  int fd() const { return fd_; }
  const fs::path& path() const { return path_; }
  int close() {
    const int error = steps_.close(fd_);
    fd_ = -1;  // released even when closing failed
    return error;
  }
  void placed() { placed_ = true; }

 private:
  const FileSteps& steps_;
  fs::path path_;
  int fd_ = -1;
  bool placed_ = false;
};

}  // namespace

// A path built from char8_t text is read as UTF-8 everywhere; plain char would go through the code
// page on Windows.
fs::path utf8_path(std::string_view text) { return fs::path(std::u8string(text.begin(), text.end())); }

fs::path file_behind_links(const fs::path& path) {
  fs::path file = path;
  for (int hops = 0; hops < most_links; ++hops) {
    std::error_code error;
    // symlink_status looks at the link itself. A path with nothing behind it is no link either, so
    // it is returned as it stands.
    if (!fs::is_symlink(fs::symlink_status(file, error))) return file;
    const fs::path link = fs::read_symlink(file, error);
    if (error) fail(error.value(), "cannot read the link", file);
    // A relative link counts from its own folder: a/link pointing to ../b/f becomes a/../b/f.
    file = link.is_absolute() ? link : file.parent_path() / link;
  }
  fail(ELOOP, "too many links on the way to", path);
}

std::string read_file(const std::string& path) {
  std::ifstream in(utf8_path(path), std::ios::binary);
  if (!in) fail(errno ? errno : ENOENT, "cannot open", utf8_path(path));
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) fail(EIO, "cannot read", utf8_path(path));
  return bytes;
}

const FileSteps& system_file_steps() {
  static const FileSteps steps{write_all, sync_file, close_file, rename_file, sync_folder};
  return steps;
}

void write_file_atomically(const std::string& path, std::string_view bytes, NewFile made,
                           const FileSteps& steps) {
  // Renaming onto a link would replace the link and leave the file it names untouched, so links
  // are resolved first.
  const fs::path target = file_behind_links(utf8_path(path));
  const int mode = permissions_of(target, made);
  Replacement file(target, steps);
  if (const int error = set_permissions(file.fd(), mode)) fail(error, "cannot write", file.path());
  if (const int error = steps.write(file.fd(), bytes)) fail(error, "cannot write", file.path());
  // The data must reach the disk before the rename; otherwise a crash could leave the target's
  // name on a file without its content.
  if (const int error = steps.sync(file.fd())) fail(error, "cannot write", file.path());
  if (const int error = file.close()) fail(error, "cannot write", file.path());
  if (const int error = steps.rename(file.path(), target)) fail(error, "cannot replace", target);
  file.placed();
  // A throw from here comes after the swap: the target already holds the new bytes, and only the
  // folder's flush has failed.
  if (const int error = steps.sync_folder(folder_of(target))) fail(error, "cannot write", folder_of(target));
}

}  // namespace plain_data
