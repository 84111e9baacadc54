// The centre dialog shows and takes the view centre in whole metres.
#include "editors/centerdlg.h"

#include <cstdlib>

#include "tests/shell/ui_fixture.h"

namespace {

// -300 / 256 is about -1.17 and 1000 / 256 about 3.9, so rounding down shows -2 and 3; cutting off
// the fraction would give -1 for the first. OK without typing still moves the centre to whole
// metres: -512 and 768.
TEST(CenterDialog, ShowsMetresRoundedDownAndStoresThemTimes256) {
  fixture::Fresh();
  view_State().center_x = -300;
  view_State().center_y = 1000;
  view_State().center_z = 77;
  std::string shown_x, shown_y, caption;
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    shown_x = fixture::Text(d, CENTER_ID_X);
    shown_y = fixture::Text(d, CENTER_ID_Y);
    caption = headless_WindowText(d);
    headless_Command(d, PLAT_ID_OK);
  });
  EXPECT_EQ(center_Run(nullptr), PLAT_IDOK);
  EXPECT_EQ(shown_x, "-2");
  EXPECT_EQ(shown_y, "3");
  EXPECT_EQ(caption, "Centre");
  EXPECT_EQ(view_State().center_x, -512);
  EXPECT_EQ(view_State().center_y, 768);
  EXPECT_EQ(view_State().center_z, 77);  // height and zoom stay
}

// Leading blanks are skipped and text after the number is ignored. Text with no number, or none at
// all, stores 0.
TEST(CenterDialog, TypedTextIsReadFromItsLeadingNumber) {
  struct CASE {
    const char* typed;
    int32_t stored;
  } cases[] = {{"12", 12 * 256}, {"-7m", -7 * 256}, {"abc", 0}, {"", 0}, {"  40", 40 * 256}};
  for (const CASE& c : cases) {
    fixture::Fresh();
    // Starting away from 0 tells a stored 0 from a centre that was left unchanged.
    view_State().center_x = 5 * 256;
    headless_PushDialogScript([&](PLAT_WINDOW d) {
      headless_TypeText(d, CENTER_ID_X, c.typed);
      headless_Command(d, PLAT_ID_OK);
    });
    center_Run(nullptr);
    EXPECT_EQ(view_State().center_x, c.stored) << c.typed;
  }
}

// A centre outside the world (metres whose world units do not fit 32 bits) is refused with the
// limits; the dialog stays open and the centre as it was. The edges are taken.
TEST(CenterDialog, ValuesOutsideTheWorldAreRefused) {
  struct CASE {
    int id;
    const char* typed;
    bool taken;
  } cases[] = {{CENTER_ID_X, "999999999", false}, {CENTER_ID_Y, "-8388609", false},
               {CENTER_ID_X, "8388607", true},    {CENTER_ID_Y, "-8388608", true}};
  for (const CASE& c : cases) {
    fixture::Fresh();
    view_State().center_x = 4096;
    view_State().center_y = 4096;
    headless_PushDialogScript([&](PLAT_WINDOW d) {
      headless_TypeText(d, c.id, c.typed);
      headless_Command(d, PLAT_ID_OK);      // a refused value keeps the dialog open
      headless_Command(d, PLAT_ID_CANCEL);  // and Cancel ends it
    });
    EXPECT_EQ(center_Run(nullptr), c.taken ? PLAT_IDOK : PLAT_IDCANCEL) << c.typed;
    const int32_t centre = c.id == CENTER_ID_X ? view_State().center_x : view_State().center_y;
    if (c.taken) {
      EXPECT_EQ(centre, static_cast<int32_t>(std::atoll(c.typed) * 256)) << c.typed;
      EXPECT_TRUE(headless_Messages().empty()) << c.typed;
    } else {
      EXPECT_EQ(centre, 4096) << c.typed;
      ASSERT_EQ(headless_Messages().size(), 1u) << c.typed;
      EXPECT_EQ(headless_Messages()[0].text, std::string(c.id == CENTER_ID_X ? "X" : "Y") +
                                                 " takes a number from -8388608 to 8388607.");
      EXPECT_EQ(headless_FocusItem(), c.id);
    }
  }
}

TEST(CenterDialog, CancelKeepsTheCentre) {
  fixture::Fresh();
  view_State().center_x = 4096;
  headless_PushDialogScript([](PLAT_WINDOW d) {
    headless_TypeText(d, CENTER_ID_X, "99");
    headless_Command(d, PLAT_ID_CANCEL);
  });
  EXPECT_EQ(center_Run(nullptr), PLAT_IDCANCEL);
  EXPECT_EQ(view_State().center_x, 4096);
}

}  // namespace
