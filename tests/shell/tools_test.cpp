// The map window's mouse tools on the headless backend.
#include "shell/tools.h"

#include <algorithm>
#include <map>
#include <utility>

#include "mapview/charstrip.h"
#include "mapview/panes.h"
#include "shell/commands.h"
#include "shell/menus.h"
#include "tests/shell/ui_fixture.h"
#include "mission/testing.h"

namespace {

struct MAP {
  PLAT_WINDOW main;
  PLAT_WINDOW map;
  std::vector<int> forwarded;
};

MAP* g_map = nullptr;

intptr_t MainProc(PLAT_WINDOW, int msg, intptr_t a, intptr_t, void*) {
  if (msg == PLAT_MSG_COMMAND && g_map) g_map->forwarded.push_back(static_cast<int>(a));
  return 1;
}

// A main window catching forwarded commands, the map window with the tools' procedure, the
// pop-up menus from the resources, no tool, no strip, the view centred on the origin at one pixel
// per metre.
MAP MakeMap() {
  fixture::Fresh();
  tools_Reset();
  for (int i = 0; i < MIS_PAGE_COUNT; ++i) strip_State(i) = STRIP_STATE{};
  MAP m;
  m.main = plat_CreateWindow(nullptr, "MissEd", "", 0, 0, 1200, 900, 0, MainProc, nullptr);
  plat_SetMainWindow(m.main);
  m.map = plat_CreateWindow(m.main, "PageWindow", "", 0, 0, 1028, 772,
                            PLAT_WS_CHILD | PLAT_WS_SUNKEN, tools_MapProc, nullptr);
  map_SetWindow(m.map);
  map_InitImage(map_Image(), 1024, 768);
  shell_Menus() = SHELL_MENUS{};
  shell_Menus().map_popup = plat_SubMenu(plat_LoadMenu("MouseMenu"), 0);
  shell_Menus().item_popup = plat_SubMenu(plat_LoadMenu("MouseMenuItem"), 0);
  view_State().zoom = 1.0f / 256.0f;
  view_BeginFrame(1024, 768);
  return m;
}

// Pixel of a world point in the current picture.
void pixel(int32_t x, int32_t y, int* sx, int* sy) { view_WorldToScreen(x, y, sx, sy); }

TEST(MapTools, RightClickOpensTheMapMenuOrTheItemMenu) {
  MAP m = MakeMap();
  g_map = &m;
  MISSION& page = testing_CurrentPage();
  int i = fixture::AddItem(page, 2001, 10 * 256, 10 * 256);
  headless_Mouse(m.map, PLAT_MSG_RBUTTONDOWN, 100, 100);
  ASSERT_EQ(headless_PopupsShown().size(), 1u);
  EXPECT_EQ(headless_PopupsShown()[0], "MouseMenu#0");

  int sx, sy;
  pixel(page.items[i].position.x, page.items[i].position.y, &sx, &sy);
  headless_Mouse(m.map, PLAT_MSG_LBUTTONDOWN, sx - 5, sy - 5, PLAT_MOD_SHIFT);
  EXPECT_EQ(tools_State().tool, TOOL_BAND_ADD);
  EXPECT_EQ(headless_Capture(), m.map);
  headless_Mouse(m.map, PLAT_MSG_MOUSEMOVE, sx + 5, sy + 5);
  headless_Mouse(m.map, PLAT_MSG_LBUTTONUP, sx + 5, sy + 5);
  EXPECT_EQ(tools_State().tool, TOOL_NONE);
  EXPECT_EQ(headless_Capture(), nullptr);
  ASSERT_EQ(page.selected_count, 1);

  headless_PushMenuAnswer(CMD_MOUSE_MOVE);  // the item menu's Move goes to the main window
  headless_Mouse(m.map, PLAT_MSG_RBUTTONDOWN, 100, 100);
  ASSERT_EQ(headless_PopupsShown().size(), 2u);
  EXPECT_EQ(headless_PopupsShown()[1], "MouseMenuItem#0");
  EXPECT_EQ(page.selected_count, 1);  // the right button selects nothing
  EXPECT_EQ(m.forwarded, (std::vector<int>{CMD_MOUSE_MOVE}));
  g_map = nullptr;
}

// Replays the drawing on the map window as pixels: the parity of exclusive-or drawings and
// whether the dark outline lies on a pixel (set by its plain lines, cleared by image copies).
struct CANVAS {
  std::map<std::pair<int, int>, int> parity;
  std::map<std::pair<int, int>, bool> dark;
  size_t seen = 0;
  void Replay(PLAT_WINDOW w) {
    const std::vector<HEADLESS_DRAW>& ops = headless_DrawOps(w);
    for (; seen < ops.size(); ++seen) {
      const HEADLESS_DRAW& d = ops[seen];
      if (d.kind == HEADLESS_DRAW::PRESENT) {  // a new picture: nothing drawn over it yet
        parity.clear();
        dark.clear();
        continue;
      }
      if (d.kind == HEADLESS_DRAW::IMAGE) {
        for (int y = d.y0; y < d.y0 + d.y1; ++y)
          for (int x = d.x0; x < d.x0 + d.x1; ++x) dark[{x, y}] = false;
        continue;
      }
      if (d.kind != HEADLESS_DRAW::LINE) continue;
      ASSERT_TRUE(d.x0 == d.x1 || d.y0 == d.y1);
      if (d.pen == PLAT_PEN_XOR) {
        EXPECT_EQ(d.color, TOOLS_BAND_COLOR);
      } else {
        EXPECT_EQ(d.color, TOOLS_BAND_OUTLINE_COLOR);
      }
      int n = std::max(std::abs(d.x1 - d.x0), std::abs(d.y1 - d.y0));
      for (int k = 0; k <= n; ++k) {
        int x = d.x0 + (d.x1 > d.x0 ? k : d.x1 < d.x0 ? -k : 0);
        int y = d.y0 + (d.y1 > d.y0 ? k : d.y1 < d.y0 ? -k : 0);
        if (d.pen == PLAT_PEN_XOR)
          ++parity[{x, y}];
        else
          dark[{x, y}] = true;
      }
    }
  }
  bool Xor(int x, int y) { return parity[{x, y}] % 2 == 1; }
  bool Dark(int x, int y) { return dark[{x, y}]; }
};

TEST(MapTools, RubberBandIsAnOutlinedExclusiveOrLineThatLeavesNoTrace) {
  MAP m = MakeMap();
  headless_ClearDrawOps(m.map);
  CANVAS c;
  headless_Mouse(m.map, PLAT_MSG_LBUTTONDOWN, 50, 60, PLAT_MOD_CTRL);
  EXPECT_EQ(tools_State().tool, TOOL_BAND_REMOVE);
  headless_Mouse(m.map, PLAT_MSG_MOUSEMOVE, 80, 90);
  c.Replay(m.map);
  // The exclusive-or line on the rectangle, each pixel once; the dark ring just outside it.
  for (auto [x, y] : {std::pair{50, 60}, {80, 90}, {65, 60}, {80, 75}, {50, 90}})
    EXPECT_TRUE(c.Xor(x, y) && !c.Dark(x, y)) << x << "," << y;
  for (auto [x, y] : {std::pair{49, 59}, {81, 91}, {65, 59}, {81, 75}, {49, 91}, {65, 91}})
    EXPECT_TRUE(c.Dark(x, y) && !c.Xor(x, y)) << x << "," << y;
  EXPECT_FALSE(c.Dark(65, 75) || c.Xor(65, 75) || c.Dark(51, 61));
  headless_Mouse(m.map, PLAT_MSG_MOUSEMOVE, 70, 65);
  headless_Mouse(m.map, PLAT_MSG_MOUSEMOVE, 1023, 767);  // the ring leaves the picture
  headless_Mouse(m.map, PLAT_MSG_MOUSEMOVE, 50, 100);    // a zero-width band
  c.Replay(m.map);
  EXPECT_TRUE(c.Xor(50, 100) && c.Dark(49, 101) && c.Dark(51, 80) && !c.Dark(80, 90));
  // A repaint while the band is up draws it again over the new picture.
  headless_Send(m.map, PLAT_MSG_PAINT);
  c.Replay(m.map);
  EXPECT_TRUE(c.Xor(50, 100) && c.Dark(49, 101));
  headless_Mouse(m.map, PLAT_MSG_LBUTTONUP, 50, 100);
  c.Replay(m.map);
  for (auto& [p, n] : c.parity) EXPECT_EQ(n % 2, 0) << p.first << "," << p.second;
  for (auto& [p, d] : c.dark) EXPECT_FALSE(d) << p.first << "," << p.second;
}

TEST(MapTools, RightClickDuringMoveCancelsIt) {
  MAP m = MakeMap();
  MISSION& page = testing_CurrentPage();
  int i = fixture::AddItem(page, 2001, 0, 0);
  sel_Add(page, i);
  ASSERT_TRUE(tools_StartMove(page));
  EXPECT_EQ(map_ToolPreview().tool, MAP_TOOL_MOVE);
  EXPECT_FALSE(tools_StartPaste());  // refused while a tool is active
  headless_Mouse(m.map, PLAT_MSG_MOUSEMOVE, 700, 100);
  EXPECT_NE(tools_State().dx, 0);
  headless_Mouse(m.map, PLAT_MSG_RBUTTONDOWN, 700, 100);
  EXPECT_EQ(tools_State().tool, TOOL_NONE);
  EXPECT_EQ(map_ToolPreview().tool, MAP_TOOL_NONE);
  EXPECT_EQ(page.items[i].position.x, 0);
  EXPECT_EQ(page.items[i].position.y, 0);
  EXPECT_TRUE(headless_PopupsShown().empty());
}

TEST(MapTools, SnappedMovePutsTheAnchorOnTheGrid) {
  MAP m = MakeMap();
  MISSION& page = testing_CurrentPage();
  view_State().zoom = 1.0f;  // one pixel per world unit
  view_BeginFrame(1024, 768);
  view_State().snap_to_grid = 1;
  view_State().grid_size = 64;
  int a = fixture::AddItem(page, 2001, 100, 100);
  int b = fixture::AddItem(page, 2001, 300, 30);
  sel_Add(page, a);
  sel_Add(page, b);  // b is the anchor
  ASSERT_TRUE(tools_StartMove(page));
  int sx, sy;
  pixel(5 * 64 + 10, 3 * 64 - 20, &sx, &sy);
  headless_Mouse(m.map, PLAT_MSG_MOUSEMOVE, sx, sy);
  headless_Mouse(m.map, PLAT_MSG_LBUTTONDOWN, sx, sy);
  EXPECT_EQ(tools_State().tool, TOOL_NONE);
  EXPECT_EQ(page.items[b].position.x, 320);
  EXPECT_EQ(page.items[b].position.y, 192);
  EXPECT_EQ(page.items[a].position.x, 120);  // the same offset, so off the grid
  EXPECT_EQ(page.items[a].position.y, 262);
}

TEST(MapTools, ShiftAndCtrlTogetherStartABandAddEvenInInsertMode) {
  MAP m = MakeMap();
  // Each insert click runs the insert dialog (cancelled here).
  auto inserts = [] {
    const std::vector<std::string>& d = headless_DialogsOpened();
    return std::count(d.begin(), d.end(), std::string("INSERTITEM"));
  };
  view_State().insert_mode = 1;
  headless_Mouse(m.map, PLAT_MSG_LBUTTONDOWN, 10, 10, PLAT_MOD_SHIFT | PLAT_MOD_CTRL);
  EXPECT_EQ(tools_State().tool, TOOL_BAND_ADD);
  headless_Mouse(m.map, PLAT_MSG_LBUTTONUP, 10, 10);
  EXPECT_EQ(inserts(), 0);
  headless_Mouse(m.map, PLAT_MSG_LBUTTONDOWN, 10, 10);
  headless_Mouse(m.map, PLAT_MSG_LBUTTONDOWN, 20, 10);
  EXPECT_EQ(inserts(), 2);  // insert mode stays on for every click
}

TEST(MapTools, PaintingMarksTheCharacterMapChangedEvenWhenTheCellHoldsTheCharacter) {
  MAP m = MakeMap();
  MISSION& page = testing_CurrentPage();
  strip_StateOf(page).selected_char = 0x107;  // only the low byte is written
  view_State().paint_mode = 1;
  int sx, sy;
  pixel(3 * 256 + 10, -(5 * 256) - 10, &sx, &sy);  // column 3, row 5
  headless_Mouse(m.map, PLAT_MSG_LBUTTONDOWN, sx, sy);
  EXPECT_EQ(tools_State().drag, DRAG_PAINT);
  EXPECT_EQ(terrain_CharMap(page.terrain)[5 * TERRAIN_SIZE + 3], 7);
  EXPECT_EQ(page.char_map_modified, 1);
  headless_Mouse(m.map, PLAT_MSG_LBUTTONUP, sx, sy);
  EXPECT_EQ(tools_State().drag, DRAG_NONE);
  page.char_map_modified = 0;
  int before = headless_InvalidateCount(m.map);
  tools_PaintAt(page, sx, sy);
  EXPECT_EQ(page.char_map_modified, 1);
  EXPECT_EQ(headless_InvalidateCount(m.map), before);  // nothing changed on the map
}

TEST(MapTools, PaintStrokesFillTheLineBetweenPointerPositionsWithTheBrush) {
  MAP m = MakeMap();  // one pixel per metre: one pixel per cell
  MISSION& page = testing_CurrentPage();
  STRIP_STATE& strip = strip_StateOf(page);
  strip.selected_char = 9;
  int& brush = strip.brush_size;
  view_State().paint_mode = 1;
  ASSERT_NE(terrain_CharMapMut(page.terrain), nullptr);  // made on first use
  std::span<const uint8_t> map = terrain_CharMap(page.terrain);
  ASSERT_EQ(map.size(), size_t{TERRAIN_SIZE} * TERRAIN_SIZE);
  auto painted = [&] {
    int n = 0;
    for (int i = 0; i < TERRAIN_SIZE * TERRAIN_SIZE; ++i) n += map[i] == 9;
    return n;
  };
  auto at = [&](int column, int row) { return map[row * TERRAIN_SIZE + column]; };
  // Cell (column, row) lies under pixel (512 + column, 384 + row) at this view.
  struct STROKE {
    int brush, c0, r0, c1, r1, cells;
  };
  for (STROKE s : {STROKE{1, 10, 10, 70, 10, 61}, STROKE{1, 10, 10, 10, 90, 81},
                   STROKE{1, 10, 10, 50, 30, 41}, STROKE{3, 10, 10, 50, 10, 43 * 3},
                   STROKE{5, 20, 20, 20, 20, 25}, STROKE{1, -3, 5, 3, 5, 7}}) {
    std::fill_n(terrain_CharMapMut(page.terrain), TERRAIN_SIZE * TERRAIN_SIZE, 0);
    brush = s.brush;
    headless_Mouse(m.map, PLAT_MSG_LBUTTONDOWN, 512 + s.c0, 384 + s.r0);
    headless_Mouse(m.map, PLAT_MSG_MOUSEMOVE, 512 + s.c1, 384 + s.r1);  // one fast move
    headless_Mouse(m.map, PLAT_MSG_LBUTTONUP, 512 + s.c1, 384 + s.r1);
    EXPECT_EQ(painted(), s.cells) << s.brush << ": " << s.c0 << "," << s.r0;
    if (s.c0 == s.c1 || s.r0 == s.r1) {  // every cell of a straight line, wrapped at the edge
      for (int c = std::min(s.c0, s.c1); c <= std::max(s.c0, s.c1); ++c)
        for (int r = std::min(s.r0, s.r1); r <= std::max(s.r0, s.r1); ++r)
          EXPECT_EQ(at(c & (TERRAIN_SIZE - 1), r & (TERRAIN_SIZE - 1)), 9) << c << "," << r;
    }
  }
  // A slanted stroke has one cell in each column, each a row at most from the one before.
  std::fill_n(terrain_CharMapMut(page.terrain), TERRAIN_SIZE * TERRAIN_SIZE, 0);
  brush = 1;
  headless_Mouse(m.map, PLAT_MSG_LBUTTONDOWN, 512 + 10, 384 + 10);
  headless_Mouse(m.map, PLAT_MSG_MOUSEMOVE, 512 + 50, 384 + 30);
  headless_Mouse(m.map, PLAT_MSG_LBUTTONUP, 512 + 50, 384 + 30);
  int last = 10;
  for (int c = 10; c <= 50; ++c) {
    int row = -1;
    for (int r = 0; r < 40; ++r)
      if (at(c, r) == 9) row = r;
    EXPECT_LE(std::abs(row - last), 1) << c;
    last = row;
  }
  EXPECT_EQ(last, 30);
  EXPECT_EQ(page.char_map_modified, 1);
}

TEST(MapTools, MiddleClickCentresUnlessShiftOrCtrlIsHeld) {
  MAP m = MakeMap();
  headless_Mouse(m.map, PLAT_MSG_MBUTTONDOWN, 612, 384, PLAT_MOD_CTRL);
  headless_Mouse(m.map, PLAT_MSG_MBUTTONUP, 612, 384, PLAT_MOD_CTRL);
  EXPECT_EQ(view_State().center_x, 0);
  headless_Mouse(m.map, PLAT_MSG_MBUTTONDOWN, 612, 384);
  EXPECT_EQ(tools_State().drag, DRAG_PAN);
  headless_Mouse(m.map, PLAT_MSG_MOUSEMOVE, 614, 382);  // within the slop: still a click
  headless_Mouse(m.map, PLAT_MSG_MBUTTONUP, 614, 382);
  EXPECT_EQ(view_State().center_x, 100 * 256);  // the pixel pressed
  EXPECT_EQ(view_State().center_y, 0);
  EXPECT_EQ(tools_State().drag, DRAG_NONE);
  EXPECT_EQ(headless_Capture(), nullptr);
}

TEST(MapTools, MiddleDragPansThePictureWithThePointer) {
  MAP m = MakeMap();  // one pixel per metre
  headless_Mouse(m.map, PLAT_MSG_MBUTTONDOWN, 300, 300);
  EXPECT_EQ(headless_Capture(), m.map);
  int renders = 0;
  auto count = [&] {
    int n = 0;
    for (const HEADLESS_DRAW& d : headless_DrawOps(m.map)) n += d.kind == HEADLESS_DRAW::PRESENT;
    return n;
  };
  renders = count();
  headless_Mouse(m.map, PLAT_MSG_MOUSEMOVE, 310, 300);
  EXPECT_EQ(view_State().center_x, -10 * 256);  // the pressed point follows the pointer
  headless_Mouse(m.map, PLAT_MSG_MOUSEMOVE, 302, 320);  // back within the slop: still panning
  EXPECT_EQ(view_State().center_x, -2 * 256);
  EXPECT_EQ(view_State().center_y, 20 * 256);
  EXPECT_GT(count(), renders);
  headless_Mouse(m.map, PLAT_MSG_MBUTTONUP, 302, 320);
  EXPECT_EQ(view_State().center_x, -2 * 256);  // a drag does not centre
  EXPECT_EQ(tools_State().drag, DRAG_NONE);
  EXPECT_EQ(headless_Capture(), nullptr);
}

TEST(MapTools, WheelZoomsAboutThePointerCtrlAndShiftPan) {
  MAP m = MakeMap();
  view_State().center_x = 5000;
  view_BeginFrame(1024, 768);
  int32_t wx, wy;
  view_ScreenToWorld(900, 100, &wx, &wy, nullptr);
  float z = view_State().zoom;
  headless_Wheel(m.map, 900, 100, 0, PLAT_WHEEL_NOTCH);
  EXPECT_FLOAT_EQ(view_State().zoom, z * 1.1f);
  int32_t x, y;
  view_ScreenToWorld(900, 100, &x, &y, nullptr);  // the wheel rendered: a new snapshot
  EXPECT_NEAR(x, wx, 1);
  EXPECT_NEAR(y, wy, 1);
  headless_Wheel(m.map, 900, 100, 0, -2 * PLAT_WHEEL_NOTCH);
  EXPECT_FLOAT_EQ(view_State().zoom, z * 1.1f * 0.9f * 0.9f);
  // A touchpad's small turns add up to whole steps; a turn back drops the part gathered.
  z = view_State().zoom;
  for (int k = 0; k < 4; ++k) headless_Wheel(m.map, 500, 500, 0, 24);
  EXPECT_FLOAT_EQ(view_State().zoom, z);
  headless_Wheel(m.map, 500, 500, 0, 24);
  EXPECT_FLOAT_EQ(view_State().zoom, z * 1.1f);
  headless_Wheel(m.map, 500, 500, 0, 100);
  headless_Wheel(m.map, 500, 500, 0, -100);
  EXPECT_FLOAT_EQ(view_State().zoom, z * 1.1f);
  // Ctrl pans up and down, Shift or a sideways turn left and right, by whole pixels.
  z = view_State().zoom;
  struct PAN {
    int dx, dy, mods, px, py;  // the turn and the pixels the picture moves
  };
  for (PAN p : {PAN{0, PLAT_WHEEL_NOTCH, PLAT_MOD_CTRL, 0, TOOLS_WHEEL_PAN_PIXELS},
                PAN{0, -PLAT_WHEEL_NOTCH, PLAT_MOD_SHIFT, -TOOLS_WHEEL_PAN_PIXELS, 0},
                PAN{PLAT_WHEEL_NOTCH, 0, 0, TOOLS_WHEEL_PAN_PIXELS, 0},
                PAN{0, 15, PLAT_MOD_CTRL, 0, 8}}) {
    view_BeginFrame(1024, 768);
    int32_t ax, ay;
    view_ScreenToWorld(400, 400, &ax, &ay, nullptr);
    headless_Wheel(m.map, 10, 10, p.dx, p.dy, p.mods);
    int sx, sy;
    view_WorldToScreen(ax, ay, &sx, &sy);
    EXPECT_NEAR(sx, 400 + p.px, 1) << p.dx << " " << p.dy << " " << p.mods;
    EXPECT_NEAR(sy, 400 + p.py, 1) << p.dx << " " << p.dy << " " << p.mods;
  }
  EXPECT_FLOAT_EQ(view_State().zoom, z);
  // Not while a rubber band is drawn.
  headless_Mouse(m.map, PLAT_MSG_LBUTTONDOWN, 50, 60, PLAT_MOD_SHIFT);
  headless_Wheel(m.map, 50, 60, 0, PLAT_WHEEL_NOTCH);
  EXPECT_FLOAT_EQ(view_State().zoom, z);
}

TEST(MapTools, ClickSelectsTheNearestItemAndTogglesIt) {
  MAP m = MakeMap();
  MISSION& page = testing_CurrentPage();
  int a = fixture::AddItem(page, 2001, 0, 0);
  fixture::AddItem(page, 2001, 100 * 256, 0);
  int sx, sy;
  pixel(0, 0, &sx, &sy);
  headless_Mouse(m.map, PLAT_MSG_LBUTTONDOWN, sx + 3, sy);
  ASSERT_EQ(page.selected_count, 1);
  EXPECT_EQ(page.selected[0], a);
  headless_Mouse(m.map, PLAT_MSG_LBUTTONDOWN, sx, sy);
  EXPECT_EQ(page.selected_count, 0);
  headless_Mouse(m.map, PLAT_MSG_LBUTTONDOWN, sx, sy + 400);  // 256 pixels or more away
  EXPECT_EQ(page.selected_count, 0);
}

TEST(MapTools, PasteToolPastesAtTheSnappedPoint) {
  MAP m = MakeMap();
  MISSION& page = testing_CurrentPage();
  EXPECT_FALSE(tools_StartPaste());  // an empty clipboard
  int a = fixture::AddItem(page, 2001, 512, 512);
  sel_Add(page, a);
  edit_Copy(page);
  view_State().snap_to_grid = 1;
  view_State().grid_size = 1024;
  ASSERT_TRUE(tools_StartPaste());
  int sx, sy;
  pixel(2000, 1100, &sx, &sy);
  headless_Mouse(m.map, PLAT_MSG_MOUSEMOVE, sx, sy);
  EXPECT_EQ(map_ToolPreview().tool, MAP_TOOL_PASTE);
  headless_Mouse(m.map, PLAT_MSG_LBUTTONDOWN, sx, sy);
  ASSERT_EQ(page.item_count, 2);
  EXPECT_EQ(page.items[1].position.x, 2048);
  EXPECT_EQ(page.items[1].position.y, 1024);
  EXPECT_EQ(tools_State().tool, TOOL_NONE);
}

TEST(MapTools, ShiftRightDragZoomsAndReleaseEndsIt) {
  MAP m = MakeMap();
  float z0 = view_State().zoom;
  headless_Mouse(m.map, PLAT_MSG_RBUTTONDOWN, 100, 50, PLAT_MOD_SHIFT);
  EXPECT_EQ(tools_State().drag, DRAG_ZOOM);
  EXPECT_TRUE(tools_IsBusy());
  headless_Mouse(m.map, PLAT_MSG_MOUSEMOVE, 202, 50);
  EXPECT_FLOAT_EQ(view_State().zoom, 202.0f / 101.0f * z0);
  headless_Mouse(m.map, PLAT_MSG_RBUTTONUP, 202, 50);
  EXPECT_EQ(tools_State().drag, DRAG_NONE);
  EXPECT_EQ(headless_Capture(), nullptr);
}

TEST(MapTools, TheMapWindowForwardsOnlyItsCommands) {
  MAP m = MakeMap();
  g_map = &m;
  headless_Command(m.map, CMD_VIEW_SELECTBLINKGROUP);
  headless_Command(m.map, CMD_FILE_OPEN);  // not one of the map's commands
  headless_Command(m.map, CMD_NUMERIC_MOVE);
  EXPECT_EQ(m.forwarded, (std::vector<int>{CMD_VIEW_SELECTBLINKGROUP, CMD_NUMERIC_MOVE}));
  g_map = nullptr;
}

TEST(MapTools, ResizingMakesTheMapImageAnew) {
  MAP m = MakeMap();
  headless_Resize(m.map, 1004, 604);
  EXPECT_EQ(map_Image().width, 1008);
  EXPECT_EQ(map_Image().height, 600);
}

TEST(InfoPanes, ClickOpensTheEditorUnlessAToolIsActive) {
  fixture::Fresh();
  tools_Reset();
  static std::vector<int> commands;
  commands.clear();
  PLAT_WINDOW main = plat_CreateWindow(
      nullptr, "MissEd", "", 0, 0, 800, 600, 0,
      [](PLAT_WINDOW, int msg, intptr_t a, intptr_t, void*) -> intptr_t {
        if (msg == PLAT_MSG_COMMAND) commands.push_back(static_cast<int>(a));
        return 1;
      },
      nullptr);
  plat_SetMainWindow(main);
  PLAT_WINDOW item = plat_CreateWindow(main, "ItemInfoWindow", "", 0, 0, 100, 100, PLAT_WS_CHILD,
                                       tools_ItemPaneProc, nullptr);
  PLAT_WINDOW centre = plat_CreateWindow(main, "CenterInfoWindow", "", 0, 0, 100, 20, PLAT_WS_CHILD,
                                         tools_CentrePaneProc, nullptr);
  headless_Mouse(item, PLAT_MSG_LBUTTONDOWN, 5, 5);
  headless_Mouse(centre, PLAT_MSG_LBUTTONDOWN, 5, 5);
  EXPECT_EQ(commands, (std::vector<int>{CMD_EDIT_ITEM_ATTRIBUTES, CMD_SET_CENTER}));
  MISSION& page = testing_CurrentPage();
  sel_Add(page, fixture::AddItem(page, 2001, 0, 0));
  tools_StartMove(page);
  headless_Mouse(item, PLAT_MSG_LBUTTONDOWN, 5, 5);
  headless_Mouse(centre, PLAT_MSG_LBUTTONDOWN, 5, 5);  // the move tool is no drag
  EXPECT_EQ(commands, (std::vector<int>{CMD_EDIT_ITEM_ATTRIBUTES, CMD_SET_CENTER, CMD_SET_CENTER}));
  tools_Reset();
}

}  // namespace
