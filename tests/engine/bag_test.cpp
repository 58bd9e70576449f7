/*
 * Tests drawing letters from the bag, in a form that takes a bag as its argument and in forms that
 * use the shared state. Plain tests cover the first: which letters come out, how often, and what
 * is refused. The SharedBag fixture swaps test bags into the shared state under its lock and puts
 * the former bag back afterwards. The last test draws from several threads at once and balances
 * the tiles taken against those put in.
 */
#include "bag.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using lorekeep::Bag;

TEST(SelectLetter, EmptyBagGivesNothingAndStaysAsItWas) {
  const Bag cases[] = {{}, {{'a', 0}, {'e', 0}, {'z', 0}}};
  for (const Bag& bag : cases) {
    Bag copy = bag;
    EXPECT_EQ(engine::select_letter(copy), std::nullopt);
    EXPECT_EQ(copy, bag);
  }
}

TEST(SelectLetter, DrawsOnlyLettersWithTilesLeftAndNeverRemovesThem) {
  // The one letter with tiles sits first, in the middle and last of the
  // key order, among letters with none.
  const Bag cases[] = {
      {{'a', 1}, {'m', 0}, {'z', 0}},
      {{'a', 0}, {'m', 3}, {'z', 0}},
      {{'a', 0}, {'m', 0}, {'z', 1}},
  };
  for (const Bag& bag : cases) {
    // Each case has exactly one letter with a positive count, so the search always finds one and
    // every draw must return it.
    const char only = std::find_if(bag.begin(), bag.end(),
                                   [](const auto& e) { return e.second > 0; })->first;
    for (int i = 0; i < 200; ++i) ASSERT_EQ(engine::select_letter(bag), only);
  }
}

TEST(SelectLetter, FollowsTheCounts) {
  const Bag bag = {{'a', 9}, {'e', 12}};
  constexpr int draws = 100000;
  std::map<char, int> seen;
  for (int i = 0; i < draws; ++i) ++seen[engine::select_letter(bag).value()];
  // Checked before the lines below, because seen['a'] would itself insert a missing letter.
  EXPECT_EQ(seen.size(), 2u);
  // Six standard deviations or so: a correct draw essentially never fails.
  EXPECT_NEAR(seen['a'] / double(draws), 9.0 / 21.0, 0.01);
  // With p = 9/21 and 100000 draws the standard deviation is about 0.0016, so 0.01 is a little
  // over six of them.
  EXPECT_NEAR(seen['e'] / double(draws), 12.0 / 21.0, 0.01);
}

// One negative count spoils the whole bag, even though 'a' still has tiles to draw.
TEST(SelectLetter, RefusesANegativeCount) {
  const Bag bag = {{'a', 5}, {'b', -1}};
  EXPECT_THROW(engine::select_letter(bag), std::invalid_argument);
}

class SharedBag : public ::testing::Test {
 protected:
  void SetUp() override {
    auto lock = lorekeep::hold();
    saved_ = lorekeep::state().letters;
  }
  void TearDown() override {
    auto lock = lorekeep::hold();
    lorekeep::state().letters = saved_;
  }
  static void fill(Bag bag) {
    auto lock = lorekeep::hold();
    lorekeep::state().letters = std::move(bag);
  }
  // Returns a copy, so the comparison that follows needs no lock.
  static Bag bag() {
    auto lock = lorekeep::hold();
    return lorekeep::state().letters;
  }

 private:
  Bag saved_;
};

TEST_F(SharedBag, ThinDrawLeavesTheBagAlone) {
  fill({{'q', 1}});
  EXPECT_EQ(engine::select_letter(), 'q');
  EXPECT_EQ(engine::select_letter(), 'q');
  EXPECT_EQ(bag(), (Bag{{'q', 1}}));
}

TEST_F(SharedBag, DrawAndTakeLowersTheCountAndStopsWhenEmpty) {
  fill({{'a', 0}, {'k', 2}});
  EXPECT_EQ(engine::draw_and_take(), 'k');
  EXPECT_EQ(engine::draw_and_take(), 'k');
  EXPECT_EQ(engine::draw_and_take(), std::nullopt);
  EXPECT_EQ(bag(), (Bag{{'a', 0}, {'k', 0}}));
}

TEST_F(SharedBag, ConcurrentDrawsNeverTakeMoreTilesThanThereAre) {
  const Bag start = {{'a', 40}, {'e', 25}, {'x', 1}, {'z', 14}};
  fill(start);
  constexpr int threads = 8, tries_each = 30;  // 240 tries for 80 tiles
  // Each thread counts in its own map, and the vector is never resized while they run, so the
  // counting needs no lock.
  std::vector<std::map<char, int>> taken(threads);
  {
    // The inner block ends by destroying the jthreads, which joins them; only then are the counts
    // and the bag read.
    std::vector<std::jthread> workers;
    for (int t = 0; t < threads; ++t)
      workers.emplace_back([&taken, t] {
        for (int i = 0; i < tries_each; ++i)
          if (auto letter = engine::draw_and_take()) ++taken[t][*letter];
      });
  }
  std::map<char, int> total;
  for (const auto& counts : taken)
    for (const auto& [letter, n] : counts) total[letter] += n;
  // The bag starts with 40 + 25 + 1 + 14 = 80 tiles and 240 tries are enough to empty it, so the
  // totals must match exactly: a tile taken twice or lost would show here.
  EXPECT_EQ(total, (std::map<char, int>(start.begin(), start.end())));
  for (const auto& [letter, n] : bag()) EXPECT_EQ(n, 0) << letter;
}

}  // namespace
