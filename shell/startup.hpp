// The game's start-up: the sounds archive, the player's name and dictionary
// choice, the audio output, the GUI application and the main window, then
// the event loop until the window is gone.
#pragma once

#include <random>
#include <string>

namespace shell {

struct StartOptions {
  std::string sounds_archive = "sounds.dat";  // in the working directory
  std::string settings_file;                  // settings_path() when empty
};

// "Guest" and six digits, each drawn uniformly from 0 to 9.
template <std::uniform_random_bit_generator Random>
std::string draw_guest_name(Random& random) {
  std::uniform_int_distribution<int> digit(0, 9);
  std::string name = "Guest";
  for (int i = 0; i < 6; ++i) name += static_cast<char>('0' + digit(random));
  return name;
}

// Gives lorekeep the settings file's name and dictionary choice, each where
// the file holds a good one; a new guest name where it holds none, and the
// dictionary choice as it was.
void settle_player(const std::string& settings_file);

// The whole run; returns once the main window has been destroyed. Whatever
// fails before the event loop runs comes out as an exception.
void main(const StartOptions& options = {});

}  // namespace shell
