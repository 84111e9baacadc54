// finddlg.h -- Edit > Find: the modeless window "FINDITEMS" whose match list follows what the
// user types and chooses; Return or a double-click on a match centres the view on it and selects
// it, "Select All" selects every match. It always searches the current page.
#pragma once

#include "mission/find.h"
#include "platform/platform.h"

// ==== controls of "FINDITEMS" ====

constexpr int FINDDLG_ID_TEXT = 4601;
constexpr int FINDDLG_ID_ITEM_ID = 4603;
constexpr int FINDDLG_ID_TYPE = 4605;  // selector: any, then the catalogue's types by name
constexpr int FINDDLG_ID_KIND = 4607;  // selector: any, then the kinds
constexpr int FINDDLG_ID_SIDE = 4609;  // selector: any, then the sides 0 ... 4
constexpr int FINDDLG_ID_HIDDEN = 4610;
constexpr int FINDDLG_ID_GROUP = 4612;
constexpr int FINDDLG_ID_LAYER = 4614;
constexpr int FINDDLG_ID_WAYPOINT = 4616;
constexpr int FINDDLG_ID_AREATRIG = 4618;
constexpr int FINDDLG_ID_COUNT = 4619;
constexpr int FINDDLG_ID_LIST = 4620;
constexpr int FINDDLG_ID_SELECT_ALL = 4621;

// The match list shows at most this many lines (the count says how many there are; Select All
// takes all of them), so an update stays within a frame on any page.
constexpr int FINDDLG_SHOWN_MAX = 500;

// ==== the window ====

// Opens the find window owned by owner, or, when it is open, brings it forward with the
// keyboard in its text field. Returns it; none when it cannot be made.
PLAT_WINDOW finddlg_Show(PLAT_WINDOW owner);
// The open find window, or none.
PLAT_WINDOW finddlg_Window();
// Closes the find window when it is open (page cleared, program closing).
void finddlg_Close();

// ==== pieces (the check dialog, tests) ====

// The query the window's controls hold; a number field that is empty or not a number is "any".
FIND_QUERY finddlg_Query(PLAT_WINDOW dialog);
// Makes item index of the current page the only selected item, centres the view on it, renders
// the map and repaints the panes. Nothing for an index that is not an item of the page.
void finddlg_RevealItem(int index);
