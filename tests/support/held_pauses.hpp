// Pauses that take no time, but hold the worker in its n-th pause until
// the test lets it go. Safe to use from several threads.
#pragma once

#include "game_context.hpp"

#include <condition_variable>
#include <mutex>

namespace test_support {

class HeldPauses final : public gameplay::Pauses {
 public:
  explicit HeldPauses(int hold_at) : hold_at_(hold_at) {}
  void pause(int) override {
    std::unique_lock lock(mutex_);
    if (++count_ != hold_at_) return;
    reached_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return released_; });
  }
  void wait_until_held() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return reached_; });
  }
  // Whether the worker is in the held pause or past it; for tests that
  // must keep the GUI's event loop running while they wait.
  bool held() {
    std::lock_guard lock(mutex_);
    return reached_;
  }
  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int hold_at_;
  int count_ = 0;
  bool reached_ = false;
  bool released_ = false;
};

}  // namespace test_support
