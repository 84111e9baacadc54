// The scripted backend answers and records as the tests rely on.
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include "tests/platform/edit_cases.h"
#include "tests/support/test_support.h"

namespace {

// Drives the platform calls on the headless backend and checks both what they return and what the
// backend records. Answers and dialog scripts are queued before the call that consumes them, while
// mouse, key and command input is sent straight to a window. Two window procedures report back
// through their user pointer: EchoProc copies a dialog's text out as it ends, and RecordProc lists
// the messages it gets. Each test starts with headless_Reset, because it counts on empty queues
// and records.
intptr_t EchoProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t, void* user) {
  if (msg == PLAT_MSG_INITDIALOG) plat_SetItemText(dlg, 10, "start");
  if (msg == PLAT_MSG_COMMAND && a == PLAT_ID_OK) {
    char buf[32];
    plat_GetItemText(dlg, 10, buf, sizeof buf);
    *static_cast<std::string*>(user) = buf;
    // The value given here is what plat_DialogBox returns to its caller.
    plat_EndDialog(dlg, PLAT_IDOK);
  }
  return 1;
}

TEST(Headless, MessageBoxesAreRecordedAndAnswered) {
  headless_Reset();
  // With no answer queued, each box gives the most cautious button it has: OK, then No, then
  // Cancel. Code that asks an unscripted question is therefore refused.
  EXPECT_EQ(plat_MessageBox(nullptr, "t", nullptr, PLAT_MB_OK), PLAT_IDOK);
  EXPECT_EQ(plat_MessageBox(nullptr, "t", "c", PLAT_MB_YESNO), PLAT_IDNO);
  EXPECT_EQ(plat_MessageBox(nullptr, "t", "c", PLAT_MB_YESNOCANCEL), PLAT_IDCANCEL);
  // A queued answer goes to the next box and replaces its default, here Yes instead of No.
  headless_PushAnswer(PLAT_IDYES);
  EXPECT_EQ(plat_MessageBox(nullptr, "q", "c", PLAT_MB_YESNO), PLAT_IDYES);
  // Unscripted boxes are recorded too, in call order, so "q" is at index 3. The null caption of
  // the first is kept apart from an empty one by has_caption.
  ASSERT_EQ(headless_Messages().size(), 4u);
  EXPECT_FALSE(headless_Messages()[0].has_caption);
  EXPECT_EQ(headless_Messages()[3].text, "q");
}

TEST(Headless, DialogRunsScriptAndCancelsWhenLeftOpen) {
  headless_Reset();
  std::string got;
  // The script runs inside plat_DialogBox and has to end the dialog itself: its OK command reaches
  // EchoProc, which copies item 10 to got and ends with PLAT_IDOK.
  headless_PushDialogScript([](PLAT_WINDOW dlg) {
    EXPECT_EQ(headless_Template(dlg), "NAME");
    plat_SetItemText(dlg, 10, "typed");
    headless_Command(dlg, PLAT_ID_OK);
  });
  EXPECT_EQ(plat_DialogBox(nullptr, "NAME", EchoProc, &got), PLAT_IDOK);
  EXPECT_EQ(got, "typed");
  // The first dialog used up the only script, so nothing ends this one and it comes back as
  // cancelled instead of waiting.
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
  // No entry carries 99, so the selection falls back to the first entry, whose value is 3, and
  // does not stay on 7.
  plat_SelectorSelectValue(w, 5, 99);
  EXPECT_EQ(plat_SelectorValue(w, 5), 3);
  plat_DestroyWindow(w);
  EXPECT_FALSE(headless_IsOpen(w));
}

}  // namespace

