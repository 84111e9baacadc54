// The main window: its controls, the panes, the dispatcher, the keys.
#include "shell/mainwin.h"

#include <functional>

#include "editors/areatrigdlg.h"
#include "editors/groupsdlg.h"
#include "editors/msglog.h"
#include "editors/waypointsdlg.h"

#include "tests/shell/shell_fixture.h"
#include "mission/testing.h"

namespace {

// Drives the main window on the headless platform and checks what each input leaves behind. A test
// builds a shell with fixture::Shell(), sends clicks, keys, mouse messages or commands, and then
// reads the view state, the current page, the controls and the windows' invalidation counts. That
// state is shared by the whole shell, so counts are compared with a value taken just before the
// action. A script for a dialog is queued before the command that opens it. The last tests compare
// the texts painted on the item pane with the lines panes_ItemLines gives for the page.
PLAT_WINDOW main_window() { return shell_Window().main; }
int invalidations(PLAT_WINDOW w) { return headless_InvalidateCount(w); }

// The expected rectangles are written in the same font units as the layout, with integer division,
// so each row can be worked out by hand. CTL_VIEW_GRID is at x = 2 * 8 = 16 and y = 8 + 48 + 4 =
// 60, and is 112 wide and 16 high. The top row of buttons is 7 * 16 / 4 = 28 high.
TEST(MainWindow, ControlsArePlacedInFontUnits) {
  fixture::Shell();
  const int cw = 8, lh = 16;  // the headless font
  struct CASE {
    int id, kind, x, y, w, h;
  } cases[] = {
      {CTL_COLOR_MAP, PLAT_CTL_PUSHRADIO, cw, lh / 2, 4 * cw, 7 * lh / 4},
      {CTL_PAGE_2, PLAT_CTL_PUSHRADIO, 22 * cw, lh / 2, 4 * cw, 7 * lh / 4},
      {CTL_UNSELECT_ALL, PLAT_CTL_BUTTON, 84 * cw, lh / 2, 20 * cw, 7 * lh / 4},
      {CTL_GRID_BOX, PLAT_CTL_GROUPBOX, cw, lh / 2 + 2 * lh, 25 * cw, 4 * lh},
      {CTL_VIEW_GRID, PLAT_CTL_CHECK, 2 * cw, lh / 2 + 3 * lh + lh / 4, 14 * cw, lh},
      {CTL_SNAP_TO_GRID, PLAT_CTL_CHECK, 2 * cw, 2 * (lh / 2) + 4 * lh, 14 * cw, lh},
      {CTL_GRID_CAPTION, PLAT_CTL_STATIC, 17 * cw, 2 * (lh / 2) + 4 * lh, 8 * cw, lh},
      {CTL_SHOW_BOX, PLAT_CTL_GROUPBOX, cw, 6 * lh + lh / 2, 25 * cw, 17 * lh + lh / 2},
      {CTL_VEHICLES, PLAT_CTL_CHECK, 2 * cw, 7 * lh + lh / 2, 17 * cw, lh},
      {CTL_TEAM_VIOLET, PLAT_CTL_CHECK, 2 * cw, 20 * lh + lh / 2, 17 * cw, lh},
      {CTL_CHAR_STRIP, PLAT_CTL_CHECK, 2 * cw, 22 * lh + lh / 2, 17 * cw, lh},
  };
  for (const CASE& c : cases) {
    int x, y, w, h;
    // An assertion rather than an expectation: x, y, w and h have no starting values, so the test
    // must stop here when the control does not exist. The id is printed because the loop would
    // otherwise not tell which row failed.
    ASSERT_TRUE(headless_ControlRect(main_window(), c.id, &x, &y, &w, &h)) << c.id;
    EXPECT_EQ(headless_ControlKind(main_window(), c.id), c.kind) << c.id;
    EXPECT_EQ(x, c.x) << c.id;
    EXPECT_EQ(y, c.y) << c.id;
    EXPECT_EQ(w, c.w) << c.id;
    EXPECT_EQ(h, c.h) << c.id;
  }
  // Starting states.
  for (int id :
       {CTL_COLOR_MAP, CTL_PAGE_1, CTL_VIEW_GRID, CTL_VEHICLES, CTL_PEOPLE, CTL_BUILDINGS,
        CTL_OBJECTS, CTL_DECORATIONS, CTL_MARKERS, CTL_FOV_CONES, CTL_AREA_TRIGGERS, CTL_WATER,
        CTL_TEAM_BLUE, CTL_TEAM_RED, CTL_TEAM_GREEN, CTL_TEAM_YELLOW, CTL_TEAM_VIOLET})
    EXPECT_EQ(plat_IsItemChecked(main_window(), id), 1) << id;
  // The boxes and radio buttons that start clear. Together with the loop above this pins both
  // sides of each radio group, so two maps or two pages cannot both show as chosen at the start.
  for (int id : {CTL_DEPTH_MAP, CTL_FIRST_ORDER_MAP, CTL_PAGE_2, CTL_SNAP_TO_GRID,
                 CTL_ABSOLUTE_HEIGHT, CTL_CHAR_STRIP})
    EXPECT_EQ(plat_IsItemChecked(main_window(), id), 0) << id;
  char caption[64];
  plat_GetItemText(main_window(), CTL_GRID_CAPTION, caption, sizeof caption);
  EXPECT_STREQ(caption, "512 m");
  // The caption and the state describe the same size: 131072 units at 256 units to the metre are
  // 512 m.
  EXPECT_EQ(view_State().grid_size, 131072);
  EXPECT_EQ(view_State().snap_to_grid, 0);
}

// Checks the three panes against the client size, then resizes the window and checks that the map
// and the item pane follow. The item pane keeps its width, 8 to 208, and just its bottom edge
// moves; the map follows both the right and the bottom edge.
TEST(MainWindow, PanesFollowTheClientArea) {
  fixture::Shell();
  const int cw = 8, lh = 16;
  int W, H;
  plat_GetClientSize(main_window(), &W, &H);
  // Takes the four edges with right and bottom inclusive, hence the + 1 in width and height: an
  // item pane from 8 to 208 is 201 pixels wide. A failed assertion in here leaves the lambda, not
  // the test, so the remaining panes are still checked.
  auto check = [&](PLAT_WINDOW p, int l, int t, int r, int b) {
    int x, y, w, h;
    ASSERT_TRUE(headless_WindowRect(p, &x, &y, &w, &h));
    EXPECT_EQ(x, l);
    EXPECT_EQ(y, t);
    EXPECT_EQ(w, r - l + 1);
    EXPECT_EQ(h, b - t + 1);
  };
  check(shell_Window().map, 27 * cw, 3 * lh, W - cw, H - lh / 2);
  check(shell_Window().item_pane, cw, 24 * lh, 26 * cw, H - lh / 2);
  check(shell_Window().centre_pane, 27 * cw, lh / 2, 60 * cw, 2 * lh + lh / 8);
  // With this client size the map must reach from 216 to 1592 and from 48 to 992, which makes it
  // 1377 by 945.
  headless_Resize(main_window(), 1600, 1000);
  check(shell_Window().map, 27 * cw, 3 * lh, 1600 - cw, 1000 - lh / 2);
  check(shell_Window().item_pane, cw, 24 * lh, 26 * cw, 1000 - lh / 2);
  int mw, mh;
  plat_GetClientSize(shell_Window().map, &mw, &mh);
  // The image width is the next multiple of 16 strictly above the client width: 1377 gives 16 * 87
  // = 1392, and 1376, already a multiple, gives 1392 as well. The height is taken over unrounded.
  EXPECT_EQ(map_Image().width, 16 * (mw / 16 + 1));  // the map image is made anew
  EXPECT_EQ(map_Image().height, mh);
}

TEST(MainWindow, ControlClicksSendTheirCommandAndGiveTheFocusBack) {
  fixture::Shell();
  // The focus is put on another window first; otherwise the check below that a click hands it to
  // the main window could pass without the click doing anything.
  plat_SetFocus(shell_Window().item_pane);
  headless_Click(main_window(), CTL_DEPTH_MAP);  // "DEPTH_MAP_BUTTON"
  EXPECT_EQ(view_State().terrain_view, 1);
  EXPECT_EQ(plat_IsItemChecked(main_window(), CTL_COLOR_MAP), 0);
  EXPECT_EQ(plat_IsItemChecked(main_window(), CTL_DEPTH_MAP), 1);
  EXPECT_EQ(headless_Focus(), main_window());
  // Vehicles are shown at the start, so this click clears the flag and the box together.
  headless_Click(main_window(), CTL_VEHICLES);  // "VEHICLES"
  EXPECT_EQ(view_State().flags & VIEW_SHOW_VEHICLES, 0u);
  EXPECT_EQ(plat_IsItemChecked(main_window(), CTL_VEHICLES), 0);
  headless_Click(main_window(), CTL_SNAP_TO_GRID);  // "SNAP_TO_GRID"
  EXPECT_EQ(view_State().snap_to_grid, 1);
  // Read directly before the click, so the repaints caused by the earlier clicks do not count.
  int pane = invalidations(shell_Window().item_pane);
  headless_Click(main_window(),
                 CTL_ABSOLUTE_HEIGHT);  // "ABSOLUTE_HEIGHT" also repaints the item pane
  EXPECT_NE(view_State().flags & VIEW_ABSOLUTE_HEIGHT, 0u);
  EXPECT_EQ(plat_IsItemChecked(main_window(), CTL_ABSOLUTE_HEIGHT), 1);
  EXPECT_EQ(invalidations(shell_Window().item_pane), pane + 1);
  // F3 by way of PLAT_KEY_F1 + 2. The radio button must follow the view even when a key, not a
  // click on the button, chose it.
  headless_Key(main_window(), PLAT_KEY_F1 + 2);
  EXPECT_EQ(view_State().terrain_view, 2);
  EXPECT_EQ(plat_IsItemChecked(main_window(), CTL_FIRST_ORDER_MAP), 1);
}

// An empty selection does not cut the key's work short: the map is still rendered, and exactly
// once.
TEST(MainWindow, UWithNothingSelectedRendersOnce) {
  fixture::Shell();
  headless_ClearDrawOps(shell_Window().map);
  headless_Key(main_window(), 'U');
  EXPECT_EQ(fixture::Renders(), 1);
  EXPECT_EQ(testing_CurrentPage().selected_count, 0);
}

// Walks through one cycle: insert mode on, the strip opens and ends it, Insert does nothing while
// the strip is open, and Insert works again once the strip is closed. The order matters, since
// each step starts from the state the one before it left.
TEST(MainWindow, InsertIsIgnoredWhileTheCharacterStripIsOpen) {
  fixture::Shell();
  headless_Key(main_window(), PLAT_KEY_INSERT);
  EXPECT_EQ(view_State().insert_mode, 1);
  headless_Click(main_window(), CTL_CHAR_STRIP);
  EXPECT_EQ(view_State().insert_mode, 0);  // opening the strip ends insert mode
  EXPECT_EQ(view_State().paint_mode, 1);
  EXPECT_NE(view_State().flags & VIEW_SHOW_DETAIL, 0u);
  EXPECT_NE(strip_State(0).strip_window, nullptr);
  headless_Key(main_window(), PLAT_KEY_INSERT);
  EXPECT_EQ(view_State().insert_mode, 0);
  // The ignored key must leave the menu's check mark alone too, or the menu would show a mode that
  // is off.
  EXPECT_EQ(plat_MenuIsItemChecked(shell_Menus().main, CMD_EDIT_INSERTMODE), 0);
  // Tab goes to the strip.
  headless_Key(main_window(), PLAT_KEY_TAB);
  EXPECT_EQ(strip_State(0).strip_show_alpha, 1);
  // Its close box acts as clearing the box.
  PLAT_WINDOW strip = strip_State(0).strip_window;
  // Closing the strip by its own window has to undo all that opening it set: the window, the paint
  // mode, the open flag and the check box. If one stayed behind, the box and the strip would
  // disagree.
  headless_Send(strip, PLAT_MSG_CLOSE);
  EXPECT_FALSE(headless_IsOpen(strip));
  EXPECT_EQ(view_State().paint_mode, 0);
  EXPECT_EQ(view_State().flags & VIEW_CHAR_STRIP_OPEN, 0u);
  EXPECT_EQ(plat_IsItemChecked(main_window(), CTL_CHAR_STRIP), 0);
  // Insert answers again, which shows that the key was blocked by the open strip and not switched
  // off for good.
  headless_Key(main_window(), PLAT_KEY_INSERT);
  EXPECT_EQ(view_State().insert_mode, 1);
}

// The caption changes in either case, but the map is invalidated just when the grid can be seen.
// The grid is therefore hidden for the first half and shown for the second.
TEST(MainWindow, GridButtonsChangeTheCaptionAndRepaintOnlyAVisibleGrid) {
  fixture::Shell();
  headless_Click(main_window(), CTL_VIEW_GRID);  // hide the grid
  EXPECT_EQ(view_State().grid_visible, 0);
  int before = invalidations(shell_Window().map);
  // Growing doubles the size: 512 m becomes 1024 m.
  headless_Click(main_window(), CTL_GRID_GROW);  // "GRID+"
  char caption[64];
  plat_GetItemText(main_window(), CTL_GRID_CAPTION, caption, sizeof caption);
  EXPECT_STREQ(caption, "1024 m");
  EXPECT_EQ(invalidations(shell_Window().map), before);
  headless_Click(main_window(), CTL_VIEW_GRID);
  // Taken again because the click that shows the grid may itself invalidate the map.
  before = invalidations(shell_Window().map);
  // Set directly to one metre, so that a single shrink crosses into centimetres: 256 halves to 128
  // units, and 128 / 256 of a metre is 50.00 cm.
  view_State().grid_size = 256;
  headless_Click(main_window(),
                 CTL_GRID_SHRINK);  // "GRID-": below 256 the caption is in centimetres
  plat_GetItemText(main_window(), CTL_GRID_CAPTION, caption, sizeof caption);
  EXPECT_STREQ(caption, "50.00 cm");
  EXPECT_EQ(invalidations(shell_Window().map), before + 1);
}

TEST(MainWindow, SwitchingToTheCurrentPageDoesNothing) {
  fixture::Shell();
  // Kept to compare at the end: after going to the second page and back, the title must be the one
  // the first page had.
  std::string t = headless_WindowText(main_window());
  int before = invalidations(shell_Window().map);
  headless_Click(main_window(), CTL_PAGE_1);
  EXPECT_EQ(invalidations(shell_Window().map), before);
  // Pages are counted from 0, so this is the page that CTL_PAGE_2 shows. Its path is set before
  // the switch because the title is expected to name the file of the page switched to.
  str_Copy(testing_Page(1)->info.file_path, "two.mis");
  headless_Click(main_window(), CTL_PAGE_2);
  EXPECT_EQ(mission_CurrentPageIndex(), 1);
  EXPECT_EQ(plat_IsItemChecked(main_window(), CTL_PAGE_2), 1);
  EXPECT_EQ(plat_IsItemChecked(main_window(), CTL_PAGE_1), 0);
  // Any increase will do here; the test does not fix how many times a real page switch invalidates
  // the map.
  EXPECT_GT(invalidations(shell_Window().map), before);
  EXPECT_EQ(headless_WindowText(main_window()), "Sample Mission Editor 1.93a - two.mis");
  shell_Command(CMD_PAGE_1);
  EXPECT_EQ(headless_WindowText(main_window()), t);
}

TEST(MainWindow, EditItemWithNothingSelectedOpensNoDialogButRepaintsThePane) {
  fixture::Shell();
  int before = invalidations(shell_Window().item_pane);
  // A left press on the pane asks for the item's editor. No dialog script is queued, as none may
  // open, yet the pane must be invalidated exactly once.
  headless_Mouse(shell_Window().item_pane, PLAT_MSG_LBUTTONDOWN, 10, 10);
  EXPECT_TRUE(headless_DialogsOpened().empty());
  EXPECT_EQ(invalidations(shell_Window().item_pane), before + 1);
}

TEST(MainWindow, ArrowKeysNudgeTheSelection) {
  fixture::Shell();
  MISSION& page = testing_CurrentPage();
  int i = fixture::AddItem(page, 2001, 1000, 1000);
  sel_Add(page, i);
  // The rows build on each other, so their order counts: x goes 1000, 999, then 999 + 256 = 1255,
  // and y goes 1000, 1001, then 1001 - 256 = 745. A plain arrow moves by one unit and Ctrl by 256,
  // which is a metre; up raises y.
  struct CASE {
    int key, mods, x, y;
  } cases[] = {
      {PLAT_KEY_LEFT, 0, 999, 1000},
      {PLAT_KEY_RIGHT, PLAT_MOD_CTRL, 1255, 1000},
      {PLAT_KEY_UP, 0, 1255, 1001},
      {PLAT_KEY_DOWN, PLAT_MOD_CTRL, 1255, 745},
  };
  for (const CASE& c : cases) {
    headless_Key(main_window(), c.key, c.mods);
    EXPECT_EQ(page.items[i].position.x, c.x);
    EXPECT_EQ(page.items[i].position.y, c.y);
  }
}

TEST(MainWindow, KeypadPansZoomsAndF4IsConsumed) {
  fixture::Shell();
  // A round size makes the pan step easy to read: one keypad press moves the centre by a tenth of
  // the grid, here 100. Keypad 6 raises x and keypad 2 lowers y.
  view_State().grid_size = 1000;
  headless_Key(main_window(), PLAT_KEY_NUMPAD0 + 6);
  EXPECT_EQ(view_State().center_x, 100);
  headless_Key(main_window(), PLAT_KEY_NUMPAD0 + 2);
  EXPECT_EQ(view_State().center_y, -100);
  float z = view_State().zoom;
  headless_Key(main_window(), PLAT_KEY_NUMPAD0 + 9);
  EXPECT_FLOAT_EQ(view_State().zoom, z * 1.1f);
  // Zooming in multiplies by 1.1 and out by 0.9, so one of each does not restore the zoom but
  // leaves 0.99 of it. The comparison allows for float rounding.
  headless_Key(main_window(), PLAT_KEY_SUBTRACT);
  EXPECT_FLOAT_EQ(view_State().zoom, z * 1.1f * 0.9f);
  // The message returns 1 when the window has used the key and 0 when it has not. F4 must return
  // 1, while a 7 from the main keyboard must not be taken for the keypad's.
  EXPECT_EQ(headless_Send(main_window(), PLAT_MSG_KEYDOWN, PLAT_KEY_F1 + 3), 1);
  EXPECT_EQ(headless_Send(main_window(), PLAT_MSG_KEYDOWN, '7'), 0);  // the main-keyboard 7
}

TEST(MainWindow, ClipboardCommandsAndHiding) {
  fixture::Shell();
  MISSION& page = testing_CurrentPage();
  int a = fixture::AddItem(page, 2001, 0, 0);
  int b = fixture::AddItem(page, 2001, 256, 0);
  sel_Add(page, a);
  shell_Command(CMD_EDIT_COPY);  // copy
  EXPECT_EQ(testing_Clipboard().selected_count, 1);
  // Hiding also empties the selection, so later commands cannot act on items that are no longer
  // seen.
  shell_Command(CMD_MOUSE_HIDESELECTED);  // hide selected, then unselect all
  EXPECT_EQ(page.items[a].hidden, 1);
  EXPECT_EQ(page.selected_count, 0);
  shell_Command(CMD_MOUSE_UNHIDEALL);
  EXPECT_EQ(page.items[a].hidden, 0);
  sel_Add(page, b);
  // Cuts b and leaves a as the one item, at index 0; that is why 0 is selected further down.
  shell_Command(CMD_EDIT_CUT);  // cut
  EXPECT_EQ(page.item_count, 1);
  // Pasting adds nothing yet; it starts a tool. The reset gives the tool up, so the commands after
  // it run without one.
  shell_Command(CMD_EDIT_PASTE);  // paste starts the tool
  EXPECT_EQ(tools_State().tool, TOOL_PASTE);
  tools_Reset();
  sel_Add(page, 0);
  shell_Command(CMD_MOUSE_SELECTTYPE);  // select this type: nothing more of it
  EXPECT_EQ(page.selected_count, 1);
  shell_Command(CMD_EDIT_DELETE);
  EXPECT_EQ(page.item_count, 0);
  // Nothing is asserted after these two commands: they just have to return.
  shell_Command(CMD_EDIT_GENERATESHADOWS);  // no handler
  shell_Command(CMD_TOOLS_MEMORYSTACK);
}

TEST(MainWindow, NumericMoveAndCopy) {
  fixture::Shell();
  MISSION& page = testing_CurrentPage();
  int i = fixture::AddItem(page, 2001, 0, 0);
  sel_Add(page, i);
  // The expected move combines both typed values: -2 * 256 + 128 = -384.
  headless_PushDialogScript([](PLAT_WINDOW d) {
    headless_TypeText(d, 3000, "-2");
    headless_TypeText(d, 3010, "128");
    headless_Click(d, 3004);
    headless_Command(d, PLAT_ID_OK);
  });
  shell_Command(CMD_NUMERIC_MOVE);
  EXPECT_EQ(page.items[i].position.x, -384);
  // Nothing is typed this time, so the result also shows that the dialog kept its last values.
  // Control 3003 makes it a copy: the new item lands at -384 - 384 = -768.
  headless_PushDialogScript([](PLAT_WINDOW d) {
    headless_Click(d, 3003);
    headless_Command(d, PLAT_ID_OK);
  });
  shell_Command(CMD_NUMERIC_MOVE);
  ASSERT_EQ(page.item_count, 2);
  EXPECT_EQ(page.items[1].position.x, -768);
  EXPECT_EQ(page.selected_count, 1);
  // The selection passes from the original to the copy.
  EXPECT_EQ(page.selected[0], 1);
  // Refused while a tool is active.
  tools_StartMove(page);
  // With a tool active the command must return before opening its dialog, so the number of dialogs
  // opened so far may not change.
  size_t opened = headless_DialogsOpened().size();
  shell_Command(CMD_NUMERIC_MOVE);
  EXPECT_EQ(headless_DialogsOpened().size(), opened);
  tools_Reset();
}

TEST(MainWindow, InsertModeClickRunsTheInsertDialog) {
  fixture::Shell();
  MISSION& page = testing_CurrentPage();
  // At this zoom one pixel covers 256 units, so a click 10 pixels to the right of the middle means
  // x = 2560.
  view_State().zoom = 1.0f / 256.0f;
  map_Render(page);
  shell_Command(CMD_EDIT_INSERTMODE);
  headless_PushDialogScript([](PLAT_WINDOW d) {
    headless_Click(d, 2803);  // vehicles
    plat_ListSetSelection(d, 2830, 0);
    headless_Command(d, PLAT_ID_OK);
  });
  int w, h;
  plat_GetClientSize(shell_Window().map, &w, &h);
  // The point is measured from the middle of the image, not of the client area, because the image
  // is wider than the pane by up to 16 pixels.
  headless_Mouse(shell_Window().map, PLAT_MSG_LBUTTONDOWN, map_Image().width / 2 + 10,
                 map_Image().height / 2);
  ASSERT_EQ(page.item_count, 1);
  EXPECT_EQ(page.items[0].type_id, 1001);
  EXPECT_EQ(page.items[0].position.x, 10 * 256);
  EXPECT_EQ(page.selected_count, 0);  // an insert does not select
  // The click opens the dialog again, and cancelling it must leave the page as it was.
  headless_PushDialogScript([](PLAT_WINDOW d) { headless_Command(d, PLAT_ID_CANCEL); });
  headless_Mouse(shell_Window().map, PLAT_MSG_LBUTTONDOWN, 10, 10);
  EXPECT_EQ(page.item_count, 1);
}

TEST(MainWindow, GroupRotateAndBlinkGroupCommands) {
  fixture::Shell();
  MISSION& page = testing_CurrentPage();
  int a = fixture::AddItem(page, 2001, 0, 0);
  int b = fixture::AddItem(page, 2001, 256, 0);
  // One item has the group in its first field and the other in its second; selecting group 3 must
  // find both.
  page.items[a].blink_group_a = 3;
  page.items[b].blink_group_b = 3;
  shell_Command(CMD_GROUP_ROTATE);  // nothing selected: no dialog
  EXPECT_TRUE(headless_DialogsOpened().empty());
  headless_PushDialogScript([](PLAT_WINDOW d) {
    headless_TypeText(d, 1247, "3");
    headless_Command(d, PLAT_ID_OK);
  });
  shell_Command(CMD_VIEW_SELECTBLINKGROUP);
  EXPECT_EQ(page.selected_count, 2);
  // Command 1031 comes before OK, and the heading of the selected items is expected to be 30
  // afterwards.
  headless_PushDialogScript([](PLAT_WINDOW d) {
    headless_Command(d, 1031);
    headless_Command(d, PLAT_ID_OK);
  });
  int pane = invalidations(shell_Window().item_pane);
  shell_Command(CMD_GROUP_ROTATE);
  EXPECT_EQ(page.items[a].facing, 30);
  EXPECT_EQ(invalidations(shell_Window().item_pane), pane + 1);  // shows the new heading
  shell_Command(CMD_TOOLS_BLINKGROUPSTATS);  // the statistics open the message log
  EXPECT_EQ(headless_DialogsOpened().back(), "MESSAGELOG");
  // The statistics count both fields as well: one item by its first and one by its second gives 2.
  EXPECT_EQ(log_Text(), "Blink Group 3:  2\r\n");
  log_Reset();
}

}  // namespace

