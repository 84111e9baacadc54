// The scripted backend answers and records as the tests rely on.
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

namespace {

intptr_t EchoProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t, void* user) {
  if (msg == PLAT_MSG_INITDIALOG) plat_SetItemText(dlg, 10, "start");
  if (msg == PLAT_MSG_COMMAND && a == PLAT_ID_OK) {
    char buf[32];
    plat_GetItemText(dlg, 10, buf, sizeof buf);
    *static_cast<std::string*>(user) = buf;
    plat_EndDialog(dlg, PLAT_IDOK);
  }
  return 1;
}

TEST(Headless, MessageBoxesAreRecordedAndAnswered) {
  headless_Reset();
  EXPECT_EQ(plat_MessageBox(nullptr, "t", nullptr, PLAT_MB_OK), PLAT_IDOK);
  EXPECT_EQ(plat_MessageBox(nullptr, "t", "c", PLAT_MB_YESNO), PLAT_IDNO);
  EXPECT_EQ(plat_MessageBox(nullptr, "t", "c", PLAT_MB_YESNOCANCEL), PLAT_IDCANCEL);
  headless_PushAnswer(PLAT_IDYES);
  EXPECT_EQ(plat_MessageBox(nullptr, "q", "c", PLAT_MB_YESNO), PLAT_IDYES);
  ASSERT_EQ(headless_Messages().size(), 4u);
  EXPECT_FALSE(headless_Messages()[0].has_caption);
  EXPECT_EQ(headless_Messages()[3].text, "q");
}

TEST(Headless, DialogRunsScriptAndCancelsWhenLeftOpen) {
  headless_Reset();
  std::string got;
  headless_PushDialogScript([](PLAT_WINDOW dlg) {
    EXPECT_EQ(headless_Template(dlg), "NAME");
    plat_SetItemText(dlg, 10, "typed");
    headless_Command(dlg, PLAT_ID_OK);
  });
  EXPECT_EQ(plat_DialogBox(nullptr, "NAME", EchoProc, &got), PLAT_IDOK);
  EXPECT_EQ(got, "typed");
  EXPECT_EQ(plat_DialogBox(nullptr, "NAME", EchoProc, &got), PLAT_IDCANCEL);
}

TEST(Headless, SelectorPicksFirstEntryCarryingValue) {
  headless_Reset();
  PLAT_WINDOW w = plat_CreateModeless(nullptr, "X", nullptr, nullptr);
  EXPECT_EQ(plat_SelectorValue(w, 5), -1);
  plat_SelectorAdd(w, 5, "a", 3);
  plat_SelectorAdd(w, 5, "b", 7);
  plat_SelectorAdd(w, 5, "c", 7);
  plat_SelectorSelectValue(w, 5, 7);
  EXPECT_EQ(plat_SelectorValue(w, 5), 7);
  plat_SelectorSelectValue(w, 5, 99);
  EXPECT_EQ(plat_SelectorValue(w, 5), 3);
  plat_DestroyWindow(w);
  EXPECT_FALSE(headless_IsOpen(w));
}

}  // namespace
