/*
 * Checks that the settings file round-trips, survives damage and lands in the right folder. Each
 * test works in its own temporary folder; the tests about content go through write_settings and
 * read_settings on a path there, or put raw bytes in place first to play a damaged file. A read
 * result is compared whole: the two optional entries and the damaged flag together. The last two
 * tests change HOME and XDG_CONFIG_HOME for the process, so settings_path must be asked only after
 * the variables are set.
 */
#include "settings_file.hpp"

#include "plain_data.hpp"
#include "saved_variable.hpp"
#include "sounds_fixture.hpp"

#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/stdpaths.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using shell::Settings;
using shell::StoredSettings;
using test_support::SavedVariable;
using test_support::TempFolder;

// Puts bytes in place without going through write_settings, so a test can plant damage without
// causing the set-aside step it wants to observe.
void write_bytes(const std::string& path, const std::string& bytes) { plain_data::write_file_atomically(path, bytes); }

// The flag is false, so comparing with this also asserts that the file was not taken as damaged.
// An empty username here is a present entry, not a missing one.
StoredSettings good(const std::string& username, const std::string& dict) { return {username, dict, false}; }

TEST(SettingsFile, WhatIsWrittenIsReadBack) {
  TempFolder folder;
  const std::string path = folder.file("Quillfen Runewright.dat");
  // An empty name, a blank one and one outside ASCII must come back unchanged, neither trimmed nor
  // dropped. Every round after the first also replaces an existing good file.
  for (const Settings& settings : {Settings{"Guest042137", "British"}, Settings{"", "American"},
                                   Settings{"   ", "British"}, Settings{"Zo\u00eb the \u00dcnready", "British"}}) {
    shell::write_settings(path, settings);
    EXPECT_EQ(shell::read_settings(path), good(settings.username, settings.dict));
  }
}

TEST(SettingsFile, HoldsTheTwoEntriesInOrderAsStoredData) {
  TempFolder folder;
  const std::string path = folder.file("settings.dat");
  shell::write_settings(path, {"Guest000001", "American"});
  const std::string bytes = plain_data::read_file(path);
  const auto stored = plain_data::deserialise(bytes);
  EXPECT_EQ(stored, (plain_data::Value{{"username", "Guest000001"}, {"dict", "American"}}));
  // Looks at the raw bytes, so the order is checked as stored. If "username" were absent, find
  // would give npos, the largest value, and the check would fail.
  EXPECT_LT(bytes.find("username"), bytes.find("dict"));
}

TEST(SettingsFile, ADamagedFileGivesEachEntryThatIsStillGood) {
  using V = plain_data::Value;
  const std::optional<std::string> none;
  // An entry of the wrong type or an unknown dict costs only that entry, while bytes that do not
  // parse as a whole cost both. So one trailing NUL after a complete object, or a 1.5 in the
  // unrelated "x", leaves nothing.
  const struct {
    const char* name;
    std::string bytes;
    std::optional<std::string> username, dict;
  } cases[] = {
      {"empty", "", none, none},
      {"not stored data", "username=Guest\ndict=American\n", none, none},
      {"cut short", plain_data::serialise(V{{"username", "Guest123456"}, {"dict", "American"}}).substr(0, 9), none, none},
      {"a list", plain_data::serialise(V::array({"Guest123456", "American"})), none, none},
      {"a text", plain_data::serialise(V("American")), none, none},
      {"no dict", plain_data::serialise(V{{"username", "Guest123456"}}), "Guest123456", none},
      {"no username", plain_data::serialise(V{{"dict", "British"}}), none, "British"},
      {"name not a text", plain_data::serialise(V{{"username", 7}, {"dict", "British"}}), none, "British"},
      {"dict not a text", plain_data::serialise(V{{"username", "Ann"}, {"dict", V::array()}}), "Ann", none},
      {"no such dict", plain_data::serialise(V{{"username", "Ann"}, {"dict", "Klingon"}}), "Ann", none},
      {"not plain data", plain_data::serialise(V{{"username", "Ann"}, {"dict", "British"}, {"x", 1.5}}), none, none},
      {"two objects", plain_data::serialise(V{{"username", "Ann"}, {"dict", "British"}}) + '\0', none, none},
      // Found by a fuzzer: each once crashed the game at start-up.
      {"40,000 bytes of 0x7f", std::string(40000, '\x7f'), none, none},
      {"40,000 bytes of 0x5f", std::string(40000, '\x5f'), none, none},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.file("settings.dat");
    write_bytes(path, c.bytes);
    // The flag is expected even where one entry was recovered, such as "Ann" beside the unknown
    // dict "Klingon".
    EXPECT_EQ(shell::read_settings(path), (StoredSettings{c.username, c.dict, true}));
  }
  // A missing file gives the default result, unlike the empty file above, which counts as damaged.
  EXPECT_EQ(shell::read_settings(folder.file("missing.dat")), StoredSettings{});
  std::filesystem::create_directory(folder.path() / "a folder.dat");
  // A folder at the path must be reported through the flag, not by an exception.
  EXPECT_TRUE(shell::read_settings(folder.file("a folder.dat")).damaged);
}

