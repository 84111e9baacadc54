// Scripts driven as a user drives them on the editor holding the sample mission: Tools > Run
// Script with the file typed into its dialog changes the mission as one step that Ctrl+Z takes
// back and shows what the script printed; the script console, chosen in the menu, runs each
// line typed on Return, shows results and errors, and brings lines back with the Up key.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "mission/mission.h"
#include "mission/undo.h"
#include "mission/testing.h"
#include "shell/commands.h"
#include "shell/scripts.h"
#include "tests/qt/e2e_editor.h"

namespace {

using e2e::Route;

const MISSION& page() { return testing_CurrentPage(); }

class Scripts : public e2e::Editor {
 protected:
  void SetUp() override {
    Editor::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(OpenByMenu(Mission()));
    ASSERT_GT(page().item_count, 2);
  }
  static QString Output(QWidget* console) {
    return console->findChild<QPlainTextEdit*>()->toPlainText();
  }
};

TEST_F(Scripts, RunScriptFromTheMenuIsOneStepThatUndoTakesBack) {
  const std::filesystem::path script = tmp_ / "face_north.js";
  test::WriteText(script,
                  "for (const it of mission.find({kind: 3})) it.facing = 0;\n"
                  "print('faced', mission.find({kind: 3}).length);\n");
  ASSERT_EQ(page().items[0].kind, 3) << "the sample mission starts with a person";
  const int facing = page().items[0].facing;
  ASSERT_NE(facing, 0);
  Menu(CMD_TOOLS_RUNSCRIPT, [&](QWidget* d) { TypeFileName(d, script.string()); });
  EXPECT_EQ(page().items[0].facing, 0);
  EXPECT_STREQ(undo_UndoName(page()), "Script face_north.js");
  QWidget* console = nullptr;
  ASSERT_TRUE(
      e2e::WaitFor([&] { return (console = e2e::FindWindow("Script Console")) != nullptr; }));
  EXPECT_TRUE(Output(console).contains("faced ")) << Output(console).toStdString();

  // The user closes the console with its close box; the keyboard comes back to the main window.
  QCloseEvent close;
  QCoreApplication::sendEvent(console->windowHandle(), &close);
  // Offscreen there is no window manager to hand it back: the main window is activated as a
  // click on it would.
  if (QGuiApplication::platformName() == "offscreen") main_->windowHandle()->requestActivate();
  ASSERT_TRUE(e2e::WaitMainActive()) << "the main window did not get the keyboard back";
  e2e::Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(e2e::WaitFor([&] { return page().items[0].facing == facing; }));
}

TEST_F(Scripts, TheConsoleRunsWhatIsTypedAndRecallsItWithUp) {
  std::string why;
  ASSERT_TRUE(e2e::ChooseInBar(CMD_TOOLS_SCRIPTCONSOLE, Route::MOUSE, &why)) << why;
  QWidget* console = nullptr;
  ASSERT_TRUE(
      e2e::WaitFor([&] { return (console = e2e::FindWindow("Script Console")) != nullptr; }));
  QLineEdit* line = console->findChild<QLineEdit*>();
  ASSERT_NE(line, nullptr);
  ASSERT_TRUE(e2e::WaitFor([&] { return console->isActiveWindow() && line->hasFocus(); }));

  e2e::Type("mission.items[0].fov = 77");
  e2e::Key(Qt::Key_Return);
  EXPECT_TRUE(e2e::WaitFor([&] { return page().items[0].fov == 77; }));
  EXPECT_TRUE(e2e::WaitFor([&] { return Output(console).contains("\n77"); }))
      << Output(console).toStdString();
  EXPECT_EQ(line->text(), "");

  e2e::Type("mission.items[0].fov = \"wide\"");
  e2e::Key(Qt::Key_Return);
  EXPECT_TRUE(e2e::WaitFor([&] {
    return Output(console).contains("console:1: TypeError: fov: wide is not a whole number");
  })) << Output(console).toStdString();
  EXPECT_EQ(page().items[0].fov, 77);

  e2e::Key(Qt::Key_Up);
  EXPECT_EQ(line->text(), "mission.items[0].fov = \"wide\"");
  e2e::Key(Qt::Key_Up);
  EXPECT_EQ(line->text(), "mission.items[0].fov = 77");
  e2e::Key(Qt::Key_Down);
  e2e::Key(Qt::Key_Down);
  EXPECT_EQ(line->text(), "");
  e2e::Shot(console, "console.png");
  EXPECT_TRUE(e2e::Dismiss(console));
}

}  // namespace
