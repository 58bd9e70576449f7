#include "network_poll.hpp"

#include "bag.hpp"
#include "lobby.hpp"
#include "received_chat.hpp"
#include "server_connection.hpp"
#include "tally.hpp"
#include "turn_support.hpp"

#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace online {

namespace {

using lorekeep::ScoreMap;
using lorekeep::State;

// Lines about scores are rejected through this throw when userscores holds another kind of score.
// The reference points into the state, so use it only under the hold.
ScoreMap& online_scores(State& g) {
  auto* scores = std::get_if<ScoreMap>(&g.userscores);
  if (!scores) throw LineError("the scores are not an online game's");
  return *scores;
}

// The entry of `name`, or the end when a new one may be made for it. The
// scores keep the order in which the names came, so each line searches
// them from the start: only a bound on the names keeps that search, and
// the text S makes of them, short.
ScoreMap::iterator entry_or_room(ScoreMap& scores, const std::string& name) {
  if (name.size() > most_name_bytes) throw LineError("a name is longer than the scores keep");
  auto found = entry_of(scores, name);
  if (found == scores.end() && scores.size() >= most_online_scores)
    throw LineError("the scores hold as many names as they keep");
  return found;
}

// Uses find and not operator[], so a line naming an unknown letter cannot add that letter to the
// bag.
int& bag_count(State& g, char letter) {
  auto found = g.letters.find(letter);
  if (found == g.letters.end()) throw LineError(std::string("the bag has no ") + letter);
  return found->second;
}

void take_from_bag(State& g, char letter) {
  int& count = bag_count(g, letter);
  if (count <= 0) throw LineError(std::string("the bag holds no ") + letter + " to take");
  --count;
}

// Call this before indexing the board, which has its full size only while a game is set up.
void require_game(const State& g) {
  if (g.board.size() != static_cast<std::size_t>(lorekeep::board_size))
    throw LineError("no game is in progress");
}

// The creator's Output while it deals a game for more than five players:
// its bag doubles every count after the extra letters went in, while the
// others double a fresh bag and then add the extras one "replace" line at
// a time; so each extra letter's line goes out twice.
class ExtraLettersTwice final : public shell::Output {
 public:
  explicit ExtraLettersTwice(shell::Output& out) : out_(out) {}
  void speak(std::string_view text) override { out_.speak(text); }
  void play(std::string_view sound) override { out_.play(sound); }
  // One extra tile counts as two in the creator's doubled bag. Each "replace" line adds one tile
  // to the others' bags, so two lines bring them to the same count.
  void send(std::string_view line) override {
    out_.send(line);
    if (line.starts_with("send replace|")) out_.send(line);
  }
  void write_cell(int x, int y, std::string_view text) override { out_.write_cell(x, y, text); }
  void refresh() override { out_.refresh(); }

 private:
  shell::Output& out_;
};

// Bag counts double above this many players.
constexpr int doubled_bag_players = 5;

}  // namespace

const NetworkPoll::KindEffect NetworkPoll::effects[] = {
    {"speak", &NetworkPoll::speak},
    {"setvalue", &NetworkPoll::setvalue},
    {"replace", &NetworkPoll::replace},
    {"play", &NetworkPoll::play},
    {"quit", &NetworkPoll::quit},
    {"arrived", &NetworkPoll::arrived},
    {"creator", &NetworkPoll::creator},
    {"resetscores", &NetworkPoll::resetscores},
    {"do_start", &NetworkPoll::do_start},
    {"chat", &NetworkPoll::chat},
    {"secondmenu", &NetworkPoll::secondmenu},
    {"copy", &NetworkPoll::copy},
    {"start", &NetworkPoll::start},
    {"yourturn", &NetworkPoll::yourturn},
    {"remove", &NetworkPoll::remove},
    {"placeboard", &NetworkPoll::placeboard},
    {"score", &NetworkPoll::score},
    {"trade", &NetworkPoll::trade},
    {"word", &NetworkPoll::word},
    {"endgame", &NetworkPoll::endgame},
};

NetworkPoll::NetworkPoll(gameplay::Table table, PollHooks hooks, TickBudget budget)
    : table_(table), hooks_(std::move(hooks)), budget_(std::move(budget)) {}

void NetworkPoll::tick() {
  if (stopped_) return;
  send_waiting();
  receive();
  apply_waiting_lines();
  // What the server sent before it went is applied first, however many
  // ticks that takes.
  if (server_gone_ && !recv_.has_line()) connection_lost();
}

namespace {

std::shared_ptr<lorekeep::Connection> shared_connection() {
  auto held = lorekeep::hold();
  return lorekeep::state().socket;
}

}  // namespace

