// keyhelp.h -- Info > Keys and Mouse (Shift+F1): every key and mouse gesture of the main window
// and the map, one a line: the menu shortcuts from the shortcut table the keys run by, then the
// map's keys and the mouse.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

constexpr int KEYHELP_ID_TEXT = 1400;  // the read-only text of the "KEYLIST" dialog

// The lines the dialog shows, texts from section "Key Help" (English when the table lacks one).
std::vector<std::string> keyhelp_Lines();
// Shows the "KEYLIST" dialog until OK, Escape or its close box.
int keyhelp_Run(PLAT_WINDOW owner);
