// save_report_test.cpp -- the editor tells the user when a save fails: File Save, Export and
// the character map save each show one error box naming the file and the system's reason, keep
// the page's state (its path, its changed mark) and leave the previous file on disk as it was;
// a save that works shows nothing, apart from the export and the character map save saying
// where they wrote. Every save of the editor (those three, the backups and the
// printed listings) goes through the atomic writer: a link is saved through and a private
// file stays private.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "editors/groupsdlg.h"
#include "foundation/format.h"
#include "foundation/texttable.h"
#include "gamedata/terrain.h"
#include "mission/itemedit.h"
#include "mission/mission.h"
#include "mission/testing.h"
#include "platform/headless/headless.h"
#include "shell/filecmds.h"
#include "shell/startup.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

const std::string kPrevious = "previous\r\n";

class SaveReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless_Reset();
    std::vector<TEXT_SOURCE_SECTION> sections = {{"Dialog Message",
                                                  {{"ERROR", "Error", 1},
                                                   {"ERROR_SAVEFAILED", "Cannot write %s", 2},
                                                   {"ERROR_SAVE_REASON", "(%s)", 4},
                                                   {"ERROR_NAMETOOLONG", "Name too long", 3}}}};
    text_SetUiTable(table_FromBytes(table_Build(sections)));
    mission_InitRecords();
    MISSION& page = testing_CurrentPage();
    for (int i = 0; i < 300; ++i) ASSERT_GE(edit_InsertItem(page, 6005, i * 256, i * 512, 0), 0);
    ASSERT_TRUE(terrain_CharMapMut(page.terrain));
    str_Copy(page.terrain.desc.detail_map, "chars.pcx");
    page.char_map_modified = 1;
    str_Copy(page.info.file_path, "before.mis");
  }
  void TearDown() override {
    mission_InitRecords();
    text_SetUiTable(nullptr);
    headless_Reset();
  }

  // The one message box shown, or a failure when there was not exactly one.
  void ExpectOneErrorNaming(const std::string& path, int error) {
    const auto& messages = headless_Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Error");
    EXPECT_EQ(messages[0].text, "Cannot write " + path + "\n(" + std::strerror(error) + ")");
  }

  test::TempDir dir;
  test::InDir in_dir{dir.path};  // the character map's name is relative and short
};

TEST_F(SaveReportTest, SaveIntoAFolderIsReportedAndKeepsThePath) {
  std::string target = (dir / "target.mis").string();
  fs::create_directory(target);
  headless_PushFileAnswer(target);
  EXPECT_FALSE(file_CmdSaveAs(nullptr, testing_CurrentPage()));
  ExpectOneErrorNaming(target, EISDIR);
  EXPECT_STREQ(testing_CurrentPage().info.file_path, "before.mis");
  EXPECT_TRUE(fs::is_directory(target));
}

TEST_F(SaveReportTest, ExportIntoAFolderIsReported) {
  std::string target = (dir / "target.bin").string();
  fs::create_directory(target);
  headless_PushFileAnswer(target);
  EXPECT_FALSE(file_CmdExport(nullptr));
  ExpectOneErrorNaming(target, EISDIR);
  EXPECT_TRUE(fs::is_directory(target));
}

TEST_F(SaveReportTest, CharMapSaveIntoAFolderIsReportedAndStaysChanged) {
  fs::create_directory(dir / "chars.pcx");
  EXPECT_FALSE(file_CmdSaveCharMap(nullptr, testing_CurrentPage()));
  ExpectOneErrorNaming((fs::current_path() / "chars.pcx").string(), EISDIR);
  EXPECT_EQ(testing_CurrentPage().char_map_modified, 1);
}

