// Reviewing received chat and the words on the board, and sending a chat
// line.
// Each branch passes the key on until its command is built.
#include "key_branches.hpp"

namespace gameplay {

KeyResult next_chat_text(BoardKeys&, const Key&) { return KeyResult::passed_on; }

KeyResult previous_chat_text(BoardKeys&, const Key&) { return KeyResult::passed_on; }

KeyResult next_word(BoardKeys&, const Key&) { return KeyResult::passed_on; }

KeyResult previous_word(BoardKeys&, const Key&) { return KeyResult::passed_on; }

KeyResult send_chat_line(BoardKeys&, const Key&) { return KeyResult::passed_on; }

}  // namespace gameplay
