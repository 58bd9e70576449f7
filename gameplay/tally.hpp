// Scores, wards, spell points and the bag's count of each letter: how far
// they may run. No game played comes anywhere near the bound; it is what a
// saved game or a server line may claim, and it keeps every sum of a
// tally and one move well inside an int.
#pragma once

#include <algorithm>
#include <optional>

namespace gameplay {

inline constexpr int tally_bound = 1'000'000'000;

// `tally` + `amount` when the sum lies within ±tally_bound, else nothing.
constexpr std::optional<int> checked_sum(int tally, int amount) {
  const long long sum = static_cast<long long>(tally) + amount;
  if (sum < -tally_bound || sum > tally_bound) return std::nullopt;
  return static_cast<int>(sum);
}

// Adds `amount` to `tally`; a sum that would pass the bound stays at it, so
// a move at the bound still counts as played, a tile put back into a count
// at the bound is not counted, and nothing wraps around.
constexpr void add_to_tally(int& tally, int amount) {
  const long long sum = static_cast<long long>(tally) + amount;
  tally = static_cast<int>(std::clamp<long long>(sum, -tally_bound, tally_bound));
}

}  // namespace gameplay
