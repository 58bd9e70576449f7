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

// The file's two entries; nothing when no file exists or when it cannot be
// read, is damaged, is not a map or lacks an entry (start-up then keeps its
// defaults, and the file is rewritten at the next close).
std::optional<Settings> read_settings(const std::string& path);

// Writes the map whole through a temporary file renamed over the old one;
// throws on failure (the caller drops it). Never creates a folder.
void write_settings(const std::string& path, const Settings& settings);

}  // namespace shell
