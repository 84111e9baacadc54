// charstrip.cpp -- the character strip window "StripScrollWindow". The picture is built into the
// page terrain's strip image at each paint, copied 1:1, then the red tile grid and the green
// square of the picked character are drawn on the window.
#include "mapview/charstrip.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "foundation/format.h"
#include "foundation/texttable.h"
#include "gamedata/terrain.h"
#include "mapview/render.h"
#include "mission/mission.h"

namespace {

// Shows the 256 terrain characters of a page as a scrolling strip of tiles and keeps the user's
// pick and brush size. One state entry per page is shared by the window procedure, the painting
// and the query functions that other code calls. The window carries its page index as the user
// value, so strip_Proc finds the right entry for each message, changes it and repaints from it.
// Characters run down the columns, four to a column, and drawing and hit testing both depend on
// that order.
STRIP_STATE g_strips[MIS_PAGE_COUNT];
void (*g_close_handler)(int) = nullptr;

constexpr int kBrushCount = static_cast<int>(std::size(STRIP_BRUSH_SIZES));
// 776 and 48: the controls sit in the 64-pixel brush column with 8 pixels free on each side.
constexpr int kBrushX = STRIP_WIDTH + 8, kBrushW = STRIP_BRUSH_COLUMN - 16;

void repaint_now(PLAT_WINDOW w) {
  plat_InvalidateWindow(w, 0);
  plat_UpdateWindow(w);
}

// Makes the radio buttons show the stored brush size. The search stops at the last entry without
// testing it, so the test after the loop sends an unlisted size to button 0, the same fallback to
// 1 that strip_BrushSize uses. Size 3 gives k = 1, hence id 102.
void check_brush(PLAT_WINDOW w, const STRIP_STATE& s) {
  int k = 0;
  while (k < kBrushCount - 1 && STRIP_BRUSH_SIZES[k] != s.brush_size) ++k;
  if (STRIP_BRUSH_SIZES[k] != s.brush_size) k = 0;
  plat_CheckRadioButton(w, STRIP_ID_BRUSH_FIRST, STRIP_ID_BRUSH_FIRST + kBrushCount - 1,
                        STRIP_ID_BRUSH_FIRST + k);
}

// The label and the brush buttons in the column right of the tiles.
void make_brush_controls(PLAT_WINDOW w, const STRIP_STATE& s) {
  plat_CreateControl(w, PLAT_CTL_STATIC, STRIP_ID_BRUSH_LABEL,
                     text_GetOr("Med Window Text", "CHAR_BRUSH", "Brush"), kBrushX, 8, kBrushW, 16,
                     PLAT_CTL_CENTER);
  for (int k = 0; k < kBrushCount; ++k) {
    std::string text = fmt_String("%i x %i", {STRIP_BRUSH_SIZES[k], STRIP_BRUSH_SIZES[k]});
    plat_CreateControl(w, PLAT_CTL_PUSHRADIO, STRIP_ID_BRUSH_FIRST + k, text.c_str(), kBrushX,
                       32 + 40 * k, kBrushW, 32, k == 0 ? PLAT_CTL_GROUP : 0);
  }
  check_brush(w, s);
}

void paint(PLAT_WINDOW w, int page_index) {
  PAGE_REF page = mission_PageRef(page_index);
  if (!page) return;
  STRIP_STATE& s = strip_State(page_index);
  uint32_t* image = mission_StripImage(page);
  // Without an image buffer the grid and the pick square are still drawn.
  if (image) {
    strip_BuildImage(*page, s, image);
    plat_DrawImage(w, image, STRIP_WIDTH, STRIP_HEIGHT, STRIP_WIDTH, 0, 0);
  }
  for (int x = 0; x < STRIP_WIDTH; x += STRIP_TILE)
    plat_DrawLine(w, x, 0, x, STRIP_HEIGHT, STRIP_GRID_COLOR, PLAT_PEN_COPY);
  for (int y = 0; y < STRIP_HEIGHT; y += STRIP_TILE)
    plat_DrawLine(w, 0, y, STRIP_WIDTH, y, STRIP_GRID_COLOR, PLAT_PEN_COPY);
  // The square is drawn only while the pick is in view. At scroll 10 the visible characters are 40
  // to 87; a pick of 47 gives k = 7, so column 1, row 3 and the corner (64, 192).
  int first = s.strip_scroll * STRIP_ROWS;
  if (s.selected_char >= first && s.selected_char < first + STRIP_COLUMNS * STRIP_ROWS) {
    int k = s.selected_char - first;
    int x = STRIP_TILE * (k / STRIP_ROWS), y = STRIP_TILE * (k % STRIP_ROWS);
    plat_DrawLine(w, x, y, x + STRIP_TILE, y, STRIP_PICK_COLOR, PLAT_PEN_COPY);
    plat_DrawLine(w, x + STRIP_TILE, y, x + STRIP_TILE, y + STRIP_TILE, STRIP_PICK_COLOR,
                  PLAT_PEN_COPY);
    plat_DrawLine(w, x + STRIP_TILE, y + STRIP_TILE, x, y + STRIP_TILE, STRIP_PICK_COLOR,
                  PLAT_PEN_COPY);
    plat_DrawLine(w, x, y + STRIP_TILE, x, y, STRIP_PICK_COLOR, PLAT_PEN_COPY);
  }
}

}  // namespace

