// Saving the game and quitting it.
// Each branch passes the key on until its command is built.
#include "key_branches.hpp"

namespace gameplay {

KeyResult save_game(BoardKeys&, const Key&) { return KeyResult::passed_on; }

KeyResult quit_game(BoardKeys&, const Key&) { return KeyResult::passed_on; }

}  // namespace gameplay
