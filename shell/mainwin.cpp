// mainwin.cpp -- the main window procedure and the command dispatcher. Every user action ends
// here as a numeric command; the dispatcher calls the operation that does the work and then asks
// for the repaints it affects: "render" is a full render of the current page, "repaint map"
// invalidates the map window (it renders at its next paint), the panes are invalidated.
//
// Layout is in units of the fixed-pitch font (cw, lh), fixed at creation; a resize moves the
// map and item panes with the window, and the map window makes its image anew.
#include "shell/mainwin.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "editors/layerpanel.h"
#include "foundation/format.h"
#include "foundation/texttable.h"
#include "mapview/charstrip.h"
#include "mapview/panes.h"
#include "mapview/render.h"
#include "mapview/view.h"
#include "mission/itemedit.h"
#include "mission/mission.h"
#include "mission/undo.h"
#include "shell/cmdtable.h"
#include "shell/filecmds.h"
#include "shell/menus.h"
#include "shell/recovery.h"
#include "shell/scripts.h"
#include "shell/sightctl.h"
#include "shell/startup.h"
#include "shell/tools.h"

namespace {

SHELL_WINDOW g_win;
int g_busy = 0;  // commands, keys and drops under way (nested in their dialogs)

// The pointer over the map, for the status line: its last pixel, and whether it has been there.
struct POINTER {
  int sx = 0, sy = 0;
  bool seen = false;
};
POINTER g_pointer;

// Counts one handler under way for its scope.
struct BUSY {
  BUSY() { ++g_busy; }
  ~BUSY() { --g_busy; }
  BUSY(const BUSY&) = delete;
  BUSY& operator=(const BUSY&) = delete;
};

// One control of the main window: key finds its label under "Med Window Text", and command is what
// a click sends. The rectangle is already multiplied out from the font size.
struct CONTROL_DEF {
  int id;
  const char* key;
  int kind;
  int flags;
  int command;
  int x, y, w, h;
};

// Must match the number of add calls: 14 single ones and 16 from the boxes list make 30. A surplus
// control would be dropped by the test in add, and with too few the callers would read entries
// nobody filled in.
constexpr int kControlCount = 30;  // entries of control_table

// The controls of the main window for a font of cw x lh (integer divisions).
void control_table(int cw, int lh, CONTROL_DEF* t) {
  // For lh = 16 the top is 8 and the button height 28, while grid_row comes to 8 + 48 + 4 = 60 and
  // snap_row to 16 + 64 = 80.
  const int top = lh / 2, bh = 7 * lh / 4;
  const int grid_row = lh / 2 + 3 * lh + lh / 4;
  const int snap_row = 2 * (lh / 2) + 4 * lh;
  int n = 0;
  auto add = [&](int id, const char* key, int kind, int flags, int command, int x, int y, int w,
                 int h) {
    if (n < kControlCount) t[n++] = CONTROL_DEF{id, key, kind, flags, command, x, y, w, h};
  };
  // PLAT_CTL_GROUP stands on the first button of each radio set, here and at CTL_PAGE_1, so the
  // map buttons and the page buttons form separate groups.
  add(CTL_COLOR_MAP, "COLOR_MAP_BUTTON", PLAT_CTL_PUSHRADIO, PLAT_CTL_GROUP, CMD_COLOR_MAP, cw, top,
      4 * cw, bh);
  add(CTL_DEPTH_MAP, "DEPTH_MAP_BUTTON", PLAT_CTL_PUSHRADIO, 0, CMD_DEPTH_MAP, 5 * cw, top, 4 * cw,
      bh);
  add(CTL_FIRST_ORDER_MAP, "FIRST_ORDER_MAP_BUTTON", PLAT_CTL_PUSHRADIO, 0, CMD_FIRST_ORDER_MAP,
      9 * cw, top, 4 * cw, bh);
  add(CTL_PAGE_1, "PAGE_1_BUTTON", PLAT_CTL_PUSHRADIO, PLAT_CTL_GROUP, CMD_PAGE_1, 18 * cw, top,
      4 * cw, bh);
  add(CTL_PAGE_2, "PAGE_2_BUTTON", PLAT_CTL_PUSHRADIO, 0, CMD_PAGE_2, 22 * cw, top, 4 * cw, bh);
  add(CTL_LAYER_BUTTON, "LAYER_BUTTON", PLAT_CTL_BUTTON, 0, CMD_LAYER_VISIBILITY, 62 * cw, top,
      20 * cw, bh);
  add(CTL_UNSELECT_ALL, "UNSELECT_ALL_BUTTON", PLAT_CTL_BUTTON, 0, CMD_UNSELECT_ALL, 84 * cw, top,
      20 * cw, bh);
  add(CTL_GRID_BOX, "GRID", PLAT_CTL_GROUPBOX, 0, CMD_NONE, cw, lh / 2 + 2 * lh, 25 * cw, 4 * lh);
  add(CTL_VIEW_GRID, "VIEW", PLAT_CTL_CHECK, PLAT_CTL_CHECKED, CMD_GRID_VIEW, 2 * cw, grid_row,
      14 * cw, lh);
  add(CTL_SNAP_TO_GRID, "SNAP_TO_GRID", PLAT_CTL_CHECK, 0, CMD_SNAP_TO_GRID, 2 * cw, snap_row,
      14 * cw, lh);
  add(CTL_GRID_SHRINK, "GRID-", PLAT_CTL_BUTTON, 0, CMD_GRID_SHRINK, 17 * cw, grid_row, 3 * cw, lh);
  add(CTL_GRID_GROW, "GRID+", PLAT_CTL_BUTTON, 0, CMD_GRID_GROW, 21 * cw, grid_row, 3 * cw, lh);
  add(CTL_GRID_CAPTION, "DEFAULT_GRID_SIZE", PLAT_CTL_STATIC, 0, CMD_NONE, 17 * cw, snap_row,
      8 * cw, lh);
  // For an even lh the box ends at exactly 24 * lh, where the item pane begins: with lh = 16 it
  // starts at 104 and is 280 high, so it ends at 384. A change here needs the same change in
  // shell_LayoutPanes and shell_CreatePanes.
  add(CTL_SHOW_BOX, "SHOW", PLAT_CTL_GROUPBOX, 0, CMD_NONE, cw, 6 * lh + lh / 2, 25 * cw,
      17 * lh + lh / 2);
  const struct {
    int id;
    const char* key;
    int command;
  } boxes[] = {
      {CTL_VEHICLES, "VEHICLES", CMD_SHOW_VEHICLES},
      {CTL_PEOPLE, "PEOPLE", CMD_SHOW_PEOPLE},
      {CTL_BUILDINGS, "BUILDINGS", CMD_SHOW_BUILDINGS},
      {CTL_OBJECTS, "OBJECTS", CMD_SHOW_OBJECTS},
      {CTL_DECORATIONS, "DECORATIONS", CMD_SHOW_DECORATIONS},
      {CTL_MARKERS, "MARKERS", CMD_SHOW_MARKERS},
      {CTL_FOV_CONES, "FOV_CONES", CMD_SHOW_FOV_CONES},
      {CTL_AREA_TRIGGERS, "AREA_TRIGGERS", CMD_SHOW_AREA_TRIGGERS},
      {CTL_WATER, "WATER", CMD_SHOW_WATER},
      {CTL_TEAM_BLUE, "TEAM_BLUE", CMD_SHOW_TEAM_BLUE},
      {CTL_TEAM_RED, "TEAM_RED", CMD_SHOW_TEAM_RED},
      {CTL_TEAM_GREEN, "TEAM_GREEN", CMD_SHOW_TEAM_GREEN},
      {CTL_TEAM_YELLOW, "TEAM_YELLOW", CMD_SHOW_TEAM_YELLOW},
      {CTL_TEAM_VIOLET, "TEAM_VIOLET", CMD_SHOW_TEAM_VIOLET},
      {CTL_ABSOLUTE_HEIGHT, "ABSOLUTE_HEIGHT", CMD_ABSOLUTE_HEIGHT},
      {CTL_CHAR_STRIP, "CHAR_STRIP", CMD_CHAR_STRIP},
  };
  // Row 7 is one line below the top edge of the box. The 16 boxes take rows 7 to 22; with lh = 16
  // the last one ends at 376, inside the edge at 384. Another row would not fit without a taller
  // box.
  int row = 7;
  for (const auto& b : boxes) {
    // The kind and team boxes start checked; "ABSOLUTE_HEIGHT" and "CHAR_STRIP" start clear.
    int flags = (b.id == CTL_ABSOLUTE_HEIGHT || b.id == CTL_CHAR_STRIP) ? 0 : PLAT_CTL_CHECKED;
    add(b.id, b.key, PLAT_CTL_CHECK, flags, b.command, 2 * cw, row * lh + lh / 2, 17 * cw, lh);
    ++row;
  }
}

PAGE_REF page() { return mission_CurrentRef(); }
void render() {
  sightctl_Update(page());
  map_Render(page());
}
void repaint_map() {
  if (g_win.map) plat_InvalidateWindow(g_win.map, 0);
}

void refresh_grid_caption() {
  char caption[SHELL_GRID_CAPTION_MAX + 1];
  shell_GridCaption(view_State().grid_size, caption, sizeof caption);
  plat_SetItemText(g_win.main, CTL_GRID_CAPTION, caption);
}

// The status line: the world point under the pointer in metres and the ground height there
// (once the pointer has been over the map), the zoom in pixels per metre and the selection count.
void refresh_status() {
  if (!g_win.main) return;
  const MISSION& p = page();
  const double zoom = view_State().zoom * 256.0;
  char text[SHELL_STATUS_MAX + 1];
  if (g_pointer.seen) {
    int32_t x = 0, y = 0;
    view_ScreenToWorld(g_pointer.sx, g_pointer.sy, &x, &y, nullptr);
    const int32_t ground = view_GroundHeight(p, x, y);
    fmt_Format(text,
               text_GetOr("Med Window Text", "STATUS_POINTER",
                          "x %.1f m   y %.1f m   ground %.1f m   zoom %.3g px/m   %d selected"),
               {x / 256.0, y / 256.0, ground / 256.0, zoom, p.selected_count});
  } else {
    fmt_Format(text, text_GetOr("Med Window Text", "STATUS", "zoom %.3g px/m   %d selected"),
               {zoom, p.selected_count});
  }
  plat_SetStatusText(g_win.main, text);
}

// The creation handler: font, controls, the view's window defaults.
void on_create(PLAT_WINDOW w) {
  g_win.main = w;
  plat_FontMetrics(&g_win.cw, &g_win.lh);
  shell_Options().char_width = g_win.cw;
  shell_Options().char_height = g_win.lh;
  CONTROL_DEF defs[kControlCount];
  control_table(g_win.cw, g_win.lh, defs);
  for (const CONTROL_DEF& d : defs)
    plat_CreateControl(w, d.kind, d.id, text_Get("Med Window Text", d.key), d.x, d.y, d.w, d.h,
                       d.flags);
  MAP_VIEW& v = view_State();
  v.terrain_view = VIEW_TERRAIN_COLOR;
  plat_CheckItem(w, CTL_COLOR_MAP, 1);
  mission_SetCurrentPageIndex(0);
  plat_CheckItem(w, CTL_PAGE_1, 1);
  view_ApplyWindowDefaults();
  // the editor shows the waypoint order and the terrain's area; a render without it does not
  v.flags |= VIEW_SHOW_WAYPOINT_ORDER | VIEW_SHOW_TERRAIN_AREA;
  refresh_grid_caption();
  plat_CheckItem(w, CTL_SNAP_TO_GRID, v.snap_to_grid);
  plat_CheckItem(w, CTL_ABSOLUTE_HEIGHT, (v.flags & VIEW_ABSOLUTE_HEIGHT) ? 1 : 0);
  sightctl_LoadSetting();
  g_pointer = POINTER{};
  refresh_status();
}

// The "CHAR_STRIP" box: the current page's strip window and paint mode.
void toggle_char_strip() {
  MAP_VIEW& v = view_State();
  v.flags ^= VIEW_CHAR_STRIP_OPEN;
  // Painting and inserting exclude each other, so insert mode ends here, and CMD_EDIT_INSERTMODE
  // does nothing while paint_mode is 1.
  v.insert_mode = 0;
  bool open = (v.flags & VIEW_CHAR_STRIP_OPEN) != 0;
  plat_CheckItem(g_win.main, CTL_CHAR_STRIP, open ? 1 : 0);
  int index = mission_CurrentPageIndex();
  if (open) {
    strip_Open(index);
    v.paint_mode = 1;
    // Opening the strip also turns the detail display on. Closing it leaves the display on.
    v.flags |= VIEW_SHOW_DETAIL;
  } else {
    strip_Close(index);
    v.paint_mode = 0;
  }
  menu_RefreshChecks();
  render();
}

// The close box of a strip window acts as clearing the box does for the current page.
void on_strip_closed(int page_index) {
  // The flag describes the current page only, so the other page's strip is closed without touching
  // the box. The flag must be tested as well, because toggling while it is clear would open a
  // strip instead of closing one.
  if (page_index == mission_CurrentPageIndex() && (view_State().flags & VIEW_CHAR_STRIP_OPEN))
    toggle_char_strip();
  else
    strip_Close(page_index);
}

// With MD_TIMING set, the first paint of the map reports how long after the start of the process
// it came (the editor's start-up figure).
double seconds_since_process_start() {
  // Returns -1 when the process's stat entry cannot be read or has no closing bracket.
  std::FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return -1;
  char buf[1024] = {};
  size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = 0;
  // The name stands in brackets and may itself hold spaces or brackets, so counting fields from
  // the start of the line would go wrong. The last ')' ends field 2.
  const char* p = std::strrchr(buf, ')');  // the fields after the program's name
  if (!p) return -1;
  unsigned long long start = 0;
  int field = 2;
  for (const char* q = p + 1; *q; ++q) {
    if (*q == ' ') {
      ++field;
      // Field 22 is the start time in clock ticks since boot. The first space after the bracket
      // leads to field 3, so the twentieth leads to field 22.
      if (field == 22) {
        start = std::strtoull(q + 1, nullptr, 10);
        break;
      }
    }
  }
  timespec now{};
  // The boot clock is needed because the start time also counts from boot. At 100 ticks a second a
  // start of 5000 is 50 s, so a clock reading of 51.25 s gives 1.25 s.
  clock_gettime(CLOCK_BOOTTIME, &now);
  return now.tv_sec + now.tv_nsec / 1e9 - static_cast<double>(start) / sysconf(_SC_CLK_TCK);
}

// Parts whose change the map shows.
constexpr uint32_t kMapParts = (MIS_PART_DOCUMENT & ~(MIS_PART_FILE | MIS_PART_EVENTS |
                                                      MIS_PART_WAVLISTS | MIS_PART_BRIEFING)) |
                               MIS_CHANGE_VIEW;

// Drains the current page's change bits and makes the refreshes they call for: a render for a
// change the map shows (unless the caller drew it already, but always for the items and the
// selection while the line-of-sight overlay is on), the item pane for items and the
// selection, the layers panel for the items, the layers and the layer view, the title for the
// unsaved-changes state, and the Edit menu's Undo and Redo (always after a command: it may have
// switched the page).
void apply_changes(bool with_render) {
  PAGE_REF p = page();
  uint32_t changes = undo_DrainChanges(p);
  if (!changes && !with_render) return;  // mouse events that changed nothing
  if (changes & MIS_PART_TERRAIN) sightctl_TerrainChanged();
  // The sight overlay follows the selection and its items, also where a mouse tool drew them.
  const bool sight = sightctl_IsOn() && (changes & (MIS_PART_ITEMS | MIS_PART_SELECTION));
  if ((with_render && (changes & kMapParts)) || sight) render();
  if (changes & (MIS_PART_ITEMS | MIS_PART_SELECTION)) panes_InvalidateItem();
  if (changes & (MIS_PART_ITEMS | MIS_PART_LAYERS | MIS_CHANGE_VIEW)) layerpanel_Refresh();
  if (changes & (MIS_CHANGE_SAVED | MIS_PART_FILE)) file_SetTitle(p->info.file_path);
  menu_RefreshState(p);
  refresh_status();
}

// The map's procedure: the mouse tools, then the refreshes their edits call for (the tools draw
// the map themselves).
intptr_t map_proc(PLAT_WINDOW w, int msg, intptr_t a, intptr_t b, void* user) {
  intptr_t r = tools_MapProc(w, msg, a, b, user);
  if ((msg >= PLAT_MSG_LBUTTONDOWN && msg <= PLAT_MSG_MOUSEMOVE) || msg == PLAT_MSG_MOUSEWHEEL ||
      msg == PLAT_MSG_MBUTTONUP) {
    g_pointer = POINTER{static_cast<int>(a), static_cast<int>(b), true};
    apply_changes(false);
    panes_FollowItem(page());  // a mouse tool may have changed the selection or moved it
    refresh_status();
  }
  static bool reported = false;
  if (msg == PLAT_MSG_PAINT && !reported && std::getenv("MD_TIMING")) {
    reported = true;
    std::fprintf(stderr, "missioned: first map painted %.3f s after the process started\n",
                 seconds_since_process_start());
  }
  return r;
}

bool run_key(int key, int mods) {
  PAGE_REF p = page();
  const bool ctrl = (mods & PLAT_MOD_CTRL) != 0;
  if (int command = menu_ShortcutCommand(key, mods)) {
    cmd_Run(command);
    return true;
  }
  switch (key) {
    case PLAT_KEY_TAB:
      if (strip_State(mission_CurrentPageIndex()).strip_window)
        strip_Tab(mission_CurrentPageIndex());
      return true;
    case PLAT_KEY_SPACE: render(); return true;
    case PLAT_KEY_ESCAPE: return tools_Cancel();  // the Move and Paste tools, a rubber band
    case PLAT_KEY_PRIOR:
    case PLAT_KEY_NUMPAD0 + 9:
    case PLAT_KEY_ADD:
      if (view_ZoomIn()) render();
      return true;
    case PLAT_KEY_NEXT:
    case PLAT_KEY_NUMPAD0 + 3:
    case PLAT_KEY_SUBTRACT:
      if (view_ZoomOut()) render();
      return true;
    case PLAT_KEY_LEFT:
    case PLAT_KEY_RIGHT:
      edit_NudgeSelection(p, (key == PLAT_KEY_LEFT ? -1 : 1) * (ctrl ? 256 : 1), 0);
      return true;
    case PLAT_KEY_UP:
    case PLAT_KEY_DOWN:
      edit_NudgeSelection(p, 0, (key == PLAT_KEY_UP ? 1 : -1) * (ctrl ? 256 : 1));
      return true;
    case PLAT_KEY_INSERT: shell_Command(CMD_EDIT_INSERTMODE); return true;
    case PLAT_KEY_DELETE: shell_Command(CMD_EDIT_DELETE); return true;
    case 'U': shell_Command(CMD_UNSELECT_ALL); return true;
    case PLAT_KEY_NUMPAD0 + 2:
    case PLAT_KEY_NUMPAD0 + 4:
    case PLAT_KEY_NUMPAD0 + 6:
    case PLAT_KEY_NUMPAD0 + 8: {
      int dx = key == PLAT_KEY_NUMPAD0 + 4 ? -1 : key == PLAT_KEY_NUMPAD0 + 6 ? 1 : 0;
      int dy = key == PLAT_KEY_NUMPAD0 + 2 ? -1 : key == PLAT_KEY_NUMPAD0 + 8 ? 1 : 0;
      view_PanStep(dx, dy);
      panes_InvalidateCentre();
      render();
      return true;
    }
    case PLAT_KEY_F1: shell_Command(CMD_COLOR_MAP); return true;
    case PLAT_KEY_F1 + 1: shell_Command(CMD_DEPTH_MAP); return true;
    case PLAT_KEY_F1 + 2: shell_Command(CMD_FIRST_ORDER_MAP); return true;
    case PLAT_KEY_F1 + 3: return true;  // F4 is consumed
    default: return false;
  }
}

}  // namespace

