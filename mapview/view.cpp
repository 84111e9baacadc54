// view.cpp -- the map view record, its per-render snapshot and the conversions.
//
// Float rules: world-to-screen forms the difference to the centre in 32-bit float, multiplies by
// the zoom and truncates toward zero; screen-to-world divides the integer pixel offset by the zoom
// in float, adds the centre in float and truncates. A float that lies beyond what an int can hold
// (a far point at a close zoom) is clamped first, so a conversion never has an undefined result;
// the clamp keeps the order of values, so clipping still sees a point far off the image.
#include "mapview/view.h"

#include <algorithm>
#include <cmath>

#include "gamedata/terrain.h"
#include "mission/mission.h"

namespace {

// The live record, which the zoom, pan and grid calls change at once. The conversions read
// g_transform instead, so a change here doesn't move any pixel mapping until view_BeginFrame
// copies it over.
MAP_VIEW g_view;
VIEW_TRANSFORM g_transform;

// The defaults keep view_DragZoom harmless without a press before it: x0 = 1 avoids a division by
// zero, and z0 = 0 gives zoom 0, which the lower limit rejects.
struct DRAG_ZOOM {
  float z0 = 0;
  int x0 = 1;
};
DRAG_ZOOM g_drag;

struct DRAG_PAN {
  int32_t cx = 0, cy = 0;  // the centre at the press
  int x0 = 0, y0 = 0;      // the pixel pressed
};
DRAG_PAN g_pan;

int32_t TruncWorld(float v) {
  // The negated comparison is also true for NaN, which therefore becomes INT32_MIN instead of
  // reaching the cast.
  if (!(v > -2147483648.0f)) return INT32_MIN;
  if (v >= 2147483648.0f) return INT32_MAX;
  return static_cast<int32_t>(v);
}

// A world coordinate from a double, rounded to the nearest unit and held inside int32.
int32_t RoundWorld(double v) {
  if (!(v > -2147483648.0)) return INT32_MIN;
  // Unlike a float, a double holds 2147483647 exactly, so this bound can be the true int32
  // maximum, and what passes still fits after rounding.
  if (v >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(std::lround(v));
}

}  // namespace

MAP_VIEW& view_State() { return g_view; }
const VIEW_TRANSFORM& view_Transform() { return g_transform; }

void view_Init() {
  g_view = MAP_VIEW{};
  g_view.flags = 0;
  g_view.zoom = VIEW_ZOOM_START;
  g_view.terrain_view = VIEW_TERRAIN_COLOR;
  g_view.view_by = VIEW_BY_TYPE;
  g_view.grid_visible = 1;
  g_view.snap_to_grid = 1;
  g_view.grid_size = 32;
  g_transform = VIEW_TRANSFORM{};
  // A zero zoom here would make view_ScreenToWorld divide by zero if it were called before the
  // first view_BeginFrame.
  g_transform.zoom = VIEW_ZOOM_START;
  g_drag = DRAG_ZOOM{};
  g_pan = DRAG_PAN{};
}

void view_ApplyWindowDefaults() {
  g_view.flags = VIEW_WINDOW_FLAGS;
  g_view.grid_size = VIEW_GRID_WINDOW;
  g_view.snap_to_grid = 0;
}

// Builds its own record and leaves g_view alone. The values repeat those of view_Init and
// view_ApplyWindowDefaults, so a change there must be made here too.
MAP_VIEW view_StartupValues() {
  MAP_VIEW v{};
  v.flags = VIEW_WINDOW_FLAGS;
  v.zoom = VIEW_ZOOM_START;
  v.terrain_view = VIEW_TERRAIN_COLOR;
  v.view_by = VIEW_BY_TYPE;
  v.grid_visible = 1;
  v.snap_to_grid = 0;
  v.grid_size = VIEW_GRID_WINDOW;
  return v;
}

void view_BeginFrame(int width, int height) {
  g_transform.center[0] = static_cast<float>(g_view.center_x);
  g_transform.center[1] = static_cast<float>(g_view.center_y);
  g_transform.center[2] = static_cast<float>(g_view.center_z);
  g_transform.zoom = g_view.zoom;
  g_transform.half_width = width / 2;
  g_transform.half_height = height / 2;
  g_transform.max_x = width - 1;
  g_transform.max_y = height - 1;
}

void view_SetTransform(const VIEW_TRANSFORM& t) { g_transform = t; }

// ---- conversions ----

bool view_WorldToScreen(int32_t x, int32_t y, int* sx, int* sy) {
  const VIEW_TRANSFORM& t = g_transform;
  int px = t.half_width + view_ToPixel(t.zoom * (static_cast<float>(x) - t.center[0]));
  // Subtracted because pixel rows grow downward while world y grows north. With zoom 0.001,
  // half_height 300 and a point 2,500 units north of the centre, 2.5 truncates to 2 and the row is
  // 298.
  int py = t.half_height - view_ToPixel(t.zoom * (static_cast<float>(y) - t.center[1]));
  // The pixel is written even when the result is false, so callers can use points outside the
  // image.
  if (sx) *sx = px;
  if (sy) *sy = py;
  return px >= 0 && px <= t.max_x && py >= 0 && py <= t.max_y;
}

void view_ScreenToWorld(int sx, int sy, int32_t* x, int32_t* y, int32_t* z) {
  const VIEW_TRANSFORM& t = g_transform;
  float qx = static_cast<float>(sx - t.half_width) / t.zoom;
  float qy = static_cast<float>(t.half_height - sy) / t.zoom;
  if (x) *x = TruncWorld(qx + t.center[0]);
  if (y) *y = TruncWorld(qy + t.center[1]);
  if (z) *z = TruncWorld(t.center[2]);
}

int32_t view_SnapValue(int32_t v, int32_t g) {
  if (g <= 0) return v;
  int64_t half = g / 2;
  // Half a grid step is added away from zero before the truncating division. With g = 32, 47 gives
  // 63 / 32 = 1 and snaps to 32, 48 gives 2 and snaps to 64, and -48 snaps to -64. The 64-bit sums
  // can't overflow near the int32 limits.
  int64_t w = v > 0 ? (static_cast<int64_t>(v) + half) / g : (static_cast<int64_t>(v) - half) / g;
  int64_t r = w * g;
  if (r > INT32_MAX) r -= g;  // the nearest line beyond the range is out of reach
  if (r < INT32_MIN) r += g;
  return static_cast<int32_t>(r);
}

void view_Snap(int32_t* x, int32_t* y) {
  if (g_view.snap_to_grid != 1) return;
  if (x) *x = view_SnapValue(*x, g_view.grid_size);
  if (y) *y = view_SnapValue(*y, g_view.grid_size);
}

int32_t view_GroundHeightOf(const uint32_t* e, int32_t x, int32_t y) {
  return terrain_GroundHeight(e, x, y);
}

int32_t view_GroundHeight(const MISSION& page, int32_t x, int32_t y) {
  return view_GroundHeightOf(terrain_ElevationPlane(page.terrain).data(), x, y);
}

// ---- visibility ----

bool view_ItemVisibleWith(uint32_t flags, uint32_t hidden_layers, const MIS_ITEM& item) {
  if (item.hidden != 0) return false;
  // The range test must come before the shift, since shifting a 32-bit value by a negative count
  // or by 32 or more is undefined.
  if (item.kind < 0 || item.kind > 31 || !(flags & (1u << item.kind))) return false;
  int team_bit = item.team + 16;
  if (team_bit < 0 || team_bit > 31 || !(flags & (1u << team_bit))) return false;
  // A layer outside 0 ... 31 has no bit in the mask and so can't hide the item, whereas a kind or
  // team without a bit makes it invisible.
  if (item.layer >= 0 && item.layer <= 31 && (hidden_layers & (1u << item.layer))) return false;
  return true;
}

bool view_IsItemVisible(const MISSION& page, const MIS_ITEM& item) {
  return view_ItemVisibleWith(g_view.flags, page.info.hidden_layers, item);
}

// ---- zoom, pan, grid ----

bool view_ZoomIn() {
  g_view.zoom = g_view.zoom * 1.1f;
  if (g_view.zoom > VIEW_ZOOM_MAX) {
    g_view.zoom = VIEW_ZOOM_MAX;
    return false;
  }
  return true;
}

bool view_ZoomOut() {
  g_view.zoom = g_view.zoom * 0.9f;
  if (g_view.zoom < VIEW_ZOOM_MIN) {
    g_view.zoom = VIEW_ZOOM_MIN;
    return false;
  }
  return true;
}

void view_BeginDragZoom(int x) {
  g_drag.z0 = g_view.zoom;
  // Setting the lowest bit keeps the later divisor from being zero; a press at column 200 is
  // stored as 201.
  g_drag.x0 = x | 1;
}

bool view_DragZoom(int x) {
  if (x < VIEW_DRAG_ZOOM_MIN_X || x > VIEW_DRAG_ZOOM_MAX_X) return false;
  // Scales the zoom at the press, not the current one, so repeated pointer moves don't compound.
  // With x0 = 101, column 202 gives twice the starting zoom.
  float z = static_cast<float>(x) / static_cast<float>(g_drag.x0) * g_drag.z0;
  if (!(z >= VIEW_ZOOM_MIN)) return false;
  g_view.zoom = z;
  return true;
}

bool view_PanStep(int dir_x, int dir_y) {
  int32_t step = g_view.grid_size / 10;
  // Added as unsigned so that a centre near the int32 limits wraps instead of overflowing, which
  // would be undefined for signed values.
  g_view.center_x = static_cast<int32_t>(static_cast<uint32_t>(g_view.center_x) +
                                         static_cast<uint32_t>(dir_x * step));
  g_view.center_y = static_cast<int32_t>(static_cast<uint32_t>(g_view.center_y) +
                                         static_cast<uint32_t>(dir_y * step));
  return true;
}

bool view_ZoomAtPixel(int sx, int sy, int steps, int percent) {
  // The world point under the pixel, exactly (without the truncation of view_ScreenToWorld).
  const VIEW_TRANSFORM& t = g_transform;
  // Taken from the snapshot, because the pixel belongs to the last picture, while the zoom steps
  // below change g_view.
  double wx = t.center[0] + static_cast<double>(sx - t.half_width) / t.zoom;
  double wy = t.center[1] + static_cast<double>(t.half_height - sy) / t.zoom;
  float before = g_view.zoom;
  if (percent < 1 || percent > 90) percent = VIEW_WHEEL_STEP_DEFAULT;
  const float in = percent == VIEW_WHEEL_STEP_DEFAULT ? 1.1f : 1.0f + percent / 100.0f;
  const float out = percent == VIEW_WHEEL_STEP_DEFAULT ? 0.9f : 1.0f - percent / 100.0f;
  for (; steps > 0; --steps) {
    g_view.zoom = std::min(g_view.zoom * in, VIEW_ZOOM_MAX);
    if (g_view.zoom == VIEW_ZOOM_MAX) break;
  }
  for (; steps < 0; ++steps) {
    g_view.zoom = std::max(g_view.zoom * out, VIEW_ZOOM_MIN);
    if (g_view.zoom == VIEW_ZOOM_MIN) break;
  }
  if (g_view.zoom == before) return false;
  // Solves for the centre that puts the same world point back under the pixel. With centre 0, zoom
  // 1 and a pixel 100 columns right of the middle, wx is 100; one default step in gives 100 - 100
  // / 1.1 = 9.09, stored as 9.
  g_view.center_x = RoundWorld(wx - static_cast<double>(sx - t.half_width) / g_view.zoom);
  g_view.center_y = RoundWorld(wy - static_cast<double>(t.half_height - sy) / g_view.zoom);
  return true;
}

bool view_FrameBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int width, int height,
                   bool keep_closer) {
  // The subtraction is done in double because the span of two int32 corners may not fit in an
  // int32.
  const double span_x = std::max<double>(std::abs(static_cast<double>(x1) - x0), VIEW_FRAME_MIN_SPAN);
  const double span_y = std::max<double>(std::abs(static_cast<double>(y1) - y0), VIEW_FRAME_MIN_SPAN);
  const double w = std::max(width, 1), h = std::max(height, 1);
  // The tighter axis decides. A box of 100,000 x 50,000 units in an 800 x 600 picture gives
  // min(0.008, 0.012) * 0.8 = 0.0064.
  double zoom = std::min(w / span_x, h / span_y) * VIEW_FRAME_FILL;
  zoom = std::clamp(zoom, static_cast<double>(VIEW_ZOOM_MIN), static_cast<double>(VIEW_ZOOM_MAX));
  const MAP_VIEW before = g_view;
  if (!keep_closer || g_view.zoom < zoom) g_view.zoom = static_cast<float>(zoom);
  g_view.center_x = RoundWorld((static_cast<double>(x0) + x1) / 2);
  g_view.center_y = RoundWorld((static_cast<double>(y0) + y1) / 2);
  return g_view.zoom != before.zoom || g_view.center_x != before.center_x ||
         g_view.center_y != before.center_y;
}

