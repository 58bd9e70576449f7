// Pauses that take no time and keep their lengths, for tests to look at.
// Safe to use from several threads.
#pragma once

#include "game_context.hpp"

#include <mutex>
#include <vector>

namespace test_support {

class RecordedPauses : public gameplay::Pauses {
 public:
  void pause(int seconds) override {
    std::lock_guard lock(mutex_);
    taken_.push_back(seconds);
  }
  std::vector<int> taken() const {
    std::lock_guard lock(mutex_);
    return taken_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<int> taken_;
};

}  // namespace test_support
