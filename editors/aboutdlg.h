// aboutdlg.h -- the about box: program title, version and credits from the UI text table.
#pragma once

#include "platform/platform.h"

// ==== controls of "ABOUT_QZMED" ====

constexpr int ABOUT_ID_TITLE = 1182;
constexpr int ABOUT_ID_VERSION = 1183;
constexpr int ABOUT_ID_CODER = 1185;
constexpr int ABOUT_ID_COPYRIGHT = 1184;
constexpr int ABOUT_ID_HELP = 1234;
constexpr int ABOUT_ID_RELEASE = 1186;  // why the version shown is not the release's
// The version of the editor whose mission files these are: the about box and the window title
// show it. The release of these programs (--version, the manual pages, the package) is
// MD_VERSION, the build's project version; the about box says both.
constexpr const char* ABOUT_VERSION = "1.93a";

// ==== running it ====

// Shows the box until OK (or Escape); returns PLAT_IDOK.
int about_Run(PLAT_WINDOW owner);