namespace {

// The texts drawn on the item pane by the paints waiting now.
std::vector<std::string> PanePainted() {
  // The record is emptied before the paints are delivered, so what comes back was drawn by this
  // call alone. When no paint of the pane is waiting the list is empty, which is how a missing
  // invalidation shows up.
  PLAT_WINDOW pane = shell_Window().item_pane;
  headless_ClearDrawOps(pane);
  headless_DeliverPaints();
  std::vector<std::string> out;
  // Texts are kept in the order they were drawn; other kinds of drawing are skipped.
  for (const HEADLESS_DRAW& d : headless_DrawOps(pane))
    if (d.kind == HEADLESS_DRAW::TEXT) out.push_back(d.text);
  return out;
}

// The lines the pane ought to show for the page as it is now, computed directly without painting.
// The 8 and 16 are the cell size of the headless font.
std::vector<std::string> PaneShouldShow() {
  std::vector<std::string> out;
  for (const PANE_LINE& l : panes_ItemLines(testing_CurrentPage(), 8, 16)) out.push_back(l.text);
  return out;
}

// Whatever changes the selection or the selected items (a key, a Move tool click, the select
// buttons of the list editors), the item pane shows it afterwards.
TEST(MainWindow, TheItemPaneFollowsTheSelectionAndTheSelectedItems) {
  // One way of changing the selection or the selected items. The name goes into the failure trace;
  // select_tree is false for the list editors, which start from an empty selection and make their
  // own.
  struct CASE {
    const char* name;
    bool select_tree;  // the tree is selected before the action
    std::function<void()> act;
  };
  const CASE cases[] = {
      {"Ctrl+arrow", true, [] { headless_Key(main_window(), PLAT_KEY_RIGHT, PLAT_MOD_CTRL); }},
      {"Move tool click", true,
       [] {
         headless_Command(main_window(), 184);
         headless_Mouse(shell_Window().map, PLAT_MSG_MOUSEMOVE, 100, 100);
         headless_Mouse(shell_Window().map, PLAT_MSG_MOUSEMOVE, 300, 200);
         headless_Mouse(shell_Window().map, PLAT_MSG_LBUTTONDOWN, 300, 200);
         headless_Mouse(shell_Window().map, PLAT_MSG_LBUTTONUP, 300, 200);
       }},
      {"Select Members", false,
       [] {
         // Queued before the command, since the script has to be there when the dialog opens. It
         // presses the select button and then OK; the two cases below work the same way with their
         // own dialogs.
         headless_PushDialogScript([](PLAT_WINDOW d) {
           headless_Command(d, GROUPS_ID_SELECT);
           headless_Command(d, PLAT_ID_OK);
         });
         headless_Command(main_window(), 225);
       }},
      {"Select Markers of an area trigger", false,
       [] {
         headless_PushDialogScript([](PLAT_WINDOW d) {
           headless_Command(d, AREATRIG_ID_SELECT);
           headless_Command(d, PLAT_ID_OK);
         });
         headless_Command(main_window(), 40004);
       }},
      {"Select Markers of a waypoint list", false,
       [] {
         headless_PushDialogScript([](PLAT_WINDOW d) {
           headless_Command(d, WAYPOINTS_ID_SELECT);
           headless_Command(d, PLAT_ID_OK);
         });
         headless_Command(main_window(), 223);
       }},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    // A new shell for each case, so no selection or item is carried over from the last one.
    fixture::Shell();
    MISSION& page = testing_CurrentPage();
    int tree = fixture::AddItem(page, 2001, 1000, 1000);
    // One item for each list editor to find, tied to number 1 through the field that its kind of
    // list uses: group_id, waypoint_id, or wpnumber for the area trigger marker.
    page.items[fixture::AddItem(page, 3001, 2000, 0)].group_id = 1;
    page.items[fixture::AddItem(page, ITEM_TYPE_WAYPOINT_MARKER, 3000, 0)].waypoint_id = 1;
    page.items[fixture::AddItem(page, ITEM_TYPE_AREA_TRIGGER_MARKER, 4000, 0)].wpnumber = 1;
    if (c.select_tree) sel_Add(page, tree);
    // Called for its effect: it uses up the paints still waiting from the setup, so that the last
    // check sees just what the action caused.
    PanePainted();
    std::vector<std::string> before = PaneShouldShow();
    c.act();
    // Guards the check below. If the action had changed nothing, a repaint of the old lines would
    // look like success.
    ASSERT_NE(PaneShouldShow(), before);  // the action changed what the pane describes
    EXPECT_EQ(PanePainted(), PaneShouldShow());
  }
}

// While a script runs on its own thread the page is the script's: the item pane paints what it
// showed last and reads nothing of the page, and describes the page again once unfrozen.
TEST(MainWindow, AFrozenItemPanePaintsWhatItShowedLast) {
  fixture::Shell();
  MISSION& page = testing_CurrentPage();
  int tree = fixture::AddItem(page, 2001, 1000, 1000);
  // Makes sure a paint is waiting, so that before holds real lines and the pane has something to
  // repeat while frozen.
  panes_InvalidateItem();
  const std::vector<std::string> before = PanePainted();
  panes_SetFrozen(true);
  // Changes what the pane would describe while it is frozen; the paint that follows must still
  // give the old lines.
  sel_Add(page, tree);
  panes_InvalidateItem();
  EXPECT_EQ(PanePainted(), before);
  panes_SetFrozen(false);
  // Shows that the selection did change the description, so the equality found while frozen was
  // not a coincidence.
  ASSERT_NE(PaneShouldShow(), before);
  // The test asks for this repaint itself; it does not rely on unfreezing to invalidate the pane.
  panes_InvalidateItem();
  EXPECT_EQ(PanePainted(), PaneShouldShow());
}

}  // namespace
