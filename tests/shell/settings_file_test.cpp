#include "settings_file.hpp"

#include "plain_data.hpp"
#include "sounds_fixture.hpp"

#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/stdpaths.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

using shell::Settings;
using test_support::TempFolder;

void write_bytes(const std::string& path, const std::string& bytes) { plain_data::write_file_atomically(path, bytes); }

TEST(SettingsFile, WhatIsWrittenIsReadBack) {
  TempFolder folder;
  const std::string path = folder.file("Quillfen Runewright.dat");
  for (const Settings& settings : {Settings{"Guest042137", "British"}, Settings{"", "American"},
                                   Settings{"   ", "Klingon"}, Settings{"Zoë the Ünready", "British"}}) {
    shell::write_settings(path, settings);
    EXPECT_EQ(shell::read_settings(path), settings);
  }
}

TEST(SettingsFile, HoldsTheTwoEntriesInOrderAsStoredData) {
  TempFolder folder;
  const std::string path = folder.file("settings.dat");
  shell::write_settings(path, {"Guest000001", "American"});
  const std::string bytes = plain_data::read_file(path);
  const auto stored = plain_data::deserialise(bytes);
  EXPECT_EQ(stored, (plain_data::Value{{"username", "Guest000001"}, {"dict", "American"}}));
  EXPECT_LT(bytes.find("username"), bytes.find("dict"));
}

TEST(SettingsFile, NoFileOrADamagedOneGivesNothing) {
  using V = plain_data::Value;
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not stored data", "username=Guest\ndict=American\n"},
      {"cut short", plain_data::serialise(V{{"username", "Guest123456"}, {"dict", "American"}}).substr(0, 9)},
      {"a list", plain_data::serialise(V::array({"Guest123456", "American"}))},
      {"a text", plain_data::serialise(V("American"))},
      {"no dict", plain_data::serialise(V{{"username", "Guest123456"}})},
      {"no username", plain_data::serialise(V{{"dict", "British"}})},
      {"name not a text", plain_data::serialise(V{{"username", 7}, {"dict", "British"}})},
      {"dict not a text", plain_data::serialise(V{{"username", "Ann"}, {"dict", V::array()}})},
      {"not plain data", plain_data::serialise(V{{"username", "Ann"}, {"dict", "British"}, {"x", 1.5}})},
      {"two objects", plain_data::serialise(V{{"username", "Ann"}, {"dict", "British"}}) + '\0'},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.file("settings.dat");
    write_bytes(path, c.bytes);
    EXPECT_EQ(shell::read_settings(path), std::nullopt);
  }
  EXPECT_EQ(shell::read_settings(folder.file("missing.dat")), std::nullopt);
  std::filesystem::create_directory(folder.path() / "a folder.dat");
  EXPECT_EQ(shell::read_settings(folder.file("a folder.dat")), std::nullopt);
}

TEST(SettingsFile, OtherEntriesAreIgnored) {
  TempFolder folder;
  const std::string path = folder.file("settings.dat");
  write_bytes(path, plain_data::serialise(
                        plain_data::Value{{"dict", "British"}, {"volume", 3}, {"username", "Ann"}}));
  EXPECT_EQ(shell::read_settings(path), (Settings{"Ann", "British"}));
}

TEST(SettingsFile, AFailedWriteThrowsAndLeavesTheOldFile) {
  TempFolder folder;
  EXPECT_ANY_THROW(shell::write_settings(folder.file("no such folder/settings.dat"), {"Ann", "British"}));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "no such folder"));

  // A folder where the file would go is left as it is.
  const std::string path = folder.file("settings.dat");
  std::filesystem::create_directory(path);
  std::ofstream(path + "/kept") << "kept";
  EXPECT_ANY_THROW(shell::write_settings(path, {"Bob", "American"}));
  EXPECT_TRUE(std::filesystem::exists(path + "/kept"));
}

// Restores an environment variable at the end of a test.
class SavedVariable {
 public:
  explicit SavedVariable(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) value_ = value;
  }
  ~SavedVariable() {
    if (value_) setenv(name_, value_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> value_;
};

TEST(SettingsFile, LivesInTheUsersConfigFolderAsWxFindsIt) {
  SavedVariable home("HOME"), config("XDG_CONFIG_HOME");
  wxInitializer wx;  // a console application: no display needed
  ASSERT_TRUE(wx.IsOk());
  setenv("HOME", "/home/ann", 1);
  for (const char* chosen : std::initializer_list<const char*>{"/tmp/some config", "", nullptr}) {
    SCOPED_TRACE(chosen ? chosen : "unset");
    if (chosen) setenv("XDG_CONFIG_HOME", chosen, 1);
    else unsetenv("XDG_CONFIG_HOME");
    const std::string expected =
        (chosen && *chosen ? std::string(chosen) : "/home/ann/.config") + "/Quillfen Runewright.dat";
    EXPECT_EQ(shell::settings_path(), expected);
    // With an application, wx itself gives the same folder.
    wxStandardPaths& paths = wxStandardPaths::Get();
    paths.SetFileLayout(wxStandardPaths::FileLayout_XDG);
    EXPECT_EQ(paths.GetUserConfigDir().utf8_string() + "/Quillfen Runewright.dat", expected);
  }
}

}  // namespace
