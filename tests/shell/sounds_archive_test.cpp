/*
 * Opens sound archives with shell::open_sounds_archive and reads members back with
 * shell::read_sound, first from small zips written to a temporary folder, then from the sounds.dat
 * in the game folder. A sound is a zlib stream stored as a zip member, so a read can fail in two
 * ways: ArchiveError when the name is not found, plain_data::FormatError when the bytes do not
 * inflate. The tests on the built archive are skipped when it does not exist.
 */
#include "sounds_archive.hpp"

#include "plain_data.hpp"
#include "sound.hpp"
#include "sounds_fixture.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using shell::ArchiveError;
using test_support::TempFolder;

TEST(SoundsArchive, RefusesWhatIsNoZipArchive) {
  TempFolder folder;
  // The temporary stream creates the file and closes it at the end of the statement, which leaves
  // it with zero bytes.
  std::ofstream(folder.file("empty.dat"));
  std::ofstream(folder.file("garbage.dat")) << "this is not a zip archive at all";
  std::filesystem::create_directory(folder.path() / "folder.dat");
  for (const char* name : {"missing.dat", "empty.dat", "garbage.dat", "folder.dat"}) {
    SCOPED_TRACE(name);
    try {
      shell::open_sounds_archive(folder.file(name));
      ADD_FAILURE() << "opened";
    } catch (const ArchiveError& e) {
      // The message must name the file, so that a user can tell which of the game's files is at
      // fault.
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
      EXPECT_FALSE(e.trace().empty());
    }
  }
}

class SmallArchive : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::write_zip(path_, {{"ok.ogg", plain_data::deflate("OggS ok")},
                                    {"raw.ogg", "OggS not wrapped"},
                                    {"cut.ogg", plain_data::deflate("OggS cut short").substr(0, 8)}});
    archive_ = shell::open_sounds_archive(path_);
  }
  // Declared before path_, whose initialiser uses it; archive_ comes last and so is released
  // before the folder is destroyed.
  TempFolder folder_;
  std::string path_ = folder_.file("sounds.dat");
  std::shared_ptr<lorekeep::Archive> archive_;
};

TEST_F(SmallArchive, ReadSoundInflatesTheMember) {
  EXPECT_EQ(shell::read_sound(*archive_, "ok.ogg"), "OggS ok");
}

TEST_F(SmallArchive, MissingMembersAndBadStreamsThrow) {
  EXPECT_THROW(shell::read_sound(*archive_, "gone.ogg"), ArchiveError);
  // Names are matched with their case, so "OK.ogg" does not find "ok.ogg".
  EXPECT_THROW(shell::read_sound(*archive_, "OK.ogg"), ArchiveError);
  // Looked up whole, not as the shorter name before the NUL.
  EXPECT_THROW(shell::read_sound(*archive_, std::string("ok.ogg\0x", 8)), ArchiveError);
  EXPECT_THROW(shell::read_sound(*archive_, "raw.ogg"), plain_data::FormatError);
  EXPECT_THROW(shell::read_sound(*archive_, "cut.ogg"), plain_data::FormatError);
}

TEST(SoundsArchive, OverlappingReadsEachGetTheirOwnMember) {
  TempFolder folder;
  test_support::Members members;
  // Letter and length both differ, from 20000 times 'a' to 26979 times 'h', so a read that got
  // another member's bytes cannot compare equal.
  for (int i = 0; i < 8; ++i)
    members.emplace_back("s" + std::to_string(i) + ".ogg", std::string(20000 + i * 997, char('a' + i)));
  test_support::write_zip(folder.file("sounds.dat"), test_support::zlib_wrapped(members));
  auto archive = shell::open_sounds_archive(folder.file("sounds.dat"));

  // One counter per thread, read after the joins, so no lock is needed. EXPECT_EQ stays on the
  // main thread.
  std::vector<int> wrong(members.size(), 0);
  std::vector<std::thread> readers;
  for (std::size_t i = 0; i < members.size(); ++i)
    readers.emplace_back([&, i] {
      for (int round = 0; round < 40; ++round)
        if (shell::read_sound(*archive, members[i].first) != members[i].second) ++wrong[i];
    });
  for (auto& reader : readers) reader.join();
  for (std::size_t i = 0; i < members.size(); ++i) EXPECT_EQ(wrong[i], 0) << members[i].first;
}

// The archive that the build makes into the game folder.
class BuiltSoundsArchive : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = std::string(RUNEWRIGHT_GAME_DIR) + "/sounds.dat";
    // The skip also returns from SetUp, so archive_ stays null and the test body does not run.
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no " << path << " built";
    archive_ = shell::open_sounds_archive(path);
  }

  static std::vector<std::string> letters_and_values() {
    std::vector<std::string> names;
    for (char c = 'a'; c <= 'z'; ++c) names.push_back(std::string(1, c) + ".ogg");
    for (const char* value : {"1", "2", "3", "4", "5", "8", "10"}) names.push_back(std::string(value) + ".ogg");
    return names;
  }
  static std::vector<std::string> events() {
    return {"place.ogg", "delete.ogg", "ok.ogg",    "notok.ogg",   "beep.ogg",       "swipe.ogg", "spell.ogg",
            "reveal.ogg", "ward.ogg",  "mystery.ogg", "curse.ogg", "bless.ogg", "disenchant.ogg", "blast.ogg"};
  }

  std::shared_ptr<lorekeep::Archive> archive_;
};

TEST_F(BuiltSoundsArchive, HoldsEverySoundAsOggInOneZlibStream) {
  std::vector<std::string> names = letters_and_values();
  for (const auto& event : events()) names.push_back(event);
  // 26 letters, 7 values and 14 events. This guards the list above, so that a dropped name cannot
  // make the test pass with less checked.
  ASSERT_EQ(names.size(), 47u);
  std::set<std::string> contents;
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    const std::string ogg = shell::read_sound(*archive_, name);
    EXPECT_EQ(ogg.substr(0, 4), "OggS");
    contents.insert(ogg);
  }
  // The set drops equal contents, so a smaller size means that two names hold the same bytes.
  EXPECT_EQ(contents.size(), names.size()) << "two sounds are the same";
}

TEST_F(BuiltSoundsArchive, EventSoundsDecodeAndAreShort) {
  // Must be set before the device opens: SDL's dummy driver lets the test run on a machine without
  // sound hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  shell::AudioDevice device;
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
  // SDL_AUDIO_BITSIZE gives the bits of one sample. At 44100 Hz, 2 channels and 16 bits this is
  // 176400 bytes a second, so a chunk of 88200 bytes lasts 0.5 seconds.
  const double bytes_per_second = frequency * channels * (SDL_AUDIO_BITSIZE(format) / 8.0);
  for (const auto& name : events()) {
    SCOPED_TRACE(name);
    const std::string ogg = shell::read_sound(*archive_, name);
    // The final 1 makes SDL_mixer free the RWops, also on failure. The RWops reads straight from
    // ogg, which must live until the call returns. The chunk comes back converted to the device's
    // format, which is why alen can be divided by the device's byte rate.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(ogg.data(), static_cast<int>(ogg.size())), 1);
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    const double seconds = chunk->alen / bytes_per_second;
    Mix_FreeChunk(chunk);
    EXPECT_GT(seconds, 0.05);
    EXPECT_LE(seconds, 0.6);
  }
}

}  // namespace