namespace {

// What RecordProc saw of one window. It must outlive the window, since messages arrive up to
// PLAT_MSG_DESTROY. mods is read during the button press because plat_KeyMods is 0 again once
// headless_Mouse returns.
struct EVENTS {
  std::vector<std::pair<int, intptr_t>> got;  // message, a
  int mods = 0;
};

// Returning 0 for PLAT_MSG_CLOSE leaves it unhandled, so the backend destroys the window; 1 marks
// the other messages as handled.
intptr_t RecordProc(PLAT_WINDOW, int msg, intptr_t a, intptr_t, void* user) {
  auto* e = static_cast<EVENTS*>(user);
  e->got.push_back({msg, a});
  if (msg == PLAT_MSG_LBUTTONDOWN) e->mods = plat_KeyMods();
  return msg == PLAT_MSG_CLOSE ? 0 : 1;
}

TEST(Headless, WindowsGetCreateMouseKeysAndTheCaptureHolder) {
  headless_Reset();
  EVENTS main_e, pane_e;
  PLAT_WINDOW main =
      plat_CreateWindow(nullptr, "MissEd", "t", -1, -1, 800, 600, 0, RecordProc, &main_e);
  // The create message has been delivered by the time plat_CreateWindow returns, so the user data
  // must be ready before the call.
  ASSERT_EQ(main_e.got.size(), 1u);
  EXPECT_EQ(main_e.got[0].first, PLAT_MSG_CREATE);
  PLAT_WINDOW pane = plat_CreateWindow(main, "Pane", "", 10, 20, 104, 54,
                                       PLAT_WS_CHILD | PLAT_WS_SUNKEN, RecordProc, &pane_e);
  int w, h;
  plat_GetClientSize(pane, &w, &h);
  EXPECT_EQ(w, 100);  // a sunken edge takes two pixels a side
  EXPECT_EQ(h, 50);
  headless_Mouse(pane, PLAT_MSG_LBUTTONDOWN, 5, 6, PLAT_MOD_SHIFT);
  EXPECT_EQ(pane_e.mods, PLAT_MOD_SHIFT);
  EXPECT_EQ(plat_KeyMods(), 0);
  plat_SetCapture(pane);
  headless_Mouse(main, PLAT_MSG_MOUSEMOVE, 1, 1);  // goes to the captured pane
  EXPECT_EQ(pane_e.got.back().first, PLAT_MSG_MOUSEMOVE);
  plat_ReleaseCapture();
  EXPECT_EQ(headless_Capture(), nullptr);
  headless_Key(main, PLAT_KEY_NUMPAD0 + 8);
  EXPECT_EQ(main_e.got.back(), (std::pair<int, intptr_t>{PLAT_MSG_KEYDOWN, PLAT_KEY_NUMPAD0 + 8}));
  // Invalidating only marks the pane; plat_UpdateWindow then sends the paint message at once and
  // clears the mark.
  plat_InvalidateWindow(pane, 1);
  EXPECT_TRUE(headless_PaintPending(pane));
  plat_UpdateWindow(pane);
  EXPECT_FALSE(headless_PaintPending(pane));
  EXPECT_EQ(pane_e.got.back().first, PLAT_MSG_PAINT);
  plat_SetTimer(main, 1, 600000);
  EXPECT_EQ(headless_TimerPeriod(main, 1), 600000);
  plat_KillTimer(main, 1);
  // A period of 0 stands for no such timer.
  EXPECT_EQ(headless_TimerPeriod(main, 1), 0);
  // An unhandled close destroys the window and its children.
  headless_Send(main, PLAT_MSG_CLOSE);
  EXPECT_FALSE(headless_IsOpen(main));
  EXPECT_FALSE(headless_IsOpen(pane));
  EXPECT_EQ(pane_e.got.back().first, PLAT_MSG_DESTROY);
}

TEST(Headless, MenusComeIntoBeingOnUseWithoutResources) {
  headless_Reset();
  PLAT_MENU m = plat_LoadMenu("Any");
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(plat_MenuSetItemText(m, 10, "Ten"));
  char buf[16];
  // The returned length leaves out the terminating zero: "Ten" gives 3.
  EXPECT_EQ(plat_MenuGetItemText(m, 10, buf, sizeof buf), 3);
  plat_MenuCheckItem(m, 10, 1);
  EXPECT_EQ(plat_MenuIsItemChecked(m, 10), 1);
  // One queued choice serves one popup. The second has none and returns 0, as when nothing is
  // chosen, but is still listed as shown.
  headless_PushMenuAnswer(10);
  EXPECT_EQ(plat_TrackPopupMenu(m, nullptr, 0, 0), 10);
  EXPECT_EQ(plat_TrackPopupMenu(m, nullptr, 0, 0), 0);
  EXPECT_EQ(headless_PopupsShown(), (std::vector<std::string>{"Any", "Any"}));
}

TEST(Headless, FileDialogsAnswerAsScripted) {
  headless_Reset();
  PLAT_FILE_FILTER f{"Missions", "*.mis", "mis"};
  char path[64];
  // Without a queued answer the dialog counts as cancelled, yet the request is recorded, which is
  // why two are expected below.
  EXPECT_FALSE(plat_OpenFileDialog(nullptr, f, path, sizeof path));
  headless_PushFileAnswer("/tmp/a.mis");
  EXPECT_TRUE(plat_SaveFileDialog(nullptr, f, path, sizeof path));
  EXPECT_STREQ(path, "/tmp/a.mis");
  ASSERT_EQ(headless_FileRequests().size(), 2u);
  EXPECT_FALSE(headless_FileRequests()[0].save);
  EXPECT_TRUE(headless_FileRequests()[1].save);
  EXPECT_EQ(headless_FileRequests()[1].default_ext, "mis");
}

TEST(Headless, SortedControlsRadioGroupsAndClicks) {
  headless_Reset();
  PLAT_WINDOW w = plat_CreateWindow(nullptr, "W", "", 0, 0, 100, 100, 0, nullptr, nullptr);
  plat_CreateControl(w, PLAT_CTL_LIST, 5, "", 0, 0, 10, 10, PLAT_CTL_SORTED);
  EXPECT_EQ(plat_ListAdd(w, 5, "b"), 0);
  // The result is the position after sorting: "A" goes in before "b" and gets 0 as well, then "c"
  // lands at 2.
  EXPECT_EQ(plat_ListAdd(w, 5, "A"), 0);
  EXPECT_EQ(plat_ListAdd(w, 5, "c"), 2);
  plat_CreateControl(w, PLAT_CTL_SELECTOR, 6, "", 0, 0, 10, 10, PLAT_CTL_SORTED);
  plat_SelectorAdd(w, 6, "Snow", 2);
  plat_SelectorAdd(w, 6, "nice", 0);
  // Sorting ignores case. By byte value "Snow" would come first, since S is 83 and n is 110.
  EXPECT_EQ(headless_SelectorText(w, 6, 0), "nice");
  // Adding entries selects nothing. Index 1 below then means the sorted position, so it is "Snow"
  // with value 2, although that was added first.
  EXPECT_EQ(plat_SelectorIndex(w, 6), -1);
  plat_SelectorSetIndex(w, 6, 1);
  EXPECT_EQ(plat_SelectorValue(w, 6), 2);
  // PLAT_CTL_GROUP starts a new radio group that runs until the next control with the flag: 10 and
  // 11 belong together, 12 stands apart. Clicking 11 therefore clears 10 only.
  plat_CreateControl(w, PLAT_CTL_RADIO, 10, "a", 0, 0, 1, 1, PLAT_CTL_GROUP);
  plat_CreateControl(w, PLAT_CTL_RADIO, 11, "b", 0, 0, 1, 1, 0);
  plat_CreateControl(w, PLAT_CTL_RADIO, 12, "c", 0, 0, 1, 1, PLAT_CTL_GROUP);
  plat_CreateControl(w, PLAT_CTL_CHECK, 20, "x", 0, 0, 1, 1, 0);
  headless_Click(w, 10);
  headless_Click(w, 12);
  headless_Click(w, 11);
  EXPECT_EQ(plat_IsItemChecked(w, 10), 0);
  EXPECT_EQ(plat_IsItemChecked(w, 11), 1);
  EXPECT_EQ(plat_IsItemChecked(w, 12), 1);  // another group
  headless_Click(w, 20);
  EXPECT_EQ(plat_IsItemChecked(w, 20), 1);
  plat_CheckRadioButton(w, 10, 11, 10);
  EXPECT_EQ(plat_IsItemChecked(w, 11), 0);
  EXPECT_EQ(plat_IsItemChecked(w, 10), 1);
}

TEST(Headless, TemplatesGiveDialogsTheirControls) {
  headless_Reset();
  // With resources loaded, names are checked against the templates; the other tests open names
  // such as "NAME" without loading any.
  ASSERT_GT(headless_LoadResources((test::SourceDir() / "resources").string()), 0);
  PLAT_WINDOW d = plat_CreateModeless(nullptr, "GETCENTER", nullptr, nullptr);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(headless_HasControl(d, 2900));
  EXPECT_EQ(headless_ControlKind(d, 2900), PLAT_CTL_EDIT);
  EXPECT_EQ(headless_WindowText(d), "Get Center");
  EXPECT_TRUE(headless_UnknownControls().empty());
  plat_SetItemText(d, 4242, "x");  // not in the template
  EXPECT_EQ(headless_UnknownControls(), (std::vector<std::string>{"GETCENTER:4242"}));
  // A missing template gives -1, distinct from a cancelled dialog. EchoProc gets no OK command
  // here, which matters because it would write through the null user pointer.
  EXPECT_EQ(plat_DialogBox(nullptr, "NO_SUCH_DIALOG", EchoProc, nullptr), -1);
  EXPECT_EQ(plat_CreateModeless(nullptr, "NO_SUCH_DIALOG", nullptr, nullptr), nullptr);
}

}  // namespace

