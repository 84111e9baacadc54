// waypointsdlg.cpp -- the waypoint list editor of the page. Until its dialog is written the command opens nothing.
#include "editors/waypointsdlg.h"

int waypoints_Run(PLAT_WINDOW, MISSION&) { return PLAT_IDCANCEL; }
