#include "key_branches.hpp"

namespace gameplay {

KeyResult trade_letter(BoardKeys&, const Key&) { return KeyResult::passed_on; }

}  // namespace gameplay
