// The real program, run without a display so that its failure path ends at
// the printed message.
#include "sounds_fixture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A status of -1 means that the command could not be started or did not exit normally.
struct ProgramRun {
  int status = -1;
  std::string out;
};

// Runs the program through the shell with both display variables removed. Standard error is
// discarded, so the tests see a message only if it goes to standard output. The paths stand in
// single quotes and must not contain one.
ProgramRun run_without_display(const std::string& folder, const std::string& program) {
  const std::string command = "cd '" + folder + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" + program + "' 2>/dev/null";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
  // Closing waits for the command to end and yields its wait status, which has to be unpacked: an
  // exit code of 1 is not stored as a plain 1.
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

const std::string game_dir = RUNEWRIGHT_GAME_DIR;

// Only the executable is copied, and it is started from the folder that has the libraries. A
// search of the working folder would succeed, so the expected failure names the path beside the
// copy.
TEST(LauncherProgram, LoadsItsLibrariesFromItsOwnFolderNotTheWorkingOne) {
  if (!fs::exists(game_dir + "/runewright")) GTEST_SKIP() << "the program is not built";
  test_support::TempFolder alone;
  fs::copy_file(game_dir + "/runewright", alone.file("runewright"));
  // The working folder holds the libraries; the program's folder does not.
  const ProgramRun run = run_without_display(game_dir, alone.file("runewright"));
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.out, HasSubstr("cannot load " + alone.file("liblorekeep.so")));
  EXPECT_EQ(run.out.back(), '\n');
}

// The program stays beside its libraries here but works in an empty folder, so it gets past
// loading them and stops at the missing sound archive.
TEST(LauncherProgram, PrintsTheStartUpErrorOfTheGame) {
  if (!fs::exists(game_dir + "/runewright")) GTEST_SKIP() << "the program is not built";
  test_support::TempFolder empty;
  const ProgramRun run = run_without_display(empty.path().string(), game_dir + "/runewright");
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.out, HasSubstr("sounds.dat"));
}

}  // namespace
