// sightview.cpp -- the line-of-sight overlay drawn into the map image.
//
// The tint follows the terrain fill's own stepping, so a tinted square is exactly a drawn cell;
// the repetition it belongs to is found from the pixel's world position, so only the cells at
// the repetition nearest the observer are tinted (the mask is plane-aligned). Each observer's
// tint is laid over the last one's, so where sights overlap the colours add up. A band first
// gathers, for each cell its pixels show, which observers see it (a bit each), then tints each
// pixel once per bit, in the observers' order, through per-channel tables: the pixels are
// visited once, not once per observer. Distances are drawn with a small digit font of the map's
// own (digits, the point and "m"), since the image is plain pixels and the same picture goes
// into missiontool's PNG.
#include "mapview/sightview.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "gamedata/terrain.h"
#include "mapview/colors.h"
#include "mapview/terrainfill.h"
#include "mapview/view.h"
#include "mission/mission.h"

namespace {

MAP_SIGHT g_sight;

constexpr int kMask = TERRAIN_SIZE - 1;
constexpr double kPi = 3.14159265358979323846;
constexpr int kTintEighths = 3;       // how far a tinted pixel goes toward the side's colour
constexpr int kArcStepDegrees = 5;    // the range edge's segments
constexpr uint32_t kClear = 0x00E000;    // the ruler up to its blocking point
constexpr uint32_t kBlocked = 0xE00000;  // the ruler beyond it
constexpr uint32_t kLabelInk = 0xFFFFFF;
constexpr uint32_t kLabelPaper = 0x000000;
constexpr int kProfileW = 240, kProfileH = 80, kProfileInset = 8;
constexpr uint32_t kProfilePaper = 0x202020, kProfileGround = 0x9C8350;

// 3 x 5 glyphs, one row of three bits per entry, top row first.
struct GLYPH {
  char ch;
  uint8_t rows[5];
};
constexpr GLYPH kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}},
    {'3', {7, 1, 7, 1, 7}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}},
    {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}}, {'8', {7, 5, 7, 5, 7}},
    {'9', {7, 5, 7, 1, 7}}, {'.', {0, 0, 0, 0, 2}}, {'m', {0, 0, 7, 7, 5}},
    {'-', {0, 0, 7, 0, 0}},
};

void Put(const MAP_BAND& band, int x, int y, uint32_t color) {
  MAP_IMAGE& img = *band.image;
  if (x < 0 || x >= img.width || !map_BandHasRow(band, y)) return;
  map_Row(img, y)[x] = color;
}

// A text of glyphs with its top-left corner at (x, y), on a dark box one pixel wider all round.
void Label(const MAP_BAND& band, int x, int y, const char* text) {
  const int n = static_cast<int>(std::strlen(text));
  for (int yy = y - 1; yy <= y + 5; ++yy)
    for (int xx = x - 1; xx < x + 4 * n; ++xx) Put(band, xx, yy, kLabelPaper);
  for (int k = 0; k < n; ++k) {
    const GLYPH* g = nullptr;
    for (const GLYPH& cand : kGlyphs)
      if (cand.ch == text[k]) g = &cand;
    if (!g) continue;
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 3; ++c)
        if (g->rows[r] & (4 >> c)) Put(band, x + 4 * k + c, y + r, kLabelInk);
  }
}

// A tint as three tables, one per channel: the channel moved kTintEighths of the way toward the
// side's colour (truncated toward the old value); the top byte is dropped.
struct TINT {
  uint8_t to[3][256];
};

void TintOf(uint32_t c, TINT* out) {
  for (int ch = 0; ch < 3; ++ch) {
    const int b = static_cast<int>((c >> (8 * ch)) & 255);
    for (int a = 0; a < 256; ++a) out->to[ch][a] = static_cast<uint8_t>(a + (b - a) * kTintEighths / 8);
  }
}

uint32_t Tinted(uint32_t p, const TINT& t) {
  return uint32_t{t.to[0][p & 255]} | uint32_t{t.to[1][(p >> 8) & 255]} << 8 |
         uint32_t{t.to[2][(p >> 16) & 255]} << 16;
}

