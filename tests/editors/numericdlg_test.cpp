// The numeric move dialog: metres and 1/256 m per axis, remembered between runs.
#include "editors/numericdlg.h"

#include "tests/shell/ui_fixture.h"

namespace {

std::string text(PLAT_WINDOW d, int id) {
  char buf[32];
  plat_GetItemText(d, id, buf, sizeof buf);
  return buf;
}

TEST(NumericDialog, MetresAndFractionsMakeTheOffset) {
  // The offset is metres * 256 + fraction, and the next run shows it split again with a fraction
  // of 0 to 255. For example 1 and 300 give 556, shown as 2 and 44, and -1 becomes -1 metre plus
  // 255. Text that is not a number counts as 0.
  struct CASE {
    const char *metres, *fraction;
    int32_t offset;
    const char *shown_metres, *shown_fraction;
  } cases[] = {
      {"-2", "128", -384, "-2", "128"},
      {"1", "300", 556, "2", "44"},
      {"0", "-1", -1, "-1", "255"},
      {"abc", "7", 7, "0", "7"},
  };
  for (const CASE& c : cases) {
    fixture::Fresh();
    numeric_Choice() = NUMERIC_MOVE{};
    // The script has to be queued before numeric_Run, which returns only when the dialog has
    // ended.
    headless_PushDialogScript([&](PLAT_WINDOW d) {
      headless_TypeText(d, NUMERIC_ID_METRES, c.metres);
      headless_TypeText(d, NUMERIC_ID_FRACTION, c.fraction);
      headless_Click(d, NUMERIC_ID_MOVE);
      headless_Command(d, PLAT_ID_OK);
    });
    const NUMERIC_MOVE& m = numeric_Run(nullptr);
    EXPECT_EQ(m.cancelled, 0);
    EXPECT_EQ(m.move, 1);
    EXPECT_EQ(m.dx, c.offset) << c.metres << " " << c.fraction;
    EXPECT_EQ(m.dy, 0);
    std::string metres, fraction;
    bool move = false;
    // The second run only reads the fields and cancels, which shows how the stored offset is split
    // when the dialog opens again.
    headless_PushDialogScript([&](PLAT_WINDOW d) {
      metres = text(d, NUMERIC_ID_METRES);
      fraction = text(d, NUMERIC_ID_FRACTION);
      move = plat_IsItemChecked(d, NUMERIC_ID_MOVE);
      headless_Command(d, PLAT_ID_CANCEL);
    });
    EXPECT_EQ(numeric_Run(nullptr).cancelled, 1);
    EXPECT_EQ(metres, c.shown_metres);
    EXPECT_EQ(fraction, c.shown_fraction);
    EXPECT_TRUE(move);
    EXPECT_EQ(numeric_Choice().dx, c.offset);  // Cancel keeps the values
  }
  EXPECT_TRUE(headless_UnknownControls().empty());
}

TEST(NumericDialog, CopyIsTheStartingChoice) {
  fixture::Fresh();
  // A cleared choice has move 0, which the dialog shows as the copy button being checked; OK
  // without a click leaves it so.
  numeric_Choice() = NUMERIC_MOVE{};
  bool copy = false;
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    copy = plat_IsItemChecked(d, NUMERIC_ID_COPY);
    headless_Command(d, PLAT_ID_OK);
  });
  const NUMERIC_MOVE& m = numeric_Run(nullptr);
  EXPECT_TRUE(copy);
  EXPECT_EQ(m.move, 0);
}

}  // namespace