TEST(SettingsFile, ADamagedFileIsSetAsideBeforeTheNextWrite) {
  TempFolder folder;
  const std::string path = folder.file("settings.dat");
  // Lacks dict, so it counts as damaged although its username can still be read.
  const std::string first = plain_data::serialise(plain_data::Value{{"username", "Ann"}});
  const std::string second(40000, '\x7f');
  write_bytes(path, first);
  shell::write_settings(path, {"Ann", "American"});
  EXPECT_EQ(plain_data::read_file(path + ".damaged"), first);
  EXPECT_EQ(shell::read_settings(path), good("Ann", "American"));
  // A good file is simply replaced; a second damaged one keeps the first.
  shell::write_settings(path, {"Ann", "British"});
  write_bytes(path, second);
  shell::write_settings(path, {"Bob", "British"});
  EXPECT_EQ(plain_data::read_file(path + ".damaged"), first);
  EXPECT_EQ(plain_data::read_file(path + ".damaged.2"), second);
  // Three writes have run, but the middle one met a good file. Had that one been set aside too, it
  // would have taken ".damaged.2" and pushed the second damaged file to ".damaged.3".
  EXPECT_FALSE(std::filesystem::exists(path + ".damaged.3"));
  EXPECT_EQ(shell::read_settings(path), good("Bob", "British"));

  // Behind a link, the file itself is set aside and the link stays.
  const std::string linked = folder.file("linked.dat");
  // The target is relative, so it resolves from the link's own folder. The name of the set-aside
  // copy below follows the target, not "linked.dat".
  std::filesystem::create_symlink("settings.dat", linked);
  write_bytes(path, first);
  shell::write_settings(linked, {"Cy", "American"});
  EXPECT_TRUE(std::filesystem::is_symlink(linked));
  EXPECT_EQ(plain_data::read_file(path + ".damaged.3"), first);
  EXPECT_EQ(shell::read_settings(linked), good("Cy", "American"));
}

TEST(SettingsFile, OtherEntriesAreIgnored) {
  TempFolder folder;
  const std::string path = folder.file("settings.dat");
  // Reversed order and an extra whole number are not damage: good() expects the flag to be false.
  write_bytes(path, plain_data::serialise(
                        plain_data::Value{{"dict", "British"}, {"volume", 3}, {"username", "Ann"}}));
  EXPECT_EQ(shell::read_settings(path), good("Ann", "British"));
}

TEST(SettingsFile, AFailedWriteThrowsAndLeavesTheOldFile) {
  TempFolder folder;
  // A folder that cannot be made: a file stands on the way to it.
  std::ofstream(folder.file("a file")) << "kept";
  EXPECT_ANY_THROW(shell::write_settings(folder.file("a file/config/settings.dat"), {"Ann", "British"}));
  EXPECT_EQ(plain_data::read_file(folder.file("a file")), "kept");

  // A folder where the file would go is left as it is.
  const std::string path = folder.file("settings.dat");
  std::filesystem::create_directory(path);
  // Content inside the folder lets the last check tell a folder left alone from one removed and
  // made again.
  std::ofstream(path + "/kept") << "kept";
  EXPECT_ANY_THROW(shell::write_settings(path, {"Bob", "American"}));
  EXPECT_TRUE(std::filesystem::exists(path + "/kept"));
}

