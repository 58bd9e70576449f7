#include "speech.hpp"

#include "sounds_fixture.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

TEST(ScreenReaderSpeech, ThrowsWhenSpeechDispatcherCannotBeReached) {
  setenv("SPEECHD_ADDRESS", "unix_socket:/nonexistent", 1);
  shell::ScreenReaderSpeech speech;
  EXPECT_THROW(speech.speak("Hello."), shell::SpeechError);
  EXPECT_FALSE(fs::exists("/nonexistent")) << "a daemon was started at the chosen address";
}

// A private speech-dispatcher with no sound device, as the game's voice
// would find a running one; what it was asked to say shows in its log.
class RealDaemon : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v speech-dispatcher >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "speech-dispatcher is not installed";
    fs::copy("/etc/speech-dispatcher", folder_.path() / "conf", fs::copy_options::recursive);
    std::ofstream(folder_.path() / "conf" / "speechd.conf", std::ios::app)
        << "\nAudioOutputMethod \"alsa\"\nAudioALSADevice \"null\"\nDefaultModule espeak-ng\nLogLevel 5\n";
    fs::create_directory(folder_.path() / "log");
    start_daemon();
    setenv("SPEECHD_ADDRESS", ("unix_socket:" + socket_).c_str(), 1);
  }
  void TearDown() override {
    // It does not always stop on SIGTERM once its audio has failed.
    if (pid_ > 0) {
      kill(-pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  void start_daemon() {
    const std::string conf = (folder_.path() / "conf").string(), log = (folder_.path() / "log").string();
    // Its own pid file too: the user's screen reader may be running one.
    const std::string pid_file = (folder_.path() / "speech-dispatcher.pid").string();
    std::vector<std::string> args{"speech-dispatcher", "-s", "-t", "0", "-C", conf, "-L", log,
                                  "-S", socket_, "-P", pid_file};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);  // its own group, modules included
    posix_spawnattr_setpgroup(&attributes, 0);
    const int rc = posix_spawnp(&pid_, "speech-dispatcher", nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    ASSERT_EQ(rc, 0);
    ASSERT_TRUE(eventually([&] { return fs::exists(socket_); })) << "the daemon made no socket";
  }

  static bool eventually(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
  }

  std::string daemon_log() const {
    std::ifstream in(folder_.path() / "log" / "speech-dispatcher.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  test_support::TempFolder folder_;
  std::string socket_ = (folder_.path() / "speechd.sock").string();
  pid_t pid_ = -1;
};

TEST_F(RealDaemon, QueuesEachTextBehindTheOneBefore) {
  shell::ScreenReaderSpeech speech;
  speech.speak("Runewright first sentence.");
  speech.speak("Runewright second sentence.");
  // Priority 2 is "message": queued, never cancelled by our next text.
  const std::string first = "Queueing message |Runewright first sentence.| with priority 2";
  const std::string second = "Queueing message |Runewright second sentence.| with priority 2";
  ASSERT_TRUE(eventually([&] { return daemon_log().find(second) != std::string::npos; })) << daemon_log().size();
  const std::string log = daemon_log();
  EXPECT_LT(log.find(first), log.find(second));
}

}  // namespace
