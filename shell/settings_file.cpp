#include "settings_file.hpp"

#include "plain_data.hpp"

#include <wx/filename.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace shell {

namespace {

constexpr const char* file_name = "Quillfen Runewright.dat";

std::string home_folder() { return wxFileName::GetHomeDir().utf8_string(); }

#ifndef _WIN32
// What wxStandardPaths::GetUserConfigDir() answers in the XDG layout; worked
// out here because start-up reads the file before any wx application exists.
std::string config_folder() {
  const char* chosen = std::getenv("XDG_CONFIG_HOME");
  if (chosen != nullptr && *chosen != '\0') return chosen;
  return home_folder() + "/.config";
}
#endif

std::optional<Settings> settings_from(const plain_data::Value& stored) {
  if (!stored.is_object()) return std::nullopt;
  const auto username = stored.find("username");
  const auto dict = stored.find("dict");
  if (username == stored.end() || dict == stored.end()) return std::nullopt;
  if (!username->is_string() || !dict->is_string()) return std::nullopt;
  return Settings{username->get<std::string>(), dict->get<std::string>()};
}

}  // namespace

std::string settings_path() {
#ifdef _WIN32
  return home_folder() + "\\appdata\\roaming\\" + file_name;
#else
  return config_folder() + "/" + file_name;
#endif
}

std::optional<Settings> read_settings(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return std::nullopt;
  try {
    return settings_from(plain_data::deserialise(plain_data::read_file(path)));
  } catch (const plain_data::FormatError&) {
    return std::nullopt;
  } catch (const std::system_error&) {
    return std::nullopt;
  }
}

void write_settings(const std::string& path, const Settings& settings) {
  // Kept in the order the file has always had its entries in; an ordered
  // map writes the same stored format.
  nlohmann::ordered_json map;
  map["username"] = settings.username;
  map["dict"] = settings.dict;
  plain_data::write_file_atomically(path, plain_data::serialise(map));
}

}  // namespace shell
