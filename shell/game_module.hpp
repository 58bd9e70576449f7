// The entry point the launcher calls once it has loaded the game library:
// it runs the game's start-up and its event loop, and returns when the main
// window is gone. An error that stops start-up before the event loop runs
// comes out of it as an exception.
#pragma once

extern "C" __attribute__((visibility("default"))) void runewright_game_load();

// The name the launcher looks the entry point up by.
inline constexpr const char* game_entry_point = "runewright_game_load";
