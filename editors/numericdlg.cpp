// numericdlg.cpp -- the numeric move dialog "NUMERICMC". Its texts stay as the template has
// them. An axis is shown as d >> 8 and d & 255, so -1 shows as -1 and 255.
#include "editors/numericdlg.h"

#include "editors/dlgtext.h"

namespace {

int32_t* Axis(NUMERIC_MOVE& m, int i) { return i == 0 ? &m.dx : i == 1 ? &m.dy : &m.dz; }

intptr_t NumericProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t, void*) {
  NUMERIC_MOVE& m = numeric_Choice();
  switch (msg) {
    case PLAT_MSG_INITDIALOG:
      plat_CheckRadioButton(dlg, NUMERIC_ID_COPY, NUMERIC_ID_MOVE,
                            m.move == 1 ? NUMERIC_ID_MOVE : NUMERIC_ID_COPY);
      for (int i = 0; i < 3; ++i) {
        dlg_SetInt(dlg, NUMERIC_ID_METRES + i, *Axis(m, i) >> 8);
        dlg_SetInt(dlg, NUMERIC_ID_FRACTION + i, *Axis(m, i) & 255);
      }
      return 1;
    case PLAT_MSG_COMMAND:
      if (a == PLAT_ID_OK) {
        m.move = plat_IsItemChecked(dlg, NUMERIC_ID_MOVE) ? 1 : 0;
        for (int i = 0; i < 3; ++i) {
          int64_t metres = dlg_ReadInt(dlg, NUMERIC_ID_METRES + i, NUMERIC_EDIT_CHARS);
          int64_t fraction = dlg_ReadInt(dlg, NUMERIC_ID_FRACTION + i, NUMERIC_EDIT_CHARS);
          // Wraps like 32-bit arithmetic for absurd entries instead of overflowing.
          *Axis(m, i) = static_cast<int32_t>(static_cast<uint32_t>(metres * 256 + fraction));
        }
        m.cancelled = 0;
        plat_EndDialog(dlg, PLAT_IDOK);
        return 1;
      }
      if (a == PLAT_ID_CANCEL) {
        m.cancelled = 1;
        plat_EndDialog(dlg, PLAT_IDCANCEL);
        return 1;
      }
      return 0;
    default: return 0;
  }
}

}  // namespace

NUMERIC_MOVE& numeric_Choice() {
  static NUMERIC_MOVE choice;
  return choice;
}

const NUMERIC_MOVE& numeric_Run(PLAT_WINDOW owner) {
  numeric_Choice().cancelled = 1;
  if (plat_DialogBox(owner, "NUMERICMC", NumericProc, nullptr) != PLAT_IDOK)
    numeric_Choice().cancelled = 1;
  return numeric_Choice();
}
