// save_safety_test.cpp -- a save never costs the previous file and never replaces what it must
// not: the metafile save, the binary export, the character map save and the text listings, each
// when it succeeds, on every kind of target (a link, a pipe, a device, a folder, a private file,
// planted temporary names, long names), when the folder may not be written, when the disk fills
// up and when the process is killed in the middle of writing; a failure carries the system's
// reason.
//
// The failures are made without special rights: a full disk is a file size limit
// (RLIMIT_FSIZE, so the write fails with EFBIG), and a kill in the middle of the write is a
// SIGKILL sent while the child stands still inside write() at that limit. Each runs in a forked
// child so the limit and the kill stay there. "No permission" needs a user the folder does not
// admit: as root (CI) the child drops to the user nobody, which the root-owned folder refuses.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "gamedata/terrain.h"
#include "mission/itemedit.h"
#include "missionfiles/export.h"
#include "mission/listings.h"
#include "missionfiles/metawrite.h"
#include "foundation/savefile.h"
#include "tests/missionfiles/mf_fixture.h"

namespace fs = std::filesystem;

namespace {

enum SAVE_KIND { SAVE_METAFILE, SAVE_EXPORT, SAVE_CHARMAP, SAVE_LISTING };

struct SAVE_CASE {
  SAVE_KIND kind;
  const char* target;  // relative to the test's folder (the character map's name is short)
};

const SAVE_CASE kCases[] = {
    {SAVE_METAFILE, "target.mis"},
    {SAVE_EXPORT, "target.bin"},
    {SAVE_CHARMAP, "chars.pcx"},
    {SAVE_LISTING, "target.txt"},
};

std::string CaseName(const testing::TestParamInfo<SAVE_CASE>& info) {
  switch (info.param.kind) {
    case SAVE_METAFILE: return "Metafile";
    case SAVE_EXPORT: return "Export";
    case SAVE_CHARMAP: return "CharMap";
    case SAVE_LISTING: return "Listing";
  }
  return "Unknown";
}

const std::vector<uint8_t> kPrevious = {'p', 'r', 'e', 'v', 'i', 'o', 'u', 's', '\r', '\n'};

constexpr rlim_t kSizeLimit = 16384;  // bytes a limited child may write into one file
constexpr int kChildSaveFailed = 10;  // exit codes of the children
constexpr int kChildSaveSucceeded = 11;
constexpr int kChildNoSetup = 12;
constexpr int kChildFailedWith = 64;  // a failed save in a child exits with this plus its errno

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
    Fill(1500);
  }
  void TearDown() override {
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
    // the groups listing: 63 lines of 262 bytes
    for (int g = 1; g < MIS_MAX_GROUPS; ++g)
      str_Copy(page->groups[g].description, std::string(MIS_DESC_SIZE - 1, char('a' + g % 26)));
  }

  // Saves to target (the case's own target when none); false when it fails or the name does
  // not fit the save's name field.
  bool Save(const std::string& target = {}) {
    std::string name = target.empty() ? GetParam().target : target;
    switch (GetParam().kind) {
      case SAVE_METAFILE: return mission_WriteTextAt(*page, name.c_str(), mf::FixedTime());
      case SAVE_EXPORT: return mission_ExportBinary(*page, name.c_str());
      case SAVE_CHARMAP:
        if (name.size() >= sizeof page->terrain.desc.detail_map) return false;
        str_Copy(page->terrain.desc.detail_map, name);
        return terrain_SaveCharMap(page->terrain) == 1;
      case SAVE_LISTING:
        return listing_WriteGroups(*page, name.c_str(), mf::FixedTime()) == LISTING_WRITTEN;
    }
    return false;
  }

  // Runs setup and then the save in a forked child; returns the wait status.
  int SaveInChild(const std::function<bool()>& setup) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      if (!setup()) _exit(kChildNoSetup);
      _exit(Save() ? kChildSaveSucceeded : kChildFailedWith + save_LastError());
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
      if (name != GetParam().target && name != "items.def" && name != "victim" && name != "real")
        names.push_back(name);
    }
    return names;
  }

  void ExpectPreviousIntact() { EXPECT_EQ(test::ReadFile(dir / GetParam().target), kPrevious); }

  test::InDir in_dir{dir.path};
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
  EXPECT_EQ(WEXITSTATUS(status), kChildFailedWith + EACCES);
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
  EXPECT_EQ(WEXITSTATUS(status), kChildFailedWith + EFBIG);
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
  // the child is inside write() with kSizeLimit bytes of the new file written: that file has
  // no name yet, so the kill can leave nothing behind
  EXPECT_TRUE(Leftovers().empty());
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  ExpectPreviousIntact();

  ASSERT_TRUE(Save());
  EXPECT_GT(fs::file_size(dir / GetParam().target), kSizeLimit);
  EXPECT_TRUE(Leftovers().empty());
}

