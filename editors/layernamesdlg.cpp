// layernamesdlg.cpp -- the layer names dialog of the page. Until its dialog is written the command opens nothing.
#include "editors/layernamesdlg.h"

int layernames_Run(PLAT_WINDOW, MISSION&) { return PLAT_IDCANCEL; }
