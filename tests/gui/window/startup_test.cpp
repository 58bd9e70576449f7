// Start-up's choice of player and dictionary as the first window sees it.
#include "startup.hpp"
#include "window_fixture.hpp"

namespace window_test {
namespace {

class StartUp : public WindowTest {
 protected:
  // Settles the player as start-up does, then opens the window on it.
  void start() {
    set_player(lorekeep::State{}.username, lorekeep::State{}.dict);
    shell::settle_player(settings_file);
    open_at_main_menu();
  }
};

TEST_F(StartUp, WithoutASettingsFileAGuestPlaysWithTheAmericanDictionary) {
  start();
  EXPECT_TRUE(username().starts_with("Guest") && username().size() == 11) << username();
  EXPECT_EQ(dict(), "American");
  EXPECT_TRUE(sd::check("color"));
  // The guest name is kept from then on: closing writes it.
  const std::string guest = username();
  window->Close();
  ASSERT_TRUE(wait_until_closed());
  EXPECT_EQ(stored_settings(), (plain_data::Value{{"username", guest}, {"dict", "American"}}));
}

TEST_F(StartUp, TheSettingsFileChoosesTheNameAndTheDictionaryBeforeTheWindowOpens) {
  shell::write_settings(settings_file, {"Zed", "British"});
  start();
  EXPECT_EQ(username(), "Zed");
  EXPECT_EQ(dict(), "British");
  EXPECT_TRUE(sd::check("colour"));
  EXPECT_FALSE(sd::check("color"));
}

TEST_F(StartUp, ADamagedSettingsFileKeepsTheDefaultsAndTheGameGoesOn) {
  write_bytes(settings_file, "not a settings file");
  start();
  EXPECT_TRUE(username().starts_with("Guest")) << username();
  EXPECT_EQ(dict(), "American");
  EXPECT_TRUE(window->menu);
  window->Close();
  ASSERT_TRUE(wait_until_closed());
  EXPECT_EQ(stored_settings(), (plain_data::Value{{"username", username()}, {"dict", "American"}}))
      << "the damaged file is replaced at close";
}

}  // namespace
}  // namespace window_test
