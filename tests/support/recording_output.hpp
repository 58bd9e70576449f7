// An Output that keeps everything the game says, plays, sends and writes
// into the grid, for tests to look at. Safe to use from several threads.
#pragma once

#include "output.hpp"

#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

struct CellWrite {
  int x = 0;
  int y = 0;
  std::string text;
  bool operator==(const CellWrite&) const = default;
};

class RecordingOutput : public shell::Output {
 public:
  void speak(std::string_view text) override { record(spoken_, "speak", text); }
  void play(std::string_view sound) override { record(played_, "play", sound); }
  void send(std::string_view line) override {
    std::lock_guard lock(mutex_);
    if (fail_sends_) throw std::runtime_error("the connection is closed");
    sent_.emplace_back(line);
    events_.push_back("send " + std::string(line));
  }
  void write_cell(int x, int y, std::string_view text) override {
    std::lock_guard lock(mutex_);
    cells_.push_back({x, y, std::string(text)});
    events_.push_back("cell " + std::to_string(x) + "," + std::to_string(y) + " " + std::string(text));
  }
  void refresh() override {
    std::lock_guard lock(mutex_);
    events_.push_back("refresh");
  }

  std::vector<std::string> spoken() const { return copy(spoken_); }
  std::vector<std::string> played() const { return copy(played_); }
  std::vector<std::string> sent() const { return copy(sent_); }
  std::vector<CellWrite> cells() const {
    std::lock_guard lock(mutex_);
    return cells_;
  }
  // Everything in the order it happened: "speak TEXT", "play NAME",
  // "send LINE", "cell X,Y TEXT", "refresh".
  std::vector<std::string> events() const { return copy(events_); }
  // The last text spoken, or "" when nothing was.
  std::string last_spoken() const {
    std::lock_guard lock(mutex_);
    return spoken_.empty() ? std::string() : spoken_.back();
  }

  // From now on send() throws, as a dropped connection does.
  void fail_sends(bool fail = true) {
    std::lock_guard lock(mutex_);
    fail_sends_ = fail;
  }

  void clear() {
    std::lock_guard lock(mutex_);
    spoken_.clear();
    played_.clear();
    sent_.clear();
    cells_.clear();
    events_.clear();
  }

 private:
  void record(std::vector<std::string>& list, const char* kind, std::string_view text) {
    std::lock_guard lock(mutex_);
    list.emplace_back(text);
    events_.push_back(std::string(kind) + " " + std::string(text));
  }
  std::vector<std::string> copy(const std::vector<std::string>& list) const {
    std::lock_guard lock(mutex_);
    return list;
  }

  mutable std::mutex mutex_;
  std::vector<std::string> spoken_, played_, sent_, events_;
  std::vector<CellWrite> cells_;
  bool fail_sends_ = false;
};

}  // namespace test_support
