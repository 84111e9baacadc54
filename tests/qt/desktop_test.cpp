// The editor at home on a desktop, end to end on the Qt backend with real input, each case on a
// fresh editor with a configuration folder of its own: File Open, Save, Save As and Export and
// Cut, Copy and Paste by their keys, the keys shown in the menus; the recent files chosen from
// the menu, kept in the user's configuration file, a missing one offered for removal; a mission
// file dropped on the window; the character strip window and the file dialogs' folders kept.
#include <QDropEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/format.h"
#include "mapview/charstrip.h"
#include "mission/itemedit.h"
#include "mission/testing.h"
#include "shell/commands.h"
#include "shell/filecmds.h"
#include "shell/menus.h"
#include "shell/tools.h"
#include "tests/qt/e2e_editor.h"

namespace {

namespace fs = std::filesystem;
using e2e::Key;

// The editor with the case's own user configuration folder, set before Qt first looks for it.
class Desktop : public e2e::Editor {
 protected:
  Desktop() { setenv("XDG_CONFIG_HOME", Config().c_str(), 1); }
  fs::path Config() const { return tmp_ / "config"; }

  static std::string Item(int command) {
    char buf[512];
    plat_MenuGetItemText(shell_Menus().main, command, buf, sizeof buf);
    return buf;
  }
  // A key with mods held; waits for what it set off to settle.
  static void Press(char k, Qt::KeyboardModifiers mods) {
    Key(k, mods);
    qtfix::Pump();
  }
  // A key that brings up a file dialog: the dialog is answered by typing name into it.
  bool PressAndType(char k, Qt::KeyboardModifiers mods, const fs::path& name) {
    bool typed = false;
    e2e::OnModal dialog([&](QWidget* d) {
      typed = TypeFileName(d, name.string());
      if (k == 'e') AnswerNextBox();  // an export says where it wrote
    });
    Key(k, mods);
    EXPECT_TRUE(dialog.Wait()) << "no file dialog after " << k;
    e2e::WaitModalsGone();
    return typed;
  }
  // Chooses Recent Files entry slot as a user does: a click on File, on Recent Files, on it.
  static bool ChooseRecent(int slot) {
    QMenuBar* bar = e2e::MenuBar();
    e2e::MENU_PLACE at = e2e::FindInBar(CMD_FILE_RECENT_1 + slot);
    if (!at.item) return false;
    QMenu* file = at.top->menu();
    QMenu* recent = nullptr;
    QAction* recent_entry = nullptr;
    for (QAction* a : file->actions())
      if (a->menu()) recent_entry = a, recent = a->menu();
    if (!recent) return false;
    e2e::Click(bar, bar->actionGeometry(at.top).center());
    if (!e2e::WaitDropDown(at.top)) return false;
    e2e::Click(file, file->actionGeometry(recent_entry).center());
    if (!e2e::WaitFor([&] { return recent->isVisible(); })) return false;
    e2e::Click(recent, recent->actionGeometry(at.item).center());
    qtfix::Pump();
    return true;
  }
};

TEST_F(Desktop, FileAndEditKeysShownAndRun) {
  EXPECT_EQ(Item(CMD_FILE_OPEN), "&Open...\tCtrl+O");
  EXPECT_EQ(Item(CMD_FILE_SAVE), "&Save\tCtrl+S");
  EXPECT_EQ(Item(CMD_FILE_SAVEAS), "Save &As...\tCtrl+Shift+S");
  EXPECT_EQ(Item(CMD_FILE_EXPORT), "&Export Binary Mission...\tCtrl+E");
  EXPECT_EQ(Item(CMD_EDIT_CUT), "Cu&t\tCtrl+X");
  EXPECT_EQ(Item(CMD_EDIT_COPY), "&Copy\tCtrl+C");
  EXPECT_EQ(Item(CMD_EDIT_PASTE), "&Paste\tCtrl+V");
  EXPECT_EQ(Item(CMD_EDIT_DELETE), "&Delete\tDel");
  EXPECT_EQ(Item(CMD_EDIT_INSERTMODE), "&Insert Mode\tIns");

  MISSION& page = testing_CurrentPage();
  EXPECT_TRUE(PressAndType('o', Qt::ControlModifier, Mission()));
  EXPECT_EQ(std::string(page.info.file_path), Mission().string());
  ASSERT_GT(page.item_count, 1);

  // Ctrl+S writes the page's own file without asking; Ctrl+Shift+S asks.
  Press('s', Qt::ControlModifier);
  EXPECT_FALSE(e2e::Modal());
  EXPECT_NE(test::ReadText(Mission()).find("begin general_information"), std::string::npos);
  // A file changed on disk behind the editor's back is not overwritten without a question.
  test::WriteText(Mission(), "junk");
  QString asked;
  e2e::OnModal question([&](QWidget* box) {
    if (auto* m = qobject_cast<QMessageBox*>(box)) asked = m->text();
    EXPECT_TRUE(e2e::ClickButton(box, "Yes"));
  });
  Key('s', Qt::ControlModifier);
  ASSERT_TRUE(question.Wait());
  e2e::WaitFor([] { return !e2e::Modal(); });
  EXPECT_TRUE(asked.startsWith("The file " + QString::fromStdString(Mission().string()) +
                               " has changed on disk since "))
      << asked.toStdString();
  EXPECT_TRUE(asked.endsWith("; overwrite?"));
  EXPECT_NE(test::ReadText(Mission()).find("begin general_information"), std::string::npos);
  EXPECT_TRUE(PressAndType('s', Qt::ControlModifier | Qt::ShiftModifier, tmp_ / "other.mis"));
  EXPECT_TRUE(fs::exists(tmp_ / "other.mis"));
  EXPECT_EQ(std::string(page.info.file_path), (tmp_ / "other.mis").string());
  EXPECT_TRUE(PressAndType('e', Qt::ControlModifier, tmp_ / "out.bms"));
  EXPECT_TRUE(fs::exists(tmp_ / "out.bms"));

  sel_Clear(page);
  sel_Add(page, 0);
  int count = page.item_count;
  Press('c', Qt::ControlModifier);
  EXPECT_EQ(testing_Clipboard().item_count, 1);
  EXPECT_EQ(page.item_count, count);
  Press('x', Qt::ControlModifier);
  EXPECT_EQ(page.item_count, count - 1);
  Press('v', Qt::ControlModifier);
  EXPECT_EQ(tools_State().tool, TOOL_PASTE);
}

TEST_F(Desktop, RecentFilesChosenFromTheMenuAndKept) {
  EXPECT_EQ(Item(CMD_FILE_RECENT_1), "(&none)");
  const fs::path other = tmp_ / "other.mis";
  fs::copy_file(Mission(), other);
  EXPECT_TRUE(OpenByMenu(Mission()));
  EXPECT_TRUE(OpenByMenu(other));
  EXPECT_EQ(Item(CMD_FILE_RECENT_1), "&1 " + other.string());
  EXPECT_EQ(Item(CMD_FILE_RECENT_1 + 1), "&2 " + Mission().string());
  // kept in the user's configuration file
  const fs::path conf = Config() / "missioned" / "missioned.conf";
  ASSERT_TRUE(fs::exists(conf));
  EXPECT_NE(test::ReadText(conf).find("file1=" + other.string()), std::string::npos);
  EXPECT_EQ(test::ReadText(conf).find("@ByteArray"), std::string::npos);  // paths, as text

  // the second entry opens, and comes first
  MISSION& page = testing_CurrentPage();
  ASSERT_TRUE(ChooseRecent(1));
  EXPECT_EQ(std::string(page.info.file_path), Mission().string());
  EXPECT_EQ(Item(CMD_FILE_RECENT_1), "&1 " + Mission().string());

  // a file no longer there is not opened; Yes to the question takes it out of the list
  fs::remove(other);
  bool asked = false;
  e2e::OnModal question([&](QWidget* box) {
    asked = true;
    e2e::ClickButton(box, "Yes");
  });
  ASSERT_TRUE(ChooseRecent(1));
  EXPECT_TRUE(question.Wait());
  EXPECT_TRUE(asked);
  EXPECT_EQ(std::string(page.info.file_path), Mission().string());
  EXPECT_EQ(file_RecentList(), std::vector<std::string>{Mission().string()});
  EXPECT_EQ(test::ReadText(conf).find(other.string()), std::string::npos);
}

// File Open changes the open dialog's folder and the recent files, and writes the settings file
// once, after the command, when the event loop turns again; an Open that changes no setting
// writes nothing.
TEST_F(Desktop, AnOpenWritesTheSettingsOnceAfterItIsDone) {
  const fs::path conf = Config() / "missioned" / "missioned.conf";
  const fs::path other = tmp_ / "other.mis";
  fs::copy_file(Mission(), other);
  struct CASE {
    const char* what;
    fs::path path;
    int writes;
  } cases[] = {
      {"a first file", Mission(), 1},
      {"the same file again", Mission(), 0},
      {"another file", other, 1},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = qt_SettingsWriteCount();
    qt_AnswerNextFileDialog(c.path.c_str());
    shell_Command(CMD_FILE_OPEN);
    ASSERT_EQ(std::string(testing_CurrentPage().info.file_path), c.path.string());
    EXPECT_EQ(qt_SettingsWriteCount(), before) << "written on the way of the Open";
    EXPECT_EQ(file_RecentList().front(), c.path.string());
    qtfix::Pump();
    EXPECT_EQ(qt_SettingsWriteCount(), before + c.writes);
    EXPECT_NE(test::ReadText(conf).find(c.path.string()), std::string::npos);
  }
}

TEST_F(Desktop, AMissionDroppedOnTheWindowOpens) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(Mission().string()))});
  QPoint at = main_->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(main_, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(main_, &dropped);
  qtfix::Pump();
  EXPECT_EQ(std::string(testing_CurrentPage().info.file_path), Mission().string());
  EXPECT_GT(testing_CurrentPage().item_count, 0);
  // anything else is not taken
  QMimeData text;
  text.setUrls({QUrl::fromLocalFile(QString::fromStdString((tmp_ / "notes.txt").string()))});
  QDragEnterEvent other(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  other.setAccepted(false);
  QApplication::sendEvent(main_, &other);
  EXPECT_FALSE(other.isAccepted());
}

// A path longer than the page can keep (256 characters and more) is refused by the Open and
// Save As dialogs with the message they give for any path too long, and the dialog comes back;
// before, the page opened or saved under it and forgot its name.
TEST_F(Desktop, TheDialogsRefuseAPathThePageCannotHold) {
  const fs::path deep = tmp_ / std::string(150, 'd') / std::string(120, 'e');
  fs::create_directories(deep);
  const fs::path long_name = deep / "m.mis";
  ASSERT_GE(long_name.string().size(), 256u);
  ASSERT_LT(long_name.string().size(), 388u);
  fs::copy_file(Mission(), long_name);
  struct CASE {
    int command;
    fs::path typed;  // a new name to save under, a mission there to open
    fs::path then;   // typed when the dialog comes back
  } cases[] = {{CMD_FILE_SAVEAS, deep / "new.mis", tmp_ / "short.mis"},
               {CMD_FILE_OPEN, long_name, Mission()}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.command);
    std::string said;
    std::unique_ptr<e2e::When> box, again;
    e2e::OnModal dialog([&](QWidget* d) {
      TypeFileName(d, c.typed.string());
      box = std::make_unique<e2e::When>(e2e::Modal, [&](QWidget* b) {
        if (auto* m = qobject_cast<QMessageBox*>(b)) said = m->text().toStdString();
        e2e::ClickButton(b, "OK");
        again = std::make_unique<e2e::When>(
            e2e::Modal, [&](QWidget* d2) { TypeFileName(d2, c.then.string()); });
      });
    });
    std::string why;
    ASSERT_TRUE(e2e::ChooseInBar(c.command, e2e::Route::MOUSE, &why)) << why;
    ASSERT_TRUE(dialog.Wait());
    ASSERT_TRUE(e2e::WaitFor([&] { return box && box->seen(); })) << "no message box";
    EXPECT_EQ(said, "The path is too long.");
    ASSERT_TRUE(e2e::WaitFor([&] { return again && again->seen(); })) << "no dialog again";
    e2e::WaitFor([] { return !e2e::Modal(); });
    EXPECT_EQ(std::string(testing_CurrentPage().info.file_path), c.then.string());
    EXPECT_NE(main_->windowTitle().toStdString().find(c.then.string()), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(deep / "new.mis"));
}

// Save As and Export of a new page start in the data's missions folder with the mission's name
// proposed; once the page has a file they propose it (with the export's extension), and the
// export says where it wrote.
TEST_F(Desktop, SaveAsAndExportProposeTheMissionsName) {
  MISSION& page = testing_CurrentPage();
  str_Copy(page.info.name, "Night Raid");
  struct SHOWN {
    QString folder, name;
  };
  auto look = [&](char k, Qt::KeyboardModifiers mods, const fs::path& typed) {
    SHOWN shown;
    e2e::OnModal dialog([&](QWidget* d) {
      if (auto* f = qobject_cast<QFileDialog*>(d)) shown.folder = f->directory().absolutePath();
      if (auto* edit = d->findChild<QLineEdit*>("fileNameEdit")) shown.name = edit->text();
      TypeFileName(d, typed.string());
      if (k == 'e') AnswerNextBox();
    });
    Key(k, mods);
    EXPECT_TRUE(dialog.Wait());
    e2e::WaitFor([] { return !e2e::Modal(); });
    return shown;
  };
  const fs::path missions = fs::canonical(data_ / "missions");
  SHOWN s = look('s', Qt::ControlModifier | Qt::ShiftModifier, tmp_ / "raid.mis");
  EXPECT_EQ(s.folder.toStdString(), missions.string());
  EXPECT_EQ(s.name, "Night Raid.mis");
  ASSERT_EQ(std::string(page.info.file_path), (tmp_ / "raid.mis").string());
  s = look('e', Qt::ControlModifier, tmp_ / "raid.bms");
  EXPECT_EQ(s.folder.toStdString(), tmp_.path.string());
  EXPECT_EQ(s.name, "raid.bms");
  EXPECT_TRUE(fs::exists(tmp_ / "raid.bms"));
  EXPECT_EQ(next_box_text_,
            "The binary mission was written to " + (tmp_ / "raid.bms").string() + ".");
}

TEST_F(Desktop, StripPlaceAndDialogFoldersKept) {
  QAbstractButton* box = e2e::Find<QAbstractButton>(main_, "Character Strip");
  ASSERT_NE(box, nullptr);
  e2e::Click(box);
  qtfix::Pump();
  ASSERT_NE(strip_State(0).strip_window, nullptr);
  // The user puts it elsewhere. Its place is that of its client area, which a window manager
  // keeps where it is put; the frame around it comes a moment later.
  QWindow* strip = e2e::Widget(strip_State(0).strip_window)->windowHandle();
  const QPoint placed(123, 77);
  strip->setPosition(placed);
  ASSERT_TRUE(e2e::WaitFor([&] { return strip->position() == placed; }));
  e2e::Click(box);  // closed ...
  qtfix::Pump();
  EXPECT_EQ(strip_State(0).strip_window, nullptr);
  std::string place;
  EXPECT_TRUE(plat_SettingGet(STRIP_PLACE_SETTING, &place));
  // ... and, as in a run started anew that knows only the settings, open again where it was
  strip_State(0).place_x = strip_State(0).place_y = -1;
  e2e::Click(box);
  qtfix::Pump();
  ASSERT_NE(strip_State(0).strip_window, nullptr);
  strip = e2e::Widget(strip_State(0).strip_window)->windowHandle();
  EXPECT_TRUE(e2e::WaitFor([&] { return strip->position() == placed; }))
      << "it opened at " << strip->position().x() << "," << strip->position().y();

  // the open dialog starts in the folder of the file last opened with it
  EXPECT_TRUE(OpenByMenu(Mission()));
  std::string folder;
  EXPECT_TRUE(plat_SettingGet("dialogs/open *.mis", &folder));
  EXPECT_EQ(folder, tmp_.path.string());
  QString shown;
  e2e::OnModal dialog([&](QWidget* d) {
    if (auto* f = qobject_cast<QFileDialog*>(d)) shown = f->directory().absolutePath();
  });
  std::string why;
  EXPECT_TRUE(e2e::ChooseInBar(CMD_FILE_OPEN, e2e::Route::MOUSE, &why)) << why;
  EXPECT_TRUE(dialog.Wait());
  EXPECT_EQ(shown.toStdString(), tmp_.path.string());
}

}  // namespace

