// geninfodlg.h -- the general information editor (GENERALINFO) of the page (command 185 of the main window).
#pragma once

#include "platform/platform.h"

struct MISSION;

// ==== running it ====

// Runs the modal dialog on page and returns its result (PLAT_IDOK or PLAT_IDCANCEL); changes go
// straight into page.
int geninfo_Run(PLAT_WINDOW owner, MISSION& page);
