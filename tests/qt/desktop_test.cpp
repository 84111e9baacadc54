// The editor at home on a desktop, end to end on the Qt backend with real input: File Open,
// Save, Save As and Export and Cut, Copy and Paste by their keys, the shortcuts shown in the
// menus, the recent files kept in the user's configuration folder, a mission file dropped on the
// window, and the character strip window and the file dialogs' folders kept between runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "mapview/charstrip.h"
#include "mapview/commands.h"
#include "mission/itemedit.h"
#include "mission/mission.h"
#include "platform/platform.h"
#include "platform/qt/qt_internal.h"
#include "shell/filecmds.h"
#include "shell/mainwin.h"
#include "shell/menus.h"
#include "shell/startup.h"
#include "shell/tools.h"
#include "tests/qt/qt_fixture.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

std::string item(int command) {
  char buf[512];
  plat_MenuGetItemText(shell_Menus().main, command, buf, sizeof buf);
  return buf;
}

void key(int k, int mods) {
  qt_SendKey(plat_MainWindow(), k, mods);
  qtfix::Pump();
}

// Drops the file at path on the main window as a file manager does.
void drop(const fs::path& path) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path.string()))});
  QWidget* main = static_cast<QWidget*>(qt_Widget(plat_MainWindow()));
  QPoint at = main->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(main, &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(main, &dropped);
  qtfix::Pump();
}

TEST(Desktop, KeysRecentFilesDropAndPlacesKeptBetweenRuns) {
  fs::path data = test::SampleDataDir();
  if (!fs::exists(data / "text.bin")) GTEST_SKIP() << "no sample data in " << data;
  test::TempDir tmp;
  // the user's configuration folder of this run, before Qt first looks for it
  setenv("XDG_CONFIG_HOME", (tmp / "config").c_str(), 1);
  std::string error;
  ASSERT_TRUE(qtfix::Start("missioned", &error)) << error;
  fs::path old = fs::current_path();
  fs::current_path(data);
  ASSERT_TRUE(shell_Startup(""));
  qtfix::Pump();
  MISSION& page = mission_CurrentPage();

  // Every item with a key shows it.
  EXPECT_EQ(item(CMD_FILE_OPEN), "&Open...\tCtrl+O");
  EXPECT_EQ(item(CMD_FILE_SAVE), "&Save\tCtrl+S");
  EXPECT_EQ(item(CMD_FILE_SAVEAS), "Save &As...\tCtrl+Shift+S");
  EXPECT_EQ(item(CMD_FILE_EXPORT), "&Export Binary Mission...\tCtrl+E");
  EXPECT_EQ(item(CMD_EDIT_CUT), "Cu&t\tCtrl+X");
  EXPECT_EQ(item(CMD_EDIT_COPY), "&Copy\tCtrl+C");
  EXPECT_EQ(item(CMD_EDIT_PASTE), "&Paste\tCtrl+V");
  EXPECT_EQ(item(CMD_EDIT_DELETE), "&Delete\tDel");
  EXPECT_EQ(item(CMD_FILE_RECENT_1), "(&none)");

  // Ctrl+O opens through the file dialog.
  const fs::path mine = tmp / "mine.mis", other = tmp / "other.mis";
  fs::copy_file(data / "missions" / "valley_patrol.mis", mine);
  qt_AnswerNextFileDialog(mine.c_str());
  key('O', PLAT_MOD_CTRL);
  EXPECT_EQ(std::string(page.info.file_path), mine.string());
  ASSERT_GT(page.item_count, 1);

  // Ctrl+S writes the page's own file without asking (the answer waiting is not taken) ...
  test::WriteText(mine, "junk");
  qt_AnswerNextFileDialog(other.c_str());
  key('S', PLAT_MOD_CTRL);
  EXPECT_NE(test::ReadText(mine).find("begin general_information"), std::string::npos);
  EXPECT_FALSE(fs::exists(other));
  // ... and Ctrl+Shift+S asks.
  key('S', PLAT_MOD_CTRL | PLAT_MOD_SHIFT);
  EXPECT_TRUE(fs::exists(other));
  EXPECT_EQ(std::string(page.info.file_path), other.string());
  qt_AnswerNextFileDialog((tmp / "out.bms").c_str());
  key('E', PLAT_MOD_CTRL);
  EXPECT_TRUE(fs::exists(tmp / "out.bms"));

  // Ctrl+C, Ctrl+X, Ctrl+V on a selected item.
  sel_Clear(page);
  sel_Add(page, 0);
  int count = page.item_count;
  key('C', PLAT_MOD_CTRL);
  EXPECT_EQ(mission_Clipboard().item_count, 1);
  EXPECT_EQ(page.item_count, count);
  key('X', PLAT_MOD_CTRL);
  EXPECT_EQ(page.item_count, count - 1);
  key('V', PLAT_MOD_CTRL);
  EXPECT_EQ(tools_State().tool, TOOL_PASTE);
  key(PLAT_KEY_ESCAPE, 0);

  // The recent files: most recent first, in the user's configuration file.
  EXPECT_EQ(item(CMD_FILE_RECENT_1), "&1 " + other.string());
  EXPECT_EQ(item(CMD_FILE_RECENT_1 + 1), "&2 " + mine.string());
  const fs::path conf = tmp / "config" / "missioned" / "missioned.conf";
  ASSERT_TRUE(fs::exists(conf));
  EXPECT_NE(test::ReadText(conf).find(other.string()), std::string::npos);

  // A mission dropped on the window opens into the current page.
  drop(mine);
  EXPECT_EQ(std::string(page.info.file_path), mine.string());
  EXPECT_EQ(item(CMD_FILE_RECENT_1), "&1 " + mine.string());

  // The strip window comes back where it was moved to.
  shell_Command(CMD_CHAR_STRIP);
  qtfix::Pump();
  PLAT_WINDOW strip = strip_State(0).strip_window;
  ASSERT_NE(strip, nullptr);
  QWidget* strip_widget = static_cast<QWidget*>(qt_Widget(strip));
  strip_widget->move(123, 77);
  qtfix::Pump();
  const QPoint placed = strip_widget->pos();
  shell_Command(CMD_CHAR_STRIP);
  qtfix::Pump();
  shell_Command(CMD_CHAR_STRIP);
  qtfix::Pump();
  ASSERT_NE(strip_State(0).strip_window, nullptr);
  EXPECT_EQ(static_cast<QWidget*>(qt_Widget(strip_State(0).strip_window))->pos(), placed);
  std::string place;
  EXPECT_TRUE(plat_SettingGet("places/strip", &place));
  shell_Command(CMD_CHAR_STRIP);
  qtfix::Pump();

  // Each file dialog keeps the folder of its last file.
  std::string folder;
  EXPECT_TRUE(plat_SettingGet("dialogs/open *.mis", &folder));
  EXPECT_EQ(folder, tmp.path.string());
  EXPECT_TRUE(plat_SettingGet("dialogs/save *.bms", &folder));
  EXPECT_EQ(folder, tmp.path.string());

  qt_AnswerNextMessageBox(PLAT_IDNO);
  shell_Close();
  qtfix::Pump();
  fs::current_path(old);
}

}  // namespace
