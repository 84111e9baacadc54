// render.cpp -- the full render of a page into the map image, the item symbols, the line
// primitive with its clipping, and the copy to the map window.
//
// Every render is complete: terrain, grid, reference squares, waypoint lines, items, the
// selection, area triggers and the tool preview, in that order. Points are projected with the
// view's last snapshot: sx = half_width + trunc(zoom * (x - center.x)) in 32-bit float.
//
// Culling: an item is drawn when a square around it that holds everything its symbol draws
// reaches into the image (the image's own size, whatever it is). The square's half side is the
// larger of the item's culling radius (the model's size value >> 8, or 512) and the reach of
// what it draws (cone, circle, model outline), so culling never removes a line that would show.
// An item whose whole drawing falls on a single pixel draws nothing (every segment of it has
// coinciding ends), so it is skipped at once: that keeps a far zoom over thousands of items fast.
#include "mapview/render.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "mapview/colors.h"
#include "mapview/outline.h"
#include "mapview/view.h"
#include "mission/mission.h"

namespace {

MAP_IMAGE g_image;
PLAT_WINDOW g_window = nullptr;
MAP_TOOL_PREVIEW g_preview;

constexpr float kPi = 3.14159f;
constexpr float kSymbolUnit = 256.0f;        // e of the standard symbol at scale 1.0
constexpr float kTickLength = 1.3f;          // heading tick, in e
constexpr float kConeRadius = 8.0f;          // FOV cone radius, in e
constexpr float kCircleScale = 0.5468f;      // circle marker symbol offsets
constexpr int32_t kDefaultCullRadius = 512;  // items without a model, people, markers
constexpr int kConeStepDegrees = 10;
constexpr int kConeMaxPoints = 1000;  // an absurd field of view still ends
constexpr int kCircleDegrees = 360;
constexpr int32_t kInnerSquare = VIEW_TERRAIN_REPEAT;
constexpr int32_t kOuterSquare = 2 * VIEW_TERRAIN_REPEAT;
constexpr int kGridSpacings = 64;  // grid spacings drawn around the centre
constexpr int kGridHalf = kGridSpacings / 2;
constexpr int kCaptionInset = 10;

PROJ ProjOf(const VIEW_TRANSFORM& t) {
  return PROJ{t.center[0], t.center[1], t.zoom, t.half_width, t.half_height, t.max_x, t.max_y};
}

// Cosine and sine of a whole number of degrees, as cos((float)deg * 3.14159f / 180) gives them.
// Headings and cone angles are whole degrees, so the usual ones come from a table filled once
// with exactly that computation; others are computed.
constexpr int kTrigMin = -2048, kTrigMax = 2048;
struct TRIG {
  float c[kTrigMax - kTrigMin], s[kTrigMax - kTrigMin];
  TRIG() {
    for (int d = kTrigMin; d < kTrigMax; ++d) {
      const float a = static_cast<float>(d) * kPi / 180.0f;
      c[d - kTrigMin] = std::cos(a);
      s[d - kTrigMin] = std::sin(a);
    }
  }
};

void CosSin(int64_t deg, float* c, float* s) {
  static const TRIG table;
  if (deg >= kTrigMin && deg < kTrigMax) {
    *c = table.c[deg - kTrigMin];
    *s = table.s[deg - kTrigMin];
    return;
  }
  const float a = static_cast<float>(deg) * kPi / 180.0f;
  *c = std::cos(a);
  *s = std::sin(a);
}

// Rotation of a heading in degrees clockwise from north into screen-math radians.
void HeadingRotation(int facing, float* ca, float* sa) {
  CosSin(90 - static_cast<int64_t>(facing), ca, sa);
}

// The standard symbol: heading tick and diamond, each rotated local offset times mult.
void DrawSymbol(MAP_IMAGE& img, const PROJ& p, float x0, float y0, float ca, float sa, float e,
                float mult, uint32_t color) {
  auto at = [&](float lx, float ly, float* X, float* Y) {
    *X = x0 + (lx * ca - ly * sa) * mult;
    *Y = y0 + (lx * sa + ly * ca) * mult;
  };
  float tx, ty;
  at(kTickLength * e, 0, &tx, &ty);
  map_LineF(img, p, x0, y0, tx, ty, color);
  const float pts[5][2] = {{e, 0}, {0, e}, {-e, 0}, {0, -e}, {e, 0}};
  float ax, ay;
  at(pts[0][0], pts[0][1], &ax, &ay);
  for (int k = 1; k < 5; ++k) {
    float bx, by;
    at(pts[k][0], pts[k][1], &bx, &by);
    map_LineF(img, p, ax, ay, bx, by, color);
    ax = bx;
    ay = by;
  }
}

// The cone of f degrees around heading h with radius R: centre to the first arc point, the arc
// in 10-degree steps, one point exactly on the far edge, and that point back to the centre.
void DrawCone(MAP_IMAGE& img, const PROJ& p, float x0, float y0, int facing, int fov, float R,
              uint32_t color) {
  const int64_t h = facing;
  const int64_t half = fov / 2;
  const int64_t first = 90 - half - h;
  const int64_t last = half - h + 90;
  auto point = [&](int64_t deg, float* X, float* Y) {
    float c, s;
    CosSin(deg, &c, &s);
    *X = x0 + R * c;
    *Y = y0 + R * s;
  };
  float ax = x0, ay = y0;  // the centre, then the last arc point
  int n = 0;
  for (int64_t deg = first; deg < last && n < kConeMaxPoints; deg += kConeStepDegrees, ++n) {
    float bx, by;
    point(deg, &bx, &by);
    map_LineF(img, p, ax, ay, bx, by, color);
    ax = bx;
    ay = by;
  }
  float fx, fy;
  point(last, &fx, &fy);
  map_LineF(img, p, ax, ay, fx, fy, color);
  map_LineF(img, p, x0, y0, fx, fy, color);
}

// Draws one item in color, or skips it when nothing of it reaches the image.
void DrawItemWith(MAP_IMAGE& img, const PROJ& p, uint32_t flags, const MIS_ITEM& it,
                  uint32_t color) {
  const ITEM_DEF* def = items_Get(it.def_index);
  const MODEL* model = def ? def->model : nullptr;
  const bool person = it.kind == ITEM_KIND_PERSON;
  const bool marker = it.kind == ITEM_KIND_MARKER;
  const bool circle = marker && it.type_id == ITEM_TYPE_CIRCLE_MARKER;
  const bool cone = person && (flags & VIEW_SHOW_FOV_CONES);
  const bool outline = !person && !marker && model != nullptr;

  // Culling radius, and the reach of what is drawn (a little more, for float rounding).
  float r = kDefaultCullRadius;
  float reach = kTickLength * kSymbolUnit;
  float circle_r = 0;
  if (outline) {
    r = static_cast<float>(outline_SizeValue(model) >> 8);
    reach = outline_Reach(model, def->scale);
  } else if (circle) {
    circle_r = static_cast<float>(it.wpdistance) * kSymbolUnit;
    reach = std::max(kTickLength * kSymbolUnit * kCircleScale, std::fabs(circle_r));
  } else if (cone) {
    reach = kConeRadius * kSymbolUnit;
  }
  const float half = std::max(std::fabs(r), reach * 1.01f + 4.0f);

  const float x0 = static_cast<float>(it.position.x);
  const float y0 = static_cast<float>(it.position.y);
  const float sx = p.hw + p.zoom * (x0 - p.cx);
  const float sy = p.hh - p.zoom * (y0 - p.cy);
  const float rz = half * p.zoom;
  if (!(sx + rz >= 0) || sx - rz > p.max_x || !(sy + rz >= 0) || sy - rz > p.max_y) return;
  if (map_PX(p, x0 - half) == map_PX(p, x0 + half) && map_PY(p, y0 - half) == map_PY(p, y0 + half))
    return;

  float ca, sa;
  HeadingRotation(it.facing, &ca, &sa);
  if (circle) {
    DrawSymbol(img, p, x0, y0, ca, sa, kSymbolUnit, kCircleScale, color);
    DrawCone(img, p, x0, y0, it.facing, kCircleDegrees, circle_r, color);
  } else if (person) {
    DrawSymbol(img, p, x0, y0, ca, sa, kSymbolUnit, 1.0f, color);
    if (cone) DrawCone(img, p, x0, y0, it.facing, it.fov, kConeRadius * kSymbolUnit, color);
  } else if (!outline) {
    DrawSymbol(img, p, x0, y0, ca, sa, kSymbolUnit, 1.0f, color);
  } else {
    outline_Draw(img, p, model, def->scale, x0, y0, ca, sa, color);
  }
}

bool ValidItem(const MISSION& page, int index) {
  return index >= 0 && index < page.item_count && index < MIS_MAX_ITEMS;
}

bool VisibleIndex(const MISSION& page, int index) {
  return ValidItem(page, index) && view_IsItemVisible(page, page.items[index]);
}

void DrawOverlayWith(MAP_IMAGE& img, PROJ p, const MISSION& record, int32_t dx, int32_t dy) {
  p.cx = p.cx - static_cast<float>(dx);
  p.cy = p.cy - static_cast<float>(dy);
  const uint32_t flags = view_State().flags;
  const int n = std::clamp(record.selected_count, 0, MIS_MAX_ITEMS);
  for (int k = 0; k < n; ++k) {
    int i = record.selected[k];
    if (!VisibleIndex(record, i)) continue;
    DrawItemWith(img, p, flags, record.items[i], COLOR_SELECTED);
  }
}

}  // namespace

