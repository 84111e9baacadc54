// The line-of-sight overlay of the shell on the headless backend: the toggle and its setting,
// the quick mask kept while a dragged observer stays in its cell, the exact mask from the worker
// replacing it, and the ruler tool; none of it touches the page.
#include "shell/sightctl.h"

#include <chrono>
#include <thread>

#include "gamedata/items.h"
#include "gamedata/terrain.h"
#include "mapview/render.h"
#include "mapview/sightview.h"
#include "mission/itemedit.h"
#include "mission/sight.h"
#include "mission/undo.h"
#include "mission/testing.h"
#include "shell/commands.h"
#include "tests/shell/shell_fixture.h"

namespace {

// Upper limit for the poll loop in WaitExact. The loop ends as soon as the masks are in, so a
// normal run never waits this long.
constexpr int kWaitMs = 10000;

// Each test gets the same scene: item 0 is the observer, item 1 stands on its side of a high wall
// and item 2 beyond it. The tests address the people by these indexes, so the order in which SetUp
// adds them matters.
class SightCtl : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::Shell();
    sightctl_Reset();
    MISSION& p = testing_CurrentPage();
    uint32_t* e = terrain_ElevationMut(p.terrain);
    ASSERT_NE(e, nullptr);
    // The plane is stored row by row. Column 40 rises to 8000 in every row and the rest lies at
    // 600, so the wall parts columns 30 and 60.
    for (int r = 0; r < TERRAIN_SIZE; ++r)
      for (int c = 0; c < TERRAIN_SIZE; ++c) e[r * TERRAIN_SIZE + c] = c == 40 ? 8000 : 600;
    const int cells[][3] = {{20, 20, 1}, {30, 20, 2}, {60, 20, 2}};  // column, row, team
    for (const auto& c : cells) {
      MIS_ITEM& it = p.items[p.item_count];
      it.kind = ITEM_KIND_PERSON;
      it.team = c[2];
      it.id = p.item_count + 1;
      // A cell is 256 world units wide, and y falls as the row grows. Column 20, row 20 gives x =
      // 5248 and y = -4992. The 128 puts x in the middle of its column, which leaves room for the
      // small drag below.
      it.position = {256 * c[0] + 128, 128 - 256 * c[1], 0};
      ++p.item_count;
    }
    // The heights were written straight into the plane, so the overlay has to be told of the
    // change before a test asks for masks.
    sightctl_TerrainChanged();
  }
  void TearDown() override {
    // The overlay's state lives outside the fixture object, so it is cleared and switched off for
    // the next test.
    sightctl_Reset();
    sightctl_SetOn(false);
  }
  static MISSION& page() { return testing_CurrentPage(); }
  // Runs the main window's timer until the exact masks are in; false when the wait runs out.
  static bool WaitExact() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    // Calls by hand what the window's timer would call, and sleeps between turns to let the worker
    // run. With nothing pending it returns true at once, so a caller that needs proof of a
    // computation checks sightctl_IsComputing first.
    while (sightctl_IsComputing()) {
      if (std::chrono::steady_clock::now() > end) return false;
      sightctl_OnTimer(page());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Computes the expected mask directly, without the worker, for item 0 moved to x, y. Stride 1
  // gives the exact mask, SIGHT_COARSE_STRIDE the quick one.
  static SIGHT_MASK MaskAt(int32_t x, int32_t y, int stride) {
    SIGHT_TERRAIN t;
    sight_PrepareTerrain(mission_ElevationPlane(page()), t);
    // A copy, so that moving the observer leaves the page as it was.
    MIS_ITEM it = page().items[0];
    it.position.x = x;
    it.position.y = y;
    SIGHT_MASK m;
    sight_ComputeMask(t, sight_ObserverOf(page(), it, SIGHT_RANGE_DEFAULT, SIGHT_TARGET_DEFAULT,
                                          false),
                      stride, m);
    return m;
  }
};

TEST_F(SightCtl, TheToggleIsKeptAndChangesNoPage) {
  shell_Command(CMD_VIEW_LINE_OF_SIGHT);
  EXPECT_TRUE(sightctl_IsOn());
  EXPECT_EQ(plat_MenuIsItemChecked(shell_Menus().main, CMD_VIEW_LINE_OF_SIGHT), 1);
  std::string kept;
  ASSERT_TRUE(plat_SettingGet(SIGHTCTL_SETTING, &kept));
  EXPECT_EQ(kept, "1");
  // What the next start-up reads.
  plat_SettingSet(SIGHTCTL_SETTING, "0");
  // The setting was written behind the overlay's back, so the state can only change through this
  // load: first on to off, then off to on.
  sightctl_LoadSetting();
  EXPECT_FALSE(sightctl_IsOn());
  plat_SettingSet(SIGHTCTL_SETTING, "1");
  sightctl_LoadSetting();
  EXPECT_TRUE(sightctl_IsOn());
  shell_Command(CMD_VIEW_LINE_OF_SIGHT);
  EXPECT_FALSE(sightctl_IsOn());
  ASSERT_TRUE(plat_SettingGet(SIGHTCTL_SETTING, &kept));
  EXPECT_EQ(kept, "0");
  EXPECT_FALSE(undo_IsModified(page()));
  EXPECT_FALSE(undo_CanUndo(page()));
}

