// centerdlg.h -- the centre dialog: the view's centre typed in whole metres.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// ==== controls of "GETCENTER" ====

constexpr int CENTER_ID_X = 2900;
constexpr int CENTER_ID_Y = 2901;
constexpr int CENTER_ID_X_LABEL = 1203;
constexpr int CENTER_ID_Y_LABEL = 1202;
constexpr int CENTER_EDIT_CHARS = 17;  // characters read from each edit
// The metres of the world: x 256 must fit the 32-bit world units.
constexpr int32_t CENTER_MIN_METRES = INT32_MIN / 256;  // -8388608
constexpr int32_t CENTER_MAX_METRES = INT32_MAX / 256;  // 8388607

// ==== running it ====

// Shows center_x >> 8 and center_y >> 8; OK stores the typed metres x 256 as the centre (the
// height and zoom stay); a value outside CENTER_MIN_METRES ... CENTER_MAX_METRES is refused with
// a message and the dialog stays open. Returns PLAT_IDOK when stored, PLAT_IDCANCEL otherwise, -1 when the
// template is missing.
int center_Run(PLAT_WINDOW owner);
