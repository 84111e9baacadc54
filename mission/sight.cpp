// sight.cpp -- line of sight over the terrain.
//
// Exact and fast: every line is judged by its own points, but a stretch of points whose lowest
// height lies above the highest ground of the blocks it crosses is passed over unlooked at (the
// bilinear ground of a point never rises above the highest of the four values it blends, so
// such points are all clear; the answer is the one the walk of every point gives). A line is
// walked from its target back toward the eye, where a blocked line is usually found soonest,
// first in stretches of 64 points against 64 x 64 blocks, then of 8 against 8 x 8 blocks, then
// point by point. The cells of a mask are cut into bands of rows on the pool's threads; masks
// made together go one observer a thread when there are enough of them.
#include "mission/sight.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/parallel.h"
#include "gamedata/items.h"
#include "gamedata/terrain.h"
#include "mission/mission.h"

namespace {

constexpr int kMask = TERRAIN_SIZE - 1;
constexpr int kRepeat = TERRAIN_SIZE * 256;  // world units of one repetition
constexpr int kFine = 8, kFineShift = 3, kFineBlocks = TERRAIN_SIZE / kFine;
constexpr int kCoarse = 64, kCoarseShift = 6, kCoarseBlocks = TERRAIN_SIZE / kCoarse;
// The blend's products are cut to 32 bits, so it stays between the values it blends only while
// neighbouring values differ by less than this (and the doubled values fit an int); a block
// where they may differ more gets no bound (each of its points is looked at).
constexpr uint32_t kBlendSpread = 16384;
constexpr uint32_t kBlendLimit = 1u << 29;
constexpr int64_t kNoBound = INT64_MAX;
constexpr double kPi = 3.14159265358979323846;

int64_t At(int64_t base, int64_t delta, int k, int n) { return base + delta * k / n; }

using BOUND = SIGHT_BLOCK_BOUND;

// The bounds of the blocks (of 1 << shift cells, per_side a side) that the cells from the point
// (xa, ya) to the point (xb, yb) reach: the highest hi and the lowest lo.
BOUND BoundOver(const std::vector<BOUND>& blocks, int shift, int per_side, int32_t xa, int32_t ya,
                int32_t xb, int32_t yb) {
  const int ca = xa >> 8, cb = xb >> 8;
  const int ra = -(ya >> 8), rb = -(yb >> 8);
  const int c0 = std::min(ca, cb) >> shift, c1 = std::max(ca, cb) >> shift;
  const int r0 = std::min(ra, rb) >> shift, r1 = std::max(ra, rb) >> shift;
  const int m = per_side - 1;
  BOUND out{INT64_MIN, INT64_MAX};
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      const BOUND& b = blocks[(r & m) * per_side + (c & m)];
      out.hi = std::max(out.hi, b.hi);
      out.lo = std::min(out.lo, b.lo);
    }
  return out;
}

// trunc(d * k / n) for k going down one at a time, without a division per step.
struct STEPPER {
  int64_t q, r, dq, dr, n;
  bool neg;
  STEPPER(int64_t d, int k, int steps) : n(steps), neg(d < 0) {
    const int64_t a = neg ? -d : d;
    q = a * k / n;
    r = a * k % n;
    dq = a / n;
    dr = a % n;
  }
  int64_t Value() const { return neg ? -q : q; }
  void Down() {
    q -= dq;
    r -= dr;
    if (r < 0) {
      r += n;
      --q;
    }
  }
};

struct LINE {
  int32_t x, y;
  int64_t eye;
  int32_t dx, dy;
  int64_t dz;
  int n;
  int32_t X(int k) const { return static_cast<int32_t>(At(x, dx, k, n)); }
  int32_t Y(int k) const { return static_cast<int32_t>(At(y, dy, k, n)); }
  int64_t Z(int k) const { return At(eye, dz, k, n); }
};

