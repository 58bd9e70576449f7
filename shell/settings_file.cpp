#include "settings_file.hpp"

#include "plain_data.hpp"

#include <wx/filename.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>

#include <cerrno>
#endif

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

// A new account, or root in a container, may have no configuration folder
// yet. The XDG base directory rules ask for the missing folder to be made,
// readable by its owner only; a folder that is there keeps its mode.
void make_missing_folders(const std::filesystem::path& folder) {
  std::error_code error;
  if (folder.empty() || std::filesystem::is_directory(folder, error)) return;
  make_missing_folders(folder.parent_path());
  if (::mkdir(folder.c_str(), S_IRWXU) == 0) return;
  const int failure = errno;
  if (failure == EEXIST && std::filesystem::is_directory(folder, error)) return;
  throw std::system_error(failure, std::generic_category(), "cannot make the folder " + folder.string());
}
#endif

StoredSettings settings_from(const plain_data::Value& stored) {
  StoredSettings found;
  if (!stored.is_object()) return {std::nullopt, std::nullopt, true};
  if (const auto username = stored.find("username"); username != stored.end() && username->is_string())
    found.username = username->get<std::string>();
  if (const auto dict = stored.find("dict"); dict != stored.end() && dict->is_string() &&
                                             (*dict == "American" || *dict == "British"))
    found.dict = dict->get<std::string>();
  found.damaged = !found.username || !found.dict;
  return found;
}

// Beside the damaged file, under a name that holds nothing yet.
std::filesystem::path damaged_name(const std::filesystem::path& file) {
  std::filesystem::path name = file;
  name += ".damaged";
  std::error_code error;
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(name, error)); ++n) {
    name = file;
    name += ".damaged." + std::to_string(n);
  }
  return name;
}

void set_aside_if_damaged(const std::string& path) {
  const std::filesystem::path file = plain_data::file_behind_links(plain_data::utf8_path(path));
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error) || !read_settings(path).damaged) return;
  std::filesystem::rename(file, damaged_name(file));
}

}  // namespace

std::string settings_path() {
#ifdef _WIN32
  return home_folder() + "\\appdata\\roaming\\" + file_name;
#else
  return config_folder() + "/" + file_name;
#endif
}

StoredSettings read_settings(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(plain_data::utf8_path(path), error)) return {};
  try {
    return settings_from(plain_data::deserialise(plain_data::read_file(path)));
  } catch (const plain_data::FormatError&) {
  } catch (const std::system_error&) {
  }
  return {std::nullopt, std::nullopt, true};
}

void write_settings(const std::string& path, const Settings& settings) {
  // Kept in the order the file has always had its entries in; an ordered
  // map writes the same stored format.
  nlohmann::ordered_json map;
  map["username"] = settings.username;
  map["dict"] = settings.dict;
#ifndef _WIN32
  make_missing_folders(plain_data::utf8_path(path).parent_path());
#endif
  set_aside_if_damaged(path);
  plain_data::write_file_atomically(path, plain_data::serialise(map));
}

}  // namespace shell