STRIP_STATE& strip_State(int page_index) {
  // Any index outside the page range shares entry 0, so callers always get a usable reference.
  return g_strips[(page_index >= 0 && page_index < MIS_PAGE_COUNT) ? page_index : 0];
}

STRIP_STATE& strip_StateOf(const MISSION& page) {
  for (int i = 0; i < MIS_PAGE_COUNT; ++i)
    if (mission_Page(i) == &page) return g_strips[i];
  return g_strips[0];
}

int strip_SelectedChar(const MISSION& page) { return strip_StateOf(page).selected_char; }

int strip_BrushSize(const MISSION& page) {
  int size = strip_StateOf(page).brush_size;
  for (int s : STRIP_BRUSH_SIZES)
    if (s == size) return size;
  return 1;
}

void strip_BuildImage(const MISSION& page, const STRIP_STATE& state, uint32_t* image) {
  std::span<const uint32_t> tiles = terrain_CharTiles(page.terrain);
  for (int c = 0; c < STRIP_COLUMNS; ++c) {
    for (int r = 0; r < STRIP_ROWS; ++r) {
      // At the last scroll position, 52, the bottom right tile is (52 + 11) * 4 + 3 = 255, so the
      // clamp matters only for a scroll value outside its range.
      int n = (state.strip_scroll + c) * STRIP_ROWS + r;
      std::span<const uint32_t> tile =
          terrain_Tile(tiles, std::clamp(n, 0, TERRAIN_TILE_COUNT - 1));
      for (int y = 0; y < STRIP_TILE; ++y) {
        uint32_t* out =
            image + static_cast<size_t>(r * STRIP_TILE + y) * STRIP_WIDTH + c * STRIP_TILE;
        const uint32_t* in = tile.data() + static_cast<size_t>(y) * STRIP_TILE;
        if (!state.strip_show_alpha) {
          std::memcpy(out, in, STRIP_TILE * sizeof(uint32_t));
        } else {
          // Spreads the top byte over red, green and blue as a grey level: 0x80 becomes 0x808080.
          for (int x = 0; x < STRIP_TILE; ++x) out[x] = (in[x] >> 24) * 0x010101u;
        }
      }
    }
  }
}

// Unknown codes leave the position as it was, apart from the clamp. A page right from 50 gives 62,
// which is cut to 52.
int strip_Scrolled(int scroll, int code, int thumb) {
  switch (code) {
    case PLAT_SB_LINELEFT: scroll -= 1; break;
    case PLAT_SB_LINERIGHT: scroll += 1; break;
    case PLAT_SB_PAGELEFT: scroll -= STRIP_PAGE_STEP; break;
    case PLAT_SB_PAGERIGHT: scroll += STRIP_PAGE_STEP; break;
    case PLAT_SB_THUMBPOSITION:
    case PLAT_SB_THUMBTRACK: scroll = thumb; break;
    default: break;
  }
  return std::clamp(scroll, 0, STRIP_SCROLL_MAX);
}

// Points outside the tiles count as the nearest edge tile. At scroll 10, pixel (130, 70) is column
// 2, row 1, so the character is 1 + 12 * 4 = 49.
int strip_CharAt(int scroll, int sx, int sy) {
  int c = std::clamp(sx, 0, STRIP_WIDTH - 1) / STRIP_TILE;
  int r = std::clamp(sy, 0, STRIP_HEIGHT - 1) / STRIP_TILE;
  return std::clamp(r + (scroll + c) * STRIP_ROWS, 0, TERRAIN_TILE_COUNT - 1);
}

