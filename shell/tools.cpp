// tools.cpp -- the map window's state machine. Two independent states: the tool (rubber bands,
// move, paste) and the drag (zoom, paint, pan). The rubber band is drawn straight onto the window
// by exclusive-or, each pixel of its outline once, so drawing it again removes it exactly; a dark
// ring one pixel outside it is drawn plainly and removed by copying those pixels back from the
// map image, which holds the picture under the band. Drags redraw only when no further pointer
// move is waiting, so the picture never lags behind.
//
// The wheel zooms about the pointer; with Ctrl it pans up and down, with Shift (or turned
// sideways) left and right. Parts of a notch from touchpads are kept until they make a step.
#include "shell/tools.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "editors/insertdlg.h"
#include "foundation/format.h"
#include "foundation/texttable.h"
#include "editors/status.h"
#include "mapview/charstrip.h"
#include "mapview/panes.h"
#include "mapview/render.h"
#include "mapview/sightview.h"
#include "mapview/view.h"
#include "mission/charmap.h"
#include "mission/itemedit.h"
#include "mission/mission.h"
#include "shell/cmdtable.h"
#include "shell/commands.h"
#include "shell/mainwin.h"
#include "shell/menus.h"
#include "shell/scripts.h"
#include "shell/sightctl.h"

namespace {

TOOLS_STATE g_tools;

bool absolute_height() { return (view_State().flags & VIEW_ABSOLUTE_HEIGHT) != 0; }

void render() {
  sightctl_Update(mission_CurrentPage());
  map_Render(mission_CurrentPage());
}

void set_preview() {
  MAP_TOOL_PREVIEW& preview = map_ToolPreview();
  if (g_tools.tool == TOOL_MOVE || (g_tools.tool == TOOL_ITEM_DRAG && g_tools.dragged)) {
    preview.tool = MAP_TOOL_MOVE;
    preview.source = nullptr;
  } else if (g_tools.tool == TOOL_PASTE) {
    preview.tool = MAP_TOOL_PASTE;
    preview.source = &mission_Clipboard();
  } else {
    preview.tool = MAP_TOOL_NONE;
    preview.source = nullptr;
  }
  preview.dx = g_tools.dx;
  preview.dy = g_tools.dy;
  preview.dz = g_tools.dz;
}

void hline(PLAT_WINDOW w, int xa, int xb, int y) {
  plat_DrawLine(w, xa, y, xb, y, TOOLS_BAND_COLOR, PLAT_PEN_XOR);
}

// The exclusive-or outline of the rectangle, every pixel once.
void xor_band(PLAT_WINDOW w) {
  const TOOLS_STATE& t = g_tools;
  hline(w, t.x0, t.x1, t.y0);
  if (t.y1 != t.y0) hline(w, t.x0, t.x1, t.y1);
  int step = t.y1 > t.y0 ? 1 : -1;
  if (std::abs(t.y1 - t.y0) > 1) {
    plat_DrawLine(w, t.x0, t.y0 + step, t.x0, t.y1 - step, TOOLS_BAND_COLOR, PLAT_PEN_XOR);
    if (t.x1 != t.x0)
      plat_DrawLine(w, t.x1, t.y0 + step, t.x1, t.y1 - step, TOOLS_BAND_COLOR, PLAT_PEN_XOR);
  }
}

// The ring one pixel outside the band: its four sides as (x, y, w, h) rectangles.
struct RING {
  int x[4], y[4], w[4], h[4];
};
RING band_ring() {
  const TOOLS_STATE& t = g_tools;
  int lx = std::min(t.x0, t.x1) - 1, hx = std::max(t.x0, t.x1) + 1;
  int ly = std::min(t.y0, t.y1) - 1, hy = std::max(t.y0, t.y1) + 1;
  return {{lx, lx, lx, hx}, {ly, hy, ly + 1, ly + 1}, {hx - lx + 1, hx - lx + 1, 1, 1},
          {1, 1, hy - ly - 1, hy - ly - 1}};
}

void draw_band(PLAT_WINDOW w) {
  RING r = band_ring();
  for (int k = 0; k < 4; ++k)
    plat_DrawLine(w, r.x[k], r.y[k], r.x[k] + r.w[k] - 1, r.y[k] + r.h[k] - 1,
                  TOOLS_BAND_OUTLINE_COLOR, PLAT_PEN_COPY);
  xor_band(w);
}

// Takes the band off: the exclusive-or outline once more, the ring from the map image.
void erase_band(PLAT_WINDOW w) {
  xor_band(w);
  MAP_IMAGE& image = map_Image();
  RING r = band_ring();
  for (int k = 0; k < 4; ++k) {
    int x0 = std::max(r.x[k], 0), y0 = std::max(r.y[k], 0);
    int x1 = std::min(r.x[k] + r.w[k], image.width), y1 = std::min(r.y[k] + r.h[k], image.height);
    if (x0 >= x1 || y0 >= y1) continue;
    plat_DrawImage(w, map_Row(image, y0) + x0, x1 - x0, y1 - y0, image.width, x0, y0);
  }
}

bool is_band() { return g_tools.tool == TOOL_BAND_ADD || g_tools.tool == TOOL_BAND_REMOVE; }

void world_at(int sx, int sy, bool snap, int32_t* x, int32_t* y, int32_t* z) {
  view_ScreenToWorld(sx, sy, x, y, z);
  if (snap) view_Snap(x, y);
}

bool within_slop(int sx, int sy, int x0, int y0) {
  return std::abs(sx - x0) <= TOOLS_PAN_SLOP && std::abs(sy - y0) <= TOOLS_PAN_SLOP;
}

int pick(const MISSION& page, int sx, int sy) {
  return sel_PickNearest(page, sx, sy, view_IsItemVisible, view_WorldToScreen);
}

// Makes index the whole selection (none: empty) and draws the map anew.
void select_only(PAGE_REF page, int index) {
  sel_Clear(page);
  if (index >= 0) sel_Add(page, index);
  render();
  panes_InvalidateItem();
}

// Editor mouse, a press without Shift or Ctrl: a double click on an item selects it alone and
// opens its attributes; a press on an item selects it alone unless it is selected already and
// may become a drag of the selection; a press on empty ground clears the selection.
void editor_press(PLAT_WINDOW w, PAGE_REF page, int sx, int sy) {
  TOOLS_STATE& t = g_tools;
  const int index = pick(page, sx, sy);
  if (index < 0) {
    select_only(page, -1);
    return;
  }
  if (plat_IsDoubleClick()) {
    select_only(page, index);
    plat_SendCommand(plat_MainWindow(), CMD_EDIT_ITEM_ATTRIBUTES, 0);
    return;
  }
  t.was_selected = sel_Contains(page, index);
  if (!t.was_selected) select_only(page, index);
  t.tool = TOOL_ITEM_DRAG;
  t.pressed = index;
  t.dragged = false;
  t.x0 = sx;
  t.y0 = sy;
  t.ax = page->items[index].position.x;
  t.ay = page->items[index].position.y;
  t.dx = t.dy = t.dz = 0;
  world_at(sx, sy, false, &t.press_x, &t.press_y, nullptr);
  plat_SetCapture(w);
}

// Editor mouse, the release of a press on an item: a drag applies its offset as one move; a
// click on an item that was selected already selects it alone.
void editor_release(PAGE_REF page) {
  TOOLS_STATE& t = g_tools;
  plat_ReleaseCapture();
  const bool dragged = t.dragged;
  t.tool = TOOL_NONE;
  t.dragged = false;
  set_preview();
  if (dragged) {
    if (t.dx || t.dy) edit_MoveSelection(page, t.dx, t.dy, 0, view_GroundHeight, absolute_height());
    render();
    panes_InvalidateItem();
  } else if (t.was_selected) {
    select_only(page, t.pressed);
  }
}

// Editor mouse: a Ctrl (Shift) press released where it was pressed is a click that toggles
// (adds) the item under the pointer instead of a rubber band.
bool editor_band_click(PAGE_REF page) {
  const TOOLS_STATE& t = g_tools;
  if (!tools_EditorMouse() || !within_slop(t.x1, t.y1, t.x0, t.y0)) return false;
  const int index = pick(page, t.x0, t.y0);
  if (index < 0) return true;
  const bool now = t.tool == TOOL_BAND_ADD ? (sel_Add(page, index), true) : sel_Toggle(page, index);
  map_DrawItem(map_Image(), page, index, now);
  map_Present();
  return true;
}

void popup(PLAT_WINDOW w, PAGE_REF page, int sx, int sy) {
  PLAT_MENU menu = page->selected_count > 0 ? shell_Menus().item_popup : shell_Menus().map_popup;
  int command = plat_TrackPopupMenu(menu, w, sx, sy);
  if (command && tools_IsForwarded(command)) plat_SendCommand(plat_MainWindow(), command, 0);
}

// The insert mode click: runs the insert dialog and inserts at the snapped point.
void insert_at_pixel(PAGE_REF p, int sx, int sy) {
  int32_t x, y, z;
  view_ScreenToWorld(sx, sy, &x, &y, &z);
  view_Snap(&x, &y);
  const INSERT_CHOICE& choice = insert_Run(shell_Window().main);
  if (choice.cancelled) return;
  const int index = edit_InsertByName(p, choice.type_name, x, y, z, choice.random_facing != 0);
  if (index < 0) return;
  // Chosen by a double click, or with the editor mouse, the new item is the selection, ready for
  // its attributes; OK in the map's own way leaves the selection as it was.
  if (choice.double_click || tools_EditorMouse()) {
    sel_Clear(p);
    sel_Add(p, index);
  }
  tools_LoadPlacedModels();
  map_Render(p);
  panes_InvalidateItem();
}

// Says which waypoint lists, groups and area triggers a paste brought along under new numbers.
void tell_renumbered(const std::vector<PASTE_RENUMBER>& renumbered) {
  std::string lines;
  for (const PASTE_RENUMBER& r : renumbered) {
    lines += "\n";
    if (r.kind == PASTE_REF_LIST)
      lines += fmt_String(text_GetOr("Dialog Message", "PASTE_RENUMBERED_LIST",
                                     "Waypoint list %d is now waypoint list %d."),
                          {r.from, r.to});
    else if (r.kind == PASTE_REF_GROUP)
      lines += fmt_String(
          text_GetOr("Dialog Message", "PASTE_RENUMBERED_GROUP", "Group %d is now group %d."),
          {r.from, r.to});
    else
      lines += fmt_String(text_GetOr("Dialog Message", "PASTE_RENUMBERED_AREATRIG",
                                     "Area trigger %d is now area trigger %d."),
                          {r.from, r.to});
  }
  const std::string text =
      fmt_String(text_GetOr("Dialog Message", "PASTE_RENUMBERED",
                            "This page used some numbers of what the pasted items refer to, so "
                            "they came along under new ones:%s"),
                 {lines.c_str()});
  plat_MessageBox(shell_Window().main, text.c_str(),
                  text_GetOr("Dialog Message", "INFORMATION", "Information"),
                  PLAT_MB_OK | PLAT_MB_ICONINFORMATION);
}

void left_down(PLAT_WINDOW w, PAGE_REF page, int sx, int sy) {
  TOOLS_STATE& t = g_tools;
  int mods = plat_KeyMods();
  switch (t.tool) {
    case TOOL_MOVE:
      if (t.drag != DRAG_NONE) return;
      t.tool = TOOL_NONE;
      set_preview();
      edit_MoveSelection(page, t.dx, t.dy, t.dz, view_GroundHeight, absolute_height());
      render();
      return;
    case TOOL_PASTE: {
      if (t.drag != DRAG_NONE) return;
      int32_t x, y, z;
      world_at(sx, sy, true, &x, &y, &z);
      std::vector<PASTE_RENUMBER> renumbered;
      edit_Paste(page, x, y, z, &renumbered);
      t.tool = TOOL_NONE;
      set_preview();
      render();
      panes_InvalidateItem();
      if (!renumbered.empty()) tell_renumbered(renumbered);
      return;
    }
    case TOOL_BAND_ADD:
    case TOOL_BAND_REMOVE:
    case TOOL_ITEM_DRAG: return;
    case TOOL_RULER:
      if (t.drag != DRAG_NONE) return;
      t.drag = DRAG_RULER;
      t.x0 = t.x1 = sx;
      t.y0 = t.y1 = sy;
      sightctl_SetRuler(page, sx, sy, sx, sy);
      plat_SetCapture(w);
      render();
      return;
    default: break;
  }
  if (t.drag != DRAG_NONE) return;
  if (mods & (PLAT_MOD_SHIFT | PLAT_MOD_CTRL)) {
    t.tool = (mods & PLAT_MOD_SHIFT) ? TOOL_BAND_ADD : TOOL_BAND_REMOVE;
    t.x0 = t.x1 = sx;
    t.y0 = t.y1 = sy;
    draw_band(w);  // drawn from the start, so every later drawing pairs up
    plat_SetCapture(w);
    return;
  }
  if (view_State().insert_mode == 1) {
    insert_at_pixel(page, sx, sy);
    return;
  }
  if (view_State().paint_mode == 1) {
    t.drag = DRAG_PAINT;
    charmap_BeginStroke(page);  // one stroke, one step
    tools_PaintAt(page, sx, sy);
    return;
  }
  if (tools_EditorMouse()) {
    editor_press(w, page, sx, sy);
    return;
  }
  int index = pick(page, sx, sy);
  if (index >= 0) {
    bool now = sel_Toggle(page, index);
    map_DrawItem(map_Image(), page, index, now);
    map_Present();
  }
  panes_InvalidateItem();
}

void mouse_move(PLAT_WINDOW w, PAGE_REF page, int sx, int sy) {
  TOOLS_STATE& t = g_tools;
  if (t.drag == DRAG_ZOOM) {
    if (view_DragZoom(sx) && !plat_IsMovePending(w)) render();
    return;
  }
  if (t.drag == DRAG_PAN) {
    if (!t.panned && std::abs(sx - t.pan_x) <= TOOLS_PAN_SLOP &&
        std::abs(sy - t.pan_y) <= TOOLS_PAN_SLOP)
      return;
    t.panned = true;
    if (view_DragPan(sx, sy) && !plat_IsMovePending(w)) {
      panes_InvalidateCentre();
      render();
    }
    return;
  }
  if (t.tool == TOOL_ITEM_DRAG) {
    if (!t.dragged && within_slop(sx, sy, t.x0, t.y0)) return;
    t.dragged = true;
    // The pressed item follows the pointer from where it was pressed, snapped as a move snaps.
    int32_t x, y;
    world_at(sx, sy, false, &x, &y, nullptr);
    int32_t nx = t.ax + (x - t.press_x), ny = t.ay + (y - t.press_y);
    view_Snap(&nx, &ny);
    t.dx = nx - t.ax;
    t.dy = ny - t.ay;
    set_preview();
    if (plat_IsMovePending(w)) return;
    map_DrawSelectionOverlay(map_Image(), page, t.dx, t.dy, 0);
    map_Present();
    plat_InvalidateWindow(w, 0);
    plat_UpdateWindow(w);
    return;
  }
  if (t.tool == TOOL_MOVE || t.tool == TOOL_PASTE) {
    int32_t x, y, z;
    world_at(sx, sy, true, &x, &y, &z);
    if (t.tool == TOOL_MOVE) {
      t.dx = x - t.ax;
      t.dy = y - t.ay;
      t.dz = 0;
    } else {
      t.dx = x;
      t.dy = y;
      t.dz = z;
    }
    set_preview();
    if (t.tool == TOOL_PASTE)
      map_DrawSelectionOverlay(map_Image(), mission_Clipboard(), t.dx, t.dy, t.dz);
    if (plat_IsMovePending(w)) return;
    if (t.tool == TOOL_MOVE) map_DrawSelectionOverlay(map_Image(), page, t.dx, t.dy, t.dz);
    map_Present();
    plat_InvalidateWindow(w, 0);
    plat_UpdateWindow(w);
    return;
  }
  if (is_band()) {
    erase_band(w);
    t.x1 = sx;
    t.y1 = sy;
    draw_band(w);
    return;
  }
  if (t.drag == DRAG_PAINT) {
    tools_PaintTo(page, sx, sy);
    return;
  }
  if (t.drag == DRAG_RULER) {
    t.x1 = sx;
    t.y1 = sy;
    if (plat_IsMovePending(w)) return;
    sightctl_SetRuler(page, t.x0, t.y0, sx, sy);
    render();
    return;
  }
  // The item pane lists what the person or vehicle under the pointer sees.
  if (t.tool == TOOL_NONE && t.drag == DRAG_NONE && sightctl_IsOn() &&
      sightctl_Hover(page, sel_PickNearest(page, sx, sy, view_IsItemVisible, view_WorldToScreen)))
    panes_InvalidateItem();
}

void left_up(PLAT_WINDOW w, PAGE_REF page) {
  TOOLS_STATE& t = g_tools;
  if (t.tool == TOOL_ITEM_DRAG) {
    editor_release(page);
    return;
  }
  if (is_band()) {
    erase_band(w);
    bool add = t.tool == TOOL_BAND_ADD;
    MAP_IMAGE& image = map_Image();
    if (!editor_band_click(page))
      sel_Rectangle(page, t.x0, t.y0, t.x1, t.y1, add, view_IsItemVisible, view_WorldToScreen,
                    [&](int index, bool selected) { map_DrawItem(image, page, index, selected); });
    map_Present();
    t.tool = TOOL_NONE;
    panes_InvalidateItem();
    plat_ReleaseCapture();
    return;
  }
  if (t.drag == DRAG_PAINT) {
    t.drag = DRAG_NONE;
    charmap_EndStroke(page);
  }
  if (t.drag == DRAG_RULER) {
    t.drag = DRAG_NONE;
    plat_ReleaseCapture();
  }
}

void right_down(PLAT_WINDOW w, PAGE_REF page, int sx, int sy) {
  TOOLS_STATE& t = g_tools;
  int mods = plat_KeyMods();
  if (mods & PLAT_MOD_SHIFT) {
    if (t.drag != DRAG_NONE) return;
    t.drag = DRAG_ZOOM;
    view_BeginDragZoom(sx);
    plat_SetCapture(w);
    return;
  }
  if (mods & PLAT_MOD_CTRL) {
    if (t.drag != DRAG_NONE) return;
    view_CenterOnPixel(sx, sy);
    panes_InvalidateCentre();
    render();
    return;
  }
  if (tools_Cancel()) return;
  popup(w, page, sx, sy);
}

void middle_down(PLAT_WINDOW w, int sx, int sy) {
  TOOLS_STATE& t = g_tools;
  if (t.drag != DRAG_NONE || is_band() || (plat_KeyMods() & (PLAT_MOD_SHIFT | PLAT_MOD_CTRL)))
    return;
  t.drag = DRAG_PAN;
  t.pan_x = sx;
  t.pan_y = sy;
  t.panned = false;
  view_BeginDragPan(sx, sy);
  plat_SetCapture(w);
}

// A release without a drag is a click: it centres on the pixel pressed.
void middle_up() {
  TOOLS_STATE& t = g_tools;
  if (t.drag != DRAG_PAN) return;
  t.drag = DRAG_NONE;
  plat_ReleaseCapture();
  if (!t.panned) view_CenterOnPixel(t.pan_x, t.pan_y);
  panes_InvalidateCentre();
  render();
}

void wheel(int sx, int sy) {
  TOOLS_STATE& t = g_tools;
  if (t.drag != DRAG_NONE || is_band()) return;
  int dx = 0, dy = 0;
  plat_WheelDelta(&dx, &dy);
  int mods = plat_KeyMods();
  if ((mods & PLAT_MOD_SHIFT) && dx == 0) std::swap(dx, dy);  // Shift turns the wheel sideways
  bool changed = false;
  if (dx) {
    int px = tools_TakeWhole(&t.wheel_x, dx * TOOLS_WHEEL_PAN_PIXELS, PLAT_WHEEL_NOTCH);
    changed |= view_PanPixels(px, 0);
  }
  if (dy && (mods & PLAT_MOD_CTRL)) {
    int py = tools_TakeWhole(&t.wheel_y, dy * TOOLS_WHEEL_PAN_PIXELS, PLAT_WHEEL_NOTCH);
    changed |= view_PanPixels(0, py);
  } else if (dy) {
    int steps = tools_TakeWhole(&t.wheel_zoom, dy, PLAT_WHEEL_NOTCH);
    changed |= view_ZoomAtPixel(sx, sy, steps, tools_WheelStep());
  }
  if (!changed) return;
  panes_InvalidateCentre();
  render();
}

// The cell under a pixel, not wrapped (the planes repeat, so a line may cross their edge).
void cell_at(int sx, int sy, int32_t* column, int32_t* row) {
  int32_t x, y, z;
  world_at(sx, sy, false, &x, &y, &z);
  *column = x >> 8;
  *row = static_cast<int32_t>((-static_cast<int64_t>(y)) >> 8);
}

// Paints the brush along the line (c0, r0) - (c1, r1) and repaints the map when a cell changed.
void paint_line(PAGE_REF page, int32_t c0, int32_t r0, int32_t c1, int32_t r1) {
  if (charmap_PaintLine(page, c0, r0, c1, r1, static_cast<uint8_t>(strip_SelectedChar(page)),
                        strip_BrushSize(page)))
    if (PLAT_WINDOW w = map_Window()) plat_InvalidateWindow(w, 0);
}

}  // namespace

