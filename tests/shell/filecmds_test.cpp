// The file commands: the name check of Save, the title, saves and their failures, backups and
// the closing questions.
#include "shell/filecmds.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/format.h"
#include "mission/charmap.h"
#include "mission/testing.h"
#include "missionfiles/export.h"
#include "shell/commands.h"
#include "shell/recovery.h"
#include "tests/shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string title() { return headless_WindowText(plat_MainWindow()); }

TEST(FileCommands, NameLengthCheck) {
  struct CASE {
    std::string name;
    bool ok;
  } cases[] = {
      {std::string(27, 'a') + ".mis", true},   // 31 characters with a dot
      {std::string(28, 'a') + ".mis", false},  // 32
      {std::string(27, 'b'), true},            // no dot: 27
      {std::string(28, 'b'), false},           // 28
      {"/some/long/folder/name/that/does/not/count/x.mis", true},
      {"C:\\folder\\" + std::string(28, 'c') + ".mis", false},
  };
  for (const CASE& c : cases) EXPECT_EQ(file_NameLengthOk(c.name.c_str()), c.ok) << c.name;
}

TEST(FileCommands, SaveAsksAgainWhileTheNameIsTooLong) {
  fixture::Shell();
  test::TempDir tmp;
  MISSION& page = testing_CurrentPage();
  fixture::AddItem(page, 2001, 0, 0);
  std::string good = (tmp / "ok.mis").string();
  headless_PushFileAnswer((tmp / (std::string(28, 'a') + ".mis")).string());
  headless_PushFileAnswer(good);
  EXPECT_TRUE(file_CmdSave(plat_MainWindow(), page));
  ASSERT_EQ(headless_Messages().size(), 1u);
  EXPECT_EQ(headless_Messages()[0].text, "Name too long");
  EXPECT_EQ(headless_Messages()[0].caption, "Error");
  EXPECT_EQ(headless_FileRequests().size(), 2u);
  EXPECT_TRUE(headless_FileRequests()[0].save);
  EXPECT_EQ(headless_FileRequests()[0].pattern, "*.mis");
  EXPECT_EQ(headless_FileRequests()[0].default_ext, "mis");
  EXPECT_TRUE(fs::exists(good));
  EXPECT_FALSE(fs::exists(good + ".tmp~"));
  EXPECT_EQ(std::string(page.info.file_path), good);
}

TEST(FileCommands, AFailedSaveIsReportedAndKeepsThePath) {
  fixture::Shell();
  test::TempDir tmp;
  MISSION& page = testing_CurrentPage();
  str_Copy(page.info.file_path, "before.mis");
  std::string bad = (tmp / "no-such-folder" / "x.mis").string();
  headless_PushFileAnswer(bad);
  EXPECT_FALSE(file_CmdSaveAs(plat_MainWindow(), page));
  ASSERT_EQ(headless_Messages().size(), 1u);
  EXPECT_NE(headless_Messages()[0].text.find("x.mis"), std::string::npos);
  EXPECT_EQ(headless_Messages()[0].caption, "Error");
  EXPECT_STREQ(page.info.file_path, "before.mis");
  headless_PushFileAnswer("");
  EXPECT_FALSE(file_CmdSaveAs(plat_MainWindow(), page));  // cancelled: nothing shown
  EXPECT_EQ(headless_Messages().size(), 1u);
  // Save to a file of its own that cannot be written: the same box, nothing asked
  str_Copy(page.info.file_path, bad);
  size_t asked = headless_FileRequests().size();
  EXPECT_FALSE(file_CmdSave(plat_MainWindow(), page));
  EXPECT_EQ(headless_FileRequests().size(), asked);
  ASSERT_EQ(headless_Messages().size(), 2u);
  EXPECT_NE(headless_Messages()[1].text.find("x.mis"), std::string::npos);
}

