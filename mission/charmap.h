// charmap.h -- painting a page's terrain character map: a stroke is one undo step, the brush is
// written along a line of cells, and the map keeps its own changed mark (char_map_modified).
#pragma once

#include <cstdint>

#include "mission/mission.h"

// ==== strokes ====

// Opens the undo step of one stroke (every cell it paints until charmap_EndStroke).
void charmap_BeginStroke(PAGE_REF page);
// Closes the stroke's step; a stroke that changed no cell leaves no step.
void charmap_EndStroke(PAGE_REF page);

// ==== painting ====

// Writes ch with a square brush of brush_size cells (odd sizes centre on the cell) around every
// cell of the line (c0, r0) - (c1, r1), both ends included. Cells wrap at the plane's edges; a
// line longer than one plane is cut to one. Marks the map changed (also when every cell already
// held ch), raising MIS_CHANGE_SAVED when it was clear, and returns whether any cell changed
// (false when the page has no map).
bool charmap_PaintLine(PAGE_REF page, int32_t c0, int32_t r0, int32_t c1, int32_t r1, uint8_t ch,
                       int brush_size);

// ==== the changed mark ====

// The character map was saved to its file: it no longer differs from it (MIS_CHANGE_SAVED is
// raised when it was marked changed).
void charmap_MarkSaved(PAGE_REF page);