// The unwrapped cell (row or column) a pixel shows: the one of the plane's cell `wrapped` next
// to `near` (the cell a float position suggests).
int Unwrapped(int wrapped, int near) {
  const int d =
      ((wrapped - near) % TERRAIN_SIZE + TERRAIN_SIZE + TERRAIN_SIZE / 2) % TERRAIN_SIZE -
      TERRAIN_SIZE / 2;
  return near + d;
}

// The cells a band's pixels show, as runs of neighbouring pixels on one cell: run[p] is the run
// of pixel p, cell[run] its unwrapped cell.
struct CELL_RUNS {
  std::vector<int> run, cell;
  void Add(int pixel_cell) {
    if (cell.empty() || cell.back() != pixel_cell) cell.push_back(pixel_cell);
    run.push_back(static_cast<int>(cell.size()) - 1);
  }
};

// Observers per pass: one bit each in a cell's word.
constexpr size_t kPassObservers = 32;

// The tint of observers [first, end) over the band: which of them see each cell the band shows
// is gathered once per cell, then each pixel gets their tints in order.
void TintPass(const MAP_BAND& band, const std::vector<MAP_SIGHT_OBSERVER>& observers,
              size_t first, size_t end, const CELL_RUNS& cols, const CELL_RUNS& rows) {
  const size_t width = cols.cell.size();
  std::vector<uint32_t> seen(width * rows.cell.size(), 0);
  std::vector<TINT> tints(end - first);
  bool any = false;
  for (size_t k = first; k < end; ++k) {
    const MAP_SIGHT_OBSERVER& ob = observers[k];
    if (ob.index < 0 || ob.mask.cells.empty()) continue;
    TintOf(ob.color, &tints[k - first]);
    const int R = ob.o.range;
    const int oc = ob.o.x >> 8, orow = -(ob.o.y >> 8);
    // The runs of columns within the range (looked at one by one between the first and last).
    size_t qa = width, qb = 0;
    for (size_t q = 0; q < width; ++q)
      if (std::abs(cols.cell[q] - oc) <= R) {
        qa = std::min(qa, q);
        qb = q;
      }
    if (qa > qb) continue;
    const uint32_t bit = 1u << (k - first);
    for (size_t u = 0; u < rows.cell.size(); ++u) {
      if (std::abs(rows.cell[u] - orow) > R) continue;
      const uint8_t* mrow =
          ob.mask.cells.data() + static_cast<size_t>(rows.cell[u] & kMask) * TERRAIN_SIZE;
      uint32_t* out = seen.data() + u * width;
      for (size_t q = qa; q <= qb; ++q) {
        const int c = cols.cell[q];
        if (std::abs(c - oc) <= R && mrow[c & kMask]) {
          out[q] |= bit;
          any = true;
        }
      }
    }
  }
  if (!any) return;
  MAP_IMAGE& img = *band.image;
  for (int r = band.first_row; r < band.end_row; ++r) {
    const uint32_t* in = seen.data() + static_cast<size_t>(rows.run[r - band.first_row]) * width;
    uint32_t* row = map_Row(img, r);
    for (int c = 0; c < img.width; ++c) {
      uint32_t bits = in[cols.run[c]];
      if (!bits) continue;
      uint32_t p = row[c];
      for (; bits; bits &= bits - 1) p = Tinted(p, tints[std::countr_zero(bits)]);
      row[c] = p;
    }
  }
}

// The range edge: an arc across the sector and its two sides, or a whole circle.
void Edges(const MAP_BAND& band, const PROJ& p, const MAP_SIGHT_OBSERVER& ob) {
  const SIGHT_OBSERVER& o = ob.o;
  const float R = static_cast<float>(o.range) * 256.0f;
  const float x0 = static_cast<float>(o.x), y0 = static_cast<float>(o.y);
  const bool all = o.all_around || o.fov <= 0 || o.fov >= 360;
  const double from = all ? 0.0 : o.facing - o.fov / 2.0;
  const double span = all ? 360.0 : o.fov;
  const int segments = std::max(1, static_cast<int>(std::ceil(span / kArcStepDegrees)));
  auto at = [&](double heading, float* X, float* Y) {
    const double h = heading * kPi / 180.0;
    *X = x0 + R * static_cast<float>(std::sin(h));
    *Y = y0 + R * static_cast<float>(std::cos(h));
  };
  float ax, ay;
  at(from, &ax, &ay);
  if (!all) map_LineF(band, p, x0, y0, ax, ay, ob.color);
  for (int k = 1; k <= segments; ++k) {
    float bx, by;
    at(from + span * k / segments, &bx, &by);
    map_LineF(band, p, ax, ay, bx, by, ob.color);
    ax = bx;
    ay = by;
  }
  if (!all) map_LineF(band, p, ax, ay, x0, y0, ob.color);
}

