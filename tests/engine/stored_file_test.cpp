/*
 * Checks the atomic file writer against real files in a temporary folder: links, permissions,
 * UTF-8 names, the order of its steps, failures and several writers at once. FailingSteps wraps
 * the real steps, records their order and can turn one outcome into an error; its steps go to the
 * writer as the last argument. After a write, read_file shows the content, mode_of the permissions
 * and names_in whether a temporary file was left in the folder.
 */
#include "stored_file.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Comparing the whole set of names shows a leftover file whatever it is called, and a set hides
// the order of directory_iterator, which is unspecified.
std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

int mode_of(const fs::path& file) {
  struct stat status {};
  EXPECT_EQ(::stat(file.c_str(), &status), 0);
  return static_cast<int>(status.st_mode & 07777);
}

TEST(StoredFile, WritesThroughLinksToTheFileAndKeepsItsPermissions) {
  test_support::TempFolder folder;
  const fs::path& dir = folder.path();
  fs::create_directory(dir / "real");
  plain_data::write_file_atomically((dir / "real" / "target.dat").string(), "old");
  // 0640 is neither of the modes checked for new files below, 0600 and 0644, so finding it
  // afterwards means it was carried over from the old file.
  fs::permissions(dir / "real" / "target.dat", fs::perms(0640));
  // A link to a link to the file, the first relative to its own folder.
  fs::create_symlink("real/target.dat", dir / "link.dat");
  fs::create_symlink(dir / "link.dat", dir / "settings.dat");

  plain_data::write_file_atomically((dir / "settings.dat").string(), "new");
  // A rename onto the link's own path would put a regular file in its place, so the links have to
  // be resolved first.
  EXPECT_TRUE(fs::is_symlink(dir / "settings.dat"));
  EXPECT_TRUE(fs::is_symlink(dir / "link.dat"));
  EXPECT_EQ(plain_data::read_file((dir / "real" / "target.dat").string()), "new");
  EXPECT_EQ(mode_of(dir / "real" / "target.dat"), 0640);
  EXPECT_EQ(names_in(dir / "real"), std::set<std::string>{"target.dat"}) << "no new file left behind";

  // A new file is for its owner only, whatever the umask lets through.
  const mode_t previous = ::umask(022);
  // A file created with 0666 under this umask would come out as 0644, so 0600 tells the two apart.
  plain_data::write_file_atomically((dir / "fresh.dat").string(), "x");
  ::umask(previous);
  EXPECT_EQ(mode_of(dir / "fresh.dat"), 0600);
  plain_data::write_file_atomically((dir / "shared.dat").string(), "x", plain_data::NewFile::readable_by_all);
  EXPECT_EQ(mode_of(dir / "shared.dat"), 0644);

  fs::create_symlink("loop.dat", dir / "loop.dat");
  try {
    plain_data::write_file_atomically((dir / "loop.dat").string(), "x");
    ADD_FAILURE() << "a link to itself was written";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code().value(), ELOOP);
  }
}

TEST(StoredFile, NamesWithNonAsciiLettersAreTakenAsUtf8) {
  test_support::TempFolder folder;
  const std::string path = folder.file("Zo\u00eb") + "/Quillfen Runewright.dat";
  fs::create_directory(plain_data::utf8_path(folder.file("Zo\u00eb")));
  plain_data::write_file_atomically(path, "bytes");
  EXPECT_EQ(plain_data::read_file(path), "bytes");
  // The u8 literal reaches the path without utf8_path, so a mistake shared by the writer and that
  // helper would still show here.
  EXPECT_TRUE(fs::exists(folder.path() / fs::path(u8"Zo\u00eb") / "Quillfen Runewright.dat"));
}

