// outline.h -- the model outline of an item on the map (top-down edges of its model's
// triangles), internal to the map renderer.
#pragma once

#include <cstdint>

#include "mapview/raster.h"

struct MODEL;

// The model's size value (its culling radius << 8); 0 for none.
int32_t outline_SizeValue(const MODEL* model);
// The largest distance of an outline point from the item's position, in world units, for a type
// scale in 16.16 (0 counts as 1.0); 0 for none.
float outline_Reach(const MODEL* model, int32_t scale);
// Draws the outline of the first level of detail at (x0, y0), rotated by (ca, sa) and scaled,
// into the band. Edges hidden by their triangle's flags, edges between vertices of equal x and
// y, and vertex indices outside their part are left out. May be called from several threads at
// once.
void outline_Draw(const MAP_BAND& band, const PROJ& p, const MODEL* model, int32_t scale, float x0,
                  float y0, float ca, float sa, uint32_t color);