TEST(FileCommands, SaveWritesToThePagesFileWithoutAskingOnceItWasReadWhole) {
  fixture::Shell();
  test::TempDir tmp;
  const std::string whole = (tmp / "whole.mis").string(), half = (tmp / "half.mis").string();
  test::WriteText(whole, "begin general_information\n  num_items 0\nend\n");
  test::WriteText(half, "begin general_information\n  num_items 0\n");  // cut short
  struct CASE {
    std::string path;
    bool asks;
  } cases[] = {{whole, false}, {half, true}, {(tmp / "new.mis").string(), false}};
  for (const CASE& c : cases) {
    ASSERT_TRUE(file_OpenPath(plat_MainWindow(), 1, c.path.c_str()));
    MISSION& page = *testing_Page(1);
    EXPECT_EQ(std::string(page.info.file_path), c.path);
    fixture::AddItem(page, 2001, 0, 0);
    size_t asked = headless_FileRequests().size();
    const std::string elsewhere = (tmp / "elsewhere.mis").string();
    if (c.asks) headless_PushFileAnswer(elsewhere);
    EXPECT_TRUE(file_CmdSave(plat_MainWindow(), page)) << c.path;
    EXPECT_EQ(headless_FileRequests().size() - asked, c.asks ? 1u : 0u) << c.path;
    const std::string written = c.asks ? elsewhere : c.path;
    EXPECT_NE(test::ReadText(written).find("end item"), std::string::npos) << c.path;
    EXPECT_EQ(std::string(page.info.file_path), written);
    headless_ClearDialogs();
    fs::remove(elsewhere);
  }
  // page 2 was opened into: the title still names page 1's file
  EXPECT_EQ(title(), "Sample Mission Editor 1.93a");
}

TEST(FileCommands, TitleShowsTheFileAndExportLeavesIt) {
  fixture::Shell();
  EXPECT_EQ(title(), "Sample Mission Editor 1.93a");
  test::TempDir tmp;
  MISSION& page = testing_CurrentPage();
  fixture::AddItem(page, 2001, 0, 0);
  std::string path = (tmp / "m.mis").string();
  headless_PushFileAnswer(path);
  shell_Command(CMD_FILE_SAVE);
  EXPECT_EQ(title(), "Sample Mission Editor 1.93a - " + path);
  headless_PushFileAnswer((tmp / "m.bms").string());
  shell_Command(CMD_FILE_EXPORT);
  EXPECT_TRUE(fs::exists(tmp / "m.bms"));
  EXPECT_EQ(headless_FileRequests().back().pattern, "*.bms");
  EXPECT_EQ(headless_FileRequests().back().title, "Export");  // titled as its command
  EXPECT_EQ(title(), "Sample Mission Editor 1.93a - " + path);
  EXPECT_EQ(std::string(page.info.file_path), path);
  shell_Command(CMD_FILE_CLEAR);  // Clear
  EXPECT_EQ(title(), "Sample Mission Editor 1.93a");
  EXPECT_EQ(page.item_count, 0);
}

// A name that does not exist, from File Open or the command line, starts a new mission that
// Save writes there without asking; the title says it is a new file until then.
TEST(FileCommands, OpeningANameThatDoesNotExistStartsANewMissionUnderIt) {
  for (bool command_line : {false, true}) {
    SCOPED_TRACE(command_line ? "command line" : "File Open");
    fixture::Shell();
    test::TempDir tmp;
    MISSION& page = testing_CurrentPage();
    std::string path = (tmp / "new.mis").string();
    if (command_line) {
      SHELL_ARGS a;
      a.pages[0] = path;
      a.page_count = 1;
      shell_OpenPageArgs(a);
    } else {
      fixture::AddItem(page, 2001, 0, 0);
      headless_PushAnswer(PLAT_IDNO);  // the inserted item is not saved: discard it
      headless_PushFileAnswer(path);
      shell_Command(CMD_FILE_OPEN);
      EXPECT_FALSE(headless_FileRequests().back().save);
      headless_ClearMessages();
    }
    EXPECT_EQ(page.item_count, 0);
    EXPECT_EQ(std::string(page.info.file_path), path);
    EXPECT_EQ(title(), "Sample Mission Editor 1.93a - " + path + " (new file)");
    EXPECT_TRUE(headless_Messages().empty());
    // the open starts a fresh history: Ctrl+Z has nothing to take back and the name stays
    headless_Key(plat_MainWindow(), 'Z', PLAT_MOD_CTRL);
    EXPECT_EQ(title(), "Sample Mission Editor 1.93a - " + path + " (new file)");
    fixture::AddItem(page, 2001, 0, 0);
    shell_Command(CMD_GRID_VIEW);  // any command refreshes the title after the edit
    EXPECT_EQ(title(), "Sample Mission Editor 1.93a - " + path + "* (new file)");
    const size_t asked = headless_FileRequests().size();
    headless_Key(plat_MainWindow(), 'S', PLAT_MOD_CTRL);
    EXPECT_EQ(headless_FileRequests().size(), asked);
    EXPECT_NE(test::ReadText(path).find("end item"), std::string::npos);
    EXPECT_EQ(title(), "Sample Mission Editor 1.93a - " + path);
  }
}

