// A new game's state: the bag, the dealt square codes, the extra letters
// and, online, the lines that tell the other players.
#include "setup_board.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

#include "game_table.hpp"

namespace gameplay_test {
namespace {

using gameplay::setup_board;
using gameplay::starting_bag;

// The letters the sentence names, in order.
std::vector<char> extras_named_in(const std::string& sentence) {
  const std::string lead = "to make things interesting: ";
  const auto at = sentence.find(lead);
  std::vector<char> letters;
  // A sentence without the lead yields no letters, and callers that compare the number with the
  // players then fail clearly.
  if (at == std::string::npos) return letters;
  // Letters stand three characters apart, being separated by a comma and a blank. In "q, e, q."
  // they sit at 0, 3 and 6; the next step, 9, is past the closing full stop.
  for (std::size_t i = at + lead.size(); i < sentence.size(); i += 3) letters.push_back(sentence[i]);
  return letters;
}

class SetUpBoard : public GameTable {};

TEST_F(SetUpBoard, ClearsEveryPerGameValueAndOpensTheNextGame) {
  {
    // Every field gets a value that differs from a new game's, so each check below can fail. The
    // block ends the writable reference, and the name is taken up again as const.
    auto& s = g();
    s.chat = {"hi"};
    s.chatpos = 1;
    s.rack = {'a'};
    s.placed = {{1, 1, 'a', 0}};
    s.last_viewed = 3;
    s.spellpoints = 4;
    s.words = {{"cat", 1, 1}};
    s.wards = 2;
    s.wup = 1;
    s.x = 0;
    s.y = 9;
    s.turn = 1;
    s.airack = {{'q'}};
    s.turns_without_word = 5;
  }
  const auto before = generation.current();
  setup_board(table, 2);
  const auto& s = g();
  EXPECT_EQ(generation.current(), before + 1);
  EXPECT_TRUE(s.chat.empty() && s.rack.empty() && s.placed.empty() && s.words.empty());
  EXPECT_EQ(s.chatpos, 0);
  EXPECT_EQ(s.last_viewed, -1);
  EXPECT_EQ(s.spellpoints + s.wards + s.wup, 0);
  EXPECT_EQ(s.turns_without_word, 0);
  EXPECT_EQ(s.x, 6);
  EXPECT_EQ(s.y, 6);
  EXPECT_EQ(s.board, lorekeep::Board(15, lorekeep::Column{}));
  EXPECT_EQ(s.turn, 1) << "the caller sets the turn";
  EXPECT_EQ(s.airack, (std::vector<std::vector<char>>{{'q'}})) << "the caller sets the racks";
  EXPECT_TRUE(out.events().empty()) << "offline the set-up is silent";
}

// The totals follow from 98 starting tiles plus one extra per player, doubled from six players on:
// 1 dragon gives 98 + 2 = 100, 4 give 98 + 5 = 103, 5 give 2 * (98 + 6) = 208 and 10 give 2 * (98
// + 11) = 218.
struct BagCase {
  int dragons;
  int tiles;
};

class BagForDragons : public GameTable, public ::testing::WithParamInterface<BagCase> {};

TEST_P(BagForDragons, HoldsTheStartingTilesAndOneExtraPerPlayerDoubledPastFive) {
  const auto [dragons, tiles] = GetParam();
  const int players = dragons + 1;
  const int factor = players > 5 ? 2 : 1;
  setup_board(table, players);
  const auto& s = g();
  EXPECT_EQ(tiles_in(s.letters), tiles);
  const std::vector<char> extras = extras_named_in(s.pre);
  ASSERT_EQ(extras.size(), static_cast<std::size_t>(players)) << s.pre;
  // The extras are doubled together with the starting tiles: at six players a letter named once
  // adds two tiles.
  for (const auto& [letter, count] : s.letters)
    EXPECT_EQ(count, factor * (starting_bag.at(letter) + std::ranges::count(extras, letter)))
        << letter;
  EXPECT_EQ(s.pre, gameplay::extra_letters_sentence(players, extras));
}

INSTANTIATE_TEST_SUITE_P(Players, BagForDragons,
                         ::testing::Values(BagCase{1, 100}, BagCase{4, 103}, BagCase{5, 208},
                                           BagCase{10, 218}));

TEST(ExtraLettersSentence, NamesEachLetterInOrderALetterDrawnTwiceTwice) {
  EXPECT_EQ(gameplay::extra_letters_sentence(3, {'q', 'e', 'q'}),
            "As there are 3 players, we have added the following extra letters to make things "
            "interesting: q, e, q.");
}

// Eleven draws of 26 letters repeat one more often than not, so some seed
// below shows a letter drawn twice landing twice in the bag.
TEST_F(SetUpBoard, ALetterDrawnTwiceAddsTwoTiles) {
  bool seen_twice = false;
  for (std::uint32_t seed = 1; seed <= 20 && !seen_twice; ++seed) {
    gameplay::Dice seeded(seed);
    // Only the dice differ from the fixture's table, so each round replays the set-up from a known
    // seed on the same shared state.
    gameplay::Table own{out, pauses, seeded, generation, workers};
    setup_board(own, 11);
    const std::vector<char> extras = extras_named_in(g().pre);
    for (char letter : extras)
      if (std::ranges::count(extras, letter) == 2) {
        seen_twice = true;
        EXPECT_EQ(g().letters.at(letter), 2 * (starting_bag.at(letter) + 2));
      }
  }
  // Guards against an empty success: without a letter drawn twice the loop would have checked
  // nothing.
  EXPECT_TRUE(seen_twice);
}

TEST_F(SetUpBoard, DealsFiveToSevenOfEachSpecialCodeOnPlainSquaresOnly) {
  // The dice run on from game to game, so the limits are tried on thirty different deals.
  for (int game = 0; game < 30; ++game) {
    setup_board(table, 2);
    std::map<int, int> dealt;
    for (int x = 0; x < 15; ++x)
      for (int y = 0; y < 15; ++y) {
        const int base = lorekeep::basevalues[x][y];
        const int now = g().values[x][y];
        // Squares with a code in the base layout must keep it; only plain ones may receive a dealt
        // code, and those are tallied by code.
        if (base != 0)
          ASSERT_EQ(now, base) << x << "," << y;
        else if (now != 0)
          ++dealt[now];
      }
    EXPECT_EQ(g().values[6][6], 1);
    ASSERT_EQ(dealt.size(), 5u);
    for (const auto& [code, count] : dealt) {
      EXPECT_GE(code, 5);
      EXPECT_TRUE(count >= 5 && count <= 7) << "code " << code << ": " << count;
    }
  }
}

TEST_F(SetUpBoard, OnlineSendsTheBoardThenEachExtraThenSpeaksAndSendsTheSentence) {
  g().mode = "online";
  g().pre = "kept";
  setup_board(table, 3);
  const auto events = out.events();
  // One line for the board, three for the extras, then the sentence spoken and the sentence sent.
  ASSERT_EQ(events.size(), 6u);
  std::string rows;
  // The board goes out column by column, one digit per square and a 'b' after each column: 15 *
  // (15 + 1) = 240 characters. This works because codes stay between 0 and 9.
  for (int x = 0; x < 15; ++x) {
    for (int y = 0; y < 15; ++y) rows += static_cast<char>('0' + g().values[x][y]);
    rows += 'b';
  }
  EXPECT_EQ(events[0], "send send start|3|" + rows + "\n");
  EXPECT_EQ(rows.size(), 240u);
  std::vector<char> extras;
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(events[i].starts_with("send send replace|")) << events[i];
    // The recorded prefix "send send replace|" is 18 characters long, so the letter is at index 18
    // and the newline after it makes 20.
    extras.push_back(events[i][18]);
    EXPECT_EQ(events[i].size(), 20u);
  }
  const std::string sentence = gameplay::extra_letters_sentence(3, extras);
  EXPECT_EQ(events[4], "speak " + sentence);
  EXPECT_EQ(events[5], "send send speak|" + sentence + "\n");
  // Online the sentence is spoken at once and not stored, so the earlier text stays.
  EXPECT_EQ(g().pre, "kept");
  EXPECT_EQ(tiles_in(g().letters), 101);
}

// A lost connection ends the set-up at the line that failed.
TEST_F(SetUpBoard, OnlineAFailedSendEndsTheSetUpThere) {
  g().mode = "online";
  g().pre = "kept";
  out.fail_sends();
  EXPECT_THROW(setup_board(table, 3), std::runtime_error);
  EXPECT_TRUE(out.spoken().empty());
  EXPECT_EQ(tiles_in(g().letters), 98) << "no extra letter was added";
  // The failing line is the first one, with the square codes; the letter board is not laid out by
  // then.
  EXPECT_TRUE(g().board.empty());
}

TEST_F(SetUpBoard, AGivenBoardIsPlayedAsItStandsWithNoExtras) {
  g().mode = "online";
  g().pre = "kept";
  lorekeep::Codes given(15);
  // The pattern uses each code from 0 to 9, so the whole accepted range is covered.
  for (int x = 0; x < 15; ++x)
    for (int y = 0; y < 15; ++y) given[x][y] = (x + y) % 10;
  // Seven players are past five, so the bag is doubled, but a given board brings no extra letters
  // and, even online, no lines.
  setup_board(table, 7, given);
  EXPECT_EQ(g().values, given);
  lorekeep::Bag doubled = starting_bag;
  for (auto& [letter, count] : doubled) count *= 2;
  EXPECT_EQ(g().letters, doubled);
  EXPECT_TRUE(out.events().empty());
  EXPECT_EQ(g().pre, "kept");
}

TEST_F(SetUpBoard, AGivenBoardWithAnUnknownCodeOrSizeIsRefusedBeforeAnythingChanges) {
  g().rack = {'a'};
  lorekeep::Codes bad(15);
  // 10 is the first value above the highest code.
  bad[3][4] = 10;
  EXPECT_THROW(setup_board(table, 2, bad), std::invalid_argument);
  EXPECT_THROW(setup_board(table, 2, lorekeep::Codes(14)), std::invalid_argument);
  EXPECT_EQ(g().rack, lorekeep::Rack{'a'});
  // The generation has not moved, so the refusal came before the old game was given up.
  EXPECT_EQ(generation.current(), 0u);
}

}  // namespace
}  // namespace gameplay_test