// ---- the map image ----

bool map_InitImage(MAP_IMAGE& image, int width, int height) {
  if (width < 1 || height < 1 || width > MAP_IMAGE_MAX_SIDE || height > MAP_IMAGE_MAX_SIDE) {
    image = MAP_IMAGE{};
    return false;
  }
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<size_t>(width) * height, 0);
  return true;
}

bool map_InitImageForClient(MAP_IMAGE& image, int client_w, int client_h) {
  if (client_w < 0) client_w = 0;
  int w = MAP_IMAGE_WIDTH_STEP * (client_w / MAP_IMAGE_WIDTH_STEP + 1);
  return map_InitImage(image, w, client_h);
}

MAP_IMAGE& map_Image() { return g_image; }
void map_SetWindow(PLAT_WINDOW window) { g_window = window; }
PLAT_WINDOW map_Window() { return g_window; }
MAP_TOOL_PREVIEW& map_ToolPreview() { return g_preview; }

// ---- lines ----

void map_DrawScreenLine(MAP_IMAGE& img, int x0, int y0, int x1, int y1, uint32_t color) {
  // Coinciding ends draw nothing, inside the image or beyond one of its edges.
  if (x0 == x1 && y0 == y1) return;
  const int xmax = img.width - 1, ymax = img.height - 1;
  if (xmax < 0 || ymax < 0) return;
  const auto inside = [](int v, int max) {
    return static_cast<unsigned>(v) <= static_cast<unsigned>(max);
  };
  if (!(inside(x0, xmax) && inside(x1, xmax) && inside(y0, ymax) && inside(y1, ymax))) {
    if ((x0 < 0 && x1 < 0) || (x0 > xmax && x1 > xmax) || (y0 < 0 && y1 < 0) ||
        (y0 > ymax && y1 > ymax))
      return;
    // Interpolation: product first (64 bits), then a division truncating toward zero.
    auto lerp = [](int64_t a0, int64_t a1, int64_t b0, int64_t b1, int64_t b) {
      return static_cast<int>(a0 + (a1 - a0) * (b - b0) / (b1 - b0));
    };
    if (x0 < 0)
      y0 = lerp(y0, y1, x0, x1, 0), x0 = 0;
    else if (x0 > xmax)
      y0 = lerp(y0, y1, x0, x1, xmax), x0 = xmax;
    if (x1 < 0)
      y1 = lerp(y1, y0, x1, x0, 0), x1 = 0;
    else if (x1 > xmax)
      y1 = lerp(y1, y0, x1, x0, xmax), x1 = xmax;
    if ((y0 < 0 && y1 < 0) || (y0 > ymax && y1 > ymax)) return;
    if (y0 < 0)
      x0 = lerp(x0, x1, y0, y1, 0), y0 = 0;
    else if (y0 > ymax)
      x0 = lerp(x0, x1, y0, y1, ymax), y0 = ymax;
    if (y1 < 0)
      x1 = lerp(x1, x0, y1, y0, 0), y1 = 0;
    else if (y1 > ymax)
      x1 = lerp(x1, x0, y1, y0, ymax), y1 = ymax;
    if (x0 == x1 && y0 == y1) return;
  }

  // Both ends now lie in the image, so |dx| and |dy| are below 16,384 and d * 65,536 fits in
  // 32 bits. The stepped coordinate starts at the centre of its pixel and never leaves the
  // span between the two ends (the step is truncated toward zero).
  uint32_t* px = img.pixels.data();
  const int w = img.width;
  const int adx = std::abs(x1 - x0), ady = std::abs(y1 - y0);
  if (adx <= 1 && ady <= 1) {
    // Neighbouring ends: the stepping below draws exactly these two pixels.
    px[static_cast<size_t>(y0) * w + x0] = color;
    px[static_cast<size_t>(y1) * w + x1] = color;
    return;
  }
  if (ady < adx) {
    if (x0 > x1) std::swap(x0, x1), std::swap(y0, y1);
    const int32_t inc = (y1 - y0) * 65536 / (x1 - x0);
    int32_t yf = (y0 << 16) | 0x8000;
    for (int x = x0; x <= x1; ++x, yf += inc) px[(yf >> 16) * w + x] = color;
  } else {
    if (y0 > y1) std::swap(x0, x1), std::swap(y0, y1);
    const int32_t inc = (x1 - x0) * 65536 / (y1 - y0);
    int32_t xf = (x0 << 16) | 0x8000;
    uint32_t* row = px + static_cast<size_t>(y0) * w;
    for (int y = y0; y <= y1; ++y, xf += inc, row += w) row[xf >> 16] = color;
  }
}

