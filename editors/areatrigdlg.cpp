// areatrigdlg.cpp -- the area trigger editor "EDITAREATRIGGERS". The list on the left holds
// area triggers 1 ... 99; the controls on the right show the current one, which is stored
// whenever the user leaves it, edits it or closes the dialog (there is no way to close without
// storing). While the procedure fills or shows controls itself, the notifications that causes
// are not taken as the user's changes.
#include "editors/areatrigdlg.h"

#include "editors/dlgtext.h"
#include "editors/printlist.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "mapview/render.h"
#include "mission/itemedit.h"
#include "mission/mission.h"
#include "missionfiles/listings.h"

namespace {

constexpr const char* kMsg = "Dialog Message";
constexpr int kEditChars = 1023;  // characters of the description edit read back

// The colour entries in list order; entry k is named colour k.
constexpr const char* kColorKeys[AREATRIG_COLOR_COUNT] = {
    "ORANGE", "BLACK", "YELLOW", "RED",    "GREEN", "BLUE", "GRAY",    "LTGRAY", "PURPLE",
    "CYAN",   "BROWN", "AQUA",   "INDIGO", "TAN",   "TEAL", "DARKRED", "WHITE"};

struct AREATRIG_DIALOG {
  MISSION* page = nullptr;
  int current = 1;       // the area trigger the controls show
  bool filling = false;  // the procedure itself is changing controls
};

void show(PLAT_WINDOW dlg, AREATRIG_DIALOG& d, int n) {
  const MIS_AREATRIG& t = d.page->area_triggers[n];
  d.filling = true;
  plat_ListSetSelection(dlg, AREATRIG_ID_LIST, n - 1);
  plat_SetItemText(dlg, AREATRIG_ID_DESCRIPTION, t.description);
  // A colour outside the offered ones shows no entry (and is kept by the next store).
  plat_SelectorSetIndex(dlg, AREATRIG_ID_COLOR,
                        (t.color >= 0 && t.color < AREATRIG_COLOR_COUNT) ? t.color : -1);
  d.filling = false;
}

// Stores the controls into the current area trigger. A description the user left as it was
// shown is kept whole; a changed one is cut to AREATRIG_DESC_MAX characters.
void store(PLAT_WINDOW dlg, AREATRIG_DIALOG& d) {
  MIS_AREATRIG& t = d.page->area_triggers[d.current];
  dlg_StoreEdited(dlg, AREATRIG_ID_DESCRIPTION, kEditChars, t.description, AREATRIG_DESC_MAX);
  int color = plat_SelectorIndex(dlg, AREATRIG_ID_COLOR);
  if (color >= 0) t.color = color;
}

void replace_line(PLAT_WINDOW dlg, AREATRIG_DIALOG& d) {
  char line[DLG_LINE_SIZE];
  dlg_NumberedLine(d.current, d.page->area_triggers[d.current].description, line);
  d.filling = true;
  dlg_ReplaceListLine(dlg, AREATRIG_ID_LIST, d.current - 1, line);
  d.filling = false;
}

void repaint_map(MISSION& page) {
  map_Render(page);
  if (plat_MainWindow()) plat_InvalidateWindow(plat_MainWindow(), 0);
}

// Asks for a text file and writes the area trigger listing; a file that cannot be written is
// not reported.
void print(PLAT_WINDOW dlg, const MISSION& page) {
  PRINTLIST_TARGET to;
  if (printlist_Ask(dlg, &to)) listing_WriteAreaTriggers(page, to.path, to.time);
}

// Adds the current area trigger's markers to the selection, whatever their visibility.
void select_markers(AREATRIG_DIALOG& d) {
  MISSION& page = *d.page;
  for (int i = 0; i < page.item_count; ++i)
    if (page.items[i].type_id == ITEM_TYPE_AREA_TRIGGER_MARKER &&
        page.items[i].wpnumber == d.current)
      sel_Add(page, i);
}

void open_dialog(PLAT_WINDOW dlg, AREATRIG_DIALOG& d) {
  dlg_SetCaption(dlg, kMsg, "AREA_TRIGGERS");
  dlg_SetText(dlg, 1172, kMsg, "DESCRIPTION");
  dlg_SetText(dlg, 1000, kMsg, "COLOR");
  dlg_SetText(dlg, AREATRIG_ID_SELECT, kMsg, "SELECT_MARKERS");
  dlg_SetText(dlg, AREATRIG_ID_PRINT, kMsg, "PRINT_LIST");
  dlg_SetText(dlg, PLAT_ID_OK, kMsg, "OK");

  d.filling = true;
  plat_ListClear(dlg, AREATRIG_ID_LIST);
  for (int n = 1; n < MIS_MAX_AREATRIGS; ++n) {
    char line[DLG_LINE_SIZE];
    dlg_NumberedLine(n, d.page->area_triggers[n].description, line);
    plat_ListAdd(dlg, AREATRIG_ID_LIST, line);
  }
  plat_SelectorClear(dlg, AREATRIG_ID_COLOR);
  for (int k = 0; k < AREATRIG_COLOR_COUNT; ++k)
    plat_SelectorAdd(dlg, AREATRIG_ID_COLOR, text_Get("Colors", kColorKeys[k]), k);
  d.filling = false;

  d.current = 1;
  show(dlg, d, d.current);
}

void close_dialog(PLAT_WINDOW dlg, AREATRIG_DIALOG& d, int result) {
  store(dlg, d);
  plat_EndDialog(dlg, result);
}

intptr_t AreaTrigProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t b, void* user) {
  AREATRIG_DIALOG& d = *static_cast<AREATRIG_DIALOG*>(user);
  switch (msg) {
    case PLAT_MSG_INITDIALOG: open_dialog(dlg, d); return 1;
    case PLAT_MSG_CLOSE: close_dialog(dlg, d, PLAT_IDCANCEL); return 1;
    case PLAT_MSG_COMMAND:
      if (d.filling && a != PLAT_ID_OK && a != PLAT_ID_CANCEL) return 1;
      switch (a) {
        case AREATRIG_ID_LIST: {
          if (b != PLAT_NOTIFY_SELCHANGE) return 1;
          int line = plat_ListSelection(dlg, AREATRIG_ID_LIST);
          if (line < 0 || line >= MIS_MAX_AREATRIGS - 1) return 1;
          store(dlg, d);
          d.current = line + 1;
          show(dlg, d, d.current);
          return 1;
        }
        case AREATRIG_ID_DESCRIPTION:
          if (b != PLAT_NOTIFY_EDITCHANGE) return 1;
          store(dlg, d);
          replace_line(dlg, d);
          return 1;
        case AREATRIG_ID_COLOR:
          if (b != PLAT_NOTIFY_SELCHANGE) return 1;
          store(dlg, d);
          repaint_map(*d.page);
          return 1;
        case AREATRIG_ID_SELECT:
          store(dlg, d);
          select_markers(d);
          repaint_map(*d.page);
          return 1;
        case AREATRIG_ID_PRINT: print(dlg, *d.page); return 1;
        case PLAT_ID_OK: close_dialog(dlg, d, PLAT_IDOK); return 1;
        case PLAT_ID_CANCEL: close_dialog(dlg, d, PLAT_IDCANCEL); return 1;
        default: return 0;
      }
    default: return 0;
  }
}

}  // namespace

int areatrig_Run(PLAT_WINDOW owner, MISSION& page) {
  AREATRIG_DIALOG d;
  d.page = &page;
  return plat_DialogBox(owner, "EDITAREATRIGGERS", AreaTrigProc, &d);
}
