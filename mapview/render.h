// render.h -- the map renderer: draws a page (terrain, grid, reference squares, waypoint lines,
// items, selection, area triggers, tool preview) into the 32-bit map image and copies that image
// into the map window. All drawing is plain pixel writing; only map_Present touches the window.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

struct MISSION;
struct MAP_VIEW;
struct VIEW_TRANSFORM;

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
// Copies the program's map image to the map window at (0, 0) and draws the tool mode caption.
// Nothing happens without a window.
void map_Present();

// ==== the parts of a render ====
// All of these draw with the view's last snapshot (view_BeginFrame).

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
// The terrain source of a page: its planes and its water level (override or terrain height).
MAP_TERRAIN_SOURCE map_TerrainOf(const MISSION& page);
// Fills every pixel of image from the terrain in the view's display mode, with water and detail
// as the view's flags say.
void map_FillTerrain(MAP_IMAGE& image, const MAP_TERRAIN_SOURCE& terrain);

// One line between two world points, projected and clipped to the image.
void map_DrawLine(MAP_IMAGE& image, int32_t ax, int32_t ay, int32_t bx, int32_t by, uint32_t color);
// One line between two pixels, clipped to the image (the drawing primitive of all lines).
void map_DrawScreenLine(MAP_IMAGE& image, int x0, int y0, int x1, int y1, uint32_t color);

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

// ==== pieces shared with tests and benchmarks ====

// The detail blend of a colour value and a converted detail texel, four bytes at once.
uint32_t map_DetailBlend(uint32_t color, uint32_t texel);
// The water tint: every channel halved, then 0x35 red, 0x3F green, 0x4D blue added.
inline uint32_t map_WaterTint(uint32_t v) { return ((v >> 1) & 0x7F7F7F7Fu) + 0x40353F4Du; }
