// The group rotate dialog turns the selection about its centroid; Cancel restores it.
#include "editors/rotatedlg.h"

#include "tests/shell/ui_fixture.h"
#include "mission/testing.h"

namespace {

struct GROUP {
  MISSION* page;
};

// The items lie on one horizontal line, so their centroid is (128, 0), and 350 is chosen so that a
// clockwise turn carries the second heading past 360.
GROUP two_items() {
  fixture::Fresh();
  MISSION& page = testing_CurrentPage();
  int a = fixture::AddItem(page, 2001, 0, 0);
  int b = fixture::AddItem(page, 2001, 256, 0);
  page.items[a].facing = 0;
  page.items[b].facing = 350;
  sel_Add(page, a);
  sel_Add(page, b);
  return {&page};
}

TEST(RotateDialog, NinetyDegreesClockwiseAndCancelRestores) {
  GROUP g = two_items();
  MISSION& page = *g.page;
  std::string amount;
  MIS_POSITION p0{}, p1{};
  int f0 = 0, f1 = 0;
  // The script is queued first and played while rotatedlg_Run is running, so what it sees is
  // copied into locals for checking after the dialog has ended.
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    for (int i = 0; i < 3; ++i) headless_Command(d, ROTATE_ID_PLUS_30);
    char buf[16];
    plat_GetItemText(d, ROTATE_ID_AMOUNT, buf, sizeof buf);
    amount = buf;
    // These have to be read before Cancel is pressed, because Cancel puts the items back and the
    // turned positions could no longer be seen.
    p0 = page.items[0].position;
    p1 = page.items[1].position;
    f0 = page.items[0].facing;
    f1 = page.items[1].facing;
    headless_Command(d, PLAT_ID_CANCEL);
  });
  EXPECT_EQ(rotatedlg_Run(nullptr, page), PLAT_IDCANCEL);
  EXPECT_EQ(amount, "90");
  // Item 0 starts 128 left of the centroid and a quarter turn clockwise puts it straight above, at
  // x = 128. The exact y would be 128; the test pins the 127 that the dialog's arithmetic yields,
  // and -127 for the item below.
  EXPECT_EQ(p0.x, 128);
  EXPECT_EQ(p0.y, 127);
  EXPECT_EQ(p1.x, 128);
  EXPECT_EQ(p1.y, -127);
  EXPECT_EQ(f0, 90);
  // 350 + 90 = 440, which is brought back to 80.
  EXPECT_EQ(f1, 80);
  EXPECT_EQ(page.items[0].position.x, 0);
  EXPECT_EQ(page.items[0].position.y, 0);
  EXPECT_EQ(page.items[1].position.x, 256);
  EXPECT_EQ(page.items[1].position.y, 0);
  EXPECT_EQ(page.items[0].facing, 0);
  EXPECT_EQ(page.items[1].facing, 350);
  EXPECT_TRUE(headless_UnknownControls().empty());
}

TEST(RotateDialog, NegativeAmountsKeepTheirSignAndOkKeepsTheRotation) {
  GROUP g = two_items();
  MISSION& page = *g.page;
  std::string after_step;
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    headless_Command(d, ROTATE_ID_MINUS_1);
    char buf[16];
    plat_GetItemText(d, ROTATE_ID_AMOUNT, buf, sizeof buf);
    after_step = buf;
    // The item already stands at -1 here. The facing of -30 expected below, not -31, shows that an
    // amount is the total turn since opening and is not added to the last one.
    headless_TypeText(d, ROTATE_ID_AMOUNT, "-30");
    headless_Command(d, ROTATE_ID_APPLY);
    headless_Command(d, PLAT_ID_OK);
  });
  EXPECT_EQ(rotatedlg_Run(nullptr, page), PLAT_IDOK);
  EXPECT_EQ(after_step, "-1");
  // Counter-clockwise by 30: the right-hand item moves up, headings lose 30.
  EXPECT_GT(page.items[1].position.y, 0);
  // A negative heading is stored as it is, not turned into 330.
  EXPECT_EQ(page.items[0].facing, -30);
  EXPECT_EQ(page.items[1].facing, 320);
}

TEST(RotateDialog, TypedAmountsAreTakenModulo360) {
  GROUP g = two_items();
  MISSION& page = *g.page;
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    // 450 - 360 = 90, so the results equal those of three steps of 30.
    headless_TypeText(d, ROTATE_ID_AMOUNT, "450");
    headless_Command(d, ROTATE_ID_APPLY);
    headless_Command(d, PLAT_ID_OK);
  });
  rotatedlg_Run(nullptr, page);
  EXPECT_EQ(page.items[0].facing, 90);
  EXPECT_EQ(page.items[0].position.x, 128);
  EXPECT_EQ(page.items[0].position.y, 127);
}

// OK (or Return) right after typing an amount applies it; an amount already applied is not
// applied twice, and an unchanged 0 moves nothing.
TEST(RotateDialog, OkAppliesATypedAmountNotYetApplied) {
  struct CASE {
    const char* typed;
    bool apply_first;
    // In the second case Apply has already turned the item, and a further turn by OK would show as
    // 180.
    int facing0;
  } cases[] = {{"90", false, 90}, {"90", true, 90}, {"0", false, 0}, {"-30", false, -30}};
  for (const CASE& c : cases) {
    GROUP g = two_items();
    MISSION& page = *g.page;
    headless_PushDialogScript([&](PLAT_WINDOW d) {
      headless_TypeText(d, ROTATE_ID_AMOUNT, c.typed);
      if (c.apply_first) headless_Command(d, ROTATE_ID_APPLY);
      headless_Command(d, PLAT_ID_OK);
    });
    EXPECT_EQ(rotatedlg_Run(nullptr, page), PLAT_IDOK);
    EXPECT_EQ(page.items[0].facing, c.facing0) << c.typed;
    if (c.facing0 == 90) {
      EXPECT_EQ(page.items[0].position.x, 128);
      EXPECT_EQ(page.items[0].position.y, 127);
    }
  }
}

}  // namespace
