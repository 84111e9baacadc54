// aboutdlg.h -- the about box: program title, version and credits from the UI text table.
#pragma once

#include "platform/platform.h"

// ==== controls of "ABOUT_QZMED" ====

constexpr int ABOUT_ID_TITLE = 1182;
constexpr int ABOUT_ID_VERSION = 1183;
constexpr int ABOUT_ID_CODER = 1185;
constexpr int ABOUT_ID_COPYRIGHT = 1184;
constexpr int ABOUT_ID_HELP = 1234;
constexpr const char* ABOUT_VERSION = "1.93a";  // the program's version string

// ==== running it ====

// Shows the box until OK (or Escape); returns PLAT_IDOK.
int about_Run(PLAT_WINDOW owner);