// What the socket did not take when it was sent goes on here, also when
// the player sends nothing more; a server that takes too little of it for
// too long is gone, as one that closed.
void NetworkPoll::send_waiting() {
  const std::shared_ptr<lorekeep::Connection> connection = shared_connection();
  try {
    if (!server_gone_ && connection) connection->flush();
  } catch (const ConnectionLost&) {
    server_gone_ = true;
  } catch (...) {
    // Any other failure leaves the lines waiting for the next tick.
  }
}

void NetworkPoll::receive() {
  const std::shared_ptr<lorekeep::Connection> connection = shared_connection();
  try {
    if (!server_gone_ && connection && recv_.has_room()) recv_.append(connection->receive());
  } catch (const ConnectionLost&) {
    server_gone_ = true;
  } catch (...) {
    // Any other failure to receive is no data.
  }
}

// A failing line costs only itself: anyone in the game can send lines that
// fail, and the lines behind them must not wait a tick for each.
void NetworkPoll::apply_waiting_lines() {
  // The clock is looked at only after a line, so a tick with a waiting line gets through at least
  // one, and a slow effect can overrun the budget. Lines left over stay in recv_ for the next
  // tick.
  const TickBudget::Clock::time_point until = budget_.now() + budget_.length;
  while (!stopped_) {
    std::optional<ServerLine> line = recv_.next();
    if (!line) break;
    try {
      apply(*line);
    } catch (const ConnectionLost&) {
      connection_lost();
      return;
    } catch (...) {
      // The line is dropped; the next one goes on.
    }
    if (budget_.now() >= until) return;
  }
}

// Runs the effect with the state held from start to end, hooks included, so the effects below use
// lorekeep::state() without taking the hold themselves. A kind that is not in the table is ignored
// without an error.
void NetworkPoll::apply(const ServerLine& line) {
  for (const KindEffect& each : effects) {
    if (line.kind() != each.kind) continue;
    auto held = lorekeep::hold();
    (this->*each.effect)(line);
    return;
  }
}

void NetworkPoll::stop() {
  stopped_ = true;
  recv_.clear();
}

// stopped_ is set before speaking, so the sentence is tried only once even when the voice throws.
// stop() ends the polling in the same way but says nothing.
void NetworkPoll::connection_lost() {
  if (stopped_) return;
  stopped_ = true;
  recv_.clear();
  table_.out.speak(connection_lost_sentence);
}

// Gives a failed send its own type: as an ordinary exception it would cost only the current line,
// and apply_waiting_lines would go on polling a dead connection.
void NetworkPoll::send(const std::string& line) {
  try {
    table_.out.send(line);
  } catch (const std::exception& failure) {
    throw ConnectionLost(failure.what());
  }
}

template <class Hook>
const Hook& NetworkPoll::hook(const Hook& wanted, const char* name) const {
  if (!wanted) throw LineError(std::string("nothing is there to ") + name);
  return wanted;
}

void NetworkPoll::speak(const ServerLine& line) { table_.out.speak(line.text(1)); }

