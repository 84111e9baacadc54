// view.h -- the one map view of the program (centre, zoom, grid, display flags, tool modes), the
// snapshot of it that each render takes, and every conversion between world units, terrain cells
// and pixels of the map image. World units are 1/256 m, x east, y north.
#pragma once

#include <cstdint>

struct MISSION;
struct MIS_ITEM;

// ==== display flags ====

enum VIEW_FLAG : uint32_t {
  VIEW_SHOW_VEHICLES = 1u << 1,
  VIEW_SHOW_DECORATIONS = 1u << 2,
  VIEW_SHOW_PEOPLE = 1u << 3,
  VIEW_SHOW_MARKERS = 1u << 4,  // also the waypoint lines
  VIEW_SHOW_BUILDINGS = 1u << 5,
  VIEW_SHOW_OBJECTS = 1u << 6,
  VIEW_SHOW_FOV_CONES = 1u << 7,
  VIEW_SHOW_AREA_TRIGGERS = 1u << 8,  // also the visibility bit of effects (kind 8)
  VIEW_SHOW_WATER = 1u << 9,
  VIEW_SHOW_TEAM_GREEN = 1u << 16,  // team 0; team t is bit t + 16
  VIEW_SHOW_TEAM_BLUE = 1u << 17,
  VIEW_SHOW_TEAM_RED = 1u << 18,
  VIEW_SHOW_TEAM_YELLOW = 1u << 19,
  VIEW_SHOW_TEAM_VIOLET = 1u << 20,
  VIEW_SHOW_DETAIL = 1u << 21,
  VIEW_CHAR_STRIP_OPEN = 1u << 22,
  VIEW_ABSOLUTE_HEIGHT = 1u << 23,
  // The waypoint order: each marker's number and an arrow head on each leg (the View menu;
  // the main window switches it on, a render without a window leaves it off).
  VIEW_SHOW_WAYPOINT_ORDER = 1u << 24,
  // The terrain's own area, 0 ... VIEW_TERRAIN_REPEAT - 1 on both axes, where the mission check
  // counts an item as on the terrain: an outline (the View menu; the main window switches it on).
  VIEW_SHOW_TERRAIN_AREA = 1u << 25,
};

// Bits 1-9 and 16-21: what creating the main window switches on.
constexpr uint32_t VIEW_WINDOW_FLAGS = 0x003F03FEu;

enum VIEW_TERRAIN : int32_t {
  VIEW_TERRAIN_COLOR = 0,
  VIEW_TERRAIN_DEPTH = 1,
  VIEW_TERRAIN_FIRST_ORDER = 2,
};

enum VIEW_BY : int32_t { VIEW_BY_TYPE = 0, VIEW_BY_SIDE = 1, VIEW_BY_LAYER = 2 };

// ==== limits ====

constexpr float VIEW_ZOOM_START = 0.001f;
constexpr float VIEW_ZOOM_MIN = 0.0001f;
constexpr float VIEW_ZOOM_MAX = 1000.0f;
constexpr int32_t VIEW_GRID_MIN = 1;
constexpr int32_t VIEW_GRID_MAX = 1048576;
constexpr int32_t VIEW_GRID_WINDOW = 131072;  // 512 m, set when the main window is made
constexpr int VIEW_DRAG_ZOOM_MIN_X = 2;       // pointer columns that steer the drag zoom
constexpr int VIEW_DRAG_ZOOM_MAX_X = 1024;
// Framing (Zoom to Selection, Find and Check Mission's show): a box narrower than this (64 m)
// is framed as if it were this wide, so one item is shown among its surroundings, and the box
// fills at most VIEW_FRAME_FILL of the picture.
constexpr int32_t VIEW_FRAME_MIN_SPAN = 16384;
constexpr double VIEW_FRAME_FILL = 0.8;

// Terrain planes: 1024 x 1024 cells of 256 x 256 units, repeating every 262,144 units.
constexpr int VIEW_TERRAIN_CELLS = 1024;
constexpr int32_t VIEW_TERRAIN_REPEAT = 262144;

// ==== the view record and its snapshot ====

struct MAP_VIEW {
  uint32_t flags;
  float zoom;  // pixels per world unit
  int32_t center_x, center_y, center_z;
  int32_t terrain_view;  // VIEW_TERRAIN_*
  int32_t insert_mode;
  int32_t paint_mode;
  int32_t view_by;  // VIEW_BY_*
  int32_t grid_visible;
  int32_t snap_to_grid;
  int32_t grid_size;  // a power of two, 1 ... 1,048,576
};

// Taken by each render; every conversion until the next render uses it.
struct VIEW_TRANSFORM {
  float center[3];
  float zoom;
  int half_width, half_height;  // integer halves of the map image size
  int max_x, max_y;             // width - 1, height - 1
};

// The program's one view and its last snapshot.
MAP_VIEW& view_State();
const VIEW_TRANSFORM& view_Transform();

// Fills the view with the values it has before the main window exists (flags 0, grid 32, snap
// on, zoom 0.001, centre 0) and clears the snapshot.
void view_Init();
// What creating the main window sets: the display flags, grid 131,072, snapping off.
void view_ApplyWindowDefaults();
// The record as the editor has it once its main window is up (view_Init, then the above).
MAP_VIEW view_StartupValues();

