// save_report_test.cpp -- the editor tells the user when a save fails: File Save, Export and
// the character map save each show one error box naming the file, keep the page's state (its
// path, its changed mark) and leave the previous file on disk as it was; a save that works
// shows nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "foundation/format.h"
#include "foundation/texttable.h"
#include "gamedata/terrain.h"
#include "mission/itemedit.h"
#include "mission/mission.h"
#include "platform/headless/headless.h"
#include "shell/filecmds.h"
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
                                                   {"ERROR_NAMETOOLONG", "Name too long", 3}}}};
    text_SetUiTable(table_FromBytes(table_Build(sections)));
    mission_InitRecords();
    old_dir = fs::current_path();
    fs::current_path(dir.path);  // the character map's name is relative and short
    MISSION& page = mission_CurrentPage();
    for (int i = 0; i < 300; ++i) ASSERT_GE(edit_InsertItem(page, 6005, i * 256, i * 512, 0), 0);
    ASSERT_TRUE(terrain_CharMapMut(page.terrain));
    str_Copy(page.terrain.desc.detail_map, "chars.pcx");
    page.char_map_modified = 1;
    str_Copy(page.info.file_path, "before.mis");
  }
  void TearDown() override {
    fs::current_path(old_dir);
    mission_InitRecords();
    text_SetUiTable(nullptr);
    headless_Reset();
  }

  // The one message box shown, or a failure when there was not exactly one.
  void ExpectOneErrorNaming(const std::string& path) {
    const auto& messages = headless_Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Error");
    EXPECT_EQ(messages[0].text, "Cannot write " + path);
  }

  test::TempDir dir;
  fs::path old_dir;
};

TEST_F(SaveReportTest, SaveIntoAFolderIsReportedAndKeepsThePath) {
  std::string target = (dir / "target.mis").string();
  fs::create_directory(target);
  headless_PushFileAnswer(target);
  EXPECT_FALSE(file_CmdSaveAs(nullptr, mission_CurrentPage()));
  ExpectOneErrorNaming(target);
  EXPECT_STREQ(mission_CurrentPage().info.file_path, "before.mis");
  EXPECT_TRUE(fs::is_directory(target));
}

TEST_F(SaveReportTest, ExportIntoAFolderIsReported) {
  std::string target = (dir / "target.bin").string();
  fs::create_directory(target);
  headless_PushFileAnswer(target);
  EXPECT_FALSE(file_CmdExport(nullptr));
  ExpectOneErrorNaming(target);
  EXPECT_TRUE(fs::is_directory(target));
}

TEST_F(SaveReportTest, CharMapSaveIntoAFolderIsReportedAndStaysChanged) {
  fs::create_directory(dir / "chars.pcx");
  EXPECT_FALSE(file_CmdSaveCharMap(nullptr, mission_CurrentPage()));
  ExpectOneErrorNaming("chars.pcx");
  EXPECT_EQ(mission_CurrentPage().char_map_modified, 1);
}

TEST_F(SaveReportTest, SavesThatWorkShowNothing) {
  std::string mis = (dir / "target.mis").string();
  std::string bin = (dir / "target.bin").string();
  headless_PushFileAnswer(mis);
  EXPECT_TRUE(file_CmdSaveAs(nullptr, mission_CurrentPage()));
  EXPECT_STREQ(mission_CurrentPage().info.file_path, mis.c_str());
  headless_PushFileAnswer(bin);
  EXPECT_TRUE(file_CmdExport(nullptr));
  EXPECT_TRUE(file_CmdSaveCharMap(nullptr, mission_CurrentPage()));
  EXPECT_EQ(mission_CurrentPage().char_map_modified, 0);
  EXPECT_TRUE(headless_Messages().empty());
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
    failures += !file_CmdSave(nullptr, mission_CurrentPage());
    headless_PushFileAnswer(bin);
    failures += !file_CmdExport(nullptr);
    failures += !file_CmdSaveCharMap(nullptr, mission_CurrentPage());
    bool reported = headless_Messages().size() == 3;
    for (const auto& m : headless_Messages()) reported = reported && m.caption == "Error";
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

}  // namespace
