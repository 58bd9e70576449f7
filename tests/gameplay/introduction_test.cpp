// The offline introduction: its sentences, sounds and pauses in order, the
// racks it fills, and how it keeps out of a game that replaced its own.
#include "introduction.hpp"

#include <string>

#include "game_table.hpp"
#include "held_pauses.hpp"
#include "offline_game.hpp"
#include "saved_game.hpp"
#include "setup_board.hpp"
#include "speech.hpp"

namespace gameplay_test {
namespace {

using gameplay::shpeel;

class Introduction : public GameTable {
 protected:
  // Runs the introduction on the test's own thread under the current generation, so the results
  // can be checked without waiting for the workers.
  void run() { shpeel(table, generation.current()); }
};

// Builds the full list of events for one introduction. An empty `pre` leaves its sentence out, and
// each letter of the player's rack adds one sound, so a rack cut short by an empty bag also
// shortens the list. The dragons' letters add no events.
std::vector<std::string> expected_events(const std::string& against, const std::string& pre,
                                         const lorekeep::Rack& rack, const std::string& verb) {
  std::vector<std::string> events = {
      "speak Welcome to Runewright!",
      "speak In offline games, you are always player 1. You will be playing against " + against +
          ".",
  };
  if (!pre.empty()) events.push_back("speak " + pre);
  events.push_back("speak Lets pick your letters!");
  for (char letter : rack) events.push_back("play " + std::string(1, letter) + ".ogg");
  events.push_back("speak Now let the " + verb + " pick their letters...");
  events.push_back("speak Alright, lets go! You start.");
  return events;
}

TEST_F(Introduction, SpeaksPlaysAndPausesInOrderAndFillsEveryRack) {
  gameplay::start_offline_game(table, 3, 2);
  // Both values are read between the start of the game and the introduction, because dealing takes
  // tiles out of the bag.
  const int tiles = tiles_in(g().letters);
  const std::string pre = g().pre;
  run();
  ASSERT_EQ(g().rack.size(), 7u);
  EXPECT_EQ(out.events(), expected_events("3 dragons", pre, g().rack, "dragons"));
  EXPECT_EQ(pauses.taken(), (std::vector<int>{1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  ASSERT_EQ(g().airack.size(), 3u);
  for (const auto& rack : g().airack) EXPECT_EQ(rack.size(), 7u);
  // Four racks of seven, the player's and three dragons', take 28 tiles.
  EXPECT_EQ(tiles_in(g().letters), tiles - 28);
}

TEST_F(Introduction, NamesASingleDragon) {
  gameplay::start_offline_game(table, 1, 1);
  run();
  EXPECT_EQ(out.spoken().at(1),
            "In offline games, you are always player 1. You will be playing against 1 dragon.");
}

// A loaded game has no extra-letters sentence of its own; it names its own
// dragons, tops their racks up to seven, and a bag that runs dry stops the
// draws instead of failing.
TEST_F(Introduction, OfALoadedGameWithAnEmptyRackNamesItsDragonsAndSkipsTheExtras) {
  // This game with four dragons is there to be replaced: its dragon count and its extra-letters
  // sentence must not turn up in the loaded game's introduction.
  gameplay::start_offline_game(table, 4, 1);
  gameplay::SavedGame saved;
  saved.board = lorekeep::Board(15, lorekeep::Column{});
  saved.values = lorekeep::basevalues;
  saved.airack = {{'a', 'b', 'c', 'd', 'e', 'f'}, {}};
  saved.userscores = {0, 0, 0};
  saved.aidifficulty = {2, 2};
  // The bag holds five e's and nothing else. The player draws first and gets all five, two short
  // of a full rack, so the first dragon stays at six letters and the second at none.
  for (char letter = 'a'; letter <= 'z'; ++letter) saved.letters[letter] = 0;
  saved.letters['e'] = 5;
  gameplay::load_saved_game(table, saved);
  run();
  EXPECT_EQ(out.events(), expected_events("2 dragons", "", g().rack, "dragons"));
  EXPECT_EQ(g().rack, (lorekeep::Rack{'e', 'e', 'e', 'e', 'e'}));
  EXPECT_EQ(g().airack, (std::vector<std::vector<char>>{{'a', 'b', 'c', 'd', 'e', 'f'}, {}}));
}

// Only speaking fails. Sounds are still recorded by the base class, which lets the test see that
// the introduction carried on past each lost sentence.
class MuteSpeech : public test_support::RecordingOutput {
 public:
  void speak(std::string_view) override { throw shell::SpeechError("no screen reader"); }
};

TEST_F(Introduction, GoesOnWithoutTheSentencesASilentScreenReaderLoses) {
  MuteSpeech mute;
  gameplay::Table silent = table.with_output(mute);
  gameplay::start_offline_game(table, 2, 3);
  shpeel(silent, generation.current());
  EXPECT_EQ(g().rack.size(), 7u);
  EXPECT_EQ(mute.played().size(), 7u);
  EXPECT_EQ(g().airack.at(1).size(), 7u);
}

TEST_F(Introduction, OfAGameThatWasReplacedTouchesNothingOfTheNextOne) {
  // Holding a pause stops the introduction halfway on its worker, which gives the test a fixed
  // moment to replace the game.
  test_support::HeldPauses gate(4);  // the fourth pause
  gameplay::Table gated{out, gate, dice, generation, workers};
  gameplay::start_offline_game(gated, 2, 1);
  gameplay::start_introduction(gated);
  // Without this wait the new game could begin before the old introduction had got going, and the
  // test would no longer cover an interruption.
  gate.wait_until_held();
  g().airack.clear();  // as every main menu row does first
  g().aidifficulty.clear();
  gameplay::start_offline_game(table, 1, 1);
  // The bag and the spoken count are taken after the second game has started and before the old
  // introduction resumes, so a tile drawn or a sentence spoken by the old one would show up as a
  // difference.
  const lorekeep::Bag bag = g().letters;
  const auto spoken_before = out.spoken().size();
  // The release has to come before the wait, since the held worker can't finish until then.
  gate.release();
  workers.wait_for_all();
  EXPECT_TRUE(g().rack.empty());
  // One empty rack belongs to the new game's single dragon; the old introduction must not fill it.
  EXPECT_EQ(g().airack, (std::vector<std::vector<char>>{{}}));
  EXPECT_EQ(g().letters, bag);
  EXPECT_EQ(out.spoken().size(), spoken_before);
  EXPECT_TRUE(out.played().empty());
}

}  // namespace
}  // namespace gameplay_test