// Keeps only the mode bits. For a folder that does not exist, status reports unknown permissions,
// which the mask turns into 07777, so a comparison with owner_all fails as it should.
std::filesystem::perms mode_of(const std::filesystem::path& folder) {
  return std::filesystem::status(folder).permissions() & std::filesystem::perms::mask;
}

// A new account, or root in a container, has no configuration folder yet:
// it is made, every missing level readable by its owner only, as the XDG
// base directory rules ask. A folder that is there keeps its mode.
TEST(SettingsFile, TheConfigurationFolderIsMadeWhereItIsMissing) {
  namespace fs = std::filesystem;
  SavedVariable home("HOME"), config("XDG_CONFIG_HOME");
  const struct {
    const char* name;
    const char* config_home;  // below the test's folder; unset when null
    std::vector<std::string> made;
  } cases[] = {
      {"no ~/.config", nullptr, {"home/.config"}},
      {"XDG_CONFIG_HOME two levels missing", "xdg/config", {"xdg", "xdg/config"}},
      {"XDG_CONFIG_HOME there", "there", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder for each case, or directories made by one case would already be there for the
    // next.
    TempFolder folder;
    fs::create_directory(folder.path() / "home");
    fs::create_directory(folder.path() / "there");
    // Mode 0750 differs from the 0700 given to new folders, so tightening an existing folder would
    // show.
    fs::permissions(folder.path() / "there", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    // The mode of a new directory depends on the umask, so it is recorded here rather than
    // assumed.
    const fs::perms home_mode = mode_of(folder.path() / "home");
    setenv("HOME", folder.file("home").c_str(), 1);
    if (c.config_home)
      setenv("XDG_CONFIG_HOME", folder.file(c.config_home).c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");

    const std::string path = shell::settings_path();
    ASSERT_NO_THROW(shell::write_settings(path, {"Wren", "British"}));
    EXPECT_EQ(shell::read_settings(path), good("Wren", "British"));
    // Checks each level by itself: for "xdg/config" both "xdg" and "xdg/config" must be 0700. The
    // list is empty when the folder already exists.
    for (const std::string& made : c.made) EXPECT_EQ(mode_of(folder.path() / made), fs::perms::owner_all) << made;
    EXPECT_EQ(mode_of(folder.path() / "home"), home_mode);
    EXPECT_EQ(mode_of(folder.path() / "there"),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  }
}

TEST(SettingsFile, LivesInTheUsersConfigFolderAsWxFindsIt) {
  SavedVariable home("HOME"), config("XDG_CONFIG_HOME");
  wxInitializer wx;  // a console application: no display needed
  ASSERT_TRUE(wx.IsOk());
  setenv("HOME", "/home/ann", 1);
  // An empty variable must act like an unset one: both give "/home/ann/.config/Quillfen
  // Runewright.dat". Pointers are used because null can then stand for unset.
  for (const char* chosen : std::initializer_list<const char*>{"/tmp/some config", "", nullptr}) {
    SCOPED_TRACE(chosen ? chosen : "unset");
    if (chosen) setenv("XDG_CONFIG_HOME", chosen, 1);
    else unsetenv("XDG_CONFIG_HOME");
    const std::string expected =
        (chosen && *chosen ? std::string(chosen) : "/home/ann/.config") + "/Quillfen Runewright.dat";
    EXPECT_EQ(shell::settings_path(), expected);
    // With an application, wx itself gives the same folder.
    wxStandardPaths& paths = wxStandardPaths::Get();
    // The XDG layout has to be chosen explicitly, since under wx's classic layout the user's
    // configuration folder is the home folder itself.
    paths.SetFileLayout(wxStandardPaths::FileLayout_XDG);
    EXPECT_EQ(paths.GetUserConfigDir().utf8_string() + "/Quillfen Runewright.dat", expected);
  }
}

}  // namespace
