// areatrigdlg.h -- the area trigger editor of the page (command 40004 of the main window): the
// description and colour of area triggers 1 ... 99.
#pragma once

#include "platform/platform.h"

struct MISSION;
class PAGE_REF;

// ==== control ids of the template "EDITAREATRIGGERS" ====

enum AREATRIG_ID : int {
  AREATRIG_ID_LIST = 1174,         // one line per area trigger, "%2i - %s"
  AREATRIG_ID_DESCRIPTION = 1171,  // edit text
  AREATRIG_ID_COLOR = 1170,        // selector: the first 17 named colours in a fixed order
  AREATRIG_ID_SELECT = 1167,       // button: select the area trigger's markers
  AREATRIG_ID_PRINT = 1166,        // button: write the area trigger listing
};

// ==== limits ====

constexpr int AREATRIG_DESC_MAX = 249;    // characters of a description that are stored
constexpr int AREATRIG_COLOR_COUNT = 17;  // colours offered (named colours 0 ... 16)

// ==== running it ====

// Runs the modal dialog on page and returns its result (PLAT_IDOK, or PLAT_IDCANCEL when it was
// closed by Escape or the close box); either way the entry shown is stored, and every change
// goes straight into page.
int areatrig_Run(PLAT_WINDOW owner, PAGE_REF page);
