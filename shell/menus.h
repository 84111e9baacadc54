// menus.h -- the menus of the main window and the map: loading them from the resources, putting
// the texts of the UI text table (section "Menu Text") in place, and their check marks.
#pragma once

#include "platform/platform.h"

// ==== the program's menus ====

struct SHELL_MENUS {
  PLAT_MENU main = nullptr;        // "MenuMainWindow"
  PLAT_MENU map_popup = nullptr;   // sub-menu 0 of "MouseMenu": nothing selected
  PLAT_MENU item_popup = nullptr;  // sub-menu 0 of "MouseMenuItem": items selected
};

SHELL_MENUS& shell_Menus();

// ==== texts ====

// Replaces the texts of the main menu's keyed top-level entries (by position) and items (by
// command) with text_Get("Menu Text", key); the rest keep their resource texts. A missing key
// shows the text table's missing-text string.
void menu_SetTexts(PLAT_MENU menu);
void menu_SetMapPopupTexts(PLAT_MENU popup);
void menu_SetItemPopupTexts(PLAT_MENU popup);

// Loads "MenuMainWindow" and sets its texts (before the main window is made with it).
PLAT_MENU menu_LoadMain();
// Loads "MouseMenu" and "MouseMenuItem", takes sub-menu 0 of each and sets its texts.
void menu_LoadPopups();

// ==== check marks ====

// Insert mode checked while insert_mode is 1, and exactly one of the view items (by type, by
// side, by layer) by view_by, in the main menu and the map pop-up menu.
void menu_RefreshChecks();
