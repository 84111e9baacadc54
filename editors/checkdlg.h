// checkdlg.h -- Tools > Check Mission: the modeless window "CHECKMISSION" listing the findings
// of the mission check of the current page, sortable by severity, kind or place; Return or a
// double-click selects and centres the item a finding is about; Copy puts the chosen finding
// (all of them when none is chosen) on the clipboard as lines of text.
#pragma once

#include <string>
#include <vector>

#include "mission/check.h"
#include "platform/platform.h"

// ==== controls of "CHECKMISSION" ====

constexpr int CHECKDLG_ID_SUMMARY = 4700;
constexpr int CHECKDLG_ID_SORT = 4702;  // selector: CHECKDLG_SORT_*
constexpr int CHECKDLG_ID_LIST = 4703;
constexpr int CHECKDLG_ID_AGAIN = 4704;
constexpr int CHECKDLG_ID_COPY = 4705;

enum CHECKDLG_SORT : int {
  CHECKDLG_SORT_SEVERITY = 0,  // errors first, then by kind, then by place
  CHECKDLG_SORT_KIND = 1,      // by kind name, then by place
  CHECKDLG_SORT_PLACE = 2,     // general, items, events, lists, area triggers, groups; by number
};

// ==== the window ====

// Checks the current page and opens the findings window owned by owner (an open one is checked
// again and brought forward). Returns it; none when it cannot be made.
PLAT_WINDOW checkdlg_Show(PLAT_WINDOW owner);
// The open findings window, or none.
PLAT_WINDOW checkdlg_Window();
// Closes the findings window when it is open.
void checkdlg_Close();

// ==== pieces (tests) ====

// The order in which findings are shown for a sort (indices into report.findings; equal keys
// keep the order of the check).
std::vector<int> checkdlg_Order(const CHECK_REPORT& report, int sort);
