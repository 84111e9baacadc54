// raster.h -- what every part of the map renderer draws with: the 32-bit map image, a band of its
// rows to draw into, the line primitive with its clipping, and the projection of one drawing
// pass. The renderer, the model outlines and the terrain fill sit on this header; it knows none
// of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mapview/view.h"

// ==== the map image ====

constexpr int MAP_IMAGE_WIDTH_STEP = 16;   // the image width is a multiple of this
constexpr int MAP_IMAGE_MAX_SIDE = 16384;  // larger windows are refused

// Pixels 0x00RRGGBB, rows top to bottom, width pixels per row with no padding.
struct MAP_IMAGE {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// Makes image width x height pixels, all black. False (image emptied) when a side is below 1 or
// above MAP_IMAGE_MAX_SIDE.
bool map_InitImage(MAP_IMAGE& image, int width, int height);
// The image of a map window's client area: width 16 * (client_w / 16 + 1), as many rows as the
// client area has. False as map_InitImage.
bool map_InitImageForClient(MAP_IMAGE& image, int client_w, int client_h);
inline uint32_t* map_Row(MAP_IMAGE& image, int row) {
  return image.pixels.data() + static_cast<size_t>(row) * image.width;
}
inline uint32_t map_Pixel(const MAP_IMAGE& image, int x, int y) {
  return image.pixels[static_cast<size_t>(y) * image.width + x];
}

// ==== bands ====

// Rows first_row ... end_row - 1 of an image. Drawing into a band clips and steps every line
// against the whole image, as always, and writes only the pixels on the band's rows, so bands
// drawn one by one (or at once on several threads) give exactly the picture drawn whole.
struct MAP_BAND {
  MAP_IMAGE* image;
  int first_row, end_row;
};
inline MAP_BAND map_WholeImage(MAP_IMAGE& image) { return MAP_BAND{&image, 0, image.height}; }
// How many bands a render of image is split into: a few per thread of the pool
// (foundation/parallel.h), each of at least a few rows; one without other threads.
int map_BandCount(const MAP_IMAGE& image);
// Band k of count bands of equal height (within one row) covering the image from the top.
MAP_BAND map_BandOf(MAP_IMAGE& image, int k, int count);
inline bool map_BandHasRow(const MAP_BAND& band, int row) {
  return static_cast<unsigned>(row - band.first_row) <
         static_cast<unsigned>(band.end_row - band.first_row);
}

// ==== lines ====

// One line between two pixels, clipped to the image (the drawing primitive of all lines).
void map_DrawScreenLine(MAP_IMAGE& image, int x0, int y0, int x1, int y1, uint32_t color);
// The same line, of which only the pixels in the band are written.
void map_DrawBandLine(const MAP_BAND& band, int x0, int y0, int x1, int y1, uint32_t color);

// ==== projection of one pass ====

// The snapshot's centre and zoom as one drawing pass uses them (the selection overlay shifts the
// centre by the overlay's offset).
struct PROJ {
  float cx, cy;
  float zoom;
  int hw, hh;
  int max_x, max_y;
};

inline PROJ map_ProjOf(const VIEW_TRANSFORM& t) {
  return PROJ{t.center[0], t.center[1], t.zoom, t.half_width, t.half_height, t.max_x, t.max_y};
}
inline int map_PX(const PROJ& p, float x) { return p.hw + view_ToPixel(p.zoom * (x - p.cx)); }
inline int map_PY(const PROJ& p, float y) { return p.hh - view_ToPixel(p.zoom * (y - p.cy)); }

// True when no pixel of the line between rows y0 and y1 can lie in the band: clipping to the
// image keeps a line's rows within those of its ends, so such a line writes nothing there (a
// test the drawing loops make before the call).
inline bool map_BandMissesRows(const MAP_BAND& band, int y0, int y1) {
  return (y0 < band.first_row && y1 < band.first_row) || (y0 >= band.end_row && y1 >= band.end_row);
}

// A line between two world points (float), projected by p, clipped to the image, written in the
// band.
inline void map_LineF(const MAP_BAND& band, const PROJ& p, float ax, float ay, float bx, float by,
                      uint32_t color) {
  const int y0 = map_PY(p, ay), y1 = map_PY(p, by);
  if (map_BandMissesRows(band, y0, y1)) return;
  map_DrawBandLine(band, map_PX(p, ax), y0, map_PX(p, bx), y1, color);
}