// Looks at points ka ... kb one by one, from kb down: the first that is not above the ground,
// or 0 when all are.
int PointsBlocked(const uint32_t* e, const LINE& l, int ka, int kb) {
  STEPPER sx(l.dx, kb, l.n), sy(l.dy, kb, l.n), sz(l.dz, kb, l.n);
  for (int k = kb; k >= ka; --k) {
    const int32_t px = static_cast<int32_t>(l.x + sx.Value());
    const int32_t py = static_cast<int32_t>(l.y + sy.Value());
    if (l.eye + sz.Value() <= terrain_GroundHeight(e, px, py)) return k;
    sx.Down();
    sy.Down();
    sz.Down();
  }
  return 0;
}

enum CHUNK : uint8_t { CHUNK_CLEAR, CHUNK_BLOCKED, CHUNK_OPEN };

// What the bounds say of points lo ... hi: all clear, all blocked, or either.
CHUNK Judge(const std::vector<BOUND>& blocks, int shift, int per_side, const LINE& l, int lo,
            int hi) {
  const int64_t za = l.Z(lo), zb = l.Z(hi);
  const BOUND b = BoundOver(blocks, shift, per_side, l.X(lo), l.Y(lo), l.X(hi), l.Y(hi));
  if (std::min(za, zb) > b.hi) return CHUNK_CLEAR;
  if (std::max(za, zb) <= b.lo) return CHUNK_BLOCKED;
  return CHUNK_OPEN;
}

// Points ka ... kb in stretches of size against blocks of that size, first all judged (a blocked
// stretch ends it at once), then the open ones walked by the next level (or point by point).
// Each returns a point that is not above the ground (any one: a line is blocked by one), or 0.
constexpr int kMaxChunks = 128;

int FineBlocked(const SIGHT_TERRAIN& t, const LINE& l, int ka, int kb) {
  CHUNK judged[kMaxChunks];
  int count = 0;
  for (int hi = kb; hi >= ka; hi -= kFine) {
    const int lo = std::max(ka, hi - kFine + 1);
    judged[count] = Judge(t.block8, kFineShift, kFineBlocks, l, lo, hi);
    if (judged[count++] == CHUNK_BLOCKED) return lo;
  }
  for (int k = 0, hi = kb; k < count; ++k, hi -= kFine)
    if (judged[k] == CHUNK_OPEN)
      if (const int b = PointsBlocked(t.elevation, l, std::max(ka, hi - kFine + 1), hi)) return b;
  return 0;
}

int Blocked(const SIGHT_TERRAIN& t, const LINE& l) {
  if (l.n <= 1) return 0;
  if (t.block8.empty() || l.n > kMaxChunks * kCoarse)
    return PointsBlocked(t.elevation, l, 1, l.n - 1);
  CHUNK judged[kMaxChunks];
  int count = 0;
  for (int hi = l.n - 1; hi >= 1; hi -= kCoarse) {
    const int lo = std::max(1, hi - kCoarse + 1);
    judged[count] = Judge(t.block64, kCoarseShift, kCoarseBlocks, l, lo, hi);
    if (judged[count++] == CHUNK_BLOCKED) return lo;
  }
  for (int k = 0, hi = l.n - 1; k < count; ++k, hi -= kCoarse)
    if (judged[k] == CHUNK_OPEN)
      if (const int b = FineBlocked(t, l, std::max(1, hi - kCoarse + 1), hi)) return b;
  return 0;
}

// Neighbouring lines are mostly blocked by the same ground: *hint is where the last blocked line
// met it (a fraction of the line, 16.16; -1 none). The points about there are looked at first;
// one of them not above the ground decides, as any point does. A full walk follows otherwise.
constexpr int kHintReach = 2;

bool HintBlocks(const SIGHT_TERRAIN& t, const LINE& l, int hint) {
  if (hint < 0) return false;
  const int k0 = static_cast<int>((int64_t{hint} * l.n) >> 16);
  const int ka = std::max(1, k0 - kHintReach), kb = std::min(l.n - 1, k0 + kHintReach);
  return ka <= kb && PointsBlocked(t.elevation, l, ka, kb) != 0;
}