SHELL_WINDOW& shell_Window() { return g_win; }

int shell_ControlCommand(int id) {
  CONTROL_DEF defs[kControlCount];
  // The font size is a dummy, since only ids and commands are read, so this also works before a
  // window exists. An id that is not in the table gives 0.
  control_table(8, 16, defs);
  for (const CONTROL_DEF& d : defs)
    if (d.id == id) return d.command;
  return 0;
}

void shell_GridCaption(int grid_size, char* out, int size) {
  std::span<char> dst(out, size > 0 ? static_cast<size_t>(size) : 0);
  // The grid counts 256 units to the metre, and 100 / 256 = 0.390625 cm is one unit. A size of 128
  // shows as 50 cm. From 256 on the shift gives whole metres, so 512 shows as 2.
  if (grid_size < 256)
    fmt_Format(dst, text_Get("Med Window Text", "QZ_GRID_SIZE_CM"), {grid_size * 0.390625});
  else
    fmt_Format(dst, text_Get("Med Window Text", "QZ_GRID_SIZE_M"), {grid_size >> 8});
}

bool shell_CreateMainWindow(PLAT_MENU menu) {
  PLAT_WINDOW w = plat_CreateWindow(nullptr, "MissEd", "Mission Editor", -1, -1, -1, -1,
                                    PLAT_WS_MAXIMIZED, shell_MainProc, nullptr);
  if (!w) return false;
  plat_SetMainWindow(w);
  plat_SetMenu(w, menu);
  return true;
}

