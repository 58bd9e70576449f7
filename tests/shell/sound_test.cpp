/*
 * Checks how a SoundPlayer spreads sounds over a fixed number of slots: the lowest free one is
 * taken, or slot 0 when all are busy. One archive of short, long and unusable members serves the
 * whole suite, and each SoundSlots test opens it with its own device and player. last_slot() tells
 * where the newest sound went and slot_playing() whether a slot is busy. Sounds run in real time,
 * so the six-second one must outlast the steps that expect it to be playing.
 */
#include "sound.hpp"

#include "plain_data.hpp"
#include "sounds_archive.hpp"
#include "sounds_fixture.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>
#include <vector>

namespace {

using shell::SoundPlayer;
using test_support::TempFolder;

// SDL's dummy driver plays nothing but takes real time, so a sound "plays"
// for as long as it lasts.
class SoundSlots : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<TempFolder>();
    test_support::Members members = test_support::zlib_wrapped(
        {{"short.ogg", test_support::ogg_tone(0.1, 880)}, {"long.ogg", test_support::ogg_tone(6.0, 330)}});
    // The two bad members fail at different stages: raw.ogg while being unpacked, with a
    // FormatError, and noise.ogg only once unpacked, with an AudioError.
    members.emplace_back("raw.ogg", test_support::ogg_tone(0.1));           // not in a zlib stream
    members.emplace_back("noise.ogg", plain_data::deflate("OggS but no sound"));  // not decodable
    test_support::write_zip(folder_->file("sounds.dat"), members);
  }
  static void TearDownTestSuite() { folder_.reset(); }

  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }

  std::shared_ptr<lorekeep::Archive> archive() { return shell::open_sounds_archive(folder_->file("sounds.dat")); }

  // Polls until the slot falls silent and returns false after five seconds. That is shorter than
  // long.ogg, so a slot that has just started the long sound gives false.
  static bool wait_until_ended(const SoundPlayer& player, int slot) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (player.slot_playing(slot)) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  static std::unique_ptr<TempFolder> folder_;
};

std::unique_ptr<TempFolder> SoundSlots::folder_;

TEST_F(SoundSlots, FirstSoundTakesSlotZeroAndTheNextWhileItPlaysSlotOne) {
  // Declared before the player so that it is destroyed after it, keeping the audio output open for
  // the player's whole life.
  shell::AudioDevice device;
  SoundPlayer player(archive());
  player.play("long.ogg");
  EXPECT_EQ(player.last_slot(), 0);
  EXPECT_TRUE(player.slot_playing(0));
  player.play("short.ogg");
  EXPECT_EQ(player.last_slot(), 1);
  EXPECT_TRUE(player.slot_playing(0));
}

TEST_F(SoundSlots, AnEndedSlotIsChosenBeforeLaterOnes) {
  shell::AudioDevice device;
  SoundPlayer player(archive());
  player.play("short.ogg");
  player.play("long.ogg");
  player.play("long.ogg");
  ASSERT_TRUE(wait_until_ended(player, 0));
  player.play("long.ogg");
  // Slot 3 is free as well, but the search starts from the lowest slot.
  EXPECT_EQ(player.last_slot(), 0);
  EXPECT_TRUE(player.slot_playing(1));
  EXPECT_TRUE(player.slot_playing(2));
}

TEST_F(SoundSlots, TenthSoundWhileNinePlayReplacesSlotZero) {
  shell::AudioDevice device;
  SoundPlayer player(archive());
  for (int i = 0; i < SoundPlayer::slot_count; ++i) {
    player.play("long.ogg");
    ASSERT_EQ(player.last_slot(), i);
  }
  player.play("short.ogg");
  EXPECT_EQ(player.last_slot(), 0);
  for (int slot = 0; slot < SoundPlayer::slot_count; ++slot) EXPECT_TRUE(player.slot_playing(slot)) << slot;
  // Slot 0 now holds the short sound, which ends long before the others.
  EXPECT_TRUE(wait_until_ended(player, 0));
  EXPECT_TRUE(player.slot_playing(1));
}

TEST_F(SoundSlots, AFailedPlayLeavesEverySlotAsItWas) {
  shell::AudioDevice device;
  SoundPlayer player(archive());
  player.play("long.ogg");
  EXPECT_THROW(player.play("missing.ogg"), shell::ArchiveError);
  EXPECT_THROW(player.play("raw.ogg"), plain_data::FormatError);
  EXPECT_THROW(player.play("noise.ogg"), shell::AudioError);
  EXPECT_EQ(player.last_slot(), 0);
  EXPECT_TRUE(player.slot_playing(0));
  for (int slot = 1; slot < SoundPlayer::slot_count; ++slot) EXPECT_FALSE(player.slot_playing(slot)) << slot;
  player.play("long.ogg");
  // The three failures used up no slot: the next good sound takes slot 1, right after the one
  // still playing.
  EXPECT_EQ(player.last_slot(), 1);
}

TEST_F(SoundSlots, OverlappingPlaysEachGetTheirOwnSlot) {
  shell::AudioDevice device;
  SoundPlayer player(archive());
  // One fewer than the nine slots, so each thread can find a free one and the last slot must stay
  // idle. Which thread gets which slot does not matter.
  constexpr int players = 8;
  std::vector<std::thread> threads;
  for (int i = 0; i < players; ++i) threads.emplace_back([&] { player.play("long.ogg"); });
  for (auto& thread : threads) thread.join();
  // Two plays choosing the same slot would have cut one sound off.
  for (int slot = 0; slot < players; ++slot) EXPECT_TRUE(player.slot_playing(slot)) << slot;
  EXPECT_FALSE(player.slot_playing(players));
}

TEST(AudioDevice, ThrowsWhenNoOutputCanBeOpened) {
  // The variable stays set after this test; SoundSlots sets its own driver before each of its
  // tests, so the order in which they run does not matter.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_THROW(shell::AudioDevice{}, shell::AudioError);
}

}  // namespace