// The ten-minute backups go under the state folder, named after the page (in "untitled") or its
// file, a few generations each, and never into the current (game data) folder.
TEST(FileCommands, BackupsWriteOnlyPagesWithItems) {
  fixture::Shell();
  test::TempDir tmp;
  test::InDir cwd(tmp.path);
  test::StateHome state;
  fixture::AddItem(*testing_Page(1), 2001, 0, 0);
  headless_Send(plat_MainWindow(), PLAT_MSG_TIMER, SHELL_BACKUP_TIMER);
  const fs::path first = recovery_BackupPath(0, 1), second = recovery_BackupPath(1, 1);
  EXPECT_EQ(first.parent_path(), state.dir / "missioned" / "backups" / "untitled");
  EXPECT_FALSE(fs::exists(first));
  EXPECT_TRUE(fs::exists(second));
  EXPECT_TRUE(fs::is_empty(tmp.path));
  EXPECT_TRUE(headless_Messages().empty());
  EXPECT_STREQ(testing_Page(1)->info.file_path, "");
  fixture::AddItem(*testing_Page(0), 2001, 0, 0);
  file_OnBackupTimer();
  EXPECT_TRUE(fs::exists(first));
  // A page unchanged since its last backup is skipped.
  fs::remove(first);
  file_OnBackupTimer();
  EXPECT_FALSE(fs::exists(first));
  fixture::AddItem(*testing_Page(0), 2001, 0, 0);
  file_OnBackupTimer();
  EXPECT_TRUE(fs::exists(first));
}

// Open and Clear over unsaved work ask first: Yes saves, No discards, Cancel stays. With
// nothing unsaved they ask nothing. The title carries an asterisk while work is unsaved.
TEST(FileCommands, OpenAndClearOverUnsavedWorkAsk) {
  struct CASE {
    int command;
    int answer;           // 0: nothing unsaved, no question
    const char* save_as;  // the save dialog's answer after Yes
    bool goes_on;         // the page was replaced
  } cases[] = {
      {CMD_FILE_OPEN, PLAT_IDCANCEL, nullptr, false},
      {CMD_FILE_OPEN, PLAT_IDNO, nullptr, true},
      {CMD_FILE_OPEN, PLAT_IDYES, "saved.mis", true},
      {CMD_FILE_OPEN, PLAT_IDYES, "", false},
      {CMD_FILE_CLEAR, PLAT_IDCANCEL, nullptr, false},
      {CMD_FILE_CLEAR, PLAT_IDNO, nullptr, true},
      {CMD_FILE_OPEN, 0, nullptr, true},
      {CMD_FILE_CLEAR, 0, nullptr, true},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(std::to_string(c.command) + " " + std::to_string(c.answer));
    fixture::Shell();
    test::TempDir tmp;
    MISSION& page = testing_CurrentPage();
    if (c.answer) {
      fixture::AddItem(page, 2001, 0, 0);
      headless_PushAnswer(c.answer);
    }
    if (c.save_as) headless_PushFileAnswer(*c.save_as ? (tmp / c.save_as).string() : "");
    std::string other = (tmp / "other.mis").string();
    test::WriteText(other, "begin general_information\n  name \"B\"\nend general_information\n");
    if (c.command == CMD_FILE_OPEN) headless_PushFileAnswer(other);
    shell_Command(c.command);
    EXPECT_EQ(headless_Messages().size(), c.answer ? 1u : 0u);
    if (c.answer) {
      EXPECT_EQ(headless_Messages()[0].text, "This page has unsaved changes. Save them first?");
    }
    EXPECT_EQ(page.item_count == 0, c.goes_on);
    if (c.save_as && *c.save_as) {
      EXPECT_TRUE(fs::exists(tmp / c.save_as));
    }
    EXPECT_EQ(title().back() == '*', !c.goes_on);  // an opened or cleared page is unmodified
  }
}

// A painted character map is unsaved work of its page: the title carries the asterisk, and Open
// and Clear, which replace the terrain, ask whether to save it first (Cancel stays).
TEST(FileCommands, APaintedCharacterMapMarksThePageAndIsAskedAboutBeforeClear) {
  fixture::Shell();
  MISSION& page = testing_CurrentPage();
  charmap_PaintLine(page, 0, 0, 0, 0, 7, 1);
  shell_Command(CMD_GRID_VIEW);
  EXPECT_EQ(title(), "Sample Mission Editor 1.93a*");
  for (int answer : {PLAT_IDCANCEL, PLAT_IDNO}) {
    headless_ClearMessages();
    headless_PushAnswer(answer);
    shell_Command(CMD_FILE_CLEAR);
    ASSERT_EQ(headless_Messages().size(), 1u);
    EXPECT_EQ(headless_Messages()[0].text,
              "The character map of this page was painted. Save it first?");
    EXPECT_EQ(page.char_map_modified, answer == PLAT_IDCANCEL ? 1 : 0);
  }
  EXPECT_EQ(title(), "Sample Mission Editor 1.93a");
}

