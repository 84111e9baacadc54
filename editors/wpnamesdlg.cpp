// wpnamesdlg.cpp -- the player waypoint names dialog of the page. Until its dialog is written the command opens nothing.
#include "editors/wpnamesdlg.h"

int wpnames_Run(PLAT_WINDOW, MISSION&) { return PLAT_IDCANCEL; }
