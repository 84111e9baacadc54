// The character strip: scrolling, picking, the alpha view and what is drawn.
#include "mapview/charstrip.h"

#include "tests/shell/ui_fixture.h"
#include "mission/testing.h"

namespace {

TEST(CharStrip, ScrollingIsClampedTo0To52) {
  struct CASE {
    int from, code, thumb, to;
  } cases[] = {
      {52, PLAT_SB_LINERIGHT, 0, 52},  {45, PLAT_SB_PAGERIGHT, 0, 52},
      {0, PLAT_SB_LINELEFT, 0, 0},     {20, PLAT_SB_PAGELEFT, 0, 8},
      {3, PLAT_SB_THUMBTRACK, 40, 40}, {3, PLAT_SB_THUMBPOSITION, 99, 52},
      {7, PLAT_SB_OTHER, 30, 7},
  };
  for (const CASE& c : cases) EXPECT_EQ(strip_Scrolled(c.from, c.code, c.thumb), c.to);
}

TEST(CharStrip, ClickPicksTheCharacterUnderThePointer) {
  EXPECT_EQ(strip_CharAt(2, 70, 130), 14);
  EXPECT_EQ(strip_CharAt(0, 0, 0), 0);
  EXPECT_EQ(strip_CharAt(52, 767, 255), 255);
}

struct STRIP {
  PLAT_WINDOW main;
  PLAT_WINDOW strip;
};

STRIP OpenStrip() {
  fixture::Fresh();
  STRIP s;
  s.main = plat_CreateWindow(
      nullptr, "MissEd", "", 0, 0, 800, 600, 0,
      [](PLAT_WINDOW, int, intptr_t, intptr_t, void*) -> intptr_t { return 1; }, nullptr);
  plat_SetMainWindow(s.main);
  strip_State(0) = STRIP_STATE{};
  strip_SetCloseHandler(nullptr);
  // Tile n is filled with the value n in colour and 2n in alpha.
  uint32_t* tiles = terrain_CharTilesMut(testing_Page(0)->terrain);
  for (int n = 0; n < 256; ++n)
    for (int k = 0; k < TERRAIN_TILE_CELLS; ++k)
      tiles[n * TERRAIN_TILE_CELLS + k] = (static_cast<uint32_t>(2 * n & 255) << 24) | n;
  s.strip = strip_Open(0);
  return s;
}

TEST(CharStrip, OpeningShowsTheWindowWithItsScrollRange) {
  STRIP s = OpenStrip();
  ASSERT_NE(s.strip, nullptr);
  int lo = -1, hi = -1;
  headless_ScrollRange(s.strip, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 52);
  int cw, ch;
  plat_GetClientSize(s.strip, &cw, &ch);
  EXPECT_EQ(cw, 768 + STRIP_BRUSH_COLUMN);  // the tiles and the brush column
  EXPECT_EQ(ch, 256);
  EXPECT_EQ(strip_State(0).strip_window, s.strip);
  strip_Close(0);
  EXPECT_FALSE(headless_IsOpen(s.strip));
  EXPECT_EQ(strip_State(0).strip_window, nullptr);
}

TEST(CharStrip, TheBrushButtonsPickTheBrushSizeOfThePage) {
  STRIP s = OpenStrip();
  const int first = STRIP_ID_BRUSH_FIRST;
  EXPECT_EQ(headless_ControlKind(s.strip, first), PLAT_CTL_PUSHRADIO);
  EXPECT_EQ(plat_IsItemChecked(s.strip, first), 1);  // one cell at first
  EXPECT_EQ(strip_BrushSize(*testing_Page(0)), 1);
  int x, y, w, h;
  ASSERT_TRUE(headless_ControlRect(s.strip, first + 2, &x, &y, &w, &h));
  EXPECT_GE(x, STRIP_WIDTH);  // right of the tiles
  headless_Click(s.strip, first + 2);
  EXPECT_EQ(strip_BrushSize(*testing_Page(0)), 5);
  EXPECT_EQ(plat_IsItemChecked(s.strip, first), 0);
  headless_Click(s.strip, first + 1);
  EXPECT_EQ(strip_BrushSize(*testing_Page(0)), 3);
  // A click in the brush column picks no character; the size stays over closing and opening.
  strip_State(0).selected_char = 7;
  headless_Mouse(s.strip, PLAT_MSG_LBUTTONDOWN, STRIP_WIDTH + 4, 200);
  EXPECT_EQ(strip_State(0).selected_char, 7);
  strip_Close(0);
  s.strip = strip_Open(0);
  EXPECT_EQ(plat_IsItemChecked(s.strip, first + 1), 1);
  EXPECT_EQ(strip_BrushSize(*testing_Page(1)), 1);  // each page has its own
  strip_State(0).brush_size = 4;                    // no such brush
  EXPECT_EQ(strip_BrushSize(*testing_Page(0)), 1);
  strip_Close(0);
}

TEST(CharStrip, ScrolledTo52TheWindowShowsCharacters208To255) {
  STRIP s = OpenStrip();
  headless_Send(s.strip, PLAT_MSG_HSCROLL, PLAT_SB_THUMBPOSITION, 52);
  EXPECT_EQ(headless_ScrollPos(s.strip), 52);
  std::vector<uint32_t> image(STRIP_WIDTH * STRIP_HEIGHT);
  strip_BuildImage(*testing_Page(0), strip_State(0), image.data());
  EXPECT_EQ(image[0] & 0xFF, 208u);
  EXPECT_EQ(image[(STRIP_HEIGHT - 1) * STRIP_WIDTH + STRIP_WIDTH - 1] & 0xFF, 255u);
  headless_Send(s.strip, PLAT_MSG_HSCROLL, PLAT_SB_LINERIGHT, 0);
  EXPECT_EQ(strip_State(0).strip_scroll, 52);
  // The alpha view shows byte 3 as grey.
  strip_Tab(0);
  strip_BuildImage(*testing_Page(0), strip_State(0), image.data());
  EXPECT_EQ(image[0], (2 * 208 & 255) * 0x010101u);
  strip_Close(0);
}

TEST(CharStrip, PaintDrawsTheGridAndTheGreenSquareOnlyWhenVisible) {
  STRIP s = OpenStrip();
  auto count = [&](uint32_t color) {
    int n = 0;
    for (const HEADLESS_DRAW& d : headless_DrawOps(s.strip))
      if (d.kind == HEADLESS_DRAW::LINE && d.color == color) ++n;
    return n;
  };
  strip_State(0).strip_scroll = 2;
  strip_State(0).selected_char = 7;  // before the visible 8 ... 55
  headless_ClearDrawOps(s.strip);
  headless_Send(s.strip, PLAT_MSG_PAINT);
  EXPECT_EQ(count(STRIP_GRID_COLOR), 12 + 4);
  EXPECT_EQ(count(STRIP_PICK_COLOR), 0);
  headless_Mouse(s.strip, PLAT_MSG_LBUTTONDOWN, 70, 130);  // paints at once
  EXPECT_EQ(strip_State(0).selected_char, 14);
  EXPECT_EQ(count(STRIP_PICK_COLOR), 4);
  strip_Close(0);
}

TEST(CharStrip, ReopeningKeepsScrollAndPickButNotTheAlphaView) {
  STRIP s = OpenStrip();
  strip_State(0).strip_scroll = 9;
  strip_State(0).selected_char = 40;
  headless_Key(s.strip, PLAT_KEY_TAB);
  EXPECT_EQ(strip_State(0).strip_show_alpha, 1);
  strip_Close(0);
  strip_Open(0);
  EXPECT_EQ(strip_State(0).strip_scroll, 9);
  EXPECT_EQ(strip_State(0).selected_char, 40);
  EXPECT_EQ(strip_State(0).strip_show_alpha, 0);
  strip_Close(0);
}

TEST(CharStrip, TheCloseBoxGoesToTheHandler) {
  STRIP s = OpenStrip();
  static int closed = -1;
  strip_SetCloseHandler([](int page) { closed = page; });
  headless_Send(s.strip, PLAT_MSG_CLOSE);
  EXPECT_EQ(closed, 0);
  strip_SetCloseHandler(nullptr);
  headless_Send(s.strip, PLAT_MSG_CLOSE);  // without one the window just closes
  EXPECT_FALSE(headless_IsOpen(s.strip));
  EXPECT_EQ(strip_State(0).strip_window, nullptr);
}

}  // namespace

