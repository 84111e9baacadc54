// sightview.h -- the line-of-sight overlay of the map: for each observer shown, the cells it sees
// tinted in its side's colour over the terrain, the edge of its range and sector, and a line with
// the distance to each item of another side it sees; and the sight ruler's line and elevation
// profile. View state only: nothing here changes a page.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "mapview/raster.h"
#include "mission/sight.h"

struct MISSION;

// ==== the overlay ====

struct MAP_SIGHT_OBSERVER {
  int index = -1;  // the observer's item index in the page
  SIGHT_OBSERVER o;
  uint32_t color = 0;  // its side's colour
  SIGHT_MASK mask;
  std::vector<SIGHT_SEEN> seen;
};

// The sight ruler: from an eye above a to a target point b (world units).
struct MAP_SIGHT_RULER {
  bool on = false;
  int32_t ax = 0, ay = 0;
  int64_t eye = 0;  // eye height above a
  int32_t bx = 0, by = 0;
  int64_t target = 0;  // height of the target point over b
  int blocked = 0;     // first blocked point counted from the eye, 0 when clear
  int steps = 1;       // the line's points
};

// What the item pane lists about the item under the pointer.
struct MAP_SIGHT_HOVER {
  int index = -1;  // none
  int id = 0;
  std::vector<SIGHT_SEEN> sees, seen_by;
};

struct MAP_SIGHT {
  std::vector<MAP_SIGHT_OBSERVER> observers;  // at most SIGHT_MAX_OBSERVERS
  MAP_SIGHT_RULER ruler;
  MAP_SIGHT_HOVER hover;
  bool ruler_tool = false;  // the ruler tool is on: map_Present shows its caption
};

// What every render draws (nothing while empty and the ruler is off).
MAP_SIGHT& map_Sight();

// The colour of a side (team) as the overlay tints it.
uint32_t map_SightColor(int team);

// Makes the overlay of observer item index of page: its mask (stride 1 exact, more: the quick
// mask), and, with stride 1, the items it sees. t is the page's terrain (sight_PrepareTerrain).
MAP_SIGHT_OBSERVER map_SightObserver(const SIGHT_TERRAIN& t, const MISSION& page, int index,
                                     int stride);
// The ruler from the eye above (ax, ay) (the eye of an observer standing there, else 1.7 m over
// the ground) to a point target_height over (bx, by), with its blocking point.
MAP_SIGHT_RULER map_SightRuler(const uint32_t* elevation, int32_t ax, int32_t ay, int64_t eye,
                               int32_t bx, int32_t by, int32_t target_height);

// ==== drawing (the renderer's bands) ====

// The tint of the observers' seen cells over the terrain of the band.
void map_DrawSightTint(const MAP_BAND& band, const MAP_SIGHT& sight);
// The range and sector edges, the lines to the items seen with their distances, the ruler and
// its profile.
void map_DrawSightLines(const MAP_BAND& band, const MAP_SIGHT& sight, const uint32_t* elevation);

// ==== texts ====

// "12.3 m": a distance in metres with one decimal.
void map_SightDistanceText(double metres, char* out, int size);
