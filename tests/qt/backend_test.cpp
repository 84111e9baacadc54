// The Qt backend offscreen: windows, menus from the compiled-in resources, controls, dialogs
// from templates, drawing with the exclusive-or pen.
#include <gtest/gtest.h>

#include <QWidget>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/qt/qt_internal.h"
#include "shell/commands.h"
#include "tests/platform/edit_cases.h"
#include "tests/qt/qt_fixture.h"
#include "tests/support/test_support.h"

namespace {

// Qt is started once for the whole program, before the first test. When the start fails, the fatal
// assertion keeps googletest from running the tests at all.
struct QT_ENV : ::testing::Environment {
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(qtfix::Start("qt_backend_test", &error)) << error;
  }
};
// The registration must happen before RUN_ALL_TESTS, so it is done while the globals are
// initialised; the variable only gives the call a place. Googletest owns the object and deletes
// it.
const auto* env = ::testing::AddGlobalTestEnvironment(new QT_ENV);

// What Proc has seen for one window. Each window gets a pointer to its own LOG, which must live
// until that window is destroyed.
struct LOG {
  int creates = 0, paints = 0, commands = 0, last_command = 0;
};

// For a command message, a carries the id of the menu item or control.
intptr_t Proc(PLAT_WINDOW, int msg, intptr_t a, intptr_t, void* user) {
  LOG* log = static_cast<LOG*>(user);
  if (msg == PLAT_MSG_CREATE) ++log->creates;
  if (msg == PLAT_MSG_PAINT) ++log->paints;
  if (msg == PLAT_MSG_COMMAND) {
    ++log->commands;
    log->last_command = (int)a;
  }
  return 1;
}

