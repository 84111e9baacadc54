// The status window: template and caption from the text table, owner, message control; and the
// model pass that shows it while it loads, and not at all when nothing is to be loaded.
#include "editors/status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/file.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "gamedata/model.h"
#include "platform/headless/headless.h"
#include "tests/support/test_support.h"

namespace {

class Status : public ::testing::Test {
 protected:
  void SetUp() override {
    headless_Reset();
    const std::vector<TEXT_SOURCE_SECTION> ui = {{"Dialog Message",
                                                  {{"STATUSDIALOG", "IDD_STATUS", 1},
                                                   {"STATUS", "Working", 2},
                                                   {"LOADINGMODELS", "Loading models", 3},
                                                   {"LOADING...", "Loading %s...", 4}}}};
    text_SetUiTable(table_FromBytes(table_Build(ui)));
  }
  void TearDown() override {
    model_Reset();
    items_Free();
    file_UnmountAll();
    text_SetUiTable(nullptr);
    headless_Reset();
  }
};

TEST_F(Status, OpensFromTheNamedTemplateAndShowsMessages) {
  PLAT_WINDOW w = status_Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(headless_Template(w), "IDD_STATUS");
  EXPECT_EQ(headless_WindowText(w), "Working");
  char buf[32];
  plat_GetItemText(w, STATUS_TEXT_ID, buf, sizeof buf);
  EXPECT_STREQ(buf, "");
  status_SetText(w, "loading tank.3di");
  plat_GetItemText(w, STATUS_TEXT_ID, buf, sizeof buf);
  EXPECT_STREQ(buf, "loading tank.3di");
  status_Close(w);
  EXPECT_FALSE(headless_IsOpen(w));
  // none is accepted everywhere
  status_SetText(nullptr, "x");
  status_Close(nullptr);
}

// One window per pass that loads a model (a model file that is missing is tried, so it counts),
// none for a pass with nothing to load.
TEST_F(Status, TheModelPassShowsTheWindowOnlyWhileItLoads) {
  test::TempDir dir;
  test::InDir in_dir(dir.path);
  test::WriteText(dir / "items.def",
                  "begin TANK\r\nid 100001\r\ntype vehicle\r\ngraphic tank\r\nend\r\n"
                  "begin SOLDIER\r\nid 100003\r\ntype person\r\ngraphic tank\r\nend\r\n");
  ASSERT_TRUE(items_LoadDefs("items.def", 0));
  const std::vector<int> tank = {0, 1};
  status_LoadModels(tank);
  ASSERT_EQ(headless_DialogsOpened(), std::vector<std::string>{"IDD_STATUS"});
  EXPECT_EQ(items_Get(0)->model, nullptr);  // tank.3di is missing

  headless_ClearDialogs();
  const std::vector<int> soldier = {1};
  status_LoadModels(soldier);
  EXPECT_TRUE(headless_DialogsOpened().empty());
}

}  // namespace