void map_LineF(MAP_IMAGE& img, const PROJ& p, float ax, float ay, float bx, float by,
               uint32_t color) {
  map_DrawScreenLine(img, map_PX(p, ax), map_PY(p, ay), map_PX(p, bx), map_PY(p, by), color);
}

void map_DrawLine(MAP_IMAGE& image, int32_t ax, int32_t ay, int32_t bx, int32_t by,
                  uint32_t color) {
  map_LineF(image, ProjOf(view_Transform()), static_cast<float>(ax), static_cast<float>(ay),
            static_cast<float>(bx), static_cast<float>(by), color);
}

// ---- grid, reference squares ----

void map_DrawGrid(MAP_IMAGE& image) {
  const int64_t g = view_State().grid_size;
  if (g <= 0) return;
  const VIEW_TRANSFORM& t = view_Transform();
  const PROJ p = ProjOf(t);
  const int64_t cx = static_cast<int64_t>(t.center[0]);
  const int64_t cy = static_cast<int64_t>(t.center[1]);
  const int64_t gx = g * (cx / g - kGridHalf);
  const int64_t gy = g * (cy / g - kGridHalf);
  const float x_lo = static_cast<float>(gx), x_hi = static_cast<float>(gx + kGridSpacings * g);
  const float y_lo = static_cast<float>(gy), y_hi = static_cast<float>(gy + kGridSpacings * g);
  for (int k = 0; k <= kGridSpacings; ++k) {
    float x = static_cast<float>(gx + k * g);
    map_LineF(image, p, x, y_lo, x, y_hi, COLOR_GRID);
  }
  for (int k = 0; k <= kGridSpacings; ++k) {
    float y = static_cast<float>(gy + k * g);
    map_LineF(image, p, x_lo, y, x_hi, y, COLOR_GRID);
  }
}

