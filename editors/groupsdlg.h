// groupsdlg.h -- the group editor of the page (command 225 of the main window): the descriptions
// of groups 1 ... 63 and a way to select each group's members.
#pragma once

#include "platform/platform.h"

struct MISSION;
class PAGE_REF;

// ==== control ids of the template "EDITGROUPS" ====

enum GROUPS_ID : int {
  GROUPS_ID_LIST = 4600,         // one line per group, "%2i - %s"
  GROUPS_ID_DESCRIPTION = 4601,  // edit text
  GROUPS_ID_SIZE = 4602,         // static: members of the current group
  GROUPS_ID_SELECT = 4603,       // button: select the group's visible members
  GROUPS_ID_PRINT = 4608,        // button: write the group listing
};

// ==== limits ====

constexpr int GROUPS_DESC_MAX = 249;  // characters of a description that are stored

// ==== running it ====

// Runs the modal dialog on page and returns its result (PLAT_IDOK, or PLAT_IDCANCEL when it was
// closed by Escape or the close box); either way the entry shown is stored, and every change
// goes straight into page.
int groups_Run(PLAT_WINDOW owner, PAGE_REF page);
