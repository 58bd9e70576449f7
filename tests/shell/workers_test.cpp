/*
 * Checks that destroying a Workers waits for its threads, including those started by other
 * workers, and that an exception thrown in one does not end the program.
 */
#include "workers.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(Workers, TheOwnerWaitsForEveryWorkerEvenOnesStartedByWorkers) {
  std::atomic<int> finished{0};
  {
    shell::Workers workers;
    for (int i = 0; i < 3; ++i) {
      workers.start([&] {
        std::this_thread::sleep_for(50ms);
        // Runs about 50 ms in, when the owner is already being destroyed, so a start must still
        // work then.
        workers.start([&] {
          std::this_thread::sleep_for(50ms);
          ++finished;
        });
        ++finished;
      });
    }
  }
  // Three outer workers and three inner ones.
  EXPECT_EQ(finished.load(), 6);
}

TEST(Workers, AnEscapingExceptionEndsOnlyItsWorker) {
  std::atomic<bool> after{false};
  {
    shell::Workers workers;
    workers.start([] { throw std::runtime_error("lost"); });
    std::this_thread::sleep_for(20ms);
    workers.start([&] { after = true; });
  }
  EXPECT_TRUE(after.load());
}

}  // namespace
