// finddlg.cpp -- the find window "FINDITEMS". Every change of the text, a number field, a
// selector or the hidden box searches the current page again and refills the list. The matches
// of the last search are kept; Return, a double-click and Select All search once more first and,
// when the page has changed under the list (another page, items deleted), only refresh it.
#include "editors/finddlg.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "editors/dlgtext.h"
#include "foundation/format.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "mapview/panes.h"
#include "mapview/render.h"
#include "mapview/view.h"
#include "mission/itemedit.h"
#include "mission/mission.h"

namespace {

constexpr const char* kSection = "Find";
// Serves both as the edit limit set on opening and as the read length in ReadNumber. 11 characters
// hold the longest 32-bit value, -2147483648.
constexpr int kNumberChars = 11;  // characters read from a number field

constexpr DLG_TEXT kTexts[] = {
    {0, "CAPTION", "Find"},          {4600, "TEXT", "Text"},
    {4602, "ID", "Id"},              {4604, "TYPE", "Type"},
    {4606, "KIND", "Kind"},          {4608, "SIDE", "Side"},
    {FINDDLG_ID_HIDDEN, "HIDDEN", "Hidden"},  {4611, "GROUP", "Group"},
    {4613, "LAYER", "Layer"},        {4615, "WAYPOINTS", "Waypoints"},
    {4617, "AREATRIG", "Area trig."}, {FINDDLG_ID_SELECT_ALL, "SELECT_ALL", "Select All"},
    {PLAT_ID_CANCEL, "CLOSE", "Close"},
};

// The kinds offered, with their keys in section "Item Type" (as the item attributes editor).
struct KIND_ENTRY {
  int kind;
  const char* key;
};
// The kind number goes into the selector as the entry's value, so the order of this table does not
// affect a search. The keys must match the text table letter for letter, odd spelling included.
constexpr KIND_ENTRY kKinds[] = {
    {ITEM_KIND_VEHICLE, "TYPE_VECHILE"},   {ITEM_KIND_DECORATION, "TYPE_DECORATION"},
    {ITEM_KIND_PERSON, "TYPE_PERSON"},     {ITEM_KIND_MARKER, "TYPE_MARKER"},
    {ITEM_KIND_BUILDING, "TYPE_BUILDING"}, {ITEM_KIND_OBJECT, "TYPE_OBJECT"},
};
// The position in this array is the side's number: FillSelectors stores it as the entry's value
// and MatchLine indexes it with an item's team. Team 2 is EVILTEAM, so reordering would mislabel
// sides and search for the wrong one.
constexpr const char* kSides[] = {"NEUTRALTEAM", "GOODTEAM", "EVILTEAM", "YELLOWTEAM",
                                  "VIOLETTEAM"};

// One instance serves the program, so there is at most one find window; a null window means none
// is open.
struct FIND_STATE {
  PLAT_WINDOW window = nullptr;
  // Indices into page.items, not item ids. List row k shows matches[k], but the vector also holds
  // the matches beyond the last shown row.
  std::vector<int> matches;  // of the last search, in item order
};

FIND_STATE& State() {
  static FIND_STATE s;
  return s;
}

// A number field: FIND_ANY when empty or not a number.
int ReadNumber(PLAT_WINDOW dlg, int id) {
  std::string text = dlg_EditText(dlg, id, kNumberChars);
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return FIND_ANY;
  const char* s = text.c_str() + start;
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  // The whole field must be one number, apart from blanks around it: "12 " gives 12, while "12a"
  // and "-" give FIND_ANY. A typed -1 equals FIND_ANY and so does not filter either.
  if (end == s || (end && *end)) return FIND_ANY;
  // Where long has 64 bits, 11 digits can exceed an int: 99999999999 becomes 2147483647 instead of
  // wrapping round to some other number.
  return static_cast<int>(std::clamp<long>(v, INT32_MIN, INT32_MAX));
}

void FillSelectors(PLAT_WINDOW dlg) {
  const char* any = text_GetOr(kSection, "ANY", "(any)");
  plat_SelectorClear(dlg, FINDDLG_ID_TYPE);
  plat_SelectorAdd(dlg, FINDDLG_ID_TYPE, any, FIND_ANY);
  std::vector<const ITEM_DEF*> types;
  // Catalogue entries with an empty name would make blank lines, so they are not offered.
  for (const ITEM_DEF& d : items_All())
    if (d.name[0]) types.push_back(&d);
  // Names that differ only in case compare equal, and the stable sort leaves those in catalogue
  // order.
  std::stable_sort(types.begin(), types.end(), [](const ITEM_DEF* a, const ITEM_DEF* b) {
    return strcasecmp(a->name, b->name) < 0;
  });
  // The entry carries the type's id, so sorting by name does not change what the query receives.
  for (const ITEM_DEF* d : types) plat_SelectorAdd(dlg, FINDDLG_ID_TYPE, d->name, d->id);
  plat_SelectorSetIndex(dlg, FINDDLG_ID_TYPE, 0);

  plat_SelectorClear(dlg, FINDDLG_ID_KIND);
  plat_SelectorAdd(dlg, FINDDLG_ID_KIND, any, FIND_ANY);
  for (const KIND_ENTRY& k : kKinds)
    plat_SelectorAdd(dlg, FINDDLG_ID_KIND, text_Get("Item Type", k.key), k.kind);
  plat_SelectorSetIndex(dlg, FINDDLG_ID_KIND, 0);

  plat_SelectorClear(dlg, FINDDLG_ID_SIDE);
  plat_SelectorAdd(dlg, FINDDLG_ID_SIDE, any, FIND_ANY);
  for (int t = 0; t < static_cast<int>(std::size(kSides)); ++t)
    plat_SelectorAdd(dlg, FINDDLG_ID_SIDE, text_Get("Teams", kSides[t]), t);
  plat_SelectorSetIndex(dlg, FINDDLG_ID_SIDE, 0);
}

std::vector<int> Search(PLAT_WINDOW dlg) {
  std::vector<int> out(MIS_MAX_ITEMS);
  // find_Items needs the full-size buffer to write into. It runs while the argument is evaluated,
  // before resize cuts the vector down to the returned count.
  out.resize(static_cast<size_t>(find_Items(mission_CurrentPage(), finddlg_Query(dlg), out)));
  return out;
}

// One line of the list: index, id, type name, name, side, position in metres.
std::string MatchLine(const MISSION& page, int index) {
  // The index is not checked here: it must come from a search of this same page, as it does in
  // Fill.
  const MIS_ITEM& it = page.items[index];
  char name[FIND_NAME_SIZE];
  find_ItemName(it, name, sizeof name);
  // Positions hold 256 units to the metre, so x = 2560 prints as 10; the shift rounds down, making
  // -1 print as -1 m. A team outside kSides prints "?" instead of reading past the array.
  return fmt_String("%i   id %i   %s   %s   %s   %i, %i m",
                    {index, it.id, find_TypeName(it), name,
                     it.team >= 0 && it.team < static_cast<int>(std::size(kSides))
                         ? text_Get("Teams", kSides[it.team])
                         : "?",
                     it.position.x >> 8, it.position.y >> 8});
}

void Fill(PLAT_WINDOW dlg, std::vector<int> matches) {
  FIND_STATE& s = State();
  // All matches are kept even when the list is cut short: with 1200 of them, 500 lines are added,
  // the count names both numbers, and SelectAll still takes 1200.
  s.matches = std::move(matches);
  const MISSION& page = mission_CurrentPage();
  const int n = static_cast<int>(s.matches.size());
  const int shown = std::min(n, FINDDLG_SHOWN_MAX);
  plat_ListClear(dlg, FINDDLG_ID_LIST);
  for (int k = 0; k < shown; ++k)
    plat_ListAdd(dlg, FINDDLG_ID_LIST, MatchLine(page, s.matches[k]).c_str());
  std::string count =
      n > shown ? fmt_String(text_GetOr(kSection, "COUNT_SHOWN", "%i matches, the first %i shown"),
                             {n, shown})
      : n == 1  ? fmt_String(text_GetOr(kSection, "COUNT_ONE", "%i match"), {n})
                : fmt_String(text_GetOr(kSection, "COUNT", "%i matches"), {n});
  plat_SetItemText(dlg, FINDDLG_ID_COUNT, count.c_str());
}

// Searches again; true when the matches are still those the list shows (else it is refilled).
bool ListIsCurrent(PLAT_WINDOW dlg) {
  // A false result tells the caller to stop: the list has just been refilled, and acting on it
  // would hit an item the user had not seen in that row.
  std::vector<int> now = Search(dlg);
  if (now == State().matches) return true;
  Fill(dlg, std::move(now));
  return false;
}

// Return or a double-click: the selected match, or the first one when none is selected.
void RevealChosen(PLAT_WINDOW dlg) {
  const int row = plat_ListSelection(dlg, FINDDLG_ID_LIST);
  if (!ListIsCurrent(dlg) || State().matches.empty()) return;
  // With no selection row is -1, which falls back to the first match.
  const int k = row >= 0 && row < static_cast<int>(State().matches.size()) ? row : 0;
  plat_ListSetSelection(dlg, FINDDLG_ID_LIST, k);
  finddlg_RevealItem(State().matches[static_cast<size_t>(k)]);
}

void SelectAll(PLAT_WINDOW dlg) {
  // An up-to-date but empty list goes on, so Select All with no matches clears the selection.
  if (!ListIsCurrent(dlg)) return;
  PAGE_REF page = mission_CurrentRef();
  sel_Clear(page);
  for (int i : State().matches) sel_Add(page, i);
  map_Render(page);
  panes_InvalidateItem();
}

// A new filter control needs its id here as well as a line in finddlg_Query; without it, changing
// the control would not refresh the list.
bool IsFilter(int id) {
  switch (id) {
    case FINDDLG_ID_TEXT:
    case FINDDLG_ID_ITEM_ID:
    case FINDDLG_ID_TYPE:
    case FINDDLG_ID_KIND:
    case FINDDLG_ID_SIDE:
    case FINDDLG_ID_HIDDEN:
    case FINDDLG_ID_GROUP:
    case FINDDLG_ID_LAYER:
    case FINDDLG_ID_WAYPOINT:
    case FINDDLG_ID_AREATRIG: return true;
    default: return false;
  }
}

// Helpers get dlg passed in because State().window is not set until plat_CreateModeless has
// returned to finddlg_Show, and PLAT_MSG_INITDIALOG may come before that.
intptr_t FindProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t b, void*) {
  switch (msg) {
    case PLAT_MSG_INITDIALOG:
      dlg_SetTextsOr(dlg, kSection, kTexts);
      plat_SetEditLimit(dlg, FINDDLG_ID_TEXT, FIND_TEXT_SIZE - 1);
      for (int id : {FINDDLG_ID_ITEM_ID, FINDDLG_ID_GROUP, FINDDLG_ID_LAYER, FINDDLG_ID_WAYPOINT,
                     FINDDLG_ID_AREATRIG})
        plat_SetEditLimit(dlg, id, kNumberChars);
      // The selectors must be filled before the first search, since finddlg_Query reads their
      // values.
      FillSelectors(dlg);
      Fill(dlg, Search(dlg));
      return 1;
    case PLAT_MSG_COMMAND: {
      const int id = static_cast<int>(a);
      if (IsFilter(id)) {
        // The notification in b is not examined, so whatever a filter control reports leads to a
        // new search.
        Fill(dlg, Search(dlg));
        return 1;
      }
      if (id == FINDDLG_ID_LIST) {
        if (b == PLAT_NOTIFY_DOUBLECLICK) RevealChosen(dlg);
        return 1;
      }
      if (id == PLAT_ID_OK) {  // Return, there being no default button
        RevealChosen(dlg);
        return 1;
      }
      if (id == FINDDLG_ID_SELECT_ALL) {
        SelectAll(dlg);
        return 1;
      }
      if (id == PLAT_ID_CANCEL) {
        plat_DestroyWindow(dlg);
        return 1;
      }
      return 0;
    }
    case PLAT_MSG_CLOSE: plat_DestroyWindow(dlg); return 1;
    case PLAT_MSG_DESTROY:
      // The state is reset here and not where the window is closed, so Close, the close message
      // and finddlg_Close share one cleanup, and the next finddlg_Show creates a fresh window.
      if (State().window == dlg) {
        State().window = nullptr;
        State().matches.clear();
      }
      return 1;
    default: return 0;
  }
}

}  // namespace

