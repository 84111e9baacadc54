// insertdlg.cpp -- the insert item dialog "INSERTITEM". The random facing box takes effect when
// clicked, so Cancel does not undo it.
#include "editors/insertdlg.h"

#include <strings.h>

#include "editors/dlgtext.h"
#include "editors/options.h"
#include "foundation/format.h"

namespace {

// Entry i captions radio button INSERT_ID_FIRST_KIND + i and must stay in the order of
// INSERT_BUTTON_KIND, or a button would list types of another kind than it names.
constexpr const char* kButtonKeys[INSERT_KIND_BUTTONS] = {
    "DECORATIONS", "PEOPLE", "BUILDINGS", "VEHICLES", "OBJECTS", "MARKERS",
};

// Searches INSERT_BUTTON_KIND for kind and turns its index into a control id: ITEM_KIND_BUILDING
// is at index 2, so it gives 2802. A kind without a button, such as the initial 0, gives 0, which
// InsertProc tests as false.
int ButtonOfKind(int kind) {
  for (int i = 0; i < INSERT_KIND_BUTTONS; ++i)
    if (INSERT_BUTTON_KIND[i] == kind) return INSERT_ID_FIRST_KIND + i;
  return 0;
}

// Rebuilds the list from the catalogue. Rows are filtered, so a row number is no catalogue index;
// InsertProc therefore identifies a type by its name.
void FillList(PLAT_WINDOW dlg, int kind) {
  plat_ListClear(dlg, INSERT_ID_LIST);
  for (const ITEM_DEF& def : items_All()) {
    if (def.kind != kind) continue;
    // show_all lifts only the "NoTool" filter; the kind must match either way.
    if ((def.attrib & ITEM_ATTR_NOTOOL) && !editors_Options().show_all) continue;
    plat_ListAdd(dlg, INSERT_ID_LIST, def.name);
  }
}

intptr_t InsertProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t b, void*) {
  INSERT_CHOICE& choice = insert_Choice();
  switch (msg) {
    case PLAT_MSG_INITDIALOG: {
      dlg_SetCaption(dlg, "Dialog Message", "INSERT_ITEM");
      dlg_SetText(dlg, INSERT_ID_GROUP, "Dialog Message", "TYPE");
      for (int i = 0; i < INSERT_KIND_BUTTONS; ++i)
        dlg_SetText(dlg, INSERT_ID_FIRST_KIND + i, "Dialog Message", kButtonKeys[i]);
      dlg_SetText(dlg, INSERT_ID_RANDOM, "Dialog Message", "RANDOM_FACING");
      dlg_SetText(dlg, PLAT_ID_CANCEL, "Dialog Message", "CANCEL");
      dlg_SetText(dlg, PLAT_ID_OK, "Dialog Message", "OK");
      // Restores the previous choice. Without a remembered kind no button is checked and the list
      // is not filled until the user picks one.
      if (int button = ButtonOfKind(choice.kind)) {
        plat_CheckRadioButton(dlg, INSERT_ID_FIRST_KIND, INSERT_ID_LAST_KIND, button);
        FillList(dlg, choice.kind);
        int n = plat_ListCount(dlg, INSERT_ID_LIST);
        for (int i = 0; i < n; ++i) {
          char name[ITEM_NAME_SIZE];
          plat_ListGetText(dlg, INSERT_ID_LIST, i, name, sizeof name);
          // The remembered name may match no row, for example a "NoTool" type after show_all was
          // turned off; no row is then selected here.
          if (strcasecmp(name, choice.type_name) == 0) {
            plat_ListSetSelection(dlg, INSERT_ID_LIST, i);
            break;
          }
        }
      }
      plat_CheckItem(dlg, INSERT_ID_RANDOM, choice.random_facing);
      return 1;
    }
    case PLAT_MSG_COMMAND:
      if (a >= INSERT_ID_FIRST_KIND && a <= INSERT_ID_LAST_KIND) {
        // Only the list changes here: 2803 - 2800 = 3 picks ITEM_KIND_VEHICLE. choice.kind waits
        // for OK, so Cancel keeps the earlier kind.
        FillList(dlg, INSERT_BUTTON_KIND[a - INSERT_ID_FIRST_KIND]);
        return 1;
      }
      if (a == INSERT_ID_RANDOM) {
        choice.random_facing = plat_IsItemChecked(dlg, INSERT_ID_RANDOM) ? 1 : 0;
        return 1;
      }
      // OK, or a double click on a type: that type is inserted.
      if (a == PLAT_ID_OK || (a == INSERT_ID_LIST && b == PLAT_NOTIFY_DOUBLECLICK)) {
        choice.cancelled = 0;
        // Both ways of accepting share this branch; the control id in a tells them apart.
        choice.double_click = a == INSERT_ID_LIST ? 1 : 0;
        // When no button is checked, the loop assigns nothing and kind keeps its value.
        for (int i = 0; i < INSERT_KIND_BUTTONS; ++i)
          if (plat_IsItemChecked(dlg, INSERT_ID_FIRST_KIND + i))
            choice.kind = INSERT_BUTTON_KIND[i];
        int sel = plat_ListSelection(dlg, INSERT_ID_LIST);
        if (sel >= 0) {
          char name[ITEM_NAME_SIZE];
          plat_ListGetText(dlg, INSERT_ID_LIST, sel, name, sizeof name);
          str_Copy(choice.type_name, name);
        }
        plat_EndDialog(dlg, PLAT_IDOK);
        return 1;
      }
      if (a == PLAT_ID_CANCEL) {
        choice.cancelled = 1;
        plat_EndDialog(dlg, PLAT_IDCANCEL);
        return 1;
      }
      return 0;
    default: return 0;
  }
}

}  // namespace

// The local static is built with its defaults on the first call. InsertProc and insert_Run both
// reach the choice through this reference, which is why the dialog gets no user pointer.
INSERT_CHOICE& insert_Choice() {
  static INSERT_CHOICE choice;
  return choice;
}

// The returned reference is the shared object itself, so the next run overwrites what a caller
// still holds.
const INSERT_CHOICE& insert_Run(PLAT_WINDOW owner) {
  // A dialog that cannot be shown counts as cancelled.
  insert_Choice().cancelled = 1;
  int r = plat_DialogBox(owner, "INSERTITEM", InsertProc, nullptr);
  // Covers every result other than OK, including an end that never passed through the Cancel
  // branch.
  if (r != PLAT_IDOK) insert_Choice().cancelled = 1;
  return insert_Choice();
}