// What a target is before the save, and what the save must leave.
enum TARGET_KIND {
  TARGET_LINK,          // a link to real/file: the file is replaced, the link stays
  TARGET_DANGLING,      // a link to a file not there yet: the file is made
  TARGET_PRIVATE,       // a file of mode 0600: the new file keeps the mode
  TARGET_PLANTED,       // the old fixed temporary names planted as links to victim
  TARGET_FIFO,          // a pipe with a reader: the bytes go into it, it stays a pipe
  TARGET_FIFO_NO_READER,  // a pipe no program reads from: refused at once
  TARGET_NULL,          // /dev/null: taken, stays the device
  TARGET_FULL,          // /dev/full: the device refuses the bytes
  TARGET_FOLDER,        // a folder: refused
  TARGET_NO_FOLDER,     // a missing folder
  TARGET_FILE_AS_FOLDER,  // a file where a folder is named
  TARGET_LONGEST_NAME,  // a name of 255 bytes
  TARGET_TOO_LONG,      // a name of 256 bytes
};

struct TARGET_CASE {
  const char* what;
  TARGET_KIND kind;
  int error;  // the reason of the failure, 0 when the save succeeds
};

const TARGET_CASE kTargets[] = {
    {"link", TARGET_LINK, 0},
    {"dangling link", TARGET_DANGLING, 0},
    {"private file", TARGET_PRIVATE, 0},
    {"planted temporary names", TARGET_PLANTED, 0},
    {"pipe", TARGET_FIFO, 0},
    {"pipe without reader", TARGET_FIFO_NO_READER, SAVE_ERROR_NO_READER},
    {"/dev/null", TARGET_NULL, 0},
    {"/dev/full", TARGET_FULL, ENOSPC},
    {"folder", TARGET_FOLDER, EISDIR},
    {"missing folder", TARGET_NO_FOLDER, ENOENT},
    {"file as folder", TARGET_FILE_AS_FOLDER, ENOTDIR},
    {"255-byte name", TARGET_LONGEST_NAME, 0},
    {"256-byte name", TARGET_TOO_LONG, ENAMETOOLONG},
};

