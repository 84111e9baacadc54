// rotatedlg.cpp -- the group rotate dialog "GROUPROTATE". The item operations keep the working
// list (offsets from the centroid and headings at opening), so every step is computed from the
// opening state and repeated steps gather no truncation errors.
#include "editors/rotatedlg.h"

#include "editors/dlgtext.h"
#include "foundation/texttable.h"
#include "mapview/render.h"
#include "mission/itemedit.h"
#include "mission/mission.h"

namespace {

struct ROTATE_DIALOG {
  PAGE_REF page;
  ROTATE_STATE state;
  bool ready = false;  // the working list exists
};

void RotateTo(PLAT_WINDOW dlg, ROTATE_DIALOG& d, int amount) {
  dlg_SetInt(dlg, ROTATE_ID_AMOUNT, amount);
  if (!d.ready) return;
  rotate_Apply(d.page, &d.state, amount);
  map_Render(d.page);
}

intptr_t RotateProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t, void* user) {
  ROTATE_DIALOG& d = *static_cast<ROTATE_DIALOG*>(user);
  switch (msg) {
    case PLAT_MSG_INITDIALOG:
      dlg_SetMenuCaption(dlg, "GROUP_ROTATE");
      dlg_SetText(dlg, ROTATE_ID_LABEL, "Dialog Message", "ROTATION_AMOUNT");
      dlg_SetText(dlg, PLAT_ID_OK, "Dialog Message", "OK");
      dlg_SetText(dlg, PLAT_ID_CANCEL, "Dialog Message", "CANCEL");
      dlg_SetText(dlg, ROTATE_ID_APPLY, "Dialog Message", "APPLY");
      d.ready = rotate_Begin(d.page, &d.state);
      if (!d.ready && d.page->selected_count > 0)
        plat_MessageBox(dlg, text_Get("Dialog Message", "NOT_ENOUGH_MEMORY"), nullptr, PLAT_MB_OK);
      dlg_SetInt(dlg, ROTATE_ID_AMOUNT, 0);
      return 1;
    case PLAT_MSG_COMMAND: {
      int step = 0;
      switch (a) {
        case ROTATE_ID_MINUS_1: step = -ROTATE_STEP_SMALL; break;
        case ROTATE_ID_PLUS_1: step = ROTATE_STEP_SMALL; break;
        case ROTATE_ID_PLUS_30: step = ROTATE_STEP_LARGE; break;
        case ROTATE_ID_MINUS_30: step = -ROTATE_STEP_LARGE; break;
        default: break;
      }
      if (step) {
        RotateTo(dlg, d, rotate_Step(d.state.amount, step));
        return 1;
      }
      if (a == ROTATE_ID_APPLY) {
        RotateTo(dlg, d, rotate_Normalize(dlg_ReadInt(dlg, ROTATE_ID_AMOUNT, ROTATE_EDIT_CHARS)));
        return 1;
      }
      if (a == PLAT_ID_OK) {
        // An amount typed but not applied yet (OK or Return right after typing) is applied.
        int typed = rotate_Normalize(dlg_ReadInt(dlg, ROTATE_ID_AMOUNT, ROTATE_EDIT_CHARS));
        if (d.ready && typed != d.state.amount) RotateTo(dlg, d, typed);
        plat_EndDialog(dlg, PLAT_IDOK);
        return 1;
      }
      if (a == PLAT_ID_CANCEL) {
        if (d.ready) RotateTo(dlg, d, 0);
        plat_EndDialog(dlg, PLAT_IDCANCEL);
        return 1;
      }
      return 0;
    }
    default: return 0;
  }
}

}  // namespace

int rotatedlg_Run(PLAT_WINDOW owner, PAGE_REF page) {
  ROTATE_DIALOG d;
  d.page = page;
  d.state.amount = 0;
  d.state.center_x = d.state.center_y = 0;
  return plat_DialogBox(owner, "GROUPROTATE", RotateProc, &d);
}