namespace {
void DrawSquare(MAP_IMAGE& image, int32_t s, uint32_t color) {
  map_DrawLine(image, -s, s, s, s, color);
  map_DrawLine(image, s, s, s, -s, color);
  map_DrawLine(image, s, -s, -s, -s, color);
  map_DrawLine(image, -s, -s, -s, s, color);
}
}  // namespace

void map_DrawReferenceSquares(MAP_IMAGE& image) {
  DrawSquare(image, kInnerSquare, COLOR_INNER_SQUARE);
  DrawSquare(image, kOuterSquare, COLOR_OUTER_SQUARE);
}

// ---- waypoint lines, area triggers ----

void map_DrawWaypointLines(MAP_IMAGE& image, const MISSION& page) {
  for (const MIS_WAYPOINT& wp : page.waypoints) {
    const int n = std::min(wp.point_count, MIS_MAX_WAYPOINT_POINTS);
    if (n <= 1 || !VisibleIndex(page, wp.points[0])) continue;
    const uint32_t color = color_ByIndex(wp.color);
    auto line = [&](int a, int b) {
      if (!ValidItem(page, a) || !ValidItem(page, b)) return;
      const MIS_POSITION& pa = page.items[a].position;
      const MIS_POSITION& pb = page.items[b].position;
      map_DrawLine(image, pa.x, pa.y, pb.x, pb.y, color);
    };
    for (int k = 0; k + 1 < n; ++k) line(wp.points[k], wp.points[k + 1]);
    if (!(wp.attrib & 1)) line(wp.points[n - 1], wp.points[0]);
  }
}

