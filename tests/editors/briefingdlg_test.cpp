// The briefing editor keeps the briefing on Cancel and stores at most 255 characters.
#include "editors/briefingdlg.h"

#include "tests/shell/ui_fixture.h"
#include "mission/testing.h"

namespace {

// Plays typing into the briefing editor and compares the page's briefing with what was typed. The
// text reaches the page on OK, where a "\r\n" of the edit control becomes "\n"; Cancel leaves the
// page as it was. The length limit works while typing, so a text that is too long arrives cut
// instead of being refused.
TEST(BriefingDialog, OkStoresTheTypedTextWithItsLineBreaks) {
  fixture::Fresh();
  MISSION& page = testing_CurrentPage();
  str_Copy(page.briefing, "old");
  int limit = 0;
  std::string shown;
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    // Read inside the script, because the control is there only while the dialog runs.
    limit = headless_EditLimit(d, BRIEFING_ID_TEXT);
    shown = fixture::Text(d, BRIEFING_ID_TEXT);
    headless_TypeText(d, BRIEFING_ID_TEXT, "Go north.\r\nHold the bridge.");
    headless_Command(d, PLAT_ID_OK);
  });
  EXPECT_EQ(briefing_Run(nullptr, page), PLAT_IDOK);
  EXPECT_EQ(limit, BRIEFING_MAX_CHARS);
  EXPECT_EQ(shown, "old");
  EXPECT_STREQ(page.briefing, "Go north.\nHold the bridge.");
  EXPECT_TRUE(headless_UnknownControls().empty());
}

TEST(BriefingDialog, CancelAfterTypingKeepsTheBriefing) {
  fixture::Fresh();
  MISSION& page = testing_CurrentPage();
  str_Copy(page.briefing, "keep me");
  headless_PushDialogScript([](PLAT_WINDOW d) {
    headless_TypeText(d, BRIEFING_ID_TEXT, "something else");
    headless_Command(d, PLAT_ID_CANCEL);
  });
  EXPECT_EQ(briefing_Run(nullptr, page), PLAT_IDCANCEL);
  EXPECT_STREQ(page.briefing, "keep me");
}

TEST(BriefingDialog, TextLongerThanTheLimitCannotBeTyped) {
  fixture::Fresh();
  MISSION& page = testing_CurrentPage();
  headless_PushDialogScript([](PLAT_WINDOW d) {
    // Of the 400 characters the control takes 255, and OK stores those.
    headless_TypeText(d, BRIEFING_ID_TEXT, std::string(400, 'a'));
    headless_Command(d, PLAT_ID_OK);
  });
  briefing_Run(nullptr, page);
  EXPECT_EQ(std::string(page.briefing), std::string(255, 'a'));
}

}  // namespace
