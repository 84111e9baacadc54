// render.h -- the map renderer: draws a page (terrain, grid, reference squares, waypoint lines,
// items, selection, area triggers, tool preview) into the 32-bit map image and copies that image
// into the map window. All drawing is plain pixel writing; only map_Present touches the window.
#pragma once

#include <cstdint>

#include "mapview/raster.h"
#include "mapview/terrainfill.h"
#include "platform/platform.h"

struct MISSION;
struct MAP_VIEW;
struct VIEW_TRANSFORM;

// ==== the map image ====

// The program's map image and the window it is presented in (none until the shell sets it).
MAP_IMAGE& map_Image();
void map_SetWindow(PLAT_WINDOW window);
PLAT_WINDOW map_Window();

// ==== rendering ====

// Full render of page into the program's map image with the program's view, then map_Present.
// Only reads the page: its derived tables (waypoint lists, area triggers) are kept up to date by
// the mission layer after every change.
void map_Render(const MISSION& page);
// The same picture into any image, without presenting it (missiontool, tests, benchmarks).
void map_Draw(const MISSION& page, MAP_IMAGE& image);
// Copies the program's map image to the map window at (0, 0) and draws the tool mode caption
// (insert, paint, and "MOVE_MODE" of "Tool Modes" while the move tool's preview is up).
// Nothing happens without a window.
void map_Present();

// ==== the parts of a render ====
// All of these draw with the view's last snapshot (view_BeginFrame).

// The terrain source of a page: its planes and its water level (override or terrain height).
MAP_TERRAIN_SOURCE map_TerrainOf(const MISSION& page);
// One line between two world points, projected and clipped to the image.
void map_DrawLine(MAP_IMAGE& image, int32_t ax, int32_t ay, int32_t bx, int32_t by, uint32_t color);

void map_DrawGrid(MAP_IMAGE& image);
void map_DrawReferenceSquares(MAP_IMAGE& image);
void map_DrawWaypointLines(MAP_IMAGE& image, const MISSION& page);
// One item's symbol in its colour, or in the selected colour when selected. Items whose whole
// symbol lies off the image are skipped; an index outside the items draws nothing.
void map_DrawItem(MAP_IMAGE& image, const MISSION& page, int index, bool selected);
// Every selected, visible item of record as if moved by (dx, dy, dz), in the selected colour.
void map_DrawSelectionOverlay(MAP_IMAGE& image, const MISSION& record, int32_t dx, int32_t dy,
                              int32_t dz);
void map_DrawAreaTriggers(MAP_IMAGE& image, const MISSION& page);

// The colour of an item by the view's colouring (type, side or layer).
uint32_t map_ItemColor(const MISSION& page, int index);

// ==== tool preview ====
// The mouse tools only set this record; every render draws it last.

enum MAP_TOOL : int {
  MAP_TOOL_NONE = 0,
  MAP_TOOL_MOVE = 1,   // the page's selection, moved by the offset
  MAP_TOOL_PASTE = 2,  // the source record's selection (the clipboard) at the offset
};

struct MAP_TOOL_PREVIEW {
  int tool = MAP_TOOL_NONE;
  int32_t dx = 0, dy = 0, dz = 0;   // move offset, or paste position
  const MISSION* source = nullptr;  // paste: the record whose selection is drawn
};

MAP_TOOL_PREVIEW& map_ToolPreview();
// Draws the preview alone (also used by the tools while dragging, over the existing image).
void map_DrawToolPreview(MAP_IMAGE& image, const MISSION& page);
