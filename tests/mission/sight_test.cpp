// Line of sight: the masks against a brute-force walk of every sight line on small made-up
// terrains and on a sample terrain, the sector and range rules, the quick mask, and who sees whom.
#include "mission/sight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "../support/test_support.h"
#include "foundation/file.h"
#include "foundation/parallel.h"
#include "gamedata/items.h"
#include "gamedata/terrain.h"
#include "mission/mission.h"
#include "mission/testing.h"

namespace {

using PLANE = std::vector<uint32_t>;

// A plane whose ground height at cell (r, c) is h(r, c) metres (the value 512 per metre: the
// ground is half the elevation value).
PLANE Plane(const std::function<double(int, int)>& h) {
  PLANE p(TERRAIN_CELLS);
  // Heights below zero are raised to 0, because the plane holds unsigned values and a negative one
  // would turn into a huge height. A ground of 3 metres is stored as 1536 and read back as 768, or
  // 256 units per metre, the same scale as a cell's width.
  for (int r = 0; r < TERRAIN_SIZE; ++r)
    for (int c = 0; c < TERRAIN_SIZE; ++c)
      p[r * TERRAIN_SIZE + c] = static_cast<uint32_t>(std::lround(std::max(0.0, h(r, c)) * 512));
  return p;
}

// World point of the centre of cell (r, c).
int32_t CellX(int c) { return 256 * c + 128; }
// Rows run southward while y grows northward, so y falls as r rises: row 500 has its centre at
// -127872.
int32_t CellY(int r) { return 128 - 256 * r; }

// The rule walked point by point, written out again without the module's skipping.
bool BruteClear(const uint32_t* e, int32_t x, int32_t y, int64_t eye, int32_t dx, int32_t dy,
                int64_t tz) {
  const double len = std::sqrt(double(dx) * dx + double(dy) * dy);
  // One step for each started 256 units, and at least one: an offset of (300, 400) is 500 units
  // long and takes 2 steps. Neighbouring cells take a single step, which leaves no point to test,
  // so they are clear.
  const int n = std::max(1, int(std::ceil(len / 256.0)));
  // Both ends are left out: the ground under the observer or the target never blocks the line.
  for (int k = 1; k < n; ++k) {
    const int32_t px = int32_t(x + int64_t{dx} * k / n);
    const int32_t py = int32_t(y + int64_t{dy} * k / n);
    // The height of the line moves evenly from the eye to the target. Whole-number division cuts
    // toward zero; rounding differently could shift a point and change the answer in a close case.
    const int64_t pz = eye + (tz - eye) * k / n;
    // A line that just touches the ground is blocked, since equality counts as a hit.
    if (pz <= terrain_GroundHeight(e, px, py)) return false;
  }
  return true;
}

// Every cell of the plane, by the rule: its nearest repetition, range, sector, then the walk.
std::vector<uint8_t> BruteMask(const uint32_t* e, const SIGHT_OBSERVER& o) {
  std::vector<uint8_t> m(TERRAIN_CELLS, 0);
  for (int r = 0; r < TERRAIN_SIZE; ++r)
    for (int c = 0; c < TERRAIN_SIZE; ++c) {
      // The terrain repeats every 262144 units, so the shorter way round is used. From column 2 to
      // column 1023 the plain difference is 261376, which becomes -768: three cells to the west.
      const int32_t dx = sight_Nearest(int64_t{CellX(c)} - o.x);
      const int32_t dy = sight_Nearest(int64_t{CellY(r)} - o.y);
      // The range is in metres and the offsets in 256ths, so the squared range is scaled by 65536.
      // A cell exactly at the range still counts.
      if (double(dx) * dx + double(dy) * dy > double(o.range) * o.range * 65536.0) continue;
      if (!sight_InSector(o, dx, dy)) continue;
      // The target height is measured from the ground at the target, not from the observer. The
      // point may lie off the plane's edge, where the height lookup has to wrap.
      const int64_t tz = int64_t{terrain_GroundHeight(e, o.x + dx, o.y + dy)} + o.target_height;
      m[r * TERRAIN_SIZE + c] = BruteClear(e, o.x, o.y, o.eye, dx, dy, tz) ? 1 : 0;
    }
  return m;
}

SIGHT_OBSERVER Observer(const uint32_t* e, int32_t x, int32_t y, int32_t z, int facing, int fov,
                        int range, int32_t target = SIGHT_TARGET_DEFAULT) {
  SIGHT_OBSERVER o;
  o.x = x;
  o.y = y;
  // The z argument is a height above the ground, so the eye is the ground at (x, y) plus z plus
  // the standing eye height.
  o.eye = int64_t{terrain_GroundHeight(e, x, y)} + z + SIGHT_EYE_HEIGHT;
  o.facing = facing;
  o.fov = fov;
  o.range = range;
  o.target_height = target;
  return o;
}

// Adding up the cells gives the number visible only because each holds 0 or 1.
int Count(const std::vector<uint8_t>& m) {
  int n = 0;
  for (uint8_t v : m) n += v;
  return n;
}

// ---- made-up terrains against the brute-force walk ----

struct SIGHT_CASE {
  const char* name;
  std::function<double(int, int)> ground;
  int32_t x, y, z;
  // Angles are in degrees, clockwise from north, and the range is in metres. A fov of 0 means
  // looking all around.
  int facing, fov, range;
  int32_t target;
};

// Observers stand near cell (500, 500) unless the case is about the edge.
const SIGHT_CASE kCases[] = {
    {"flat ground", [](int, int) { return 3.0; }, CellX(500), CellY(500), 0, 0, 0, 40, 435},
    {"wall east", [](int, int c) { return c == 510 ? 6.0 : 1.0; }, CellX(500), CellY(500), 0, 0,
     0, 40, 435},
    {"wall, ground targets", [](int, int c) { return c == 510 ? 2.0 : 1.0; }, CellX(500) + 77,
     CellY(500) - 31, 100, 90, 170, 45, 0},
    {"ridge north", [](int r, int) { return 8.0 - 0.6 * std::abs(r - 480); }, CellX(500),
     CellY(500), 0, 0, 0, 60, 435},
    {"observer on a ridge", [](int, int c) { return 20.0 - 0.8 * std::abs(c - 500); },
     CellX(500), CellY(500), 0, 90, 120, 60, 435},
    {"pit", [](int r, int c) { return std::hypot(r - 500, c - 500) < 12 ? 0.0 : 6.0; },
     CellX(500), CellY(500), 0, 0, 0, 40, 435},
    {"slope", [](int r, int c) { return 0.25 * (c - 400) + 0.1 * (r - 400); }, CellX(500) + 200,
     CellY(500) - 100, 300, 45, 0, 50, 200},
    {"hills", [](int r, int c) { return 10 + 4 * std::sin(r * 0.11) * std::cos(c * 0.07); },
     CellX(503), CellY(497), 50, 200, 100, 70, 435},
    {"wrap-around edge", [](int, int c) { return c == 1020 ? 5.0 : 1.0; }, CellX(2), CellY(1022),
     0, 0, 0, 40, 435},
    {"sector across north", [](int r, int) { return r == 470 ? 3.0 : 1.0; }, CellX(500),
     CellY(500), 0, 350, 40, 50, 435},
};

// The test framework finds this by its argument type and prints the case's name; otherwise it
// would show the raw bytes of the structure.
void PrintTo(const SIGHT_CASE& c, std::ostream* os) { *os << c.name; }

class SightCaseTest : public ::testing::TestWithParam<SIGHT_CASE> {};

// The module takes shortcuts that the brute-force walk doesn't, and this test demands the same
// answer in every cell at stride 1, the exact setting.
TEST_P(SightCaseTest, MaskIsTheBruteForceWalk) {
  const SIGHT_CASE& k = GetParam();
  const PLANE plane = Plane(k.ground);
  SIGHT_TERRAIN t;
  sight_PrepareTerrain(plane.data(), t);
  const SIGHT_OBSERVER o = Observer(plane.data(), k.x, k.y, k.z, k.facing, k.fov, k.range, k.target);
  SIGHT_MASK mask;
  sight_ComputeMask(t, o, 1, mask);
  const std::vector<uint8_t> want = BruteMask(plane.data(), o);
  ASSERT_EQ(mask.cells.size(), want.size());
  // Differences are counted and checked once, so a broken mask gives one number and not a message
  // for each of the many cells.
  int differ = 0;
  for (size_t i = 0; i < want.size(); ++i) differ += mask.cells[i] != want[i];
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(mask.visible, Count(want));
  // Without this, two empty masks would agree and the case would pass without testing anything.
  EXPECT_GT(mask.visible, 0);
}

INSTANTIATE_TEST_SUITE_P(Terrains, SightCaseTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           // Test names may hold only letters, digits and underscores, so "wall,
                           // ground targets" becomes wall__ground_targets. Case names must still
                           // differ after this replacement.
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// What the cases are about, cell by cell: the wall hides what is behind it, the pit's rim what
// is beyond, the edge wraps, the sector across north holds 355 and 5 degrees, not 15.
TEST(SightTest, WhatEachTerrainHides) {
  // The field kase is an index into kCases, so a case inserted anywhere but at the end shifts the
  // ones meant here: 1 is the east wall, 5 the pit, 8 the wrapping edge, 9 the sector across
  // north.
  struct SPOT {
    int kase;
    int r, c;
    bool seen;
  } spots[] = {
      {1, 500, 505, true},   {1, 500, 515, false}, {1, 530, 500, true},
      {5, 500, 508, true},   {5, 500, 530, false}, {8, 1022, 1023, true},
      {8, 1022, 1015, false}, {8, 1010, 2, true},  {9, 480, 499, true},
      {9, 480, 501, true},   {9, 480, 506, false}, {9, 520, 500, false},
  };
  // In case 8 the observer is in column 2 and the wall in column 1020: column 1023 is three cells
  // west, in front of it, and column 1015 eleven cells west, behind it. In case 9 the sector runs
  // from 330 to 10 degrees, and cell (480, 506) lies at about 17.
  for (const SPOT& s : spots) {
    const SIGHT_CASE& k = kCases[s.kase];
    const PLANE plane = Plane(k.ground);
    SIGHT_TERRAIN t;
    sight_PrepareTerrain(plane.data(), t);
    SIGHT_MASK mask;
    sight_ComputeMask(t, Observer(plane.data(), k.x, k.y, k.z, k.facing, k.fov, k.range, k.target),
                      1, mask);
    EXPECT_EQ(mask.cells[s.r * TERRAIN_SIZE + s.c], s.seen ? 1 : 0)
        << k.name << " cell " << s.r << ", " << s.c;
  }
}

TEST(SightTest, SectorRangeAndSteps) {
  SIGHT_OBSERVER o;
  // Facing 350 with a width of 40 gives 330 to 370 degrees, so the sector passes through north. A
  // plain comparison of angles would lose the part from 0 to 10.
  o.facing = 350;
  o.fov = 40;
  struct ANGLE {
    int degrees;
    bool in;
  } angles[] = {{350, true}, {0, true}, {9, true}, {11, false}, {329, false}, {331, true},
                {170, false}};
  for (const ANGLE& a : angles) {
    const double rad = a.degrees * 3.14159265358979 / 180;
    // Sine gives the eastward part and cosine the northward part, because angles start at north.
    // The angles tried stay a degree off the edges, so rounding to whole units can't decide the
    // result.
    EXPECT_EQ(sight_InSector(o, std::lround(1000 * std::sin(rad)), std::lround(1000 * std::cos(rad))),
              a.in)
        << a.degrees;
  }
  // Zero, a full circle or more, and negative widths all switch the sector off: a point due south
  // is accepted although it is 170 degrees from the facing.
  for (int fov : {0, 360, 400, -5}) {
    o.fov = fov;
    EXPECT_TRUE(sight_InSector(o, 0, -1000)) << fov;
  }
  // A width of 10 would exclude the south, so only all_around can let this point in.
  o.fov = 10;
  o.all_around = true;
  EXPECT_TRUE(sight_InSector(o, 0, -1000));
  EXPECT_TRUE(sight_InRange(300, 300 * 256, 0));
  // The range is a circle that includes its edge: 300 metres is 76800 units, and a single unit
  // sideways is already too far.
  EXPECT_FALSE(sight_InRange(300, 300 * 256, 1));
  // Offsets are brought into -131072 to 131071. Exactly half a repetition could go either way and
  // is fixed as negative.
  EXPECT_EQ(sight_Nearest(131071), 131071);
  EXPECT_EQ(sight_Nearest(131072), -131072);
  EXPECT_EQ(sight_Nearest(-262144 - 5), -5);
  EXPECT_EQ(sight_Steps(0, 0), 1);
  EXPECT_EQ(sight_Steps(256, 0), 1);
  EXPECT_EQ(sight_Steps(257, 0), 2);
  EXPECT_EQ(sight_Steps(300, 400), 2);
}

// ---- the quick mask, threads ----

TEST(SightTest, QuickMaskStaysInsideTheSectorAndMostlyAgrees) {
  const SIGHT_CASE& k = kCases[7];
  const PLANE plane = Plane(k.ground);
  SIGHT_TERRAIN t;
  sight_PrepareTerrain(plane.data(), t);
  const SIGHT_OBSERVER o = Observer(plane.data(), k.x, k.y, k.z, k.facing, k.fov, k.range, k.target);
  SIGHT_MASK exact, quick, around;
  sight_ComputeMask(t, o, 1, exact);
  // A larger stride trades exactness for speed, so this mask is held to looser rules: it may err
  // about what is hidden, but never about the range or the sector.
  sight_ComputeMask(t, o, SIGHT_COARSE_STRIDE, quick);
  SIGHT_OBSERVER all = o;
  all.all_around = true;
  sight_ComputeMask(t, all, 1, around);
  int differ = 0, outside = 0;
  for (int i = 0; i < TERRAIN_CELLS; ++i) differ += exact.cells[i] != quick.cells[i];
  for (int r = 0; r < TERRAIN_SIZE; ++r)
    for (int c = 0; c < TERRAIN_SIZE; ++c) {
      if (!quick.cells[r * TERRAIN_SIZE + c]) continue;
      const int32_t dx = sight_Nearest(int64_t{CellX(c)} - o.x);
      const int32_t dy = sight_Nearest(int64_t{CellY(r)} - o.y);
      outside += !sight_InRange(o.range, dx, dy) || !sight_InSector(o, dx, dy);
    }
  EXPECT_EQ(outside, 0);
  // The tolerance is under a tenth of the cells that are really visible, so it scales with the
  // scene.
  EXPECT_LT(differ, exact.visible / 10);
  // Looking all around must show more. This proves that the sector really cut something off in the
  // exact mask.
  EXPECT_GT(around.visible, exact.visible);
}

TEST(SightTest, SameOnAnyNumberOfThreads) {
  const SIGHT_CASE& k = kCases[7];
  const PLANE plane = Plane(k.ground);
  SIGHT_TERRAIN t;
  sight_PrepareTerrain(plane.data(), t);
  // Full circle and 200 metres: a larger area than the case itself uses, so there is more work to
  // divide among the threads.
  const SIGHT_OBSERVER o = Observer(plane.data(), k.x, k.y, k.z, k.facing, 0, 200, 0);
  // The thread count is a setting for the whole process. It is put back below so that later tests
  // are not affected.
  const int before = parallel_Threads();
  parallel_SetThreads(1);
  SIGHT_MASK one, many;
  sight_ComputeMask(t, o, 1, one);
  parallel_SetThreads(5);
  sight_ComputeMask(t, o, 1, many);
  parallel_SetThreads(before);
  EXPECT_TRUE(one.cells == many.cells);
  EXPECT_EQ(one.visible, many.visible);
}

// Masks made together (one observer a thread once there are enough of them) are each
// observer's own mask, exact and quick, whether fewer observers than threads or more.
TEST(SightTest, ManyAtOnceAreEachOnesOwn) {
  const SIGHT_CASE& k = kCases[7];
  const PLANE plane = Plane(k.ground);
  SIGHT_TERRAIN t;
  sight_PrepareTerrain(plane.data(), t);
  std::vector<SIGHT_OBSERVER> crowd;
  // The seven observers differ in place, facing, sector and range (40 to 220 metres), so masks
  // handed to the wrong observer would not match. Numbers 0, 3 and 6 look all around through fov
  // 0, and 4 and 5 through widths of 360 and 450.
  for (int n = 0; n < 7; ++n)
    crowd.push_back(Observer(plane.data(), k.x + n * 3000, k.y - n * 2000, k.z, n * 50,
                             n % 3 ? 90 * n : 0, 40 + 30 * n, k.target));
  const int before = parallel_Threads();
  parallel_SetThreads(3);
  for (int stride : {1, 4, 16})
    for (size_t count : {size_t{2}, crowd.size()}) {
      SCOPED_TRACE(testing::Message() << "stride " << stride << ", " << count << " observers");
      // The output needs one mask for each observer. With three threads, the counts 2 and 7 fall
      // on either side of the thread count.
      std::vector<SIGHT_MASK> masks(count);
      sight_ComputeMasks(t, std::span(crowd).first(count), stride, masks);
      for (size_t n = 0; n < count; ++n) {
        SIGHT_MASK own;
        sight_ComputeMask(t, crowd[n], stride, own);
        EXPECT_TRUE(masks[n].cells == own.cells) << "observer " << n;
        EXPECT_EQ(masks[n].visible, own.visible) << "observer " << n;
      }
    }
  parallel_SetThreads(before);
}

// A cliff whose neighbouring values differ so much that the blend's 32-bit products wrap gets
// no bound: each point is looked at, and the answer is still the walk's.
TEST(SightTest, CliffTooSteepForBoundsIsWalked) {
  // The wall fills columns 505 to 507, five to seven cells east of the observer, where stored
  // values of 61440 stand beside 512.
  const PLANE plane = Plane([](int, int c) { return c >= 505 && c < 508 ? 120.0 : 1.0; });
  SIGHT_TERRAIN t;
  sight_PrepareTerrain(plane.data(), t);
  const SIGHT_OBSERVER o = Observer(plane.data(), CellX(500), CellY(500), 0, 0, 0, 30);
  SIGHT_MASK mask;
  sight_ComputeMask(t, o, 1, mask);
  EXPECT_TRUE(mask.cells == BruteMask(plane.data(), o));
}

// ---- a sample terrain ----

TEST(SightTest, SampleValleyIsTheBruteForceWalk) {
  const std::filesystem::path data = test::SampleDataDir();
  // The sample archive is optional: without it the test is reported as skipped, not failed.
  if (!std::filesystem::exists(data / "terrains.pff")) GTEST_SKIP() << "no sample data";
  ASSERT_NE(file_Mount((data / "terrains.pff").string().c_str()), nullptr);
  auto terrain = std::make_unique<TERRAIN>();
  int detail = 0, modified = 0, water = 0;
  ASSERT_EQ(terrain_Load("valley", *terrain, detail, modified, water), 1);
  // The archive is needed only while loading; the elevation plane belongs to the terrain object
  // and stays valid after unmounting.
  file_UnmountAll();
  const uint32_t* e = terrain->elevation.get();
  ASSERT_NE(e, nullptr);
  SIGHT_TERRAIN t;
  sight_PrepareTerrain(e, t);
  // These positions have a positive y, north of row 0, so the terrain is reached through its
  // repetition. The second observer adds a sector, a raised eye and targets at ground level.
  for (const SIGHT_OBSERVER& o : {Observer(e, 412 * 256, 188 * 256, 0, 0, 0, 90),
                                  Observer(e, 640 * 256, 650 * 256, 300, 200, 120, 120, 0)}) {
    SIGHT_MASK mask;
    sight_ComputeMask(t, o, 1, mask);
    const std::vector<uint8_t> want = BruteMask(e, o);
    int differ = 0;
    for (int i = 0; i < TERRAIN_CELLS; ++i) differ += mask.cells[i] != want[i];
    EXPECT_EQ(differ, 0) << o.x << ", " << o.y;
    EXPECT_GT(mask.visible, 0);
  }
  terrain_Release(*terrain);
}

// ---- who sees whom ----

TEST(SightTest, SeenByListsOtherSidesInSightNearestFirst) {
  std::unique_ptr<MISSION> page = testing_NewRecord();
  ASSERT_NE(page, nullptr);
  // A new record has no elevation plane; asking for a writable one creates it, and the made-up
  // heights are then copied in.
  uint32_t* e = terrain_ElevationMut(page->terrain);
  ASSERT_NE(e, nullptr);
  const PLANE plane = Plane([](int, int c) { return c == 520 ? 8.0 : 1.0; });
  std::copy(plane.begin(), plane.end(), e);
  struct PLACED {
    int kind, team, c, r;
  } placed[] = {
      {ITEM_KIND_PERSON, 1, 500, 500},   // 0: the observer
      {ITEM_KIND_PERSON, 2, 510, 500},   // 1: seen, 10 m
      {ITEM_KIND_VEHICLE, 3, 500, 496},  // 2: seen, 4 m
      {ITEM_KIND_PERSON, 2, 530, 500},   // 3: behind the wall
      {ITEM_KIND_PERSON, 1, 505, 500},   // 4: the same side
      {ITEM_KIND_PERSON, 0, 506, 500},   // 5: neutral
      {ITEM_KIND_BUILDING, 2, 507, 500}, // 6: not a person or a vehicle
      {ITEM_KIND_PERSON, 2, 500, 900},   // 7: out of range (400 m)
      {ITEM_KIND_PERSON, 4, 480, 500},   // 8: seen, 20 m, west
  };
  // No catalogue is loaded in this test, so kind is set directly. The id is taken before the count
  // goes up, which makes it 100 plus the item's index.
  for (const PLACED& p : placed) {
    MIS_ITEM& it = page->items[page->item_count];
    it.kind = p.kind;
    it.team = p.team;
    it.id = 100 + page->item_count;
    it.position = {CellX(p.c), CellY(p.r), 0};
    ++page->item_count;
  }
  SIGHT_TERRAIN t;
  sight_PrepareTerrain(mission_ElevationPlane(*page), t);
  const SIGHT_OBSERVER o = sight_ObserverOf(*page, page->items[0], 300, 0, false);
  // The result leaves out the observer, its own side, neutrals, other kinds of item and whatever
  // is hidden or too far. The rest is sorted by distance, not by item order, hence 2, 1, 8.
  const std::vector<SIGHT_SEEN> seen = sight_SeenBy(t, *page, 0, o);
  ASSERT_EQ(seen.size(), 3u);
  const int want[] = {2, 1, 8};
  const double dist[] = {4.0, 10.0, 20.0};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(seen[k].index, want[k]);
    EXPECT_EQ(seen[k].id, 100 + want[k]);
    EXPECT_DOUBLE_EQ(seen[k].distance, dist[k]);
  }
  // Facing east with 90 degrees, the one to the west drops out.
  page->items[0].fov = 90;
  page->items[0].facing = 90;
  const SIGHT_OBSERVER east = sight_ObserverOf(*page, page->items[0], 300, 0, false);
  // The sector now runs from 45 to 135 degrees. The vehicle due north drops out as well, which
  // leaves only item 1, straight east.
  EXPECT_EQ(sight_SeenBy(t, *page, 0, east).size(), 1u);
  // With the last argument true the item's own sector is ignored, and all three are back.
  EXPECT_EQ(sight_SeenBy(t, *page, 0, sight_ObserverOf(*page, page->items[0], 300, 0, true)).size(),
            3u);
}

}  // namespace