// Yes to the character map question at closing with a save that fails keeps the editor open
// (the painted map is not lost) and the box names the file, or the terrain that names none.
TEST_F(SaveReportTest, AFailedCharMapSaveAtClosingKeepsTheEditorOpen) {
  struct CASE {
    const char* detail_map;
    std::string error;
  };
  const CASE cases[] = {
      {"chars.pcx", "Cannot write " + (fs::current_path() / "chars.pcx").string() + "\n(" +
                        std::strerror(EISDIR) + ")"},
      {"",
       "The terrain valley names no character map file, so its character map cannot be "
       "saved."},
  };
  fs::create_directory(dir / "chars.pcx");
  str_Copy(testing_CurrentPage().info.terrain, "valley");
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.detail_map);
    headless_ClearMessages();
    str_Copy(testing_CurrentPage().terrain.desc.detail_map, c.detail_map);
    headless_PushAnswer(PLAT_IDNO);   // save page 1?
    headless_PushAnswer(PLAT_IDYES);  // save the character map?
    EXPECT_FALSE(file_OnClose(nullptr));
    ASSERT_EQ(headless_Messages().size(), 3u);
    EXPECT_EQ(headless_Messages()[2].caption, "Error");
    EXPECT_EQ(headless_Messages()[2].text, c.error);
    EXPECT_EQ(testing_CurrentPage().char_map_modified, 1);
  }
}

// The saves that work show nothing, but the export and the character map save say where they
// wrote.
TEST_F(SaveReportTest, SavesThatWorkShowOnlyWhereTheExportAndTheCharacterMapWent) {
  std::string mis = (dir / "target.mis").string();
  std::string bin = (dir / "target.bin").string();
  headless_PushFileAnswer(mis);
  EXPECT_TRUE(file_CmdSaveAs(nullptr, testing_CurrentPage()));
  EXPECT_STREQ(testing_CurrentPage().info.file_path, mis.c_str());
  headless_PushFileAnswer(bin);
  EXPECT_TRUE(file_CmdExport(nullptr));
  ASSERT_EQ(headless_Messages().size(), 1u);
  EXPECT_EQ(headless_Messages()[0].text, "The binary mission was written to " + bin + ".");
  EXPECT_EQ(headless_Messages()[0].flags, PLAT_MB_OK | PLAT_MB_ICONINFORMATION);
  headless_ClearMessages();
  EXPECT_TRUE(file_CmdSaveCharMap(nullptr, testing_CurrentPage()));
  EXPECT_EQ(testing_CurrentPage().char_map_modified, 0);
  ASSERT_EQ(headless_Messages().size(), 1u);
  EXPECT_EQ(headless_Messages()[0].text,
            "The character map was saved to " + (fs::current_path() / "chars.pcx").string() + ".");
  EXPECT_EQ(headless_Messages()[0].flags, PLAT_MB_OK | PLAT_MB_ICONINFORMATION);
  EXPECT_GT(fs::file_size(mis), 0u);
  EXPECT_GT(fs::file_size(bin), 0u);
  EXPECT_GT(fs::file_size(dir / "chars.pcx"), 0u);
}