bool view_PanPixels(int dx, int dy) {
  if (dx == 0 && dy == 0) return false;
  // The centre moves against the picture: content shifted right means a centre further west, and
  // content shifted down means one further north.
  g_view.center_x = RoundWorld(g_view.center_x - static_cast<double>(dx) / g_view.zoom);
  g_view.center_y = RoundWorld(g_view.center_y + static_cast<double>(dy) / g_view.zoom);
  return true;
}

void view_BeginDragPan(int sx, int sy) {
  g_pan.cx = g_view.center_x;
  g_pan.cy = g_view.center_y;
  g_pan.x0 = sx;
  g_pan.y0 = sy;
}

bool view_DragPan(int sx, int sy) {
  // Measured from the press rather than the last move, so rounding doesn't build up. At zoom 4 a
  // one-pixel move is 0.25 units and rounds to nothing, but three pixels from the press give 0.75
  // and move the centre by 1.
  int32_t x = RoundWorld(g_pan.cx - static_cast<double>(sx - g_pan.x0) / g_view.zoom);
  int32_t y = RoundWorld(g_pan.cy + static_cast<double>(sy - g_pan.y0) / g_view.zoom);
  if (x == g_view.center_x && y == g_view.center_y) return false;
  g_view.center_x = x;
  g_view.center_y = y;
  return true;
}

