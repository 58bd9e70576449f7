// What the network poll does with each kind of server line, with lines
// that cannot be applied, and with a lost connection.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "paired_connection.hpp"
#include "poll_fixture.hpp"
#include "protocol.hpp"
#include "speech.hpp"

namespace {

using lorekeep::ScoreMap;
using online_test::PollTest;
using online_test::scores;
using Strings = std::vector<std::string>;

// Returns a reference, so tests write straight into the shared state the poll works on.
lorekeep::State& g() { return lorekeep::state(); }

// "Quill" with 40 and then new names up to `count` entries in all.
ScoreMap scores_of(std::size_t count) {
  ScoreMap kept{{"Quill", 40}};
  while (kept.size() < count) kept.emplace_back("n" + std::to_string(kept.size()), 1);
  return kept;
}

ScoreMap with(ScoreMap kept, const std::string& name, int points) {
  kept.emplace_back(name, points);
  return kept;
}

// As many names as the scores keep, "Quill" first with `points`.
ScoreMap full_with_quill_at(int points) {
  ScoreMap kept = scores_of(online::most_online_scores);
  kept.front().second = points;
  return kept;
}

std::vector<lorekeep::WordEntry> words_of(std::size_t count) {
  return std::vector<lorekeep::WordEntry>(count, lorekeep::WordEntry{"cat", 6, 6});
}

const std::string longest_name(online::most_name_bytes, 'n');
// Fifty-one characters, but two bytes each.
const std::string fifty_one_accents = [] {
  std::string name;
  for (int n = 0; n < 51; ++n) name += "\xC3\xA9";
  return name;
}();
const std::string longest_word(lorekeep::board_size, 'z');

// One server line without its line ending, an optional change to the fresh game before it arrives
// (null for none), and the checks made after the tick.
struct KindCase {
  std::string line;
  std::function<void()> before;
  std::function<void(PollTest&)> check;
};

class Kinds : public PollTest {
 protected:
  // All cases of a run share one poll and one fixture. The game state and the recorded output
  // start anew for each case, but counters such as game_rooms and refreshes add up, so a new case
  // that expects a count of 1 must be the first in its run to raise it.
  void run(const std::vector<KindCase>& cases) {
    for (const KindCase& c : cases) {
      SCOPED_TRACE(c.line);
      online_test::start_a_game();
      // start_a_game replaces the whole state, socket included, so the connection has to be put
      // back or the poll would have nothing to read.
      g().socket = connection;
      out.clear();
      if (c.before) c.before();
      tick_with(c.line + "\r\n");
      c.check(*this);
    }
  }
};

TEST_F(Kinds, EachServerKindHasItsEffect) {
  run({
      {"arrived|Bob", nullptr, [](PollTest&) { EXPECT_EQ(scores(), (ScoreMap{{"Quill", 0}, {"Bob", 0}})); }},
      {"arrived|Quill", [] { g().userscores = ScoreMap{{"Quill", 40}}; },
       [](PollTest&) { EXPECT_EQ(scores(), (ScoreMap{{"Quill", 0}})); }},
      {"arrived|" + longest_name, nullptr,
       [](PollTest&) { EXPECT_EQ(scores(), (ScoreMap{{"Quill", 0}, {longest_name, 0}})); }},
      // The scores hold as many names as they keep, and those names still
      // arrive again.
      {"arrived|Bob", [] { g().userscores = scores_of(online::most_online_scores - 1); },
       [](PollTest&) { EXPECT_EQ(scores(), with(scores_of(online::most_online_scores - 1), "Bob", 0)); }},
      {"arrived|Quill", [] { g().userscores = full_with_quill_at(40); },
       [](PollTest&) { EXPECT_EQ(scores(), full_with_quill_at(0)); }},
      {"creator", nullptr, [](PollTest& t) {
         EXPECT_EQ(scores(), (ScoreMap{{"Quill", 0}}));
         EXPECT_TRUE(t.out.events().empty());
       }},
      {"resetscores", nullptr, [](PollTest&) { EXPECT_TRUE(scores().empty()); }},
      {"chat|hello there", nullptr, [](PollTest& t) {
         EXPECT_EQ(g().chat, Strings{"hello there"});
         EXPECT_TRUE(t.out.spoken().empty());
       }},
      {"secondmenu", nullptr, [](PollTest& t) { EXPECT_EQ(t.game_rooms, 1); }},
      {"copy|4711", nullptr, [](PollTest& t) { EXPECT_EQ(t.clipboard, "4711"); }},
      {"yourturn", [] { g().rack = {'a', 'b', 'c', 'd', 'e', 'f', 'g'}; }, [](PollTest& t) {
         EXPECT_EQ(t.out.spoken(), Strings{"It is your turn."});
         EXPECT_TRUE(t.out.sent().empty());
         EXPECT_EQ(g().turn, 0);
       }},
      {"endgame|", [] { g().turn = 1; }, [](PollTest& t) {
         EXPECT_EQ(t.out.spoken(), Strings{std::string(online::game_over_sentence)});
         EXPECT_EQ(g().turn, -1);
         EXPECT_TRUE(t.out.sent().empty());
       }},
      {"nosuchkind|1|2", nullptr, [](PollTest& t) { EXPECT_TRUE(t.out.events().empty()); }},
  });
}

TEST_F(Kinds, EachRelayedKindIsApplied) {
  run({
      {"speak|%n played cat", nullptr,
       [](PollTest& t) { EXPECT_EQ(t.out.spoken(), Strings{"%n played cat"}); }},
      {"play|swipe.ogg", nullptr, [](PollTest& t) { EXPECT_EQ(t.out.played(), Strings{"swipe.ogg"}); }},
      {"setvalue|3|4|7", nullptr, [](PollTest& t) {
         EXPECT_EQ(g().values[3][4], 7);
         EXPECT_TRUE(t.out.cells().empty());
       }},
      {"replace|q", nullptr, [](PollTest&) { EXPECT_EQ(g().letters['q'], 6); }},
      {"remove|e", nullptr, [](PollTest&) { EXPECT_EQ(g().letters['e'], 4); }},
      {"trade|a|b", nullptr, [](PollTest&) {
         EXPECT_EQ(g().letters['a'], 6);
         EXPECT_EQ(g().letters['b'], 4);
       }},
      // No count passes the bound; a tile traded for its own letter comes
      // back to a count at the bound.
      {"replace|q", [] { g().letters['q'] = 1'000'000'000; },
       [](PollTest&) { EXPECT_EQ(g().letters['q'], 1'000'000'000); }},
      {"trade|a|b", [] { g().letters['a'] = 1'000'000'000; }, [](PollTest&) {
         EXPECT_EQ(g().letters['a'], 1'000'000'000);
         EXPECT_EQ(g().letters['b'], 4);
       }},
      {"trade|a|a", [] { g().letters['a'] = 1'000'000'000; },
       [](PollTest&) { EXPECT_EQ(g().letters['a'], 1'000'000'000); }},
      {"placeboard|3|4|k", nullptr, [](PollTest& t) {
         EXPECT_EQ(g().board[3][4], 'k');
         EXPECT_EQ(t.out.cells(), (std::vector<test_support::CellWrite>{{3, 4, "k"}}));
         EXPECT_EQ(t.refreshes, 1);
       }},
      {"placeboard|3|4||", [] { g().board[3][4] = 'k'; }, [](PollTest& t) {
         EXPECT_EQ(g().board[3][4], '\0');
         EXPECT_EQ(t.out.cells(), (std::vector<test_support::CellWrite>{{3, 4, ""}}));
       }},
      {"word|cat|6|7|", nullptr,
       [](PollTest&) { EXPECT_EQ(g().words, (std::vector<lorekeep::WordEntry>{{"cat", 6, 7}})); }},
      {"word|" + longest_word + "|0|14|", nullptr,
       [](PollTest&) { EXPECT_EQ(g().words, (std::vector<lorekeep::WordEntry>{{longest_word, 0, 14}})); }},
      {"word|a|14|0|", [] { g().words = words_of(online::most_words - 1); }, [](PollTest&) {
         ASSERT_EQ(g().words.size(), online::most_words);
         EXPECT_EQ(g().words.back(), (lorekeep::WordEntry{"a", 14, 0}));
       }},
      {"score|Quill|12", nullptr, [](PollTest&) { EXPECT_EQ(scores(), (ScoreMap{{"Quill", 12}})); }},
      {"score|Quill|-5", [] { g().userscores = ScoreMap{{"Quill", 3}}; },
       [](PollTest&) { EXPECT_EQ(scores(), (ScoreMap{{"Quill", -2}})); }},
      {"score|Bob|-3", nullptr, [](PollTest&) { EXPECT_EQ(scores(), (ScoreMap{{"Quill", 0}, {"Bob", -3}})); }},
      {"score|Quill|1", [] { g().userscores = ScoreMap{{"Quill", 999'999'999}}; },
       [](PollTest&) { EXPECT_EQ(scores(), (ScoreMap{{"Quill", 1'000'000'000}})); }},
      {"score|Bob|-1000000000", nullptr,
       [](PollTest&) { EXPECT_EQ(scores(), (ScoreMap{{"Quill", 0}, {"Bob", -1'000'000'000}})); }},
      {"score|" + longest_name + "|3", nullptr,
       [](PollTest&) { EXPECT_EQ(scores(), (ScoreMap{{"Quill", 0}, {longest_name, 3}})); }},
      {"score|Bob|3", [] { g().userscores = scores_of(online::most_online_scores - 1); },
       [](PollTest&) { EXPECT_EQ(scores(), with(scores_of(online::most_online_scores - 1), "Bob", 3)); }},
      {"score|Quill|2", [] { g().userscores = full_with_quill_at(40); },
       [](PollTest&) { EXPECT_EQ(scores(), full_with_quill_at(42)); }},
      {"quit|Bob", [] { g().userscores = ScoreMap{{"Quill", 1}, {"Bob", 2}}; },
       [](PollTest&) { EXPECT_EQ(scores(), (ScoreMap{{"Quill", 1}})); }},
      {"quit|Bob",
       [] {
         g().board = {};
         g().userscores = ScoreMap{{"Quill", 1}, {"Bob", 2}};
       },
       [](PollTest&) { EXPECT_EQ(scores(), (ScoreMap{{"Quill", 1}, {"Bob", 2}})); }},
      // Without a game a "quit" line is not read at all, so it cannot fail.
      {"quit|\xFF\r\nchat|after", [] { g().board = {}; },
       [](PollTest&) { EXPECT_EQ(g().chat, Strings{"after"}); }},
  });
}

// An empty rack is filled to seven. The letters go to the server as plain "remove" commands,
// without the "send" of a relayed line, and the player's own bag stays as it was; a count goes
// down when a "remove|" line comes in.
TEST_F(PollTest, TheFirstTurnFillsTheRackAndReportsEachLetterWithoutLoweringTheBag) {
  const lorekeep::Bag bag = g().letters;
  tick_with("yourturn\r\n");
  ASSERT_EQ(g().rack.size(), 7u);
  Strings removes;
  std::string drawn;
  for (char letter : g().rack) {
    removes.push_back(std::string("remove ") + letter + "\n");
    // The separator follows the last letter too, so a and b would be announced as "a, b, ".
    drawn += std::string(1, letter) + ", ";
  }
  EXPECT_EQ(out.sent(), removes);
  EXPECT_EQ(out.spoken(), (Strings{"It is your turn.", "You draw the following letters: " + drawn}));
  EXPECT_EQ(g().letters, bag);
  EXPECT_EQ(g().turn, 0);
}

// The turn's draw leaves the bag's counts as they are, so the bag is out
// of letters on this draw only when it was empty before.
TEST_F(PollTest, AnEmptyBagAtTheTurnEndsTheGame) {
  // The letters are still listed, but with counts of 0, which must count as an empty bag just as a
  // bag without entries would.
  g().letters = {{'a', 0}, {'b', 0}};
  g().rack = {'z'};
  tick_with("yourturn\r\n");
  EXPECT_EQ(g().rack, lorekeep::Rack{'z'});
  EXPECT_TRUE(out.sent().empty());
  // The end is handed to the end_game hook, which here just counts the call; that is why no
  // sentence about it is spoken.
  EXPECT_EQ(games_ended, 1);
  EXPECT_EQ(out.spoken(), Strings{"It is your turn."});
}

// With the voice gone the game still goes on: the turn's letters are
// drawn and reported, and the end of the game still ends the turn.
TEST_F(PollTest, AVoiceThatFailsStopsNeitherTheTurnNorTheEnd) {
  class Mute final : public test_support::RecordingOutput {
   public:
    void speak(std::string_view) override { throw shell::SpeechError("speech-dispatcher is gone"); }
  } mute;
  // A table is bound to its output, so the mute one needs a table and a poll of its own. The
  // connection is still the fixture's, reached through the shared state.
  online_test::TestTable mute_parts{mute};
  online::NetworkPoll mute_poll(mute_parts.table, recording_hooks(), clock.budget());
  connection->arrivals = {"yourturn\r\n"};
  mute_poll.tick();
  EXPECT_EQ(g().rack.size(), 7u);
  EXPECT_EQ(mute.sent().size(), 7u);
  EXPECT_EQ(g().turn, 0);
  connection->arrivals = {"endgame|\r\n"};
  mute_poll.tick();
  // The turn goes from 0 to -1 although the sentence that announces it could not be spoken.
  EXPECT_EQ(g().turn, -1);
}

// This is the creator's side: no codes reach the set-up, which therefore deals its own board. The
// hooks note the turn as they run, so the 0 in boards_opened shows that it was already the
// creator's when the board opened.
TEST_F(PollTest, DoStartDealsANewBoardAndLeavesTheTurn) {
  g().turn = 0;
  tick_with("do_start|2\r\n");
  ASSERT_EQ(set_ups.size(), 1u);
  EXPECT_EQ(set_ups[0].players, 2);
  EXPECT_FALSE(set_ups[0].codes);
  EXPECT_EQ(boards_opened, (std::vector<int>{0}));
  EXPECT_EQ(g().turn, 0);
}

TEST_F(PollTest, ABigGamesCreatorSendsEachExtraLetterTwice) {
  on_set_up = [](gameplay::Table& table) {
    table.out.send("send start|6|rows\n");
    table.out.send("send replace|q\n");
  };
  tick_with("do_start|6\r\n");
  EXPECT_EQ(out.sent(), (Strings{"send start|6|rows\n", "send replace|q\n", "send replace|q\n"}));
  out.clear();
  tick_with("do_start|5\r\n");
  EXPECT_EQ(out.sent(), (Strings{"send start|6|rows\n", "send replace|q\n"}));
}

TEST_F(PollTest, StartSetsUpTheGivenBoardAndWaits) {
  lorekeep::Codes codes = lorekeep::basevalues;
  // Two opposite corners get different codes, so a board read with its rows and columns swapped
  // would not compare equal.
  codes[0][14] = 9;
  codes[14][0] = 5;
  tick_with("start|3|" + online::board_rows(codes) + "\r\n");
  ASSERT_EQ(set_ups.size(), 1u);
  EXPECT_EQ(set_ups[0].players, 3);
  EXPECT_EQ(set_ups[0].codes, codes);
  // The turn is 1 while the board opens and becomes -1 afterwards, when this player waits.
  EXPECT_EQ(boards_opened, (std::vector<int>{1}));
  EXPECT_EQ(g().turn, -1);
}

// Each bad line comes with a good one behind it: the bad one changes
// nothing and is dropped; the good one is applied in the same tick.
TEST_F(PollTest, ALineThatCannotBeAppliedIsDroppedAndTheNextOneApplied) {
  const std::string good_board = online::board_rows(lorekeep::basevalues);
  const std::vector<std::pair<std::string, std::function<void()>>> bad{
      {"setvalue|15|0|1", nullptr},
      {"setvalue|0|0|10", nullptr},
      {"setvalue|a|0|1", nullptr},
      {"setvalue|0|0", nullptr},
      {"placeboard|0|-1|a", nullptr},
      {"placeboard|0|0|A", nullptr},
      {"placeboard|0|0|ab", nullptr},
      {"placeboard|0|0|a", [] { g().board = {}; }},
      {"replace|Q", nullptr},
      {"replace|", nullptr},
      {"replace|a", [] { g().letters = {}; }},
      {"remove|z", [] { g().letters['z'] = 0; }},
      {"trade|a|z", [] { g().letters['z'] = 0; }},
      {"score|Bob|1.5", nullptr},
      {"score|Bob", nullptr},
      {"score|Quill|1", [] { g().userscores = ScoreMap{{"Quill", 2147483647}}; }},
      {"score|Quill|1", [] { g().userscores = ScoreMap{{"Quill", 1'000'000'000}}; }},
      {"score|Quill|-1", [] { g().userscores = ScoreMap{{"Quill", -1'000'000'000}}; }},
      {"score|Bob|1000000001", nullptr},
      {"score|Bob|-1000000001", nullptr},
      {"score|Bob|2147483647", nullptr},
      {"speak|\xFF", nullptr},
      {"chat|\xC3", nullptr},
      {"play|nosuch.ogg", nullptr},
      {"quit|Nobody", nullptr},
      {"word|cat|6", nullptr},
      {"word|cat|6|15|", nullptr},
      {"word|cat|15|6|", nullptr},
      {"word|cat|-1|6|", nullptr},
      {"word|cat|6|-1|", nullptr},
      {"word|" + longest_word + "z|0|0|", nullptr},
      {"word||6|7|", nullptr},
      {"word|ca7|6|7|", nullptr},
      {"word|Cat|6|7|", nullptr},
      {"word|c t|6|7|", nullptr},
      {"word|caf\xC3\xA9|6|7|", nullptr},
      {"word|cat|6|7|", [] { g().words = words_of(online::most_words); }},
      // Names and their number: anyone can have the server send as many
      // and as long as they like.
      {"arrived|" + longest_name + "n", nullptr},
      {"score|" + longest_name + "n|1", nullptr},
      {"arrived|" + fifty_one_accents, nullptr},
      {"arrived|Bob", [] { g().userscores = full_with_quill_at(40); }},
      {"score|Bob|1", [] { g().userscores = full_with_quill_at(40); }},
      {"do_start|0", nullptr},
      {"do_start|x", nullptr},
      {"start|2|" + good_board.substr(1), nullptr},
      {"start|2|" + good_board.substr(0, 239) + "0", nullptr},
      {"start|2|x" + good_board.substr(1), nullptr},
      {"start|2", nullptr},
  };
  for (const auto& [line, before] : bad) {
    SCOPED_TRACE(line);
    online_test::start_a_game();
    g().socket = connection;
    if (before) before();
    const lorekeep::State was = g();
    out.clear();
    set_ups.clear();
    tick_with(line + "\r\nchat|after\r\n");
    EXPECT_EQ(g().letters, was.letters);
    EXPECT_EQ(g().board, was.board);
    EXPECT_EQ(g().values, was.values);
    EXPECT_EQ(g().words, was.words);
    EXPECT_EQ(g().userscores, was.userscores);
    EXPECT_TRUE(out.events().empty());
    EXPECT_TRUE(set_ups.empty());
    EXPECT_EQ(g().chat, Strings{"after"});
  }
}

TEST_F(PollTest, AGameLineWithNothingToShowItFails) {
  // This poll has no hooks at all. The first three lines each need one and fail on their own; the
  // chat line needs none and is applied.
  online::NetworkPoll bare(table, {}, clock.budget());
  connection->arrivals = {"secondmenu\r\ndo_start|2\r\ncopy|1\r\nchat|x\r\n"};
  bare.tick();
  EXPECT_EQ(g().chat, Strings{"x"});
}

TEST_F(PollTest, ALostConnectionIsSaidOnceAndThePollStops) {
  connection->lost = true;
  // The lost connection throws before it hands out a piece, so this line is never received.
  connection->arrivals = {"chat|x\r\n"};
  poll.tick();
  poll.tick();
  EXPECT_EQ(out.spoken(), Strings{std::string(online::connection_lost_sentence)});
  EXPECT_TRUE(poll.stopped());
}

// Anyone in the game can send lines that fail ("send remove|A" reaches
// every other player as "remove|A"); each costs only itself, and what
// comes behind them, the loss of the connection too, is not held back.
TEST_F(PollTest, ManyFailingLinesHoldBackNeitherTheGoodOneNorTheLoss) {
  std::string bytes;
  // That is about a million bytes in one receive. The test's clock stands still here, so the
  // tick's time never runs out and a single tick must get through them all.
  for (int line = 0; line < 100000; ++line) bytes += "remove|A\r\n";
  bytes += "speak|behind the bad lines\r\n";
  connection->arrivals = {bytes};
  connection->closes_when_done = true;
  poll.tick();
  EXPECT_EQ(out.spoken(), Strings{"behind the bad lines"});
  poll.tick();
  EXPECT_EQ(out.spoken(), (Strings{"behind the bad lines", std::string(online::connection_lost_sentence)}));
  EXPECT_TRUE(poll.stopped());
}

// Lines that take long (here each spoken text costs time) hand the GUI
// thread back once the tick's 50 ms are spent; the rest wait, in order,
// and the loss of the connection is said only after every line that
// arrived before it, however many ticks that takes.
TEST_F(PollTest, LinesLeftWhenTheTickIsOutOfTimeComeNextTickAndBeforeTheLoss) {
  struct Tick {
    int heard;  // "1" to this number have been spoken
    bool lost;  // and then the loss
  };
  struct Case {
    int speaking_ms;
    std::vector<Tick> ticks;
  };
  // At 30 ms a text, the first leaves 20 of the 50 ms and the second overruns them, so two are
  // spoken per tick; at 60 ms it is one. At 0 ms all five fit in the first tick, and the next one
  // finds the connection gone. The loss is said in the tick that speaks the last waiting line,
  // even if that line used up the time.
  const std::vector<Case> cases{
      {0, {{5, false}, {5, true}}},
      {30, {{2, false}, {4, false}, {5, true}}},
      {60, {{1, false}, {2, false}, {3, false}, {4, false}, {5, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speaking_ms);
    // A poll stops for good at the loss, so every case needs a new one.
    online::NetworkPoll fresh(table, recording_hooks(), clock.budget());
    out.clear();
    out.speaking = std::chrono::milliseconds(c.speaking_ms);
    connection->arrivals = {"speak|1\r\nspeak|2\r\nspeak|3\r\nspeak|4\r\nspeak|5\r\n"};
    connection->closes_when_done = true;
    for (const Tick& tick : c.ticks) {
      fresh.tick();
      Strings expected;
      for (int n = 1; n <= tick.heard; ++n) expected.push_back(std::to_string(n));
      if (tick.lost) expected.emplace_back(online::connection_lost_sentence);
      EXPECT_EQ(out.spoken(), expected);
      EXPECT_EQ(fresh.stopped(), tick.lost);
    }
    fresh.tick();
    // Five texts and one loss sentence make 6; the extra tick must not add another.
    EXPECT_EQ(out.spoken().size(), 6u) << "the loss is said once";
  }
}

TEST_F(PollTest, AFailedSendOfTheTurnIsSaidOnceAndThePollStops) {
  // The rack is empty, so the turn has letters to report, and the first failed send is treated
  // like a lost connection. The chat line behind it is dropped.
  out.fail_sends();
  tick_with("yourturn\r\nchat|later\r\n");
  poll.tick();
  EXPECT_EQ(out.spoken(), (Strings{"It is your turn.", std::string(online::connection_lost_sentence)}));
  EXPECT_TRUE(g().chat.empty());
}

// The poll over a real connection whose server end reads only when the
// test says so, on a clock of the test's.
class PollOverASocket : public PollTest {
 protected:
  void SetUp() override {
    PollTest::SetUp();
    g().socket = pair.connection;
  }
  online_test::SendClock send_clock;
  online_test::PairedConnection pair{send_clock.limits()};
};

TEST_F(PollOverASocket, EachTickHandsOnWhatTheSocketDidNotTakeWhenItWasSent) {
  const std::string sent = pair.fill();
  std::string heard = pair.read_at_server();
  for (int tick = 0; tick < 1000 && heard.size() < sent.size(); ++tick) {
    poll.tick();
    heard += pair.read_at_server();
  }
  EXPECT_TRUE(heard == sent) << "heard " << heard.size() << " of " << sent.size() << " bytes";
  EXPECT_EQ(pair.connection->waiting(), 0u);
}

// Nothing more is sent, and the server stops reading: the tick finds the
// line that has waited 5 s, and the loss is said after the lines received
// before it (here one is applied each tick).
TEST_F(PollOverASocket, ALineWaitingFiveSecondsIsSaidAsTheLossAfterTheLinesReceived) {
  using std::chrono::seconds;
  pair.fill();
  pair.write_at_server("speak|1\r\nspeak|2\r\nspeak|3\r\n");
  out.speaking = std::chrono::milliseconds(60);
  send_clock.now += seconds(1);
  poll.tick();
  EXPECT_EQ(out.spoken(), Strings{"1"});
  send_clock.now += seconds(4);
  poll.tick();
  EXPECT_EQ(out.spoken(), (Strings{"1", "2"}));
  poll.tick();
  EXPECT_EQ(out.spoken(), (Strings{"1", "2", "3", std::string(online::connection_lost_sentence)}));
  EXPECT_TRUE(poll.stopped());
  poll.tick();
  EXPECT_EQ(out.spoken().size(), 4u);
}

TEST_F(PollTest, LeavingDropsWhatWaitsAndLaterTicksDoNothing) {
  tick_with("secondmenu\r\npartial");
  poll.stop();
  // Joined to the waiting "partial", this would complete one line and bring another; after the
  // stop neither may have an effect.
  tick_with("|x\r\nchat|y\r\n");
  EXPECT_EQ(game_rooms, 1);
  EXPECT_TRUE(g().chat.empty());
  EXPECT_TRUE(out.spoken().empty());
}

// A server that sends lines faster than the poll has time to apply them
// (here one per tick) is not read faster than that: what waits stays
// bounded, and nothing is thrown away.
TEST_F(PollTest, LinesThatWaitForTimeDoNotGrowTheBufferWithoutBound) {
  // One text overruns the 50 ms, so a tick speaks one line while a whole piece may arrive. The
  // pieces are filled to at least 16 bytes below receive_size and stay under it, since a line has
  // 9 bytes.
  out.speaking = std::chrono::milliseconds(60);
  std::string slow;
  while (slow.size() < online::receive_size - 16) slow += "speak|x\r\n";
  for (int piece = 0; piece < 30; ++piece) connection->arrivals.push_back(slow);
  for (int tick = 0; tick < 30; ++tick) {
    poll.tick();
    // The extra receive_size allows for a receive begun just below the limit, which can still add
    // a full piece.
    ASSERT_LE(poll.recv().size(), online::receive_limit + online::receive_size);
  }
  EXPECT_EQ(out.spoken().size(), 30u);
  // Pieces left at the connection show that the poll stopped reading, not that it read and threw
  // lines away.
  EXPECT_FALSE(connection->arrivals.empty());
}

// Random and cut-off lines of every kind: the poll may refuse them but
// never crashes, and the bag never goes below zero.
TEST_F(PollTest, RandomAndTruncatedBytesNeverBreakThePoll) {
  const Strings kinds{"speak", "setvalue", "replace", "play", "quit", "arrived", "creator",
                      "resetscores", "do_start", "chat", "secondmenu", "copy", "start", "yourturn",
                      "remove", "placeboard", "score", "trade", "word", "endgame", "\n", ""};
  // Valid fields are mixed with values just past a limit, such as 15 for a coordinate and
  // 2147483648, one more than a 32-bit int holds, and with stray separators and line ends.
  const Strings values{"", "0", "14", "15", "-1", "9", "10", "a", "z", "Q", "ok.ogg", "\xFF", "|",
                       "2147483648", "-2147483648", "Quill", "Bob", "\r", "\n", "b", "00000"};
  // The fixed seed and the plain remainder, in place of a library distribution, make a failing
  // round repeatable.
  std::mt19937 random(99);
  auto pick = [&](const Strings& from) { return from[random() % from.size()]; };
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    for (int line = 0; line < 4; ++line) {
      bytes += pick(kinds);
      for (int field = static_cast<int>(random() % 4); field > 0; --field) bytes += "|" + pick(values);
      // About one line in five goes without its ending and runs into whatever follows, even into
      // the next round's bytes.
      if (random() % 5) bytes += "\r\n";
    }
    // The cut can fall anywhere from nothing to the full length; the added 1 also keeps the
    // divisor from being 0.
    if (random() % 3 == 0) bytes.resize(random() % (bytes.size() + 1));
    if (random() % 4 == 0) bytes += std::string(1, static_cast<char>(random()));
    tick_with(bytes);
    for (const auto& [letter, count] : g().letters) ASSERT_GE(count, 0) << letter;
    // A full rack would draw nothing at later turns, so it is emptied to keep the drawing under
    // test.
    if (g().rack.size() >= 7) g().rack.clear();
  }
}

}  // namespace
