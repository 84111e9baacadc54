// A walk through the editor as a user makes it, with real Qt input events, offscreen: open a
// mission, centre and zoom on its items, select with a Shift rubber band, nudge with the keys,
// open the character strip and pick a character, open the dialogs. With MD_E2E_SHOTS naming a
// folder every step leaves a picture there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "mapview/charstrip.h"
#include "mapview/render.h"
#include "mapview/view.h"
#include "mission/itemedit.h"
#include "mission/mission.h"
#include "platform/platform.h"
#include "platform/qt/qt_internal.h"
#include "shell/mainwin.h"
#include "shell/startup.h"
#include "shell/tools.h"
#include "tests/qt/qt_fixture.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

void shot(PLAT_WINDOW w, const std::string& name) {
  qtfix::Pump();
  qtfix::Shot(w, name);
}

intptr_t NoProc(PLAT_WINDOW, int, intptr_t, intptr_t, void*) { return 0; }

TEST(Tour, AUsersFirstSession) {
  fs::path data = test::SampleDataDir();
  if (!fs::exists(data / "text.bin")) GTEST_SKIP() << "no sample data";
  std::string error;
  ASSERT_TRUE(qtfix::Start("missioned", &error)) << error;
  fs::path old = fs::current_path();
  fs::current_path(data);
  ASSERT_TRUE(shell_Startup(""));
  qtfix::Pump();
  PLAT_WINDOW main = plat_MainWindow();
  PLAT_WINDOW map = shell_Window().map;

  qt_AnswerNextFileDialog((data / "missions" / "valley_patrol.mis").c_str());
  shell_Command(CMD_FILE_OPEN);
  qtfix::Pump();
  MISSION& page = mission_CurrentPage();
  ASSERT_GT(page.item_count, 3);

  // Centre on the first item with a middle click on it... it may be off screen at the start,
  // so type the centre as the centre dialog would, then zoom in with Page Up.
  view_SetCenterMetres(page.items[0].position.x >> 8, page.items[0].position.y >> 8);
  float z0 = view_State().zoom;
  for (int i = 0; i < 25; ++i) qt_SendKey(main, PLAT_KEY_PRIOR, 0);
  EXPECT_GT(view_State().zoom, z0 * 10);
  map_Render(page);
  shot(main, "10-zoomed.png");

  // A Shift rubber band over the whole map selects every visible item on it.
  int w = 0, h = 0;
  plat_GetClientSize(map, &w, &h);
  qt_SendMouse(map, PLAT_MSG_LBUTTONDOWN, 2, 2, PLAT_MOD_SHIFT);
  qt_SendMouse(map, PLAT_MSG_MOUSEMOVE, w / 2, h / 2, PLAT_MOD_SHIFT);
  qtfix::Pump();
  shot(main, "11-band.png");
  qt_SendMouse(map, PLAT_MSG_MOUSEMOVE, w - 3, h - 3, PLAT_MOD_SHIFT);
  qtfix::Pump();
  qt_SendMouse(map, PLAT_MSG_LBUTTONUP, w - 3, h - 3, PLAT_MOD_SHIFT);
  qtfix::Pump();
  EXPECT_GT(page.selected_count, 0);
  shot(main, "12-selected.png");

  // A right click with a selection shows the item menu; its Move starts the move tool, which a
  // second right click cancels, leaving every item where it was.
  int first = page.selected[0];
  int fx = page.items[first].position.x;
  qt_AnswerNextPopup(CMD_MOUSE_MOVE);
  qt_SendMouse(map, PLAT_MSG_RBUTTONDOWN, w / 3, h / 3, 0);
  qtfix::Pump();
  EXPECT_STREQ(qt_LastPopupName(), "MouseMenuItem#0");
  EXPECT_EQ(tools_State().tool, TOOL_MOVE);
  qt_SendMouse(map, PLAT_MSG_MOUSEMOVE, w / 3 + 50, h / 3 + 20, 0);
  qtfix::Pump();
  shot(main, "12b-moving.png");
  qt_SendMouse(map, PLAT_MSG_RBUTTONDOWN, w / 3 + 50, h / 3 + 20, 0);
  qtfix::Pump();
  EXPECT_EQ(tools_State().tool, TOOL_NONE);
  EXPECT_EQ(page.items[first].position.x, fx);

  // Ctrl + Right moves the selection one metre east.
  int anchor = page.selected[page.selected_count - 1];
  int x0 = page.items[anchor].position.x;
  qt_SendKey(main, PLAT_KEY_RIGHT, PLAT_MOD_CTRL);
  EXPECT_EQ(page.items[anchor].position.x, x0 + 256);
  // U unselects all.
  qt_SendKey(main, 'U', 0);
  EXPECT_EQ(page.selected_count, 0);

  // The character strip: open it with its box, pick a character, paint a stroke, close it with
  // its close box.
  shell_Command(CMD_CHAR_STRIP);
  qtfix::Pump();
  PLAT_WINDOW strip = strip_State(0).strip_window;
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(view_State().paint_mode, 1);
  qt_SendMouse(strip, PLAT_MSG_LBUTTONDOWN, 70, 130, 0);
  qtfix::Pump();
  EXPECT_EQ(strip_State(0).selected_char, 6);  // 130 / 64 + (0 + 70 / 64) * 4
  shot(strip, "13-strip.png");
  qt_SendMouse(map, PLAT_MSG_LBUTTONDOWN, w / 2, h / 2, 0);
  qt_SendMouse(map, PLAT_MSG_MOUSEMOVE, w / 2 + 40, h / 2, 0);
  qt_SendMouse(map, PLAT_MSG_LBUTTONUP, w / 2 + 40, h / 2, 0);
  qtfix::Pump();
  EXPECT_EQ(page.char_map_modified, 1);
  shot(main, "14-painted.png");
  shell_Command(CMD_CHAR_STRIP);
  qtfix::Pump();
  EXPECT_EQ(view_State().paint_mode, 0);

  // Every dialog template, as the user would see it before its texts are set.
  for (const char* t :
       {"GETCENTER",        "EDITBRIEFING", "INTEGRITYCHECK", "ABOUT_QZMED",      "MESSAGELOG",
        "INSERTITEM",       "NUMERICMC",    "GROUPROTATE",    "SELECTBLINKGROUP", "ITEMATTRIBUTES",
        "GENERALINFO",      "EDITEVENTS",   "EVENTTRIGGERS",  "EVENTACTIONS",     "EDITWAYPOINTS",
        "EDITAREATRIGGERS", "EDITGROUPS",   "LAYERNAMES",     "VISIBLELAYERS",    "WAVLISTS",
        "WAYPOINTNAMES",    "STATUSDIALOG"}) {
    PLAT_WINDOW d = plat_CreateModeless(main, t, NoProc, nullptr);
    ASSERT_NE(d, nullptr) << t;
    shot(d, std::string("20-") + t + ".png");
    plat_DestroyWindow(d);
  }

  // The dialogs as the commands open them, filled from the page and the text table.
  sel_Add(page, 0);
  sel_Add(page, 1);
  const struct {
    int command;
    const char* name;
  } opened[] = {{CMD_SET_CENTER, "GETCENTER"},
                {CMD_EDIT_BRIEFING, "EDITBRIEFING"},
                {CMD_TOOLS_INTEGRITYCHECK, "INTEGRITYCHECK"},
                {CMD_INFO_ABOUTQZMED, "ABOUT_QZMED"},
                {CMD_NUMERIC_MOVE, "NUMERICMC"},
                {CMD_GROUP_ROTATE, "GROUPROTATE"},
                {CMD_VIEW_SELECTBLINKGROUP, "SELECTBLINKGROUP"},
                {CMD_EDIT_ITEM_ATTRIBUTES, "ITEMATTRIBUTES"},
                {CMD_EDIT_GENERALINFO, "GENERALINFO"},
                {CMD_EDIT_EVENTS, "EDITEVENTS"},
                {CMD_EDIT_WAYPOINTS, "EDITWAYPOINTS"},
                {CMD_EDIT_AREATRIGGERS, "EDITAREATRIGGERS"},
                {CMD_EDIT_GROUPS, "EDITGROUPS"},
                {CMD_LAYER_VISIBILITY, "VISIBLELAYERS"},
                {CMD_EDIT_LAYERNAMES, "LAYERNAMES"},
                {CMD_EDIT_WAVFILES, "WAVLISTS"},
                {CMD_EDIT_WAYPOINTNAMES, "WAYPOINTNAMES"}};
  for (const auto& o : opened) {
    std::string file;
    if (const char* dir = std::getenv("MD_E2E_SHOTS"))
      file = (fs::path(dir) / (std::string("30-") + o.name + ".png")).string();
    qt_ShootAndCloseNextDialog(file.c_str());
    shell_Command(o.command);
    qtfix::Pump();
    EXPECT_EQ(plat_MainWindow(), main) << o.name;
  }
  if (!page.selected_count) sel_Add(page, 0);
  shell_Command(CMD_UNSELECT_ALL);

  // Closing: page 1 has items and a painted map; say No to both.
  qt_AnswerNextMessageBox(PLAT_IDNO);
  qt_AnswerNextMessageBox(PLAT_IDNO);
  EXPECT_TRUE(shell_Close());
  qtfix::Pump();
  fs::current_path(old);
}

}  // namespace
