// view_test.cpp -- the map view: start-up values, zoom, pan and grid steps, snapping, the
// conversions against the last snapshot, terrain cells, ground height and item visibility.
#include "mapview/view.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "mission/mission.h"
#include "mission/testing.h"

namespace {

// Checks the map view through the one shared record that view_State hands out. The tests write
// zoom, centre, grid and flags straight into that record, call the step and drag functions, and
// read the result back. view_BeginFrame takes the snapshot that the pixel and world conversions
// work from, so it has to be called again before they see a changed zoom or centre. World y grows
// upward while screen rows grow downward, and 256 world units make one metre.
class ViewTest : public ::testing::Test {
 protected:
  // The order matters: view_Init writes grid 32 with snapping on, and the window step then
  // overwrites these with 131072 and off.
  void SetUp() override {
    view_Init();
    view_ApplyWindowDefaults();
  }
  MAP_VIEW& v = view_State();
};

TEST_F(ViewTest, RecordStartsWithItsOwnValuesThenTheWindowSets) {
  view_Init();
  EXPECT_EQ(v.flags, 0u);
  EXPECT_FLOAT_EQ(v.zoom, 0.001f);
  EXPECT_EQ(v.center_x, 0);
  EXPECT_EQ(v.center_y, 0);
  EXPECT_EQ(v.center_z, 0);
  EXPECT_EQ(v.terrain_view, 0);
  EXPECT_EQ(v.insert_mode, 0);
  EXPECT_EQ(v.paint_mode, 0);
  EXPECT_EQ(v.view_by, 0);
  EXPECT_EQ(v.grid_visible, 1);
  EXPECT_EQ(v.snap_to_grid, 1);
  EXPECT_EQ(v.grid_size, 32);
  view_ApplyWindowDefaults();
  EXPECT_EQ(v.snap_to_grid, 0);
  EXPECT_EQ(v.grid_size, 131072);
  // Bits 1-9 and 16-21 on; 0, 10-15, 22 and 23 off.
  for (int bit = 0; bit < 32; ++bit) {
    // The two ranges make 0x3F03FE; the loop runs on to bit 31, so bits 24 to 31 must be off as
    // well.
    bool on = (bit >= 1 && bit <= 9) || (bit >= 16 && bit <= 21);
    EXPECT_EQ((v.flags >> bit) & 1u, on ? 1u : 0u) << "bit " << bit;
  }
  MAP_VIEW s = view_StartupValues();
  EXPECT_EQ(s.flags, v.flags);
  EXPECT_EQ(s.grid_size, v.grid_size);
  EXPECT_EQ(s.snap_to_grid, 0);
  EXPECT_FLOAT_EQ(s.zoom, 0.001f);
}

TEST_F(ViewTest, ZoomInClampsAt1000WithoutRender) {
  // 950 * 1.1 is 1045, past the limit, so the zoom becomes exactly 1000. The result is false
  // although the zoom changed: a clamped step asks for no new picture.
  v.zoom = 950.0f;
  EXPECT_FALSE(view_ZoomIn());
  EXPECT_EQ(v.zoom, 1000.0f);
  EXPECT_FALSE(view_ZoomIn());
  EXPECT_EQ(v.zoom, 1000.0f);
  v.zoom = 1.0f;
  EXPECT_TRUE(view_ZoomIn());
  EXPECT_EQ(v.zoom, 1.0f * 1.1f);
}

TEST_F(ViewTest, ZoomOutClampsAt00001WithoutRender) {
  v.zoom = 0.00011f;
  EXPECT_FALSE(view_ZoomOut());
  EXPECT_EQ(v.zoom, 0.0001f);
  v.zoom = 1.0f;
  EXPECT_TRUE(view_ZoomOut());
  EXPECT_EQ(v.zoom, 0.9f);
}

TEST_F(ViewTest, DragZoomFollowsThePointerWithinColumns2To1024) {
  v.zoom = 0.01f;
  view_BeginDragZoom(100);  // remembered as 101
  // The new zoom is the pointer's column over the pressed column, times the zoom at the press: 202
  // / 101 * 0.01 = 0.02.
  EXPECT_TRUE(view_DragZoom(202));
  EXPECT_EQ(v.zoom, 202.0f / 101.0f * 0.01f);
  EXPECT_FALSE(view_DragZoom(1));
  EXPECT_FALSE(view_DragZoom(1025));
  EXPECT_EQ(v.zoom, 202.0f / 101.0f * 0.01f);
  EXPECT_TRUE(view_DragZoom(1024));  // no upper clamp on this path
  // The factor still applies to the 0.01 held at the press, not to the 0.02 reached by the earlier
  // move.
  EXPECT_EQ(v.zoom, 1024.0f / 101.0f * 0.01f);
  // A press at column 0 is remembered as 1, never 0.
  v.zoom = 0.0002f;
  view_BeginDragZoom(0);
  EXPECT_TRUE(view_DragZoom(2));
  EXPECT_EQ(v.zoom, 2.0f * 0.0002f);
  // Below 0.0001 the zoom is left alone.
  v.zoom = 0.0001f;
  view_BeginDragZoom(1001);
  // 500 / 1002 * 0.0001 is about 0.00005. Unlike view_ZoomOut, which clamps, the drag refuses such
  // a value.
  EXPECT_FALSE(view_DragZoom(500));
  EXPECT_EQ(v.zoom, 0.0001f);
}

TEST_F(ViewTest, GridStopsAtItsEnds) {
  v.grid_size = 1048576;
  EXPECT_FALSE(view_GridGrow());
  EXPECT_EQ(v.grid_size, 1048576);
  v.grid_size = 1;
  EXPECT_FALSE(view_GridShrink());
  EXPECT_EQ(v.grid_size, 1);
  EXPECT_TRUE(view_GridGrow());
  EXPECT_EQ(v.grid_size, 2);
  v.grid_size = 131072;
  EXPECT_TRUE(view_GridShrink());
  EXPECT_EQ(v.grid_size, 65536);
}

TEST_F(ViewTest, SnapGoesToTheNearestLineHalvesAwayFromZero) {
  v.snap_to_grid = 1;
  v.grid_size = 256;
  struct CASE {
    int32_t in, out;
  };
  // 383 is 127 past the line at 256 and goes back; 384 is exactly half way and goes on to 512. The
  // line nearest the largest int is 2147483648, which does not fit in 32 bits, so the last one
  // that fits is taken: 8388607 * 256 = 2147483392.
  const CASE cases[] = {{383, 256},
                        {384, 512},
                        {-128, -256},
                        {-127, 0},
                        {0, 0},
                        {128, 256},
                        {-384, -512},
                        {2147483647, 2147483392},
                        {-2147483647 - 1, -2147483647 - 1}};
  for (const CASE& c : cases) {
    int32_t x = c.in, y = c.in;
    view_Snap(&x, &y);
    EXPECT_EQ(x, c.out) << c.in;
    EXPECT_EQ(y, c.out) << c.in;
  }
  v.snap_to_grid = 0;
  int32_t x = 383, y = -127;
  view_Snap(&x, &y);
  EXPECT_EQ(x, 383);
  EXPECT_EQ(y, -127);
}

TEST_F(ViewTest, KeypadPanMovesByATenthOfTheGrid) {
  // 5 / 10 is 0 in integers, so the centre stays put, yet the step still reports true.
  v.grid_size = 5;
  EXPECT_TRUE(view_PanStep(1, 1));
  EXPECT_EQ(v.center_x, 0);
  EXPECT_EQ(v.center_y, 0);
  v.grid_size = 131072;
  view_PanStep(-1, 0);
  EXPECT_EQ(v.center_x, -13107);
  view_PanStep(0, 1);
  EXPECT_EQ(v.center_y, 13107);
}

TEST_F(ViewTest, WheelZoomKeepsTheWorldPointUnderThePointer) {
  struct CASE {
    float zoom;
    int32_t cx, cy;
    int sx, sy, steps;
  };
  // The last row has one pixel per metre: pixel 612 is 100 right of the middle, so the point under
  // it is x = 25600 + 25600 = 51200 and must stay there.
  const CASE cases[] = {
      {0.001f, 0, 0, 900, 100, 1},           {0.001f, 0, 0, 900, 100, -1},
      {0.001f, 123456, -98765, 3, 760, 5},   {0.004f, -262144, 262144, 512, 384, -7},
      {0.25f, 1000, -2000, 17, 701, 3},      {0.0002f, 50000, 50000, 1000, 0, -4},
      {1.0f / 256, 100 * 256, 0, 612, 384, 2},
  };
  for (const CASE& c : cases) {
    v.zoom = c.zoom;
    v.center_x = c.cx;
    v.center_y = c.cy;
    view_BeginFrame(1024, 768);
    int32_t x0, y0, x1, y1;
    view_ScreenToWorld(c.sx, c.sy, &x0, &y0, nullptr);
    float expect = c.zoom;
    for (int k = 0; k < c.steps; ++k) expect *= 1.1f;
    for (int k = 0; k > c.steps; --k) expect *= 0.9f;
    EXPECT_TRUE(view_ZoomAtPixel(c.sx, c.sy, c.steps));
    EXPECT_FLOAT_EQ(v.zoom, expect);
    // Without a new snapshot the second conversion would still use the old zoom and centre, and
    // the comparison would prove nothing.
    view_BeginFrame(1024, 768);
    view_ScreenToWorld(c.sx, c.sy, &x1, &y1, nullptr);
    // One unit of play is left because the centre is a whole number and the conversion cuts off
    // fractions.
    EXPECT_NEAR(x1, x0, 1) << c.zoom << " " << c.sx << "," << c.sy << " " << c.steps;
    EXPECT_NEAR(y1, y0, 1) << c.zoom << " " << c.sx << "," << c.sy << " " << c.steps;
  }
  // At a limit nothing moves.
  v.zoom = VIEW_ZOOM_MIN;
  v.center_x = 777;
  view_BeginFrame(1024, 768);
  EXPECT_FALSE(view_ZoomAtPixel(10, 10, -1));
  EXPECT_EQ(v.center_x, 777);
  EXPECT_FALSE(view_ZoomAtPixel(10, 10, 0));
}

// The wheel's zoom step: 1 + p / 100 in, 1 - p / 100 out; a step outside 1 ... 90 is the default.
TEST_F(ViewTest, TheWheelStepSetsTheZoomFactor) {
  const struct {
    int steps, percent;
    float factor;
  } cases[] = {{1, 25, 1.25f}, {-1, 50, 0.5f}, {2, 5, 1.05f * 1.05f}, {1, 0, 1.1f}, {-1, 95, 0.9f}};
  for (const auto& c : cases) {
    v.zoom = 0.01f;
    view_BeginFrame(1024, 768);
    EXPECT_TRUE(view_ZoomAtPixel(512, 384, c.steps, c.percent));
    EXPECT_FLOAT_EQ(v.zoom, 0.01f * c.factor) << c.percent;
  }
}

// Framing a box: centred on it, zoomed so it fills 80% of the picture's tighter side, a small
// box framed as 64 m wide; keep_closer keeps a closer zoom; the zoom stays within its limits.
TEST_F(ViewTest, FramingABoxCentresAndZoomsToAWorkingScale) {
  struct CASE {
    int32_t x0, y0, x1, y1;
    float zoom_before;
    bool keep_closer;
    int32_t cx, cy;
    float zoom;
  };
  const CASE cases[] = {
      {0, 0, 102400, 10000, 0.001f, false, 51200, 5000, 1000 * 0.8f / 102400},  // wide: by x
      {-5000, -76800, 5000, 0, 0.001f, false, 0, -38400, 768 * 0.8f / 76800},   // tall: by y
      {700, 900, 700, 900, 0.001f, false, 700, 900, 768 * 0.8f / 16384},        // one point
      {700, 900, 700, 900, 2.0f, true, 700, 900, 2.0f},                         // closer stays
      {700, 900, 700, 900, 2.0f, false, 700, 900, 768 * 0.8f / 16384},
      {-2000000000, 0, 2000000000, 0, 0.001f, false, 0, 0, VIEW_ZOOM_MIN},  // the limit
  };
  for (const CASE& c : cases) {
    v.zoom = c.zoom_before;
    view_BeginFrame(1000, 768);
    view_FrameBox(c.x0, c.y0, c.x1, c.y1, 1000, 768, c.keep_closer);
    EXPECT_EQ(v.center_x, c.cx) << c.x0 << "," << c.y0;
    EXPECT_EQ(v.center_y, c.cy) << c.x0 << "," << c.y0;
    EXPECT_FLOAT_EQ(v.zoom, c.zoom) << c.x0 << "," << c.y0;
  }
  EXPECT_TRUE(view_FrameBox(700, 900, 700, 900, 1000, 768, true));
  EXPECT_FALSE(view_FrameBox(700, 900, 700, 900, 1000, 768, true));  // framed already: no change
}

TEST_F(ViewTest, PanningByPixelsAndByDragMovesThePicture) {
  v.zoom = 0.5f;  // 2 units per pixel
  view_BeginFrame(100, 100);
  EXPECT_TRUE(view_PanPixels(10, -4));  // the picture moves right and up
  // 10 pixels at 2 units each are 20. The picture goes right because the centre goes left, and it
  // goes up 4 pixels because the centre goes 8 units down.
  EXPECT_EQ(v.center_x, -20);
  EXPECT_EQ(v.center_y, -8);
  EXPECT_FALSE(view_PanPixels(0, 0));
  // A drag keeps the pressed world point under the pointer, wherever the pointer goes.
  view_BeginFrame(100, 100);
  int32_t wx, wy;
  view_ScreenToWorld(30, 70, &wx, &wy, nullptr);
  view_BeginDragPan(30, 70);
  // The last point lies outside the 100 x 100 image: the drag must follow the pointer there too,
  // and view_WorldToScreen still fills in the pixel.
  for (auto [sx, sy] : {std::pair{35, 72}, {90, 10}, {30, 70}, {-40, 300}}) {
    view_DragPan(sx, sy);
    view_BeginFrame(100, 100);
    int px, py;
    view_WorldToScreen(wx, wy, &px, &py);
    EXPECT_EQ(px, sx);
    EXPECT_EQ(py, sy);
  }
  EXPECT_FALSE(view_DragPan(-40, 300));  // the pointer did not move
}

TEST_F(ViewTest, CentreDialogWorksInWholeMetres) {
  v.center_x = 1000;  // 3 m and 232/256
  v.center_y = -1000;
  int32_t mx, my;
  // 1000 >> 8 is 3 and -1000 >> 8 is -4: the shift rounds down, not toward zero, and the fraction
  // of a metre is lost.
  view_CenterMetres(&mx, &my);
  EXPECT_EQ(mx, 3);
  EXPECT_EQ(my, -4);  // arithmetic shift
  view_SetCenterMetres(-7, 12);
  EXPECT_EQ(v.center_x, -7 * 256);
  EXPECT_EQ(v.center_y, 12 * 256);
}

TEST_F(ViewTest, WorldToScreenAndBack) {
  v.zoom = 0.001f;
  view_BeginFrame(1025, 769);  // integer halves 512, 384
  const VIEW_TRANSFORM& t = view_Transform();
  EXPECT_EQ(t.half_width, 512);
  EXPECT_EQ(t.half_height, 384);
  EXPECT_EQ(t.max_x, 1024);
  EXPECT_EQ(t.max_y, 768);

  int sx, sy;
  EXPECT_TRUE(view_WorldToScreen(262144, 262144, &sx, &sy));
  EXPECT_EQ(sx, 512 + 262);
  EXPECT_EQ(sy, 384 - 262);
  EXPECT_TRUE(view_WorldToScreen(-262144, -262144, &sx, &sy));
  EXPECT_EQ(sx, 512 - 262);  // truncated toward zero
  EXPECT_EQ(sy, 384 + 262);
  // 512000 * 0.001 is 512, which lands on column 1024, the last one inside. 513000 gives 1025: the
  // result is false, but the pixel is written all the same.
  EXPECT_TRUE(view_WorldToScreen(512000, 0, &sx, &sy));
  EXPECT_EQ(sx, 1024);
  EXPECT_FALSE(view_WorldToScreen(513000, 0, &sx, &sy));
  EXPECT_EQ(sx, 1025);
  EXPECT_FALSE(view_WorldToScreen(0, 385000, &sx, &sy));
  EXPECT_EQ(sy, -1);

  // Far points at a close zoom stay far off the image instead of wrapping.
  v.zoom = 1000.0f;
  view_BeginFrame(1024, 768);
  // The product is around 2 * 10^12, far beyond an int. Converting such a float directly is
  // undefined in C++, so it has to be limited first.
  EXPECT_FALSE(view_WorldToScreen(2147483647, -2147483647, &sx, &sy));
  EXPECT_GT(sx, 1023);
  EXPECT_GT(sy, 767);

  v.zoom = 0.25f;
  v.center_x = 1000;
  v.center_y = -2000;
  v.center_z = 77;
  view_BeginFrame(200, 100);
  int32_t x, y, z;
  view_ScreenToWorld(150, 10, &x, &y, &z);
  EXPECT_EQ(x, 1000 + 200);   // 50 / 0.25
  EXPECT_EQ(y, -2000 + 160);  // 40 / 0.25
  EXPECT_EQ(z, 77);           // always the centre's height
  view_ScreenToWorld(49, 51, &x, &y, &z);
  EXPECT_EQ(x, 1000 - 204);
  EXPECT_EQ(y, -2000 - 4);
  // Truncation toward zero of the float sum.
  v.center_x = 0;
  v.center_y = 0;
  v.zoom = 3.0f;
  view_BeginFrame(200, 100);
  view_ScreenToWorld(99, 51, &x, &y, &z);
  EXPECT_EQ(x, 0);  // -1/3
  EXPECT_EQ(y, 0);
  view_ScreenToWorld(97, 47, &x, &y, &z);
  EXPECT_EQ(x, -1);  // -3/3
  EXPECT_EQ(y, 1);
}

TEST_F(ViewTest, ConversionsUseTheLastSnapshotUntilTheNextRender) {
  v.zoom = 0.5f;
  view_BeginFrame(100, 100);
  v.zoom = 4.0f;
  v.center_x = 5000;
  int sx, sy;
  view_WorldToScreen(20, 0, &sx, &sy);
  // 20 * 0.5 + 50, from the snapshot's zoom 0.5 and centre 0; the new 4.0 and 5000 play no part
  // yet.
  EXPECT_EQ(sx, 60);
  EXPECT_EQ(sy, 50);
  int32_t x, y, z;
  view_ScreenToWorld(60, 50, &x, &y, &z);
  EXPECT_EQ(x, 20);
  // A click centres on the point of the picture on screen.
  view_CenterOnPixel(60, 40);
  EXPECT_EQ(v.center_x, 20);
  EXPECT_EQ(v.center_y, 20);
  view_BeginFrame(100, 100);
  view_WorldToScreen(20, 20, &sx, &sy);
  EXPECT_EQ(sx, 50);
  EXPECT_EQ(sy, 50);
}

TEST_F(ViewTest, TerrainCellsRepeatEvery262144Units) {
  // A cell is 256 units wide and a row has 1024 of them. Dividing by 256 rounds down, so -1 falls
  // in cell -1, which wraps to 1023; rounding toward zero would put it in cell 0.
  EXPECT_EQ(view_CellColumn(-1), 1023);
  EXPECT_EQ(view_CellColumn(0), 0);
  EXPECT_EQ(view_CellColumn(255), 0);
  EXPECT_EQ(view_CellColumn(256), 1);
  EXPECT_EQ(view_CellColumn(262144), 0);
  EXPECT_EQ(view_CellColumn(262143), 1023);
  // Rows run south: y = 1 lies in the last row, y = -1 in row 0.
  EXPECT_EQ(view_CellRow(1), 1023);
  EXPECT_EQ(view_CellRow(0), 0);
  EXPECT_EQ(view_CellRow(-1), 0);
  EXPECT_EQ(view_CellRow(-256), 1);
  EXPECT_EQ(view_CellRow(-262144), 0);
  // The smallest int cannot be negated in 32 bits, yet as a multiple of 262144 it belongs to row
  // 0.
  EXPECT_EQ(view_CellRow(-2147483647 - 1), 0);
}

TEST_F(ViewTest, GroundHeightInterpolatesTheElevationPlane) {
  std::vector<uint32_t> e(1024 * 1024, 0);
  EXPECT_EQ(view_GroundHeightOf(e.data(), 12345, -999), 0);
  EXPECT_EQ(view_GroundHeightOf(nullptr, 1, 1), 0);
  // Flat height step 10: (0x0A00 * 2) >> 2.
  std::fill(e.begin(), e.end(), 0x0A00u);
  EXPECT_EQ(view_GroundHeightOf(e.data(), 777, -4242), 1280);
  // Column 1 raised to 1024: half way across cell 0 gives a quarter of 2048.
  std::fill(e.begin(), e.end(), 0u);
  for (int r = 0; r < 1024; ++r) e[r * 1024 + 1] = 1024;
  EXPECT_EQ(view_GroundHeightOf(e.data(), 128, 0), 256);
  EXPECT_EQ(view_GroundHeightOf(e.data(), 0, 0), 0);
  EXPECT_EQ(view_GroundHeightOf(e.data(), 256, 0), 512);
  EXPECT_EQ(view_GroundHeightOf(e.data(), 192, 0), 384);
  // Column 1023 and column 0 are neighbours (x = -64 lies in column 1023).
  for (int r = 0; r < 1024; ++r) e[r * 1024 + 1023] = 1024;
  EXPECT_EQ(view_GroundHeightOf(e.data(), -64, 0), 128);  // 2048 - 3/4 of 2048, then >> 2
  // Row r1 = r0 - 1: with y = 128 the row above row 0 (the last row) is mixed in by half.
  std::fill(e.begin(), e.end(), 0u);
  for (int c = 0; c < 1024; ++c) e[1023 * 1024 + c] = 1024;
  EXPECT_EQ(view_GroundHeightOf(e.data(), 0, 128), 256);
  EXPECT_EQ(view_GroundHeightOf(e.data(), 0, 0), 0);

  std::unique_ptr<MISSION> page = testing_NewRecord();
  ASSERT_TRUE(page);
  EXPECT_EQ(view_GroundHeight(*page, 5000, 5000), 0);  // no terrain: all zero
}

TEST_F(ViewTest, VisibilityNeedsKindTeamLayerAndNotHidden) {
  MIS_ITEM it{};
  it.kind = 3;
  it.team = 2;
  it.layer = 5;
  const uint32_t all = VIEW_WINDOW_FLAGS;
  EXPECT_TRUE(view_ItemVisibleWith(all, 0, it));
  EXPECT_FALSE(view_ItemVisibleWith(all & ~VIEW_SHOW_PEOPLE, 0, it));
  EXPECT_FALSE(view_ItemVisibleWith(all & ~VIEW_SHOW_TEAM_RED, 0, it));
  EXPECT_FALSE(view_ItemVisibleWith(all, 1u << 5, it));
  EXPECT_TRUE(view_ItemVisibleWith(all, 1u << 4, it));
  it.hidden = 1;
  EXPECT_FALSE(view_ItemVisibleWith(all, 0, it));
  it.hidden = 0;
  // Kind 0 never shows: bit 0 is never set by the view.
  it.kind = 0;
  EXPECT_FALSE(view_ItemVisibleWith(all, 0, it));
  // Effects go with the area trigger switch.
  it.kind = 8;
  EXPECT_TRUE(view_ItemVisibleWith(all, 0, it));
  EXPECT_FALSE(view_ItemVisibleWith(all & ~VIEW_SHOW_AREA_TRIGGERS, 0, it));
  // Teams and kinds outside the flag word never show.
  it.kind = 1;
  it.team = 16;
  EXPECT_FALSE(view_ItemVisibleWith(0xFFFFFFFFu, 0, it));
  it.team = -17;
  EXPECT_FALSE(view_ItemVisibleWith(0xFFFFFFFFu, 0, it));
  it.team = 0;
  it.kind = 40;
  EXPECT_FALSE(view_ItemVisibleWith(0xFFFFFFFFu, 0, it));

  std::unique_ptr<MISSION> page = testing_NewRecord();
  ASSERT_TRUE(page);
  it.kind = 1;
  it.layer = 3;
  page->info.hidden_layers = 1u << 3;
  v.flags = all;
  EXPECT_FALSE(view_IsItemVisible(*page, it));
  page->info.hidden_layers = 0;
  EXPECT_TRUE(view_IsItemVisible(*page, it));
}

}  // namespace
