// Scripts in the window on the headless backend: the console (a line runs on Return, variables
// last, Up and Down walk the history, errors shown), Tools > Run Script as one undo step, the
// Stop window of a long run, and the Tools > Scripts sub-menu following the script folder.
#include "shell/scripts.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "mission/undo.h"
#include "mission/testing.h"
#include "tests/shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

PLAT_MENU Menu() { return shell_Menus().main; }

// The text is read by command id, so it comes back as the menu holds it, with its & signs.
std::string ItemText(int command) {
  char buf[256];
  plat_MenuGetItemText(Menu(), command, buf, sizeof buf);
  return buf;
}

// Each test gets a script folder of its own under a fresh temporary data folder, and a page with
// two 3001 items and one 2001 item.
class Scripts : public ::testing::Test {
 protected:
  void SetUp() override {
    // Scripts are shut down before the data folder changes, here and in TearDown, so nothing left
    // running carries over from one folder to the other.
    scripts_Shutdown();
    // A std::string cannot be built from null, so an unset variable is kept as empty text;
    // TearDown then sets it to empty, which the XDG rules treat like unset.
    data_ = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    // Set before the shell starts, so that whatever the shell looks up already lies in the
    // temporary folder.
    setenv("XDG_DATA_HOME", tmp.path.c_str(), 1);
    fixture::Shell();
    MISSION& p = testing_CurrentPage();
    fixture::AddItem(p, 3001, 0, 0);
    fixture::AddItem(p, 3001, 256, 0);
    fixture::AddItem(p, 2001, 512, 0);
    // The items added above must not count as undo steps, since the tests compare exact step
    // counts.
    undo_Reset(p);
  }
  void TearDown() override {
    scripts_Shutdown();
    setenv("XDG_DATA_HOME", data_.c_str(), 1);
  }
  // Types line into the console's line and presses Return (the default button, Run).
  void Enter(PLAT_WINDOW console, const std::string& line) {
    headless_TypeText(console, SCRIPTS_ID_INPUT, line);
    headless_Command(console, SCRIPTS_ID_RUN);
  }
  fs::path Folder() { return fs::path(scripts_Folder()); }

  test::TempDir tmp;
  std::string data_;
};

TEST_F(Scripts, TheConsoleRunsLinesKeepsTheirVariablesAndRecallsThem) {
  shell_Command(CMD_TOOLS_SCRIPTCONSOLE);
  PLAT_WINDOW c = scripts_Console();
  ASSERT_NE(c, nullptr);
  Enter(c, "var people = mission.find({kind: 3})");
  Enter(c, "people.length * 10");
  Enter(c, "people[0].fov = 400");
  Enter(c, "for (const p of people) p.fov = 90; print('done')");
  // Each line is echoed after "> ", followed by what it gave: nothing for the var line, the value
  // 20 (2 items times 10) for the expression, the error, or the printed text.
  EXPECT_EQ(fixture::Text(c, SCRIPTS_ID_OUTPUT),
            "> var people = mission.find({kind: 3})\r\n"
            "> people.length * 10\r\n20\r\n"
            "> people[0].fov = 400\r\nconsole:1: RangeError: fov: 400 is outside 0 ... 360\r\n"
            "> for (const p of people) p.fov = 90; print('done')\r\ndone\r\n");
  EXPECT_EQ(fixture::Text(c, SCRIPTS_ID_INPUT), "");
  const MISSION& p = testing_CurrentPage();
  EXPECT_EQ(p.items[0].fov, 90);
  EXPECT_EQ(p.items[1].fov, 90);
  // Of the four lines only the last leaves a change, and its two items make a single step.
  EXPECT_EQ(undo_StepCount(p), 1);  // the failed line left nothing
  EXPECT_STREQ(undo_UndoName(p), "Script console");
  EXPECT_EQ(ItemText(CMD_EDIT_UNDO).find("Script console") != std::string::npos, true)
      << ItemText(CMD_EDIT_UNDO);

  struct STEP {
    int notify;
    const char* shown;
  } steps[] = {
      {PLAT_NOTIFY_PREVIOUS, "for (const p of people) p.fov = 90; print('done')"},
      {PLAT_NOTIFY_PREVIOUS, "people[0].fov = 400"},
      {PLAT_NOTIFY_PREVIOUS, "people.length * 10"},
      {PLAT_NOTIFY_PREVIOUS, "var people = mission.find({kind: 3})"},
      {PLAT_NOTIFY_PREVIOUS, "var people = mission.find({kind: 3})"},  // the oldest stays
      {PLAT_NOTIFY_NEXT, "people.length * 10"},
      {PLAT_NOTIFY_NEXT, "people[0].fov = 400"},
      {PLAT_NOTIFY_NEXT, "for (const p of people) p.fov = 90; print('done')"},
      {PLAT_NOTIFY_NEXT, ""},  // past the newest: an empty line
  };
  // The rows are one continuous walk, each starting where the row before ended, so their order
  // matters. The line that failed is in the history too.
  for (const STEP& s : steps) {
    headless_Command(c, SCRIPTS_ID_INPUT, s.notify);
    EXPECT_EQ(fixture::Text(c, SCRIPTS_ID_INPUT), s.shown);
  }
  headless_Command(c, PLAT_ID_CANCEL);
  EXPECT_EQ(scripts_Console(), nullptr);
}