void shell_LayoutPanes(int w, int h) {
  const int cw = g_win.cw, lh = g_win.lh;
  auto place = [](PLAT_WINDOW p, int l, int t, int r, int b) {
    // The edges are inclusive, hence the + 1. With cw = 8, lh = 16 and a client area of 800 x 600
    // the map runs from 216 to 792 and from 48 to 592, which is 577 x 545. Panes not created yet
    // are skipped, so a size message may come before shell_CreatePanes.
    if (p) plat_MoveWindow(p, l, t, r - l + 1, b - t + 1);
  };
  // These three rectangles are repeated in shell_CreatePanes and must be changed in both places,
  // or the panes jump at the first resize.
  place(g_win.map, 27 * cw, 3 * lh, w - cw, h - lh / 2);
  place(g_win.item_pane, cw, 24 * lh, 26 * cw, h - lh / 2);
  place(g_win.centre_pane, 27 * cw, lh / 2, 60 * cw, 2 * lh + lh / 8);
}

void shell_CreatePanes() {
  const int cw = g_win.cw, lh = g_win.lh;
  int w = 0, h = 0;
  plat_GetClientSize(g_win.main, &w, &h);
  auto make = [](const char* cls, int l, int t, int r, int b, int flags, PLAT_WNDPROC proc) {
    return plat_CreateWindow(shell_Window().main, cls, "", l, t, r - l + 1, b - t + 1,
                             PLAT_WS_CHILD | PLAT_WS_SUNKEN | flags, proc, nullptr);
  };
  g_win.map = make("PageWindow", 27 * cw, 3 * lh, w - cw, h - lh / 2,
                   PLAT_WS_BG_BLACK | PLAT_WS_CROSSCURSOR | PLAT_WS_NOFOCUS |
                       PLAT_WS_DEVICE_PIXELS,
                   map_proc);
  g_win.item_pane =
      make("ItemInfoWindow", cw, 24 * lh, 26 * cw, h - lh / 2, PLAT_WS_NOFOCUS, tools_ItemPaneProc);
  g_win.centre_pane = make("CenterInfoWindow", 27 * cw, lh / 2, 60 * cw, 2 * lh + lh / 8,
                           PLAT_WS_NOFOCUS, tools_CentrePaneProc);
  panes_SetWindows(g_win.item_pane, g_win.centre_pane);
}

