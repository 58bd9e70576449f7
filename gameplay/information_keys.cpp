// Keys that only inform: scores, the bag, the turn, wards, spell points, the
// dragons' level and the hint.
// Each branch passes the key on until its command is built.
#include "key_branches.hpp"

namespace gameplay {

KeyResult cursor_letter_value(BoardKeys&, const Key&) { return KeyResult::passed_on; }

KeyResult speak_scores(BoardKeys&, const Key&) { return KeyResult::passed_on; }

KeyResult letters_in_bag(BoardKeys&, const Key&) { return KeyResult::passed_on; }

KeyResult whose_turn(BoardKeys&, const Key&) { return KeyResult::passed_on; }

KeyResult wards_held(BoardKeys&, const Key&) { return KeyResult::passed_on; }

KeyResult spell_points(BoardKeys&, const Key&) { return KeyResult::passed_on; }

KeyResult dragons_difficulty(BoardKeys&, const Key&) { return KeyResult::passed_on; }

KeyResult ask_for_hint(BoardKeys&, const Key&) { return KeyResult::passed_on; }

}  // namespace gameplay
