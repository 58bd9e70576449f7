// Reading and replacing the files the game stores. Paths are UTF-8 texts
// (the settings path, a dictionary's name) and are handed to the file
// system as such on every system, so a user folder with non-ASCII letters
// works on Windows too.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace plain_data {

std::filesystem::path utf8_path(std::string_view text);

// The file a path names once every symbolic link on the way is followed
// (the path itself when it is no link, whether or not anything is there).
// Throws std::system_error for a link that cannot be read or a loop.
std::filesystem::path file_behind_links(const std::filesystem::path& path);

// The whole file; throws std::system_error for an unreadable file.
std::string read_file(const std::string& path);

// The system's part of replacing a file, one step each; tests replace a
// step to make it fail. Each gives 0 or the errno value it failed with.
struct FileSteps {
  std::function<int(int fd, std::string_view bytes)> write;  // the whole block
  std::function<int(int fd)> sync;
  std::function<int(int fd)> close;
  std::function<int(const std::filesystem::path& from, const std::filesystem::path& to)> rename;
  std::function<int(const std::filesystem::path& folder)> sync_folder;
};
const FileSteps& system_file_steps();

// Who may read a file that is made new: the player's own files hold the
// player's name; what the build makes is for everyone.
enum class NewFile { owner_only, readable_by_all };

// Replaces the file at `path` (behind a symbolic link, the file it names)
// by `bytes`: written to a new file of a unique name in the same folder,
// flushed to the disk, renamed over the old one and the folder flushed, so
// a failure or a crash never leaves the old file empty or cut short. The
// file keeps its permissions; a new one gets those `made` says. Throws std::system_error with the failing step's own
// error (a full disk is ENOSPC); a missing folder is never made.
void write_file_atomically(const std::string& path, std::string_view bytes,
                           NewFile made = NewFile::owner_only, const FileSteps& steps = system_file_steps());

}  // namespace plain_data
