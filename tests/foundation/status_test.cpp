// The status window: template and caption from the text table, owner, message control.
#include "foundation/status.h"

#include <gtest/gtest.h>

#include "foundation/texttable.h"
#include "platform/headless/headless.h"

namespace {

// Takes one status window through open, text change and close on the headless platform, with a
// small UI text table supplying the template name and the caption.
TEST(Status, OpensFromTheNamedTemplateAndShowsMessages) {
  headless_Reset();
  const std::vector<TEXT_SOURCE_SECTION> ui = {
      {"Dialog Message", {{"STATUSDIALOG", "IDD_STATUS", 1}, {"STATUS", "Working", 2}}}};
  text_SetUiTable(table_FromBytes(table_Build(ui)));
  PLAT_WINDOW w = status_Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(headless_Template(w), "IDD_STATUS");
  EXPECT_EQ(headless_WindowText(w), "Working");
  char buf[32];
  plat_GetItemText(w, STATUS_TEXT_ID, buf, sizeof buf);
  // "Working" goes to the window's caption, so the message control is still empty here.
  EXPECT_STREQ(buf, "");
  status_SetText(w, "loading tank.3di");
  plat_GetItemText(w, STATUS_TEXT_ID, buf, sizeof buf);
  EXPECT_STREQ(buf, "loading tank.3di");
  status_Close(w);
  EXPECT_FALSE(headless_IsOpen(w));
  // none is accepted everywhere
  status_SetText(nullptr, "x");
  status_Close(nullptr);
  // The UI table is shared state and would otherwise stay installed for later tests.
  text_SetUiTable(nullptr);
  headless_Reset();
}

}  // namespace