namespace {

// Settings are text a person can read, and come back as the bytes they were set to: a UTF-8
// path as it is, bytes that are not UTF-8 (a Latin-1 file name) unchanged.
TEST_F(Desktop, SettingsAreReadableTextAndComeBackAsSet) {
  const std::string utf8 = "/home/u/caf\xC3\xA9, map [1].mis";
  const std::string latin1 = "/home/u/caf\xE9.mis";
  plat_SettingSet("recent/file1", utf8.c_str());
  plat_SettingSet("recent/file2", latin1.c_str());
  std::string back;
  EXPECT_TRUE(plat_SettingGet("recent/file1", &back));
  EXPECT_EQ(back, utf8);
  EXPECT_TRUE(plat_SettingGet("recent/file2", &back));
  EXPECT_EQ(back, latin1);
  qtfix::Pump();  // the settings are written when the event loop turns
  const std::string conf = test::ReadText(Config() / "missioned" / "missioned.conf");
  EXPECT_NE(conf.find("caf\xC3\xA9, map [1].mis"), std::string::npos) << conf;
}

// The desktop's keys, pressed as a user presses them: Ctrl+W and Ctrl+N clear the page to a new
// mission, Shift+F1 lists every key (F1 stays the colour map), Ctrl+Q quits (a page without
// unsaved changes asks nothing).
TEST_F(Desktop, NewCloseQuitAndTheKeyListByTheirKeys) {
  MISSION& page = testing_CurrentPage();
  for (char k : {'w', 'n'}) {
    ASSERT_TRUE(PressAndType('o', Qt::ControlModifier, Mission()));
    ASSERT_GT(page.item_count, 0);
    Press(k, Qt::ControlModifier);
    EXPECT_EQ(page.item_count, 0) << k;
    EXPECT_EQ(page.info.file_path[0], 0) << k;
  }
  QString title, text;
  e2e::OnModal list([&](QWidget* d) {
    title = d->windowTitle();
    if (auto* edit = d->findChild<QPlainTextEdit*>()) text = edit->toPlainText();
    e2e::ClickButton(d, "OK");
  });
  Key(Qt::Key_F1, Qt::ShiftModifier);
  ASSERT_TRUE(list.Wait()) << "no key list after Shift+F1";
  EXPECT_EQ(title.toStdString(), "Keys and Mouse");
  for (const char* line : {"Ctrl+N, Ctrl+W: New", "Ctrl+Q: Exit", "Shift+F1: Keys and Mouse",
                           "F1: the colour map", "Middle drag: pan"})
    EXPECT_NE(text.indexOf(QString::fromLatin1(line)), -1) << line << "\n" << text.toStdString();
  Key(Qt::Key_F2);
  qtfix::Pump();
  Key(Qt::Key_F1);
  qtfix::Pump();
  EXPECT_EQ(view_State().terrain_view, VIEW_TERRAIN_COLOR);

  ASSERT_TRUE(PressAndType('o', Qt::ControlModifier, Mission()));
  Key('q', Qt::ControlModifier);
  EXPECT_TRUE(e2e::WaitFor([] { return plat_MainWindow() == nullptr; }));
}

// The file dialogs' filter names the pattern once, and each dialog starts where its last good
// file was (a failed open or save keeps it there: tests/shell/dialogfolder_test.cpp).
TEST_F(Desktop, FiltersReadOnceAndFoldersFollowOnlySuccess) {
  QStringList filters;
  e2e::OnModal dialog([&](QWidget* d) {
    if (auto* f = qobject_cast<QFileDialog*>(d)) filters = f->nameFilters();
    TypeFileName(d, Mission().string());
  });
  Key('o', Qt::ControlModifier);
  ASSERT_TRUE(dialog.Wait());
  EXPECT_EQ(filters, QStringList{"Mission Files (*.mis)"});
  ASSERT_TRUE(PressAndType('s', Qt::ControlModifier | Qt::ShiftModifier, tmp_ / "good.mis"));
  std::string open_folder, save_folder;
  ASSERT_TRUE(plat_SettingGet("dialogs/open *.mis", &open_folder));
  ASSERT_TRUE(plat_SettingGet("dialogs/save *.mis", &save_folder));
  EXPECT_EQ(open_folder, tmp_.path.string());
  EXPECT_EQ(save_folder, tmp_.path.string());
}

}  // namespace
