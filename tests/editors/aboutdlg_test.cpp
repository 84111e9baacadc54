// The about box fills its texts from the table, the version and the release through their
// formats.
#include "editors/aboutdlg.h"

#include "tests/shell/ui_fixture.h"

namespace {

TEST(AboutDialog, ShowsTitleVersionAndCredits) {
  fixture::Fresh();
  std::string version, release, title, caption;
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    version = fixture::Text(d, ABOUT_ID_VERSION);
    release = fixture::Text(d, ABOUT_ID_RELEASE);
    title = fixture::Text(d, ABOUT_ID_TITLE);
    caption = headless_WindowText(d);
    headless_Command(d, PLAT_ID_OK);
  });
  EXPECT_EQ(about_Run(nullptr), PLAT_IDOK);
  EXPECT_EQ(version, "Version 1.93a");
  // the title's version told from the release that --version and the package give
  EXPECT_EQ(release, std::string("1.93a is the version of the mission files, which the title "
                                 "shows; this is release ") +
                         MD_VERSION + " of missioned.");
  EXPECT_EQ(title, "About");
  EXPECT_EQ(caption, "About");
  EXPECT_TRUE(headless_UnknownControls().empty());
}

}  // namespace
