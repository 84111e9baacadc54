// save_safety_test.cpp -- a save never costs the previous file: the metafile save, the binary
// export and the character map save, each when it succeeds, when the target name is a folder,
// when the folder may not be written, when the disk fills up and when the process is killed in
// the middle of writing.
//
// The failures are made without special rights: a full disk is a file size limit
// (RLIMIT_FSIZE, so the write fails with EFBIG), and a kill in the middle of the write is a
// SIGKILL sent while the child stands still inside write() at that limit. Each runs in a forked
// child so the limit and the kill stay there. "No permission" needs a user the folder does not
// admit: as root (CI) the child drops to the user nobody, which the root-owned folder refuses.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gamedata/terrain.h"
#include "mission/itemedit.h"
#include "missionfiles/export.h"
#include "missionfiles/metawrite.h"
#include "missionfiles/savefile.h"
#include "tests/missionfiles/mf_fixture.h"

namespace fs = std::filesystem;

namespace {

enum SAVE_KIND { SAVE_METAFILE, SAVE_EXPORT, SAVE_CHARMAP };

struct SAVE_CASE {
  SAVE_KIND kind;
  const char* target;  // relative to the test's folder (the character map's name is short)
};

const SAVE_CASE kCases[] = {
    {SAVE_METAFILE, "target.mis"},
    {SAVE_EXPORT, "target.bin"},
    {SAVE_CHARMAP, "chars.pcx"},
};

std::string CaseName(const testing::TestParamInfo<SAVE_CASE>& info) {
  switch (info.param.kind) {
    case SAVE_METAFILE: return "Metafile";
    case SAVE_EXPORT: return "Export";
    case SAVE_CHARMAP: return "CharMap";
  }
  return "Unknown";
}

const std::vector<uint8_t> kPrevious = {'p', 'r', 'e', 'v', 'i', 'o', 'u', 's', '\r', '\n'};

constexpr rlim_t kSizeLimit = 16384;  // bytes a limited child may write into one file
constexpr int kChildSaveFailed = 10;  // exit codes of the children
constexpr int kChildSaveSucceeded = 11;
constexpr int kChildNoSetup = 12;

// The SIGXFSZ handler of the child that is killed while writing: tells the parent it stands
// at the limit inside write(), then waits for the kill.
int g_report_fd = -1;
void StopAtLimit(int) {
  char byte = 1;
  if (write(g_report_fd, &byte, 1) != 1) _exit(kChildNoSetup);
  for (;;) pause();
}

class SaveSafetyTest : public mf::MissionFilesTest, public testing::WithParamInterface<SAVE_CASE> {
 protected:
  void SetUp() override {
    mf::MissionFilesTest::SetUp();
    old_dir = fs::current_path();
    fs::current_path(dir.path);
    Fill(1500);
  }
  void TearDown() override {
    fs::current_path(old_dir);
    std::error_code ec;
    fs::permissions(dir.path, fs::perms::owner_all, fs::perm_options::add, ec);
    mf::MissionFilesTest::TearDown();
  }

  // A page of n items and a painted character map, large enough that every save writes well
  // past kSizeLimit.
  void Fill(int n) {
    for (int i = 0; i < n; ++i) {
      int type = (i % 3 == 0) ? mf::kJeep : (i % 3 == 1) ? mf::kTree : mf::kCrate;
      ASSERT_GE(edit_InsertItem(*page, type, i * 977 % 200000, i * 613 % 200000, 0), 0);
    }
    uint8_t* chars = terrain_CharMapMut(page->terrain);
    ASSERT_TRUE(chars);
    for (int i = 0; i < TERRAIN_CELLS; ++i) chars[i] = static_cast<uint8_t>((i * 7919u) >> 5);
    for (int i = 0; i < TERRAIN_PALETTE_SIZE; ++i) page->terrain.char_palette[i] = uint8_t(i);
    str_Copy(page->terrain.desc.detail_map, GetParam().target);
  }

  bool Save() {
    const char* target = GetParam().target;
    switch (GetParam().kind) {
      case SAVE_METAFILE: return mission_WriteTextAt(*page, target, mf::FixedTime());
      case SAVE_EXPORT: return mission_ExportBinary(*page, target);
      case SAVE_CHARMAP: return terrain_SaveCharMap(page->terrain) == 1;
    }
    return false;
  }

  // Runs setup and then the save in a forked child; returns the wait status.
  int SaveInChild(const std::function<bool()>& setup) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      if (!setup()) _exit(kChildNoSetup);
      _exit(Save() ? kChildSaveSucceeded : kChildSaveFailed);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }

