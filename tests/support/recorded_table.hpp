// A game table for tests: it records what is said, played and sent, its
// pauses take no time, and its dice roll from a given seed.
#pragma once

#include "game_context.hpp"
#include "recorded_pauses.hpp"
#include "recording_output.hpp"
#include "workers.hpp"

#include <cstdint>

namespace test_support {

struct RecordedTable {
  explicit RecordedTable(std::uint32_t seed) : dice(seed) {}

  RecordingOutput out;
  RecordedPauses pauses;
  gameplay::Dice dice;
  gameplay::Generation generation;
  shell::Workers workers;
  gameplay::Table table{out, pauses, dice, generation, workers};
};

}  // namespace test_support
