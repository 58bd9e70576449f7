// Small steps shared by the turn operations: speaking so that a failing
// voice costs one sentence and not the turn, relay lines for an online
// game, tile draws from the bag with the table's dice, and the choice
// among the move search's candidates.
#pragma once

#include "game_context.hpp"
#include "move_generator.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace gameplay {

// The start square G7: the first tile of a game goes there.
inline constexpr int start_x = 6;
inline constexpr int start_y = 6;

// Speaks `text`; when the voice fails the sentence is lost and the caller
// goes on with its next step.
void say(Table& table, std::string_view text);

// Sends "send " + `kind_and_fields` and a line feed, in an online game
// only. A failed send is not caught: it ends the caller's handling.
void relay(Table& table, std::string_view kind_and_fields);

// One letter picked from `bag`, each weighted by its count, in the bag's
// letter order; nothing when the bag is empty. The bag is not changed.
std::optional<char> pick_tile(const lorekeep::Bag& bag, Dice& dice);

// Picks a letter from the shared bag and takes its tile out, as one step
// under lorekeep::hold(); nothing when the bag is empty.
std::optional<char> draw_tile(Dice& dice);

// The candidate with the most points; among equal points the one the
// search found last. `candidates` must not be empty.
const engine::WordCandidate& best_candidate(const std::vector<engine::WordCandidate>& candidates);

}  // namespace gameplay