PLAT_WINDOW strip_Open(int page_index) {
  STRIP_STATE& s = strip_State(page_index);
  // A window already open is returned as it is, with its alpha view unchanged.
  if (s.strip_window) return s.strip_window;
  s.strip_show_alpha = 0;
  int x = s.place_x, y = s.place_y;
  std::string kept;
  // The place remembered in this run wins over the stored setting. A setting that parses only in
  // part may have changed x alone, so both go back to -1 and the map position is tried next.
  if ((x < 0 || y < 0) && plat_SettingGet(STRIP_PLACE_SETTING, &kept) &&
      std::sscanf(kept.c_str(), "%d,%d", &x, &y) != 2)
    x = y = -1;
  if ((x < 0 || y < 0) && plat_GetWindowPos(map_Window(), &x, &y)) {
    x += STRIP_MAP_INSET;
    y += STRIP_MAP_INSET;
  }
  s.strip_window = plat_CreateWindow(
      plat_MainWindow(), "StripScrollWindow", text_Get("Med Window Text", "CHAR_STRIP"), x, y,
      STRIP_WIDTH + STRIP_BRUSH_COLUMN, STRIP_HEIGHT,
      PLAT_WS_CAPTION | PLAT_WS_HSCROLL | PLAT_WS_SUNKEN | PLAT_WS_BG_WHITE, strip_Proc,
      reinterpret_cast<void*>(static_cast<intptr_t>(page_index)));
  if (s.strip_window) {
    plat_SetScrollRange(s.strip_window, 0, STRIP_SCROLL_MAX);
    plat_SetScrollPos(s.strip_window, s.strip_scroll);
    make_brush_controls(s.strip_window, s);
  }
  return s.strip_window;
}

void strip_Close(int page_index) {
  STRIP_STATE& s = strip_State(page_index);
  PLAT_WINDOW w = s.strip_window;
  // Cleared before the destroy call, so the destroy message no longer matches this window and
  // leaves the state alone.
  s.strip_window = nullptr;
  int x = 0, y = 0;
  if (plat_GetWindowPos(w, &x, &y)) {
    s.place_x = x;
    s.place_y = y;
    plat_SettingSet(STRIP_PLACE_SETTING, (std::to_string(x) + "," + std::to_string(y)).c_str());
  }
  plat_DestroyWindow(w);
}

// Brush size, alpha view and window place survive a reset.
void strip_Reset(int page_index) {
  STRIP_STATE& s = strip_State(page_index);
  s.selected_char = 0;
  s.strip_scroll = 0;
  if (!s.strip_window) return;
  plat_SetScrollPos(s.strip_window, 0);
  repaint_now(s.strip_window);
}

void strip_SetCloseHandler(void (*handler)(int)) { g_close_handler = handler; }

void strip_Tab(int page_index) {
  STRIP_STATE& s = strip_State(page_index);
  s.strip_show_alpha = !s.strip_show_alpha;
  if (s.strip_window) repaint_now(s.strip_window);
}

intptr_t strip_Proc(PLAT_WINDOW w, int msg, intptr_t a, intptr_t b, void* user) {
  int page_index = static_cast<int>(reinterpret_cast<intptr_t>(user));
  STRIP_STATE& s = strip_State(page_index);
  switch (msg) {
    case PLAT_MSG_PAINT: paint(w, page_index); return 1;
    case PLAT_MSG_HSCROLL:
      s.strip_scroll = strip_Scrolled(s.strip_scroll, static_cast<int>(a), static_cast<int>(b));
      plat_SetScrollPos(w, s.strip_scroll);
      repaint_now(w);
      return 1;
    case PLAT_MSG_COMMAND:
      // Ids 101 to 103 map to the sizes 1, 3 and 5 by their offset from the first; other ids are
      // reported as not handled.
      if (a < STRIP_ID_BRUSH_FIRST || a >= STRIP_ID_BRUSH_FIRST + kBrushCount) return 0;
      s.brush_size = STRIP_BRUSH_SIZES[a - STRIP_ID_BRUSH_FIRST];
      check_brush(w, s);
      return 1;
    case PLAT_MSG_LBUTTONDOWN:
      if (a >= STRIP_WIDTH) return 1;  // the brush column
      s.selected_char = strip_CharAt(s.strip_scroll, static_cast<int>(a), static_cast<int>(b));
      repaint_now(w);
      return 1;
    case PLAT_MSG_KEYDOWN:
      if (a != PLAT_KEY_TAB) return 0;
      strip_Tab(page_index);
      return 1;
    case PLAT_MSG_CLOSE:
      if (g_close_handler)
        g_close_handler(page_index);
      else
        strip_Close(page_index);
      return 1;
    case PLAT_MSG_DESTROY:
      // Covers a window destroyed by a route other than strip_Close, so strip_Open will not return
      // a dead handle. The comparison keeps a newer window's handle from being cleared.
      if (s.strip_window == w) s.strip_window = nullptr;
      return 1;
    default: return 0;
  }
}
