// waypointsdlg.h -- the waypoint list editor of the page (command 223 of the main window): the
// description, colour and loop and team settings of waypoint lists 1 ... 127.
#pragma once

#include "platform/platform.h"

struct MISSION;
class PAGE_REF;

// ==== control ids of the template "EDITWAYPOINTS" ====

enum WAYPOINTS_ID : int {
  WAYPOINTS_ID_LIST = 4100,         // one line per list, "%2i - %s"
  WAYPOINTS_ID_DESCRIPTION = 4101,  // edit text
  WAYPOINTS_ID_SIZE = 4102,         // static: markers of the current list
  WAYPOINTS_ID_SELECT = 4104,       // button: select the list's markers
  WAYPOINTS_ID_COLOR = 4105,        // selector: the named colours
  WAYPOINTS_ID_NOLOOP = 4106,       // check box, attrib bit value 1
  WAYPOINTS_ID_BLUE = 4107,         // check box, attrib bit value 2
  WAYPOINTS_ID_RED = 4108,          // check box, attrib bit value 4
  WAYPOINTS_ID_PRINT = 4109,        // button: write the waypoint listing
};

// ==== limits ====

constexpr int WAYPOINTS_DESC_MAX = 249;  // characters of a description that are stored

// ==== running it ====

// Runs the modal dialog on page and returns its result (PLAT_IDOK, or PLAT_IDCANCEL when it was
// closed by Escape or the close box); either way the entry shown is stored, and every change
// goes straight into page.
int waypoints_Run(PLAT_WINDOW owner, PAGE_REF page);
