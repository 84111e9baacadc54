// cmdtable.cpp -- the rows of the main window's commands and their handlers. A handler does the
// work of its command and asks for the repaints that the page's change bits do not cover
// ("render" is a full render of the current page, "repaint map" invalidates the map window);
// shell_Command drains the change bits after it.
#include "shell/cmdtable.h"

#include <string>

#include "editors/aboutdlg.h"
#include "editors/areatrigdlg.h"
#include "editors/blinkdlg.h"
#include "editors/briefingdlg.h"
#include "editors/centerdlg.h"
#include "editors/checkdlg.h"
#include "editors/eventsdlg.h"
#include "editors/finddlg.h"
#include "editors/geninfodlg.h"
#include "editors/groupsdlg.h"
#include "editors/integritydlg.h"
#include "editors/itemattrdlg.h"
#include "editors/layernamesdlg.h"
#include "editors/layerpanel.h"
#include "editors/msglog.h"
#include "editors/numericdlg.h"
#include "editors/rotatedlg.h"
#include "editors/wavlistdlg.h"
#include "editors/waypointsdlg.h"
#include "editors/wpnamesdlg.h"
#include "mapview/panes.h"
#include "mapview/render.h"
#include "mapview/view.h"
#include "mission/itemedit.h"
#include "mission/mission.h"
#include "mission/undo.h"
#include "shell/commands.h"
#include "shell/datafolder.h"
#include "shell/filecmds.h"
#include "shell/keyhelp.h"
#include "shell/mainwin.h"
#include "shell/menus.h"
#include "shell/scripts.h"
#include "shell/sightctl.h"
#include "shell/tools.h"

