#include "sound.hpp"

#include "sounds_archive.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace shell {

namespace {

// Slot n plays on mixer channel n; nothing else in the game mixes sound.
constexpr int mixer_channels = SoundPlayer::slot_count;
constexpr int mixer_chunk_bytes = 2048;

std::string sdl_failure(const std::string& what) { return what + ": " + SDL_GetError(); }

}  // namespace

AudioDevice::AudioDevice() {
  // SDL would otherwise take SIGINT and SIGTERM for itself, and a game that
  // ignores being told to end is worse than one without sound.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw AudioError(sdl_failure("no audio output is available"));
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, MIX_DEFAULT_CHANNELS, mixer_chunk_bytes) != 0) {
    std::string message = sdl_failure("cannot open the audio output device");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw AudioError(message);
  }
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
    std::string message = sdl_failure("Ogg sounds cannot be decoded");
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw AudioError(message);
  }
  if (Mix_AllocateChannels(-1) < mixer_channels) Mix_AllocateChannels(mixer_channels);
}

AudioDevice::~AudioDevice() {
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

class Stream {
 public:
  // Decodes the sound; throws AudioError when the bytes are not a sound the
  // mixer can play.
  explicit Stream(std::string bytes) : bytes_(std::move(bytes)) {
    if (bytes_.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
      throw AudioError("a sound is too long to play");
    SDL_RWops* source = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    if (!source) throw AudioError(sdl_failure("cannot read a sound"));
    chunk_ = Mix_LoadWAV_RW(source, 1);
    if (!chunk_) throw AudioError(sdl_failure("cannot decode a sound"));
    Mix_VolumeChunk(chunk_, MIX_MAX_VOLUME);
  }
  ~Stream() { Mix_FreeChunk(chunk_); }  // also stops it where it still plays
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  // Starts it on `channel`, cutting off whatever played there, not looping.
  void start(int channel) {
    if (Mix_PlayChannel(channel, chunk_, 0) < 0) throw AudioError(sdl_failure("cannot play a sound"));
    channel_ = channel;
  }

  bool playing() const {
    return channel_ >= 0 && Mix_Playing(channel_) != 0 && Mix_GetChunk(channel_) == chunk_;
  }

 private:
  std::string bytes_;  // the stream's own copy of the sound file
  Mix_Chunk* chunk_ = nullptr;
  int channel_ = -1;
};

SoundPlayer::SoundPlayer(std::shared_ptr<lorekeep::Archive> archive) : archive_(std::move(archive)) {
  if (!archive_) throw std::invalid_argument("a sound player needs an open sounds archive");
}

SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::play(std::string_view member) {
  // Reading and decoding happen before any slot is touched, so a failure
  // leaves every slot as it was. The mixer's decoders are not safe from
  // several threads at once (overlapping loads were seen to fail as
  // "Unrecognized audio format"), so one play decodes at a time.
  std::lock_guard lock(mutex_);
  auto stream = std::make_unique<Stream>(read_sound(*archive_, std::string(member)));
  const int slot = choose_slot();
  stream->start(slot);
  handles_[slot] = std::move(stream);
  last_slot_ = slot;
}

// The first slot that is empty or whose sound has ended; slot 0 when all
// nine still play.
int SoundPlayer::choose_slot() const {
  for (int slot = 0; slot < slot_count; ++slot)
    if (!handles_[slot] || !handles_[slot]->playing()) return slot;
  return 0;
}

int SoundPlayer::last_slot() const {
  std::lock_guard lock(mutex_);
  return last_slot_;
}

bool SoundPlayer::slot_playing(int slot) const {
  if (slot < 0 || slot >= slot_count) throw std::out_of_range("no such sound slot");
  std::lock_guard lock(mutex_);
  return handles_[slot] && handles_[slot]->playing();
}

}  // namespace shell
