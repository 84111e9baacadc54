// The player waypoint names dialog: each row shows its number; OK, Escape and the close box
// read every row.
#include "editors/wpnamesdlg.h"

#include "tests/shell/ui_fixture.h"
#include "mission/testing.h"

namespace {

using fixture::Text;

class WpNames : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::Fresh();
    // Blue rows get 1 to 8 and red rows 100 to 107, so a row read from the wrong control or the
    // wrong colour shows up as a wrong number.
    for (int r = 0; r < WPNAMES_ROWS; ++r) {
      page().info.wp_names_blue[r] = r + 1;
      page().info.wp_names_red[r] = 100 + r;
    }
  }
  void TearDown() override { EXPECT_TRUE(headless_UnknownControls().empty()); }
  MISSION& page() { return testing_CurrentPage(); }
};

TEST_F(WpNames, RowsShowTheirNumbers) {
  page().info.wp_names_red[7] = -4;
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    EXPECT_EQ(headless_WindowText(d), "Waypoint Name ID's (WPN00n)");
    EXPECT_EQ(Text(d, 5020), "1");
    // The control ids do not follow the rows: blue row 1 is 5020 but blue row 8 is 5017.
    EXPECT_EQ(Text(d, 5017), "8");
    EXPECT_EQ(Text(d, 5010), "100");
    EXPECT_EQ(Text(d, 5037), "-4");
    headless_Command(d, PLAT_ID_OK);
  });
  EXPECT_EQ(wpnames_Run(nullptr, page()), PLAT_IDOK);
  EXPECT_EQ(page().info.wp_names_red[7], -4);
  EXPECT_EQ(page().info.wp_names_blue[3], 4);
}

TEST_F(WpNames, OkEscapeAndTheCloseBoxReadEveryRow) {
  // A row is read as a leading number: "12abc" gives 12, text without digits gives 0, leading
  // space is skipped, and 2147483648 is held at the largest int, 2147483647.
  struct CASE {
    int row;  // 1 ... 8
    bool red;
    const char* typed;
    int want;
  } cases[] = {{3, true, "7", 7},    {1, false, "", 0},     {8, false, "12abc", 12},
               {2, true, "name", 0}, {5, false, " -3", -3}, {1, true, "2147483648", 2147483647}};
  for (int button : {int{PLAT_ID_OK}, int{PLAT_ID_CANCEL}, 0}) {  // 0: the close box
    for (const CASE& c : cases) {
      // Earlier passes have stored numbers in the page, so it is filled again for each case.
      SetUp();
      const int id = (c.red ? WPNAMES_RED_IDS : WPNAMES_BLUE_IDS)[c.row - 1];
      headless_PushDialogScript([&](PLAT_WINDOW d) {
        headless_TypeText(d, id, c.typed);
        if (button)
          headless_Command(d, button);
        else
          headless_Send(d, PLAT_MSG_CLOSE);
      });
      // The result is OK for Escape and the close box too, as these also store the rows.
      EXPECT_EQ(wpnames_Run(nullptr, page()), PLAT_IDOK);
      const int* entries = c.red ? page().info.wp_names_red : page().info.wp_names_blue;
      EXPECT_EQ(entries[c.row - 1], c.want) << c.typed;
      // Blue row 6 is not typed into by any case.
      EXPECT_EQ(page().info.wp_names_blue[5], 6);  // untouched rows keep their numbers
    }
  }
}

}  // namespace