TOOLS_STATE& tools_State() { return g_tools; }

bool tools_IsBusy() { return g_tools.tool != TOOL_NONE || g_tools.drag != DRAG_NONE; }

void tools_Reset() {
  if (g_tools.drag == DRAG_PAINT) charmap_EndStroke(mission_CurrentRef());  // a stroke cut short
  g_tools = TOOLS_STATE{};
  set_preview();
  sightctl_ClearRuler();
  map_Sight().ruler_tool = false;
}

bool tools_EditorMouse() {
  std::string value;
  return plat_SettingGet(TOOLS_EDITOR_MOUSE_SETTING, &value) && value == "1";
}

void tools_SetEditorMouse(bool on) { plat_SettingSet(TOOLS_EDITOR_MOUSE_SETTING, on ? "1" : nullptr); }

int tools_WheelStep() {
  std::string value;
  if (!plat_SettingGet(TOOLS_WHEEL_STEP_SETTING, &value)) return VIEW_WHEEL_STEP_DEFAULT;
  for (int step : VIEW_WHEEL_STEPS)
    if (value == std::to_string(step)) return step;
  return VIEW_WHEEL_STEP_DEFAULT;
}

void tools_SetWheelStep(int percent) {
  plat_SettingSet(TOOLS_WHEEL_STEP_SETTING,
                  percent == VIEW_WHEEL_STEP_DEFAULT ? nullptr : std::to_string(percent).c_str());
}

