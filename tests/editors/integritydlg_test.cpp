// The integrity check lists the items of unknown type and selects exactly them.
#include "editors/integritydlg.h"

#include "tests/shell/ui_fixture.h"
#include "mission/testing.h"

namespace {

TEST(IntegrityDialog, ListsUnknownItemsAndSelectsThem) {
  fixture::Fresh();
  MISSION& page = testing_CurrentPage();
  fixture::AddItem(page, 2001, 0, 0);  // 0 known
  fixture::AddItem(page, 9999, 0, 0);  // 1 unknown
  fixture::AddItem(page, 3001, 0, 0);  // 2 known
  fixture::AddItem(page, 8888, 0, 0);  // 3 unknown
  fixture::AddItem(page, 7777, 0, 0);  // 4 unknown
  // A known item is selected beforehand. It must be gone afterwards, which shows that the button
  // replaces the selection instead of adding to it.
  sel_Add(page, 0);
  std::vector<std::string> lines;
  std::string count;
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    for (int i = 0; i < plat_ListCount(d, INTEGRITY_ID_LIST); ++i)
      lines.push_back(headless_ListText(d, INTEGRITY_ID_LIST, i));
    count = fixture::Text(d, INTEGRITY_ID_COUNT);
    // The select button also ends the dialog, with PLAT_IDOK as the result; no further command is
    // sent.
    headless_Command(d, INTEGRITY_ID_SELECT);
  });
  EXPECT_EQ(integrity_Run(nullptr, page), PLAT_IDOK);
  EXPECT_EQ(lines, (std::vector<std::string>{"1", "3", "4"}));
  EXPECT_EQ(count, "Unknown items: 3");
  ASSERT_EQ(page.selected_count, 3);
  EXPECT_EQ(page.selected[0], 1);
  EXPECT_EQ(page.selected[1], 3);
  EXPECT_EQ(page.selected[2], 4);
  EXPECT_TRUE(headless_UnknownControls().empty());
}

TEST(IntegrityDialog, NoUnknownItemsShowsAnEmptyListAndZero) {
  fixture::Fresh();
  MISSION& page = testing_CurrentPage();
  fixture::AddItem(page, 2001, 0, 0);
  sel_Add(page, 0);
  // Starts at -1 so that a script that never ran cannot pass for an empty list.
  int n = -1;
  std::string count;
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    n = plat_ListCount(d, INTEGRITY_ID_LIST);
    count = fixture::Text(d, INTEGRITY_ID_COUNT);
    headless_Command(d, PLAT_ID_OK);  // the Enter key
  });
  // PLAT_ID_OK merely closes this dialog and is reported as a cancel, so a caller can tell that
  // nothing was selected.
  EXPECT_EQ(integrity_Run(nullptr, page), PLAT_IDCANCEL);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(count, "Unknown items: 0");
  EXPECT_EQ(page.selected_count, 1);  // closing without "Select All" changes nothing
}

}  // namespace