// The real steps, recorded, with one of them failing on request.
struct FailingSteps {
  explicit FailingSteps(std::string failing = "", int error = 0) {
    const auto& real = plain_data::system_file_steps();
    // The real outcome is worked out as an argument, before this runs, so a step made to fail has
    // still done its work: a failing close has really been called on the descriptor. Rename is the
    // exception.
    auto outcome = [this, failing, error](const char* step, int real_outcome) {
      done.emplace_back(step);
      return step == failing ? error : real_outcome;
    };
    steps.write = [=](int fd, std::string_view bytes) { return outcome("write", real.write(fd, bytes)); };
    steps.sync = [=](int fd) { return outcome("sync", real.sync(fd)); };
    steps.close = [=](int fd) { return outcome("close", real.close(fd)); };
    steps.rename = [=](const fs::path& from, const fs::path& to) {
      return outcome("rename", failing == "rename" ? 0 : real.rename(from, to));  // no real rename when it fails
    };
    steps.sync_folder = [=](const fs::path& dir) { return outcome("sync folder", real.sync_folder(dir)); };
  }
  // The recorder inside steps points at this object, so a copy would add its steps to the done
  // list of the first one.
  FailingSteps(const FailingSteps&) = delete;

  plain_data::FileSteps steps;
  std::vector<std::string> done;
};

TEST(StoredFile, FlushesBeforeAndAfterTheRenameAndReportsEachFailureAsItIs) {
  test_support::TempFolder folder;
  const std::string path = folder.file("settings.dat");
  plain_data::write_file_atomically(path, "old");

  FailingSteps recorded;
  plain_data::write_file_atomically(path, "new", plain_data::NewFile::owner_only, recorded.steps);
  // Syncing before the rename puts the bytes on disk before the name leads to them; syncing the
  // folder makes the rename itself last.
  EXPECT_THAT(recorded.done, ElementsAre("write", "sync", "close", "rename", "sync folder"));
  EXPECT_EQ(plain_data::read_file(path), "new");

  // Up to and including the rename, a failure leaves the old content. The folder is synced after
  // the rename, so there the error is reported although "newer" is already in place.
  const struct {
    const char* step;
    int error;
    const char* kept;  // the file's content afterwards
  } failures[] = {
      {"write", ENOSPC, "new"}, {"sync", EIO, "new"},        {"close", EIO, "new"},
      {"rename", EXDEV, "new"}, {"sync folder", EIO, "newer"},
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.step);
    plain_data::write_file_atomically(path, "new");
    FailingSteps failing(failure.step, failure.error);
    try {
      plain_data::write_file_atomically(path, "newer", plain_data::NewFile::owner_only, failing.steps);
      ADD_FAILURE() << "a failure was reported as success";
    } catch (const std::system_error& error) {
      EXPECT_EQ(error.code().value(), failure.error);
      EXPECT_THAT(error.what(), ::testing::HasSubstr(std::system_category().message(failure.error)));
    }
    EXPECT_EQ(plain_data::read_file(path), failure.kept);
    EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"settings.dat"});
  }
}

TEST(StoredFile, WritersAtOnceEachUseTheirOwnNewFile) {
  test_support::TempFolder folder;
  const std::string path = folder.file("settings.dat");
  std::vector<std::thread> writers;
  for (const char* content : {"first writer", "second writer", "third writer"})
    writers.emplace_back([&, content] {
      // With one shared temporary name, a writer could rename the file away under another, whose
      // own rename would then fail.
      for (int i = 0; i < 30; ++i) EXPECT_NO_THROW(plain_data::write_file_atomically(path, content));
    });
  for (auto& writer : writers) writer.join();
  EXPECT_THAT(plain_data::read_file(path), ::testing::EndsWith("writer"));
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"settings.dat"});

  try {
    plain_data::write_file_atomically(folder.file("no such folder/settings.dat"), "x");
    ADD_FAILURE() << "written into a missing folder";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code().value(), ENOENT);
  }
  EXPECT_FALSE(fs::exists(folder.path() / "no such folder"));
}

}  // namespace
