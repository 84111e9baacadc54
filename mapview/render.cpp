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
//
// Bands: a full render is drawn in bands of rows at once on the pool's threads. Each band draws
// the whole sequence (terrain, grid, ..., tool preview) but writes only its own rows, so every
// pixel gets the writes it gets in a render drawn whole, in the same order. An item whose square
// (plus two pixels for the rounding of its points) misses a band's rows is skipped in that band.
#include "mapview/render.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/parallel.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "mapview/colors.h"
#include "mapview/outline.h"
#include "mapview/sightview.h"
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
// A point of an item lies within a pixel of its square in the image (the truncation of its
// projection); one more for the float rounding of the square's own bounds.
constexpr float kBandMargin = 2.0f;

PROJ ProjOf(const VIEW_TRANSFORM& t) { return map_ProjOf(t); }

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
void DrawSymbol(const MAP_BAND& img, const PROJ& p, float x0, float y0, float ca, float sa, float e,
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
void DrawCone(const MAP_BAND& img, const PROJ& p, float x0, float y0, int facing, int fov, float R,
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

// What drawing an item needs, found once per render: its shape, what the culling found, the
// position and sizes of its symbol.
enum ITEM_SHAPE : uint8_t {
  SHAPE_NONE,     // nothing of it reaches the image, or it falls on one pixel: not drawn
  SHAPE_SYMBOL,   // the standard symbol
  SHAPE_PERSON,   // the standard symbol and, with SHOW_FOV_CONES, its cone
  SHAPE_CIRCLE,   // the circle marker
  SHAPE_OUTLINE,  // the model outline
};

struct ITEM_PLAN {
  ITEM_SHAPE shape;
  bool cone;
  uint32_t color;
  const MODEL* model;
  int32_t scale;
  int facing, fov;
  float x0, y0;    // the item's position
  float sy, rz;    // the image row of its centre and the half side of its square, in pixels
  float circle_r;  // the circle marker's radius, in world units
};

// Plans item it with colour color; the shape stays SHAPE_NONE when it is not drawn.
ITEM_PLAN PlanItem(const PROJ& p, uint32_t flags, const MIS_ITEM& it, uint32_t color) {
  ITEM_PLAN plan{};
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
  if (!(sx + rz >= 0) || sx - rz > p.max_x || !(sy + rz >= 0) || sy - rz > p.max_y) return plan;
  if (map_PX(p, x0 - half) == map_PX(p, x0 + half) && map_PY(p, y0 - half) == map_PY(p, y0 + half))
    return plan;

  plan.shape = circle    ? SHAPE_CIRCLE
               : person  ? SHAPE_PERSON
               : outline ? SHAPE_OUTLINE
                         : SHAPE_SYMBOL;
  plan.cone = cone;
  plan.color = color;
  plan.model = model;
  plan.scale = def ? def->scale : 0;
  plan.facing = it.facing;
  plan.fov = it.fov;
  plan.x0 = x0;
  plan.y0 = y0;
  plan.sy = sy;
  plan.rz = rz;
  plan.circle_r = circle_r;
  return plan;
}

// Draws a planned item in color into the band; nothing when its square misses the band's rows.
void DrawPlan(const MAP_BAND& img, const PROJ& p, const ITEM_PLAN& plan, uint32_t color) {
  if (plan.shape == SHAPE_NONE) return;
  if (plan.sy + plan.rz + kBandMargin < img.first_row ||
      plan.sy - plan.rz - kBandMargin > img.end_row - 1)
    return;
  const float x0 = plan.x0, y0 = plan.y0;
  float ca, sa;
  HeadingRotation(plan.facing, &ca, &sa);
  switch (plan.shape) {
    case SHAPE_CIRCLE:
      DrawSymbol(img, p, x0, y0, ca, sa, kSymbolUnit, kCircleScale, color);
      DrawCone(img, p, x0, y0, plan.facing, kCircleDegrees, plan.circle_r, color);
      break;
    case SHAPE_PERSON:
      DrawSymbol(img, p, x0, y0, ca, sa, kSymbolUnit, 1.0f, color);
      if (plan.cone)
        DrawCone(img, p, x0, y0, plan.facing, plan.fov, kConeRadius * kSymbolUnit, color);
      break;
    case SHAPE_OUTLINE: outline_Draw(img, p, plan.model, plan.scale, x0, y0, ca, sa, color); break;
    default: DrawSymbol(img, p, x0, y0, ca, sa, kSymbolUnit, 1.0f, color); break;
  }
}

// Draws one item in color, or skips it when nothing of it reaches the band.
void DrawItemWith(const MAP_BAND& img, const PROJ& p, uint32_t flags, const MIS_ITEM& it,
                  uint32_t color) {
  DrawPlan(img, p, PlanItem(p, flags, it, color), color);
}

bool ValidItem(const MISSION& page, int index) {
  return index >= 0 && index < page.item_count && index < MIS_MAX_ITEMS;
}

bool VisibleIndex(const MISSION& page, int index) {
  return ValidItem(page, index) && view_IsItemVisible(page, page.items[index]);
}

void DrawOverlayWith(const MAP_BAND& img, PROJ p, const MISSION& record, int32_t dx, int32_t dy) {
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

// ---- the program's map image ----

MAP_IMAGE& map_Image() { return g_image; }
void map_SetWindow(PLAT_WINDOW window) { g_window = window; }
PLAT_WINDOW map_Window() { return g_window; }
MAP_TOOL_PREVIEW& map_ToolPreview() { return g_preview; }

// ---- lines ----

namespace {

void LineIn(const MAP_BAND& band, int32_t ax, int32_t ay, int32_t bx, int32_t by, uint32_t color) {
  map_LineF(band, ProjOf(view_Transform()), static_cast<float>(ax), static_cast<float>(ay),
            static_cast<float>(bx), static_cast<float>(by), color);
}

void GridIn(const MAP_BAND& band) {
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
    map_LineF(band, p, x, y_lo, x, y_hi, COLOR_GRID);
  }
  for (int k = 0; k <= kGridSpacings; ++k) {
    float y = static_cast<float>(gy + k * g);
    map_LineF(band, p, x_lo, y, x_hi, y, COLOR_GRID);
  }
}

void SquareIn(const MAP_BAND& band, int32_t s, uint32_t color) {
  LineIn(band, -s, s, s, s, color);
  LineIn(band, s, s, s, -s, color);
  LineIn(band, s, -s, -s, -s, color);
  LineIn(band, -s, -s, -s, s, color);
}

void ReferenceSquaresIn(const MAP_BAND& band) {
  SquareIn(band, kInnerSquare, COLOR_INNER_SQUARE);
  SquareIn(band, kOuterSquare, COLOR_OUTER_SQUARE);
}

constexpr uint32_t kTerrainAreaColor = 0xFFFFFF;  // white: apart from both reference squares

// The outline of the terrain's own area, 0 ... VIEW_TERRAIN_REPEAT - 1 on both axes.
void TerrainAreaIn(const MAP_BAND& band) {
  constexpr int32_t e = VIEW_TERRAIN_REPEAT - 1;
  LineIn(band, 0, 0, e, 0, kTerrainAreaColor);
  LineIn(band, e, 0, e, e, kTerrainAreaColor);
  LineIn(band, e, e, 0, e, kTerrainAreaColor);
  LineIn(band, 0, e, 0, 0, kTerrainAreaColor);
}

// Seven-segment digits for the waypoint numbers: segment bits a (top), b (upper right),
// c (lower right), d (bottom), e (lower left), f (upper left), g (middle), and their ends in
// pixels of a digit kDigitWidth x 2 * kDigitHalf.
constexpr int kDigitWidth = 4, kDigitHalf = 4, kDigitAdvance = 6;
constexpr uint8_t kDigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
constexpr int kSegmentEnds[7][4] = {
    {0, 0, kDigitWidth, 0},                            // a
    {kDigitWidth, 0, kDigitWidth, kDigitHalf},         // b
    {kDigitWidth, kDigitHalf, kDigitWidth, 2 * kDigitHalf},  // c
    {0, 2 * kDigitHalf, kDigitWidth, 2 * kDigitHalf},  // d
    {0, kDigitHalf, 0, 2 * kDigitHalf},                // e
    {0, 0, 0, kDigitHalf},                             // f
    {0, kDigitHalf, kDigitWidth, kDigitHalf},          // g
};
constexpr int kNumberOffset = 6;   // pixels right of and above the marker
constexpr float kArrowLength = 9;  // pixels of each side of an arrow head

// The number n drawn at pixel offset (kNumberOffset, -kNumberOffset - 2 * kDigitHalf) of the
// world point (x, y): lines between world points, so it clips with the band like every line.
void NumberIn(const MAP_BAND& band, int32_t x, int32_t y, int n, uint32_t color) {
  const float zoom = view_Transform().zoom;
  if (!(zoom > 0)) return;
  const std::string digits = std::to_string(n);
  const float left = static_cast<float>(x) + kNumberOffset / zoom;
  const float top = static_cast<float>(y) + (kNumberOffset + 2 * kDigitHalf) / zoom;
  const PROJ p = ProjOf(view_Transform());
  for (size_t k = 0; k < digits.size(); ++k) {
    if (digits[k] < '0' || digits[k] > '9') continue;
    const uint8_t segments = kDigitSegments[digits[k] - '0'];
    const float x0 = left + static_cast<float>(k * kDigitAdvance) / zoom;
    for (int s = 0; s < 7; ++s) {
      if (!(segments & (1 << s))) continue;
      const int* e = kSegmentEnds[s];
      map_LineF(band, p, x0 + e[0] / zoom, top - e[1] / zoom, x0 + e[2] / zoom, top - e[3] / zoom,
                color);
    }
  }
}

// An arrow head at the middle of the leg a -> b, pointing along it.
void ArrowIn(const MAP_BAND& band, const MIS_POSITION& a, const MIS_POSITION& b, uint32_t color) {
  const float zoom = view_Transform().zoom;
  const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (!(zoom > 0) || length * zoom < 3 * kArrowLength) return;  // too short a leg to tell
  const double ux = dx / length, uy = dy / length, side = kArrowLength / zoom;
  const double mx = a.x + dx / 2, my = a.y + dy / 2;
  const PROJ p = ProjOf(view_Transform());
  // the two sides go back from the tip at 30 degrees either way
  const double c = 0.866 * side, s = 0.5 * side;
  for (int k : {-1, 1}) {
    const double ex = mx - c * ux - k * s * uy, ey = my - c * uy + k * s * ux;
    map_LineF(band, p, static_cast<float>(mx), static_cast<float>(my), static_cast<float>(ex),
              static_cast<float>(ey), color);
  }
}

void WaypointLinesIn(const MAP_BAND& band, const MISSION& page) {
  const bool order = (view_State().flags & VIEW_SHOW_WAYPOINT_ORDER) != 0;
  for (const MIS_WAYPOINT& wp : page.waypoints) {
    const int n = std::min(wp.point_count, MIS_MAX_WAYPOINT_POINTS);
    if (n <= 1 || !VisibleIndex(page, wp.points[0])) continue;
    const uint32_t color = color_ByIndex(wp.color);
    auto line = [&](int a, int b) {
      if (!ValidItem(page, a) || !ValidItem(page, b)) return;
      const MIS_POSITION& pa = page.items[a].position;
      const MIS_POSITION& pb = page.items[b].position;
      LineIn(band, pa.x, pa.y, pb.x, pb.y, color);
      if (order) ArrowIn(band, pa, pb, color);
    };
    if (order)
      for (int k = 0; k < n; ++k)
        if (VisibleIndex(page, wp.points[k])) {
          const MIS_ITEM& item = page.items[wp.points[k]];
          NumberIn(band, item.position.x, item.position.y, item.wpnumber, color);
        }
    for (int k = 0; k + 1 < n; ++k) line(wp.points[k], wp.points[k + 1]);
    if (!(wp.attrib & 1)) line(wp.points[n - 1], wp.points[0]);
  }
}

void AreaTriggersIn(const MAP_BAND& band, const MISSION& page) {
  for (const MIS_AREATRIG& a : page.area_triggers) {
    if (a.id == 0 || !VisibleIndex(page, a.corner_item)) continue;
    const uint32_t c = color_ByIndex(a.color);
    LineIn(band, a.min_x, a.max_y, a.max_x, a.max_y, c);
    LineIn(band, a.max_x, a.max_y, a.max_x, a.min_y, c);
    LineIn(band, a.max_x, a.min_y, a.min_x, a.min_y, c);
    LineIn(band, a.min_x, a.min_y, a.min_x, a.max_y, c);
  }
}

void ToolPreviewIn(const MAP_BAND& band, const MISSION& page) {
  const MAP_TOOL_PREVIEW& t = g_preview;
  const PROJ p = ProjOf(view_Transform());
  if (t.tool == MAP_TOOL_MOVE)
    DrawOverlayWith(band, p, page, t.dx, t.dy);
  else if (t.tool == MAP_TOOL_PASTE && t.source)
    DrawOverlayWith(band, p, *t.source, t.dx, t.dy);
}

}  // namespace

void map_DrawLine(MAP_IMAGE& image, int32_t ax, int32_t ay, int32_t bx, int32_t by,
                  uint32_t color) {
  LineIn(map_WholeImage(image), ax, ay, bx, by, color);
}

void map_DrawGrid(MAP_IMAGE& image) { GridIn(map_WholeImage(image)); }
void map_DrawReferenceSquares(MAP_IMAGE& image) { ReferenceSquaresIn(map_WholeImage(image)); }
void map_DrawWaypointLines(MAP_IMAGE& image, const MISSION& page) {
  WaypointLinesIn(map_WholeImage(image), page);
}
void map_DrawAreaTriggers(MAP_IMAGE& image, const MISSION& page) {
  AreaTriggersIn(map_WholeImage(image), page);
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
  DrawItemWith(map_WholeImage(image), ProjOf(view_Transform()), view_State().flags,
               page.items[index], color);
}

void map_DrawSelectionOverlay(MAP_IMAGE& image, const MISSION& record, int32_t dx, int32_t dy,
                              int32_t) {
  DrawOverlayWith(map_WholeImage(image), ProjOf(view_Transform()), record, dx, dy);
}

void map_DrawToolPreview(MAP_IMAGE& image, const MISSION& page) {
  ToolPreviewIn(map_WholeImage(image), page);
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

namespace {

// The plans of one render: every item of the page, and the selection of the tool preview's
// record, each found once; then, for each band, which of them it draws, in drawing order. The
// lists are made in slices (the items, the page's selection, the preview's selection each cut
// into kPlanSlices pieces), each slice into lists of its own, so the slices are made at once and
// a band reads its lists slice after slice, in the order of the render drawn whole.
constexpr int kPlanSlices = 16;

enum DRAW_LIST { LIST_ITEMS, LIST_OVERLAY, LIST_PREVIEW, LIST_COUNT };

struct RENDER_PLANS {
  std::vector<ITEM_PLAN> items;    // by item index
  std::vector<ITEM_PLAN> preview;  // by position in the preview record's selection
  PROJ preview_proj;
  int bands = 0;
  std::vector<int> band_of_row;
  // [list][slice][band]: indices into items (items, overlay) or preview, in drawing order.
  std::vector<std::vector<uint32_t>> drawn;

  std::vector<uint32_t>& List(int list, int slice, int band) {
    return drawn[(static_cast<size_t>(list) * kPlanSlices + slice) * bands + band];
  }
  const std::vector<uint32_t>& List(int list, int slice, int band) const {
    return drawn[(static_cast<size_t>(list) * kPlanSlices + slice) * bands + band];
  }
  // Adds index to the lists of the bands that the plan's square (widened as DrawPlan widens it)
  // reaches; DrawPlan still decides, so a band more does no harm.
  void Add(int list, int slice, uint32_t index, const ITEM_PLAN& plan) {
    if (plan.shape == SHAPE_NONE) return;
    const float last = static_cast<float>(band_of_row.size() - 1);
    const int lo = static_cast<int>(std::clamp(plan.sy - plan.rz - kBandMargin, 0.0f, last));
    const int hi = static_cast<int>(std::clamp(plan.sy + plan.rz + kBandMargin, 0.0f, last));
    for (int b = band_of_row[lo]; b <= band_of_row[hi]; ++b) List(list, slice, b).push_back(index);
  }
};

// The part of n things that slice k takes.
int SliceBegin(int n, int k) { return static_cast<int>(int64_t{n} * k / kPlanSlices); }

const MISSION* PreviewRecord(const MISSION& page) {
  const MAP_TOOL_PREVIEW& t = g_preview;
  return t.tool == MAP_TOOL_MOVE ? &page : t.tool == MAP_TOOL_PASTE ? t.source : nullptr;
}

// Plans slice k of the items and of the preview's selection, and lists them.
void PlanSlice(RENDER_PLANS& plans, const MISSION& page, const PROJ& p, int k) {
  const uint32_t flags = view_State().flags;
  const int n = static_cast<int>(plans.items.size());
  for (int i = SliceBegin(n, k); i < SliceBegin(n, k + 1); ++i) {
    const MIS_ITEM& it = page.items[i];
    plans.items[i] = view_ItemVisibleWith(flags, page.info.hidden_layers, it)
                         ? PlanItem(p, flags, it, map_ItemColor(page, i))
                         : ITEM_PLAN{};
    plans.Add(LIST_ITEMS, k, static_cast<uint32_t>(i), plans.items[i]);
  }
  const MISSION* record = PreviewRecord(page);
  const int m = static_cast<int>(plans.preview.size());
  for (int j = SliceBegin(m, k); j < SliceBegin(m, k + 1); ++j) {
    const int i = record->selected[j];
    plans.preview[j] = VisibleIndex(*record, i)
                           ? PlanItem(plans.preview_proj, flags, record->items[i], COLOR_SELECTED)
                           : ITEM_PLAN{};
    plans.Add(LIST_PREVIEW, k, static_cast<uint32_t>(j), plans.preview[j]);
  }
}

// Lists slice k of the page's selection (the overlay), once every item is planned.
void ListOverlaySlice(RENDER_PLANS& plans, const MISSION& page, int k) {
  const int n = std::clamp(page.selected_count, 0, MIS_MAX_ITEMS);
  for (int j = SliceBegin(n, k); j < SliceBegin(n, k + 1); ++j) {
    const int i = page.selected[j];
    if (ValidItem(page, i)) plans.Add(LIST_OVERLAY, k, static_cast<uint32_t>(i), plans.items[i]);
  }
}

// Everything of a render on the rows of band number b, in the order of the render.
void DrawBand(const MAP_BAND& band, int b, const MISSION& page, const MAP_TERRAIN_SOURCE& terrain,
              const RENDER_PLANS& plans) {
  const MAP_VIEW& v = view_State();
  map_FillTerrainBand(band, terrain);
  map_DrawSightTint(band, map_Sight());
  if (v.grid_visible == 1) GridIn(band);
  ReferenceSquaresIn(band);
  if (v.flags & VIEW_SHOW_TERRAIN_AREA) TerrainAreaIn(band);
  if (v.flags & VIEW_SHOW_MARKERS) WaypointLinesIn(band, page);

  const PROJ p = ProjOf(view_Transform());
  for (int k = 0; k < kPlanSlices; ++k)
    for (uint32_t i : plans.List(LIST_ITEMS, k, b))
      DrawPlan(band, p, plans.items[i], plans.items[i].color);
  // The selection overlay: the selected items again, in the selected colour.
  for (int k = 0; k < kPlanSlices; ++k)
    for (uint32_t i : plans.List(LIST_OVERLAY, k, b))
      DrawPlan(band, p, plans.items[i], COLOR_SELECTED);
  if (v.flags & VIEW_SHOW_AREA_TRIGGERS) AreaTriggersIn(band, page);
  map_DrawSightLines(band, map_Sight(), terrain.elevation);
  for (int k = 0; k < kPlanSlices; ++k)
    for (uint32_t j : plans.List(LIST_PREVIEW, k, b))
      DrawPlan(band, plans.preview_proj, plans.preview[j], COLOR_SELECTED);
}

}  // namespace

void map_Draw(const MISSION& page, MAP_IMAGE& image) {
  if (image.width <= 0 || image.height <= 0) return;
  view_BeginFrame(image.width, image.height);
  const PROJ p = ProjOf(view_Transform());

  // The caller's plans (each thread has its own), which the parts of every job use.
  thread_local RENDER_PLANS own;
  RENDER_PLANS& plans = own;
  plans.items.resize(static_cast<size_t>(std::clamp(page.item_count, 0, MIS_MAX_ITEMS)));
  const MAP_TOOL_PREVIEW& t = g_preview;
  const MISSION* record = PreviewRecord(page);
  plans.preview.resize(
      record ? static_cast<size_t>(std::clamp(record->selected_count, 0, MIS_MAX_ITEMS)) : 0);
  plans.preview_proj = p;
  plans.preview_proj.cx = p.cx - static_cast<float>(t.dx);
  plans.preview_proj.cy = p.cy - static_cast<float>(t.dy);
  const int count = map_BandCount(image);
  plans.bands = count;
  plans.band_of_row.resize(static_cast<size_t>(image.height));
  for (int b = 0; b < count; ++b) {
    const MAP_BAND band = map_BandOf(image, b, count);
    for (int r = band.first_row; r < band.end_row; ++r) plans.band_of_row[r] = b;
  }
  plans.drawn.resize(static_cast<size_t>(LIST_COUNT) * kPlanSlices * count);
  for (std::vector<uint32_t>& list : plans.drawn) list.clear();

  parallel_Run(kPlanSlices, [&](int k) { PlanSlice(plans, page, p, k); });
  if (page.selected_count > 0)
    parallel_Run(kPlanSlices, [&](int k) { ListOverlaySlice(plans, page, k); });
  const MAP_TERRAIN_SOURCE terrain = map_TerrainOf(page);
  parallel_Run(count,
               [&](int b) { DrawBand(map_BandOf(image, b, count), b, page, terrain, plans); });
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
  if (map_Sight().ruler_tool)
    plat_DrawText(g_window, cw - kCaptionInset, kCaptionInset,
                  text_GetOr("Tool Modes", "SIGHT_RULER", "SIGHT RULER"), PLAT_TEXT_RIGHT);
  else if (g_preview.tool == MAP_TOOL_MOVE)
    plat_DrawText(g_window, cw - kCaptionInset, kCaptionInset,
                  text_GetOr("Tool Modes", "MOVE_MODE", "MOVE MODE"), PLAT_TEXT_RIGHT);
}
