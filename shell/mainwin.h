// mainwin.h -- the main window "MissEd": its controls, its three panes, the command dispatcher
// every menu item, pop-up item, button, check box and key ends in, the keys, the grid caption
// and the closing.
#pragma once

#include "platform/platform.h"
#include "shell/commands.h"

// ==== the windows ====

struct SHELL_WINDOW {
  PLAT_WINDOW main = nullptr;
  PLAT_WINDOW map = nullptr;          // "PageWindow"
  PLAT_WINDOW item_pane = nullptr;    // "ItemInfoWindow"
  PLAT_WINDOW centre_pane = nullptr;  // "CenterInfoWindow"
  int cw = 8, lh = 16;                // the fixed-pitch font's character width and line height
};

SHELL_WINDOW& shell_Window();

constexpr int SHELL_GRID_CAPTION_MAX = 79;
// The status line along the bottom of the main window: the pointer's world position and ground
// height in metres, the zoom and the selection count, after every command, key and map event.
constexpr int SHELL_STATUS_MAX = 159;

// ==== making it ====

// Creates the main window (title "Mission Editor", maximised, with menu); its creation handler
// measures the font, creates the controls and sets the view's window defaults. False when it
// cannot be made.
bool shell_CreateMainWindow(PLAT_MENU menu);
// Creates the map, selected-item and centre panes from the client size.
void shell_CreatePanes();
// Places the panes for a client area of w x h (at creation and whenever the window is resized).
void shell_LayoutPanes(int w, int h);
// Connects the close box of the character strips to the page's strip check box.
void shell_ConnectStrip();

// ==== dispatch ====

// Runs one command as if it came from the menu (its row of the command table, shell/cmdtable.h),
// then makes the refreshes its changes call for.
void shell_Command(int command);
// A key of the main window; true when it was handled (false: the default handling).
bool shell_Key(int key, int mods);
// True while a command, a key or a dropped file is being handled (a dialog or message box it
// opened may be up): what a timer would ask the user waits.
bool shell_IsBusy();
// The refreshes the current page's changes call for, as after a command (a change made from a
// modeless window: the script console).
void shell_Refresh();
// The closing questions, then the window goes away (the main loop ends). False when it stays.
bool shell_Close();
// The main window's procedure.
intptr_t shell_MainProc(PLAT_WINDOW window, int msg, intptr_t a, intptr_t b, void* user);

// ==== pieces (tests) ====

// The command a click on control id sends; 0 for none.
int shell_ControlCommand(int id);
// The grid caption for grid size g.
void shell_GridCaption(int grid_size, char* out, int size);
// Shows the grid size of the view in the grid caption.
void shell_RefreshGridCaption();
// A new mission's view: the terrain's own area fills the map (File Clear, a start without files).
void shell_ViewTerrainArea();
// The "CHAR_STRIP" box's command: opens or closes the current page's strip window and paint mode.
void shell_ToggleCharStrip();
// Sets the page-related controls and modes from the current page (its strip window), shows
// only the current page's strip window and the current page's layers in the layers panel.
void shell_SyncPage();
