// integritydlg.cpp -- the integrity check "INTEGRITYCHECK". An item is unknown when
// items_IndexById of its type gives 0, the catalogue's not-found index.
#include "editors/integritydlg.h"

#include <vector>

#include "editors/dlgtext.h"
#include "foundation/format.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "mission/itemedit.h"
#include "mission/mission.h"

namespace {

// user is the address of the PAGE_REF that integrity_Run holds. Opening the dialog and pressing
// the select button each run their own scan, because nothing is kept between messages.
intptr_t IntegrityProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t, void* user) {
  PAGE_REF page = *static_cast<PAGE_REF*>(user);
  switch (msg) {
    case PLAT_MSG_INITDIALOG: {
      // The scan visits at most MIS_MAX_ITEMS items, so a buffer of that size holds every result
      // and n is the full count.
      std::vector<int> unknown(MIS_MAX_ITEMS);
      int n = integrity_UnknownItems(page, unknown.data(), MIS_MAX_ITEMS);
      plat_ListClear(dlg, INTEGRITY_ID_LIST);
      for (int i = 0; i < n; ++i) {
        char line[16];
        // The line shows the item's index in the page, not its type id.
        fmt_Format(line, "%i", {unknown[i]});
        plat_ListAdd(dlg, INTEGRITY_ID_LIST, line);
      }
      char count[128];
      fmt_Format(count, text_Get("Dialog Message", "UNKNOWN_ITEMS"), {n});
      plat_SetItemText(dlg, INTEGRITY_ID_COUNT, count);
      return 1;
    }
    case PLAT_MSG_COMMAND:
      if (a == INTEGRITY_ID_SELECT) {
        std::vector<int> unknown(MIS_MAX_ITEMS);
        int n = integrity_UnknownItems(page, unknown.data(), MIS_MAX_ITEMS);
        // Clearing first drops known items from the selection; with n = 0 it ends up empty.
        sel_Clear(page);
        for (int i = 0; i < n; ++i) sel_Add(page, unknown[i]);
        plat_EndDialog(dlg, PLAT_IDOK);
        return 1;
      }
      // Enter and Escape arrive as OK and Cancel; the dialog has neither button.
      if (a == PLAT_ID_OK || a == PLAT_ID_CANCEL) {
        plat_EndDialog(dlg, PLAT_IDCANCEL);
        return 1;
      }
      return 0;
    default: return 0;
  }
}

}  // namespace

// Returns how many indices were written, never more than capacity. If items 1 and 4 are unknown,
// out gets 1, 4 and the result is 2; with capacity 1 it gets only 1 and the result is 1.
int integrity_UnknownItems(const MISSION& page, int* out, int capacity) {
  int n = 0;
  for (int i = 0; i < page.item_count && i < MIS_MAX_ITEMS; ++i)
    if (items_IndexById(page.items[i].type_id) == 0 && n < capacity) out[n++] = i;
  return n;
}

// Passing the address of the parameter works because the dialog is modal: page outlives every
// message IntegrityProc handles.
int integrity_Run(PLAT_WINDOW owner, PAGE_REF page) {
  return plat_DialogBox(owner, "INTEGRITYCHECK", IntegrityProc, &page);
}