// Character Map > Save on a page without a terrain says so, in place of naming an empty terrain.
TEST(FileCommands, SavingTheCharacterMapOfAPageWithoutATerrainSaysThereIsNone) {
  fixture::Shell();
  shell_Command(CMD_CHARMAP_SAVE);
  ASSERT_EQ(headless_Messages().size(), 1u);
  EXPECT_EQ(headless_Messages()[0].text,
            "This page has no terrain, so it has no character map to save. Choose a terrain in "
            "the general information.");
  EXPECT_EQ(headless_Messages()[0].caption, "Error");
}

// Undo and Redo in the Edit menu name the step and are greyed out while there is none; Ctrl+Z,
// Ctrl+Y and Ctrl+Shift+Z reach them.
TEST(FileCommands, UndoAndRedoFromTheMenuAndTheKeys) {
  fixture::Shell();
  PLAT_MENU m = shell_Menus().main;
  auto text = [&](int command) {
    char buf[128];
    plat_MenuGetItemText(m, command, buf, sizeof buf);
    return std::string(buf);
  };
  EXPECT_EQ(text(CMD_EDIT_UNDO), "&Undo\tCtrl+Z");
  EXPECT_EQ(plat_MenuIsItemEnabled(m, CMD_EDIT_UNDO), 0);
  EXPECT_EQ(plat_MenuIsItemEnabled(m, CMD_EDIT_REDO), 0);
  MISSION& page = testing_CurrentPage();
  for (int i = 0; i < 3; ++i) fixture::AddItem(page, 2001, i * 256, 0);
  sel_Add(page, 0);
  sel_Add(page, 2);
  shell_Command(CMD_EDIT_DELETE);
  EXPECT_EQ(page.item_count, 1);
  EXPECT_EQ(text(CMD_EDIT_UNDO), "&Undo Delete 2 items\tCtrl+Z");
  EXPECT_EQ(title(), "Sample Mission Editor 1.93a*");
  EXPECT_EQ(plat_MenuIsItemEnabled(m, CMD_EDIT_UNDO), 1);
  headless_Key(plat_MainWindow(), 'Z', PLAT_MOD_CTRL);
  EXPECT_EQ(page.item_count, 3);
  EXPECT_EQ(text(CMD_EDIT_REDO), "Red&o Delete 2 items\tCtrl+Y");
  EXPECT_EQ(text(CMD_EDIT_UNDO), "&Undo Insert item\tCtrl+Z");
  headless_Key(plat_MainWindow(), 'Y', PLAT_MOD_CTRL);
  EXPECT_EQ(page.item_count, 1);
  shell_Command(CMD_EDIT_UNDO);
  headless_Key(plat_MainWindow(), 'Z', PLAT_MOD_CTRL | PLAT_MOD_SHIFT);
  EXPECT_EQ(page.item_count, 1);
  EXPECT_EQ(plat_MenuIsItemEnabled(m, CMD_EDIT_REDO), 0);
  // Each page has its own history.
  shell_Command(CMD_PAGE_2);
  EXPECT_EQ(plat_MenuIsItemEnabled(m, CMD_EDIT_UNDO), 0);
}

TEST(FileCommands, ClosingWithNothingToSaveAsksNothing) {
  fixture::Shell();
  EXPECT_TRUE(file_OnClose(plat_MainWindow()));
  EXPECT_TRUE(headless_Messages().empty());
}

