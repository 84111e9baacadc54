// terrainfill.h -- the terrain fill of the map image: every pixel from the repeating planes of
// the page's terrain, in the view's display mode, with water and detail as the view's flags say.
#pragma once

#include <cstdint>

#include "mapview/raster.h"

// The planes and settings the terrain fill reads; planes are 1024 x 1024 cells, the detail
// tiles 256 tiles of 64 x 64 texels. A missing plane is drawn as zeros.
struct MAP_TERRAIN_SOURCE {
  const uint32_t* color = nullptr;
  const uint32_t* elevation = nullptr;
  const uint32_t* first_order = nullptr;
  const uint8_t* characters = nullptr;
  const uint32_t* detail_tiles = nullptr;
  int terrain_detail = 0;  // 1: detail tiles may be blended
  int water_level = 0;     // the page's water level (only its low byte counts)
};

// How the fill steps through the planes: pixel column c shows cell column
// ((x_start + c * step) >> 16) & 1023, pixel row r cell row ((y_start + r * step) >> 16) & 1023
// (16.16 cells, wrapping in 32 bits), from the view's snapshot t.
struct MAP_CELL_STEPPING {
  uint32_t step, x_start, y_start;
};
MAP_CELL_STEPPING map_CellStepping(const VIEW_TRANSFORM& t);

// Fills every pixel of image from the terrain with the view's last snapshot, its bands at once
// on the pool's threads.
void map_FillTerrain(MAP_IMAGE& image, const MAP_TERRAIN_SOURCE& terrain);
// Fills the band's rows only (the same pixels as the whole fill gives them).
void map_FillTerrainBand(const MAP_BAND& band, const MAP_TERRAIN_SOURCE& terrain);

// The detail blend of a colour value and a converted detail texel, four bytes at once.
uint32_t map_DetailBlend(uint32_t color, uint32_t texel);
// The water tint: every channel halved, then 0x35 red, 0x3F green, 0x4D blue added.
inline uint32_t map_WaterTint(uint32_t v) { return ((v >> 1) & 0x7F7F7F7Fu) + 0x40353F4Du; }
