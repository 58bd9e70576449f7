// A game table for tests: recorded output and pauses, seeded dice, a fresh
// shared state for each test.
#pragma once

#include <gtest/gtest.h>

#include "game_context.hpp"
#include "lorekeep.hpp"
#include "recorded_pauses.hpp"
#include "recording_output.hpp"
#include "turns_fixture.hpp"
#include "workers.hpp"

namespace gameplay_test {

class GameTable : public ::testing::Test {
 protected:
  void SetUp() override {
    auto held = lorekeep::hold();
    lorekeep::state() = lorekeep::State{};
  }
  void TearDown() override { workers.wait_for_all(); }

  static lorekeep::State& g() { return lorekeep::state(); }

  test_support::RecordingOutput output;
  test_support::RecordedPauses pauses;
  gameplay::Dice dice{11};
  gameplay::Generation generation;
  shell::Workers workers;
  gameplay::Table table{output, pauses, dice, generation, workers};
};

using turns_test::tiles_in;

}  // namespace gameplay_test