namespace {

// Typing follows the edit rules key by key; the program's own texts are not filtered.
TEST(Headless, EditsTakeWhatTheirFieldHolds) {
  headless_Reset();
  PLAT_WINDOW w = plat_CreateWindow(nullptr, "W", "", 0, 0, 100, 100, 0, nullptr, nullptr);
  int id = 100;
  for (const edit_cases::TYPED& c : edit_cases::kTyped) {
    SCOPED_TRACE(c.typed);
    // A new id for each case gives an empty edit, so text from the case before cannot mix in.
    plat_CreateControl(w, PLAT_CTL_EDIT, ++id, "", 0, 0, 10, 10, c.flags);
    // A key that would break the rule is dropped and typing goes on. Of the eleven nines in a
    // signed field nine stay, since a tenth would pass 2147483647.
    headless_TypeText(w, id, c.typed);
    char buf[64];
    plat_GetItemText(w, id, buf, sizeof buf);
    EXPECT_STREQ(buf, c.shown);
  }
  // id still names the last edit, a PLAT_CTL_NUMBER one, so typing would have refused both the
  // letters and the quotes.
  plat_SetItemText(w, id, "\"set\"");
  char buf[64];
  plat_GetItemText(w, id, buf, sizeof buf);
  EXPECT_STREQ(buf, "\"set\"");
}

}  // namespace
