// Sounds from the archive, up to nine at once, none waited for.
#pragma once

#include "lorekeep.hpp"
#include "traced_error.hpp"

#include <array>
#include <memory>
#include <mutex>
#include <string_view>

namespace shell {

class AudioError : public TracedError {
 public:
  using TracedError::TracedError;
};

// The default audio output, open from construction to destruction; throws
// AudioError when no output device can be opened.
class AudioDevice {
 public:
  AudioDevice();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
};

// One playing (or finished) sound and the bytes it plays from.
class Stream;

class SoundPlayer {
 public:
  static constexpr int slot_count = 9;

  // Reads every sound from `archive` afresh at each play(). Sounds play on
  // the open AudioDevice, which must outlive the player's playing.
  explicit SoundPlayer(std::shared_ptr<lorekeep::Archive> archive);
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // Plays a member such as "ok.ogg" in the first slot that is empty or has
  // finished; with all nine playing, stops slot 0 and plays there. Returns
  // at once. A missing member or a failed decode throws and leaves every
  // slot as it was.
  void play(std::string_view member);

  // The slot the last successful play() used, for the tests.
  int last_slot() const;
  bool slot_playing(int slot) const;

 private:
  int choose_slot() const;

  std::shared_ptr<lorekeep::Archive> archive_;
  mutable std::mutex mutex_;
  std::array<std::unique_ptr<Stream>, slot_count> handles_;
  int last_slot_ = -1;
};

}  // namespace shell