bool tools_Cancel() {
  TOOLS_STATE& t = g_tools;
  if (t.tool == TOOL_NONE) return false;
  PLAT_WINDOW w = map_Window();
  bool band = is_band();
  if (band && w) erase_band(w);
  if (band || t.drag == DRAG_ZOOM || t.drag == DRAG_RULER || t.tool == TOOL_ITEM_DRAG)
    plat_ReleaseCapture();
  const bool ruler = t.tool == TOOL_RULER;
  if (ruler) {
    sightctl_ClearRuler();
    map_Sight().ruler_tool = false;
  }
  t.tool = TOOL_NONE;
  t.drag = DRAG_NONE;
  t.dragged = false;
  set_preview();
  if (ruler) menu_RefreshChecks();
  if (w) plat_InvalidateWindow(w, 0);
  return true;
}

bool tools_StartMove(PAGE_REF page) {
  if (page->selected_count <= 0 || tools_IsBusy()) return false;
  int anchor = sel_Anchor(page);
  if (anchor < 0) return false;
  g_tools.tool = TOOL_MOVE;
  g_tools.ax = page->items[anchor].position.x;
  g_tools.ay = page->items[anchor].position.y;
  g_tools.dx = g_tools.dy = g_tools.dz = 0;
  set_preview();
  if (PLAT_WINDOW w = map_Window()) plat_InvalidateWindow(w, 0);
  return true;
}

