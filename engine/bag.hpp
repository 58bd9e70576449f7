// Drawing tiles from the bag, weighted by the tiles left.
#pragma once

#include "lorekeep.hpp"

#include <optional>

namespace engine {

// One letter drawn at random from `bag`, each letter weighted by its count,
// in the bag's key order; nothing when every count is 0. The bag is not
// changed. A count below 0 is refused with std::invalid_argument.
std::optional<char> select_letter(const lorekeep::Bag& bag);

// The same over lorekeep's bag. A draw and the removal of the drawn tile
// must be one step against every other draw: callers that remove the tile
// themselves hold lorekeep::hold() across both, or use draw_and_take().
std::optional<char> select_letter();
// Draws from lorekeep's bag and lowers the drawn letter's count, as one step.
std::optional<char> draw_and_take();

}  // namespace engine