TEST(QtBackend, MainWindowWithMenuAndControls) {
  LOG log;
  PLAT_MENU bar = plat_LoadMenu("MenuMainWindow");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(plat_LoadMenu("NoSuchMenu"), nullptr);
  EXPECT_TRUE(plat_MenuSetItemText(bar, CMD_FILE_OPEN, "&Open here"));
  // This menu has no print item, so the call reports failure.
  EXPECT_FALSE(plat_MenuSetItemText(bar, CMD_FILE_PRINT, "none"));
  char buf[64];
  // The returned length leaves out the terminating null and counts the ampersand: "&Open here" is
  // 10.
  EXPECT_EQ(plat_MenuGetItemText(bar, CMD_FILE_OPEN, buf, sizeof buf), 10);
  EXPECT_STREQ(buf, "&Open here");
  EXPECT_EQ(plat_MenuGetTopText(bar, 2, buf, sizeof buf), 5);
  EXPECT_STREQ(buf, "&View");
  plat_MenuCheckItem(bar, CMD_VIEW_BY_TYPE, 1);
  EXPECT_EQ(plat_MenuIsItemChecked(bar, CMD_VIEW_BY_TYPE), 1);
  EXPECT_EQ(plat_MenuIsItemChecked(bar, CMD_VIEW_BY_SIDE), 0);
  // An unknown id gives -1, distinct from 0 for an unchecked item, so the result cannot be used as
  // a plain truth value.
  EXPECT_EQ(plat_MenuIsItemChecked(bar, 99999), -1);

  PLAT_WINDOW w =
      plat_CreateWindow(nullptr, "MissEd", "Mission Editor", -1, -1, 900, 700, 0, Proc, &log);
  ASSERT_NE(w, nullptr);
  // No events have been processed yet, so the create message was delivered inside
  // plat_CreateWindow; the LOG passed to it has to be ready before the call.
  EXPECT_EQ(log.creates, 1);
  plat_SetMenu(w, bar);
  ASSERT_TRUE(
      plat_CreateControl(w, PLAT_CTL_CHECK, 1040, "View", 10, 10, 100, 20, PLAT_CTL_CHECKED));
  EXPECT_EQ(plat_IsItemChecked(w, 1040), 1);
  plat_CheckItem(w, 1040, 0);
  EXPECT_EQ(plat_IsItemChecked(w, 1040), 0);
  // PLAT_CTL_GROUP on the first button opens the group, and the second, without the flag, joins
  // it.
  plat_CreateControl(w, PLAT_CTL_PUSHRADIO, 1001, "C", 10, 40, 30, 20, PLAT_CTL_GROUP);
  plat_CreateControl(w, PLAT_CTL_PUSHRADIO, 1002, "D", 40, 40, 30, 20, 0);
  plat_CheckItem(w, 1001, 1);
  plat_CheckItem(w, 1002, 1);
  EXPECT_EQ(plat_IsItemChecked(w, 1001), 0);  // one group: checking one clears the other
  plat_SetItemText(w, 1040, "Grid");
  EXPECT_EQ(plat_GetItemText(w, 1040, buf, sizeof buf), 4);

  int fw = 0, fh = 0;
  plat_FontMetrics(&fw, &fh);
  EXPECT_GT(fw, 0);
  EXPECT_GT(fh, fw);

  // The pane shares Proc but counts in its own LOG, so a paint of the main window cannot pass for
  // one of the pane.
  LOG pane_log;
  PLAT_WINDOW pane =
      plat_CreateWindow(w, "PageWindow", "", 200, 50, 300, 200,
                        PLAT_WS_CHILD | PLAT_WS_SUNKEN | PLAT_WS_BG_BLACK, Proc, &pane_log);
  ASSERT_NE(pane, nullptr);
  qt_ProcessEvents();
  int cw = 0, ch = 0;
  plat_GetClientSize(pane, &cw, &ch);
  // The size given at creation includes the sunken border: 300 x 200 less 2 pixels on each side
  // leaves 296 x 196.
  EXPECT_EQ(cw, 296);
  EXPECT_EQ(ch, 196);

  // Exclusive-or drawing twice gives back the picture.
  std::vector<uint32_t> img(cw * ch, 0x336699);
  plat_PresentImage(pane, img.data(), cw, ch, cw);
  EXPECT_EQ(qt_SurfacePixel(pane, 10, 10), 0x336699u);
  // In the lowest byte 99 xor C8 is 51, so the line's pixels become 336651; the second pass turns
  // 51 xor C8 back into 99.
  plat_DrawLine(pane, 5, 10, 50, 10, 0x0000C8, PLAT_PEN_XOR);
  EXPECT_EQ(qt_SurfacePixel(pane, 10, 10), 0x336699u ^ 0x0000C8u);
  EXPECT_EQ(qt_SurfacePixel(pane, 50, 10), 0x336699u ^ 0x0000C8u);  // both ends drawn
  plat_DrawLine(pane, 5, 10, 50, 10, 0x0000C8, PLAT_PEN_XOR);
  EXPECT_EQ(qt_SurfacePixel(pane, 10, 10), 0x336699u);
  plat_DrawLine(pane, 0, 0, 0, 20, 0xFF0000, PLAT_PEN_COPY);
  EXPECT_EQ(qt_SurfacePixel(pane, 0, 20), 0xFF0000u);

  plat_InvalidateWindow(pane, 0);
  plat_UpdateWindow(pane);
  // under a window manager the pane paints once its window is on the screen: wait up to 5 s
  for (int i = 0; i < 500 && pane_log.paints < 1; ++i) {
    // Events must be pumped in each round, or the paint could never arrive; 500 rounds of 10 ms
    // make the 5 s.
    qt_ProcessEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_GE(pane_log.paints, 1);

  test::TempDir tmp;
  EXPECT_TRUE(qt_GrabWindow(w, (tmp / "main.png").c_str()));
  EXPECT_GT(test::ReadFile(tmp / "main.png").size(), 100u);

  // No events are processed between the two calls, so this only runs the pair and expects no timer
  // message.
  plat_SetTimer(w, 1, 600000);
  plat_KillTimer(w, 1);
  // The pane is a child of w and is not destroyed separately; both LOGs are still in scope here.
  plat_DestroyWindow(w);
}

// Dialog procedure for GETCENTER; user points to the std::string that receives the edit's text.
intptr_t CenterProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t, void* user) {
  if (msg == PLAT_MSG_INITDIALOG) {
    plat_SetItemText(dlg, 2900, "-2");
    plat_SetEditLimit(dlg, 2900, 17);
    // The test ends the dialog from its set-up, as a procedure may.
    char buf[32];
    plat_GetItemText(dlg, 2900, buf, sizeof buf);
    *static_cast<std::string*>(user) = buf;
    // Ending the dialog here lets the modal plat_DialogBox return PLAT_IDOK without any input, so
    // the test does not hang.
    plat_EndDialog(dlg, PLAT_IDOK);
    return 1;
  }
  if (msg == PLAT_MSG_COMMAND && a == PLAT_ID_CANCEL) plat_EndDialog(dlg, PLAT_IDCANCEL);
  return 1;
}

