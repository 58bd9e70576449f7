// Puts a position and a dictionary into the shared state for the length of
// one test, and gives back what was there when it ends.
#pragma once

#include "dictionary.hpp"
#include "lorekeep.hpp"

#include <memory>
#include <utility>

class SharedPosition {
 public:
  SharedPosition(lorekeep::Board board, lorekeep::Codes values,
                 std::shared_ptr<const sd::Dawg> dictionary) {
    auto guard = lorekeep::hold();
    auto& shared = lorekeep::state();
    board_ = std::exchange(shared.board, std::move(board));
    values_ = std::exchange(shared.values, std::move(values));
    dictionary_ = sd::_DAWG.load();
    sd::_DAWG.store(std::move(dictionary));
  }
  ~SharedPosition() {
    auto guard = lorekeep::hold();
    auto& shared = lorekeep::state();
    shared.board = std::move(board_);
    shared.values = std::move(values_);
    sd::_DAWG.store(std::move(dictionary_));
  }
  SharedPosition(const SharedPosition&) = delete;
  SharedPosition& operator=(const SharedPosition&) = delete;

 private:
  lorekeep::Board board_;
  lorekeep::Codes values_;
  std::shared_ptr<const sd::Dawg> dictionary_;
};
