// sight.h -- line of sight over a page's terrain: which terrain cells a person or a vehicle sees
// within its range and sector, and which people and vehicles of other sides it sees. Only reads
// the page; the results are plain records the map, the pictures and missiontool show.
//
// The rule, exactly: the eye is 435 units (1.7 m) above the observer (ground at its x, y, plus
// its z, plus 435). A cell (row r, column c) stands for the world point x = 256c + 128,
// y = 128 - 256r, taken at its repetition nearest the observer, target_height above the ground
// there (another item: its own eye). The line to it is clear when, for each of the n - 1 points
// k = 1 ... n - 1 with n = ceil(horizontal length / 1 m) (at least 1), the line's height at
// k/n is above the ground there (positions and heights as eye + delta * k / n, truncated toward
// zero). The ground is terrain_GroundHeight, the rule the panes show.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct MISSION;
struct MIS_ITEM;

// ==== limits and defaults ====

constexpr int32_t SIGHT_EYE_HEIGHT = 435;      // 1.7 m above the position
constexpr int SIGHT_RANGE_DEFAULT = 300;       // metres
constexpr int SIGHT_RANGE_MIN = 1;             // metres
constexpr int SIGHT_RANGE_MAX = 511;           // metres; the planes repeat every 1,024 m
constexpr int32_t SIGHT_TARGET_DEFAULT = 435;  // a standing person's eye, world units
constexpr int SIGHT_MAX_OBSERVERS = 32;        // observers the map shows at once
constexpr int SIGHT_COARSE_STRIDE = 4;   // cells per side of one test while dragging
constexpr int SIGHT_FEW_OBSERVERS = 4;   // more dragged at once: 8 cells a side
constexpr int SIGHT_SOME_OBSERVERS = 16;  // more: 16 cells a side

// ==== records ====

struct SIGHT_OBSERVER {
  int32_t x = 0, y = 0;  // position, world units
  int64_t eye = 0;       // eye height, world units
  int facing = 0;        // degrees clockwise from north
  int fov = 0;           // degrees; 0 or >= 360 (or below 0): all around
  int team = 0;
  int range = SIGHT_RANGE_DEFAULT;              // metres, SIGHT_RANGE_MIN ... SIGHT_RANGE_MAX
  int32_t target_height = SIGHT_TARGET_DEFAULT;  // above the ground, world units
  bool all_around = false;                       // ignore the sector
};

// Bounds of the ground over blocks of cells (8 x 8 and 64 x 64), with which a stretch of a line
// that stays above them is passed over, and one that stays below them ends the line, without
// looking at each of its points. Made once per terrain.
struct SIGHT_BLOCK_BOUND {
  int64_t hi, lo;  // no point whose ground blend starts in the block lies above hi or below lo
};
struct SIGHT_TERRAIN {
  const uint32_t* elevation = nullptr;  // TERRAIN_CELLS cells, or none (flat ground 0)
  std::vector<SIGHT_BLOCK_BOUND> block8, block64;
};

// Plane-aligned: cells[row * 1024 + column] is 1 for a cell the observer sees, else 0.
struct SIGHT_MASK {
  std::vector<uint8_t> cells;
  int visible = 0;  // cells that are 1
};

struct SIGHT_SEEN {
  int index = 0;           // item index in the page
  int id = 0;              // the item's id
  int32_t dx = 0, dy = 0;  // from the observer to the item's repetition nearest it
  double distance = 0;     // horizontal, metres
};

// ==== observers ====

// True for the kinds that see and are seen: people and vehicles.
bool sight_IsObserverKind(int kind);
// The observer of item it of page with the given range (clamped to the limits), target height
// and switch; its eye from the page's ground.
SIGHT_OBSERVER sight_ObserverOf(const MISSION& page, const MIS_ITEM& it, int range,
                                int32_t target_height, bool all_around);
// The eye height of item it over the elevation plane e.
int64_t sight_EyeOf(const uint32_t* e, const MIS_ITEM& it);

// ==== geometry ====

// The offset d (world units) taken at the repetition nearest 0: -131,072 ... 131,071.
int32_t sight_Nearest(int64_t d);
// True when the horizontal offset (dx, dy) lies within range metres.
bool sight_InRange(int range, int64_t dx, int64_t dy);
// True when (dx, dy) lies inside facing +- fov / 2 (or all around, or dx = dy = 0).
bool sight_InSector(const SIGHT_OBSERVER& o, int64_t dx, int64_t dy);
// The number of steps n of the line of horizontal offset (dx, dy): ceil(length / 256), >= 1.
int sight_Steps(int64_t dx, int64_t dy);

// ==== computing ====

// The stride of the quick masks while count observers are dragged at once.
inline int sight_QuickStride(int count) {
  return count > SIGHT_SOME_OBSERVERS  ? 4 * SIGHT_COARSE_STRIDE
         : count > SIGHT_FEW_OBSERVERS ? 2 * SIGHT_COARSE_STRIDE
                                       : SIGHT_COARSE_STRIDE;
}

// Fills t's bounds from the elevation plane (none: flat ground).
void sight_PrepareTerrain(const uint32_t* elevation, SIGHT_TERRAIN& t);
// True when the line from (x, y, eye) to (x + dx, y + dy, tz) is clear (the rule above).
bool sight_LineClear(const SIGHT_TERRAIN& t, int32_t x, int32_t y, int64_t eye, int32_t dx,
                     int32_t dy, int64_t tz);
// The first of the line's points (as sight_LineClear walks them, counted from the eye) that is
// not above the ground, or 0 when the line is clear; *steps gets the line's n.
int sight_FirstBlocked(const uint32_t* e, int32_t x, int32_t y, int64_t eye, int32_t dx,
                       int32_t dy, int64_t tz, int* steps);
// The cells o sees, into mask (TERRAIN_CELLS cells). stride 1 is exact; a larger stride tests
// one cell of each stride x stride square and gives its answer to the square's cells inside the
// range and sector (the quick picture while dragging). Rows run at once on the pool's threads.
void sight_ComputeMask(const SIGHT_TERRAIN& t, const SIGHT_OBSERVER& o, int stride,
                       SIGHT_MASK& mask);
// The masks of several observers at once (masks[k] of observers[k]), each as sight_ComputeMask
// makes it: with at least as many observers as threads, each observer runs on one thread.
void sight_ComputeMasks(const SIGHT_TERRAIN& t, std::span<const SIGHT_OBSERVER> observers,
                        int stride, std::span<SIGHT_MASK> masks);
// The people and vehicles of page that o (item index observer) sees: of another side than its
// own, not neutral, inside range and sector, their eye clear from its eye; nearest first (ties by
// index). Hidden items count: sight belongs to the mission, not to the view.
std::vector<SIGHT_SEEN> sight_SeenBy(const SIGHT_TERRAIN& t, const MISSION& page, int observer,
                                     const SIGHT_OBSERVER& o);
// The people and vehicles of page that see item index by the rule of sight_SeenBy, each with
// range metres and its own sector; nearest first. Entries name the one who sees, with the
// offset from it to the item.
std::vector<SIGHT_SEEN> sight_SeersOf(const SIGHT_TERRAIN& t, const MISSION& page, int index,
                                      int range);
