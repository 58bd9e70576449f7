#include "outgoing_lines.hpp"

namespace online {

namespace {

// Bytes already taken are cut off the front once there are this many and
// they are at least half of what is held, so a byte that waits long is
// moved only a few times, and a short wait moves nothing.
constexpr std::size_t least_cut = std::size_t{64} << 10;

}  // namespace

void OutgoingLines::append(std::string_view line, TimePoint now) {
  if (line.empty()) return;
  bytes_.append(line);
  appended_ += line.size();
  lines_.push_back({appended_, now});
}

void OutgoingLines::taken(std::size_t count) {
  if (count > size()) count = size();
  head_ += count;
  taken_ += count;
  while (!lines_.empty() && lines_.front().end <= taken_) lines_.pop_front();
  if (head_ == bytes_.size()) {
    bytes_.clear();
    head_ = 0;
  } else if (head_ >= least_cut && head_ >= bytes_.size() / 2) {
    bytes_.erase(0, head_);
    head_ = 0;
  }
}

void OutgoingLines::clear() {
  bytes_ = std::string();
  head_ = 0;
  taken_ = appended_;
  lines_.clear();
}

}  // namespace online
