// Painting the character map: the brush along a line of cells, wrapped at the plane's edges; a
// stroke is one "Paint characters" step that keeps only the cells it changed, and undo and redo
// give them back exactly; painting does not count as an unsaved change of the mission.
#include "mission/charmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "mission/undo.h"
#include "mission/testing.h"

namespace {

class CharMap : public ::testing::Test {
 protected:
  void SetUp() override {
    page = testing_NewRecord();
    ASSERT_TRUE(page);
    ASSERT_TRUE(terrain_CharMapMut(page->terrain));  // a terrain's map, all cells 0
    undo_Enable(*page);
  }
  std::vector<uint8_t> Cells() {
    std::span<const uint8_t> map = terrain_CharMap(page->terrain);
    return {map.begin(), map.end()};
  }
  int Count(uint8_t ch) {
    std::vector<uint8_t> c = Cells();
    return static_cast<int>(std::count(c.begin(), c.end(), ch));
  }
  std::unique_ptr<MISSION> page;
};

TEST_F(CharMap, LinesAndBrushesCoverTheirCells) {
  struct CASE {
    int c0, r0, c1, r1, brush, cells;
  } cases[] = {
      {10, 10, 70, 10, 1, 61},       // along a row, both ends included
      {10, 10, 10, 90, 1, 81},       // along a column
      {10, 10, 50, 30, 1, 41},       // slanted: one cell per step of the longer axis
      {20, 20, 20, 20, 5, 25},       // a point with a 5 x 5 brush
      {-3, 5, 3, 5, 1, 7},           // across the plane's edge: wrapped
      {0, 0, 3 * TERRAIN_SIZE, 0, 1, TERRAIN_SIZE},  // longer than the plane: one plane's row
  };
  for (const CASE& c : cases) {
    std::span<uint8_t> all(terrain_CharMapMut(page->terrain), TERRAIN_CELLS);
    std::fill(all.begin(), all.end(), 0);
    EXPECT_TRUE(charmap_PaintLine(*page, c.c0, c.r0, c.c1, c.r1, 9, c.brush));
    EXPECT_EQ(Count(9), c.cells) << c.c0 << "," << c.r0 << " - " << c.c1 << "," << c.r1;
  }
}

TEST_F(CharMap, AStrokeIsOneStepOfTheCellsItChanged) {
  const std::vector<uint8_t> before = Cells();
  charmap_BeginStroke(*page);
  EXPECT_TRUE(charmap_PaintLine(*page, 10, 10, 20, 10, 4, 1));
  EXPECT_TRUE(charmap_PaintLine(*page, 20, 10, 20, 30, 4, 3));
  charmap_EndStroke(*page);
  const std::vector<uint8_t> after = Cells();
  EXPECT_EQ(undo_StepCount(*page), 1);
  EXPECT_STREQ(undo_UndoName(*page), "Paint characters");
  EXPECT_LT(undo_Bytes(*page), size_t{16} * 1024);  // the changed cells, not the whole plane
  EXPECT_EQ(page->char_map_modified, 1);
  EXPECT_FALSE(undo_IsModified(*page));  // the map has its own mark
  ASSERT_TRUE(undo_Undo(*page));
  EXPECT_EQ(Cells(), before);
  ASSERT_TRUE(undo_Redo(*page));
  EXPECT_EQ(Cells(), after);
  // A stroke over cells that already hold the character changes none: no step, still marked.
  charmap_MarkSaved(*page);
  charmap_BeginStroke(*page);
  EXPECT_FALSE(charmap_PaintLine(*page, 10, 10, 20, 10, 4, 1));
  charmap_EndStroke(*page);
  EXPECT_EQ(undo_StepCount(*page), 1);
  EXPECT_EQ(page->char_map_modified, 1);
}

}  // namespace
