// The owner of the game's worker threads. Nothing waits for a worker while
// the game runs; the owner lives until the end of start-up's main and waits
// for every worker when it is destroyed, so the process never ends under a
// running worker and no worker outlives what main made for it.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace shell {

class Workers {
 public:
  Workers() = default;
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;
  ~Workers() { wait_for_all(); }

  // Runs `body` on a new thread and returns at once. An exception that
  // escapes `body` ends that worker only. Any thread may start a worker.
  void start(std::function<void()> body) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([body = std::move(body), done] {
      try {
        body();
      } catch (...) {
      }
      done->store(true);
    });
    std::lock_guard lock(mutex_);
    join_finished();
    running_.push_back({std::move(thread), std::move(done)});
  }

  // Blocks until every worker, also one started meanwhile, has ended.
  void wait_for_all() {
    for (;;) {
      std::vector<Worker> batch;
      {
        std::lock_guard lock(mutex_);
        if (running_.empty()) return;
        batch.swap(running_);
      }
      for (Worker& worker : batch) worker.thread.join();
    }
  }

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };

  // Called with the lock held; a finished thread joins at once.
  void join_finished() {
    std::erase_if(running_, [](Worker& worker) {
      if (!worker.done->load()) return false;
      worker.thread.join();
      return true;
    });
  }

  std::mutex mutex_;
  std::vector<Worker> running_;
};

}  // namespace shell
