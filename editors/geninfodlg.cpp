// geninfodlg.cpp -- the general information editor (GENERALINFO) of the page. Until its dialog is written the command opens nothing.
#include "editors/geninfodlg.h"

int geninfo_Run(PLAT_WINDOW, MISSION&) { return PLAT_IDCANCEL; }
