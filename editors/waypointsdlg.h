// waypointsdlg.h -- the waypoint list editor of the page (command 223 of the main window).
#pragma once

#include "platform/platform.h"

struct MISSION;

// ==== running it ====

// Runs the modal dialog on page and returns its result (PLAT_IDOK or PLAT_IDCANCEL); changes go
// straight into page.
int waypoints_Run(PLAT_WINDOW owner, MISSION& page);
