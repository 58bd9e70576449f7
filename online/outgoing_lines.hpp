// The client lines that the socket has not taken yet: one run of bytes,
// oldest first, that only ever leaves from its head, so lines stay whole
// and in order on the wire however the socket cuts them.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace online {

class OutgoingLines {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  // Puts `line` behind everything that waits, as queued at `now`.
  void append(std::string_view line, TimePoint now);
  // What waits, from the head: the next bytes for the socket.
  std::string_view head() const { return std::string_view(bytes_).substr(head_); }
  // The socket took the first `count` bytes of head().
  void taken(std::size_t count);

  std::size_t size() const { return bytes_.size() - head_; }
  bool empty() const { return size() == 0; }
  // When the line at the head, sent in part or not at all, was queued.
  // Only while something waits.
  TimePoint oldest() const { return lines_.front().queued; }
  void clear();

 private:
  struct Queued {
    std::uint64_t end;  // counted from the first byte ever appended
    TimePoint queued;
  };

  std::string bytes_;
  std::size_t head_ = 0;
  std::uint64_t taken_ = 0;
  std::uint64_t appended_ = 0;
  std::deque<Queued> lines_;
};

}  // namespace online