namespace {

// The strip is owned by the main window; it first opens inside the map's top-left corner (not
// over the controls left of and above the map) and then where the user left it, in later runs
// too.
TEST(CharStrip, OpensOverTheMapThenWhereItWasLeft) {
  STRIP s = OpenStrip();
  strip_Close(0);
  PLAT_WINDOW map = plat_CreateWindow(s.main, "PageWindow", "", 216, 57, 500, 400, PLAT_WS_CHILD,
                                      nullptr, nullptr);
  map_SetWindow(map);
  strip_State(0) = STRIP_STATE{};
  plat_SettingSet(STRIP_PLACE_SETTING, nullptr);  // the first run: no place kept
  PLAT_WINDOW strip = strip_Open(0);
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(headless_WindowRect(strip, &x, &y, &w, &h));
  EXPECT_EQ(headless_Parent(strip), s.main);
  EXPECT_EQ(x, 216 + STRIP_MAP_INSET);
  EXPECT_EQ(y, 57 + STRIP_MAP_INSET);
  plat_MoveWindow(strip, 500, 300, w, h);  // the user drags it elsewhere
  strip_Close(0);
  strip = strip_Open(0);
  ASSERT_TRUE(headless_WindowRect(strip, &x, &y, &w, &h));
  EXPECT_EQ(x, 500);
  EXPECT_EQ(y, 300);
  strip_Close(0);
  // a later run knows the place from the settings
  strip_State(0) = STRIP_STATE{};
  strip = strip_Open(0);
  ASSERT_TRUE(headless_WindowRect(strip, &x, &y, &w, &h));
  EXPECT_EQ(x, 500);
  EXPECT_EQ(y, 300);
  strip_Close(0);
  map_SetWindow(nullptr);
}

}  // namespace
