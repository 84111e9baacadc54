// blinkdlg.h -- the select blink group dialog: adds every visible item of one blink group to the
// selection.
#pragma once

#include "platform/platform.h"

struct MISSION;
class PAGE_REF;

// ==== controls of "SELECTBLINKGROUP" ====

constexpr int BLINK_ID_LABEL = 1236;
constexpr int BLINK_ID_NUMBER = 1247;
constexpr int BLINK_EDIT_CHARS = 16;

// ==== running it ====

// OK reads the group number and adds its visible items to page's selection (0 adds nothing);
// Cancel changes nothing. Returns the dialog's result.
int blink_Run(PLAT_WINDOW owner, PAGE_REF page);