TEST(FileCommands, ClosingQuestions) {
  struct CASE {
    bool page1, page2, charmap;
    std::vector<int> answers;
    std::vector<std::string> files;  // answers of the save dialogs ("" cancels)
    bool closes;
    std::vector<std::string> asked;
  } cases[] = {
      // Cancel to page 1 stays open and asks nothing more.
      {true, true, true, {PLAT_IDCANCEL}, {}, false, {"Save page 1?"}},
      // Yes, then the save dialog cancelled: stays open.
      {true, false, false, {PLAT_IDYES}, {""}, false, {"Save page 1?"}},
      // No to both pages, No to the character map.
      {true,
       true,
       true,
       {PLAT_IDNO, PLAT_IDNO, PLAT_IDNO},
       {},
       true,
       {"Save page 1?", "Save page 2?", "Save the character map?"}},
      // Page 2 alone is offered too; Cancel there stays open.
      {false, true, false, {PLAT_IDCANCEL}, {}, false, {"Save page 2?"}},
      // Only a painted character map.
      {false, false, true, {PLAT_IDCANCEL}, {}, false, {"Save the character map?"}},
  };
  for (const CASE& c : cases) {
    fixture::Shell();
    if (c.page1) fixture::AddItem(*testing_Page(0), 2001, 0, 0);
    if (c.page2) fixture::AddItem(*testing_Page(1), 2001, 0, 0);
    if (c.charmap) testing_Page(0)->char_map_modified = 1;
    for (int a : c.answers) headless_PushAnswer(a);
    for (const std::string& f : c.files) headless_PushFileAnswer(f);
    EXPECT_EQ(file_OnClose(plat_MainWindow()), c.closes);
    std::vector<std::string> asked;
    for (const HEADLESS_MESSAGE& m : headless_Messages()) {
      asked.push_back(m.text);
      EXPECT_EQ(m.caption, "Exit");
      EXPECT_EQ(m.flags, PLAT_MB_YESNOCANCEL | PLAT_MB_ICONQUESTION);
    }
    EXPECT_EQ(asked, c.asked);
  }
}

// A page is offered for saving at closing only while it has unsaved changes: not right after it
// was saved, nor when it was opened and left unchanged.
TEST(FileCommands, TheClosingQuestionComesOnlyForUnsavedChanges) {
  fixture::Shell();
  test::TempDir tmp;
  const std::string path = (tmp / "m.mis").string();
  test::WriteText(path,
                  "begin general_information\n  num_items 1\nend general_information\n"
                  "begin item 0\n  type_id 2001\nend item\n");
  ASSERT_TRUE(file_OpenPath(plat_MainWindow(), 0, path.c_str()));
  ASSERT_EQ(testing_CurrentPage().item_count, 1);
  headless_ClearMessages();
  EXPECT_TRUE(file_OnClose(plat_MainWindow()));  // opened, unchanged
  EXPECT_TRUE(headless_Messages().empty());
  fixture::AddItem(testing_CurrentPage(), 2001, 256, 0);
  headless_PushAnswer(PLAT_IDCANCEL);
  EXPECT_FALSE(file_OnClose(plat_MainWindow()));  // changed: asked
  ASSERT_EQ(headless_Messages().size(), 1u);
  EXPECT_EQ(headless_Messages()[0].text, "Save page 1?");
  headless_Key(plat_MainWindow(), 'S', PLAT_MOD_CTRL);
  headless_ClearMessages();
  EXPECT_TRUE(file_OnClose(plat_MainWindow()));  // right after the save
  EXPECT_TRUE(headless_Messages().empty());
}

TEST(FileCommands, ExitClosesAtOnceWhenThereIsNothingToSave) {
  fixture::Shell();
  PLAT_WINDOW main = plat_MainWindow();
  shell_Command(CMD_FILE_EXIT);
  EXPECT_FALSE(headless_IsOpen(main));
  EXPECT_TRUE(headless_Messages().empty());
  int code = -1;
  EXPECT_TRUE(headless_QuitPosted(&code));
  EXPECT_EQ(code, 0);
}

}  // namespace

// A mission cut short inside a block gives no line error; Open says so and keeps the items read,
// which Save then writes, and no empty ones. A file whose blocks are all closed (the parser's
// own box covers a bad line) and a missing file say nothing more.
TEST(FileCommands, OpenWarnsAboutAMissionCutShort) {
  test::TempDir tmp;
  const std::string whole =
      "begin general_information\n  name \"A\"\n  num_items 3\nend general_information\n"
      "begin briefing\n  brief \"x\"\nendbriefing\n"
      "begin item 0\n  type_id 2001\nend item\nbegin item 1\n  type_id 3001\nend item\n"
      "begin item 2\n  type_id 2001\nend item\n";
  fixture::Shell();
  std::string path = (tmp / "cut.mis").string();
  test::WriteText(path, whole.substr(0, whole.rfind("end item")));
  headless_PushFileAnswer(path);
  shell_Command(CMD_FILE_OPEN);
  ASSERT_EQ(headless_Messages().size(), 1u);
  EXPECT_EQ(headless_Messages()[0].text,
            "The mission " + path +
                " ends inside an open block: it may be cut short. What was read is shown: 2 of "
                "the 3 items it states.");
  EXPECT_EQ(std::string(testing_CurrentPage().info.file_path), path);
  ASSERT_EQ(testing_CurrentPage().item_count, 2);
  EXPECT_EQ(testing_CurrentPage().items[1].kind, ITEM_KIND_PERSON);
  std::string saved = (tmp / "saved.mis").string();
  headless_PushFileAnswer(saved);
  ASSERT_TRUE(file_CmdSave(nullptr, testing_CurrentPage()));
  std::string text = test::ReadText(saved);
  size_t blocks = 0;
  for (size_t at = text.find("begin item"); at != std::string::npos;
       at = text.find("begin item", at + 1))
    ++blocks;
  EXPECT_EQ(blocks, 2u);

  headless_ClearMessages();
  headless_PushFileAnswer((tmp / "missing.mis").string());
  shell_Command(CMD_FILE_OPEN);
  EXPECT_TRUE(headless_Messages().empty());
}

