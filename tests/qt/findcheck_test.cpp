// Find and the mission check driven as a user drives them on the editor holding the sample
// mission: Ctrl+F opens the find window with the keyboard in its text field, typing narrows the
// list as each letter arrives, a double-click on a match and Return select and centre it, Select
// All selects every match; Tools > Check Mission lists the findings, a double-click selects the
// item of one and Copy puts its line on the clipboard.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>

#include "mapview/view.h"
#include "mission/check.h"
#include "mission/find.h"
#include "mission/mission.h"
#include "mission/testing.h"
#include "shell/commands.h"
#include "tests/qt/e2e_editor.h"

namespace {

using e2e::Route;

const MISSION& page() { return testing_CurrentPage(); }

class FindAndCheck : public e2e::Editor {
 protected:
  void SetUp() override {
    Editor::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(OpenByMenu(Mission()));
    ASSERT_GT(page().item_count, 0);
  }
  // The list box of window (each of the two windows has one).
  static QListWidget* List(QWidget* window) { return window->findChild<QListWidget*>(); }
  // A double-click on row of list, as the pointer makes it.
  static void DoubleClickRow(QListWidget* list, int row) {
    QRect r = list->visualItemRect(list->item(row));
    e2e::DoubleClick(list->viewport(), r.center());
  }
  // The item indices of the page whose type name or name holds text.
  static std::vector<int> Matches(const char* text) {
    FIND_QUERY q = find_AnyQuery();
    find_SetText(q, text);
    std::vector<int> out(MIS_MAX_ITEMS);
    out.resize(static_cast<size_t>(find_Items(page(), q, out)));
    return out;
  }
};

TEST_F(FindAndCheck, CtrlFTypingDoubleClickReturnAndSelectAll) {
  e2e::Key(Qt::Key_F, Qt::ControlModifier);
  QWidget* find = nullptr;
  ASSERT_TRUE(e2e::WaitFor([&] { return (find = e2e::FindWindow("Find")) != nullptr; }));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // the map stays usable
  QListWidget* list = List(find);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count(), page().item_count);

  // the keyboard is in the text field (once the window is up, as a user waits to see it): each
  // letter narrows the list at once
  QLineEdit* text = find->findChildren<QLineEdit*>().value(0);
  ASSERT_NE(text, nullptr);
  ASSERT_TRUE(e2e::WaitFor([&] { return find->isActiveWindow() && text->hasFocus(); }));
  e2e::Type("gu");
  const int after_two = static_cast<int>(Matches("gu").size());
  EXPECT_TRUE(e2e::WaitFor([&] { return list->count() == after_two; }));
  e2e::Type("errilla");
  const std::vector<int> guerrillas = Matches("guerrilla");
  ASSERT_GE(guerrillas.size(), 2u);
  EXPECT_TRUE(e2e::WaitFor([&] { return list->count() == static_cast<int>(guerrillas.size()); }));
  e2e::Shot(find, "find.png");

  DoubleClickRow(list, 1);
  ASSERT_TRUE(e2e::WaitFor([&] { return page().selected_count == 1; }));
  const MIS_ITEM& second = page().items[guerrillas[1]];
  EXPECT_EQ(page().selected[0], guerrillas[1]);
  EXPECT_EQ(view_State().center_x, second.position.x);
  EXPECT_EQ(view_State().center_y, second.position.y);

  // Return on the chosen match: the first one
  e2e::Click(list->viewport(), list->visualItemRect(list->item(0)).center());
  e2e::Key(Qt::Key_Return);
  ASSERT_TRUE(e2e::WaitFor([&] { return page().selected_count == 1 && page().selected[0] == guerrillas[0]; }));
  EXPECT_EQ(view_State().center_x, page().items[guerrillas[0]].position.x);

  ASSERT_TRUE(e2e::ClickButton(find, "Select All"));
  EXPECT_TRUE(e2e::WaitFor([&] { return page().selected_count == static_cast<int>(guerrillas.size()); }));
  EXPECT_TRUE(e2e::Dismiss(find));
}

TEST_F(FindAndCheck, CheckMissionListsSelectsAndCopies) {
  std::string why;
  ASSERT_TRUE(e2e::ChooseInBar(CMD_TOOLS_CHECKMISSION, Route::MOUSE, &why)) << why;
  QWidget* check = nullptr;
  ASSERT_TRUE(e2e::WaitFor([&] { return (check = e2e::FindWindow("Check Mission")) != nullptr; }));
  QListWidget* list = List(check);
  ASSERT_NE(list, nullptr);
  CHECK_REPORT report;
  check_Mission(page(), report);
  ASSERT_GT(report.findings.size(), 0u);  // the sample's people in the river
  ASSERT_EQ(list->count(), static_cast<int>(report.findings.size()));
  e2e::Shot(check, "check.png");

  const CHECK_FINDING& first = report.findings[0];  // by severity, then kind: the same first
  ASSERT_EQ(first.place, CHECK_AT_ITEM);
  DoubleClickRow(list, 0);
  ASSERT_TRUE(e2e::WaitFor([&] { return page().selected_count == 1 && page().selected[0] == first.item; }));
  EXPECT_EQ(view_State().center_x, page().items[first.item].position.x);

  QApplication::clipboard()->clear();
  ASSERT_TRUE(e2e::ClickButton(check, "Copy"));
  EXPECT_TRUE(e2e::WaitFor([&] {
    return QApplication::clipboard()->text().toStdString() == check_Line(page(), first) + "\n";
  }));
  EXPECT_TRUE(e2e::Dismiss(check));
}

}  // namespace
