// wpnamesdlg.h -- the player waypoint names dialog of the page (command 232 of the main window):
// the name number of each of the eight player waypoints of both teams.
#pragma once

#include "platform/platform.h"

struct MISSION;
class PAGE_REF;

// ==== controls of "WAYPOINTNAMES" ====

// The edit texts of rows 1 ... 8 of each team (row r edits entry r - 1).
constexpr int WPNAMES_ROWS = 8;
constexpr int WPNAMES_BLUE_IDS[WPNAMES_ROWS] = {5020, 5011, 5012, 5013, 5014, 5015, 5016, 5017};
constexpr int WPNAMES_RED_IDS[WPNAMES_ROWS] = {5010, 5031, 5032, 5033, 5034, 5035, 5036, 5037};
constexpr int WPNAMES_EDIT_CHARS = 31;  // characters read from each edit

// ==== running it ====

// Runs the modal dialog on page. OK and Escape both read every row as a decimal number (0 when
// it does not begin with one) into info.wp_names_blue / wp_names_red as one undo step and return
// PLAT_IDOK; -1 when the template is missing.
int wpnames_Run(PLAT_WINDOW owner, PAGE_REF page);