// A file that is not a metafile (NUL bytes, a folder) is said so and read as nothing; Save then
// asks for a name instead of writing the empty page over it.
TEST(FileCommands, OpenSaysAFileIsNotAMetafileAndSaveAsksForAName) {
  test::TempDir tmp;
  fixture::Shell();
  const std::string nul = (tmp / "nul.mis").string(), folder = (tmp / "folder.mis").string();
  test::WriteFile(nul, std::vector<uint8_t>(4096, 0));
  fs::create_directory(folder);
  for (const std::string& path : {nul, folder}) {
    headless_ClearMessages();
    headless_PushFileAnswer(path);
    shell_Command(CMD_FILE_OPEN);
    ASSERT_EQ(headless_Messages().size(), 1u) << path;
    EXPECT_NE(headless_Messages()[0].text.find(path), std::string::npos);
    EXPECT_EQ(testing_CurrentPage().item_count, 0);
    size_t asked = headless_FileRequests().size();
    headless_PushFileAnswer((tmp / "other.mis").string());
    EXPECT_TRUE(file_CmdSave(plat_MainWindow(), testing_CurrentPage()));
    EXPECT_EQ(headless_FileRequests().size() - asked, 1u) << path;
  }
  EXPECT_EQ(test::ReadFile(nul), std::vector<uint8_t>(4096, 0));
  EXPECT_TRUE(fs::is_directory(folder));
}

// A mission that is there but cannot be read (no permission, a link that loops, a path through a
// file) is said so with the system's reason by every way of opening it: File Open, the command
// line, a drop and Recent Files. Save then asks for a name, so the empty page cannot replace
// the file. (Root reads a file of mode 000, so that case runs only for other users.)
TEST(FileCommands, AMissionThatCannotBeReadIsSaidSoAndNotWrittenOver) {
  test::TempDir tmp;
  const std::string text = "begin general_information\n  name \"Kept\"\nend general_information\n";
  struct CASE {
    const char* name;
    const char* reason;
    bool regular;  // a regular file there: Recent Files opens it too
  } cases[] = {
      {"locked.mis", "Permission denied", true},
      {"loop.mis", "Too many levels of symbolic links", false},
      {"plain.txt/m.mis", "Not a directory", false},
  };
  test::WriteText(tmp / "locked.mis", text);
  fs::permissions(tmp / "locked.mis", fs::perms::none);
  fs::create_symlink("loop.mis", tmp / "loop.mis");
  test::WriteText(tmp / "plain.txt", text);
  enum { BY_MENU, BY_COMMAND_LINE, BY_DROP, BY_RECENT };
  for (const CASE& c : cases) {
    if (c.regular && geteuid() == 0) continue;
    const std::string path = (tmp / c.name).string();
    for (int way : {BY_MENU, BY_COMMAND_LINE, BY_DROP, BY_RECENT}) {
      if (way == BY_RECENT && !c.regular) continue;
      SCOPED_TRACE(std::string(c.name) + " way " + std::to_string(way));
      fixture::Shell();
      switch (way) {
        case BY_MENU:
          headless_PushFileAnswer(path);
          shell_Command(CMD_FILE_OPEN);
          break;
        case BY_COMMAND_LINE: {
          SHELL_ARGS a;
          a.pages[0] = path;
          a.page_count = 1;
          shell_OpenPageArgs(a);
          break;
        }
        case BY_DROP:
          headless_Send(plat_MainWindow(), PLAT_MSG_DROPFILE,
                        reinterpret_cast<intptr_t>(path.c_str()));
          break;
        default:
          file_RecentAdd(path.c_str());
          shell_Command(CMD_FILE_RECENT_1);
          break;
      }
      ASSERT_EQ(headless_Messages().size(), 1u);
      EXPECT_EQ(headless_Messages()[0].text,
                "The file " + path + " could not be read: " + c.reason +
                    ". The page is empty; Save asks for a name.");
      EXPECT_EQ(headless_Messages()[0].flags, PLAT_MB_OK | PLAT_MB_ICONERROR);
      const size_t asked = headless_FileRequests().size();
      headless_PushFileAnswer("");  // Ctrl+S asks; the designer cancels
      headless_Key(plat_MainWindow(), 'S', PLAT_MOD_CTRL);
      EXPECT_EQ(headless_FileRequests().size(), asked + 1);
    }
  }
  fs::permissions(tmp / "locked.mis", fs::perms::owner_all);
  EXPECT_EQ(test::ReadText(tmp / "locked.mis"), text);
  EXPECT_EQ(test::ReadText(tmp / "plain.txt"), text);
}

