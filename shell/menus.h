// menus.h -- the menus of the main window and the map: loading them from the resources, putting
// the texts of the UI text table (section "Menu Text") in place, and their check marks.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

struct MISSION;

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

// ==== undo and redo, enabled items ====

// Edit > Undo and Redo name the current page's next step ("&Undo Move 12 items", texts
// EDIT_UNDO and EDIT_REDO of "Menu Text" with the step's name; EDIT_UNDO_NOTHING and
// EDIT_REDO_NOTHING when there is none). Every item whose command table row has an enable rule
// (Undo and Redo: something to undo, redo) is enabled by it in the main and both pop-up menus.
void menu_RefreshState(const MISSION& page);

// ==== the recent files ====

// Shows files (most recent first, at most eight) as the File menu's Recent Files entries
// "&1 path" ... (CMD_FILE_RECENT_1 ...), the rest hidden; an empty list shows one entry "(none)".
void menu_ShowRecent(PLAT_MENU menu, const std::vector<std::string>& files);

// ==== shortcuts ====
// The keys of menu items, shown after the item's text ("&Open...\tCtrl+O") in every menu that
// holds the item and run by the main window's key handler.

// The command of key with exactly mods (PLAT_MOD_*) held; 0 when it is no item's shortcut.
int menu_ShortcutCommand(int key, int mods);
// The shortcut's name of command ("Ctrl+Shift+S"); "" when the item has none.
const char* menu_ShortcutName(int command);
// One line per command of the shortcut table, "keys: menu text" (without the accelerator mark
// and the dots), in the table's order: what the keys list shows.
std::vector<std::string> menu_ShortcutLines();

// ==== check marks ====

// Insert mode checked while insert_mode is 1, and exactly one of the view items (by type, by
// side, by layer) by view_by, in the main menu and the map pop-up menu; in the main menu the
// current page and "Mouse as in Other Editors" while that setting is on.
void menu_RefreshChecks();