// All three fields are read before the state is touched, so a malformed line changes nothing.
void NetworkPoll::setvalue(const ServerLine& line) {
  const int x = line.square(1);
  const int y = line.square(2);
  const int code = line.code(3);
  State& g = lorekeep::state();
  if (g.values.size() != static_cast<std::size_t>(lorekeep::board_size))
    throw LineError("no square codes to change");
  g.values[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = code;
}

void NetworkPoll::replace(const ServerLine& line) {
  gameplay::add_to_tally(bag_count(lorekeep::state(), line.letter(1)), 1);
}

void NetworkPoll::play(const ServerLine& line) { table_.out.play(line.text(1)); }

void NetworkPoll::quit(const ServerLine& line) {
  State& g = lorekeep::state();
  // Without a board there is no game to take the player out of, so the line is passed over and not
  // treated as an error.
  if (g.board.empty()) return;
  const std::string name = line.text(1);
  ScoreMap& scores = online_scores(g);
  auto found = entry_of(scores, name);
  if (found == scores.end()) throw LineError("no score for " + name);
  scores.erase(found);
}

void NetworkPoll::arrived(const ServerLine& line) {
  const std::string name = line.text(1);
  ScoreMap& scores = online_scores(lorekeep::state());
  set_score(scores, entry_or_room(scores, name), name, 0);
}

void NetworkPoll::creator(const ServerLine&) {}

void NetworkPoll::resetscores(const ServerLine&) { lorekeep::state().userscores = ScoreMap{}; }

namespace {

int players_of(const ServerLine& line) {
  const int players = line.number(1);
  if (players < 1 || players > most_players) throw LineError("not a number of players");
  return players;
}

}  // namespace

void NetworkPoll::do_start(const ServerLine& line) {
  const int players = players_of(line);
  // Both hooks are looked up before either runs; otherwise a missing open_board would show only
  // after the game had been set up.
  const auto& setup = hook(hooks_.setup_board, "set up a game");
  const auto& open = hook(hooks_.open_board, "show the board");
  ExtraLettersTwice twice(table_.out);
  // Six players get the doubling output, five the plain one. `twice` is a local object, so the
  // table made from it is good only during this call.
  gameplay::Table table = players > doubled_bag_players ? table_.with_output(twice) : table_;
  setup(table, players, std::nullopt);
  open();
}

void NetworkPoll::chat(const ServerLine& line) { keep_chat_text(lorekeep::state(), line.text(1)); }

void NetworkPoll::secondmenu(const ServerLine&) { hook(hooks_.show_game_room, "show the game room")(); }

void NetworkPoll::copy(const ServerLine& line) {
  hook(hooks_.copy_to_clipboard, "copy to")(line.text(1));
}

// Sets up a game from the board codes in the line, where do_start passes none. The codes are read
// and both hooks found before setup runs, so a line that fails there leaves the state as it was.
// The plain table_ is used for any number of players.
void NetworkPoll::start(const ServerLine& line) {
  const int players = players_of(line);
  lorekeep::Codes codes = read_board_rows(line.raw(2));
  const auto& setup = hook(hooks_.setup_board, "set up a game");
  const auto& open = hook(hooks_.open_board, "show the board");
  State& g = lorekeep::state();
  setup(table_, players, std::move(codes));
  g.turn = 1;
  open();
  g.turn = -1;
}

void NetworkPoll::yourturn(const ServerLine&) {
  State& g = lorekeep::state();
  g.turn = 0;
  // The game's own sentences go on without a voice: the turn and the end
  // of the game must not stop halfway because speech failed.
  gameplay::say(table_, "It is your turn.");
  std::string drawn;
  // Fills the rack to seven: with four letters in it, three are drawn and three "remove" lines go
  // out, one straight after each draw. A full rack draws nothing, and no list is spoken. If the
  // bag runs out on the way, the end_game hook takes over and the letters drawn so far are not
  // read out.
  while (g.rack.size() < 7) {
    const std::optional<char> letter = engine::select_letter(g.letters);
    if (!letter) {
      hook(hooks_.end_game, "end the game")(table_);
      return;
    }
    g.rack.push_back(*letter);
    drawn += *letter;
    drawn += ", ";
    send(server_command("remove ", std::string(1, *letter)));
  }
  if (!drawn.empty()) gameplay::say(table_, "You draw the following letters: " + drawn);
}

void NetworkPoll::remove(const ServerLine& line) { take_from_bag(lorekeep::state(), line.letter(1)); }

void NetworkPoll::placeboard(const ServerLine& line) {
  const int x = line.square(1);
  const int y = line.square(2);
  const std::optional<char> letter = line.letter_or_empty(3);
  State& g = lorekeep::state();
  require_game(g);
  // An empty letter field clears the square: '\0' on the board and an empty text in the cell.
  g.board[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = letter.value_or('\0');
  table_.out.write_cell(x, y, letter ? std::string(1, *letter) : std::string());
  // This hook may be missing without failing the line, unlike those fetched through hook().
  if (hooks_.refresh_window) hooks_.refresh_window();
}

void NetworkPoll::score(const ServerLine& line) {
  const std::string name = line.text(1);
  const int points = line.number(2);
  ScoreMap& scores = online_scores(lorekeep::state());
  auto found = entry_or_room(scores, name);
  const auto total = gameplay::checked_sum(found == scores.end() ? 0 : found->second, points);
  if (!total) throw LineError("the score of " + name + " would pass the bound");
  set_score(scores, found, name, *total);
}

void NetworkPoll::trade(const ServerLine& line) {
  const char back = line.letter(1);
  const char drawn = line.letter(2);
  State& g = lorekeep::state();
  int& back_count = bag_count(g, back);
  int& drawn_count = bag_count(g, drawn);
  if (back != drawn && drawn_count <= 0) throw LineError(std::string("the bag holds no ") + drawn);
  // Out before in, as the trade was made: a letter traded for itself at
  // the bound keeps its count.
  --drawn_count;
  gameplay::add_to_tally(back_count, 1);
}

void NetworkPoll::word(const ServerLine& line) {
  lorekeep::WordEntry entry{line.board_word(1), line.square(2), line.square(3)};
  std::vector<lorekeep::WordEntry>& words = lorekeep::state().words;
  if (words.size() >= most_words) throw LineError("no more words are kept");
  words.push_back(std::move(entry));
}

void NetworkPoll::endgame(const ServerLine&) {
  // say() gets past a failing voice, where out.speak() could throw and leave the turn below
  // unchanged.
  gameplay::say(table_, game_over_sentence);
  lorekeep::state().turn = -1;
}

}  // namespace online
