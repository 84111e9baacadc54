// eventsdlg.cpp -- the events editor of the page. Until its dialog is written the command opens nothing.
#include "editors/eventsdlg.h"

int events_Run(PLAT_WINDOW, MISSION&) { return PLAT_IDCANCEL; }