// Takes the snapshot from the view and a map image of width x height pixels.
void view_BeginFrame(int width, int height);
// Replaces the snapshot (the selection overlay shifts its centre for a moment).
void view_SetTransform(const VIEW_TRANSFORM& t);

// ==== conversions ====

// A float pixel offset truncated toward zero; values beyond +-2^30 (far off any image) are held
// there, so a far point never gives an undefined conversion and stays beyond the image edge.
inline int view_ToPixel(float v) {
  if (!(v > -1073741824.0f)) return -(1 << 30);  // also NaN
  if (v > 1073741824.0f) return 1 << 30;
  return static_cast<int>(v);
}

// Pixel of a world point; true when it lies inside the image (0 ... max_x, 0 ... max_y).
bool view_WorldToScreen(int32_t x, int32_t y, int* sx, int* sy);
// The world point under a pixel; z is the view centre's height. Always succeeds.
void view_ScreenToWorld(int sx, int sy, int32_t* x, int32_t* y, int32_t* z);
// Snaps x and y to the nearest grid line (halves away from zero) when snapping is on.
void view_Snap(int32_t* x, int32_t* y);
// Snaps one coordinate to a grid of g units, whatever the snapping switch.
int32_t view_SnapValue(int32_t v, int32_t g);

// Terrain cell of a world point as drawn and painted (the planes repeat).
inline int view_CellColumn(int32_t x) { return (x >> 8) & (VIEW_TERRAIN_CELLS - 1); }
inline int view_CellRow(int32_t y) {
  return ((-static_cast<int64_t>(y)) >> 8) & (VIEW_TERRAIN_CELLS - 1);
}

// Ground height in world units at (x, y) from a 1024 x 1024 elevation plane; 0 for none.
int32_t view_GroundHeightOf(const uint32_t* elevation, int32_t x, int32_t y);
// The same from the page's elevation plane.
int32_t view_GroundHeight(const MISSION& page, int32_t x, int32_t y);

// ==== visibility ====

// The one visibility test of an item: not hidden, its kind's and its team's flag bits set, and
// its layer not among hidden_layers.
bool view_ItemVisibleWith(uint32_t flags, uint32_t hidden_layers, const MIS_ITEM& item);
// The same with the view's flags and the page's hidden layers.
bool view_IsItemVisible(const MISSION& page, const MIS_ITEM& item);

// ==== zoom, pan, grid ====
// Each returns true when the view changed and the page should be rendered.

// Zoom by 1.1; at more than 1000 the zoom becomes 1000 and false is returned.
bool view_ZoomIn();
// Zoom by 0.9; below 0.0001 the zoom becomes 0.0001 and false is returned.
bool view_ZoomOut();
// Shift + right button pressed at column x: remembers the zoom and x | 1.
void view_BeginDragZoom(int x);
// Pointer at column x during that drag: the zoom follows x / x0 unless x is outside 2 ... 1024 or
// the result would be below 0.0001.
bool view_DragZoom(int x);
// Keypad panning: moves the centre by dir_x, dir_y (-1, 0, 1) times grid_size / 10.
bool view_PanStep(int dir_x, int dir_y);
// The wheel's zoom step in percent: its default and the steps a designer can choose from.
constexpr int VIEW_WHEEL_STEP_DEFAULT = 10;
constexpr int VIEW_WHEEL_STEPS[] = {5, 10, 25, 50};
// Zooms by steps (in: steps > 0, out: steps < 0) about pixel (sx, sy) of the last picture: the
// world point under it stays under it. A step of percent p multiplies the zoom by 1 + p / 100 in
// and 1 - p / 100 out (10: view_ZoomIn and view_ZoomOut exactly), within the zoom limits; a
// percent outside 1 ... 90 counts as the default. False when the zoom is unchanged (already at
// its limit, or steps 0).
bool view_ZoomAtPixel(int sx, int sy, int steps, int percent = VIEW_WHEEL_STEP_DEFAULT);
// Moves the picture by dx, dy pixels: what was at pixel p shows at p + (dx, dy).
bool view_PanPixels(int dx, int dy);
// Middle button pressed at (sx, sy): remembers the centre and the pixel for view_DragPan.
void view_BeginDragPan(int sx, int sy);
// Pointer at (sx, sy) during that drag: the world point pressed stays under the pointer. False
// when the centre did not change.
bool view_DragPan(int sx, int sy);
// Centres the view on the box (x0, y0) - (x1, y1) (corners in any order) and zooms so that it
// fits a picture of width x height pixels (VIEW_FRAME_MIN_SPAN and VIEW_FRAME_FILL above, within
// the zoom limits); with keep_closer a zoom already closer than that stays. True when the view
// changed.
bool view_FrameBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int width, int height,
                   bool keep_closer);
// Centres the view on the world point under pixel (sx, sy) of the last picture (no snapping).
bool view_CenterOnPixel(int sx, int sy);
// The centre dialog: centre in whole metres (shown as center >> 8).
void view_CenterMetres(int32_t* mx, int32_t* my);
void view_SetCenterMetres(int32_t mx, int32_t my);
// "GRID+" doubles the grid below 1,048,576, "GRID-" halves it above 1; false when unchanged.
bool view_GridGrow();
bool view_GridShrink();