// A disk that fills up during the write (a file size limit in a child): each command reports
// the failure once and the previous file stays.
TEST_F(SaveReportTest, FullDiskIsReportedAndKeepsThePreviousFile) {
  std::string mis = (dir / "target.mis").string();
  std::string bin = (dir / "target.bin").string();
  for (const std::string& path : {mis, bin, (dir / "chars.pcx").string()})
    test::WriteText(path, kPrevious);
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    int failures = 0;
    headless_PushFileAnswer(mis);
    failures += !file_CmdSave(nullptr, testing_CurrentPage());
    headless_PushFileAnswer(bin);
    failures += !file_CmdExport(nullptr);
    failures += !file_CmdSaveCharMap(nullptr, testing_CurrentPage());
    bool reported = headless_Messages().size() == 3;
    for (const auto& m : headless_Messages())
      reported = reported && m.caption == "Error" && m.text.ends_with("(File too large)");
    _exit(failures == 3 && reported ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a save did not fail or was not reported once";
  EXPECT_EQ(test::ReadText(mis), kPrevious);
  EXPECT_EQ(test::ReadText(bin), kPrevious);
  EXPECT_EQ(test::ReadText(dir / "chars.pcx"), kPrevious);
}

// Save As over a file the user may not write, and into a pipe no program reads from: each is
// refused at once with one box that gives the reason, and the page keeps its path. Each runs
// in a child (as root, as the user nobody, whom a root-owned 0444 file refuses; the kernel lets
// root write it), which an alarm ends should the save wait.
TEST_F(SaveReportTest, SaveOverAFileTheUserMayNotWriteOrIntoAPipeWithoutReaderIsRefused) {
  struct CASE {
    const char* what;
    bool fifo;
    std::string reason;
  };
  const CASE cases[] = {
      {"read-only file", false, std::strerror(EACCES)},
      {"pipe without reader", true, "no program is reading from the pipe"},
  };
  ASSERT_EQ(chmod(dir.path.c_str(), 0777), 0);  // the folder would let the rename through
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = (dir / "target.mis").string();
    std::error_code ec;
    fs::remove(target, ec);
    if (c.fifo) {
      ASSERT_EQ(mkfifo(target.c_str(), 0666), 0);
      ASSERT_EQ(chmod(target.c_str(), 0666), 0);  // the child may write it, whatever the umask
    } else {
      test::WriteText(target, kPrevious);
      ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    }
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      alarm(30);
      if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
      headless_PushFileAnswer(target);
      bool saved = file_CmdSaveAs(nullptr, testing_CurrentPage());
      const auto& m = headless_Messages();
      bool reported = m.size() == 1 && m[0].caption == "Error" &&
                      m[0].text == "Cannot write " + target + "\n(" + c.reason + ")";
      bool kept = std::string(testing_CurrentPage().info.file_path) == "before.mis";
      _exit(!saved && reported && kept ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the save waited (ended by the alarm)";
    if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "running as root without the right to become nobody";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save was not refused with its reason in one box";
    if (!c.fifo) {
      EXPECT_EQ(test::ReadText(target), kPrevious);
    } else {
      EXPECT_TRUE(fs::is_fifo(target));
    }
  }
}

// Each save of the editor, as the user starts it, saving into the file named target.
struct EDITOR_SAVE {
  const char* what;
  const char* target;
  std::function<bool(const std::string&)> run;
};

TEST_F(SaveReportTest, EverySaveWritesThroughALinkAndKeepsAPrivateFilePrivate) {
  const EDITOR_SAVE saves[] = {
      {"Save As", "target.mis",
       [](const std::string& path) {
         headless_PushFileAnswer(path);
         return file_CmdSaveAs(nullptr, testing_CurrentPage());
       }},
      {"Save", "own.mis",
       [](const std::string& path) {
         str_Copy(testing_CurrentPage().info.file_path, path);
         return file_CmdSave(nullptr, testing_CurrentPage());
       }},
      {"Export", "target.bin",
       [](const std::string& path) {
         headless_PushFileAnswer(path);
         return file_CmdExport(nullptr);
       }},
      {"character map", "chars.pcx",
       [](const std::string&) { return file_CmdSaveCharMap(nullptr, testing_CurrentPage()); }},
      {"group listing", "groups.txt",
       [](const std::string& path) {
         headless_PushDialogScript([&](PLAT_WINDOW d) {
           headless_PushFileAnswer(path);
           headless_Command(d, GROUPS_ID_PRINT);
           headless_Command(d, PLAT_ID_OK);
         });
         return groups_Run(nullptr, testing_CurrentPage()) == PLAT_IDOK;
       }},
      {"string dump", "strings.txt",
       [](const std::string& path) { return shell_DumpStrings(text_UiTable(), path.c_str()); }},
  };
  fs::create_directory(dir / "real");
  for (const EDITOR_SAVE& save : saves) {
    SCOPED_TRACE(save.what);
    headless_ClearMessages();
    const fs::path real = dir / "real" / save.target;
    test::WriteText(real, kPrevious);
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(fs::path("real") / save.target, dir / save.target);
    EXPECT_TRUE(save.run((dir / save.target).string()));
    for (const HEADLESS_MESSAGE& m : headless_Messages())  // no error: at most where it went
      EXPECT_EQ(m.flags, PLAT_MB_OK | PLAT_MB_ICONINFORMATION) << m.text;
    EXPECT_TRUE(fs::is_symlink(dir / save.target));
    EXPECT_NE(test::ReadText(real), kPrevious);
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(test::CountSaveTemporaries(dir / "real"), 0);
  }
}

}  // namespace