void shell_ConnectStrip() { strip_SetCloseHandler(on_strip_closed); }

void shell_SyncPage() {
  MAP_VIEW& v = view_State();
  // Only the current page's strip is on screen; the other page's waits hidden, as it was left.
  for (int i = 0; i < MIS_PAGE_COUNT; ++i)
    if (PLAT_WINDOW strip = strip_State(i).strip_window)
      plat_ShowWindow(strip, i == mission_CurrentPageIndex() ? 1 : 0);
  bool open = strip_State(mission_CurrentPageIndex()).strip_window != nullptr;
  if (open) {
    v.flags |= VIEW_CHAR_STRIP_OPEN;
    v.paint_mode = 1;
    v.insert_mode = 0;
  } else {
    v.flags &= ~VIEW_CHAR_STRIP_OPEN;
    v.paint_mode = 0;
  }
  plat_CheckItem(g_win.main, CTL_CHAR_STRIP, open ? 1 : 0);
  layerpanel_Refresh();
}

void shell_RefreshGridCaption() { refresh_grid_caption(); }

void shell_ViewTerrainArea() {
  const MAP_IMAGE& image = map_Image();
  if (view_FrameBox(0, 0, VIEW_TERRAIN_REPEAT - 1, VIEW_TERRAIN_REPEAT - 1, image.width,
                    image.height, false)) {
    panes_InvalidateCentre();
    repaint_map();
  }
}