// hint: the last line's, then other (the line one row before), both updated.
bool ClearHinted(const SIGHT_TERRAIN& t, const LINE& l, int* hint, int* other) {
  if (l.n <= 1) return true;
  if (HintBlocks(t, l, *hint) || HintBlocks(t, l, *other)) return false;
  const int b = Blocked(t, l);
  if (b == 0) return true;
  *hint = *other = static_cast<int>((int64_t{b} << 16) / l.n);
  return false;
}

// The line from o's eye to the cell centre at (dx, dy) from o, target_height above the ground.
bool CellClear(const SIGHT_TERRAIN& t, const SIGHT_OBSERVER& o, int32_t dx, int32_t dy,
               int* hint, int* other) {
  const int64_t tz =
      int64_t{terrain_GroundHeight(t.elevation, o.x + dx, o.y + dy)} + o.target_height;
  const LINE l{o.x, o.y, o.eye, dx, dy, tz - o.eye, sight_Steps(dx, dy)};
  return ClearHinted(t, l, hint, other);
}

// The sector as a direction and the cosine of its half angle (none: all around).
struct SECTOR {
  bool all;
  double fx, fy, cos_half;
};

SECTOR SectorOf(const SIGHT_OBSERVER& o) {
  SECTOR s{};
  s.all = o.all_around || o.fov <= 0 || o.fov >= 360;
  const double h = o.facing * kPi / 180.0;
  s.fx = std::sin(h);
  s.fy = std::cos(h);
  s.cos_half = std::cos(o.fov * 0.5 * kPi / 180.0);
  return s;
}

// dot >= |d| cos(half), squared to keep the square root out of the loop over cells.
bool InSector(const SECTOR& s, int64_t dx, int64_t dy) {
  if (s.all || (dx == 0 && dy == 0)) return true;
  const double x = static_cast<double>(dx), y = static_cast<double>(dy);
  const double dot = x * s.fx + y * s.fy;
  const double bound = (x * x + y * y) * s.cos_half * s.cos_half;
  if (s.cos_half >= 0) return dot >= 0 && dot * dot >= bound;
  return dot >= 0 || dot * dot <= bound;
}

int32_t ClampRange(int range) { return std::clamp(range, SIGHT_RANGE_MIN, SIGHT_RANGE_MAX); }

}  // namespace

// ---- observers ----

bool sight_IsObserverKind(int kind) { return kind == ITEM_KIND_PERSON || kind == ITEM_KIND_VEHICLE; }

int64_t sight_EyeOf(const uint32_t* e, const MIS_ITEM& it) {
  return int64_t{terrain_GroundHeight(e, it.position.x, it.position.y)} + it.position.z +
         SIGHT_EYE_HEIGHT;
}

SIGHT_OBSERVER sight_ObserverOf(const MISSION& page, const MIS_ITEM& it, int range,
                                int32_t target_height, bool all_around) {
  SIGHT_OBSERVER o;
  o.x = it.position.x;
  o.y = it.position.y;
  o.eye = sight_EyeOf(mission_ElevationPlane(page), it);
  o.facing = it.facing;
  o.fov = it.fov;
  o.team = it.team;
  o.range = ClampRange(range);
  o.target_height = target_height;
  o.all_around = all_around;
  return o;
}

// ---- geometry ----

int32_t sight_Nearest(int64_t d) {
  const int64_t r = ((d % kRepeat) + kRepeat + kRepeat / 2) % kRepeat - kRepeat / 2;
  return static_cast<int32_t>(r);
}

bool sight_InRange(int range, int64_t dx, int64_t dy) {
  const int64_t r = int64_t{ClampRange(range)} * 256;
  return dx * dx + dy * dy <= r * r;
}

bool sight_InSector(const SIGHT_OBSERVER& o, int64_t dx, int64_t dy) {
  return InSector(SectorOf(o), dx, dy);
}

int sight_Steps(int64_t dx, int64_t dy) {
  const double len = std::sqrt(static_cast<double>(dx * dx + dy * dy));
  return std::max(1, static_cast<int>(std::ceil(len / 256.0)));
}

// ---- computing ----