bool view_CenterOnPixel(int sx, int sy) {
  // Writing straight into g_view is fine here, as the conversion reads only the snapshot.
  view_ScreenToWorld(sx, sy, &g_view.center_x, &g_view.center_y, &g_view.center_z);
  return true;
}

void view_CenterMetres(int32_t* mx, int32_t* my) {
  // The shift rounds down, not toward zero: 300 units show as 1 metre and -1 unit as -1 metre.
  if (mx) *mx = g_view.center_x >> 8;
  if (my) *my = g_view.center_y >> 8;
}

void view_SetCenterMetres(int32_t mx, int32_t my) {
  // Shifted as unsigned so that negative metres keep their bits: -1 becomes -256. Metres beyond
  // the int32 range of units wrap.
  g_view.center_x = static_cast<int32_t>(static_cast<uint32_t>(mx) << 8);
  g_view.center_y = static_cast<int32_t>(static_cast<uint32_t>(my) << 8);
}

bool view_GridGrow() {
  if (g_view.grid_size >= VIEW_GRID_MAX) return false;
  g_view.grid_size *= 2;
  return true;
}

bool view_GridShrink() {
  // Stopping at the minimum keeps the size from halving to 0, which view_SnapValue takes as no
  // grid.
  if (g_view.grid_size <= VIEW_GRID_MIN) return false;
  g_view.grid_size /= 2;
  return true;
}