void shell_ToggleCharStrip() { toggle_char_strip(); }

bool shell_IsBusy() { return g_busy > 0; }

void shell_Refresh() { apply_changes(true); }

void shell_Command(int command) {
  BUSY busy;
  cmd_Run(command);
  apply_changes(true);
}

bool shell_Key(int key, int mods) {
  BUSY busy;
  bool handled = run_key(key, mods);
  apply_changes(true);
  return handled;
}

// False means the designer stayed and the window is untouched. Destroying the window leads to the
// PLAT_MSG_DESTROY branch of main_proc, which does the tidying up.
bool shell_Close() {
  if (!file_OnClose(g_win.main)) return false;
  plat_DestroyWindow(g_win.main);
  return true;
}

namespace {

intptr_t main_proc(PLAT_WINDOW w, int msg, intptr_t a, intptr_t b, void*) {
  switch (msg) {
    case PLAT_MSG_CREATE: on_create(w); return 1;
    case PLAT_MSG_COMMAND: {
      int id = static_cast<int>(a);
      int command = id;
      // Controls of the main window send their command, then give the keyboard back.
      if (int c = shell_ControlCommand(id);
          c || id == CTL_GRID_BOX || id == CTL_GRID_CAPTION || id == CTL_SHOW_BOX) {
        command = c;
        if (command) shell_Command(command);
        if (id == CTL_UNSELECT_ALL || id == CTL_ABSOLUTE_HEIGHT) panes_InvalidateItem();
        plat_SetFocus(w);
        return 1;
      }
      shell_Command(command);
      return 1;
    }
    case PLAT_MSG_KEYDOWN: return shell_Key(static_cast<int>(a), plat_KeyMods()) ? 1 : 0;
    case PLAT_MSG_DROPFILE: {
      BUSY busy;
      if (a && file_AskUnsaved(w, mission_CurrentRef()) &&
          file_OpenPath(w, mission_CurrentPageIndex(), reinterpret_cast<const char*>(a)))
        tools_Reset();
      apply_changes(true);
      return 1;
    }
    case PLAT_MSG_TIMER:
      if (scripts_Running()) return 1;  // the page is the script's until it ends
      if (a == SHELL_BACKUP_TIMER) file_OnBackupTimer();
      if (a == SIGHTCTL_TIMER && sightctl_OnTimer(page())) map_Render(page());
      if (a == SHELL_SCRIPTS_TIMER) scripts_RefreshMenu(shell_Menus().main);
      if (a == RECOVERY_TIMER) {
        recovery_OnTimer();
        if (!shell_IsBusy()) apply_changes(true);  // a file reloaded by its watch
      }
      return 1;
    case PLAT_MSG_SIZE: shell_LayoutPanes(static_cast<int>(a), static_cast<int>(b)); return 1;
    case PLAT_MSG_PAINT: repaint_map(); return 1;
    case PLAT_MSG_CLOSE: shell_Close(); return 1;
    case PLAT_MSG_DESTROY:
      plat_KillTimer(w, SHELL_BACKUP_TIMER);
      plat_KillTimer(w, SHELL_SCRIPTS_TIMER);
      scripts_Shutdown();
      sightctl_Reset();  // a sight computation still running is waited for
      recovery_Stop();   // a normal quit: the records of unsaved work go
      for (int i = 0; i < MIS_PAGE_COUNT; ++i) strip_Close(i);  // their places are kept
      layerpanel_Close();                                         // and the panel's
      map_SetWindow(nullptr);
      g_win = SHELL_WINDOW{};
      panes_SetWindows(nullptr, nullptr);
      plat_PostQuit(0);
      return 1;
    default: return 0;
  }
}

}  // namespace

intptr_t shell_MainProc(PLAT_WINDOW w, int msg, intptr_t a, intptr_t b, void* user) {
  intptr_t r = main_proc(w, msg, a, b, user);
  // Whatever a command, key or editor did to the selection or the selected items, the item
  // pane shows it.
  if (msg == PLAT_MSG_COMMAND || msg == PLAT_MSG_KEYDOWN) panes_FollowItem(page());
  return r;
}
