// wpnamesdlg.cpp -- the player waypoint names dialog "WAYPOINTNAMES"; its texts stay as the
// template has them. OK, Escape and the close box all store the rows and close.
#include "editors/wpnamesdlg.h"

#include "editors/dlgtext.h"
#include "mission/info.h"
#include "mission/mission.h"

static_assert(WPNAMES_ROWS == MIS_WP_NAMES);

namespace {

intptr_t WpNamesProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t, void* user) {
  PAGE_REF page = *static_cast<PAGE_REF*>(user);
  const MIS_INFO& info = page->info;
  if (msg == PLAT_MSG_INITDIALOG) {
    for (int r = 0; r < WPNAMES_ROWS; ++r) {
      dlg_SetInt(dlg, WPNAMES_BLUE_IDS[r], info.wp_names_blue[r]);
      dlg_SetInt(dlg, WPNAMES_RED_IDS[r], info.wp_names_red[r]);
    }
    return 1;
  }
  bool ok = msg == PLAT_MSG_COMMAND && (a == PLAT_ID_OK || a == PLAT_ID_CANCEL);
  if (!ok && msg != PLAT_MSG_CLOSE) return 0;
  int blue[WPNAMES_ROWS], red[WPNAMES_ROWS];
  for (int r = 0; r < WPNAMES_ROWS; ++r) {
    blue[r] = dlg_ReadInt(dlg, WPNAMES_BLUE_IDS[r], WPNAMES_EDIT_CHARS);
    red[r] = dlg_ReadInt(dlg, WPNAMES_RED_IDS[r], WPNAMES_EDIT_CHARS);
  }
  info_SetWaypointNames(page, blue, red);
  plat_EndDialog(dlg, PLAT_IDOK);
  return 1;
}

}  // namespace

int wpnames_Run(PLAT_WINDOW owner, PAGE_REF page) {
  return plat_DialogBox(owner, "WAYPOINTNAMES", WpNamesProc, &page);
}
