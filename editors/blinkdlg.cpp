// blinkdlg.cpp -- the select blink group dialog "SELECTBLINKGROUP"; its texts stay as the
// template has them. The number is read as an unsigned integer: text that is not one gives 0.
#include "editors/blinkdlg.h"

#include "editors/dlgtext.h"
#include "mapview/view.h"
#include "mission/itemedit.h"
#include "mission/mission.h"

namespace {

intptr_t BlinkProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t, void* user) {
  PAGE_REF page = *static_cast<PAGE_REF*>(user);
  if (msg == PLAT_MSG_INITDIALOG) return 1;
  if (msg != PLAT_MSG_COMMAND) return 0;
  if (a == PLAT_ID_OK) {
    char text[BLINK_EDIT_CHARS + 1];
    plat_GetItemText(dlg, BLINK_ID_NUMBER, text, sizeof text);
    const char* p = text;
    while (*p == ' ') ++p;
    int n = (*p >= '0' && *p <= '9') ? dlg_ParseInt(p) : 0;
    sel_BlinkGroup(page, n, view_IsItemVisible);
    plat_EndDialog(dlg, PLAT_IDOK);
    return 1;
  }
  if (a == PLAT_ID_CANCEL) {
    plat_EndDialog(dlg, PLAT_IDCANCEL);
    return 1;
  }
  return 0;
}

}  // namespace

int blink_Run(PLAT_WINDOW owner, PAGE_REF page) {
  return plat_DialogBox(owner, "SELECTBLINKGROUP", BlinkProc, &page);
}
