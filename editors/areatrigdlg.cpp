// areatrigdlg.cpp -- the area trigger editor of the page. Until its dialog is written the command opens nothing.
#include "editors/areatrigdlg.h"

int areatrig_Run(PLAT_WINDOW, MISSION&) { return PLAT_IDCANCEL; }
