// The settings file: one stored map with the entries "username" and "dict".
#pragma once

#include <optional>
#include <string>

namespace shell {

struct Settings {
  std::string username;
  std::string dict;
  bool operator==(const Settings&) const = default;
};

// Where the file lives: on Linux the user's configuration folder (as
// wxStandardPaths gives it in the XDG layout: $XDG_CONFIG_HOME, else
// ~/.config), on Windows ~\appdata\roaming; the name is
// "Quillfen Runewright.dat". Needs no wx application.
std::string settings_path();

// What a settings file gives: each entry that is good (a "username" that
// is a text, a "dict" of "American" or "British"), and whether the file is
// damaged: there, but unreadable, not stored data, not a map, or with an
// entry missing or bad. No file gives nothing and is not damaged.
struct StoredSettings {
  std::optional<std::string> username;
  std::optional<std::string> dict;
  bool damaged = false;
  bool operator==(const StoredSettings&) const = default;
};
StoredSettings read_settings(const std::string& path);

// Writes the map whole through the stored-data writer; throws on failure
// (the caller drops it). Off Windows, the folders missing on the way to the
// file are made first, each readable by its owner only, as the XDG base
// directory rules ask; on Windows the folder is the system's own and none
// is made. A damaged file is first renamed beside itself with ".damaged"
// appended, so what the player had is never lost to the write.
void write_settings(const std::string& path, const Settings& settings);

}  // namespace shell
