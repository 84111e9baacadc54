// The line-of-sight tint: many observers at once (more than one pass of them), drawn band by
// band, against each observer's tint laid pixel by pixel in turn, as the rule says it.
#include "mapview/sightview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "gamedata/terrain.h"
#include "mapview/raster.h"
#include "mapview/terrainfill.h"
#include "mapview/view.h"

namespace {

// The cell, unwrapped, that a pixel shows along one axis: the plane's cell `wrapped` at the
// repetition nearest the cell `near` of the pixel's world position.
int NearestRepetition(int wrapped, int near) {
  const double k = std::floor((near - wrapped) / double(TERRAIN_SIZE) + 0.5);
  return wrapped + static_cast<int>(k) * TERRAIN_SIZE;
}

uint32_t TintPixel(uint32_t p, uint32_t color) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = static_cast<int>((p >> shift) & 255);
    const int b = static_cast<int>((color >> shift) & 255);
    out |= static_cast<uint32_t>(a + (b - a) * 3 / 8) << shift;
  }
  return out;
}

// Each observer in turn over every pixel: tinted when the pixel's cell lies within the range
// (in rows and columns) of the observer's cell and the observer's mask has it.
void ReferenceTint(MAP_IMAGE& img, const MAP_SIGHT& sight) {
  const VIEW_TRANSFORM& t = view_Transform();
  const MAP_CELL_STEPPING cs = map_CellStepping(t);
  for (const MAP_SIGHT_OBSERVER& ob : sight.observers)
    for (int r = 0; r < img.height; ++r)
      for (int c = 0; c < img.width; ++c) {
        const int wc = static_cast<int>(((cs.x_start + static_cast<uint32_t>(c) * cs.step) >> 16) &
                                        (TERRAIN_SIZE - 1));
        const int wr = static_cast<int>(((cs.y_start + static_cast<uint32_t>(r) * cs.step) >> 16) &
                                        (TERRAIN_SIZE - 1));
        const double wx = t.center[0] + (c - t.half_width + 0.5) / t.zoom;
        const double wy = t.center[1] - (r - t.half_height + 0.5) / t.zoom;
        const int col = NearestRepetition(wc, static_cast<int>(std::floor(wx / 256.0)));
        const int row = NearestRepetition(wr, -static_cast<int>(std::floor(wy / 256.0)));
        if (std::abs(col - (ob.o.x >> 8)) > ob.o.range || std::abs(row + (ob.o.y >> 8)) > ob.o.range)
          continue;
        if (!ob.mask.cells[static_cast<size_t>(wr) * TERRAIN_SIZE + wc]) continue;
        uint32_t& p = map_Row(img, r)[c];
        p = TintPixel(p, ob.color);
      }
}

TEST(SightViewTest, TintOfManyObserversIsEachTintInTurn) {
  std::mt19937 rng(25);
  MAP_SIGHT sight;
  // Around the plane's wrap-around corner (world 0, 0), so the view shows two repetitions.
  for (int k = 0; k < 40; ++k) {
    MAP_SIGHT_OBSERVER ob;
    ob.index = k;
    ob.o.x = static_cast<int32_t>(rng() % 60000) - 30000;
    ob.o.y = static_cast<int32_t>(rng() % 60000) - 30000;
    ob.o.range = 20 + static_cast<int>(rng() % 200);
    ob.color = rng() & 0xFFFFFF;
    ob.mask.cells.resize(TERRAIN_CELLS);
    for (uint8_t& cell : ob.mask.cells) cell = (rng() % 3) == 0;
    sight.observers.push_back(std::move(ob));
  }
  sight.observers[5].index = -1;  // not shown
  sight.observers[5].mask.cells.clear();
  for (float zoom : {0.01f, 0.0031f, 0.05f, 0.0004f}) {
    SCOPED_TRACE(testing::Message() << "zoom " << zoom);
    view_Init();
    view_State().zoom = zoom;
    view_State().center_x = 1000;
    view_State().center_y = -700;
    MAP_IMAGE img, want;
    ASSERT_TRUE(map_InitImage(img, 160, 120));
    view_BeginFrame(img.width, img.height);
    for (size_t i = 0; i < img.pixels.size(); ++i)
      img.pixels[i] = static_cast<uint32_t>(i * 2654435761u);
    want = img;
    const std::vector<uint32_t> before = img.pixels;
    MAP_SIGHT shown = sight;
    shown.observers.erase(shown.observers.begin() + 5);
    ReferenceTint(want, shown);
    for (int b = 0; b < 3; ++b) map_DrawSightTint(map_BandOf(img, b, 3), sight);
    int differ = 0;
    for (size_t i = 0; i < img.pixels.size(); ++i) differ += img.pixels[i] != want.pixels[i];
    EXPECT_EQ(differ, 0);
    EXPECT_NE(img.pixels, before);  // something was tinted
  }
}

}  // namespace