// A mission naming a terrain that is not there opens, with a warning naming the terrain; a
// mission without a terrain opens silently.
TEST(FileCommands, OpenWarnsAboutAMissingTerrain) {
  fixture::Shell();
  test::TempDir tmp;
  std::string path = (tmp / "t.mis").string();
  test::WriteText(path,
                  "begin general_information\n  terrain nosuch.trn\nend general_information\n");
  headless_PushFileAnswer(path);
  shell_Command(CMD_FILE_OPEN);
  ASSERT_EQ(headless_Messages().size(), 1u);
  EXPECT_EQ(headless_Messages()[0].text,
            "The terrain nosuch.trn was not found. The map shows no terrain; choose another one "
            "in the general information.");
  EXPECT_STREQ(testing_CurrentPage().info.terrain, "nosuch.trn");

  headless_ClearMessages();
  test::WriteText(path, "begin general_information\n  name \"A\"\nend general_information\n");
  headless_PushFileAnswer(path);
  shell_Command(CMD_FILE_OPEN);
  EXPECT_TRUE(headless_Messages().empty());

  test::WriteText(tmp / "here.trn", "");
  test::InDir in(tmp.path);
  EXPECT_TRUE(file_TerrainFound("here.trn"));
  EXPECT_TRUE(file_TerrainFound("here"));
  EXPECT_FALSE(file_TerrainFound("nosuch.trn"));
}

// What the reader and the export writer report is shown in the main window's boxes: a rejected
// line of File Open as the parser's error, each overflowing category of Export as a warning.
TEST(FileCommands, ReportsOfTheReaderAndTheExportShowAsBoxes) {
  fixture::Shell();
  test::TempDir tmp;
  test::WriteText(tmp / "bad.mis", "begin item 0\nnonsense 1\nend\n");
  ASSERT_TRUE(file_OpenPath(plat_MainWindow(), 0, (tmp / "bad.mis").c_str()));
  ASSERT_EQ(headless_Messages().size(), 1u);
  EXPECT_EQ(headless_Messages()[0].owner, plat_MainWindow());
  EXPECT_EQ(headless_Messages()[0].caption, text_Get("Dialog Message", "ASCII_PARSE"));
  EXPECT_EQ(headless_Messages()[0].text.rfind(
                fmt_String(text_Get("Dialog Message", "BAD_LINE_NUMBER"), {2, "nonsense 1"}), 0),
            0u)
      << headless_Messages()[0].text;
  EXPECT_EQ(headless_Messages()[0].flags, PLAT_MB_OK | PLAT_MB_ICONERROR);

  fixture::Shell();
  for (int k = 0; k <= EXPORT_MAX_MARKERS; ++k)
    fixture::AddItem(testing_CurrentPage(), ITEM_TYPE_WAYPOINT_MARKER, k, 0);
  headless_PushFileAnswer((tmp / "many.bms").string());
  EXPECT_TRUE(file_CmdExport(plat_MainWindow()));
  ASSERT_EQ(headless_Messages().size(), 2u);  // the warning, then where the export went
  EXPECT_EQ(headless_Messages()[0].owner, plat_MainWindow());
  EXPECT_EQ(headless_Messages()[0].caption, text_Get("Dialog Message", "WARNING"));
  EXPECT_EQ(headless_Messages()[0].flags, PLAT_MB_OK | PLAT_MB_ICONWARNING);
}

