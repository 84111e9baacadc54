// outline.h -- drawing pieces shared inside the map renderer: the projection of one drawing pass
// and the model outline of an item (top-down edges of its model's triangles).
#pragma once

#include <cstdint>

#include "mapview/view.h"

struct MAP_IMAGE;
struct MODEL;

// ==== projection of one pass ====

// The snapshot's centre and zoom as one drawing pass uses them (the selection overlay shifts the
// centre by the overlay's offset).
struct PROJ {
  float cx, cy;
  float zoom;
  int hw, hh;
  int max_x, max_y;
};

inline int map_PX(const PROJ& p, float x) { return p.hw + view_ToPixel(p.zoom * (x - p.cx)); }
inline int map_PY(const PROJ& p, float y) { return p.hh - view_ToPixel(p.zoom * (y - p.cy)); }

// A line between two world points (float), projected by p and clipped to the image.
void map_LineF(MAP_IMAGE& img, const PROJ& p, float ax, float ay, float bx, float by,
               uint32_t color);

// ==== model outlines ====

// The model's size value (its culling radius << 8); 0 for none.
int32_t outline_SizeValue(const MODEL* model);
// The largest distance of an outline point from the item's position, in world units, for a type
// scale in 16.16 (0 counts as 1.0); 0 for none.
float outline_Reach(const MODEL* model, int32_t scale);
// Draws the outline of the first level of detail at (x0, y0), rotated by (ca, sa) and scaled.
// Edges hidden by their triangle's flags, edges between vertices of equal x and y, and vertex
// indices outside their part are left out.
void outline_Draw(MAP_IMAGE& img, const PROJ& p, const MODEL* model, int32_t scale, float x0,
                  float y0, float ca, float sa, uint32_t color);
