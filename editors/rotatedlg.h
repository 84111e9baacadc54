// rotatedlg.h -- the group rotate dialog: turns the selected items about their centroid by a
// number of degrees (positive is clockwise on the map) and adds it to their headings.
#pragma once

#include "platform/platform.h"

struct MISSION;
class PAGE_REF;

// ==== controls of "GROUPROTATE" ====

constexpr int ROTATE_ID_LABEL = 1236;
constexpr int ROTATE_ID_AMOUNT = 1001;
constexpr int ROTATE_ID_MINUS_1 = 1013;
constexpr int ROTATE_ID_PLUS_1 = 1028;
constexpr int ROTATE_ID_PLUS_30 = 1031;
constexpr int ROTATE_ID_MINUS_30 = 1235;
constexpr int ROTATE_ID_APPLY = 3;
constexpr int ROTATE_EDIT_CHARS = 16;

// ==== running it ====

// Runs the dialog on page's selection (which the caller makes sure is not empty). Every step
// and Apply turns the items from where they were when the dialog opened and renders; OK keeps
// the rotation (after applying an amount typed but not applied yet), Cancel restores positions
// and headings. Returns the dialog's result.
int rotatedlg_Run(PLAT_WINDOW owner, PAGE_REF page);
