// charmap.cpp -- painting a page's terrain character map.
#include "mission/charmap.h"

#include <algorithm>
#include <cstdlib>

#include "mission/door.h"

// ==== strokes ====

void charmap_BeginStroke(PAGE_REF page_ref) {
  MISSION& page = door_Page(page_ref); undo_Begin(page, UNDO_PAINT, MIS_PART_CHARMAP); }

void charmap_EndStroke(PAGE_REF page_ref) {
  MISSION& page = door_Page(page_ref); undo_Commit(page); }

// ==== painting ====

bool charmap_PaintLine(PAGE_REF page_ref, int32_t c0, int32_t r0, int32_t c1, int32_t r1, uint8_t ch,
                       int brush_size) {
  MISSION& page = door_Page(page_ref);
  if (!page.char_map_modified) page.changes |= MIS_CHANGE_SAVED;  // the title's mark
  page.char_map_modified = 1;
  uint8_t* map = terrain_CharMapMut(page.terrain);
  if (!map) return false;
  UNDO_SCOPE step(page, UNDO_PAINT, MIS_PART_CHARMAP);  // inside a stroke: part of its step
  const int half = brush_size / 2;
  bool changed = false;
  auto brush = [&](int64_t c, int64_t r) {
    for (int64_t y = r - half; y <= r + half; ++y) {
      for (int64_t x = c - half; x <= c + half; ++x) {
        uint8_t& cell = map[static_cast<size_t>(y & (TERRAIN_SIZE - 1)) * TERRAIN_SIZE +
                            static_cast<size_t>(x & (TERRAIN_SIZE - 1))];
        if (cell != ch) {
          cell = ch;
          changed = true;
        }
      }
    }
  };
  // A line further than one plane across repeats the same cells: it is cut to one plane.
  int64_t dx = std::clamp<int64_t>(int64_t{c1} - c0, -TERRAIN_SIZE, TERRAIN_SIZE);
  int64_t dy = std::clamp<int64_t>(int64_t{r1} - r0, -TERRAIN_SIZE, TERRAIN_SIZE);
  int64_t n = std::max(std::abs(dx), std::abs(dy));
  int64_t x = c0, y = r0, ex = 0, ey = 0;
  for (int64_t k = 0; k <= n; ++k) {
    brush(x, y);
    // Steps along the longer axis; the shorter one follows its share, rounded.
    ex += std::abs(dx);
    ey += std::abs(dy);
    if (2 * ex >= n && n > 0) {
      x += dx > 0 ? 1 : -1;
      ex -= n;
    }
    if (2 * ey >= n && n > 0) {
      y += dy > 0 ? 1 : -1;
      ey -= n;
    }
  }
  return changed;
}

// ==== the changed mark ====

void charmap_MarkSaved(PAGE_REF page_ref) {
  MISSION& page = door_Page(page_ref);
  if (page.char_map_modified) page.changes |= MIS_CHANGE_SAVED;
  page.char_map_modified = 0;
}
