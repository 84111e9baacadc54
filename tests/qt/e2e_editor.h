// e2e_editor.h -- the editor started afresh for each end-to-end case, in the sample data's
// folder, with the helpers a case uses to reach a known state through the user's own ways
// (File > Open with a typed path).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "mapview/view.h"
#include "mission/itemedit.h"
#include "mission/mission.h"
#include "mission/testing.h"
#include "shell/mainwin.h"
#include "shell/startup.h"
#include "tests/qt/e2e.h"
#include "tests/qt/qt_fixture.h"
#include "tests/support/test_support.h"

namespace e2e {

namespace arrange {
// What a case starts from, besides the sample mission in page 1.
enum ARRANGE : int {
  ARRANGE_EMPTY = 1,     // no mission opened: page 1 is new
  ARRANGE_SELECT = 2,    // the first three items selected, item 0 last (the anchor)
  ARRANGE_PAGE_2 = 4,    // page 2 current (by a click on its button)
  ARRANGE_IN_TMP = 8,    // the editor's folder is the case's own empty folder
  ARRANGE_OUTSIDE = 16,  // item 0 lies one terrain repeat east of the map
  ARRANGE_COPIED = 32,   // the first item copied to the clipboard
  ARRANGE_HIDDEN = 64,   // item 0 hidden by the hide commands
  ARRANGE_ONE = 128,     // item 0 alone selected (its type has other items)
  ARRANGE_DELETED = 256, // the selection deleted with the Delete key: a step to undo
  ARRANGE_UNDONE = 512,  // that step undone with Ctrl+Z: a step to redo
  ARRANGE_STRIP = 1024,  // the character strip opened by a click on its box: paint mode
};
}  // namespace arrange

// What a case's check compares with: the page as the command found it.
struct BEFORE {
  int item_count;
  int selected_count;
  int32_t x0;
  std::filesystem::path tmp;                 // the case's own folder
  std::filesystem::path mission;             // the copy of the sample mission page 1 holds
  std::filesystem::file_time_type mission_time;  // its time before the command ran
};

// A menu item, how its case starts, the window it brings and what holds after it ran.
struct MENU_CASE {
  const char* name;
  int command;
  int arrange;         // arrange::ARRANGE_* flags
  const char* dialog;  // the title of the window the item opens; nullptr for none
  const char* type;    // a file name typed (into the case's folder) in that file dialog, "" for
                       // the case's copy of the sample mission; nullptr: the window is closed
  bool (*after)(const BEFORE&);
};
inline void PrintTo(const MENU_CASE& c, std::ostream* os) { *os << c.name; }

// A right click at at on map, then the letter in the pop-up menu that comes.
inline void PopUpLetter(QWidget* map, QPoint at, char letter) {
  QTimer timer;
  timer.setInterval(10);
  bool pressed = false;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (pressed || !QApplication::activePopupWidget()) return;
    pressed = true;
    Key(letter);
  });
  timer.start();
  QTest::mouseClick(map, Qt::RightButton, {}, at);
  EXPECT_TRUE(WaitFor([&] { return pressed && !QApplication::activePopupWidget(); }))
      << (pressed ? "the pop-up menu stayed open" : "no pop-up menu came");
  qtfix::Pump();
}

// Presses the left button at from and moves the pointer to to in four steps, each handled
// before the next (the map takes the last of the moves waiting); the button stays held.
inline void PressAndMove(QWidget* w, QPoint from, QPoint to) {
  QTest::mousePress(w, Qt::LeftButton, {}, from);
  for (int i = 1; i <= 4; ++i) {
    QTest::mouseMove(w, from + (to - from) * i / 4);
    qtfix::Pump();
  }
}

