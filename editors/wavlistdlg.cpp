// wavlistdlg.cpp -- the wav list editor of the page. Until its dialog is written the command opens nothing.
#include "editors/wavlistdlg.h"

int wavlist_Run(PLAT_WINDOW, MISSION&) { return PLAT_IDCANCEL; }
