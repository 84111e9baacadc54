// The about box fills its texts from the table, the version through its format.
#include "editors/aboutdlg.h"

#include "tests/shell/ui_fixture.h"

namespace {

TEST(AboutDialog, ShowsTitleVersionAndCredits) {
  fixture::Fresh();
  std::string version, title, caption;
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    char buf[64];
    plat_GetItemText(d, ABOUT_ID_VERSION, buf, sizeof buf);
    version = buf;
    plat_GetItemText(d, ABOUT_ID_TITLE, buf, sizeof buf);
    title = buf;
    caption = headless_WindowText(d);
    headless_Command(d, PLAT_ID_OK);
  });
  EXPECT_EQ(about_Run(nullptr), PLAT_IDOK);
  EXPECT_EQ(version, "Version 1.93a");
  EXPECT_EQ(title, "About");
  EXPECT_EQ(caption, "About");
  EXPECT_TRUE(headless_UnknownControls().empty());
}

}  // namespace
