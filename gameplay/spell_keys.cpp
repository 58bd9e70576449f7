// The spells: Ctrl with Z, X, C, V, B or N.
// Each branch passes the key on until its command is built.
#include "key_branches.hpp"

namespace gameplay {

KeyResult spell_key(BoardKeys&, const Key&) { return KeyResult::passed_on; }

}  // namespace gameplay
