// The select blink group dialog adds the visible items of the typed group.
#include "editors/blinkdlg.h"

#include "tests/shell/ui_fixture.h"
#include "mission/testing.h"

namespace {

// Types a group number into the select blink group dialog, presses a button and counts the items
// selected afterwards, once per case on a fresh page.
TEST(BlinkDialog, AddsTheVisibleItemsOfTheGroup) {
  struct CASE {
    const char* typed;
    int button;
    int selected;
  } cases[] = {{"3", PLAT_ID_OK, 2},
               {"3", PLAT_ID_CANCEL, 0},
               {"abc", PLAT_ID_OK, 0},
               {"0", PLAT_ID_OK, 0},
               {"4", PLAT_ID_OK, 1}};
  for (const CASE& c : cases) {
    fixture::Fresh();
    MISSION& page = testing_CurrentPage();
    for (int i = 0; i < 4; ++i) fixture::AddItem(page, 2001, i * 256, 0);
    // Group 3 is looked for in both fields, so items 0 and 1 match through different ones. Item 2
    // would be the third match but is hidden, which leaves 2.
    page.items[0].blink_group_a = 3;
    page.items[1].blink_group_b = 3;
    page.items[2].blink_group_a = 3;
    page.items[2].hidden = 1;  // not visible: never added
    page.items[3].blink_group_b = 4;
    headless_PushDialogScript([&](PLAT_WINDOW d) {
      headless_TypeText(d, BLINK_ID_NUMBER, c.typed);
      headless_Command(d, c.button);
    });
    blink_Run(nullptr, page);
    EXPECT_EQ(page.selected_count, c.selected) << c.typed;
  }
  EXPECT_TRUE(headless_UnknownControls().empty());
}

}  // namespace