// Titles and menu items may name a file in the file system's bytes (UTF-8 on Linux) beside the
// tables' Latin-1 texts: each shows as what it is, and reads back as the bytes it was given.
TEST(QtBackend, ShownTextsTakeFileNamesInUtf8AndTheRestAsLatin1) {
  LOG log;
  PLAT_WINDOW w = plat_CreateWindow(nullptr, "MissEd", "x", -1, -1, 300, 200, 0, Proc, &log);
  ASSERT_NE(w, nullptr);
  PLAT_MENU bar = plat_LoadMenu("MenuMainWindow");
  ASSERT_NE(bar, nullptr);
  // The title belongs to the top-level widget, which need not be the one that qt_Widget returns.
  auto* window = static_cast<QWidget*>(qt_Widget(w))->window();
  // The encoding is settled for the text as a whole. C3 A9 is a valid pair and shows as é; in
  // "\xC3(\xA9" the C3 lacks its continuation byte, so every byte is read as one Latin-1
  // character.
  struct CASE {
    const char* bytes;
    QString shown;
  } cases[] = {
      {"Editor - /home/jos\xC3\xA9/Bo\xC3\xAEte/a.mis", QString::fromUtf8("Editor - /home/josé/Boîte/a.mis")},
      {"/tmp/\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0.mis", QString::fromUtf8("/tmp/карта.mis")},
      {"Caf\xE9 - 20\xB0", QString::fromUtf8("Café - 20°")},       // Latin-1: lone high bytes
      {"\xC3(\xA9", QString::fromLatin1("\xC3(\xA9")},  // broken UTF-8 reads as Latin-1
      {"plain", QStringLiteral("plain")},
  };
  char buf[128];
  for (const CASE& c : cases) {
    plat_SetWindowText(w, c.bytes);
    EXPECT_EQ(window->windowTitle(), c.shown) << c.bytes;
    plat_GetWindowText(w, buf, sizeof buf);
    // The bytes must come back unchanged for both encodings, so the window has to return what it
    // was given and not always UTF-8.
    EXPECT_STREQ(buf, c.bytes);
    ASSERT_TRUE(plat_MenuSetItemText(bar, CMD_FILE_OPEN, c.bytes));
    plat_MenuGetItemText(bar, CMD_FILE_OPEN, buf, sizeof buf);
    EXPECT_STREQ(buf, c.bytes);
  }
  plat_DestroyWindow(w);
}

TEST(QtBackend, DialogFromTemplate) {
  std::string got;
  EXPECT_EQ(plat_DialogBox(nullptr, "GETCENTER", CenterProc, &got), PLAT_IDOK);
  EXPECT_EQ(got, "-2");
  // A missing template gives -1, which tells it from the code passed to plat_EndDialog.
  EXPECT_EQ(plat_DialogBox(nullptr, "NO_SUCH_TEMPLATE", CenterProc, &got), -1);
}

intptr_t ListProc(PLAT_WINDOW, int, intptr_t, intptr_t, void*) { return 0; }

TEST(QtBackend, SortedListSelectorAndMultiLineEdit) {
  PLAT_WINDOW d = plat_CreateModeless(nullptr, "INSERTITEM", ListProc, nullptr);
  ASSERT_NE(d, nullptr);
  // plat_ListAdd returns the row where the text landed: Bush goes in before tree at 0, then rock
  // between them at 1, which leaves tree in row 2.
  EXPECT_EQ(plat_ListAdd(d, 2830, "tree"), 0);
  EXPECT_EQ(plat_ListAdd(d, 2830, "Bush"), 0);
  EXPECT_EQ(plat_ListAdd(d, 2830, "rock"), 1);
  char buf[32];
  EXPECT_EQ(plat_ListGetText(d, 2830, 2, buf, sizeof buf), 4);
  EXPECT_STREQ(buf, "tree");
  plat_ListSetSelection(d, 2830, 1);
  EXPECT_EQ(plat_ListSelection(d, 2830), 1);
  plat_CheckRadioButton(d, 2800, 2805, 2801);
  EXPECT_EQ(plat_IsItemChecked(d, 2801), 1);
  plat_CheckItem(d, 2801, 0);
  EXPECT_EQ(plat_IsItemChecked(d, 2801), 0);  // a radio group may end with none checked
  plat_DestroyWindow(d);

  PLAT_WINDOW b = plat_CreateModeless(nullptr, "EDITBRIEFING", ListProc, nullptr);
  ASSERT_NE(b, nullptr);
  // The limit also cuts text set by the program, and a line break counts as one character: 3 for
  // "one", 1 for the break and 6 for "two th" make 10. Read back, the break takes two, hence 11.
  plat_SetEditLimit(b, 1001, 10);
  plat_SetItemText(b, 1001, "one\r\ntwo three four");
  EXPECT_EQ(plat_GetItemText(b, 1001, buf, sizeof buf), 11);  // 10 typed characters, \n as \r\n
  EXPECT_STREQ(buf, "one\r\ntwo th");
  plat_DestroyWindow(b);
}

