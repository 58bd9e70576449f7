/*
 * Drives a MediaOutput built from a recording speech object and a real SoundPlayer on SDL's dummy
 * audio driver. Spoken text and sent bytes land in vectors the tests compare, while sounds are
 * observed through the player's slots. The connection is not handed to the output but found in the
 * shared lorekeep state, so a test puts it there under the hold() guard. Cell writes and refreshes
 * pass through callbacks that can be set, and cleared with an empty function.
 */
#include "media_output.hpp"

#include "lorekeep.hpp"
#include "plain_data.hpp"
#include "sounds_fixture.hpp"
#include "sounds_archive.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

namespace {

using ::testing::ElementsAre;

class FakeSpeech : public shell::Speech {
 public:
  void speak(std::string_view text) override { said.emplace_back(text); }
  std::vector<std::string> said;
};

class FakeConnection : public lorekeep::Connection {
 public:
  void send(std::string_view bytes) override { sent.emplace_back(bytes); }
  std::string receive() override { return {}; }
  void close() override {}
  std::vector<std::string> sent;
};

class MediaOutputTest : public ::testing::Test {
 protected:
  // The driver variable must be set before the AudioDevice is built, because SDL reads it when
  // audio is opened.
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    test_support::write_zip(folder_.file("sounds.dat"),
                            test_support::zlib_wrapped({{"ok.ogg", test_support::ogg_tone(0.1)}}));
    device_ = std::make_unique<shell::AudioDevice>();
    player_ = std::make_unique<shell::SoundPlayer>(shell::open_sounds_archive(folder_.file("sounds.dat")));
    output_ = std::make_unique<shell::MediaOutput>(speech_, *player_);
  }
  // The shared state outlives each test; a connection left in it would let a later send succeed
  // where a throw is expected.
  void TearDown() override {
    auto guard = lorekeep::hold();
    lorekeep::state().socket.reset();
  }

  test_support::TempFolder folder_;
  FakeSpeech speech_;
  std::unique_ptr<shell::AudioDevice> device_;
  std::unique_ptr<shell::SoundPlayer> player_;
  std::unique_ptr<shell::MediaOutput> output_;
};

TEST_F(MediaOutputTest, SpeaksAndPlaysThroughTheRealParts) {
  output_->speak("It is your turn.");
  output_->play("ok.ogg");
  EXPECT_THAT(speech_.said, ElementsAre("It is your turn."));
  EXPECT_EQ(player_->last_slot(), 0);
  EXPECT_THROW(output_->play("missing.ogg"), shell::ArchiveError);
}

TEST_F(MediaOutputTest, SendsOnTheSharedConnectionAndThrowsWithoutOne) {
  EXPECT_THROW(output_->send("nextturn\n"), std::runtime_error);
  auto connection = std::make_shared<FakeConnection>();
  {
    auto guard = lorekeep::hold();
    lorekeep::state().socket = connection;
  }
  output_->send("nextturn\n");
  EXPECT_THAT(connection->sent, ElementsAre("nextturn\n"));
}

TEST_F(MediaOutputTest, CellWritesGoToTheWindowsWriterOnlyForBoardSquares) {
  output_->write_cell(3, 4, "a");  // no grid yet: dropped
  std::vector<std::tuple<int, int, std::string>> writes;
  output_->set_cell_writer([&](int x, int y, std::string text) { writes.emplace_back(x, y, text); });
  output_->write_cell(0, 14, "q");
  // Each pair lies one step past an edge, so 0 to 14 is the accepted range on both axes.
  for (auto [x, y] : {std::pair{-1, 0}, {15, 0}, {0, -1}, {0, 15}})
    EXPECT_THROW(output_->write_cell(x, y, "z"), std::out_of_range) << x << "," << y;
  output_->set_cell_writer({});
  output_->write_cell(5, 5, "b");
  EXPECT_THAT(writes, ElementsAre(std::tuple{0, 14, std::string("q")}));
}

TEST_F(MediaOutputTest, RefreshesGoToTheWindowsRefresherWhileOneIsSet) {
  output_->refresh();  // no window yet: dropped
  int refreshes = 0;
  output_->set_refresher([&] { ++refreshes; });
  output_->refresh();
  output_->set_refresher({});
  output_->refresh();
  EXPECT_EQ(refreshes, 1);
}

}  // namespace
