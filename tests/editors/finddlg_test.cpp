// The find window: the list follows every change of the text and the filters, Return and a
// double-click select and centre a match, Select All takes every match (also beyond the lines
// shown), a list made stale by edits is refreshed instead of selecting the wrong item, and
// opening it again keeps one window with the keyboard in its text field.
#include "editors/finddlg.h"

#include "tests/shell/ui_fixture.h"
#include "mission/testing.h"

namespace {

std::vector<std::string> Lines(PLAT_WINDOW d) {
  std::vector<std::string> out;
  for (int i = 0; i < plat_ListCount(d, FINDDLG_ID_LIST); ++i)
    out.push_back(headless_ListText(d, FINDDLG_ID_LIST, i));
  return out;
}

void Type(PLAT_WINDOW d, int id, const std::string& text) {
  plat_SetItemText(d, id, "");
  headless_TypeText(d, id, text);
  headless_Command(d, id, PLAT_NOTIFY_EDITCHANGE);
}

void Choose(PLAT_WINDOW d, int id, int value) {
  plat_SelectorSelectValue(d, id, value);
  headless_Command(d, id, PLAT_NOTIFY_SELCHANGE);
}

class FindDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::Fresh();
    MISSION& p = testing_CurrentPage();
    fixture::AddItem(p, 3001, 256 * 10, 256 * 20);  // 0 rifleman
    fixture::AddItem(p, 1001, 256 * 30, 256 * 40);  // 1 jeep
    fixture::AddItem(p, 3001, 256 * 50, 256 * 60);  // 2 rifleman
    fixture::AddItem(p, 2001, 256 * 70, 256 * 80);  // 3 tree
    p.items[2].team = 2;
    p.items[2].group_id = 4;
    dlg = finddlg_Show(nullptr);
    ASSERT_NE(dlg, nullptr);
  }
  void TearDown() override { finddlg_Close(); }

  PLAT_WINDOW dlg = nullptr;
};

TEST_F(FindDialog, ListFollowsTextAndFilters) {
  EXPECT_EQ(headless_WindowText(dlg), "Find");
  EXPECT_EQ(fixture::Text(dlg, FINDDLG_ID_COUNT), "4 matches");
  EXPECT_EQ(Lines(dlg).size(), 4u);
  Type(dlg, FINDDLG_ID_TEXT, "RIFLE");
  EXPECT_EQ(Lines(dlg).size(), 2u);
  EXPECT_EQ(fixture::Text(dlg, FINDDLG_ID_COUNT), "2 matches");
  EXPECT_EQ(Lines(dlg)[1].substr(0, 11), "2   id 3   ");
  Choose(dlg, FINDDLG_ID_SIDE, 2);
  EXPECT_EQ(Lines(dlg).size(), 1u);
  EXPECT_EQ(fixture::Text(dlg, FINDDLG_ID_COUNT), "1 match");
  Choose(dlg, FINDDLG_ID_SIDE, FIND_ANY);
  Type(dlg, FINDDLG_ID_GROUP, "4");
  EXPECT_EQ(Lines(dlg).size(), 1u);
  Type(dlg, FINDDLG_ID_GROUP, "");
  Type(dlg, FINDDLG_ID_TEXT, "");
  Choose(dlg, FINDDLG_ID_TYPE, 1001);
  ASSERT_EQ(Lines(dlg).size(), 1u);
  EXPECT_EQ(Lines(dlg)[0].substr(0, 4), "1   ");
  Choose(dlg, FINDDLG_ID_TYPE, FIND_ANY);
  Choose(dlg, FINDDLG_ID_KIND, ITEM_KIND_DECORATION);
  EXPECT_EQ(Lines(dlg).size(), 1u);
  plat_CheckItem(dlg, FINDDLG_ID_HIDDEN, 1);
  headless_Command(dlg, FINDDLG_ID_HIDDEN);
  EXPECT_EQ(fixture::Text(dlg, FINDDLG_ID_COUNT), "0 matches");
  EXPECT_TRUE(headless_UnknownControls().empty());
}

TEST_F(FindDialog, ReturnAndDoubleClickSelectAndCentreTheMatch) {
  MISSION& p = testing_CurrentPage();
  Type(dlg, FINDDLG_ID_TEXT, "rifleman");
  plat_ListSetSelection(dlg, FINDDLG_ID_LIST, 1);
  headless_Command(dlg, FINDDLG_ID_LIST, PLAT_NOTIFY_DOUBLECLICK);
  ASSERT_EQ(p.selected_count, 1);
  EXPECT_EQ(p.selected[0], 2);
  EXPECT_EQ(view_State().center_x, 256 * 50);
  EXPECT_EQ(view_State().center_y, 256 * 60);
  plat_ListSetSelection(dlg, FINDDLG_ID_LIST, -1);
  headless_Command(dlg, PLAT_ID_OK);  // Return with no match chosen: the first one
  ASSERT_EQ(p.selected_count, 1);
  EXPECT_EQ(p.selected[0], 0);
  EXPECT_EQ(plat_ListSelection(dlg, FINDDLG_ID_LIST), 0);
}

TEST_F(FindDialog, SelectAllTakesEveryMatchBeyondTheShownLines) {
  MISSION& p = testing_CurrentPage();
  for (int i = 0; i < FINDDLG_SHOWN_MAX + 100; ++i) fixture::AddItem(p, 2001, i * 256, 0);
  Type(dlg, FINDDLG_ID_TEXT, "tree");
  EXPECT_EQ(plat_ListCount(dlg, FINDDLG_ID_LIST), FINDDLG_SHOWN_MAX);
  EXPECT_EQ(fixture::Text(dlg, FINDDLG_ID_COUNT), "601 matches, the first 500 shown");
  headless_Command(dlg, FINDDLG_ID_SELECT_ALL);
  EXPECT_EQ(p.selected_count, FINDDLG_SHOWN_MAX + 101);
  EXPECT_EQ(p.selected[0], 3);
}

TEST_F(FindDialog, StaleListIsRefreshedInsteadOfSelecting) {
  MISSION& p = testing_CurrentPage();
  Type(dlg, FINDDLG_ID_TEXT, "rifleman");
  sel_Add(p, 0);
  edit_Delete(p);  // the riflemen are now items 1 and ... only one is left
  plat_ListSetSelection(dlg, FINDDLG_ID_LIST, 1);
  headless_Command(dlg, FINDDLG_ID_LIST, PLAT_NOTIFY_DOUBLECLICK);
  EXPECT_EQ(p.selected_count, 0);
  EXPECT_EQ(Lines(dlg).size(), 1u);
  mission_SetCurrentPageIndex(1);  // the other page has no rifleman
  headless_Command(dlg, FINDDLG_ID_SELECT_ALL);
  EXPECT_EQ(testing_CurrentPage().selected_count, 0);
  EXPECT_EQ(fixture::Text(dlg, FINDDLG_ID_COUNT), "0 matches");
  mission_SetCurrentPageIndex(0);
}

TEST_F(FindDialog, OneWindowWithTheKeyboardInItsText) {
  EXPECT_EQ(headless_Focus(), dlg);
  EXPECT_EQ(headless_FocusItem(), FINDDLG_ID_TEXT);
  plat_SetFocus(nullptr);
  EXPECT_EQ(finddlg_Show(nullptr), dlg);
  EXPECT_EQ(headless_FocusItem(), FINDDLG_ID_TEXT);
  headless_Command(dlg, PLAT_ID_CANCEL);  // Escape and Close
  EXPECT_FALSE(headless_IsOpen(dlg));
  EXPECT_EQ(finddlg_Window(), nullptr);
}

}  // namespace
