// Every item of the main menu bar chosen as a user chooses it -- a click on the title then on
// the item; Alt and the title's letter, then the item's letter; Alt and the first title's letter,
// then the arrows and Return -- each an independent case on a fresh editor holding the sample
// mission: the dialog it must bring (its title, then closed by a click), and what must hold after.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "mapview/view.h"
#include "mission/mission.h"
#include "mission/testing.h"
#include "shell/commands.h"
#include "mission/undo.h"
#include "shell/menus.h"
#include "shell/sightctl.h"
#include "shell/tools.h"
#include "tests/qt/e2e_editor.h"

namespace {

namespace fs = std::filesystem;
using e2e::Route;

// Asked for anew at each call, so a check that runs after the item was chosen reads the page that
// is current then, not one kept from before.
const MISSION& page() { return testing_CurrentPage(); }
using e2e::BEFORE;
using e2e::MENU_CASE;
using namespace e2e::arrange;

// The command must have an item in the bar: the item found is used at once, with no null test.
bool checked(int command) { return e2e::FindInBar(command).item->isChecked(); }
// The button is found by its caption among the main window's children. A caption that matches no
// button gives false, so the case fails with a message instead of crashing on a null pointer.
bool button_checked(const char* caption) {
  QAbstractButton* b = e2e::Find<QAbstractButton>(e2e::Widget(plat_MainWindow()), caption);
  return b && b->isChecked();
}
// The three ticks are added as 0 or 1. A sum of 1 with the command's own tick on means that the
// other two are off: By Layer ticked while By Type stays ticked gives 2 and fails. The command
// must be one of these three.
bool only_view_checked(int command) {
  return checked(command) && checked(CMD_VIEW_BY_TYPE) + checked(CMD_VIEW_BY_SIDE) + checked(CMD_VIEW_BY_LAYER) == 1;
}

// Rows are filled by position: name, command, arrangement flags joined with |, dialog title, text
// for the dialog, check. A null title means that no dialog is expected; a null check leaves the
// dialog as the whole proof. Windows such as Find or Script Console have a null title and are
// looked up by the check instead. The counts in BEFORE are those after the arrangement: from 100
// items, ARRANGE_DELETED leaves 97, so Undo must give 97 + 3, while Redo, arranged with the
// deletion undone, starts at 100 and must give 100 - 3.
const MENU_CASE kCases[] = {
    {"FileClear", CMD_FILE_CLEAR, 0, nullptr, nullptr, [](const BEFORE&) { return page().item_count == 0; }},
    {"FileOpen", CMD_FILE_OPEN, ARRANGE_EMPTY, "Open", "", [](const BEFORE&) { return page().item_count > 0; }},
    {"FileSave", CMD_FILE_SAVE, 0, nullptr, nullptr,
     [](const BEFORE& b) { return fs::last_write_time(b.mission) > b.mission_time; }},
    {"FileSaveAs", CMD_FILE_SAVEAS, 0, "Save As", "saved.mis",
     [](const BEFORE& b) { return fs::file_size(b.tmp / "saved.mis") > 0; }},
    {"FileExport", CMD_FILE_EXPORT, 0, "Export Binary Mission", "exported.bms",
     [](const BEFORE& b) { return fs::file_size(b.tmp / "exported.bms") > 0; }},
    {"FileDataFolder", CMD_FILE_DATAFOLDER, 0, "Game Data Folder", nullptr,
     [](const BEFORE&) { return !!plat_MainWindow(); }},
    {"FileExitAsks", CMD_FILE_EXIT, ARRANGE_SELECT | ARRANGE_DELETED, "Exit", nullptr, [](const BEFORE&) { return !!plat_MainWindow(); }},
    {"FileExitEmpty", CMD_FILE_EXIT, ARRANGE_EMPTY, nullptr, nullptr,
     [](const BEFORE&) { return !plat_MainWindow(); }},
    {"EditUndo", CMD_EDIT_UNDO, ARRANGE_SELECT | ARRANGE_DELETED, nullptr, nullptr,
     [](const BEFORE& b) { return page().item_count == b.item_count + 3; }},
    {"EditRedo", CMD_EDIT_REDO, ARRANGE_SELECT | ARRANGE_DELETED | ARRANGE_UNDONE, nullptr, nullptr,
     [](const BEFORE& b) { return page().item_count == b.item_count - 3; }},
    {"EditCut", CMD_EDIT_CUT, ARRANGE_SELECT, nullptr, nullptr,
     [](const BEFORE& b) { return page().item_count == b.item_count - 3; }},
    {"EditCopy", CMD_EDIT_COPY, ARRANGE_SELECT, nullptr, nullptr,
     [](const BEFORE& b) { return testing_Clipboard().item_count == 3 && page().item_count == b.item_count; }},
    {"EditPaste", CMD_EDIT_PASTE, ARRANGE_COPIED, nullptr, nullptr, [](const BEFORE&) { return tools_State().tool == TOOL_PASTE; }},
    {"EditDuplicate", CMD_EDIT_DUPLICATE, ARRANGE_SELECT, nullptr, nullptr,
     [](const BEFORE& b) { return page().item_count == b.item_count + 3 && page().selected_count == 3; }},
    {"EditSelectAll", CMD_EDIT_SELECTALL, 0, nullptr, nullptr,
     [](const BEFORE&) { return page().selected_count > 0; }},
    {"ViewEditorMouse", CMD_VIEW_EDITOR_MOUSE, 0, nullptr, nullptr,
     [](const BEFORE&) { return tools_EditorMouse() && checked(CMD_VIEW_EDITOR_MOUSE); }},
    {"ViewZoomToSelection", CMD_VIEW_ZOOM_SELECTION, ARRANGE_ONE, nullptr, nullptr,
     [](const BEFORE&) {
       // The centre is compared without a tolerance, so the command has to put the coordinates of
       // item 0 themselves into the view. The zoom must also have risen above its start value, or
       // a view that was merely moved would pass.
       const MIS_POSITION& at = page().items[0].position;
       return view_State().center_x == at.x && view_State().center_y == at.y &&
              view_State().zoom > VIEW_ZOOM_START;
     }},
    {"ViewWaypointOrder", CMD_VIEW_WAYPOINT_ORDER, 0, nullptr, nullptr,
     [](const BEFORE&) {
       // One choice has to switch the flag off, so this case relies on a fresh editor showing the
       // waypoint order. Flag and tick are both tested because either could change without the
       // other.
       return !(view_State().flags & VIEW_SHOW_WAYPOINT_ORDER) && !checked(CMD_VIEW_WAYPOINT_ORDER);
     }},
    {"ViewTerrainArea", CMD_VIEW_TERRAIN_AREA, 0, nullptr, nullptr,
     [](const BEFORE&) {
       // Relies in the same way on the terrain area being shown at the start: the choice must
       // clear the flag and take the tick away with it.
       return !(view_State().flags & VIEW_SHOW_TERRAIN_AREA) && !checked(CMD_VIEW_TERRAIN_AREA);
     }},
    {"EditDelete", CMD_EDIT_DELETE, ARRANGE_SELECT, nullptr, nullptr,
     [](const BEFORE& b) { return page().item_count == b.item_count - 3; }},
    {"EditFind", CMD_EDIT_FIND, 0, nullptr, nullptr,
     [](const BEFORE&) { return e2e::FindWindow("Find") != nullptr; }},
    {"EditInsertMode", CMD_EDIT_INSERTMODE, 0, nullptr, nullptr,
     [](const BEFORE&) { return checked(CMD_EDIT_INSERTMODE) && view_State().insert_mode == 1; }},
    // ignored in paint mode: neither the bar nor the map's pop-up menu ticks it
    {"EditInsertModePainting", CMD_EDIT_INSERTMODE, ARRANGE_STRIP, nullptr, nullptr,
     [](const BEFORE&) {
       // The pop-up's tick is compared with 0, so any other return value, not just "ticked", fails
       // the case.
       return !checked(CMD_EDIT_INSERTMODE) && view_State().insert_mode == 0 &&
              plat_MenuIsItemChecked(shell_Menus().map_popup, CMD_EDIT_INSERTMODE) == 0;
     }},
    {"EditBriefing", CMD_EDIT_BRIEFING, 0, "Briefing", nullptr, nullptr},
    {"EditGeneralInfo", CMD_EDIT_GENERALINFO, 0, "General Information", nullptr, nullptr},
    {"EditGroups", CMD_EDIT_GROUPS, 0, "Groups", nullptr, nullptr},
    {"EditAreaTriggers", CMD_EDIT_AREATRIGGERS, 0, "Area Triggers", nullptr, nullptr},
    {"EditWaypoints", CMD_EDIT_WAYPOINTS, 0, "Waypoints", nullptr, nullptr},
    {"EditPlayerWaypointNames", CMD_EDIT_WAYPOINTNAMES, 0, "Waypoint Name ID's (WPN00n)", nullptr, nullptr},
    {"EditEvents", CMD_EDIT_EVENTS, 0, "Events", nullptr, nullptr},
    {"EditLayerNames", CMD_EDIT_LAYERNAMES, 0, "Layer Names", nullptr, nullptr},
    {"EditWavFiles", CMD_EDIT_WAVFILES, 0, "Wav File Lists", nullptr, nullptr},
    {"EditGenerateShadows", CMD_EDIT_GENERATESHADOWS, 0, nullptr, nullptr,
     [](const BEFORE& b) { return page().item_count == b.item_count; }},
    {"ViewByLayer", CMD_VIEW_BY_LAYER, 0, nullptr, nullptr,
     [](const BEFORE&) { return only_view_checked(CMD_VIEW_BY_LAYER) && view_State().view_by == VIEW_BY_LAYER; }},
    {"ViewByType", CMD_VIEW_BY_TYPE, 0, nullptr, nullptr,
     [](const BEFORE&) { return only_view_checked(CMD_VIEW_BY_TYPE) && view_State().view_by == VIEW_BY_TYPE; }},
    {"ViewBySide", CMD_VIEW_BY_SIDE, 0, nullptr, nullptr,
     [](const BEFORE&) { return only_view_checked(CMD_VIEW_BY_SIDE) && view_State().view_by == VIEW_BY_SIDE; }},
    // view state only: the overlay and the ruler tool come on, the page stays unchanged
    {"ViewLineOfSight", CMD_VIEW_LINE_OF_SIGHT, 0, nullptr, nullptr,
     [](const BEFORE& b) {
       // The item count is compared besides the modified mark, so an item added or removed without
       // setting that mark still fails.
       return checked(CMD_VIEW_LINE_OF_SIGHT) && sightctl_IsOn() && !undo_IsModified(page()) &&
              page().item_count == b.item_count;
     }},
    {"ViewSightRuler", CMD_VIEW_SIGHT_RULER, 0, nullptr, nullptr,
     [](const BEFORE&) {
       return checked(CMD_VIEW_SIGHT_RULER) && tools_State().tool == TOOL_RULER;
     }},
    {"ViewSelectBlinkGroup", CMD_VIEW_SELECTBLINKGROUP, 0, "Select Blink Group", nullptr, nullptr},
    {"ToolsMemoryStack", CMD_TOOLS_MEMORYSTACK, 0, nullptr, nullptr,
     [](const BEFORE& b) { return page().item_count == b.item_count; }},
    {"ToolsIntegrityCheck", CMD_TOOLS_INTEGRITYCHECK, 0, "Integrity Check", nullptr, nullptr},
    {"ToolsCheckMission", CMD_TOOLS_CHECKMISSION, 0, nullptr, nullptr,
     [](const BEFORE&) { return e2e::FindWindow("Check Mission") != nullptr; }},
    {"ToolsWrapObjects", CMD_TOOLS_WRAPOBJECTS, ARRANGE_OUTSIDE, nullptr, nullptr,
     [](const BEFORE& b) { return page().items[0].position.x == b.x0 - VIEW_TERRAIN_REPEAT; }},
    // the file dialog closed without a file: nothing runs
    {"ToolsRunScript", CMD_TOOLS_RUNSCRIPT, 0, "Run Script", nullptr,
     [](const BEFORE& b) { return page().item_count == b.item_count && !e2e::FindWindow("Script Console"); }},
    {"ToolsScriptConsole", CMD_TOOLS_SCRIPTCONSOLE, 0, nullptr, nullptr,
     [](const BEFORE&) { return e2e::FindWindow("Script Console") != nullptr; }},
    {"ToolsBlinkGroupStats", CMD_TOOLS_BLINKGROUPSTATS, 0, nullptr, nullptr,
     [](const BEFORE&) { return e2e::FindWindow("Log") != nullptr; }},
    {"Page1", CMD_PAGE_1, ARRANGE_PAGE_2, nullptr, nullptr,
     [](const BEFORE&) { return mission_CurrentPageIndex() == 0 && button_checked("Page 1"); }},
    {"Page2", CMD_PAGE_2, 0, nullptr, nullptr,
     [](const BEFORE&) { return mission_CurrentPageIndex() == 1 && button_checked("Page 2"); }},
    {"InfoKeys", CMD_INFO_KEYS, 0, "Keys and Mouse", nullptr, nullptr},
    {"InfoAbout", CMD_INFO_ABOUTQZMED, 0, "missioned Mission Editor", nullptr, nullptr},
    {"CharacterMapSave", CMD_CHARMAP_SAVE, ARRANGE_IN_TMP, "Information", nullptr,
     [](const BEFORE& b) { return fs::exists(b.tmp / page().terrain.desc.detail_map); }},
};

// A fixture without a parameter, so that the coverage test runs once and not once for each case
// and route.
class BarCoverage : public e2e::Editor {};

// The parameter is a pair with the case first and the route second. The test body, case_name and
// the order of the generators given to Combine all depend on that order.
class MenuBar : public e2e::Editor,
                public ::testing::WithParamInterface<std::tuple<MENU_CASE, Route>> {};

// RunCase takes the case and a callback that does the choosing, so the route affects nothing but
// how the command is reached; the expectations are the same for all three routes.
TEST_P(MenuBar, ChosenItemRuns) {
  const auto& [c, route] = GetParam();
  // C++17 does not let a lambda capture a structured binding by name, so route and the command are
  // copied into captures of their own.
  RunCase(c, [route = route, command = c.command](std::string* why) {
    return e2e::ChooseInBar(command, route, why);
  });
}

// No item of the bar escapes the table: every command it holds has a case.
TEST_F(BarCoverage, EveryItemHasACase) {
  // The qualifier is needed: in this namespace the bare name MenuBar is the fixture class above.
  QMenuBar* bar = e2e::MenuBar();
  ASSERT_NE(bar, nullptr);
  int items = 0;
  // The assertion on each title's menu ends the test before a title without one is dereferenced in
  // the inner loop.
  for (QAction* top : bar->actions()) {
    ASSERT_NE(top->menu(), nullptr);
    for (QAction* a : top->menu()->actions()) {
      // a sub-menu (Recent Files) is chosen by the cases of tests/qt/desktop_test.cpp
      if (a->isSeparator() || a->menu()) continue;
      ++items;
      // The command number is kept in the action's data. An action without data reads as 0 and is
      // looked up as command 0.
      int command = a->data().toInt();
      // One match is enough, as a command may have several rows: CMD_FILE_EXIT has FileExitAsks
      // and FileExitEmpty. A miss is an EXPECT, so a single run lists all the items that lack a
      // case.
      bool found = false;
      for (const MENU_CASE& c : kCases) found = found || c.command == command;
      EXPECT_TRUE(found) << "no case for " << a->text().toStdString() << " (" << command << ")";
    }
  }
  // Guards against passing on nothing: with an empty bar the loops would find no fault. 31 items
  // pass, 30 do not; a bar that is cut down on purpose needs this bound lowered.
  EXPECT_GT(items, 30);
}

// GoogleTest accepts only letters, digits and underscores here and wants each name unique, so a
// row's name must hold no spaces and must differ from the others even where the command is the
// same.
std::string case_name(const ::testing::TestParamInfo<MenuBar::ParamType>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + e2e::RouteName(std::get<1>(info.param));
}

// Each row is crossed with the three routes, so a new row adds three tests. They are listed as
// Items/MenuBar.ChosenItemRuns/ followed by the row's name and the route, which is the form a test
// filter needs.
INSTANTIATE_TEST_SUITE_P(Items, MenuBar,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Route::MOUSE, Route::MNEMONIC,
                                                              Route::ARROWS)),
                         case_name);

}  // namespace