namespace {

// The current page is looked up anew at each call and not kept, so code that runs after a page
// switch, as in SwitchPage, already gets the new page.
PAGE_REF Page() { return mission_CurrentRef(); }
PLAT_WINDOW Main() { return shell_Window().main; }
// The sight control is updated ahead of the map render, on the same page, so the render that
// follows runs with the updated state. Handlers that change what the rendered picture holds come
// through here; those that need no more than a fresh paint use RepaintMap.
void Render() {
  sightctl_Update(Page());
  map_Render(Page());
}
// Only marks the window as needing a paint and renders nothing itself. With no map window it does
// nothing, so handlers may call it without a check of their own.
void RepaintMap() {
  if (PLAT_WINDOW map = shell_Window().map) plat_InvalidateWindow(map, 0);
}

// ---- the view's check boxes and buttons ----

// Display flag bit toggled by each check box command, and the box that shows it.
struct FLAG_COMMAND {
  int command;
  // Flipped with xor and then tested with and, so it has to be a single bit: with two bits set
  // differently, the box could stay checked after a toggle.
  uint32_t flag;
  int box;
};

// The order of the rows is free, since ToggleFlag searches by command. A new check box needs a row
// here and one in kCommands that names ToggleFlag: without the row there the command is not
// dispatched, and without the row here ToggleFlag finds no match and silently does nothing.
constexpr FLAG_COMMAND kFlagCommands[] = {
    {CMD_SHOW_VEHICLES, VIEW_SHOW_VEHICLES, CTL_VEHICLES},
    {CMD_SHOW_PEOPLE, VIEW_SHOW_PEOPLE, CTL_PEOPLE},
    {CMD_SHOW_OBJECTS, VIEW_SHOW_OBJECTS, CTL_OBJECTS},
    {CMD_SHOW_DECORATIONS, VIEW_SHOW_DECORATIONS, CTL_DECORATIONS},
    {CMD_SHOW_BUILDINGS, VIEW_SHOW_BUILDINGS, CTL_BUILDINGS},
    {CMD_SHOW_MARKERS, VIEW_SHOW_MARKERS, CTL_MARKERS},
    {CMD_SHOW_TEAM_BLUE, VIEW_SHOW_TEAM_BLUE, CTL_TEAM_BLUE},
    {CMD_SHOW_TEAM_RED, VIEW_SHOW_TEAM_RED, CTL_TEAM_RED},
    {CMD_SHOW_TEAM_GREEN, VIEW_SHOW_TEAM_GREEN, CTL_TEAM_GREEN},
    {CMD_SHOW_TEAM_YELLOW, VIEW_SHOW_TEAM_YELLOW, CTL_TEAM_YELLOW},
    {CMD_SHOW_TEAM_VIOLET, VIEW_SHOW_TEAM_VIOLET, CTL_TEAM_VIOLET},
    {CMD_SHOW_FOV_CONES, VIEW_SHOW_FOV_CONES, CTL_FOV_CONES},
    {CMD_SHOW_AREA_TRIGGERS, VIEW_SHOW_AREA_TRIGGERS, CTL_AREA_TRIGGERS},
    {CMD_SHOW_WATER, VIEW_SHOW_WATER, CTL_WATER},
};

// One handler serves all rows of kFlagCommands; the command it is given picks the row, and through
// it the bit to flip and the box to set.
void ToggleFlag(int command) {
  for (const FLAG_COMMAND& f : kFlagCommands) {
    if (f.command != command) continue;
    MAP_VIEW& v = view_State();
    v.flags ^= f.flag;
    // The box is set from the bit after the flip, so it follows the view's flags whether the
    // command came from the box itself or from elsewhere.
    plat_CheckItem(Main(), f.box, (v.flags & f.flag) ? 1 : 0);
    menu_RefreshChecks();
    Render();
  }
}

void SetTerrainView(int command) {
  // Colour and depth are tested by name and whatever else arrives counts as first order, so a
  // fourth terrain command would need its own case here.
  const int mode = command == CMD_COLOR_MAP   ? VIEW_TERRAIN_COLOR
                   : command == CMD_DEPTH_MAP ? VIEW_TERRAIN_DEPTH
                                              : VIEW_TERRAIN_FIRST_ORDER;
  view_State().terrain_view = mode;
  // Adding the mode to the first button's id works only while the three control ids follow one
  // another in the order of the VIEW_TERRAIN_ values, counted from 0. A mode of 2, for example,
  // checks the button two ids after CTL_COLOR_MAP.
  plat_CheckRadioButton(Main(), CTL_COLOR_MAP, CTL_FIRST_ORDER_MAP, CTL_COLOR_MAP + mode);
  menu_RefreshChecks();
  RepaintMap();
}

// Changes a setting and its menu mark; the map is not drawn again for it.
void SnapToGrid(int) {
  MAP_VIEW& v = view_State();
  v.snap_to_grid = !v.snap_to_grid;
  menu_RefreshChecks();
}

void GridView(int) {
  MAP_VIEW& v = view_State();
  v.grid_visible = !v.grid_visible;
  menu_RefreshChecks();
  Render();
}

// Commands other than CMD_GRID_GROW shrink the grid, which is right for the two rows of kCommands
// that lead here.
void GridSize(int command) {
  if (command == CMD_GRID_GROW)
    view_GridGrow();
  else
    view_GridShrink();
  // The caption is refreshed even when the grid is hidden, because the size has changed either
  // way; the map needs a paint only when the grid is on it.
  shell_RefreshGridCaption();
  if (view_State().grid_visible) RepaintMap();
}

// center_Run must come back before the windows are invalidated, so that they are painted with the
// centre it leaves. Its outcome is not looked at: both are repainted in any case.
void SetCenter(int) {
  center_Run(Main());
  panes_InvalidateCentre();
  RepaintMap();
}

// Layer is the fallback for commands that are neither type nor side. The grouping affects the
// rendered picture, hence the full render and not a mere repaint.
void ViewBy(int command) {
  view_State().view_by = command == CMD_VIEW_BY_TYPE   ? VIEW_BY_TYPE
                         : command == CMD_VIEW_BY_SIDE ? VIEW_BY_SIDE
                                                       : VIEW_BY_LAYER;
  menu_RefreshChecks();
  Render();
}

void ZoomToSelection(int) {
  int32_t x0, y0, x1, y1;
  // The four bounds are uninitialised until sel_Bounds fills them, so they must not be read when
  // it returns false; the view then stays as it is.
  if (!sel_Bounds(Page(), &x0, &y0, &x1, &y1)) return;
  // The box is framed against the size of the map image, not of the window. When view_FrameBox
  // returns false nothing is redrawn.
  if (view_FrameBox(x0, y0, x1, y1, map_Image().width, map_Image().height, false)) {
    panes_InvalidateCentre();
    Render();
  }
}

// For flags that have a menu mark but no box in kFlagCommands, so no control is set here. A
// command other than the waypoint order one flips the terrain area.
void ToggleViewFlag(int command) {
  view_State().flags ^=
      command == CMD_VIEW_WAYPOINT_ORDER ? VIEW_SHOW_WAYPOINT_ORDER : VIEW_SHOW_TERRAIN_AREA;
  menu_RefreshChecks();
  Render();
}

void WheelStep(int command) {
  // The offset from the first command is the index into VIEW_WHEEL_STEPS: CMD_VIEW_WHEEL_STEP_1 +
  // 2, the entry labelled 25%, reads element 2. The four command ids must therefore stay
  // consecutive and in the order of that array; the range is not tested here but kept by the rows
  // of kCommands.
  tools_SetWheelStep(VIEW_WHEEL_STEPS[command - CMD_VIEW_WHEEL_STEP_1]);
  menu_RefreshChecks();
}

// The item pane is invalidated along with the map render, unlike for the ruler below, which
// renders the map alone.
void LineOfSight(int) {
  sightctl_SetOn(!sightctl_IsOn());
  menu_RefreshChecks();
  panes_InvalidateItem();
  Render();
}

void SightRuler(int) {
  tools_ToggleRuler();
  menu_RefreshChecks();
  Render();
}

void EditorMouse(int) {
  tools_SetEditorMouse(!tools_EditorMouse());
  menu_RefreshChecks();
}

// The flag does not change the map picture, so nothing is rendered. NumericMoveCopy reads it when
// it moves items, and ItemAttributes sets the same box again after its dialog.
void AbsoluteHeight(int) {
  MAP_VIEW& v = view_State();
  v.flags ^= VIEW_ABSOLUTE_HEIGHT;
  plat_CheckItem(Main(), CTL_ABSOLUTE_HEIGHT, (v.flags & VIEW_ABSOLUTE_HEIGHT) ? 1 : 0);
}

void CharStrip(int) { shell_ToggleCharStrip(); }

// The check marks are set again even when the page stays: a menu toggles its own mark.
void SwitchPage(int command) {
  // CMD_PAGE_1 is index 0; the other row that leads here, CMD_PAGE_2, is index 1.
  const int index = command == CMD_PAGE_1 ? 0 : 1;
  if (index != mission_CurrentPageIndex()) {
    // The index has to change before the rest of the block: the steps below, such as the title
    // taken from Page(), are meant for the page switched to and would otherwise still get the old
    // one.
    mission_SetCurrentPageIndex(index);
    sightctl_TerrainChanged();
    plat_CheckRadioButton(Main(), CTL_PAGE_1, CTL_PAGE_2, CTL_PAGE_1 + index);
    shell_SyncPage();
    RepaintMap();
    panes_InvalidateItem();
    file_SetTitle(Page()->info.file_path);
  }
  menu_RefreshChecks();
}

// ---- file ----

void FileClear(int) {
  // A false result ends the command here, leaving the tools and the view as they were.
  if (!file_CmdClear(Main())) return;
  tools_Reset();
  shell_ViewTerrainArea();
}
// The tools are reset only after an open that succeeded, so one that returns false does not
// disturb a tool in use.
void FileOpen(int) {
  if (file_CmdOpen(Main())) tools_Reset();
}
void FileRecent(int command) {
  // Turns the command into an index from 0: CMD_FILE_RECENT_1 gives 0. The ids of the recent
  // entries must be consecutive for this.
  if (file_CmdOpenRecent(Main(), command - CMD_FILE_RECENT_1)) tools_Reset();
}
void FileSave(int) { file_CmdSave(Main(), Page()); }
void FileSaveAs(int) { file_CmdSaveAs(Main(), Page()); }
void FileExport(int) { file_CmdExport(Main()); }
void FileDataFolder(int) { datafolder_CmdChange(Main()); }
void FileExit(int) { shell_Close(); }
void CharMapSave(int) { file_CmdSaveCharMap(Main(), Page()); }

// ---- edit ----

void UndoRedo(int command) {
  // No step is undone or redone while a tool is busy, so the page does not change under a move or
  // paste that is under way.
  if (tools_IsBusy()) return;
  PAGE_REF p = Page();
  // Both rows share this handler and the command picks the direction. The models are loaded only
  // when a step was really applied.
  if (command == CMD_EDIT_UNDO ? undo_Undo(p) : undo_Redo(p)) tools_LoadPlacedModels();
}
void Copy(int) { edit_Copy(Page()); }
void Cut(int) { edit_Cut(Page()); }
// Starts the paste tool and returns; unlike the handlers around it, it does not hand the page to
// an edit function.
void Paste(int) { tools_StartPaste(); }
void Delete(int) { edit_Delete(Page()); }
void Find(int) { finddlg_Show(Main()); }
// The view's own visibility test is passed along as the filter, so what gets selected depends on
// the current show and hide settings. SelectType does the same.
void SelectAll(int) { sel_All(Page(), view_IsItemVisible); }

// The copies go one grid step right and down on the map (east and south), so they are seen
// beside the originals, and become the selection.
void Duplicate(int) {
  if (tools_IsBusy()) return;
  const int32_t g = view_State().grid_size;
  // The second offset is negative because y falls towards the south: a grid size of 100 shifts the
  // copies by (100, -100).
  edit_Duplicate(Page(), g, -g);
}

// Ignored in paint mode; the marks are set again all the same, since a menu item ticks itself
// when chosen.
void InsertMode(int) {
  MAP_VIEW& v = view_State();
  if (v.paint_mode != 1) {
    v.insert_mode = !v.insert_mode;
    RepaintMap();
  }
  menu_RefreshChecks();
}

void Briefing(int) { briefing_Run(Main(), Page()); }
void GeneralInfo(int) { geninfo_Run(Main(), Page()); }

// The list editors: each session is one undo step.
void Groups(int) {
  // The session must be a named local. It then lives until the handler returns and spans the whole
  // dialog; an unnamed temporary would end before groups_Run even starts, and the edits would fall
  // outside it. The same holds for the other list editors below.
  UNDO_SESSION step(Page(), UNDO_GROUPS);
  groups_Run(Main(), Page());
}
void AreaTriggers(int) {
  UNDO_SESSION step(Page(), UNDO_AREA_TRIGGERS);
  areatrig_Run(Main(), Page());
}
void Waypoints(int) {
  UNDO_SESSION step(Page(), UNDO_WAYPOINTS);
  waypoints_Run(Main(), Page());
}
void WaypointNames(int) { wpnames_Run(Main(), Page()); }
void Events(int) {
  UNDO_SESSION step(Page(), UNDO_EVENTS);
  eventsdlg_Run(Main(), Page());
}
void LayerNames(int) {
  UNDO_SESSION step(Page(), UNDO_LAYER_NAMES);
  layernames_Run(Main(), Page());
}
void WavFiles(int) {
  UNDO_SESSION step(Page(), UNDO_WAV_LISTS);
  wavlist_Run(Main(), Page());
}
void LayerVisibility(int) { layerpanel_Toggle(Main()); }

void ItemAttributes(int) {
  PAGE_REF p = Page();
  if (p->selected_count > 0) {
    itemattr_Run(Main(), p);
    // The dialog can leave the absolute height flag changed, so the main window's box is set from
    // the flag once more.
    plat_CheckItem(Main(), CTL_ABSOLUTE_HEIGHT,
                   (view_State().flags & VIEW_ABSOLUTE_HEIGHT) ? 1 : 0);
  }
  // This and the pane below run even without a selection, when no dialog was shown.
  tools_LoadPlacedModels();
  panes_InvalidateItem();
}

// ---- the item pop-up menu ----

void Move(int) { tools_StartMove(Page()); }

void NumericMoveCopy(int) {
  PAGE_REF p = Page();
  // Tested before the dialog opens, so the user is not asked for numbers that could not be
  // applied.
  if (p->selected_count <= 0 || tools_IsBusy()) return;
  const NUMERIC_MOVE& m = numeric_Run(Main());
  if (m.cancelled) return;
  // A move also takes the ground height function and the absolute height setting, while a copy is
  // given nothing but the offsets.
  if (m.move)
    edit_NumericMove(p, m.dx, m.dy, m.dz, view_GroundHeight,
                     (view_State().flags & VIEW_ABSOLUTE_HEIGHT) != 0);
  else
    edit_NumericCopy(p, m.dx, m.dy, m.dz);
}

void GroupRotate(int) {
  PAGE_REF p = Page();
  if (p->selected_count <= 0 || tools_IsBusy()) return;
  // Opened after the guard above, so a call with nothing selected or a busy tool starts no undo
  // session.
  UNDO_SESSION step(p, UNDO_ROTATE, p->selected_count);
  rotatedlg_Run(Main(), p);
}

void HideSelected(int) {
  // Hiding works on the selection, so it has to come before sel_Clear; the other way round there
  // would be nothing left to hide.
  edit_HideSelected(Page());
  sel_Clear(Page());
}
void HideUnselected(int) { edit_HideUnselected(Page()); }
void UnhideAll(int) { edit_UnhideAll(Page()); }
void SelectType(int) { sel_SameType(Page(), view_IsItemVisible); }
void UnselectAll(int) { sel_Clear(Page()); }

// ---- view, tools, info ----

void SelectBlinkGroup(int) { blink_Run(Main(), Page()); }
void IntegrityCheck(int) { integrity_Run(Main(), Page()); }  // selects, no step
void CheckMission(int) { checkdlg_Show(Main()); }
void RunScript(int) { scripts_RunFile(Main()); }
void ScriptConsole(int) { scripts_ShowConsole(Main()); }
// The command is passed on unchanged, not as an index as in FileRecent, so scripts_RunMenuEntry
// has to work out the entry itself.
void ScriptEntry(int command) { scripts_RunMenuEntry(Main(), command); }
void WrapObjects(int) { edit_WrapPositions(Page()); }

// Writes the statistics to the log one line at a time, cutting the text at each CR LF. For
// "a\r\nb" the first break is at 1, so "a" is logged and start becomes 3; no further break is
// found, "b" is logged and start becomes 6, past the size of 4, which ends the loop. A break at
// the very end adds no empty line, but one in the middle does. An empty text logs nothing, yet the
// log is still shown.
void BlinkGroupStats(int) {
  std::string text = edit_BlinkGroupStats(Page());
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    // The last line may have no break after it. Without this the length below would be computed
    // from npos, and end + 2 would wrap round to 1 and restart the loop near the front of the
    // text.
    if (end == std::string::npos) end = text.size();
    log_Append(text.substr(start, end - start).c_str());
    start = end + 2;
  }
  log_Show();
}

