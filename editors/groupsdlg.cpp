// groupsdlg.cpp -- the group editor of the page. Until its dialog is written the command opens nothing.
#include "editors/groupsdlg.h"

int groups_Run(PLAT_WINDOW, MISSION&) { return PLAT_IDCANCEL; }