void DistanceLabel(const MAP_BAND& band, const PROJ& p, float x, float y, double metres) {
  char text[32];
  map_SightDistanceText(metres, text, sizeof text);
  // "12.3 m" is drawn without its blank: the font has no space.
  std::string packed;
  for (const char* c = text; *c; ++c)
    if (*c != ' ') packed += *c;
  Label(band, map_PX(p, x) + 3, map_PY(p, y) - 7, packed.c_str());
}

// The point k of n of the line from (ax, ay) by (dx, dy), as the sight walk takes it.
float Along(int32_t a, int32_t d, int k, int n) {
  return static_cast<float>(a + static_cast<int64_t>(d) * k / n);
}

void Ruler(const MAP_BAND& band, const PROJ& p, const MAP_SIGHT_RULER& r, const uint32_t* e) {
  const int32_t dx = r.bx - r.ax, dy = r.by - r.ay;
  const float ax = static_cast<float>(r.ax), ay = static_cast<float>(r.ay);
  const float bx = static_cast<float>(r.bx), by = static_cast<float>(r.by);
  if (r.blocked == 0) {
    map_LineF(band, p, ax, ay, bx, by, kClear);
  } else {
    const float kx = Along(r.ax, dx, r.blocked, r.steps), ky = Along(r.ay, dy, r.blocked, r.steps);
    map_LineF(band, p, ax, ay, kx, ky, kClear);
    map_LineF(band, p, kx, ky, bx, by, kBlocked);
  }
  const double metres = std::sqrt(double(dx) * dx + double(dy) * dy) / 256.0;
  DistanceLabel(band, p, bx, by, metres);

  // The profile, in the image's lower left corner: the ground along the line, the sight line,
  // the blocking point.
  MAP_IMAGE& img = *band.image;
  const int left = kProfileInset, top = img.height - kProfileInset - kProfileH;
  if (top < 0 || img.width < left + kProfileW) return;
  std::vector<int64_t> ground(kProfileW);
  int64_t lo = std::min(r.eye, r.target), hi = std::max(r.eye, r.target);
  for (int c = 0; c < kProfileW; ++c) {
    const int32_t x = static_cast<int32_t>(r.ax + int64_t{dx} * c / (kProfileW - 1));
    const int32_t y = static_cast<int32_t>(r.ay + int64_t{dy} * c / (kProfileW - 1));
    ground[c] = terrain_GroundHeight(e, x, y);
    lo = std::min(lo, ground[c]);
    hi = std::max(hi, ground[c]);
  }
  hi = std::max(hi, lo + 256);  // at least a metre high
  auto row_of = [&](int64_t z) {
    return top + kProfileH - 1 - static_cast<int>((z - lo) * (kProfileH - 1) / (hi - lo));
  };
  for (int y = top; y < top + kProfileH; ++y)
    for (int x = left; x < left + kProfileW; ++x) Put(band, x, y, kProfilePaper);
  for (int c = 0; c < kProfileW; ++c)
    for (int y = row_of(ground[c]); y < top + kProfileH; ++y) Put(band, left + c, y, kProfileGround);
  const int cut = r.blocked == 0 ? kProfileW - 1
                                 : static_cast<int>(int64_t{r.blocked} * (kProfileW - 1) / r.steps);
  map_DrawBandLine(band, left, row_of(r.eye),
                   left + cut,
                   row_of(r.eye + (r.target - r.eye) * cut / (kProfileW - 1)), kClear);
  if (r.blocked != 0) {
    map_DrawBandLine(band, left + cut, row_of(r.eye + (r.target - r.eye) * cut / (kProfileW - 1)),
                     left + kProfileW - 1, row_of(r.target), kBlocked);
    const int y = row_of(ground[cut]);
    for (int d = -2; d <= 2; ++d) {
      Put(band, left + cut + d, y, kBlocked);
      Put(band, left + cut, y + d, kBlocked);
    }
  }
}

}  // namespace