void About(int) { about_Run(Main()); }
void Keys(int) { keyhelp_Run(Main()); }

// The two predicates of the undo and redo rows. They judge the page they are handed and not the
// current one, so the caller decides which page counts.
bool CanUndo(const MISSION& page) { return undo_CanUndo(page); }
bool CanRedo(const MISSION& page) { return undo_CanRedo(page); }

// A short name that keeps the rows below narrow; cmd_IsForwarded returns true for the rows that
// carry it.
constexpr int F = CMDF_FORWARDED;

// Memory Stack has nothing to show and Generate Shadows no handler; "FILE_PRINT" is in the text
// table but no item carries that command.
constexpr CMD_DEF kCommands[] = {
    // File
    {CMD_FILE_CLEAR, 0, FileClear, "FILE_CLEAR", nullptr, nullptr, 0},
    {CMD_FILE_OPEN, 0, FileOpen, "FILE_OPEN", nullptr, nullptr, 0},
    {CMD_FILE_SAVE, 0, FileSave, "FILE_SAVE", nullptr, nullptr, 0},
    {CMD_FILE_SAVEAS, 0, FileSaveAs, "FILE_SAVEAS", "Save &As...", nullptr, 0},
    {CMD_FILE_RECENT_1, CMD_FILE_RECENT_8, FileRecent, nullptr, nullptr, nullptr, 0},
    {CMD_FILE_EXPORT, 0, FileExport, "FILE_EXPORT", nullptr, nullptr, 0},
    {CMD_FILE_DATAFOLDER, 0, FileDataFolder, "FILE_DATAFOLDER", "Game &Data Folder...", nullptr,
     0},
    {CMD_FILE_PRINT, 0, nullptr, "FILE_PRINT", nullptr, nullptr, 0},
    {CMD_FILE_EXIT, 0, FileExit, "FILE_EXIT", nullptr, nullptr, F},
    // Edit
    {CMD_EDIT_UNDO, 0, UndoRedo, nullptr, nullptr, CanUndo, 0},
    {CMD_EDIT_REDO, 0, UndoRedo, nullptr, nullptr, CanRedo, 0},
    {CMD_EDIT_CUT, 0, Cut, "EDIT_CUT", nullptr, nullptr, F},
    {CMD_EDIT_COPY, 0, Copy, "EDIT_COPY", nullptr, nullptr, F},
    {CMD_EDIT_PASTE, 0, Paste, "EDIT_PASTE", nullptr, nullptr, F},
    {CMD_EDIT_DELETE, 0, Delete, "EDIT_DELETE", nullptr, nullptr, F},
    {CMD_EDIT_DUPLICATE, 0, Duplicate, "EDIT_DUPLICATE", "Duplicate (Cop&y in Place)",
     nullptr, F},
    {CMD_EDIT_SELECTALL, 0, SelectAll, "EDIT_SELECTALL", "Select All Ite&ms", nullptr, F},
    {CMD_EDIT_FIND, 0, Find, "EDIT_FIND", "&Find...", nullptr, 0},
    {CMD_EDIT_INSERTMODE, 0, InsertMode, "EDIT_INSERTMODE", nullptr, nullptr, F},
    {CMD_EDIT_BRIEFING, 0, Briefing, "EDIT_BRIEFING", nullptr, nullptr, 0},
    {CMD_EDIT_GENERALINFO, 0, GeneralInfo, "EDIT_GENERALINFO", nullptr, nullptr, 0},
    {CMD_EDIT_GROUPS, 0, Groups, "EDIT_GROUPS", nullptr, nullptr, 0},
    {CMD_EDIT_AREATRIGGERS, 0, AreaTriggers, "EDIT_AREATRIGGERS", nullptr, nullptr, 0},
    {CMD_EDIT_WAYPOINTS, 0, Waypoints, "EDIT_WAYPOINTS", nullptr, nullptr, 0},
    {CMD_EDIT_WAYPOINTNAMES, 0, WaypointNames, nullptr, nullptr, nullptr, 0},
    {CMD_EDIT_EVENTS, 0, Events, "EDIT_EVENTS", nullptr, nullptr, 0},
    {CMD_EDIT_LAYERNAMES, 0, LayerNames, "EDIT_LAYERNAMES", nullptr, nullptr, 0},
    {CMD_EDIT_WAVFILES, 0, WavFiles, nullptr, nullptr, nullptr, 0},
    {CMD_EDIT_GENERATESHADOWS, 0, nullptr, nullptr, nullptr, nullptr, 0},
    {CMD_EDIT_ITEM_ATTRIBUTES, 0, ItemAttributes, nullptr, nullptr, nullptr, F},
    // View
    {CMD_VIEW_BY_LAYER, 0, ViewBy, nullptr, nullptr, nullptr, F},
    {CMD_VIEW_BY_TYPE, 0, ViewBy, nullptr, nullptr, nullptr, F},
    {CMD_VIEW_BY_SIDE, 0, ViewBy, nullptr, nullptr, nullptr, F},
    {CMD_VIEW_SELECTBLINKGROUP, 0, SelectBlinkGroup, nullptr, nullptr, nullptr, F},
    {CMD_VIEW_ZOOM_SELECTION, 0, ZoomToSelection, "VIEW_ZOOMSELECTION", "&Zoom to Selection",
     nullptr, F},
    {CMD_VIEW_WAYPOINT_ORDER, 0, ToggleViewFlag, "VIEW_WAYPOINTORDER", "Waypoint &Order",
     nullptr, 0},
    {CMD_VIEW_TERRAIN_AREA, 0, ToggleViewFlag, "VIEW_TERRAINAREA", "Terrain &Area", nullptr, 0},
    {CMD_VIEW_WHEEL_STEP_1, 0, WheelStep, "VIEW_WHEELSTEP_1", "&5%", nullptr, 0},
    {CMD_VIEW_WHEEL_STEP_1 + 1, 0, WheelStep, "VIEW_WHEELSTEP_2", "&10%", nullptr, 0},
    {CMD_VIEW_WHEEL_STEP_1 + 2, 0, WheelStep, "VIEW_WHEELSTEP_3", "&25%", nullptr, 0},
    {CMD_VIEW_WHEEL_STEP_4, 0, WheelStep, "VIEW_WHEELSTEP_4", "5&0%", nullptr, 0},
    {CMD_VIEW_EDITOR_MOUSE, 0, EditorMouse, "VIEW_EDITORMOUSE", "&Mouse as in Other Editors",
     nullptr, 0},
    {CMD_VIEW_LINE_OF_SIGHT, 0, LineOfSight, "VIEW_LINE_OF_SIGHT", "Line of Si&ght", nullptr, 0},
    {CMD_VIEW_SIGHT_RULER, 0, SightRuler, "VIEW_SIGHT_RULER", "Sight R&uler", nullptr, 0},
    // Tools
    {CMD_TOOLS_MEMORYSTACK, 0, nullptr, nullptr, nullptr, nullptr, 0},
    {CMD_TOOLS_INTEGRITYCHECK, 0, IntegrityCheck, nullptr, nullptr, nullptr, 0},
    {CMD_TOOLS_CHECKMISSION, 0, CheckMission, "TOOLS_CHECKMISSION", "&Check Mission...", nullptr,
     0},
    {CMD_TOOLS_RUNSCRIPT, 0, RunScript, "TOOLS_RUNSCRIPT", "&Run Script...", nullptr, 0},
    {CMD_TOOLS_SCRIPTCONSOLE, 0, ScriptConsole, "TOOLS_SCRIPTCONSOLE", "Script C&onsole...",
     nullptr, 0},
    {CMD_TOOLS_SCRIPT_1, CMD_TOOLS_SCRIPT_LAST, ScriptEntry, nullptr, nullptr, nullptr, 0},
    {CMD_TOOLS_WRAPOBJECTS, 0, WrapObjects, nullptr, nullptr, nullptr, 0},
    {CMD_TOOLS_BLINKGROUPSTATS, 0, BlinkGroupStats, nullptr, nullptr, nullptr, 0},
    // Page, Info, Character Map
    {CMD_PAGE_1, 0, SwitchPage, "PAGE_1", nullptr, nullptr, 0},
    {CMD_PAGE_2, 0, SwitchPage, "PAGE_2", nullptr, nullptr, 0},
    {CMD_INFO_KEYS, 0, Keys, "INFO_KEYS", "&Keys and Mouse...", nullptr, 0},
    {CMD_INFO_ABOUTQZMED, 0, About, "INFO_ABOUTQZMED", nullptr, nullptr, 0},
    {CMD_CHARMAP_SAVE, 0, CharMapSave, nullptr, nullptr, nullptr, 0},
    // The item pop-up menu
    {CMD_MOUSE_MOVE, 0, Move, nullptr, nullptr, nullptr, F},
    {CMD_NUMERIC_MOVE, 0, NumericMoveCopy, nullptr, nullptr, nullptr, F},
    {CMD_GROUP_ROTATE, 0, GroupRotate, nullptr, nullptr, nullptr, F},
    {CMD_MOUSE_HIDESELECTED, 0, HideSelected, nullptr, nullptr, nullptr, F},
    {CMD_MOUSE_HIDEUNSELECTED, 0, HideUnselected, nullptr, nullptr, nullptr, F},
    {CMD_MOUSE_UNHIDEALL, 0, UnhideAll, nullptr, nullptr, nullptr, F},
    {CMD_MOUSE_SELECTTYPE, 0, SelectType, nullptr, nullptr, nullptr, F},
    // Buttons and check boxes of the main window
    {CMD_COLOR_MAP, 0, SetTerrainView, nullptr, nullptr, nullptr, 0},
    {CMD_DEPTH_MAP, 0, SetTerrainView, nullptr, nullptr, nullptr, 0},
    {CMD_FIRST_ORDER_MAP, 0, SetTerrainView, nullptr, nullptr, nullptr, 0},
    {CMD_LAYER_VISIBILITY, 0, LayerVisibility, nullptr, nullptr, nullptr, 0},
    {CMD_UNSELECT_ALL, 0, UnselectAll, nullptr, nullptr, nullptr, 0},
    {CMD_GRID_VIEW, 0, GridView, nullptr, nullptr, nullptr, 0},
    {CMD_SNAP_TO_GRID, 0, SnapToGrid, nullptr, nullptr, nullptr, 0},
    {CMD_GRID_SHRINK, 0, GridSize, nullptr, nullptr, nullptr, 0},
    {CMD_GRID_GROW, 0, GridSize, nullptr, nullptr, nullptr, 0},
    {CMD_SHOW_VEHICLES, 0, ToggleFlag, nullptr, nullptr, nullptr, 0},
    {CMD_SHOW_PEOPLE, 0, ToggleFlag, nullptr, nullptr, nullptr, 0},
    {CMD_SHOW_OBJECTS, 0, ToggleFlag, nullptr, nullptr, nullptr, 0},
    {CMD_SHOW_DECORATIONS, 0, ToggleFlag, nullptr, nullptr, nullptr, 0},
    {CMD_SHOW_BUILDINGS, 0, ToggleFlag, nullptr, nullptr, nullptr, 0},
    {CMD_SHOW_MARKERS, 0, ToggleFlag, nullptr, nullptr, nullptr, 0},
    {CMD_SHOW_TEAM_BLUE, 0, ToggleFlag, nullptr, nullptr, nullptr, 0},
    {CMD_SHOW_TEAM_RED, 0, ToggleFlag, nullptr, nullptr, nullptr, 0},
    {CMD_SHOW_TEAM_GREEN, 0, ToggleFlag, nullptr, nullptr, nullptr, 0},
    {CMD_SHOW_TEAM_YELLOW, 0, ToggleFlag, nullptr, nullptr, nullptr, 0},
    {CMD_SHOW_TEAM_VIOLET, 0, ToggleFlag, nullptr, nullptr, nullptr, 0},
    {CMD_SHOW_FOV_CONES, 0, ToggleFlag, nullptr, nullptr, nullptr, 0},
    {CMD_SHOW_AREA_TRIGGERS, 0, ToggleFlag, nullptr, nullptr, nullptr, 0},
    {CMD_SHOW_WATER, 0, ToggleFlag, nullptr, nullptr, nullptr, 0},
    {CMD_ABSOLUTE_HEIGHT, 0, AbsoluteHeight, nullptr, nullptr, nullptr, 0},
    {CMD_CHAR_STRIP, 0, CharStrip, nullptr, nullptr, nullptr, 0},
    // A click on the centre pane
    {CMD_SET_CENTER, 0, SetCenter, nullptr, nullptr, nullptr, 0},
};

}  // namespace

