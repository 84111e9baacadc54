// numericdlg.h -- the numeric move dialog: an offset in metres and 1/256 m, and whether the
// selection is moved or copied by it. The last choice is kept for the whole run.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// ==== controls of "NUMERICMC" ====

constexpr int NUMERIC_ID_METRES = 3000;    // 3000, 3001, 3002: whole metres of x, y, z
constexpr int NUMERIC_ID_FRACTION = 3010;  // 3010, 3011, 3012: 1/256 m of x, y, z
constexpr int NUMERIC_ID_COPY = 3003;
constexpr int NUMERIC_ID_MOVE = 3004;
constexpr int NUMERIC_EDIT_CHARS = 16;

// ==== the choice ====

struct NUMERIC_MOVE {
  int move = 0;                    // 1 move, 0 copy
  int32_t dx = 0, dy = 0, dz = 0;  // world units
  int cancelled = 0;
};

NUMERIC_MOVE& numeric_Choice();

// ==== running it ====

// Runs the dialog and fills numeric_Choice(); returns it. Each axis is metres x 256 + fraction.
const NUMERIC_MOVE& numeric_Run(PLAT_WINDOW owner);
