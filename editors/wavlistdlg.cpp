// wavlistdlg.cpp -- the wav list editor "WAVLISTS"; its texts stay as the template has them.
//
// One entry is current at a time: its line is selected and its description and file name are
// in the edits. It is stored when another line is chosen and at OK, and its line then shows the
// stored description. While the dialog changes its own controls (st.filling) the notifications
// those changes cause are ignored. A text is stored only when it differs from what its edit
// showed, so a text longer than the edit holds survives being looked at.
//
// The mission file carries wav lists 1 ... 31 only, so entry 0 (the first line) would lose any
// edit at the next save: it is shown with its edits disabled and a note saying why, and the
// dialog opens on entry 1.
//
// The count of used and empty entries is of entries 1 ... 31, the ones the file keeps, and is
// redone whenever an entry is stored, so First Empty never offers entry 0 and never the entry
// just filled.
#include "editors/wavlistdlg.h"

#include <string>

#include "editors/dlgtext.h"
#include "foundation/format.h"
#include "foundation/texttable.h"
#include "mission/mission.h"
#include "mission/records.h"

namespace {

struct WAVLIST_STATE {
  PAGE_REF page;
  int current;  // entry shown in the edits
  bool filling;
  std::string shown_description, shown_file_name;
};

std::string Line(const WAVLIST_STATE& st, int n) {
  return dlg_NumberedLine(n + 1, st.page->wav_lists[n].description);
}

void StoreEntry(PLAT_WINDOW dlg, WAVLIST_STATE& st) {
  if (st.current == WAVLIST_UNSAVED_ENTRY) return;
  if (dlg_TextChanged(dlg, WAVLIST_ID_DESCRIPTION, WAVLIST_DESC_CHARS, st.shown_description)) {
    records_SetDescription(st.page, RECORD_WAV_LISTS, st.current, st.shown_description);
    st.filling = true;
    dlg_ReplaceListLine(dlg, WAVLIST_ID_LIST, st.current, Line(st, st.current).c_str());
    st.filling = false;
  }
  if (dlg_TextChanged(dlg, WAVLIST_ID_FILE_NAME, WAVLIST_FILE_CHARS, st.shown_file_name))
    records_SetWavFile(st.page, st.current, st.shown_file_name);
}

void ShowEntry(PLAT_WINDOW dlg, WAVLIST_STATE& st, int n) {
  st.filling = true;
  st.current = n;
  const MIS_WAVLIST& w = st.page->wav_lists[n];
  plat_ListSetSelection(dlg, WAVLIST_ID_LIST, n);
  st.shown_description =
      dlg_ShowText(dlg, WAVLIST_ID_DESCRIPTION, w.description, WAVLIST_DESC_CHARS);
  st.shown_file_name = dlg_ShowText(dlg, WAVLIST_ID_FILE_NAME, w.file_name, WAVLIST_FILE_CHARS);
  const bool kept = n != WAVLIST_UNSAVED_ENTRY;
  plat_EnableItem(dlg, WAVLIST_ID_DESCRIPTION, kept);
  plat_EnableItem(dlg, WAVLIST_ID_FILE_NAME, kept);
  plat_ShowItem(dlg, WAVLIST_ID_NOTE, !kept);
  st.filling = false;
}

// The first empty of the entries the file keeps (-1: none), and how many of them are used.
int FirstFree(const WAVLIST_STATE& st, int* used) {
  int first = -1;
  *used = 0;
  for (int n = WAVLIST_UNSAVED_ENTRY + 1; n < MIS_MAX_WAVLISTS; ++n) {
    if (records_IsUsed(st.page, RECORD_WAV_LISTS, n))
      ++*used;
    else if (first < 0)
      first = n;
  }
  return first;
}

// The count line names an entry by the number its line shows (entry n on line n + 1).
void ShowSlots(PLAT_WINDOW dlg, const WAVLIST_STATE& st) {
  int used = 0;
  const int first = FirstFree(st, &used);
  dlg_ShowSlots(dlg, WAVLIST_ID_SLOTS, WAVLIST_ID_FIRST_FREE, used, MIS_MAX_WAVLISTS - 1 - used,
                first + 1);
}

void OnInit(PLAT_WINDOW dlg, WAVLIST_STATE& st) {
  st.filling = true;
  plat_SetEditLimit(dlg, WAVLIST_ID_DESCRIPTION, WAVLIST_DESC_CHARS);
  plat_SetEditLimit(dlg, WAVLIST_ID_FILE_NAME, WAVLIST_FILE_CHARS);
  plat_SetItemText(dlg, WAVLIST_ID_NOTE,
                   text_GetOr("Dialog Message", "WAVLIST_NOT_SAVED",
                              "The mission file does not keep this wav list, so it cannot be "
                              "edited."));
  dlg_SetFirstFreeText(dlg, WAVLIST_ID_FIRST_FREE);
  plat_ListClear(dlg, WAVLIST_ID_LIST);
  for (int n = 0; n < MIS_MAX_WAVLISTS; ++n) plat_ListAdd(dlg, WAVLIST_ID_LIST, Line(st, n).c_str());
  ShowEntry(dlg, st, WAVLIST_FIRST_ENTRY);
  ShowSlots(dlg, st);
}

// OK, Escape and the close box all store the current entry and close: the dialog stores as the
// user works, so there is nothing to take back.
void CloseAsOk(PLAT_WINDOW dlg, WAVLIST_STATE& st) {
  StoreEntry(dlg, st);
  plat_EndDialog(dlg, PLAT_IDOK);
}

intptr_t WavListProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t b, void* user) {
  WAVLIST_STATE& st = *static_cast<WAVLIST_STATE*>(user);
  switch (msg) {
    case PLAT_MSG_INITDIALOG: OnInit(dlg, st); return 1;
    case PLAT_MSG_CLOSE: CloseAsOk(dlg, st); return 1;
    case PLAT_MSG_COMMAND:
      if (a == PLAT_ID_OK || a == PLAT_ID_CANCEL) {
        CloseAsOk(dlg, st);
        return 1;
      }
      if (!st.filling && a == WAVLIST_ID_LIST && b == PLAT_NOTIFY_SELCHANGE) {
        const int n = plat_ListSelection(dlg, WAVLIST_ID_LIST);  // before the line is redone
        StoreEntry(dlg, st);
        ShowEntry(dlg, st, (n >= 0 && n < MIS_MAX_WAVLISTS) ? n : st.current);
        ShowSlots(dlg, st);
      }
      if (a == WAVLIST_ID_FIRST_FREE) {
        StoreEntry(dlg, st);
        int used = 0;
        if (const int first = FirstFree(st, &used); first > 0) ShowEntry(dlg, st, first);
        ShowSlots(dlg, st);
      }
      return 1;
    default: return 0;
  }
}

}  // namespace

int wavlist_Run(PLAT_WINDOW owner, PAGE_REF page) {
  WAVLIST_STATE st{page, WAVLIST_FIRST_ENTRY, false, {}, {}};
  return plat_DialogBox(owner, "WAVLISTS", WavListProc, &st);
}