void sight_PrepareTerrain(const uint32_t* e, SIGHT_TERRAIN& t) {
  t.elevation = e;
  t.block8.clear();
  t.block64.clear();
  if (!e) return;
  // A point whose blend starts at cell (r, c) reads rows r - 1 and r, columns c and c + 1.
  t.block8.assign(static_cast<size_t>(kFineBlocks) * kFineBlocks, BOUND{});
  parallel_Run(kFineBlocks, [&](int br) {
    for (int bc = 0; bc < kFineBlocks; ++bc) {
      uint32_t hi = 0, lo = UINT32_MAX;
      for (int r = br * kFine - 1; r < (br + 1) * kFine; ++r)
        for (int c = bc * kFine; c <= (bc + 1) * kFine; ++c) {
          const uint32_t v = e[(r & kMask) * TERRAIN_SIZE + (c & kMask)];
          hi = std::max(hi, v);
          lo = std::min(lo, v);
        }
      const bool bounded = hi < kBlendLimit && hi - lo < kBlendSpread;
      t.block8[br * kFineBlocks + bc] =
          bounded ? BOUND{static_cast<int32_t>(hi * 2u) >> 2, static_cast<int32_t>(lo * 2u) >> 2}
                  : BOUND{kNoBound, INT64_MIN};
    }
  });
  t.block64.assign(static_cast<size_t>(kCoarseBlocks) * kCoarseBlocks, BOUND{});
  constexpr int kPer = kCoarse / kFine;
  for (int br = 0; br < kCoarseBlocks; ++br)
    for (int bc = 0; bc < kCoarseBlocks; ++bc) {
      BOUND b{INT64_MIN, INT64_MAX};
      for (int r = 0; r < kPer; ++r)
        for (int c = 0; c < kPer; ++c) {
          const BOUND& f = t.block8[(br * kPer + r) * kFineBlocks + bc * kPer + c];
          b.hi = std::max(b.hi, f.hi);
          b.lo = std::min(b.lo, f.lo);
        }
      t.block64[br * kCoarseBlocks + bc] = b;
    }
}

bool sight_LineClear(const SIGHT_TERRAIN& t, int32_t x, int32_t y, int64_t eye, int32_t dx,
                     int32_t dy, int64_t tz) {
  const LINE l{x, y, eye, dx, dy, tz - eye, sight_Steps(dx, dy)};
  return Blocked(t, l) == 0;
}

int sight_FirstBlocked(const uint32_t* e, int32_t x, int32_t y, int64_t eye, int32_t dx,
                       int32_t dy, int64_t tz, int* steps) {
  const LINE l{x, y, eye, dx, dy, tz - eye, sight_Steps(dx, dy)};
  if (steps) *steps = l.n;
  for (int k = 1; k < l.n; ++k)
    if (l.Z(k) <= terrain_GroundHeight(e, l.X(k), l.Y(k))) return k;
  return 0;
}