PLAT_WINDOW finddlg_Show(PLAT_WINDOW owner) {
  if (!State().window) State().window = plat_CreateModeless(owner, "FINDITEMS", FindProc, nullptr);
  if (State().window) plat_SetItemFocus(State().window, FINDDLG_ID_TEXT);
  return State().window;
}

PLAT_WINDOW finddlg_Window() { return State().window; }

void finddlg_Close() {
  // State().window is not cleared here; the PLAT_MSG_DESTROY case of FindProc does that.
  if (State().window) plat_DestroyWindow(State().window);
}

FIND_QUERY finddlg_Query(PLAT_WINDOW dlg) {
  // Starting from the "any" query leaves whatever the window has no control for unrestricted.
  FIND_QUERY q = find_AnyQuery();
  find_SetText(q, dlg_EditText(dlg, FINDDLG_ID_TEXT, FIND_TEXT_SIZE - 1).c_str());
  q.id = ReadNumber(dlg, FINDDLG_ID_ITEM_ID);
  q.group_id = ReadNumber(dlg, FINDDLG_ID_GROUP);
  q.layer = ReadNumber(dlg, FINDDLG_ID_LAYER);
  q.waypoint_id = ReadNumber(dlg, FINDDLG_ID_WAYPOINT);
  q.areatrig = ReadNumber(dlg, FINDDLG_ID_AREATRIG);
  // a selector without entries reads -1, which is FIND_ANY
  q.type_id = plat_SelectorValue(dlg, FINDDLG_ID_TYPE);
  q.kind = plat_SelectorValue(dlg, FINDDLG_ID_KIND);
  q.team = plat_SelectorValue(dlg, FINDDLG_ID_SIDE);
  q.hidden_only = plat_IsItemChecked(dlg, FINDDLG_ID_HIDDEN) ? 1 : 0;
  return q;
}

void finddlg_RevealItem(int index) {
  PAGE_REF page = mission_CurrentRef();
  // Guards callers whose index has outlived the item; the selection and view then stay as they
  // were.
  if (index < 0 || index >= page->item_count) return;
  sel_Clear(page);
  sel_Add(page, index);
  const MIS_POSITION& at = page->items[index].position;
  // at a working scale, or closer as it was
  view_FrameBox(at.x, at.y, at.x, at.y, map_Image().width, map_Image().height, true);
  // Rendering comes after both the selection and the framing, so one pass shows the two changes.
  map_Render(page);
  panes_InvalidateItem();
  panes_InvalidateCentre();
}
