// waypointsdlg.cpp -- the waypoint list editor "EDITWAYPOINTS" in the record editor frame: lists
// 1 ... 127 with their description, colour and flags.
#include "editors/waypointsdlg.h"

#include <span>

#include "editors/dlgtext.h"
#include "editors/printlist.h"
#include "editors/recorddlg.h"
#include "foundation/format.h"
#include "foundation/texttable.h"
#include "mapview/colors.h"
#include "mission/itemedit.h"
#include "mission/mission.h"
#include "mission/records.h"
#include "mission/listings.h"

namespace {

// Supplies the waypoint-specific half of a record editor: a table of hooks, kWaypoints, that
// waypoints_Run hands to the shared record dialog. ShowList copies a list's colour, flags and
// marker count into the controls, and StoreList writes colour and flags back through the records_
// setters. The description is left to the frame, which gets its control id and length limit from
// the table.
constexpr const char* kMsg = "Dialog Message";
constexpr int kLineSize = 256;          // a line of the size text holds at most 255 characters
constexpr int kAttribBits = 1 | 2 | 4;  // does not loop, team blue, team red

constexpr DLG_CAPTION kCaptions[] = {
    {1194, "DESCRIPTION"},
    {1000, "COLOR"},
    {WAYPOINTS_ID_NOLOOP, "WAYPOINT_NOLOOP"},
    {WAYPOINTS_ID_BLUE, "WAYPOINT_BLUE"},
    {WAYPOINTS_ID_RED, "WAYPOINT_RED"},
    {WAYPOINTS_ID_SELECT, "SELECT_MARKERS"},
    {WAYPOINTS_ID_PRINT, "PRINT_LIST"},
    {PLAT_ID_OK, "OK"},
};

void SetCaptions(PLAT_WINDOW dlg) {
  dlg_SetCaption(dlg, kMsg, "WAYPOINTS");
  dlg_SetTexts(dlg, kMsg, kCaptions);
}

void FillColors(PLAT_WINDOW dlg) {
  plat_SelectorClear(dlg, WAYPOINTS_ID_COLOR);
  std::span<const NAMED_COLOR> colors = color_Table();
  // Each entry carries its table index as its value. ShowList selects by position and StoreList
  // saves the value, so the entries must stay in table order for the two to agree.
  for (size_t i = 0; i < colors.size(); ++i)
    plat_SelectorAdd(dlg, WAYPOINTS_ID_COLOR, text_Get("Colors", colors[i].name),
                     static_cast<int>(i));
}

void ShowList(PLAT_WINDOW dlg, const MISSION& page, int n) {
  const MIS_WAYPOINT& w = page.waypoints[n];
  // A colour outside the table shows no entry and stays as stored (as in the area triggers).
  const int colors = static_cast<int>(color_Table().size());
  plat_SelectorSetIndex(dlg, WAYPOINTS_ID_COLOR, w.color >= 0 && w.color < colors ? w.color : -1);
  plat_CheckItem(dlg, WAYPOINTS_ID_NOLOOP, (w.attrib & 1) ? 1 : 0);
  plat_CheckItem(dlg, WAYPOINTS_ID_BLUE, (w.attrib & 2) ? 1 : 0);
  plat_CheckItem(dlg, WAYPOINTS_ID_RED, (w.attrib & 4) ? 1 : 0);
  char size[kLineSize];
  fmt_Format(size, text_Get(kMsg, "SIZE"), {w.point_count});
  plat_SetItemText(dlg, WAYPOINTS_ID_SIZE, size);
}

void StoreList(PLAT_WINDOW dlg, PAGE_REF page, int n) {
  // An index below 0 means nothing is selected, as when ShowList met a colour outside the table;
  // skipping the write keeps that stored colour.
  if (plat_SelectorIndex(dlg, WAYPOINTS_ID_COLOR) >= 0)
    records_SetColor(page, RECORD_WAYPOINTS, n, plat_SelectorValue(dlg, WAYPOINTS_ID_COLOR));
  int bits = (plat_IsItemChecked(dlg, WAYPOINTS_ID_NOLOOP) ? 1 : 0) |
             (plat_IsItemChecked(dlg, WAYPOINTS_ID_BLUE) ? 2 : 0) |
             (plat_IsItemChecked(dlg, WAYPOINTS_ID_RED) ? 4 : 0);
  // Only the three bits with check boxes are replaced. With attrib 13 (8 + 4 + 1) and just the
  // blue box checked, 13 & ~7 leaves 8, and adding 2 stores 10, so bit 8 survives.
  records_SetAttrib(page, RECORD_WAYPOINTS, n, (page->waypoints[n].attrib & ~kAttribBits) | bits);
}

// Adds the list's points to the selection, in list order.
void SelectPoints(PAGE_REF page, int list) {
  const MIS_WAYPOINT& w = page->waypoints[list];
  // The stored count is capped at the array's capacity, so a larger point_count cannot make the
  // loop read past points.
  int count = w.point_count < MIS_MAX_WAYPOINT_POINTS ? w.point_count : MIS_MAX_WAYPOINT_POINTS;
  for (int i = 0; i < count; ++i) sel_Add(page, w.points[i]);
}

intptr_t OnCommand(PLAT_WINDOW dlg, RECORDDLG& d, int id, int notify) {
  switch (id) {
    case WAYPOINTS_ID_COLOR:
      // Other notifications from the selector are reported as handled but store nothing; only a
      // changed selection does.
      if (notify != PLAT_NOTIFY_SELCHANGE) return 1;
      recorddlg_Store(dlg, d);
      recorddlg_RepaintMap(d.page);
      return 1;
    case WAYPOINTS_ID_NOLOOP:
      recorddlg_Store(dlg, d);
      recorddlg_RepaintMap(d.page);
      return 1;
    case WAYPOINTS_ID_SELECT:
      // The pending edits are stored before the points are selected, and the repaint comes last so
      // that the map shows both.
      recorddlg_Store(dlg, d);
      SelectPoints(d.page, d.current);
      recorddlg_RepaintMap(d.page);
      return 1;
    case WAYPOINTS_ID_PRINT: printlist_Print(dlg, d.page, listing_WriteWaypoints); return 1;
    default: return 0;
  }
}

constexpr RECORDDLG_KIND kWaypoints = {
    .template_name = "EDITWAYPOINTS",
    .list_id = WAYPOINTS_ID_LIST,
    .description_id = WAYPOINTS_ID_DESCRIPTION,
    .record = RECORD_WAYPOINTS,
    .count = MIS_MAX_WAYPOINTS,
    .desc_max = WAYPOINTS_DESC_MAX,
    .captions = SetCaptions,
    .fill = FillColors,
    .show = ShowList,
    .store = StoreList,
    .command = OnCommand,
};

}  // namespace

int waypoints_Run(PLAT_WINDOW owner, PAGE_REF page) {
  return recorddlg_Run(owner, kWaypoints, page);
}