namespace {

// What the squares of one observer's mask share: the stride, the range, the sector and the
// observer's cell; squares of s rows are counted from the first multiple of s at or below -R.
struct MASK_PLAN {
  int s, R;
  SECTOR sector;
  int oc, orow;
  int first, squares;
};

MASK_PLAN PlanOf(const SIGHT_OBSERVER& o, int stride) {
  MASK_PLAN m{};
  m.s = std::max(1, stride);
  m.R = ClampRange(o.range);
  m.sector = SectorOf(o);
  m.oc = o.x >> 8;
  m.orow = -(o.y >> 8);
  m.first = -m.R - ((-m.R) % m.s + m.s) % m.s;
  m.squares = (m.R - m.first) / m.s + 1;
  return m;
}

// Sets the cells of row from column oc + ja to oc + jb (wrapping): jb - ja < TERRAIN_SIZE.
void FillSpan(uint8_t* row, int oc, int ja, int jb) {
  const int start = (oc + ja) & kMask, len = jb - ja + 1;
  const int head = std::min(len, TERRAIN_SIZE - start);
  std::memset(row + start, 1, static_cast<size_t>(head));
  if (len > head) std::memset(row, 1, static_cast<size_t>(len - head));
}

// Fills the rows of squares q0 ... q1 - 1 of o's mask into cells (zero before); the cells set.
int FillSquares(const SIGHT_TERRAIN& t, const SIGHT_OBSERVER& o, const MASK_PLAN& m, int q0,
                int q1, uint8_t* cells) {
  const int s = m.s, R = m.R;
  // Cells by their offset (i rows south, j columns east) from the observer's cell.
  auto offset = [&](int i, int j, int32_t* dx, int32_t* dy) {
    *dx = 256 * (m.oc + j) + 128 - o.x;
    *dy = 128 - 256 * (m.orow + i) - o.y;
  };
  auto inside = [&](int i, int j) {
    int32_t dx, dy;
    offset(i, j, &dx, &dy);
    return sight_InRange(R, dx, dy) && InSector(m.sector, dx, dy);
  };
  int count = 0;
  std::vector<uint8_t> rep(static_cast<size_t>(2 * R / s + 3), 0);
  // The blocking points of the row before, by column (hints only).
  std::vector<int> above(static_cast<size_t>(2 * R + s + 3), -1);
  for (int q = q0; q < q1; ++q) {
    const int i0 = m.first + q * s;
    int hint = -1;
    if (s > 1)
      for (int j0 = m.first, k = 0; j0 <= R; j0 += s, ++k) {
        int32_t dx, dy;
        offset(i0, j0, &dx, &dy);
        rep[k] = CellClear(t, o, dx, dy, &hint, &above[k]) ? 1 : 0;
        // A square whose corner cells lie inside the range and a sector of at most 180
        // degrees (both convex) lies inside whole: its cells need no test of their own.
        bool whole = rep[k] != 0;
        for (int corner = 0; corner < 4 && whole; ++corner) {
          offset(i0 + (corner & 1) * (s - 1), j0 + (corner >> 1) * (s - 1), &dx, &dy);
          whole = sight_InRange(R, dx, dy) &&
                  (m.sector.all || (o.fov <= 180 && InSector(m.sector, dx, dy)));
        }
        if (whole) rep[k] = 2;
      }
    for (int i = std::max(i0, -R); i < i0 + s && i <= R; ++i) {
      uint8_t* row = cells + static_cast<size_t>((m.orow + i) & kMask) * TERRAIN_SIZE;
      // Only the columns the range can reach in this row (then tested exactly).
      const int far = std::max(0, std::abs(i) - 1);
      const int reach = std::min(
          R, static_cast<int>(std::sqrt(static_cast<double>(R) * R - double(far) * far)) + 1);
      if (s == 1) {
        for (int j = -reach; j <= reach; ++j) {
          int32_t dx, dy;
          offset(i, j, &dx, &dy);
          if (!sight_InRange(R, dx, dy) || !InSector(m.sector, dx, dy)) continue;
          if (!CellClear(t, o, dx, dy, &hint, &above[j + R])) continue;
          row[(m.oc + j) & kMask] = 1;
          ++count;
        }
        continue;
      }
      // The quick mask: square by square, a whole seen square as one span of cells.
      for (int k = (-reach - m.first) / s; k <= (reach - m.first) / s; ++k) {
        if (rep[k] == 0) continue;
        const int ja = std::max(-reach, m.first + k * s);
        const int jb = std::min(reach, m.first + k * s + s - 1);
        if (rep[k] == 2) {
          FillSpan(row, m.oc, ja, jb);
          count += jb - ja + 1;
          continue;
        }
        for (int j = ja; j <= jb; ++j)
          if (inside(i, j)) {
            row[(m.oc + j) & kMask] = 1;
            ++count;
          }
      }
    }
  }
  return count;
}

}  // namespace

void sight_ComputeMask(const SIGHT_TERRAIN& t, const SIGHT_OBSERVER& o, int stride,
                       SIGHT_MASK& mask) {
  mask.cells.assign(TERRAIN_CELLS, 0);
  const MASK_PLAN m = PlanOf(o, stride);
  // Parts take whole squares, so no row is written by two.
  const int parts = std::min(m.squares, parallel_Threads() * 4);
  std::vector<int> counts(static_cast<size_t>(parts), 0);
  parallel_Run(parts, [&](int part) {
    counts[part] = FillSquares(t, o, m, m.squares * part / parts, m.squares * (part + 1) / parts,
                               mask.cells.data());
  });
  mask.visible = 0;
  for (int c : counts) mask.visible += c;
}

