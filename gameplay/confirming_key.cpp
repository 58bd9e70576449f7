#include "key_branches.hpp"

namespace gameplay {

KeyResult confirm_word(BoardKeys&, const Key&) { return KeyResult::passed_on; }

}  // namespace gameplay
