// areatrigdlg.cpp -- the area trigger editor "EDITAREATRIGGERS" in the record editor frame: area
// triggers 1 ... 99 with their description and colour.
#include "editors/areatrigdlg.h"

#include "editors/dlgtext.h"
#include "editors/printlist.h"
#include "editors/recorddlg.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "mission/itemedit.h"
#include "mission/mission.h"
#include "mission/records.h"
#include "mission/listings.h"

namespace {

constexpr const char* kMsg = "Dialog Message";

// The colour entries in list order; entry k is named colour k.
constexpr const char* kColorKeys[AREATRIG_COLOR_COUNT] = {
    "ORANGE", "BLACK", "YELLOW", "RED",    "GREEN", "BLUE", "GRAY",    "LTGRAY", "PURPLE",
    "CYAN",   "BROWN", "AQUA",   "INDIGO", "TAN",   "TEAL", "DARKRED", "WHITE"};

constexpr DLG_CAPTION kCaptions[] = {
    {1172, "DESCRIPTION"},
    {1000, "COLOR"},
    {AREATRIG_ID_SELECT, "SELECT_MARKERS"},
    {AREATRIG_ID_PRINT, "PRINT_LIST"},
    {PLAT_ID_OK, "OK"},
};

void SetCaptions(PLAT_WINDOW dlg) {
  dlg_SetCaption(dlg, kMsg, "AREA_TRIGGERS");
  dlg_SetTexts(dlg, kMsg, kCaptions);
}

void FillColors(PLAT_WINDOW dlg) {
  plat_SelectorClear(dlg, AREATRIG_ID_COLOR);
  for (int k = 0; k < AREATRIG_COLOR_COUNT; ++k)
    plat_SelectorAdd(dlg, AREATRIG_ID_COLOR, text_Get("Colors", kColorKeys[k]), k);
}

void ShowTrigger(PLAT_WINDOW dlg, const MISSION& page, int n) {
  const MIS_AREATRIG& t = page.area_triggers[n];
  // A colour outside the offered ones shows no entry (and is kept by the next store).
  plat_SelectorSetIndex(dlg, AREATRIG_ID_COLOR,
                        (t.color >= 0 && t.color < AREATRIG_COLOR_COUNT) ? t.color : -1);
}

void StoreTrigger(PLAT_WINDOW dlg, PAGE_REF page, int n) {
  int color = plat_SelectorIndex(dlg, AREATRIG_ID_COLOR);
  if (color >= 0) records_SetColor(page, RECORD_AREA_TRIGGERS, n, color);
}

// Adds the area trigger's markers to the selection, whatever their visibility.
void SelectMarkers(PAGE_REF page, int trigger) {
  for (int i = 0; i < page->item_count; ++i)
    if (page->items[i].type_id == ITEM_TYPE_AREA_TRIGGER_MARKER && page->items[i].wpnumber == trigger)
      sel_Add(page, i);
}

intptr_t OnCommand(PLAT_WINDOW dlg, RECORDDLG& d, int id, int notify) {
  switch (id) {
    case AREATRIG_ID_COLOR:
      if (notify != PLAT_NOTIFY_SELCHANGE) return 1;
      recorddlg_Store(dlg, d);
      recorddlg_RepaintMap(d.page);
      return 1;
    case AREATRIG_ID_SELECT:
      recorddlg_Store(dlg, d);
      SelectMarkers(d.page, d.current);
      recorddlg_RepaintMap(d.page);
      return 1;
    case AREATRIG_ID_PRINT: printlist_Print(dlg, d.page, listing_WriteAreaTriggers); return 1;
    default: return 0;
  }
}

constexpr RECORDDLG_KIND kAreaTriggers = {
    .template_name = "EDITAREATRIGGERS",
    .list_id = AREATRIG_ID_LIST,
    .description_id = AREATRIG_ID_DESCRIPTION,
    .record = RECORD_AREA_TRIGGERS,
    .count = MIS_MAX_AREATRIGS,
    .desc_max = AREATRIG_DESC_MAX,
    .captions = SetCaptions,
    .fill = FillColors,
    .show = ShowTrigger,
    .store = StoreTrigger,
    .command = OnCommand,
};

}  // namespace

int areatrig_Run(PLAT_WINDOW owner, PAGE_REF page) {
  return recorddlg_Run(owner, kAreaTriggers, page);
}