void map_DrawAreaTriggers(MAP_IMAGE& image, const MISSION& page) {
  for (const MIS_AREATRIG& a : page.area_triggers) {
    if (a.id == 0 || !VisibleIndex(page, a.corner_item)) continue;
    const uint32_t c = color_ByIndex(a.color);
    map_DrawLine(image, a.min_x, a.max_y, a.max_x, a.max_y, c);
    map_DrawLine(image, a.max_x, a.max_y, a.max_x, a.min_y, c);
    map_DrawLine(image, a.max_x, a.min_y, a.min_x, a.min_y, c);
    map_DrawLine(image, a.min_x, a.min_y, a.min_x, a.max_y, c);
  }
}

// ---- items ----

uint32_t map_ItemColor(const MISSION& page, int index) {
  if (!ValidItem(page, index)) return COLOR_KIND_OTHER;
  const MIS_ITEM& it = page.items[index];
  switch (view_State().view_by) {
    case VIEW_BY_SIDE:
      if (it.team >= 0 && it.team < COLOR_TEAM_COUNT) return COLOR_TEAMS[it.team];
      return COLOR_TEAM_OTHER;
    case VIEW_BY_LAYER:
      if (it.layer >= 0 && it.layer < MIS_MAX_LAYERS)
        return color_ByIndex(page.layers[it.layer].color);
      return color_ByIndex(-1);
    default:
      switch (it.kind) {
        case ITEM_KIND_VEHICLE: return COLOR_KIND_VEHICLE;
        case ITEM_KIND_PERSON: return COLOR_KIND_PERSON;
        case ITEM_KIND_MARKER:
        case ITEM_KIND_OBJECT: return COLOR_KIND_MARKER;
        case 7: return COLOR_KIND_7;
        default: return COLOR_KIND_OTHER;
      }
  }
}

