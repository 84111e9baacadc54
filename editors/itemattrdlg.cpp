// itemattrdlg.cpp -- the item attributes editor (ITEMATTRIBUTES) on the page's selection. Until its dialog is written the command opens nothing.
#include "editors/itemattrdlg.h"

int itemattr_Run(PLAT_WINDOW, MISSION&) { return PLAT_IDCANCEL; }