TEST_P(SaveSafetyTest, EveryKindOfTargetIsSavedOrRefusedWithItsReason) {
  const fs::path here = dir.path;
  const std::string target = GetParam().target;
  for (const TARGET_CASE& c : kTargets) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(here))
      if (e.path().filename() != "items.def") fs::remove_all(e.path(), ec);
    std::string name = target;
    std::string fifo_bytes;
    std::thread reader;
    switch (c.kind) {
      case TARGET_LINK:
        fs::create_directory(here / "real");
        test::WriteFile(here / "real" / "file", kPrevious);
        fs::create_symlink("real/file", here / target);
        break;
      case TARGET_DANGLING:
        fs::create_directory(here / "real");
        fs::create_symlink("real/file", here / target);
        break;
      case TARGET_PRIVATE:
        test::WriteFile(here / target, kPrevious);
        fs::permissions(here / target, fs::perms::owner_read | fs::perms::owner_write);
        break;
      case TARGET_PLANTED:
        test::WriteFile(here / "victim", kPrevious);
        for (const char* suffix : {".tmp~", ".tmp"})
          fs::create_symlink("victim", here / (target + suffix));
        break;
      case TARGET_FIFO: {
        ASSERT_EQ(mkfifo((here / target).c_str(), 0600), 0);
        // the reader is there before the save opens the pipe (an open for reading that does
        // not wait); it waits for the save to connect (at most 30 s), then reads until the
        // save closes the pipe
        int fd = open((here / target).c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK), 0);
        reader = std::thread([fd, &fifo_bytes] {
          pollfd wait{fd, POLLIN, 0};
          if (poll(&wait, 1, 30000) == 1) {
            char buffer[4096];
            ssize_t n;
            while ((n = read(fd, buffer, sizeof buffer)) > 0)
              fifo_bytes.append(buffer, static_cast<size_t>(n));
          }
          close(fd);
        });
        break;
      }
      case TARGET_FIFO_NO_READER: ASSERT_EQ(mkfifo((here / target).c_str(), 0600), 0); break;
      case TARGET_NULL: name = "/dev/null"; break;
      case TARGET_FULL: name = "/dev/full"; break;
      case TARGET_FOLDER: fs::create_directory(here / target); break;
      case TARGET_NO_FOLDER: name = "missing/" + target; break;
      case TARGET_FILE_AS_FOLDER:
        test::WriteFile(here / "real", kPrevious);
        name = "real/" + target;
        break;
      case TARGET_LONGEST_NAME: name = std::string(255 - target.size(), 'n') + target; break;
      case TARGET_TOO_LONG: name = std::string(256 - target.size(), 'n') + target; break;
    }
    if (GetParam().kind == SAVE_CHARMAP &&
        name.size() >= sizeof page->terrain.desc.detail_map)
      continue;  // a character map name this long cannot be given
    bool saved = Save(name);
    if (reader.joinable()) reader.join();
    if (c.error != 0) {
      EXPECT_FALSE(saved);
      EXPECT_EQ(save_LastError(), c.error) << save_ErrorText(save_LastError());
    } else {
      EXPECT_TRUE(saved) << save_ErrorText(save_LastError());
    }
    switch (c.kind) {
      case TARGET_LINK:
        EXPECT_TRUE(fs::is_symlink(here / target));
        EXPECT_GT(fs::file_size(here / "real" / "file"), kSizeLimit);
        break;
      case TARGET_DANGLING:
        EXPECT_TRUE(fs::is_symlink(here / target));
        EXPECT_GT(fs::file_size(here / "real" / "file"), kSizeLimit);
        break;
      case TARGET_PRIVATE:
        EXPECT_EQ(fs::status(here / target).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write);
        break;
      case TARGET_PLANTED:
        EXPECT_EQ(test::ReadFile(here / "victim"), kPrevious);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(here / target)));
        break;
      case TARGET_FIFO:
        EXPECT_TRUE(fs::is_fifo(here / target));
        EXPECT_GT(fifo_bytes.size(), kSizeLimit);
        break;
      case TARGET_FIFO_NO_READER: EXPECT_TRUE(fs::is_fifo(here / target)); break;
      case TARGET_NULL:
      case TARGET_FULL: EXPECT_TRUE(fs::is_character_file(name)); break;
      case TARGET_FOLDER: EXPECT_TRUE(fs::is_directory(here / target)); break;
      case TARGET_NO_FOLDER: EXPECT_FALSE(fs::exists(here / "missing")); break;
      case TARGET_FILE_AS_FOLDER: EXPECT_EQ(test::ReadFile(here / "real"), kPrevious); break;
      case TARGET_LONGEST_NAME: EXPECT_GT(fs::file_size(here / name), kSizeLimit); break;
      case TARGET_TOO_LONG: break;
    }
    EXPECT_EQ(test::CountSaveTemporaries(here), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(EverySave, SaveSafetyTest, testing::ValuesIn(kCases), CaseName);

}  // namespace
