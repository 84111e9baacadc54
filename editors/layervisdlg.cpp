// layervisdlg.cpp -- the layer visibility dialog of the page. Until its dialog is written the command opens nothing.
#include "editors/layervisdlg.h"

int layervis_Run(PLAT_WINDOW, MISSION&) { return PLAT_IDCANCEL; }
