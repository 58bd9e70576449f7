// The network poll: on every tick of the online timer it takes what the
// game server has sent, cuts it into lines and applies each one to the
// shared state and the game's Output. It makes no toolkit call itself:
// the screens it changes are reached through its hooks.
#pragma once

#include "game_context.hpp"
#include "lorekeep.hpp"
#include "protocol.hpp"

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace online {

inline constexpr std::string_view connection_lost_sentence = "The connection to the server was lost.";
inline constexpr std::string_view game_over_sentence =
    "There are no more letters in the bag, so the game is over!";

// What the poll needs of the rest of the game. A hook left empty makes the
// line that needs it fail.
struct PollHooks {
  // Turns the lobby list into the game-room list; throws when no lobby or
  // game-room list is shown.
  std::function<void()> show_game_room;
  std::function<void(const std::string& text)> copy_to_clipboard;
  // Redraws the window after a board square changed.
  std::function<void()> refresh_window;
  // A new game for `players` players: on the given square codes, or, with
  // none, on a newly dealt board that it relays to the other players.
  std::function<void(gameplay::Table& table, int players, std::optional<lorekeep::Codes> codes)>
      setup_board;
  // Replaces the current screen by the board screen of the new game.
  std::function<void()> open_board;
  // A draw found the bag empty: the end of the game, relayed to the others.
  std::function<void(gameplay::Table& table)> end_game;
};

// The most players a started game may have.
inline constexpr int most_players = 1000;

// Any player can have the server send "arrived", "score" and "word" lines
// without end. The online scores keep at most this many names, each at
// most this many bytes long, so that each line's search of them and the
// text S speaks stay short.
inline constexpr std::size_t most_online_scores = 100;
inline constexpr std::size_t most_name_bytes = 100;
// The words kept: a real game records one for each word played, and each
// lays at least one tile on an empty one of the board's 225 squares, so it
// never comes near this.
inline constexpr std::size_t most_words = 1000;

// How long one tick may go on applying lines before it hands the GUI
// thread back, and the clock that measures it (tests bring their own).
struct TickBudget {
  using Clock = std::chrono::steady_clock;
  std::chrono::milliseconds length{50};
  std::function<Clock::time_point()> now = Clock::now;
};

class NetworkPoll {
 public:
  NetworkPoll(gameplay::Table table, PollHooks hooks, TickBudget budget = {});

  // One tick: what waits to be sent is handed on, one receive from
  // lorekeep's socket, then the complete lines in order. A line that
  // fails is dropped and the next one applied. Once the tick's budget is
  // spent, the lines still waiting are left, in order, for the next tick;
  // at least one line is applied each tick. A lost connection (closed,
  // failed, or taking too little of what is sent for too long) is said
  // once, after every line received before it, and the poll stops.
  void tick();
  // Applies one line by its kind; throws LineError (or whatever the Output
  // or a hook throws) when it cannot.
  void apply(const ServerLine& line);

  // The player left: what waits in the buffer is dropped and later ticks
  // do nothing.
  void stop();
  bool stopped() const { return stopped_; }

  LineBuffer& recv() { return recv_; }

 private:
  using Effect = void (NetworkPoll::*)(const ServerLine&);
  struct KindEffect {
    std::string_view kind;
    Effect effect;
  };
  static const KindEffect effects[];

  void speak(const ServerLine& line);
  void setvalue(const ServerLine& line);
  void replace(const ServerLine& line);
  void play(const ServerLine& line);
  void quit(const ServerLine& line);
  void arrived(const ServerLine& line);
  void creator(const ServerLine& line);
  void resetscores(const ServerLine& line);
  void do_start(const ServerLine& line);
  void chat(const ServerLine& line);
  void secondmenu(const ServerLine& line);
  void copy(const ServerLine& line);
  void start(const ServerLine& line);
  void yourturn(const ServerLine& line);
  void remove(const ServerLine& line);
  void placeboard(const ServerLine& line);
  void score(const ServerLine& line);
  void trade(const ServerLine& line);
  void word(const ServerLine& line);
  void endgame(const ServerLine& line);

  void send_waiting();
  void receive();
  // Applies the lines that wait until none is left or the budget is spent.
  void apply_waiting_lines();
  void send(const std::string& line);
  void connection_lost();
  template <class Hook>
  const Hook& hook(const Hook& wanted, const char* name) const;

  gameplay::Table table_;
  PollHooks hooks_;
  TickBudget budget_;
  LineBuffer recv_;
  bool stopped_ = false;
  // The connection is gone; the lines already received are applied before
  // the loss is said and the poll stops.
  bool server_gone_ = false;
};

}  // namespace online
