#include "speech.hpp"

#include "speech_daemon_stand_in.hpp"
#include "temp_folder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// POSIX leaves this declaration to the program; start_daemon() passes it on so that the daemon
// inherits the test's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Polls every 10 ms and gives up after 15 seconds. The condition runs on the caller's thread, at
// least once, and a true result returns at once, so the long limit costs time only in a failing
// test.
bool eventually(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// What the channel reports, kept for the test to look at.
class Reports {
 public:
  // The function keeps a pointer to this object, so the Reports must outlive the channel it is
  // given to. The lock allows calls from another thread than the test's.
  std::function<void(const std::string&)> listener() {
    return [this](const std::string& text) {
      std::lock_guard lock(mutex_);
      texts_.push_back(text);
    };
  }
  // Returns a copy made under the lock, so the caller can look at it while more reports come in.
  std::vector<std::string> texts() const {
    std::lock_guard lock(mutex_);
    return texts_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> texts_;
};

// For example, numbered("t1-", 3) gives "t1-0", "t1-1", "t1-2".
std::vector<std::string> numbered(const std::string& prefix, int count) {
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) texts.push_back(prefix + std::to_string(i));
  return texts;
}

// The channel talking to a stand-in daemon on a private socket.
class SpeechChannel : public ::testing::Test {
 protected:
  std::unique_ptr<shell::ScreenReaderSpeech> open_channel() {
    shell::SpeechOptions options;
    options.unix_socket = socket_.string();
    // Short, so that a test which sleeps 200 ms covers several tries to connect.
    options.retry_pause = std::chrono::milliseconds(20);
    options.report = reports_.listener();
    return std::make_unique<shell::ScreenReaderSpeech>(std::move(options));
  }
  // Compares the whole list, so a missing, repeated or misplaced text keeps it false until the
  // time runs out.
  bool daemon_says(const std::vector<std::string>& texts) {
    return eventually([&] { return daemon_.said() == texts; });
  }

  // The order of these members matters: socket_ is built from folder_ and daemon_ from socket_,
  // and they are destroyed in reverse, the daemon before its folder.
  test_support::TempFolder folder_;
  fs::path socket_ = folder_.path() / "speechd.sock";
  test_support::SpeechDaemonStandIn daemon_{socket_};
  Reports reports_;
};

TEST_F(SpeechChannel, TextsArriveOnceEachInCallOrderAcrossThreads) {
  daemon_.start();
  auto speech = open_channel();
  // Three threads take turns, so the order of the calls is known.
  constexpr int threads = 3, turns = 60;
  std::mutex mutex;
  std::condition_variable next;
  int turn = 0;
  std::vector<std::thread> speakers;
  for (int me = 0; me < threads; ++me)
    speakers.emplace_back([&, me] {
      for (;;) {
        std::unique_lock lock(mutex);
        // Thread 1 goes on at turns 1, 4, 7 and so on, since 4 % 3 == 1. The first half of the
        // condition lets the threads that are still waiting leave once all 60 turns are taken.
        next.wait(lock, [&] { return turn >= turns || turn % threads == me; });
        if (turn >= turns) return;
        // Called with the mutex held, so the order of the calls is exactly the order of the
        // numbers.
        speech->speak(std::to_string(turn));
        ++turn;
        // Waking just one thread could pick one whose turn it is not; it would sleep again and the
        // run would stall.
        next.notify_all();
      }
    });
  for (auto& speaker : speakers) speaker.join();
  EXPECT_TRUE(daemon_says(numbered("", turns))) << ::testing::PrintToString(daemon_.said());

  // Free-running threads: every text once, each thread's in its order.
  std::vector<std::thread> racers;
  for (int me = 0; me < threads; ++me)
    racers.emplace_back([&, me] {
      for (const auto& text : numbered("t" + std::to_string(me) + "-", 100)) speech->speak(text);
    });
  for (auto& racer : racers) racer.join();
  // 60 texts from the turns above and 3 * 100 from the racers, 360 in all. An assertion, since the
  // lists below mean nothing until everything has arrived.
  ASSERT_TRUE(eventually([&] { return daemon_.said().size() == turns + threads * 100u; }));
  const auto said = daemon_.said();
  for (int me = 0; me < threads; ++me) {
    // Filtering by prefix keeps the order in which the daemon got this thread's texts. How the
    // threads interleave is left open.
    std::vector<std::string> mine;
    for (const auto& text : said)
      if (text.starts_with("t" + std::to_string(me) + "-")) mine.push_back(text);
    EXPECT_EQ(mine, numbered("t" + std::to_string(me) + "-", 100));
  }
  EXPECT_EQ(daemon_.connections(), 1) << "one connection for the whole run";
  EXPECT_TRUE(reports_.texts().empty());
}

// Texts go to the daemon as C strings inside its line protocol, whatever
// they hold (a server's line, a chat text, a name from the settings file):
// a NUL must not cut one short, nor a line end split it into protocol lines.
TEST_F(SpeechChannel, ControlCharactersArriveAsBlanksAndOtherCharactersAsTheyAre) {
  daemon_.start();
  auto speech = open_channel();
  const std::vector<std::pair<std::string, std::string>> cases{
      {std::string("before\0after", 12), "before after"},
      {"a\x01" "b\tc\x1f" "d", "a b c d"},
      {"two\r\nlines", "two  lines"},
      {"cut\r\n.\r\nSPEAK", "cut  .  SPEAK"},
      {"caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x90\x89 ~", "caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x90\x89 ~"},
      // DEL, and U+0080 to U+009F (two bytes each, U+0085 a line end to
      // Unicode), are control characters too; a byte that is no character
      // of its own stays as it is.
      {"a\x7F" "b", "a b"},
      {"a\xC2\x80" "b\xC2\x85" "c\xC2\x9F" "d", "a b c d"},
      {"\xC2\xA0\xC2\x7F\xC2", "\xC2\xA0\xC2 \xC2"},
      {"\x85\xC3\x85\xE2\x80\x85", "\x85\xC3\x85\xE2\x80\x85"},
  };
  std::vector<std::string> expected;
  for (const auto& [text, heard] : cases) {
    speech->speak(text);
    expected.push_back(heard);
  }
  EXPECT_TRUE(daemon_says(expected)) << ::testing::PrintToString(daemon_.said());
}

TEST_F(SpeechChannel, ADaemonThatAnswersLateGetsEveryTextInOrder) {
  // Held before it starts, so that not even the first exchange with the channel is answered.
  daemon_.hold();
  daemon_.start();
  auto speech = open_channel();
  // Neither call waits for the daemon, which has not answered anything yet.
  speech->speak("first");
  speech->speak("second");
  EXPECT_TRUE(daemon_.said().empty());
  daemon_.release();
  EXPECT_TRUE(daemon_says({"first", "second"})) << ::testing::PrintToString(daemon_.said());
  EXPECT_TRUE(reports_.texts().empty());
}

TEST_F(SpeechChannel, AnAbsentDaemonIsReportedOnceAndGetsTheTextsWhenItComes) {
  auto speech = open_channel();
  EXPECT_NO_THROW(speech->speak("one"));
  // The failure must be known before "two" is spoken, so that the second text is one added while
  // the daemon is already reported absent.
  ASSERT_TRUE(eventually([&] { return !reports_.texts().empty(); }));
  EXPECT_NO_THROW(speech->speak("two"));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // several tries
  // With a pause of 20 ms several tries have failed by now, yet they count as one failure.
  ASSERT_EQ(reports_.texts().size(), 1u) << ::testing::PrintToString(reports_.texts());
  EXPECT_THAT(reports_.texts()[0], ::testing::HasSubstr("speech-dispatcher cannot be reached"));
  daemon_.start();
  EXPECT_TRUE(daemon_says({"one", "two"})) << ::testing::PrintToString(daemon_.said());
  EXPECT_EQ(reports_.texts().size(), 1u);
}

TEST_F(SpeechChannel, WhileNoDaemonAnswersOnlyTheLatestThousandTextsWait) {
  auto speech = open_channel();
  speech->speak("in hand");  // taken before the daemon is found absent
  // Once the failure is reported, "in hand" has left the queue and no longer counts towards its
  // limit.
  ASSERT_TRUE(eventually([&] { return !reports_.texts().empty(); }));
  const auto texts = numbered("", 1005);
  for (const auto& text : texts) speech->speak(text);
  daemon_.start();
  std::vector<std::string> expected{"in hand"};
  // Of 1005 waiting texts the oldest five, "0" to "4", are dropped, which leaves "5" to "1004".
  // With "in hand" in front the daemon hears 1001.
  expected.insert(expected.end(), texts.begin() + 5, texts.end());
  EXPECT_TRUE(daemon_says(expected)) << daemon_.said().size();
}

// Standard error sent to a file for as long as it lives.
class StandardErrorToFile {
 public:
  // Keeps a duplicate of the old standard error, then makes descriptor 2 refer to the file. The
  // descriptor from open() can be closed afterwards, because descriptor 2 keeps the file open.
  explicit StandardErrorToFile(const fs::path& file) : saved_(::dup(2)) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 2);
    ::close(fd);
  }
  // Puts the old standard error back and closes the duplicate. This also happens when a failed
  // ASSERT leaves the block early.
  ~StandardErrorToFile() {
    ::dup2(saved_, 2);
    ::close(saved_);
  }

 private:
  int saved_;
};