TEST_F(SightCtl, ExactMaskReplacesTheQuickOneAndSeesTheOtherSide) {
  sightctl_SetOn(true);
  sel_Add(page(), 0);
  sightctl_Update(page());
  ASSERT_EQ(map_Sight().observers.size(), 1u);
  EXPECT_TRUE(sightctl_IsComputing());
  // Has to be compared before WaitExact, because the timer calls there let the exact mask take
  // this one's place.
  EXPECT_TRUE(map_Sight().observers[0].mask.cells ==
              MaskAt(page().items[0].position.x, page().items[0].position.y, SIGHT_COARSE_STRIDE)
                  .cells);
  ASSERT_TRUE(WaitExact()) << "the exact mask never came";
  EXPECT_TRUE(map_Sight().observers[0].mask.cells ==
              MaskAt(page().items[0].position.x, page().items[0].position.y, 1).cells);
  // Item 1 stands in front of the wall, item 2 behind it.
  ASSERT_EQ(map_Sight().observers[0].seen.size(), 1u);
  EXPECT_EQ(map_Sight().observers[0].seen[0].index, 1);
  EXPECT_FALSE(undo_IsModified(page()));
}

TEST_F(SightCtl, ADraggedObserverIsRecomputedOnlyInAnotherCell) {
  sightctl_SetOn(true);
  sel_Add(page(), 0);
  // Stands in for a move in progress, 10 units east. The item's own position stays put; the
  // overlay adds the offset itself.
  map_ToolPreview() = MAP_TOOL_PREVIEW{MAP_TOOL_MOVE, 10, 0, 0, nullptr};
  sightctl_Update(page());
  ASSERT_EQ(map_Sight().observers.size(), 1u);
  // The address of the cell buffer serves as the mark of the mask: if it is unchanged after an
  // update, the mask was kept.
  const uint8_t* first = map_Sight().observers[0].mask.cells.data();
  map_ToolPreview().dx = 100;  // still in the same cell
  sightctl_Update(page());
  EXPECT_EQ(map_Sight().observers[0].mask.cells.data(), first);
  // The observer's point follows the drag although its mask is kept: 5248 + 100 = 5348 is still in
  // column 20, which ends at 5375.
  EXPECT_EQ(map_Sight().observers[0].o.x, page().items[0].position.x + 100);
  EXPECT_FALSE(sightctl_IsComputing());  // nothing exact while dragging
  map_ToolPreview().dx = 5 * 256;  // five cells east
  sightctl_Update(page());
  // 5248 + 1280 = 6528 lies in column 25, so a new mask is due, again the quick one.
  EXPECT_TRUE(map_Sight().observers[0].mask.cells ==
              MaskAt(page().items[0].position.x + 5 * 256, page().items[0].position.y,
                     SIGHT_COARSE_STRIDE)
                  .cells);
  // The preview is shared state and would otherwise look like a running drag to later code.
  map_ToolPreview() = MAP_TOOL_PREVIEW{};
}

TEST_F(SightCtl, TheRulerFollowsALeftDragAndARightClickPutsItAway) {
  shell_Command(CMD_VIEW_SIGHT_RULER);
  ASSERT_EQ(tools_State().tool, TOOL_RULER);
  EXPECT_EQ(plat_MenuIsItemChecked(shell_Menus().main, CMD_VIEW_SIGHT_RULER), 1);
  view_State().zoom = 0.004f;
  view_State().center_x = page().items[0].position.x;
  view_State().center_y = page().items[0].position.y;
  // The conversions below work from the view of the last rendered frame, so the new zoom and
  // centre need a render first.
  map_Render(page());
  int ax, ay, bx, by;
  view_WorldToScreen(page().items[0].position.x, page().items[0].position.y, &ax, &ay);
  view_WorldToScreen(page().items[2].position.x, page().items[2].position.y, &bx, &by);
  PLAT_WINDOW map = shell_Window().map;
  headless_Mouse(map, PLAT_MSG_LBUTTONDOWN, ax, ay);
  headless_Mouse(map, PLAT_MSG_MOUSEMOVE, bx, by);
  headless_Mouse(map, PLAT_MSG_LBUTTONUP, bx, by);
  const MAP_SIGHT_RULER& r = map_Sight().ruler;
  ASSERT_TRUE(r.on);
  EXPECT_EQ(r.ax, page().items[0].position.x);  // the observer's own eye
  EXPECT_EQ(r.eye, sight_EyeOf(mission_ElevationPlane(page()), page().items[0]));
  EXPECT_GT(r.blocked, 0);  // the wall
  headless_Mouse(map, PLAT_MSG_RBUTTONDOWN, bx, by);
  EXPECT_EQ(tools_State().tool, TOOL_NONE);
  EXPECT_FALSE(map_Sight().ruler.on);
  EXPECT_EQ(plat_MenuIsItemChecked(shell_Menus().main, CMD_VIEW_SIGHT_RULER), 0);
  EXPECT_FALSE(undo_IsModified(page()));
}

}  // namespace