void sight_ComputeMasks(const SIGHT_TERRAIN& t, std::span<const SIGHT_OBSERVER> observers,
                        int stride, std::span<SIGHT_MASK> masks) {
  const int n = static_cast<int>(std::min(observers.size(), masks.size()));
  if (n < parallel_Threads()) {
    for (int k = 0; k < n; ++k) sight_ComputeMask(t, observers[k], stride, masks[k]);
    return;
  }
  parallel_Run(n, [&](int k) {
    SIGHT_MASK& mask = masks[k];
    mask.cells.assign(TERRAIN_CELLS, 0);
    const MASK_PLAN m = PlanOf(observers[k], stride);
    mask.visible = FillSquares(t, observers[k], m, 0, m.squares, mask.cells.data());
  });
}

namespace {

void Nearest(std::vector<SIGHT_SEEN>& seen) {
  std::stable_sort(seen.begin(), seen.end(),
                   [](const SIGHT_SEEN& a, const SIGHT_SEEN& b) { return a.distance < b.distance; });
}

double Metres(int32_t dx, int32_t dy) {
  return std::sqrt(static_cast<double>(int64_t{dx} * dx + int64_t{dy} * dy)) / 256.0;
}

// True when o (of item index `from`) sees item `to` of page, with the offset to it.
bool Sees(const SIGHT_TERRAIN& t, const MISSION& page, int from, const SIGHT_OBSERVER& o,
          const SECTOR& sector, int to, int32_t* dx, int32_t* dy) {
  const MIS_ITEM& it = page.items[to];
  if (to == from || !sight_IsObserverKind(it.kind) || it.team == 0 || it.team == o.team)
    return false;
  *dx = sight_Nearest(int64_t{it.position.x} - o.x);
  *dy = sight_Nearest(int64_t{it.position.y} - o.y);
  if (!sight_InRange(o.range, *dx, *dy) || !InSector(sector, *dx, *dy)) return false;
  return sight_LineClear(t, o.x, o.y, o.eye, *dx, *dy, sight_EyeOf(t.elevation, it));
}

}  // namespace

std::vector<SIGHT_SEEN> sight_SeersOf(const SIGHT_TERRAIN& t, const MISSION& page, int index,
                                      int range) {
  std::vector<SIGHT_SEEN> seers;
  const int n = std::clamp(page.item_count, 0, MIS_MAX_ITEMS);
  if (index < 0 || index >= n) return seers;
  for (int i = 0; i < n; ++i) {
    const MIS_ITEM& it = page.items[i];
    if (i == index || !sight_IsObserverKind(it.kind)) continue;
    const SIGHT_OBSERVER o = sight_ObserverOf(page, it, range, SIGHT_TARGET_DEFAULT, false);
    int32_t dx, dy;
    if (Sees(t, page, i, o, SectorOf(o), index, &dx, &dy))
      seers.push_back(SIGHT_SEEN{i, it.id, dx, dy, Metres(dx, dy)});
  }
  Nearest(seers);
  return seers;
}

std::vector<SIGHT_SEEN> sight_SeenBy(const SIGHT_TERRAIN& t, const MISSION& page, int observer,
                                     const SIGHT_OBSERVER& o) {
  std::vector<SIGHT_SEEN> seen;
  const SECTOR sector = SectorOf(o);
  const int n = std::clamp(page.item_count, 0, MIS_MAX_ITEMS);
  for (int i = 0; i < n; ++i) {
    int32_t dx, dy;
    if (Sees(t, page, observer, o, sector, i, &dx, &dy))
      seen.push_back(SIGHT_SEEN{i, page.items[i].id, dx, dy, Metres(dx, dy)});
  }
  Nearest(seen);
  return seen;
}
