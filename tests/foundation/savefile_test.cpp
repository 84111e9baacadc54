// savefile_test.cpp -- the atomic writer on what the save paths' own tests cannot show: two
// processes saving the same file at once, the owner and mode a new or replaced file gets, and
// a save dropped half way.
#include "foundation/savefile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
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

}  // namespace
