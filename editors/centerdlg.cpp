// centerdlg.cpp -- the centre dialog "GETCENTER".
#include "editors/centerdlg.h"

#include "editors/dlgtext.h"
#include "mapview/view.h"

namespace {

intptr_t CenterProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t, void*) {
  switch (msg) {
    case PLAT_MSG_INITDIALOG: {
      dlg_SetCaption(dlg, "Dialog Message", "GET_CENTER");
      dlg_SetText(dlg, CENTER_ID_X_LABEL, "Dialog Message", "X_COORD");
      dlg_SetText(dlg, CENTER_ID_Y_LABEL, "Dialog Message", "Y_COORD");
      dlg_SetText(dlg, PLAT_ID_CANCEL, "Dialog Message", "CANCEL");
      dlg_SetText(dlg, PLAT_ID_OK, "Dialog Message", "OK");
      int32_t mx = 0, my = 0;
      // Whole metres drop the part below 256 units, so OK on untouched numbers can still move the
      // centre: 1000 units show as 3 and are stored as 768.
      view_CenterMetres(&mx, &my);
      dlg_SetInt(dlg, CENTER_ID_X, mx);
      dlg_SetInt(dlg, CENTER_ID_Y, my);
      return 1;
    }
    case PLAT_MSG_COMMAND:
      if (a == PLAT_ID_OK) {
        // Both edits are read before either is checked, and the view changes only when both pass.
        // The || stops at a refused x, so y is checked only once x is in range.
        int32_t mx = dlg_ReadInt(dlg, CENTER_ID_X, CENTER_EDIT_CHARS);
        int32_t my = dlg_ReadInt(dlg, CENTER_ID_Y, CENTER_EDIT_CHARS);
        // Metres whose world units do not fit 32 bits lie outside the world: refused.
        if (!dlg_CheckRange(dlg, CENTER_ID_X, CENTER_ID_X_LABEL, mx, CENTER_MIN_METRES,
                            CENTER_MAX_METRES) ||
            !dlg_CheckRange(dlg, CENTER_ID_Y, CENTER_ID_Y_LABEL, my, CENTER_MIN_METRES,
                            CENTER_MAX_METRES))
          return 1;
        // At the upper limit 8388607 x 256 is 2147483392, which still fits; one metre more would
        // pass INT32_MAX.
        view_SetCenterMetres(mx, my);
        plat_EndDialog(dlg, PLAT_IDOK);
        return 1;
      }
      if (a == PLAT_ID_CANCEL) {
        plat_EndDialog(dlg, PLAT_IDCANCEL);
        return 1;
      }
      return 0;
    default: return 0;
  }
}

}  // namespace

int center_Run(PLAT_WINDOW owner) {
  return plat_DialogBox(owner, "GETCENTER", CenterProc, nullptr);
}
