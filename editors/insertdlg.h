// insertdlg.h -- the insert item dialog: the kind and type of an item about to be placed, and
// whether it gets a random facing. The last choice is kept for the whole run.
#pragma once

#include "gamedata/items.h"
#include "platform/platform.h"

// ==== controls of "INSERTITEM" ====

constexpr int INSERT_ID_GROUP = 1204;
constexpr int INSERT_ID_FIRST_KIND = 2800;  // 2800 ... 2805, one radio button per kind
constexpr int INSERT_ID_LAST_KIND = 2805;
constexpr int INSERT_ID_LIST = 2830;
constexpr int INSERT_ID_RANDOM = 2832;
constexpr int INSERT_KIND_BUTTONS = 6;

// The kind of each radio button 2800 ... 2805 (no button for effects) and its caption key.
constexpr int INSERT_BUTTON_KIND[INSERT_KIND_BUTTONS] = {
    ITEM_KIND_DECORATION, ITEM_KIND_PERSON, ITEM_KIND_BUILDING,
    ITEM_KIND_VEHICLE,    ITEM_KIND_OBJECT, ITEM_KIND_MARKER,
};

// ==== the choice ====

struct INSERT_CHOICE {
  int kind = 0;                         // kind of the last checked button, 0 none
  char type_name[ITEM_NAME_SIZE] = {};  // the last chosen type name, "" at start
  int random_facing = 0;
  int cancelled = 0;  // 1 when the last run ended with Cancel
  int double_click = 0;  // 1 when the last run ended with a double click on a type
};

// The program's one choice, kept between runs.
INSERT_CHOICE& insert_Choice();

// ==== running it ====

// Runs the dialog and fills insert_Choice(); returns it. The type list leaves out types marked
// "NoTool" unless editors_Options().show_all is on.
const INSERT_CHOICE& insert_Run(PLAT_WINDOW owner);
