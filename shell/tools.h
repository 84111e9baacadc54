// tools.h -- the mouse tools of the map window: click and rubber-band selection, insertion,
// moving, pasting, drag zoom, centring and character painting, the map window's procedure that
// turns its mouse input and pop-up menus into them, and the clicks of the two information panes.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct MISSION;
class PAGE_REF;

// ==== state ====

enum TOOL_MODE : int {
  TOOL_NONE = 0,
  TOOL_BAND_ADD = 1,     // Shift rubber band: adds what it spans
  TOOL_BAND_REMOVE = 2,  // Ctrl rubber band: removes what it spans
  TOOL_MOVE = 3,         // the selection follows the pointer until a left click
  TOOL_PASTE = 4,        // the clipboard follows the pointer until a left click
  TOOL_RULER = 5,        // the sight ruler: a left drag from A to B shows the sight line
  TOOL_ITEM_DRAG = 6,    // editor mouse: left button held since a press on an item
};

enum TOOL_DRAG : int {
  DRAG_NONE = 0,
  DRAG_ZOOM = 1,   // Shift + right button held
  DRAG_PAINT = 2,  // left button held in paint mode
  DRAG_PAN = 3,    // middle button held: the picture follows the pointer once it has moved
  DRAG_RULER = 4,  // left button held with the sight ruler: from the press to the pointer
};

struct TOOLS_STATE {
  int tool = TOOL_NONE;
  int drag = DRAG_NONE;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // rubber band: anchor and corner pixels
  int32_t ax = 0, ay = 0;              // move: anchor world point
  int32_t dx = 0, dy = 0, dz = 0;      // move: offset; paste: position
  int pan_x = 0, pan_y = 0;            // middle drag: the pixel pressed
  bool panned = false;                 // middle drag: moved further than TOOLS_PAN_SLOP
  int32_t paint_column = 0, paint_row = 0;  // paint: the last cell painted, not wrapped
  int wheel_zoom = 0, wheel_x = 0, wheel_y = 0;  // wheel: the part below a whole step
  int pressed = -1;           // item drag: the item pressed (the anchor of the offset)
  bool was_selected = false;  // item drag: it was selected before the press
  bool dragged = false;       // item drag: moved further than TOOLS_PAN_SLOP
  int32_t press_x = 0, press_y = 0;  // item drag: the world point pressed
};

TOOLS_STATE& tools_State();
// True while a tool or a drag is active (numeric move, the tool starts and the item pane's
// click are refused then).
bool tools_IsBusy();
// Back to no tool and no drag, no preview (tests, page clear); a paint stroke in progress ends
// there, closing its undo step.
void tools_Reset();

// Rubber band pen: red 0, green 0, blue 200, by exclusive-or, with a dark outline one pixel
// outside it so the band shows on light and dark ground alike.
constexpr uint32_t TOOLS_BAND_COLOR = 0x0000C8;
constexpr uint32_t TOOLS_BAND_OUTLINE_COLOR = 0x000000;
// Pixels the pointer may move with the middle button held and still count as a click.
constexpr int TOOLS_PAN_SLOP = 3;
// Pixels the picture moves per wheel notch with Ctrl or Shift held, or sideways.
constexpr int TOOLS_WHEEL_PAN_PIXELS = 64;

// Cancels the tool under way (a rubber band, move or paste), as a right click does: nothing is
// moved, pasted or selected, the preview goes. False when no tool was active. (Escape.)
bool tools_Cancel();

// ==== "Mouse as in other editors" ====
// Off (the default), the left button follows the rules of the map's own tradition: a click
// toggles the item under the pointer. On: a click selects only that item (empty ground clears
// the selection), Ctrl+click toggles one item and Shift+click adds one (their drags keep their
// rubber bands), a press on an item and a drag moves the selection with a live preview (one
// undo step on release; Escape or the right button cancels), a double click selects the item
// alone and opens its attributes. Kept between runs as TOOLS_EDITOR_MOUSE_SETTING ("1" on).

constexpr const char* TOOLS_EDITOR_MOUSE_SETTING = "map/editor_mouse";
bool tools_EditorMouse();
void tools_SetEditorMouse(bool on);

// The wheel's zoom step in percent (view_ZoomAtPixel), kept between runs as
// TOOLS_WHEEL_STEP_SETTING; VIEW_WHEEL_STEP_DEFAULT when none or no valid one is kept.
constexpr const char* TOOLS_WHEEL_STEP_SETTING = "map/wheel_zoom_step";
int tools_WheelStep();
void tools_SetWheelStep(int percent);

// ==== tool starts (CMD_MOUSE_MOVE and CMD_EDIT_PASTE) ====

// Move: only with a selection and no tool or drag active; the anchor is the last selected item.
bool tools_StartMove(PAGE_REF page);
// Paste: only when the clipboard has a selection and no tool or drag is active.
bool tools_StartPaste();

// The sight ruler (CMD_VIEW_SIGHT_RULER): on when no other tool or drag is active, off (its line
// taken away) when it is on.
void tools_ToggleRuler();

// ==== the map window ====

// The commands the map window passes on to the main window (pop-up menus and its own).
bool tools_IsForwarded(int command);
// The procedure of the map window "PageWindow": mouse input, paints (a full render of the current
// page), resizes (a new map image), forwarded commands. A right click shows the shell's map or
// item pop-up menu; a click in insert mode runs the insert dialog.
intptr_t tools_MapProc(PLAT_WINDOW window, int msg, intptr_t a, intptr_t b, void* user);

// ==== the information panes ====

// "ItemInfoWindow": a left click sends CMD_EDIT_ITEM_ATTRIBUTES to the main window unless a mouse
// tool or drag is active; the rest as panes_ItemProc.
intptr_t tools_ItemPaneProc(PLAT_WINDOW window, int msg, intptr_t a, intptr_t b, void* user);
// "CenterInfoWindow": a left click sends CMD_SET_CENTER unless a drag is active; the rest as
// panes_CentreProc.
intptr_t tools_CentrePaneProc(PLAT_WINDOW window, int msg, intptr_t a, intptr_t b, void* user);

// ==== pieces (tests) ====

// Starts a stroke: writes the selected character with the brush around the cell under pixel
// (sx, sy) of page's character map and marks it changed (also when the cells already held it).
void tools_PaintAt(PAGE_REF page, int sx, int sy);
// Continues the stroke to pixel (sx, sy): every cell on the line from the last cell painted to
// the cell under it gets the brush, so a fast pointer leaves no gaps.
void tools_PaintTo(PAGE_REF page, int sx, int sy);
// Adds delta to the rest *rest (a change of direction drops the rest first) and returns the
// whole multiples of unit taken out of it, keeping what is left below one.
int tools_TakeWhole(int* rest, int delta, int unit);
// Loads the models of the types placed on both pages that have none yet, the status window
// showing while it loads.
void tools_LoadPlacedModels();