  // Names in the folder other than the target: a save must leave none behind.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path)) {
      std::string name = e.path().filename().string();
      if (name != GetParam().target && name != "items.def") names.push_back(name);
    }
    return names;
  }

  void ExpectPreviousIntact() { EXPECT_EQ(test::ReadFile(dir / GetParam().target), kPrevious); }

  fs::path old_dir;
};

TEST_P(SaveSafetyTest, SuccessfulSaveReplacesTheFileAndLeavesNoTemporary) {
  test::WriteFile(dir / GetParam().target, kPrevious);
  ASSERT_TRUE(Save());
  std::vector<uint8_t> written = test::ReadFile(dir / GetParam().target);
  EXPECT_GT(written.size(), kSizeLimit);
  EXPECT_NE(written, kPrevious);
  EXPECT_TRUE(Leftovers().empty());
}

TEST_P(SaveSafetyTest, FolderInTheWayFailsAndKeepsTheFolder) {
  fs::create_directory(dir / GetParam().target);
  test::WriteFile(dir / GetParam().target / "inside", kPrevious);
  EXPECT_FALSE(Save());
  EXPECT_TRUE(fs::is_directory(dir / GetParam().target));
  EXPECT_EQ(test::ReadFile(dir / GetParam().target / "inside"), kPrevious);
  EXPECT_TRUE(Leftovers().empty());
}

TEST_P(SaveSafetyTest, NoPermissionFailsAndKeepsThePreviousFile) {
  test::WriteFile(dir / GetParam().target, kPrevious);
  fs::permissions(dir.path,
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  fs::permissions(dir.path, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  bool root = geteuid() == 0;
  int status = SaveInChild([root] {
    // root writes anywhere: the child becomes the user nobody, whom the folder refuses
    if (root && (setgid(65534) != 0 || setuid(65534) != 0)) return false;
    return access(".", W_OK) != 0;
  });
  fs::permissions(dir.path, fs::perms::owner_write, fs::perm_options::add);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kChildNoSetup)
    GTEST_SKIP() << "no user without write permission can be had here (running as root without "
                    "the right to change the user)";
  EXPECT_EQ(WEXITSTATUS(status), kChildSaveFailed);
  ExpectPreviousIntact();
  EXPECT_TRUE(Leftovers().empty());
}

TEST_P(SaveSafetyTest, FullDiskFailsAndKeepsThePreviousFile) {
  test::WriteFile(dir / GetParam().target, kPrevious);
  int status = SaveInChild([] {
    // past the limit write() fails with EFBIG, as it fails with ENOSPC on a full disk
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{kSizeLimit, kSizeLimit};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kChildSaveFailed);
  ExpectPreviousIntact();
  EXPECT_TRUE(Leftovers().empty());
}

TEST_P(SaveSafetyTest, KilledWhileWritingKeepsThePreviousFile) {
  test::WriteFile(dir / GetParam().target, kPrevious);
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    g_report_fd = report[1];
    signal(SIGXFSZ, StopAtLimit);
    rlimit limit{kSizeLimit, kSizeLimit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(kChildNoSetup);
    Save();
    _exit(kChildSaveSucceeded);  // not reached: the save writes past the limit
  }
  close(report[1]);
  char byte = 0;
  ASSERT_EQ(read(report[0], &byte, 1), 1) << "the child did not reach the middle of its write";
  close(report[0]);
  // the child is inside write() with kSizeLimit bytes of the new file written
  std::vector<std::string> during = Leftovers();
  ASSERT_EQ(during.size(), 1u);
  EXPECT_EQ(fs::file_size(dir / during[0]), kSizeLimit);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  ExpectPreviousIntact();

  // the next save goes through and takes the half-written temporary file with it
  ASSERT_TRUE(Save());
  EXPECT_GT(fs::file_size(dir / GetParam().target), kSizeLimit);
  EXPECT_TRUE(Leftovers().empty());
}

INSTANTIATE_TEST_SUITE_P(EverySave, SaveSafetyTest, testing::ValuesIn(kCases), CaseName);

// The atomic writer itself, on the failures that need no child.
TEST(SaveWriteAtomic, RefusesMissingNamesAndFolderPaths) {
  test::TempDir dir;
  EXPECT_FALSE(save_WriteAtomic(nullptr, "x"));
  EXPECT_FALSE(save_WriteAtomic("", "x"));
  std::string missing_folder = (dir / "no-such-folder" / "file.mis").string();
  EXPECT_FALSE(save_WriteAtomic(missing_folder.c_str(), "x"));
  EXPECT_FALSE(fs::exists(dir / "no-such-folder"));
  std::string target = (dir / "file.mis").string();
  ASSERT_TRUE(save_WriteAtomic(target.c_str(), "new"));
  EXPECT_EQ(test::ReadText(dir / "file.mis"), "new");
  EXPECT_FALSE(fs::exists(save_TempPath(target.c_str())));
}

}  // namespace