bool tools_StartPaste() {
  if (mission_Clipboard().selected_count <= 0 || tools_IsBusy()) return false;
  g_tools.tool = TOOL_PASTE;
  g_tools.ax = g_tools.ay = 0;
  g_tools.dx = g_tools.dy = g_tools.dz = 0;
  set_preview();
  if (PLAT_WINDOW w = map_Window()) plat_InvalidateWindow(w, 0);
  return true;
}

void tools_ToggleRuler() {
  if (g_tools.tool == TOOL_RULER) {
    if (g_tools.drag == DRAG_RULER) plat_ReleaseCapture();
    g_tools.tool = TOOL_NONE;
    g_tools.drag = DRAG_NONE;
    sightctl_ClearRuler();
    map_Sight().ruler_tool = false;
    return;
  }
  if (tools_IsBusy()) return;
  g_tools.tool = TOOL_RULER;
  map_Sight().ruler_tool = true;
}

bool tools_IsForwarded(int command) { return cmd_IsForwarded(command); }

void tools_PaintAt(PAGE_REF page, int sx, int sy) {
  TOOLS_STATE& t = g_tools;
  cell_at(sx, sy, &t.paint_column, &t.paint_row);
  paint_line(page, t.paint_column, t.paint_row, t.paint_column, t.paint_row);
}

