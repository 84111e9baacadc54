// The list editors by real input on the editor's window: the events editor left with Escape on
// a page without events changes nothing; the wav list dialog opens on wav list 1 (the second
// line), offers line 1 for viewing only and shows a stored entry's new line at once; a value
// typed outside its range in Go To Position is refused with a message; general information's
// OK without a change is no step.
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>

#include "editors/centerdlg.h"
#include "editors/wavlistdlg.h"
#include "mapview/view.h"
#include "mission/undo.h"
#include "mission/testing.h"
#include "shell/commands.h"
#include "shell/mainwin.h"
#include "tests/qt/e2e_editor.h"

namespace {

class Editors : public e2e::Editor {
 protected:
  static void ClickRow(QWidget* d, int id, int row) {
    auto* list = qobject_cast<QListWidget*>(e2e::Control(d, id));
    ASSERT_NE(list, nullptr) << "no list " << id;
    ASSERT_LT(row, list->count());
    list->scrollToItem(list->item(row));
    e2e::Click(list->viewport(), list->visualItemRect(list->item(row)).center());
  }
  static QString Row(QWidget* d, int id, int row) {
    auto* list = qobject_cast<QListWidget*>(e2e::Control(d, id));
    return list && row < list->count() ? list->item(row)->text() : QString();
  }
};

// A new page has no events: the editor makes event 0 to show it, and Escape takes it back, so
// the title gets no asterisk and Undo has nothing to undo.
TEST_F(Editors, EventsEditorLeftWithEscapeOnANewPageChangesNothing) {
  ASSERT_EQ(testing_CurrentPage().event_count, 0);
  const QString title = main_->windowTitle();
  int shown = -1;
  Menu(CMD_EDIT_EVENTS, [&](QWidget*) {
    shown = testing_CurrentPage().event_count;
    e2e::Key(Qt::Key_Escape);
  });
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(testing_CurrentPage().event_count, 0);
  EXPECT_EQ(main_->windowTitle(), title);
  EXPECT_FALSE(main_->windowTitle().endsWith("*"));
  EXPECT_FALSE(e2e::FindInBar(CMD_EDIT_UNDO).item->isEnabled());
}

TEST_F(Editors, WavListDialogKeepsOnlyWhatTheFileCanHold) {
  ASSERT_TRUE(OpenByMenu(Mission()));
  bool line_one_disabled = false, line_two_enabled = false;
  int opened_on = -1;
  QString stored_line;
  Menu(CMD_EDIT_WAVFILES, [&](QWidget* d) {
    auto* list = qobject_cast<QListWidget*>(e2e::Control(d, WAVLIST_ID_LIST));
    ASSERT_NE(list, nullptr);
    opened_on = list->currentRow();
    ClickRow(d, WAVLIST_ID_LIST, 0);
    e2e::WaitFor([&] { return !e2e::Control(d, WAVLIST_ID_DESCRIPTION)->isEnabled(); });
    line_one_disabled = !e2e::Control(d, WAVLIST_ID_DESCRIPTION)->isEnabled() &&
                        !e2e::Control(d, WAVLIST_ID_FILE_NAME)->isEnabled() &&
                        e2e::Control(d, WAVLIST_ID_NOTE)->isVisible();
    ClickRow(d, WAVLIST_ID_LIST, 5);
    e2e::WaitFor([&] { return e2e::Control(d, WAVLIST_ID_DESCRIPTION)->isEnabled(); });
    line_two_enabled = e2e::Control(d, WAVLIST_ID_DESCRIPTION)->isEnabled();
    e2e::TypeInto(e2e::Control(d, WAVLIST_ID_DESCRIPTION), "Sirens");
    ClickRow(d, WAVLIST_ID_LIST, 6);
    e2e::WaitFor([&] { return Row(d, WAVLIST_ID_LIST, 5) == " 6 - Sirens"; });
    stored_line = Row(d, WAVLIST_ID_LIST, 5);
    EXPECT_TRUE(e2e::ClickButton(d, "OK"));
  });
  EXPECT_EQ(opened_on, WAVLIST_FIRST_ENTRY);
  EXPECT_TRUE(line_one_disabled);
  EXPECT_TRUE(line_two_enabled);
  EXPECT_EQ(stored_line, " 6 - Sirens");
  EXPECT_STREQ(testing_CurrentPage().wav_lists[5].description, "Sirens");
  EXPECT_EQ(testing_CurrentPage().wav_lists[0].description[0], 0);
}

// General information on a mission holding values its lists cannot show: OK without a change
// keeps them, makes no undo step and leaves the title without the unsaved mark.
TEST_F(Editors, GeneralInformationOkWithoutAChangeKeepsWhatItCannotShow) {
  std::string text = test::ReadText(Mission());
  for (auto [from, to] : {std::pair{"  terrain_color 0", "  terrain_color 5"},
                          std::pair{"  weather_type 1", "  weather_type 3"}}) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, std::string(from).size(), to);
  }
  test::WriteText(Mission(), text);
  ASSERT_TRUE(OpenByMenu(Mission()));
  const QString undo = e2e::FindInBar(CMD_EDIT_UNDO).item->text();
  Menu(CMD_EDIT_GENERALINFO, [&](QWidget* d) { EXPECT_TRUE(e2e::ClickButton(d, "OK")); });
  EXPECT_EQ(testing_CurrentPage().info.terrain_color, 5);
  EXPECT_EQ(testing_CurrentPage().info.weather_type, 3);
  EXPECT_FALSE(main_->windowTitle().endsWith("*"));
  EXPECT_EQ(e2e::FindInBar(CMD_EDIT_UNDO).item->text(), undo);
}

// Go To Position (a click in the centre pane) refuses a centre outside the world with a message
// and stays open.
TEST_F(Editors, GoToPositionRefusesACentreOutsideTheWorld) {
  const int32_t x = view_State().center_x;
  QString asked;
  bool still_open = false;
  e2e::OnModal dialog([&](QWidget* d) {
    e2e::OnModal box([&](QWidget* m) {
      if (auto* mb = qobject_cast<QMessageBox*>(m)) asked = mb->text();
      EXPECT_TRUE(e2e::ClickButton(m, "OK"));
    });
    e2e::TypeInto(e2e::Control(d, CENTER_ID_X), "999999999");
    e2e::Key(Qt::Key_Return);
    EXPECT_TRUE(box.Wait());
    e2e::WaitFor([&] { return e2e::Modal() == d; });
    still_open = d->isVisible();
    e2e::Key(Qt::Key_Escape);
  });
  e2e::Click(e2e::Client(shell_Window().centre_pane));
  ASSERT_TRUE(dialog.Wait()) << "no Go To Position dialog";
  e2e::WaitFor([] { return !e2e::Modal(); });
  EXPECT_TRUE(still_open);
  EXPECT_TRUE(asked.contains("from -8388608 to 8388607")) << asked.toStdString();
  EXPECT_EQ(view_State().center_x, x);
}

}  // namespace