MAP_SIGHT& map_Sight() { return g_sight; }

uint32_t map_SightColor(int team) {
  return team >= 0 && team < COLOR_TEAM_COUNT ? COLOR_TEAMS[team] : COLOR_TEAM_OTHER;
}

MAP_SIGHT_OBSERVER map_SightObserver(const SIGHT_TERRAIN& t, const MISSION& page, int index,
                                     int stride) {
  MAP_SIGHT_OBSERVER ob;
  if (index < 0 || index >= page.item_count || index >= MIS_MAX_ITEMS) return ob;
  const MIS_ITEM& it = page.items[index];
  ob.index = index;
  ob.o = sight_ObserverOf(page, it, SIGHT_RANGE_DEFAULT, SIGHT_TARGET_DEFAULT, false);
  ob.color = map_SightColor(it.team);
  sight_ComputeMask(t, ob.o, stride, ob.mask);
  if (stride <= 1) ob.seen = sight_SeenBy(t, page, index, ob.o);
  return ob;
}

MAP_SIGHT_RULER map_SightRuler(const uint32_t* e, int32_t ax, int32_t ay, int64_t eye, int32_t bx,
                               int32_t by, int32_t target_height) {
  MAP_SIGHT_RULER r;
  r.on = true;
  r.ax = ax;
  r.ay = ay;
  r.eye = eye;
  r.bx = bx;
  r.by = by;
  r.target = int64_t{terrain_GroundHeight(e, bx, by)} + target_height;
  r.blocked = sight_FirstBlocked(e, ax, ay, eye, bx - ax, by - ay, r.target, &r.steps);
  return r;
}

void map_DrawSightTint(const MAP_BAND& band, const MAP_SIGHT& sight) {
  if (sight.observers.empty()) return;
  const VIEW_TRANSFORM& t = view_Transform();
  const MAP_CELL_STEPPING cs = map_CellStepping(t);
  MAP_IMAGE& img = *band.image;
  if (img.width <= 0 || band.first_row >= band.end_row) return;
  CELL_RUNS cols, rows;
  cols.run.reserve(static_cast<size_t>(img.width));
  for (int c = 0; c < img.width; ++c) {
    const int wrapped = static_cast<int>(((cs.x_start + static_cast<uint32_t>(c) * cs.step) >> 16) &
                                         kMask);
    const double wx = t.center[0] + (c - t.half_width + 0.5) / t.zoom;
    cols.Add(Unwrapped(wrapped, static_cast<int>(std::floor(wx / 256.0))));
  }
  for (int r = band.first_row; r < band.end_row; ++r) {
    const int wrapped = static_cast<int>(((cs.y_start + static_cast<uint32_t>(r) * cs.step) >> 16) &
                                         kMask);
    const double wy = t.center[1] - (r - t.half_height + 0.5) / t.zoom;
    rows.Add(Unwrapped(wrapped, -static_cast<int>(std::floor(wy / 256.0))));
  }
  for (size_t first = 0; first < sight.observers.size(); first += kPassObservers)
    TintPass(band, sight.observers, first,
             std::min(sight.observers.size(), first + kPassObservers), cols, rows);
}

void map_DrawSightLines(const MAP_BAND& band, const MAP_SIGHT& sight, const uint32_t* elevation) {
  const PROJ p = map_ProjOf(view_Transform());
  for (const MAP_SIGHT_OBSERVER& ob : sight.observers) {
    if (ob.index < 0) continue;
    Edges(band, p, ob);
    const float x0 = static_cast<float>(ob.o.x), y0 = static_cast<float>(ob.o.y);
    for (const SIGHT_SEEN& s : ob.seen) {
      const float x1 = x0 + static_cast<float>(s.dx), y1 = y0 + static_cast<float>(s.dy);
      map_LineF(band, p, x0, y0, x1, y1, ob.color);
      DistanceLabel(band, p, (x0 + x1) / 2, (y0 + y1) / 2, s.distance);
    }
  }
  if (sight.ruler.on) Ruler(band, p, sight.ruler, elevation);
}

void map_SightDistanceText(double metres, char* out, int size) {
  std::snprintf(out, static_cast<size_t>(size), "%.1f m", metres);
}
