// integritydlg.h -- the integrity check: lists the items whose type the catalogue does not know
// and can select exactly them.
#pragma once

#include "platform/platform.h"

struct MISSION;
class PAGE_REF;

// ==== controls of "INTEGRITYCHECK" ====

constexpr int INTEGRITY_ID_COUNT = 4500;
constexpr int INTEGRITY_ID_LIST = 4501;
constexpr int INTEGRITY_ID_SELECT = 4502;

// ==== running it ====

// Shows the unknown items of page; "Select All" makes them the selection and closes with
// PLAT_IDOK; Enter, Escape and the close box close with PLAT_IDCANCEL.
int integrity_Run(PLAT_WINDOW owner, PAGE_REF page);
// The indices of page's items whose type_id the catalogue does not know, in item order.
int integrity_UnknownItems(const MISSION& page, int* out, int capacity);