// The span points straight at the constant table, which lasts as long as the program, so callers
// may keep it and the row pointers from cmd_Find.
std::span<const CMD_DEF> cmd_Table() { return kCommands; }

// Returns the first row that covers the command, or null when none does. A row whose last is 0
// stands for one command; otherwise it covers the range from command to last, both ends included.
// Any recent file command thus yields the same row, whose own command is CMD_FILE_RECENT_1. Ranges
// must not overlap other rows, or the earlier row would win.
const CMD_DEF* cmd_Find(int command) {
  for (const CMD_DEF& d : kCommands)
    if (command == d.command || (d.last && command >= d.command && command <= d.last)) return &d;
  return nullptr;
}

// The handler gets the command that was asked for and not the row's first one, since FileRecent
// and ScriptEntry need it to tell their entries apart. Unknown commands and rows with a null
// handler, such as CMD_FILE_PRINT, do nothing. The row's predicate is not consulted, so undo and
// redo rely on their own result when there is no step.
void cmd_Run(int command) {
  if (const CMD_DEF* d = cmd_Find(command); d && d->run) d->run(command);
}

// Depends on the flag alone, not on whether the row has a handler; a command without a row counts
// as not forwarded.
bool cmd_IsForwarded(int command) {
  const CMD_DEF* d = cmd_Find(command);
  return d && (d->flags & CMDF_FORWARDED);
}