TEST_F(SpeechChannel, WithNobodyListeningTheFailureGoesToStandardErrorOnce) {
  const fs::path file = folder_.path() / "stderr.txt";
  // Opens the file anew at each call, so polling sees what has been written since the last one.
  auto written = [&] {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  {
    // Declared before the channel and so destroyed after it: whatever the channel writes while it
    // ends still lands in the file.
    StandardErrorToFile redirected(file);
    shell::SpeechOptions options;
    options.unix_socket = socket_.string();
    options.retry_pause = std::chrono::milliseconds(20);
    shell::ScreenReaderSpeech speech(std::move(options));
    speech.speak("one");
    ASSERT_TRUE(eventually([&] { return !written().empty(); }));
    speech.speak("two");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // several tries
  }
  const std::string text = written();
  EXPECT_THAT(text, ::testing::StartsWith("Runewright: speech-dispatcher cannot be reached"));
  // One line end means one report, although several tries failed and a second text was spoken.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

TEST_F(SpeechChannel, ADaemonThatGoesAwayAndComesBackKeepsTheOrder) {
  daemon_.start();
  auto speech = open_channel();
  speech->speak("one");
  // "one" must have arrived before the daemon stops, or it would not be certain that the
  // connection was in use when it was lost.
  ASSERT_TRUE(daemon_says({"one"}));
  daemon_.stop();
  speech->speak("two");
  speech->speak("three");
  // Waits until the loss has been noticed. A daemon started again earlier could take the texts
  // without any failure being reported.
  ASSERT_TRUE(eventually([&] { return reports_.texts().size() == 1; }));
  daemon_.start();
  speech->speak("four");
  EXPECT_TRUE(daemon_says({"one", "two", "three", "four"})) << ::testing::PrintToString(daemon_.said());
  // One connection before the stop and one after it.
  EXPECT_EQ(daemon_.connections(), 2);
  EXPECT_EQ(reports_.texts().size(), 1u);

  // A later loss is a new failure, told again.
  daemon_.stop();
  speech->speak("five");
  EXPECT_TRUE(eventually([&] { return reports_.texts().size() == 2; }));
}

TEST_F(SpeechChannel, EndsCleanlyHandingOverWhatIsQueued) {
  daemon_.start();
  {
    auto speech = open_channel();
    for (const auto& text : numbered("bye", 20)) speech->speak(text);
  }
  // Checked without polling: the channel's destructor must have handed over all 20 texts before it
  // returned.
  EXPECT_EQ(daemon_.said(), numbered("bye", 20));
  // A daemon that never answers does not hold the end of the program.
  daemon_.hold();
  {
    auto speech = open_channel();
    speech->speak("unheard");
  }
  daemon_.release();
  daemon_.stop();
}

// A private speech-dispatcher with no sound device, as the game's voice
// would find a running one; what it was asked to say shows in its log.
class RealDaemon : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v speech-dispatcher >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "speech-dispatcher is not installed";
    // Works on a copy, so the settings appended below do not touch the system's own configuration.
    fs::copy("/etc/speech-dispatcher", folder_.path() / "conf", fs::copy_options::recursive);
    std::ofstream(folder_.path() / "conf" / "speechd.conf", std::ios::app)
        << "\nAudioOutputMethod \"alsa\"\nAudioALSADevice \"null\"\nDefaultModule espeak-ng\nLogLevel 5\n";
    fs::create_directory(folder_.path() / "log");
    start_daemon();
  }
  void TearDown() override {
    // It does not always stop on SIGTERM once its audio has failed.
    if (pid_ > 0) {
      // A negative number signals the whole process group, which has the daemon's pid as its id
      // because of the attributes set in start_daemon(). The check of pid_ matters: with its
      // initial -1 this would signal process 1, and waitpid would wait for any child.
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
    // Holds pointers into the strings of args, so args must not change or go away before the spawn
    // call. The null pointer marks the end of the list.
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);  // its own group, modules included
    // 0 makes the child's own pid the id of the new group, which TearDown relies on.
    posix_spawnattr_setpgroup(&attributes, 0);
    const int rc = posix_spawnp(&pid_, "speech-dispatcher", nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    // posix_spawnp returns the error number itself. A failed ASSERT here counts as a fatal failure
    // of SetUp, so the test body does not run.
    ASSERT_EQ(rc, 0);
    ASSERT_TRUE(eventually([&] { return fs::exists(socket_); })) << "the daemon made no socket";
  }

  // Gives an empty string while the log does not exist yet, so a caller can poll it from the
  // start.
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
  shell::SpeechOptions options;
  options.unix_socket = socket_;
  shell::ScreenReaderSpeech speech(std::move(options));
  speech.speak("Runewright first sentence.");
  speech.speak("Runewright second sentence.");
  // Priority 2 is "message": queued, never cancelled by our next text.
  const std::string first = "Queueing message |Runewright first sentence.| with priority 2";
  const std::string second = "Queueing message |Runewright second sentence.| with priority 2";
  ASSERT_TRUE(eventually([&] { return daemon_log().find(second) != std::string::npos; })) << daemon_log().size();
  const std::string log = daemon_log();
  // If the first line were missing, find would give npos, which is larger than any position, and
  // the check would fail as it should.
  EXPECT_LT(log.find(first), log.find(second));
}

}  // namespace