void map_DrawItem(MAP_IMAGE& image, const MISSION& page, int index, bool selected) {
  if (!ValidItem(page, index)) return;
  uint32_t color = selected ? COLOR_SELECTED : map_ItemColor(page, index);
  DrawItemWith(image, ProjOf(view_Transform()), view_State().flags, page.items[index], color);
}

void map_DrawSelectionOverlay(MAP_IMAGE& image, const MISSION& record, int32_t dx, int32_t dy,
                              int32_t) {
  DrawOverlayWith(image, ProjOf(view_Transform()), record, dx, dy);
}

void map_DrawToolPreview(MAP_IMAGE& image, const MISSION& page) {
  const MAP_TOOL_PREVIEW& t = g_preview;
  if (t.tool == MAP_TOOL_MOVE)
    map_DrawSelectionOverlay(image, page, t.dx, t.dy, t.dz);
  else if (t.tool == MAP_TOOL_PASTE && t.source)
    map_DrawSelectionOverlay(image, *t.source, t.dx, t.dy, t.dz);
}

// ---- the render ----

MAP_TERRAIN_SOURCE map_TerrainOf(const MISSION& page) {
  MAP_TERRAIN_SOURCE s;
  s.color = terrain_ColorPlane(page.terrain).data();
  s.elevation = terrain_ElevationPlane(page.terrain).data();
  s.first_order = terrain_FirstOrderPlane(page.terrain).data();
  s.characters = terrain_CharMap(page.terrain).data();
  s.detail_tiles = terrain_DetailTiles(page.terrain).data();
  s.terrain_detail = page.terrain_detail;
  s.water_level = (page.info.attrib & MIS_ATTR_WATER_LEVEL) ? page.info.water_level
                                                            : page.info.terrain_water_height;
  return s;
}

void map_Draw(const MISSION& page, MAP_IMAGE& image) {
  if (image.width <= 0 || image.height <= 0) return;
  view_BeginFrame(image.width, image.height);
  const MAP_VIEW& v = view_State();
  map_FillTerrain(image, map_TerrainOf(page));
  if (v.grid_visible == 1) map_DrawGrid(image);
  map_DrawReferenceSquares(image);
  if (v.flags & VIEW_SHOW_MARKERS) map_DrawWaypointLines(image, page);

  const PROJ p = ProjOf(view_Transform());
  const int n = std::clamp(page.item_count, 0, MIS_MAX_ITEMS);
  for (int i = 0; i < n; ++i) {
    const MIS_ITEM& it = page.items[i];
    if (!view_ItemVisibleWith(v.flags, page.info.hidden_layers, it)) continue;
    DrawItemWith(image, p, v.flags, it, map_ItemColor(page, i));
  }
  DrawOverlayWith(image, p, page, 0, 0);
  if (v.flags & VIEW_SHOW_AREA_TRIGGERS) map_DrawAreaTriggers(image, page);
  map_DrawToolPreview(image, page);
}

void map_Render(const MISSION& page) {
  map_Draw(page, g_image);
  map_Present();
}

void map_Present() {
  if (!g_window || g_image.width <= 0) return;
  plat_PresentImage(g_window, g_image.pixels.data(), g_image.width, g_image.height, g_image.width);
  const MAP_VIEW& v = view_State();
  int cw = 0, ch = 0;
  plat_GetClientSize(g_window, &cw, &ch);
  if (v.insert_mode == 1)
    plat_DrawText(g_window, cw - kCaptionInset, kCaptionInset,
                  text_Get("Tool Modes", "INSERT_MODE"), PLAT_TEXT_RIGHT);
  if (v.paint_mode == 1)
    plat_DrawText(g_window, cw - kCaptionInset, kCaptionInset, text_Get("Tool Modes", "PAINT_MODE"),
                  PLAT_TEXT_RIGHT);
}
