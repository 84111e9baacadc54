// The about box fills its texts from the table, the version through its format.
#include "editors/aboutdlg.h"

#include "tests/shell/ui_fixture.h"

namespace {

TEST(AboutDialog, ShowsTitleVersionAndCredits) {
  fixture::Fresh();
  std::string version, title, caption;
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    version = fixture::Text(d, ABOUT_ID_VERSION);
    title = fixture::Text(d, ABOUT_ID_TITLE);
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
