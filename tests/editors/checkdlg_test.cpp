// The findings window: the summary and the rows of the check, the three sort orders, a
// double-click selecting and centring the item of a finding (and nothing for a general one),
// Copy putting the chosen finding or all of them on the clipboard as lint lines, Check Again.
#include "editors/checkdlg.h"

#include "tests/shell/ui_fixture.h"
#include "mission/testing.h"

namespace {

std::vector<std::string> Rows(PLAT_WINDOW d) {
  std::vector<std::string> out;
  for (int i = 0; i < plat_ListCount(d, CHECKDLG_ID_LIST); ++i)
    out.push_back(headless_ListText(d, CHECKDLG_ID_LIST, i));
  return out;
}

class CheckDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::Fresh();
    MISSION& p = testing_CurrentPage();
    fixture::AddItem(p, 3001, 256 * 10, 256 * 20);  // 0
    fixture::AddItem(p, 3001, 256 * 30, 256 * 40);  // 1
    p.items[1].id = p.items[0].id;                   // error: duplicate id on item 1
    p.items[0].team = 7;                             // error: side
    p.items[0].nolessthan = 5;                       // warning: player range
    p.items[0].nomorethan = 2;
    p.info.fog_level = 9;                            // error: general
    str_Copy(p.info.terrain, "valley.trn");          // named and loaded: flat, no water
    p.terrain.color = std::make_unique<uint32_t[]>(TERRAIN_CELLS);
    p.terrain.elevation = std::make_unique<uint32_t[]>(TERRAIN_CELLS);
    dlg = checkdlg_Show(nullptr);
    ASSERT_NE(dlg, nullptr);
  }
  void TearDown() override { checkdlg_Close(); }

  PLAT_WINDOW dlg = nullptr;
};

TEST_F(CheckDialog, ShowsTheFindingsInEachOrder) {
  EXPECT_EQ(headless_WindowText(dlg), "Check Mission");
  EXPECT_EQ(fixture::Text(dlg, CHECKDLG_ID_SUMMARY), "3 errors, 1 warning");
  const std::vector<std::string> by_severity = {
      "error   bad-value   general   fog level 9 is outside 0 to 7",
      "error   bad-value   item 0 (id 1)   side 7 is outside 0 to 4",
      "error   duplicate-id   item 1 (id 1)   id 1 is also the id of item 0",
      "warning   player-range   item 0 (id 1)   \"no less than\" 5 is above \"no more than\" 2: "
      "the item is never in the game",
  };
  EXPECT_EQ(Rows(dlg), by_severity);
  plat_SelectorSelectValue(dlg, CHECKDLG_ID_SORT, CHECKDLG_SORT_PLACE);
  headless_Command(dlg, CHECKDLG_ID_SORT, PLAT_NOTIFY_SELCHANGE);
  std::vector<std::string> rows = Rows(dlg);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1], by_severity[1]);
  EXPECT_EQ(rows[2], by_severity[3]);  // item 0 before item 1, in the order of the check
  EXPECT_EQ(rows[3], by_severity[2]);
  plat_SelectorSelectValue(dlg, CHECKDLG_ID_SORT, CHECKDLG_SORT_KIND);
  headless_Command(dlg, CHECKDLG_ID_SORT, PLAT_NOTIFY_SELCHANGE);
  EXPECT_EQ(Rows(dlg)[3], by_severity[3]);  // player-range sorts last by name
  EXPECT_TRUE(headless_UnknownControls().empty());
}

TEST_F(CheckDialog, DoubleClickSelectsAndCentresTheItem) {
  MISSION& p = testing_CurrentPage();
  plat_ListSetSelection(dlg, CHECKDLG_ID_LIST, 2);  // duplicate id of item 1
  headless_Command(dlg, CHECKDLG_ID_LIST, PLAT_NOTIFY_DOUBLECLICK);
  ASSERT_EQ(p.selected_count, 1);
  EXPECT_EQ(p.selected[0], 1);
  EXPECT_EQ(view_State().center_x, 256 * 30);
  plat_ListSetSelection(dlg, CHECKDLG_ID_LIST, 0);  // general: nothing to select, nothing changes
  headless_Command(dlg, PLAT_ID_OK);
  ASSERT_EQ(p.selected_count, 1);
  EXPECT_EQ(p.selected[0], 1);
}

TEST_F(CheckDialog, CopyPutsLintLinesOnTheClipboard) {
  plat_ListSetSelection(dlg, CHECKDLG_ID_LIST, 1);
  headless_Command(dlg, CHECKDLG_ID_COPY);
  EXPECT_EQ(headless_ClipboardText(), "error\tbad-value\titem 0 (id 1)\tside 7 is outside 0 to 4\n");
  plat_ListSetSelection(dlg, CHECKDLG_ID_LIST, -1);
  headless_Command(dlg, CHECKDLG_ID_COPY);
  EXPECT_EQ(std::count(headless_ClipboardText().begin(), headless_ClipboardText().end(), '\n'), 4);
}

TEST_F(CheckDialog, CheckAgainShowsTheFixedMission) {
  testing_CurrentPage().info.fog_level = 3;
  EXPECT_EQ(Rows(dlg).size(), 4u);  // nothing changes until asked
  headless_Command(dlg, CHECKDLG_ID_AGAIN);
  EXPECT_EQ(Rows(dlg).size(), 3u);
  EXPECT_EQ(fixture::Text(dlg, CHECKDLG_ID_SUMMARY), "2 errors, 1 warning");
  testing_CurrentPage().items[0].team = 1;
  headless_Command(dlg, CHECKDLG_ID_AGAIN);
  EXPECT_EQ(fixture::Text(dlg, CHECKDLG_ID_SUMMARY), "1 error, 1 warning");
  EXPECT_EQ(checkdlg_Show(nullptr), dlg);  // Tools > Check Mission again: one window
  headless_Command(dlg, PLAT_ID_CANCEL);
  EXPECT_EQ(checkdlg_Window(), nullptr);
}

}  // namespace
