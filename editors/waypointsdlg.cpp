// waypointsdlg.cpp -- the waypoint list editor "EDITWAYPOINTS". The list on the left holds
// lists 1 ... 127; the controls on the right show the current list, which is stored whenever
// the user leaves it, edits it or closes the dialog (there is no way to close without storing).
// While the procedure fills or shows controls itself, the notifications that causes are not
// taken as the user's changes.
#include "editors/waypointsdlg.h"

#include <span>

#include "editors/dlgtext.h"
#include "editors/printlist.h"
#include "foundation/format.h"
#include "foundation/texttable.h"
#include "mapview/colors.h"
#include "mapview/render.h"
#include "mission/itemedit.h"
#include "mission/mission.h"
#include "missionfiles/listings.h"

namespace {

constexpr const char* kMsg = "Dialog Message";
constexpr int kLineSize = 256;          // a list line holds at most 255 characters
constexpr int kEditChars = 1023;        // characters of the description edit read back
constexpr int kAttribBits = 1 | 2 | 4;  // does not loop, team blue, team red

struct WAYPOINTS_DIALOG {
  MISSION* page = nullptr;
  int current = 1;       // the list the controls show
  bool filling = false;  // the procedure itself is changing controls
};

void show(PLAT_WINDOW dlg, WAYPOINTS_DIALOG& d, int n) {
  const MIS_WAYPOINT& w = d.page->waypoints[n];
  d.filling = true;
  plat_ListSetSelection(dlg, WAYPOINTS_ID_LIST, n - 1);
  plat_SetItemText(dlg, WAYPOINTS_ID_DESCRIPTION, w.description);
  plat_SelectorSelectValue(dlg, WAYPOINTS_ID_COLOR, w.color);
  plat_CheckItem(dlg, WAYPOINTS_ID_NOLOOP, (w.attrib & 1) ? 1 : 0);
  plat_CheckItem(dlg, WAYPOINTS_ID_BLUE, (w.attrib & 2) ? 1 : 0);
  plat_CheckItem(dlg, WAYPOINTS_ID_RED, (w.attrib & 4) ? 1 : 0);
  char size[kLineSize];
  fmt_Format(size, text_Get(kMsg, "SIZE"), {w.point_count});
  plat_SetItemText(dlg, WAYPOINTS_ID_SIZE, size);
  d.filling = false;
}

// Stores the controls into the current list. A description the user left as it was shown is
// kept whole; a changed one is cut to WAYPOINTS_DESC_MAX characters.
void store(PLAT_WINDOW dlg, WAYPOINTS_DIALOG& d) {
  MIS_WAYPOINT& w = d.page->waypoints[d.current];
  dlg_StoreEdited(dlg, WAYPOINTS_ID_DESCRIPTION, kEditChars, w.description, WAYPOINTS_DESC_MAX);
  if (plat_SelectorCount(dlg, WAYPOINTS_ID_COLOR) > 0)
    w.color = plat_SelectorValue(dlg, WAYPOINTS_ID_COLOR);
  int bits = (plat_IsItemChecked(dlg, WAYPOINTS_ID_NOLOOP) ? 1 : 0) |
             (plat_IsItemChecked(dlg, WAYPOINTS_ID_BLUE) ? 2 : 0) |
             (plat_IsItemChecked(dlg, WAYPOINTS_ID_RED) ? 4 : 0);
  w.attrib = (w.attrib & ~kAttribBits) | bits;
}

void replace_line(PLAT_WINDOW dlg, WAYPOINTS_DIALOG& d) {
  char line[DLG_LINE_SIZE];
  dlg_NumberedLine(d.current, d.page->waypoints[d.current].description, line);
  d.filling = true;
  dlg_ReplaceListLine(dlg, WAYPOINTS_ID_LIST, d.current - 1, line);
  d.filling = false;
}

void repaint_map(MISSION& page) {
  map_Render(page);
  if (plat_MainWindow()) plat_InvalidateWindow(plat_MainWindow(), 0);
}

// Asks for a text file and writes the waypoint listing; a file that cannot be written is not
// reported.
void print(PLAT_WINDOW dlg, const MISSION& page) {
  PRINTLIST_TARGET to;
  if (printlist_Ask(dlg, &to)) listing_WriteWaypoints(page, to.path, to.time);
}

void open_dialog(PLAT_WINDOW dlg, WAYPOINTS_DIALOG& d) {
  dlg_SetCaption(dlg, kMsg, "WAYPOINTS");
  dlg_SetText(dlg, 1194, kMsg, "DESCRIPTION");
  dlg_SetText(dlg, 1000, kMsg, "COLOR");
  dlg_SetText(dlg, WAYPOINTS_ID_NOLOOP, kMsg, "WAYPOINT_NOLOOP");
  dlg_SetText(dlg, WAYPOINTS_ID_BLUE, kMsg, "WAYPOINT_BLUE");
  dlg_SetText(dlg, WAYPOINTS_ID_RED, kMsg, "WAYPOINT_RED");
  dlg_SetText(dlg, WAYPOINTS_ID_SELECT, kMsg, "SELECT_MARKERS");
  dlg_SetText(dlg, WAYPOINTS_ID_PRINT, kMsg, "PRINT_LIST");
  dlg_SetText(dlg, PLAT_ID_OK, kMsg, "OK");

  d.filling = true;
  plat_ListClear(dlg, WAYPOINTS_ID_LIST);
  for (int n = 1; n < MIS_MAX_WAYPOINTS; ++n) {
    char line[DLG_LINE_SIZE];
    dlg_NumberedLine(n, d.page->waypoints[n].description, line);
    plat_ListAdd(dlg, WAYPOINTS_ID_LIST, line);
  }
  plat_SelectorClear(dlg, WAYPOINTS_ID_COLOR);
  std::span<const NAMED_COLOR> colors = color_Table();
  for (size_t i = 0; i < colors.size(); ++i)
    plat_SelectorAdd(dlg, WAYPOINTS_ID_COLOR, text_Get("Colors", colors[i].name),
                     static_cast<int>(i));
  d.filling = false;

  d.current = 1;
  show(dlg, d, d.current);
}

void close_dialog(PLAT_WINDOW dlg, WAYPOINTS_DIALOG& d, int result) {
  store(dlg, d);
  plat_EndDialog(dlg, result);
}

intptr_t WaypointsProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t b, void* user) {
  WAYPOINTS_DIALOG& d = *static_cast<WAYPOINTS_DIALOG*>(user);
  switch (msg) {
    case PLAT_MSG_INITDIALOG: open_dialog(dlg, d); return 1;
    case PLAT_MSG_CLOSE: close_dialog(dlg, d, PLAT_IDCANCEL); return 1;
    case PLAT_MSG_COMMAND:
      if (d.filling && a != PLAT_ID_OK && a != PLAT_ID_CANCEL) return 1;
      switch (a) {
        case WAYPOINTS_ID_LIST: {
          if (b != PLAT_NOTIFY_SELCHANGE) return 1;
          int line = plat_ListSelection(dlg, WAYPOINTS_ID_LIST);
          if (line < 0 || line >= MIS_MAX_WAYPOINTS - 1) return 1;
          store(dlg, d);
          d.current = line + 1;
          show(dlg, d, d.current);
          return 1;
        }
        case WAYPOINTS_ID_DESCRIPTION:
          if (b != PLAT_NOTIFY_EDITCHANGE) return 1;
          store(dlg, d);
          replace_line(dlg, d);
          return 1;
        case WAYPOINTS_ID_COLOR:
          if (b != PLAT_NOTIFY_SELCHANGE) return 1;
          store(dlg, d);
          repaint_map(*d.page);
          return 1;
        case WAYPOINTS_ID_NOLOOP:
          store(dlg, d);
          repaint_map(*d.page);
          return 1;
        case WAYPOINTS_ID_SELECT: {
          store(dlg, d);
          const MIS_WAYPOINT& w = d.page->waypoints[d.current];
          int count =
              w.point_count < MIS_MAX_WAYPOINT_POINTS ? w.point_count : MIS_MAX_WAYPOINT_POINTS;
          for (int i = 0; i < count; ++i) sel_Add(*d.page, w.points[i]);
          repaint_map(*d.page);
          return 1;
        }
        case WAYPOINTS_ID_PRINT: print(dlg, *d.page); return 1;
        case PLAT_ID_OK: close_dialog(dlg, d, PLAT_IDOK); return 1;
        case PLAT_ID_CANCEL: close_dialog(dlg, d, PLAT_IDCANCEL); return 1;
        default: return 0;
      }
    default: return 0;
  }
}

}  // namespace

int waypoints_Run(PLAT_WINDOW owner, MISSION& page) {
  WAYPOINTS_DIALOG d;
  d.page = &page;
  return plat_DialogBox(owner, "EDITWAYPOINTS", WaypointsProc, &d);
}
