// itemattrdlg.h -- the item attributes editor (ITEMATTRIBUTES) on the page's selection (command 170
// of the main window).
#pragma once

#include "mission/itemattr.h"
#include "platform/platform.h"

struct MISSION;
class PAGE_REF;

// ==== control ids of the template ====

enum ITEMATTR_ID : int {
  ITEMATTR_ID_KIND = 4005,  // static: the representative's kind
  ITEMATTR_ID_SSN = 4042,   // static: the representative's id
  ITEMATTR_ID_LAYER = 4044,
  ITEMATTR_ID_TYPE = 4000,
  ITEMATTR_ID_X = 4001,  // whole metres
  ITEMATTR_ID_Y = 4002,
  ITEMATTR_ID_Z = 4003,
  ITEMATTR_ID_X_FRACTION = 4010,  // 1/256 m
  ITEMATTR_ID_Y_FRACTION = 4011,
  ITEMATTR_ID_Z_FRACTION = 4012,
  ITEMATTR_ID_ABSOLUTE_HEIGHT = 1246,
  ITEMATTR_ID_HEADING = 4004,
  ITEMATTR_ID_PITCH = 4013,
  ITEMATTR_ID_MAP_SYMBOL = 4045,
  ITEMATTR_ID_LESS_THAN = 4014,  // check box, bit 0x10
  ITEMATTR_ID_NOLESSTHAN = 4015,
  ITEMATTR_ID_MORE_THAN = 4016,  // check box, bit 0x20
  ITEMATTR_ID_NOMORETHAN = 4017,
  ITEMATTR_ID_MULTIPLAYER = 4018,  // check box, bit 0x40
  ITEMATTR_ID_GROUP = 4008,
  ITEMATTR_ID_TEAM = 4030,
  ITEMATTR_ID_NAME = 4043,
  ITEMATTR_ID_ALERT_STATE = 4019,
  ITEMATTR_ID_FOV = 4020,
  ITEMATTR_ID_WACCURACY = 4021,
  ITEMATTR_ID_PERCEPTION = 4022,
  ITEMATTR_ID_OBLIQUENESS = 4037,
  ITEMATTR_ID_NPC_WEAPON = 4031,
  ITEMATTR_ID_EDIST_MAX = 4024,
  ITEMATTR_ID_EDIST_MIN = 4023,
  ITEMATTR_ID_GRENADES = 1248,
  ITEMATTR_ID_WAYPOINT_LIST = 4006,
  ITEMATTR_ID_WPNUMBER = 4007,
  ITEMATTR_ID_WAYPOINT_NAME = 4032,
  ITEMATTR_ID_WPDISTANCE = 4029,
  ITEMATTR_ID_GOAL_1 = 1252,  // ... ITEMATTR_ID_GOAL_1 + 3
  ITEMATTR_ID_MOVETIMER = 4038,
  ITEMATTR_ID_CROUCHTIMER = 4039,
  ITEMATTR_ID_ATTENTION = 4041,
  ITEMATTR_ID_ADVANCETIMER = 4050,  // the box labelled "Fire"
  ITEMATTR_ID_BLINK_GROUP_A = 1002,
  ITEMATTR_ID_BLINK_PARENT_A = 1241,
  ITEMATTR_ID_BLINK_GROUP_B = 1006,
  ITEMATTR_ID_BLINK_PARENT_B = 1243,
};

// ==== limits ====

// Typed heading, field of view, obliqueness, grenades and waypoint distance outside their limits
// (the ITEMATTR_CHECK_RANGE rows of the mission layer's field table, mission/itemattr.h) are
// refused on OK with an error box naming the field and its limits; the dialog stays open. A
// value left as shown is kept whatever it is. Blink groups of 128 and more are stored as 127.

// ==== running it ====

// Runs the modal dialog on page's selection and returns its result (PLAT_IDOK or
// PLAT_IDCANCEL); OK writes the changes into page as one undo step. With an empty selection
// nothing opens and PLAT_IDCANCEL is returned.
int itemattr_Run(PLAT_WINDOW owner, PAGE_REF page);

// Enables the kind-dependent controls of an open item attributes dialog, then disables those
// that some selected item does not use (type_override -1: each item's own type_id; otherwise
// that type id stands for every selected item, each keeping its own kind).
void itemattrdlg_EnableControls(PLAT_WINDOW dialog, const MISSION& page, int type_override);
