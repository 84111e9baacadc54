// charstrip.h -- the character strip window: the palette of the 256 terrain characters of a
// page (twelve columns of four tiles at a time), scrolled sideways and clicked to pick the
// character that painting on the map writes. Each page has its own strip state and window.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct MISSION;

// ==== sizes ====

constexpr int STRIP_COLUMNS = 12;  // columns of four characters shown at once
constexpr int STRIP_ROWS = 4;
constexpr int STRIP_TILE = 64;                           // pixels per tile side
constexpr int STRIP_WIDTH = STRIP_COLUMNS * STRIP_TILE;  // 768
constexpr int STRIP_HEIGHT = STRIP_ROWS * STRIP_TILE;    // 256
constexpr int STRIP_SCROLL_MAX = 52;                     // 64 columns - 12 shown
constexpr int STRIP_PAGE_STEP = 12;
constexpr uint32_t STRIP_GRID_COLOR = 0xFF0000;
// The brush column right of the tiles: a label and one push button per brush size.
constexpr int STRIP_BRUSH_COLUMN = 64;
constexpr int STRIP_BRUSH_SIZES[] = {1, 3, 5};  // sides of the square brush in cells
constexpr int STRIP_ID_BRUSH_LABEL = 100;
constexpr int STRIP_ID_BRUSH_FIRST = 101;  // one id per size, in the order above
constexpr uint32_t STRIP_PICK_COLOR = 0x00FF00;
constexpr int STRIP_MAP_INSET = 16;  // a first opening puts the window this far into the map
// the setting that keeps the window's place between runs: "x,y" in the main window's client area
constexpr const char* STRIP_PLACE_SETTING = "places/strip";

// ==== per page state ====

struct STRIP_STATE {
  int strip_scroll = 0;   // first visible column of four characters, 0 ... 52
  int selected_char = 0;  // the picked character, 0 ... 255
  int strip_show_alpha = 0;
  int brush_size = 1;  // side of the square painted around each cell of a stroke: 1, 3 or 5
  PLAT_WINDOW strip_window = nullptr;
  int place_x = -1;  // where the window was when it last closed (main window's client pixels);
  int place_y = -1;  // -1: never opened
};

// The strip state of page 0 or 1 (page 0's for any other index).
STRIP_STATE& strip_State(int page_index);
// The state of the page record (page 1's for a record that is no page).
STRIP_STATE& strip_StateOf(const MISSION& page);
// The picked character of a page (the paint hook of the map tools).
int strip_SelectedChar(const MISSION& page);
// The brush size of a page: 1, 3 or 5 (1 for any other stored value).
int strip_BrushSize(const MISSION& page);

// ==== the window ====

// Creates and shows the page's window, an owned tool window of the main window (it stays above
// it), sets its scroll range and the alpha view off. It opens where it was when it last closed,
// in this run or an earlier one; the first time inside the map's top-left corner, so it covers
// none of the main window's controls. Returns the window (none when it cannot be made).
PLAT_WINDOW strip_Open(int page_index);
// Remembers where the page's window is, destroys it and forgets it.
void strip_Close(int page_index);
// The page became a new mission (Clear, Open): the picked character and the scroll position go
// back to 0; an open window shows that at once.
void strip_Reset(int page_index);
// What the close box of a strip window does: the shell's handler (the same as clearing the
// "CHAR_STRIP" box for the current page); without one the window just closes.
void strip_SetCloseHandler(void (*handler)(int page_index));
// The Tab key: toggles the alpha view and repaints at once.
void strip_Tab(int page_index);
// The window's procedure; user is the page index.
intptr_t strip_Proc(PLAT_WINDOW window, int msg, intptr_t a, intptr_t b, void* user);

// ==== pieces (tests) ====

// Fills image (768 x 256) with the visible tiles of page's character tiles.
void strip_BuildImage(const MISSION& page, const STRIP_STATE& state, uint32_t* image);
// The scroll position after a scroll event (PLAT_SB_* with thumb position), clamped.
int strip_Scrolled(int scroll, int code, int thumb);
// The character under pixel (sx, sy) at a scroll position.
int strip_CharAt(int scroll, int sx, int sy);
