// A game table for tests: recorded output and pauses, seeded dice, a fresh
// shared state for each test.
#pragma once

#include <gtest/gtest.h>

#include "game_context.hpp"
#include "lorekeep.hpp"
#include "recorded_table.hpp"
#include "turns_fixture.hpp"

namespace gameplay_test {

class GameTable : public ::testing::Test, protected test_support::RecordedTable {
 protected:
  GameTable() : RecordedTable(11) {}

  void SetUp() override {
    auto held = lorekeep::hold();
    lorekeep::state() = lorekeep::State{};
  }
  void TearDown() override { workers.wait_for_all(); }

  static lorekeep::State& g() { return lorekeep::state(); }
};

using turns_test::tiles_in;

}  // namespace gameplay_test
