// itemattrdlg.h -- the item attributes editor (ITEMATTRIBUTES) on the page's selection (command 170 of the main window).
#pragma once

#include "platform/platform.h"

struct MISSION;

// ==== running it ====

// Runs the modal dialog on page and returns its result (PLAT_IDOK or PLAT_IDCANCEL); changes go
// straight into page.
int itemattr_Run(PLAT_WINDOW owner, MISSION& page);
