// savefile_test.cpp -- the atomic writer on what the save paths' own tests cannot show: two
// processes saving the same file at once, the owner and mode a new or replaced file gets, and
// a save dropped half way.
#include "foundation/savefile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSavesPerChild = 150;

TEST(SaveFile, ConcurrentSavesOfOneFileAllSucceed) {
  test::TempDir dir;
  const std::string target = (dir / "m.mis").string();
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = fork();
    if (children[c] == 0) {
      std::string bytes(4096 + c, static_cast<char>('a' + c));
      int failed = 0;
      for (int i = 0; i < kSavesPerChild; ++i)
        if (!save_WriteAtomic(target.c_str(), bytes)) ++failed;
      _exit(failed > 250 ? 250 : failed);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "saves that failed";
  }
  std::string last = test::ReadText(target);
  EXPECT_TRUE(last == std::string(4096, 'a') || last == std::string(4097, 'b'));
  EXPECT_EQ(test::CountSaveTemporaries(dir.path), 0);
}

TEST(SaveFile, NewFileFollowsTheUmaskAndAReplacedOneKeepsModeOwnerAndGroup) {
  test::TempDir dir;
  const fs::path target = dir / "m.mis";
  mode_t old_mask = umask(027);
  ASSERT_TRUE(save_WriteAtomic(target.c_str(), "new"));
  umask(old_mask);
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  ASSERT_EQ(chmod(target.c_str(), 0604), 0);
  // root may give the file away: the replacement then belongs to the same user and group
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
  }
  ASSERT_TRUE(save_WriteAtomic(target.c_str(), "newer"));
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  if (root) {
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
  }
  EXPECT_EQ(test::ReadText(target), "newer");
}

TEST(SaveFile, DroppedSaveLeavesTheTargetAndNoTemporary) {
  test::TempDir dir;
  const fs::path target = dir / "m.mis";
  test::WriteText(target, "previous");
  {
    SAVE_FILE save;
    ASSERT_TRUE(save_Begin(save, target.c_str()));
    ASSERT_TRUE(save_Write(save, "half", 4));
  }
  EXPECT_EQ(test::ReadText(target), "previous");
  EXPECT_EQ(test::CountSaveTemporaries(dir.path), 0);
  EXPECT_FALSE(save_WriteAtomic(nullptr, "x"));
  EXPECT_EQ(save_LastError(), ENOENT);
  EXPECT_FALSE(save_WriteAtomic("", "x"));
  EXPECT_NE(save_ErrorText(ENOSPC).find("space"), std::string::npos);
}

// Runs body in a forked child as a user who does not own the test's files: as root (whom the
// kernel lets write anything) the user nobody, otherwise the test's own user. Returns the
// child's exit status, or -1 when no such user can be had.
int RunAsAnotherUser(const std::function<int()>& body) {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
    _exit(body());
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -2;
  return WEXITSTATUS(status) == 99 ? -1 : WEXITSTATUS(status);
}

// A save over a file the user may not write is refused, as cp and a shell redirection refuse
// it, even where the folder would let the rename replace it: the file keeps its bytes, mode and
// owner. A file the user may write is replaced.
TEST(SaveFile, AFileTheUserMayNotWriteIsRefusedAndKept) {
  struct CASE {
    mode_t mode;
    bool saved;
  };
  const CASE cases[] = {{0444, false}, {0400, false}, {0666, true}, {0222, true}};
  test::TempDir dir;
  // a folder everyone may write: only the file's own permission can refuse the save
  ASSERT_EQ(chmod(dir.path.c_str(), 0777), 0);
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.mode);
    const fs::path target = dir / "m.mis";
    std::error_code ec;
    fs::remove(target, ec);
    test::WriteText(target, "previous");
    ASSERT_EQ(chmod(target.c_str(), c.mode), 0);
    struct stat before;
    ASSERT_EQ(stat(target.c_str(), &before), 0);
    int status = RunAsAnotherUser([&] {
      if (save_WriteAtomic(target.c_str(), "new")) return 0;
      return save_LastError() == EACCES ? 1 : 2;
    });
    if (status == -1) GTEST_SKIP() << "running as root without the right to become nobody";
    EXPECT_EQ(status, c.saved ? 0 : 1);
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    EXPECT_EQ(test::ReadText(target), c.saved ? "new" : "previous");
    if (!c.saved) {
      struct stat after;
      ASSERT_EQ(stat(target.c_str(), &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
      EXPECT_EQ(after.st_uid, before.st_uid);
    }
    EXPECT_EQ(test::CountSaveTemporaries(dir.path), 0);
  }
}

}  // namespace