void tools_PaintTo(PAGE_REF page, int sx, int sy) {
  TOOLS_STATE& t = g_tools;
  int32_t column, row;
  cell_at(sx, sy, &column, &row);
  paint_line(page, t.paint_column, t.paint_row, column, row);
  t.paint_column = column;
  t.paint_row = row;
}

int tools_TakeWhole(int* rest, int delta, int unit) {
  if (unit <= 0) return 0;
  if ((*rest > 0 && delta < 0) || (*rest < 0 && delta > 0)) *rest = 0;
  *rest += delta;
  int whole = *rest / unit;
  *rest -= whole * unit;
  return whole;
}

void tools_LoadPlacedModels() {
  std::vector<int> indices;
  for (int p = 0; p < MIS_PAGE_COUNT; ++p) {
    const MISSION* page = mission_Page(p);
    if (!page) continue;
    for (int i = 0; i < page->item_count && i < MIS_MAX_ITEMS; ++i)
      indices.push_back(page->items[i].def_index);
  }
  status_LoadModels(indices);
}

intptr_t tools_MapProc(PLAT_WINDOW w, int msg, intptr_t a, intptr_t b, void*) {
  PAGE_REF page = mission_CurrentRef();
  int sx = static_cast<int>(a), sy = static_cast<int>(b);
  switch (msg) {
    case PLAT_MSG_PAINT:
      // While a script runs on its thread the page is its own: the last picture is shown again.
      if (scripts_Running()) {
        map_Present();
        return 1;
      }
      render();
      if (is_band()) draw_band(w);  // the band stays over the new picture
      return 1;
    case PLAT_MSG_SIZE: {
      // The map image follows the window; it is made anew and drawn at the next paint.
      map_InitImageForClient(map_Image(), sx, sy);
      plat_InvalidateWindow(w, 0);
      return 1;
    }
    case PLAT_MSG_LBUTTONDOWN: left_down(w, page, sx, sy); return 1;
    case PLAT_MSG_LBUTTONUP: left_up(w, page); return 1;
    case PLAT_MSG_RBUTTONDOWN: right_down(w, page, sx, sy); return 1;
    case PLAT_MSG_RBUTTONUP:
      if (g_tools.drag == DRAG_ZOOM) {
        g_tools.drag = DRAG_NONE;
        render();
        plat_ReleaseCapture();
      }
      return 1;
    case PLAT_MSG_MBUTTONDOWN: middle_down(w, sx, sy); return 1;
    case PLAT_MSG_MBUTTONUP: middle_up(); return 1;
    case PLAT_MSG_MOUSEWHEEL: wheel(sx, sy); return 1;
    case PLAT_MSG_MOUSEMOVE: mouse_move(w, page, sx, sy); return 1;
    case PLAT_MSG_COMMAND:
      if (tools_IsForwarded(static_cast<int>(a)))
        plat_SendCommand(plat_MainWindow(), static_cast<int>(a), 0);
      return 1;
    default: return 0;
  }
}

intptr_t tools_ItemPaneProc(PLAT_WINDOW w, int msg, intptr_t a, intptr_t b, void* user) {
  if (msg != PLAT_MSG_LBUTTONDOWN) return panes_ItemProc(w, msg, a, b, user);
  if (!tools_IsBusy()) plat_SendCommand(plat_MainWindow(), CMD_EDIT_ITEM_ATTRIBUTES, 0);
  return 1;
}

intptr_t tools_CentrePaneProc(PLAT_WINDOW w, int msg, intptr_t a, intptr_t b, void* user) {
  if (msg != PLAT_MSG_LBUTTONDOWN) return panes_CentreProc(w, msg, a, b, user);
  if (g_tools.drag == DRAG_NONE) plat_SendCommand(plat_MainWindow(), CMD_SET_CENTER, 0);
  return 1;
}