// Save As and Export start where the page's file is and propose it (the export with its own
// extension); for a page without a file they start in the data's missions folder and propose
// the mission's name made a file name, or nothing when it has none.
TEST(FileCommands, SaveAsAndExportProposeThePagesFileOrTheMissionsName) {
  test::TempDir tmp;
  fs::create_directory(tmp / "missions");
  test::InDir in(tmp.path);
  const std::string missions = (fs::current_path() / "missions").string();
  struct CASE {
    const char* file;  // the page's file, "" for none
    const char* name;  // the mission's name
    std::string folder, save_as, exported;
  } cases[] = {
      {"", "Night Raid", missions, "Night Raid.mis", "Night Raid.bms"},
      {"", "a/b\\c\tend. ", missions, "a_b_c_end.mis", "a_b_c_end.bms"},
      {"", "An evening in the old river valley", missions, "An evening in the old river.mis",
       "An evening in the old river.bms"},
      {"", "", missions, "", ""},
      {"/work/m/patrol.mis", "Patrol", "", "/work/m/patrol.mis", "/work/m/patrol.bms"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    fixture::Shell();
    MISSION& page = testing_CurrentPage();
    str_Copy(page.info.file_path, c.file);
    str_Copy(page.info.name, c.name);
    shell_Command(CMD_FILE_SAVEAS);
    shell_Command(CMD_FILE_EXPORT);
    ASSERT_EQ(headless_FileRequests().size(), 2u);
    EXPECT_EQ(headless_FileRequests()[0].folder, c.folder);
    EXPECT_EQ(headless_FileRequests()[0].name, c.save_as);
    EXPECT_EQ(headless_FileRequests()[1].folder, c.folder);
    EXPECT_EQ(headless_FileRequests()[1].name, c.exported);
  }
  // without a missions folder they start where the dialog would
  fs::remove(tmp / "missions");
  fixture::Shell();
  shell_Command(CMD_FILE_SAVEAS);
  EXPECT_EQ(headless_FileRequests().back().folder, "");
}

// Export adds the extension of the binary pattern, so "patrol" becomes patrol.bms and never
// lands on the mission patrol.mis.
TEST(FileCommands, ExportAddsTheBinaryExtension) {
  struct CASE {
    const char* pattern;
    const char* want;
  } cases[] = {{"*.bms", "bms"}, {"*.BMS", "BMS"}, {"*.*", "mis"},   {"*.a;*.b", "mis"},
               {"*", "mis"},     {"", "mis"},      {nullptr, "mis"}, {"*.", "mis"}};
  for (const CASE& c : cases) {
    char ext[16] = "?";
    file_PatternExtension(c.pattern, "mis", ext, sizeof ext);
    EXPECT_STREQ(ext, c.want) << (c.pattern ? c.pattern : "(none)");
  }
  fixture::Shell();
  test::TempDir tmp;
  fixture::AddItem(testing_CurrentPage(), 2001, 0, 0);
  headless_PushFileAnswer((tmp / "patrol.bms").string());
  EXPECT_TRUE(file_CmdExport(plat_MainWindow()));
  ASSERT_EQ(headless_FileRequests().size(), 1u);
  EXPECT_EQ(headless_FileRequests()[0].pattern, "*.bms");
  EXPECT_EQ(headless_FileRequests()[0].default_ext, "bms");
}

// A page that becomes a new mission (Clear, Open) starts its character strip at character 0,
// scrolled to the start, while the other page's strip keeps its own.
TEST(FileCommands, ANewMissionResetsTheCharacterStrip) {
  const int commands[] = {134, 135};
  for (int command : commands) {
    SCOPED_TRACE(command);
    fixture::Shell();
    test::TempDir tmp;
    PLAT_WINDOW strip = strip_Open(0);
    ASSERT_NE(strip, nullptr);
    strip_State(0).strip_scroll = 9;
    strip_State(0).selected_char = 40;
    plat_SetScrollPos(strip, 9);
    strip_State(1).strip_scroll = 5;
    strip_State(1).selected_char = 7;
    headless_PushFileAnswer((tmp / "new.mis").string());
    shell_Command(command);
    EXPECT_EQ(strip_State(0).selected_char, 0);
    EXPECT_EQ(strip_State(0).strip_scroll, 0);
    EXPECT_EQ(headless_ScrollPos(strip), 0);
    EXPECT_EQ(strip_State(1).strip_scroll, 5);
    EXPECT_EQ(strip_State(1).selected_char, 7);
    strip_Close(0);
  }
}

// The export dialog's title is the export command's menu text as a title.
TEST(FileCommands, AMenuTextAsATitle) {
  const std::pair<const char*, const char*> cases[] = {
      {"&Export Binary Mission...", "Export Binary Mission"},
      {"Save &As...", "Save As"},
      {"Plain", "Plain"},
      {"", ""},
  };
  for (auto [text, title] : cases) {
    char out[64];
    file_CommandTitle(text, out, sizeof out);
    EXPECT_STREQ(out, title) << text;
  }
}