TEST_F(Scripts, RunScriptRunsTheChosenFileAsOneUndoStep) {
  test::WriteText(tmp / "face.js",
                  "for (const it of mission.items) it.facing = 90;\nprint('ok');\n");
  // The first line succeeds and the second fails, so the run has a change to take back.
  test::WriteText(tmp / "bad.js", "mission.items[0].facing = 10;\nmission.items[0].team = 9;\n");
  // The answer is queued first because the command asks for the file while it runs.
  headless_PushFileAnswer((tmp / "face.js").string());
  shell_Command(CMD_TOOLS_RUNSCRIPT);
  const MISSION& p = testing_CurrentPage();
  EXPECT_EQ(p.items[2].facing, 90);
  EXPECT_STREQ(undo_UndoName(p), "Script face.js");
  ASSERT_NE(scripts_Console(), nullptr);
  EXPECT_EQ(scripts_ConsoleText(), "Script face.js\r\nok\r\n");

  headless_PushFileAnswer((tmp / "bad.js").string());
  shell_Command(CMD_TOOLS_RUNSCRIPT);
  // Still 90 from face.js, not the 10 that bad.js set before its error.
  EXPECT_EQ(p.items[0].facing, 90);
  EXPECT_EQ(undo_StepCount(p), 1);
  EXPECT_EQ(scripts_ConsoleText(),
            "Script face.js\r\nok\r\n"
            "Script bad.js\r\nbad.js:2: RangeError: team: 9 is outside 0 ... 4\r\n");
  // The undo reaches face.js directly and returns the facing to 0; a step left by bad.js would
  // have been undone in its place.
  shell_Command(CMD_EDIT_UNDO);
  EXPECT_EQ(p.items[0].facing, 0);
}

// A run past the delay brings the Stop window; its Stop stops the run, which is undone.
TEST_F(Scripts, TheStopWindowStopsALongRun) {
  // The fov is changed before the endless loop, so stopping has something to undo.
  test::WriteText(tmp / "loop.js", "mission.items[0].fov = 5;\nwhile (true) {}\n");
  const int fov = testing_CurrentPage().items[0].fov;
  bool running = false;
  // This runs while the script is still busy, so the running state is noted here and checked once
  // the command has returned.
  headless_PushDialogScript([&](PLAT_WINDOW stop) {
    running = scripts_Running();
    headless_Click(stop, PLAT_ID_CANCEL);  // Stop
  });
  headless_PushFileAnswer((tmp / "loop.js").string());
  shell_Command(CMD_TOOLS_RUNSCRIPT);
  EXPECT_TRUE(running);
  EXPECT_FALSE(scripts_Running());
  // The Stop window comes first; the console opens after it and shows how the run ended.
  EXPECT_EQ(headless_DialogsOpened(), (std::vector<std::string>{"SCRIPTRUN", "SCRIPTCONSOLE"}));
  EXPECT_EQ(testing_CurrentPage().items[0].fov, fov);
  EXPECT_EQ(undo_StepCount(testing_CurrentPage()), 0);
  EXPECT_EQ(scripts_ConsoleText(), "Script loop.js\r\nloop.js: the script was stopped\r\n");
}

TEST_F(Scripts, TheScriptsMenuFollowsTheFolder) {
  EXPECT_EQ(Folder(), tmp.path / "missioned/scripts");
  scripts_RefreshMenu(Menu(), true);
  // The folder does not exist yet, which gives one greyed placeholder.
  EXPECT_EQ(ItemText(CMD_TOOLS_SCRIPT_1), "(&none)");
  EXPECT_EQ(plat_MenuIsItemEnabled(Menu(), CMD_TOOLS_SCRIPT_1), 0);

  fs::create_directories(Folder());
  // The & in the name must be doubled in the menu, where a single one marks the shortcut letter,
  // as in "&1". This file is written before a.js, yet listed after it.
  test::WriteText(Folder() / "b&w.js", "mission.items[1].team = 2;\n");
  test::WriteText(Folder() / "a.js", "mission.items[0].team = 3;\n");
  test::WriteText(Folder() / "notes.txt", "not a script\n");
  // The timer message stands in for a tick, so the test need not wait for the menu to notice the
  // files.
  headless_Send(shell_Window().main, PLAT_MSG_TIMER, SHELL_SCRIPTS_TIMER);
  EXPECT_EQ(ItemText(CMD_TOOLS_SCRIPT_1), "&1 a.js");
  EXPECT_EQ(ItemText(CMD_TOOLS_SCRIPT_1 + 1), "&2 b&&w.js");
  EXPECT_EQ(plat_MenuIsItemEnabled(Menu(), CMD_TOOLS_SCRIPT_1), 1);
  EXPECT_EQ(headless_MenuItemShown(Menu(), CMD_TOOLS_SCRIPT_1 + 2), 0);

  // The second entry must run the second file listed; the undo name then carries the plain file
  // name with a single &.
  shell_Command(CMD_TOOLS_SCRIPT_1 + 1);
  EXPECT_EQ(testing_CurrentPage().items[1].team, 2);
  EXPECT_STREQ(undo_UndoName(testing_CurrentPage()), "Script b&w.js");

  fs::remove(Folder() / "a.js");
  headless_Send(shell_Window().main, PLAT_MSG_TIMER, SHELL_SCRIPTS_TIMER);
  // With a.js gone the other script moves up to the first command and is renumbered, and the
  // second entry is hidden.
  EXPECT_EQ(ItemText(CMD_TOOLS_SCRIPT_1), "&1 b&&w.js");
  EXPECT_EQ(headless_MenuItemShown(Menu(), CMD_TOOLS_SCRIPT_1 + 1), 0);
}

}  // namespace
