// panes.h -- the two information panes beside the map: the selected-item pane, which describes
// the selection and its last item, and the centre pane, which shows the world point at the
// centre of the map. Both are redrawn whole when invalidated; their clicks belong to the mouse
// tools (shell/tools.h), which open an editor.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

struct MISSION;

// ==== the windows ====

constexpr int PANE_TEXT_LEFT = 5;  // the first line starts here in the client area
constexpr int PANE_TEXT_TOP = 5;
constexpr int PANE_LINE_MAX = 127;  // characters of one formatted line

// Remembers the two pane windows (made by the shell).
void panes_SetWindows(PLAT_WINDOW item_pane, PLAT_WINDOW centre_pane);
PLAT_WINDOW panes_ItemWindow();
PLAT_WINDOW panes_CentreWindow();
// While frozen (a script runs on a thread of its own and the page is its own until it ends), the
// item pane paints the lines it painted last and reads nothing of the page.
void panes_SetFrozen(bool frozen);
// Asks the pane to repaint (nothing while it does not exist).
void panes_InvalidateItem();
void panes_InvalidateCentre();
// Asks the selected-item pane to repaint when what it would show for page differs from what it
// last painted (a change of the selection or of the selected items' fields by any command, key,
// mouse tool or editor); nothing while a paint is already asked for.
void panes_FollowItem(const MISSION& page);

// ==== procedures ====

// "ItemInfoWindow": paints the lines below.
intptr_t panes_ItemProc(PLAT_WINDOW window, int msg, intptr_t a, intptr_t b, void* user);
// "CenterInfoWindow": paints the centre.
intptr_t panes_CentreProc(PLAT_WINDOW window, int msg, intptr_t a, intptr_t b, void* user);

// ==== contents (tests) ====

struct PANE_LINE {
  int x, y;  // top-left pixel of the text
  std::string text;
};

// The lines of the selected-item pane for page, positioned with the character width cw and line
// height lh.
std::vector<PANE_LINE> panes_ItemLines(const MISSION& page, int cw, int lh);
// The one line of the centre pane.
std::string panes_CentreLine();
