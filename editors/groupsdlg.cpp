// groupsdlg.cpp -- the group editor "EDITGROUPS" in the record editor frame: groups 1 ... 63,
// whose descriptions are edited here. A group's attrib, colour and commander are not edited
// here.
#include "editors/groupsdlg.h"

#include "editors/dlgtext.h"
#include "editors/printlist.h"
#include "editors/recorddlg.h"
#include "foundation/format.h"
#include "foundation/texttable.h"
#include "mapview/view.h"
#include "mission/itemedit.h"
#include "mission/mission.h"
#include "mission/listings.h"

namespace {

constexpr const char* kMsg = "Dialog Message";
constexpr int kLineSize = 256;  // a line of the size text holds at most 255 characters

constexpr DLG_CAPTION kCaptions[] = {
    {1193, "DESCRIPTION"},
    {GROUPS_ID_SELECT, "SELECT_MEMBERS"},
    {GROUPS_ID_PRINT, "PRINT_LIST"},
    {PLAT_ID_OK, "OK"},
};

void SetCaptions(PLAT_WINDOW dlg) {
  dlg_SetCaption(dlg, kMsg, "GROUPS");
  dlg_SetTexts(dlg, kMsg, kCaptions);
}

void ShowGroup(PLAT_WINDOW dlg, const MISSION& page, int n) {
  char size[kLineSize];
  fmt_Format(size, text_Get(kMsg, "SIZE"), {page.groups[n].member_count});
  plat_SetItemText(dlg, GROUPS_ID_SIZE, size);
}

// Adds the current group's members that the map shows to the selection, in item order.
void SelectMembers(PAGE_REF page, int group) {
  for (int i = 0; i < page->item_count; ++i)
    if (page->items[i].group_id == group && view_IsItemVisible(page, page->items[i]))
      sel_Add(page, i);
}

intptr_t OnCommand(PLAT_WINDOW dlg, RECORDDLG& d, int id, int) {
  switch (id) {
    case GROUPS_ID_SELECT:
      // The current group is not stored first: selecting changes no field of it.
      SelectMembers(d.page, d.current);
      recorddlg_RepaintMap(d.page);
      return 1;
    case GROUPS_ID_PRINT: printlist_Print(dlg, d.page, listing_WriteGroups); return 1;
    default: return 0;
  }
}

constexpr RECORDDLG_KIND kGroups = {
    .template_name = "EDITGROUPS",
    .list_id = GROUPS_ID_LIST,
    .description_id = GROUPS_ID_DESCRIPTION,
    .record = RECORD_GROUPS,
    .count = MIS_MAX_GROUPS,
    .desc_max = GROUPS_DESC_MAX,
    .captions = SetCaptions,
    .fill = nullptr,
    .show = ShowGroup,
    .store = nullptr,
    .command = OnCommand,
};

}  // namespace

int groups_Run(PLAT_WINDOW owner, PAGE_REF page) { return recorddlg_Run(owner, kGroups, page); }
