// The settings kept between runs (the Qt backend's file missioned/missioned.conf in the user's
// configuration folder) when that file or its lock cannot serve: a pipe or a folder in the
// file's place, a folder in the lock file's place. The run starts with the default settings,
// keeps what is set in memory, says so once on standard error and leaves the files alone; a
// usable file keeps what is set for the next run. Each case runs in a child with its own
// configuration folder, which an alarm ends should a settings call wait.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/platform.h"
#include "tests/qt/qt_fixture.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSettingsWorked = 0;

// Runs body in a child whose configuration folder is config and whose standard error goes to
// err; returns the wait status.
int InChild(const fs::path& config, const fs::path& err, const std::function<bool()>& body) {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    alarm(30);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (e < 0 || dup2(e, STDERR_FILENO) < 0) _exit(90);
    _exit(body() ? kSettingsWorked : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// Reads a key nobody set, sets one and reads it back, twice over.
bool UseSettings() {
  bool ok = true;
  for (int round = 0; round < 2; ++round) {
    std::string value = "unchanged";
    ok = ok && !plat_SettingGet("recent/file1", &value) && value == "unchanged";
    plat_SettingSet("places/strip", "12,34");
    ok = ok && plat_SettingGet("places/strip", &value) && value == "12,34";
    plat_SettingSet("places/strip", nullptr);
    ok = ok && !plat_SettingGet("places/strip", &value);
  }
  return ok;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

enum BLOCKER { FILE_IS_PIPE, FILE_IS_FOLDER, LOCK_IS_FOLDER };

TEST(Settings, AFileOrLockThatCannotServeGivesDefaultsAndOneNotice) {
  struct CASE {
    const char* what;
    BLOCKER blocker;
    const char* reason;
  };
  const CASE cases[] = {
      {"settings file is a pipe", FILE_IS_PIPE, "it is a pipe"},
      {"settings file is a folder", FILE_IS_FOLDER, "it is a folder"},
      {"lock file is a folder", LOCK_IS_FOLDER, "lock file"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const fs::path folder = dir / "config" / "missioned";
    fs::create_directories(folder);
    const fs::path conf = folder / "missioned.conf";
    switch (c.blocker) {
      case FILE_IS_PIPE: ASSERT_EQ(mkfifo(conf.c_str(), 0600), 0); break;
      case FILE_IS_FOLDER: fs::create_directory(conf); break;
      case LOCK_IS_FOLDER:
        test::WriteText(conf, "[recent]\nfile1=/somewhere/kept.mis\n");
        fs::create_directory(folder / "missioned.conf.lock");
        break;
    }
    const fs::path err = dir / "stderr.txt";
    int status = InChild(dir / "config", err, UseSettings);
    ASSERT_TRUE(WIFEXITED(status)) << "a settings call waited (ended by the alarm)";
    EXPECT_EQ(WEXITSTATUS(status), kSettingsWorked);
    const std::string said = test::ReadText(err);
    EXPECT_EQ(Count(said, "could not be read"), 1u) << said;
    EXPECT_NE(said.find(conf.string()), std::string::npos) << said;
    EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    EXPECT_NE(said.find("default settings"), std::string::npos) << said;
    // what was in the way is as it was
    switch (c.blocker) {
      case FILE_IS_PIPE: EXPECT_TRUE(fs::is_fifo(conf)); break;
      case FILE_IS_FOLDER: EXPECT_TRUE(fs::is_directory(conf)); break;
      case LOCK_IS_FOLDER:
        EXPECT_EQ(test::ReadText(conf), "[recent]\nfile1=/somewhere/kept.mis\n");
        break;
    }
  }
}

TEST(Settings, AUsableFileKeepsWhatIsSetForTheNextRun) {
  test::TempDir dir;
  const fs::path err = dir / "stderr.txt";
  int status = InChild(dir / "config", err, [] {
    plat_SettingSet("recent/file1", "/missions/a b.mis");
    return true;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kSettingsWorked);
  EXPECT_EQ(test::ReadText(err), "");
  status = InChild(dir / "config", err, [] {
    std::string value;
    return plat_SettingGet("recent/file1", &value) && value == "/missions/a b.mis";
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kSettingsWorked);
  EXPECT_TRUE(fs::is_regular_file(dir / "config" / "missioned" / "missioned.conf"));
}

// In the running editor a change waits for the event loop to turn again: when the main loop ends
// first, its end writes it, so the next run has it (the child ends without the exit handlers).
TEST(Settings, AChangeNotWrittenYetIsWrittenWhenTheMainLoopEnds) {
  test::TempDir dir;
  const fs::path conf = dir / "config" / "missioned" / "missioned.conf";
  int status = InChild(dir / "config", dir / "stderr.txt", [&conf] {
    std::string error;
    if (!qtfix::Start("missioned", &error)) return false;
    plat_SettingSet("places/strip", "12,34");
    const bool waited =
        !fs::exists(conf) || test::ReadText(conf).find("12,34") == std::string::npos;
    plat_PostQuit(0);
    plat_RunMainLoop();
    return waited;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kSettingsWorked);
  EXPECT_NE(test::ReadText(conf).find("12,34"), std::string::npos);
}

}  // namespace
