// Undo and unsaved work by real input on the editor's window: a designer deletes the selected
// item with the Delete key, presses Ctrl+Z and sees it back, redoes it from the Edit menu; opening
// another mission over that unsaved work asks first, and No goes on to the file dialog.
#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

#include "mission/itemedit.h"
#include "mission/undo.h"
#include "mission/testing.h"
#include "shell/commands.h"
#include "tests/qt/e2e_editor.h"

namespace {

using e2e::Route;

class Undo : public e2e::Editor {
 protected:
  void SetUp() override {
    e2e::Editor::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(OpenByMenu(Mission()));
  }
  QString EditMenuText(int command) { return e2e::FindInBar(command).item->text(); }
};

TEST_F(Undo, DeleteThenCtrlZBringsTheItemBack) {
  const MISSION& p = testing_CurrentPage();
  const int count = p.item_count;
  ASSERT_GT(count, 0);
  EXPECT_EQ(EditMenuText(CMD_EDIT_UNDO), "&Undo\tCtrl+Z");  // an opened file: a fresh history
  EXPECT_FALSE(e2e::FindInBar(CMD_EDIT_UNDO).item->isEnabled());
  sel_Add(testing_CurrentPage(), 1);
  const MIS_ITEM picked = p.items[1];

  e2e::Key(Qt::Key_Delete);
  qtfix::Pump();
  EXPECT_EQ(p.item_count, count - 1);
  EXPECT_EQ(EditMenuText(CMD_EDIT_UNDO), "&Undo Delete 1 item\tCtrl+Z");
  EXPECT_TRUE(e2e::FindInBar(CMD_EDIT_UNDO).item->isEnabled());
  EXPECT_TRUE(main_->windowTitle().endsWith("*"));

  e2e::Key(Qt::Key_Z, Qt::ControlModifier);
  qtfix::Pump();
  ASSERT_EQ(p.item_count, count);
  bool back = false;
  for (int i = 0; i < p.item_count; ++i)
    back = back || (p.items[i].id == picked.id && p.items[i].position.x == picked.position.x);
  EXPECT_TRUE(back);
  EXPECT_FALSE(main_->windowTitle().endsWith("*"));  // back at the state it was opened in

  std::string why;
  ASSERT_TRUE(e2e::ChooseInBar(CMD_EDIT_REDO, Route::MOUSE, &why)) << why;
  qtfix::Pump();
  EXPECT_EQ(p.item_count, count - 1);
}

// Alt+E opens the Edit menu and Escape closes it, leaving the keyboard with the menu bar: Ctrl+Z
// still undoes, as a user expects of a shortcut.
TEST_F(Undo, CtrlZUndoesWhileTheMenuBarHoldsTheKeyboard) {
  const MISSION& p = testing_CurrentPage();
  const int count = p.item_count;
  sel_Add(testing_CurrentPage(), 1);
  e2e::Key(Qt::Key_Delete);
  qtfix::Pump();
  ASSERT_EQ(p.item_count, count - 1);
  ASSERT_TRUE(e2e::WaitMainActive()) << "the main window did not get the keyboard back";
  QAction* edit = e2e::FindInBar(CMD_EDIT_UNDO).top;
  e2e::Key(e2e::Mnemonic(edit->text()), Qt::AltModifier);
  ASSERT_TRUE(e2e::WaitDropDown(edit));
  e2e::Key(Qt::Key_Escape);
  ASSERT_TRUE(e2e::WaitFor([&] { return !edit->menu()->isVisible(); }));
  e2e::Key(Qt::Key_Z, Qt::ControlModifier);
  qtfix::Pump();
  EXPECT_EQ(p.item_count, count);
}

TEST_F(Undo, OpeningOverUnsavedWorkAsksFirst) {
  sel_Add(testing_CurrentPage(), 1);
  e2e::Key(Qt::Key_Delete);
  qtfix::Pump();
  const int count = testing_CurrentPage().item_count;

  QString asked;
  bool typed = false;
  std::unique_ptr<e2e::OnModal> file_dialog;
  e2e::OnModal question([&](QWidget* box) {
    if (auto* m = qobject_cast<QMessageBox*>(box)) asked = m->text();
    file_dialog = std::make_unique<e2e::OnModal>([&](QWidget* d) {
      typed = TypeFileName(d, (data_ / "missions" / "desert_5000.mis").string());
    });
    EXPECT_TRUE(e2e::ClickButton(box, "No"));
  });
  std::string why;
  ASSERT_TRUE(e2e::ChooseInBar(CMD_FILE_OPEN, Route::MOUSE, &why)) << why;
  ASSERT_TRUE(question.Wait());
  EXPECT_EQ(asked, "This page has unsaved changes. Save them first?");
  ASSERT_TRUE(file_dialog && file_dialog->Wait());
  EXPECT_TRUE(typed);
  e2e::WaitModalsGone();
  EXPECT_NE(testing_CurrentPage().item_count, count);
  // The opened file starts a fresh history: Ctrl+Z keeps the page and its file name.
  const int opened = testing_CurrentPage().item_count;
  const QString title = main_->windowTitle();
  e2e::Key(Qt::Key_Z, Qt::ControlModifier);
  qtfix::Pump();
  EXPECT_EQ(testing_CurrentPage().item_count, opened);
  EXPECT_EQ(main_->windowTitle(), title);
  EXPECT_FALSE(title.endsWith("*"));
}

// Save As, then Ctrl+Z and Ctrl+Y, then an edit and Ctrl+S: the save goes to the file saved as
// (the page's file name is no part of the history); the original file is untouched.
TEST_F(Undo, SaveAsThenUndoRedoEditAndSaveWritesTheNewFile) {
  namespace fs = std::filesystem;
  const MISSION& p = testing_CurrentPage();
  const auto original_time = fs::last_write_time(Mission());
  const fs::path other = tmp_ / "other.mis";
  e2e::OnModal save([&](QWidget* d) { TypeFileName(d, other.string()); });
  e2e::Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(save.Wait());
  ASSERT_TRUE(e2e::WaitFor([&] { return fs::exists(other); }));
  e2e::Key(Qt::Key_Z, Qt::ControlModifier);
  qtfix::Pump();
  e2e::Key(Qt::Key_Y, Qt::ControlModifier);
  qtfix::Pump();
  EXPECT_EQ(std::string(p.info.file_path), other.string());
  const int before_edit = p.item_count;
  sel_Add(testing_CurrentPage(), 0);
  e2e::Key(Qt::Key_Delete);
  qtfix::Pump();
  ASSERT_EQ(p.item_count, before_edit - 1);
  e2e::Key(Qt::Key_S, Qt::ControlModifier);
  qtfix::Pump();
  EXPECT_FALSE(main_->windowTitle().endsWith("*"));
  EXPECT_EQ(fs::last_write_time(Mission()), original_time);
  EXPECT_NE(test::ReadText(other).find("num_items " + std::to_string(before_edit - 1)),
            std::string::npos);
}

}  // namespace