// The ids of the commands received, in order. CommandProc gets no user pointer in this test, so
// they are kept in a global that must be cleared for each dialog.
std::vector<int> g_commands;

intptr_t CommandProc(PLAT_WINDOW, int msg, intptr_t a, intptr_t, void*) {
  if (msg == PLAT_MSG_COMMAND) g_commands.push_back(static_cast<int>(a));
  return 1;
}

TEST(QtBackend, EscapeCancelsAndReturnPressesTheDefaultButton) {
  for (const char* name : {"GETCENTER", "INTEGRITYCHECK"}) {  // with and without a default
    g_commands.clear();
    PLAT_WINDOW d = plat_CreateModeless(nullptr, name, CommandProc, nullptr);
    ASSERT_NE(d, nullptr);
    qt_ProcessEvents();
    // CommandProc only records and never closes the dialog, so the same window is still there to
    // take Return after Escape. Return must send PLAT_ID_OK even where the template has no default
    // button.
    qt_SendKey(d, PLAT_KEY_ESCAPE, 0);
    qt_SendKey(d, PLAT_KEY_RETURN, 0);
    qt_ProcessEvents();
    EXPECT_EQ(g_commands, (std::vector<int>{PLAT_ID_CANCEL, PLAT_ID_OK})) << name;
    plat_DestroyWindow(d);
  }
}

}  // namespace

namespace {

// Key presses into the real line edits follow the same rules as the headless backend; a paste
// is taken whole or not at all, its quotes turned.
TEST(QtBackend, EditsTakeWhatTheirFieldHoldsAsTypedAndPasted) {
  PLAT_WINDOW w = plat_CreateWindow(nullptr, "EditTest", "", -1, -1, 400, 300, PLAT_WS_CAPTION,
                                    ListProc, nullptr);
  ASSERT_NE(w, nullptr);
  // The edits all stay in the one window until the end, so each needs a new id: the typed cases
  // take 101 to 111, the pastes 112 to 114.
  int id = 100;
  char buf[64];
  for (const edit_cases::TYPED& c : edit_cases::kTyped) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(plat_CreateControl(w, PLAT_CTL_EDIT, ++id, "", 0, 0, 100, 40, c.flags));
    // Each key is judged against what the edit already holds, and a refused one is dropped while
    // the rest go on. In 4294967296 the final 6 would pass 32 bits, so 429496729 remains.
    qt_TypeInto(w, id, c.typed);
    plat_GetItemText(w, id, buf, sizeof buf);
    EXPECT_STREQ(buf, c.shown);
  }
  // The difference from typing shows in "55.7" for a signed edit: typed, it loses the point and
  // leaves 557; pasted, it is refused and the edit stays empty.
  const struct {
    int flags;
    const char* pasted;
    const char* shown;
  } pastes[] = {
      {0, "a \"b\"", "a 'b'"},
      {PLAT_CTL_SIGNED, "55.7", ""},
      {PLAT_CTL_SIGNED, "-42", "-42"},
  };
  for (const auto& p : pastes) {
    SCOPED_TRACE(p.pasted);
    ASSERT_TRUE(plat_CreateControl(w, PLAT_CTL_EDIT, ++id, "", 0, 0, 100, 20, p.flags));
    qt_PasteInto(w, id, p.pasted);
    plat_GetItemText(w, id, buf, sizeof buf);
    EXPECT_STREQ(buf, p.shown);
  }
  plat_DestroyWindow(w);
}

}  // namespace
