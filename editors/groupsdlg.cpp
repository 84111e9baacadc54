// groupsdlg.cpp -- the group editor "EDITGROUPS". The list on the left holds groups 1 ... 63;
// the controls on the right show the current group, whose description is stored whenever the
// user leaves it, edits it or closes the dialog (there is no way to close without storing).
// While the procedure fills or shows controls itself, the notifications that causes are not
// taken as the user's changes. A group's attrib, colour and commander are not edited here.
#include "editors/groupsdlg.h"

#include "editors/dlgtext.h"
#include "editors/printlist.h"
#include "foundation/format.h"
#include "foundation/texttable.h"
#include "mapview/render.h"
#include "mapview/view.h"
#include "mission/itemedit.h"
#include "mission/mission.h"
#include "missionfiles/listings.h"

namespace {

constexpr const char* kMsg = "Dialog Message";
constexpr int kLineSize = 256;    // a list line holds at most 255 characters
constexpr int kEditChars = 1023;  // characters of the description edit read back

struct GROUPS_DIALOG {
  MISSION* page = nullptr;
  int current = 1;       // the group the controls show
  bool filling = false;  // the procedure itself is changing controls
};

void show(PLAT_WINDOW dlg, GROUPS_DIALOG& d, int n) {
  const MIS_GROUP& g = d.page->groups[n];
  d.filling = true;
  plat_ListSetSelection(dlg, GROUPS_ID_LIST, n - 1);
  plat_SetItemText(dlg, GROUPS_ID_DESCRIPTION, g.description);
  char size[kLineSize];
  fmt_Format(size, text_Get(kMsg, "SIZE"), {g.member_count});
  plat_SetItemText(dlg, GROUPS_ID_SIZE, size);
  d.filling = false;
}

// Stores the description into the current group. A description the user left as it was shown
// is kept whole; a changed one is cut to GROUPS_DESC_MAX characters.
void store(PLAT_WINDOW dlg, GROUPS_DIALOG& d) {
  MIS_GROUP& g = d.page->groups[d.current];
  dlg_StoreEdited(dlg, GROUPS_ID_DESCRIPTION, kEditChars, g.description, GROUPS_DESC_MAX);
}

void replace_line(PLAT_WINDOW dlg, GROUPS_DIALOG& d) {
  char line[DLG_LINE_SIZE];
  dlg_NumberedLine(d.current, d.page->groups[d.current].description, line);
  d.filling = true;
  dlg_ReplaceListLine(dlg, GROUPS_ID_LIST, d.current - 1, line);
  d.filling = false;
}

void repaint_map(MISSION& page) {
  map_Render(page);
  if (plat_MainWindow()) plat_InvalidateWindow(plat_MainWindow(), 0);
}

// Asks for a text file and writes the group listing; a file that cannot be written is not
// reported.
void print(PLAT_WINDOW dlg, const MISSION& page) {
  PRINTLIST_TARGET to;
  if (printlist_Ask(dlg, &to)) listing_WriteGroups(page, to.path, to.time);
}

// Adds the current group's members that the map shows to the selection, in item order.
void select_members(GROUPS_DIALOG& d) {
  MISSION& page = *d.page;
  for (int i = 0; i < page.item_count; ++i)
    if (page.items[i].group_id == d.current && view_IsItemVisible(page, page.items[i]))
      sel_Add(page, i);
}

void open_dialog(PLAT_WINDOW dlg, GROUPS_DIALOG& d) {
  dlg_SetCaption(dlg, kMsg, "GROUPS");
  dlg_SetText(dlg, 1193, kMsg, "DESCRIPTION");
  dlg_SetText(dlg, GROUPS_ID_SELECT, kMsg, "SELECT_MEMBERS");
  dlg_SetText(dlg, GROUPS_ID_PRINT, kMsg, "PRINT_LIST");
  dlg_SetText(dlg, PLAT_ID_OK, kMsg, "OK");

  d.filling = true;
  plat_ListClear(dlg, GROUPS_ID_LIST);
  for (int n = 1; n < MIS_MAX_GROUPS; ++n) {
    char line[DLG_LINE_SIZE];
    dlg_NumberedLine(n, d.page->groups[n].description, line);
    plat_ListAdd(dlg, GROUPS_ID_LIST, line);
  }
  d.filling = false;

  d.current = 1;
  show(dlg, d, d.current);
}

void close_dialog(PLAT_WINDOW dlg, GROUPS_DIALOG& d, int result) {
  store(dlg, d);
  plat_EndDialog(dlg, result);
}

intptr_t GroupsProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t b, void* user) {
  GROUPS_DIALOG& d = *static_cast<GROUPS_DIALOG*>(user);
  switch (msg) {
    case PLAT_MSG_INITDIALOG: open_dialog(dlg, d); return 1;
    case PLAT_MSG_CLOSE: close_dialog(dlg, d, PLAT_IDCANCEL); return 1;
    case PLAT_MSG_COMMAND:
      if (d.filling && a != PLAT_ID_OK && a != PLAT_ID_CANCEL) return 1;
      switch (a) {
        case GROUPS_ID_LIST: {
          if (b != PLAT_NOTIFY_SELCHANGE) return 1;
          int line = plat_ListSelection(dlg, GROUPS_ID_LIST);
          if (line < 0 || line >= MIS_MAX_GROUPS - 1) return 1;
          store(dlg, d);
          d.current = line + 1;
          show(dlg, d, d.current);
          return 1;
        }
        case GROUPS_ID_DESCRIPTION:
          if (b != PLAT_NOTIFY_EDITCHANGE) return 1;
          store(dlg, d);
          replace_line(dlg, d);
          return 1;
        case GROUPS_ID_SELECT:
          // The current group is not stored first: selecting changes no field of it.
          select_members(d);
          repaint_map(*d.page);
          return 1;
        case GROUPS_ID_PRINT: print(dlg, *d.page); return 1;
        case PLAT_ID_OK: close_dialog(dlg, d, PLAT_IDOK); return 1;
        case PLAT_ID_CANCEL: close_dialog(dlg, d, PLAT_IDCANCEL); return 1;
        default: return 0;
      }
    default: return 0;
  }
}

}  // namespace

int groups_Run(PLAT_WINDOW owner, MISSION& page) {
  GROUPS_DIALOG d;
  d.page = &page;
  return plat_DialogBox(owner, "EDITGROUPS", GroupsProc, &d);
}
