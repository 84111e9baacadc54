// recorddlg.cpp -- the frame of the record editors: the record list, the description edit,
// storing the current record and closing.
#include "editors/recorddlg.h"

#include <string>

#include "editors/dlgtext.h"
#include "foundation/format.h"
#include "mapview/panes.h"
#include "mapview/render.h"
#include "mission/mission.h"

namespace {

constexpr int kEditChars = 1023;  // characters of the description edit read back
constexpr int kLineSize = 256;    // a list line holds at most 255 characters

// The list line of record n: its number and description.
void LineText(const RECORDDLG& d, int n, char (&out)[kLineSize]) {
  str_Copy(out, dlg_NumberedLine(n, records_Description(d.page, d.kind->record, n)));
}

void ShowRecord(PLAT_WINDOW dlg, RECORDDLG& d, int n) {
  const RECORDDLG_KIND& k = *d.kind;
  d.filling = true;
  plat_ListSetSelection(dlg, k.list_id, n - 1);
  plat_SetItemText(dlg, k.description_id, records_Description(d.page, k.record, n));
  if (k.show) k.show(dlg, d.page, n);
  d.filling = false;
}

// The list line of the current record shows its description as it now is.
void ReplaceLine(PLAT_WINDOW dlg, RECORDDLG& d) {
  char line[kLineSize];
  LineText(d, d.current, line);
  d.filling = true;
  dlg_ReplaceListLine(dlg, d.kind->list_id, d.current - 1, line);
  d.filling = false;
}

// How many records are used and empty, and the first empty one (-1: none).
int FirstFree(const RECORDDLG& d, int* used) {
  int first = -1;
  *used = 0;
  for (int n = 1; n < d.kind->count; ++n) {
    if (records_IsUsed(*d.page, d.kind->record, n))
      ++*used;
    else if (first < 0)
      first = n;
  }
  return first;
}

void ShowSlots(PLAT_WINDOW dlg, const RECORDDLG& d) {
  int used = 0;
  const int first = FirstFree(d, &used);
  // Record 0 is left out of the total: with count 100 and 37 used, 62 are empty.
  dlg_ShowSlots(dlg, RECORDDLG_ID_SLOTS, RECORDDLG_ID_FIRST_FREE, used, d.kind->count - 1 - used,
                first);
}

void OpenDialog(PLAT_WINDOW dlg, RECORDDLG& d) {
  const RECORDDLG_KIND& k = *d.kind;
  k.captions(dlg);
  dlg_SetFirstFreeText(dlg, RECORDDLG_ID_FIRST_FREE);

  d.filling = true;
  plat_ListClear(dlg, k.list_id);
  for (int n = 1; n < k.count; ++n) {
    char line[kLineSize];
    LineText(d, n, line);
    plat_ListAdd(dlg, k.list_id, line);
  }
  if (k.fill) k.fill(dlg);
  d.filling = false;

  d.current = 1;
  ShowRecord(dlg, d, d.current);
  ShowSlots(dlg, d);
}

void CloseDialog(PLAT_WINDOW dlg, RECORDDLG& d, int result) {
  // Stores before the dialog ends, while the controls can still be read, and does so for Escape
  // and the close box too.
  recorddlg_Store(dlg, d);
  plat_EndDialog(dlg, result);
}

intptr_t RecordProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t b, void* user) {
  RECORDDLG& d = *static_cast<RECORDDLG*>(user);
  const RECORDDLG_KIND& k = *d.kind;
  switch (msg) {
    case PLAT_MSG_INITDIALOG: OpenDialog(dlg, d); return 1;
    case PLAT_MSG_CLOSE: CloseDialog(dlg, d, PLAT_IDCANCEL); return 1;
    case PLAT_MSG_COMMAND:
      // OK and Cancel pass even while filling, so closing is never swallowed.
      if (d.filling && a != PLAT_ID_OK && a != PLAT_ID_CANCEL) return 1;
      if (a == k.list_id) {
        if (b != PLAT_NOTIFY_SELCHANGE) return 1;
        int line = plat_ListSelection(dlg, k.list_id);
        if (line < 0 || line >= k.count - 1) return 1;
        // Must come before d.current changes, or the old record's controls would be written into
        // the newly chosen one.
        recorddlg_Store(dlg, d);
        d.current = line + 1;
        ShowRecord(dlg, d, d.current);
        return 1;
      }
      if (a == k.description_id) {
        if (b != PLAT_NOTIFY_EDITCHANGE) return 1;
        recorddlg_Store(dlg, d);
        ReplaceLine(dlg, d);
        ShowSlots(dlg, d);
        return 1;
      }
      if (a == RECORDDLG_ID_FIRST_FREE) {
        // Storing first lets the search see the current record as it now stands. When no record is
        // empty, the current one stays shown.
        recorddlg_Store(dlg, d);
        int used = 0;
        if (int first = FirstFree(d, &used); first > 0) {
          d.current = first;
          ShowRecord(dlg, d, d.current);
        }
        ShowSlots(dlg, d);
        return 1;
      }
      if (a == PLAT_ID_OK) {
        CloseDialog(dlg, d, PLAT_IDOK);
        return 1;
      }
      if (a == PLAT_ID_CANCEL) {
        CloseDialog(dlg, d, PLAT_IDCANCEL);
        return 1;
      }
      return k.command(dlg, d, static_cast<int>(a), static_cast<int>(b));
    default: return 0;
  }
}

}  // namespace

int recorddlg_Run(PLAT_WINDOW owner, const RECORDDLG_KIND& kind, PAGE_REF page) {
  RECORDDLG d;
  d.kind = &kind;
  d.page = page;
  // The procedure keeps a pointer to the local d, which stays valid because the modal call returns
  // only after the dialog has ended.
  return plat_DialogBox(owner, kind.template_name, RecordProc, &d);
}

void recorddlg_Store(PLAT_WINDOW dlg, RECORDDLG& d) {
  const RECORDDLG_KIND& k = *d.kind;
  std::string text = dlg_EditText(dlg, k.description_id, kEditChars);
  // An unchanged text skips the cut and the write: with desc_max 79, a stored description of 100
  // characters survives being looked at, but typing one more cuts it to 79. The edit still shows
  // the full text then, while the list line shows the stored one.
  if (text != records_Description(d.page, k.record, d.current)) {
    if (text.size() > static_cast<size_t>(k.desc_max)) text.resize(k.desc_max);
    records_SetDescription(d.page, k.record, d.current, text);
  }
  if (k.store) k.store(dlg, d.page, d.current);
}

// Nothing in the frame calls this, so an editor whose change affects the map has to do so from its
// own store or command.
void recorddlg_RepaintMap(PAGE_REF page) {
  map_Render(page);
  if (plat_MainWindow()) plat_InvalidateWindow(plat_MainWindow(), 0);
  panes_FollowItem(page);
}