class Editor : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = test::SampleDataDir();
    if (!std::filesystem::exists(data_ / "text.bin")) GTEST_SKIP() << "no sample data";
    // The case's own configuration folder: what it sets (the recent files, the editor mouse)
    // reaches neither the user's settings nor another case.
    setenv("XDG_CONFIG_HOME", (tmp_ / "config").c_str(), 1);
    std::string error;
    static bool started = qtfix::Start("missioned", &error);
    ASSERT_TRUE(started) << error;
    std::filesystem::copy_file(data_ / "missions" / "valley_patrol.mis", Mission());
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(data_);
    ASSERT_TRUE(shell_Startup(""));
    main_ = Widget(plat_MainWindow());
    ASSERT_NE(main_, nullptr);
    ASSERT_TRUE(WaitFor([&] { return main_->isVisible() && main_->windowHandle()->isExposed(); }));
    QApplication::setActiveWindow(main_);
  }
  void TearDown() override {
    for (int n = 0; n < 8 && Modal(); ++n) Dismiss(Modal());
    if (PLAT_WINDOW w = plat_MainWindow()) plat_DestroyWindow(w);
    qtfix::Pump();
    if (!old_.empty()) std::filesystem::current_path(old_);
  }

  // Opens path into the current page with File > Open, typing the path into the file dialog.
  // False (with a failure recorded) when the dialog did not come or did not take it.
  bool OpenByMenu(const std::filesystem::path& path) {
    bool typed = false;
    OnModal dialog([&](QWidget* d) { typed = TypeFileName(d, path.string()); });
    std::string why;
    EXPECT_TRUE(ChooseInBar(135, Route::MOUSE, &why)) << why;
    EXPECT_TRUE(dialog.Wait()) << "no file dialog";
    WaitModalsGone();
    return typed;
  }
  // The next message box to come is answered by a click on button (what a file command that
  // says where it wrote brings after its dialog); text is what it said.
  void AnswerNextBox(const char* button = "OK") {
    next_box_ = std::make_unique<When>(Modal, [this, button](QWidget* b) {
      if (auto* m = qobject_cast<QMessageBox*>(b)) next_box_text_ = m->text().toStdString();
      ClickButton(b, button);
    });
  }
  // Chooses command in the menu bar by mouse and plays the dialog it must bring; returns once no
  // dialog is open.
  void Menu(int command, const std::function<void(QWidget*)>& play) {
    e2e::OnModal dialog(play);
    std::string why;
    ASSERT_TRUE(e2e::ChooseInBar(command, Route::MOUSE, &why)) << why;
    ASSERT_TRUE(dialog.Wait()) << "no dialog for command " << command;
    e2e::WaitModalsGone();
  }
  // In a file dialog d: types name into its file name box and presses Return.
  static bool TypeFileName(QWidget* d, const std::string& name) {
    QLineEdit* edit = d->findChild<QLineEdit*>("fileNameEdit");
    EXPECT_NE(edit, nullptr) << "the file dialog has no file name box";
    if (!edit) return false;
    TypeInto(edit, name);
    Key(Qt::Key_Return);
    return WaitFor([&] { return !d->isVisible(); });
  }
  // Arranges c, chooses its item with choose (false with why when the way is not there), then
  // checks the window it brought (its title; closed by a click, or a file name typed) and what
  // holds after.
  void RunCase(const MENU_CASE& c, const std::function<bool(std::string*)>& choose) {
    using namespace arrange;
    namespace fs = std::filesystem;
    if (!(c.arrange & ARRANGE_EMPTY)) {
      ASSERT_TRUE(OpenByMenu(Mission()));
    }
    MISSION& p = testing_CurrentPage();
    if (c.arrange & ARRANGE_COPIED) {
      sel_Add(p, 0);
      edit_Copy(p);
      sel_Clear(p);
    }
    if (c.arrange & ARRANGE_SELECT)
      for (int i = 2; i >= 0; --i) sel_Add(p, i);
    if (c.arrange & ARRANGE_ONE) sel_Add(p, 0);
    if (c.arrange & ARRANGE_DELETED) {
      const int n = p.item_count;
      Key(Qt::Key_Delete);
      ASSERT_TRUE(WaitFor([&] { return testing_CurrentPage().item_count < n; }));
    }
    if (c.arrange & ARRANGE_UNDONE) {
      const int n = testing_CurrentPage().item_count;
      Key(Qt::Key_Z, Qt::ControlModifier);
      ASSERT_TRUE(WaitFor([&] { return testing_CurrentPage().item_count > n; }));
    }
    if (c.arrange & ARRANGE_STRIP) {
      Click(Control(plat_MainWindow(), CTL_CHAR_STRIP));
      ASSERT_TRUE(WaitFor([] { return view_State().paint_mode == 1; }));
    }
    if (c.arrange & ARRANGE_OUTSIDE) p.items[0].position.x += VIEW_TERRAIN_REPEAT;
    if (c.arrange & ARRANGE_HIDDEN) p.items[0].hidden = 1;
    if (c.arrange & ARRANGE_PAGE_2) {
      ASSERT_TRUE(ClickButton(main_, "Page 2"));
      ASSERT_EQ(mission_CurrentPageIndex(), 1);
    }
    if (c.arrange & ARRANGE_IN_TMP) fs::current_path(tmp_.path);
    fs::last_write_time(Mission(), fs::last_write_time(Mission()) - std::chrono::hours(1));
    const MISSION& now = testing_CurrentPage();
    const BEFORE before = {now.item_count, now.selected_count, now.items[0].position.x,
                           tmp_.path, Mission(), fs::last_write_time(Mission())};

    std::string title;
    OnModal dialog([&](QWidget* d) {
      title = d->windowTitle().toStdString();
      Shot(d, std::string(c.name) + ".png");
      if (c.type) {
        TypeFileName(d, (*c.type ? tmp_ / c.type : Mission()).string());
        if (c.command == CMD_FILE_EXPORT) AnswerNextBox();  // it says where it wrote
      } else
        EXPECT_TRUE(Dismiss(d));
    });
    std::string why;
    ASSERT_TRUE(choose(&why)) << why;
    if (c.dialog) {
      ASSERT_TRUE(dialog.Wait()) << "no window titled " << c.dialog;
      EXPECT_EQ(title, c.dialog);
    } else {
      EXPECT_TRUE(WaitFor([] { return !QApplication::activePopupWidget(); }))
          << "the menu stayed open";
      EXPECT_FALSE(dialog.seen()) << "a window came: " << title;
    }
    WaitModalsGone();
    if (c.after) {
      EXPECT_TRUE(WaitFor([&] { return c.after(before); }));
    }
  }

  // The case's own copy of the sample mission (a save must never touch the sample data).
  std::filesystem::path Mission() const { return tmp_ / "valley_patrol.mis"; }

  std::filesystem::path data_, old_;
  std::unique_ptr<When> next_box_;
  std::string next_box_text_;
  test::TempDir tmp_;      // the case's own folder
  test::StateHome state_;    // and state folder: its recovery records and backups
  test::ConfigHome config_;  // and settings: the case's choices are not the user's
  QWidget* main_ = nullptr;
};

}  // namespace e2e
