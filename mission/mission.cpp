// mission.cpp -- the four program-wide MISSION records, a new mission and the derived tables.
//
// Memory: the four records are one function-local static array, so they sit in zero-filled
// memory that the system maps in only where it is written. A record is about 1.2 MB, of which
// the item array and the selection are about 0.9 MB; the terrain planes are separate buffers of
// the terrain module that exist only while a terrain is loaded. Start-up clears pages 1 and 2
// (touching their sections, not any plane); the clipboard and the scratch page stay untouched
// until the first copy. Clearing a record writes its own sections only (about 1.2 MB) and
// releases its terrain buffers instead of clearing them.
#include "mission/mission.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/format.h"
#include "foundation/mem.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "mission/door.h"

namespace {

constexpr int kRecordCount = MIS_PAGE_COUNT + 2;
constexpr int kClipboard = MIS_PAGE_COUNT;
constexpr int kScratch = MIS_PAGE_COUNT + 1;

struct RECORDS {
  MISSION records[kRecordCount];
  int current_page;
};

RECORDS& Records() {
  static RECORDS r;
  return r;
}

// Indices of the layer default colours in the map's named colour table, which is fixed: WHITE,
// YELLOW, RED, ORANGE, GREEN, CYAN, VIOLET, PINK, MAGENTA, BLUE, GRAY, DARKRED, PURPLE,
// DARKBLUE, DARKGREEN, TEAL, BLACK.
constexpr int kLayerColorCount = 17;
constexpr int kLayerDefaultColors[kLayerColorCount] = {16, 2, 3,  0, 4,  9,  17, 18, 19,
                                                       5,  6, 15, 8, 20, 21, 14, 1};

constexpr int kDefaultPrimary[MIS_LOADOUT_CLASSES] = {3, 12, 13, 13, 13};
constexpr int kDefaultSecondary = 16;
constexpr int kDefaultSidearm = 26;
constexpr int kDefaultExplosives = 30;
constexpr int kDefaultAuxiliary = 37;

template <typename T>
void Zero(T& section) {
  std::memset(&section, 0, sizeof section);
}

}  // namespace

// ==== program-wide records ====

const MISSION* mission_Page(int index) {
  if (index < 0 || index >= MIS_PAGE_COUNT) return nullptr;
  return &Records().records[index];
}

PAGE_REF mission_PageRef(int index) {
  if (index < 0 || index >= MIS_PAGE_COUNT) return {};
  return Records().records[index];
}

const MISSION& mission_Clipboard() { return Records().records[kClipboard]; }
MISSION& door_Clipboard() { return Records().records[kClipboard]; }
const MISSION& mission_ScratchPage() { return Records().records[kScratch]; }
MISSION& door_ScratchPage() { return Records().records[kScratch]; }
int mission_CurrentPageIndex() { return Records().current_page; }

void mission_SetCurrentPageIndex(int index) {
  if (index >= 0 && index < MIS_PAGE_COUNT) Records().current_page = index;
}

const MISSION& mission_CurrentPage() { return Records().records[Records().current_page]; }
PAGE_REF mission_CurrentRef() { return Records().records[Records().current_page]; }

void mission_InitRecords() {
  for (int i = 0; i < MIS_PAGE_COUNT; ++i) {
    mission_Clear(Records().records[i]);
    undo_Enable(Records().records[i]);
  }
  Records().current_page = 0;
}

std::unique_ptr<MISSION> door_NewRecord() {
  std::unique_ptr<MISSION> page(new (std::nothrow) MISSION());
  if (page) mission_Clear(*page);
  return page;
}

MISSION_RECORD mission_NewRecord() { return MISSION_RECORD(door_NewRecord()); }

// ==== new mission ====

void mission_Clear(PAGE_REF page_ref) {
  MISSION& page = door_Page(page_ref);
  edit_ForgetClipboardSource(page);
  terrain_Release(page.terrain);
  mission_FreeWinds(page);

  Zero(page.info);
  page.item_count = 0;
  Zero(page.items);
  page.selected_count = 0;
  Zero(page.selected);
  Zero(page.selected_flags);
  Zero(page.waypoints);
  Zero(page.groups);
  page.event_count = 0;
  Zero(page.events);
  Zero(page.wav_lists);
  Zero(page.layers);
  Zero(page.area_triggers);
  Zero(page.briefing);
  std::fill(std::begin(page.subgoals_win), std::end(page.subgoals_win), MIS_SUBGOAL_NONE);
  std::fill(std::begin(page.subgoals_lose), std::end(page.subgoals_lose), MIS_SUBGOAL_NONE);
  page.terrain_detail = 0;
  page.char_map_modified = 0;

  mission_SetDefaultGroupNames(page);
  mission_SetDefaultLayerColors(page);
  mission_SetDefaultLoadouts(page);
}

void mission_CopyDocument(const MISSION& from, PAGE_REF to_ref) {
  MISSION& to = door_Page(to_ref);
  to.info = from.info;
  to.item_count = std::clamp(from.item_count, 0, MIS_MAX_ITEMS);
  std::copy(from.items, from.items + to.item_count, to.items);
  std::copy(std::begin(from.waypoints), std::end(from.waypoints), to.waypoints);
  std::copy(std::begin(from.groups), std::end(from.groups), to.groups);
  to.event_count = std::clamp(from.event_count, 0, MIS_MAX_EVENTS);
  std::copy(from.events, from.events + to.event_count, to.events);
  std::copy(std::begin(from.wav_lists), std::end(from.wav_lists), to.wav_lists);
  std::copy(std::begin(from.layers), std::end(from.layers), to.layers);
  std::copy(std::begin(from.area_triggers), std::end(from.area_triggers), to.area_triggers);
  std::copy(std::begin(from.briefing), std::end(from.briefing), to.briefing);
  std::copy(std::begin(from.subgoals_win), std::end(from.subgoals_win), to.subgoals_win);
  std::copy(std::begin(from.subgoals_lose), std::end(from.subgoals_lose), to.subgoals_lose);
  mission_FreeWinds(to);
  for (const MIS_WIND* w = from.winds; w; w = w->next) {
    MIS_WIND* copy = mission_AppendWind(to, false);
    if (!copy) break;
    *copy = *w;
    copy->next = nullptr;
  }
}

void mission_ClearAsNew(PAGE_REF page_ref) {
  MISSION& page = door_Page(page_ref);
  mission_Clear(page);
  undo_Reset(page);
}

void mission_SetDefaultGroupNames(PAGE_REF page_ref) {
  MISSION& page = door_Page(page_ref);
  for (int g = 1; g < MIS_MAX_GROUPS; ++g) {
    char* description = page.groups[g].description;
    if (description[0] != '\0') continue;
    if (g == 1) str_Copy(page.groups[g].description, text_Get("Players", "BLUEPLAYERS"));
    if (g == 2) str_Copy(page.groups[g].description, text_Get("Players", "REDPLAYERS"));
  }
}

void mission_SetDefaultLayerColors(PAGE_REF page_ref) {
  MISSION& page = door_Page(page_ref);
  for (int l = 0; l < kLayerColorCount; ++l) page.layers[l].color = kLayerDefaultColors[l];
}

void mission_SetDefaultLoadouts(PAGE_REF page_ref) {
  MISSION& page = door_Page(page_ref);
  for (int c = 0; c < MIS_LOADOUT_CLASSES; ++c) {
    page.info.loadout_primary[c] = kDefaultPrimary[c];
    page.info.loadout_secondary[c] = kDefaultSecondary;
    page.info.loadout_sidearm[c] = kDefaultSidearm;
    page.info.loadout_explosives[c] = kDefaultExplosives;
    page.info.loadout_auxiliary[c] = kDefaultAuxiliary;
  }
}

// ==== derived tables ====

void mission_RebuildWaypoints(MISSION& page) {
  for (MIS_WAYPOINT& w : page.waypoints) w.point_count = 0;
  int marker = items_IndexById(ITEM_TYPE_WAYPOINT_MARKER);
  if (marker == 0) return;

  for (int i = 0; i < page.item_count; ++i) {
    MIS_ITEM& item = page.items[i];
    if (item.def_index != marker) continue;
    if (item.waypoint_id < 1 || item.waypoint_id >= MIS_MAX_WAYPOINTS) {
      item.waypoint_id = 0;
      continue;
    }
    MIS_WAYPOINT& list = page.waypoints[item.waypoint_id];
    if (list.point_count < MIS_MAX_WAYPOINT_POINTS) list.points[list.point_count++] = i;
  }

  // Exchange sort by wpnumber; equal keys keep their item order.
  for (int w = 1; w < MIS_MAX_WAYPOINTS; ++w) {
    MIS_WAYPOINT& list = page.waypoints[w];
    for (int i = 0; i + 1 < list.point_count; ++i)
      for (int j = i + 1; j < list.point_count; ++j)
        if (page.items[list.points[i]].wpnumber > page.items[list.points[j]].wpnumber) {
          int t = list.points[i];
          list.points[i] = list.points[j];
          list.points[j] = t;
        }
  }
}

void mission_RebuildGroupCounts(MISSION& page) {
  for (MIS_GROUP& g : page.groups) g.member_count = 0;
  for (int i = 0; i < page.item_count; ++i) {
    int g = page.items[i].group_id;
    if (g >= 1 && g < MIS_MAX_GROUPS) ++page.groups[g].member_count;
  }
}

namespace {

// Widens area trigger item.wpnumber by the marker at index i (its corner item is the marker of
// smallest x, the first one in item order among equals).
void AddAreaTriggerMarker(MISSION& page, int i) {
  const MIS_ITEM& item = page.items[i];
  int n = item.wpnumber;
  if (n < 1 || n >= MIS_MAX_AREATRIGS) return;
  MIS_AREATRIG& a = page.area_triggers[n];
  int x = item.position.x;
  int y = item.position.y;
  if (a.id == 0) {
    a.id = n;
    a.corner_item = i;
    a.min_x = a.max_x = x;
    a.min_y = a.max_y = y;
    return;
  }
  if (x < a.min_x) {
    a.min_x = x;
    a.corner_item = i;
  }
  if (x > a.max_x) a.max_x = x;
  if (y < a.min_y) a.min_y = y;
  if (y > a.max_y) a.max_y = y;
}

}  // namespace

void mission_RebuildAreaTriggers(MISSION& page) {
  for (MIS_AREATRIG& a : page.area_triggers) a.id = 0;
  int marker = items_IndexById(ITEM_TYPE_AREA_TRIGGER_MARKER);
  if (marker == 0) return;
  for (int i = 0; i < page.item_count; ++i)
    if (page.items[i].def_index == marker) AddAreaTriggerMarker(page, i);
}

void mission_RebuildAreaTriggersOf(MISSION& page, std::span<const int> markers) {
  for (MIS_AREATRIG& a : page.area_triggers) a.id = 0;
  int marker = items_IndexById(ITEM_TYPE_AREA_TRIGGER_MARKER);
  if (marker == 0) return;
  for (int i : markers)
    if (i >= 0 && i < page.item_count && page.items[i].def_index == marker)
      AddAreaTriggerMarker(page, i);
}

// ==== items ====

void mission_RebuildDerived(MISSION& page) {
  mission_RebuildWaypoints(page);
  mission_RebuildGroupCounts(page);
  mission_RebuildAreaTriggers(page);
}

void mission_SetFilePath(PAGE_REF page_ref, const char* path) {
  MISSION& page = door_Page(page_ref);
  str_Copy(page.info.file_path, path && std::strlen(path) < MIS_PATH_SIZE ? path : "");
  page.changes |= MIS_PART_FILE | MIS_CHANGE_SAVED;
}

bool mission_ReorderItems(PAGE_REF page_ref, std::span<const int> order) {
  MISSION& page = door_Page(page_ref);
  const int items = std::clamp(page.item_count, 0, MIS_MAX_ITEMS);
  if (order.size() != static_cast<size_t>(items)) return false;
  std::vector<bool> taken(static_cast<size_t>(items), false);
  for (int from : order) {
    if (from < 0 || from >= items || taken[from]) return false;
    taken[from] = true;
  }
  std::vector<MIS_ITEM> sorted(static_cast<size_t>(items));
  for (int p = 0; p < items; ++p) sorted[p] = page.items[order[p]];
  // A step of its own: the steps before it keep item indices that the new order changes. Only
  // the order changes, so a page without unsaved changes stays so (and undoing the step too).
  const bool was_saved = !undo_IsModified(page);
  undo_Begin(page, UNDO_EXPORT_SORT, MIS_PART_ITEMS);
  std::copy(sorted.begin(), sorted.end(), page.items);
  if (was_saved)
    undo_CommitSaved(page);
  else
    undo_Commit(page);
  return true;
}

int mission_NextItemId(const MISSION& page) {
  int largest = 0;
  for (int i = 0; i < page.item_count; ++i)
    if (page.items[i].id > largest) largest = page.items[i].id;
  // A page whose largest id is already the largest integer cannot number further items
  // uniquely; it keeps giving that number rather than overflowing.
  return largest == INT_MAX ? INT_MAX : largest + 1;
}

const uint32_t* mission_ElevationPlane(const MISSION& page) { return page.terrain.elevation.get(); }

uint32_t* mission_StripImage(PAGE_REF page) {
  return terrain_StripImageMut(door_Page(page).terrain);
}

void mission_ResolveItemType(PAGE_REF page_ref, int index) {
  MISSION& page = door_Page(page_ref);
  if (index < 0 || index >= page.item_count) return;
  MIS_ITEM& item = page.items[index];
  item.def_index = items_IndexById(item.type_id);
  item.kind = items_KindAt(item.def_index);
}

// ==== wind list ====

MIS_WIND* mission_AppendWind(PAGE_REF page_ref, bool restart) {
  MISSION& page = door_Page(page_ref);
  if (restart) mission_FreeWinds(page);
  auto* segment = static_cast<MIS_WIND*>(tag_Alloc(sizeof(MIS_WIND), "Wind Segment"));
  if (!segment) return nullptr;
  if (!page.winds)
    page.winds = segment;
  else
    page.wind_last->next = segment;
  page.wind_last = segment;
  ++page.wind_count;
  return segment;
}

void mission_FreeWinds(PAGE_REF page_ref) {
  MISSION& page = door_Page(page_ref);
  MIS_WIND* w = page.winds;
  while (w) {
    MIS_WIND* next = w->next;
    tag_Free(w);
    w = next;
  }
  page.winds = nullptr;
  page.wind_last = nullptr;
  page.wind_count = 0;
}

// ==== terrain ====

int mission_LoadTerrain(MISSION& page, const char* name) {
  return terrain_Load(name, page.terrain, page.terrain_detail, page.char_map_modified,
                      page.info.terrain_water_height);
}

// ==== opening ====

namespace {

// Loads the terrain the record names, sets the item types from the catalogue (each type looked
// up once per read) and the missing ids, and rebuilds the derived tables.
void FinishRead(MISSION& record, MISSION_READ read) {
  if (read == MISSION_READ_NOTHING) return;
  if (read == MISSION_READ_WITH_TERRAIN) mission_LoadTerrain(record, record.info.terrain);
  std::unordered_map<int, int> def_of_type;
  int next_id = 0;  // mission_NextItemId, kept up to date while ids are given out
  for (int i = 0; i < record.item_count; ++i) {
    MIS_ITEM& item = record.items[i];
    auto [at, added] = def_of_type.try_emplace(item.type_id, 0);
    if (added) at->second = items_IndexById(item.type_id);
    item.def_index = at->second;
    item.kind = items_KindAt(item.def_index);
    if (item.id != 0) continue;
    if (next_id == 0) next_id = mission_NextItemId(record);
    item.id = next_id++;
  }
  mission_RebuildDerived(record);
}

// The page becomes a new mission holding the document read into a new record (its wind list
// moves over), then FinishRead on the page, whose terrain buffers the load reuses. Without
// memory for the record the reader fills the page itself.
MISSION_READ ReadIntoPage(MISSION& page, const MISSION_READ_FN& read) {
  std::unique_ptr<MISSION> fresh = door_NewRecord();
  if (!fresh) return mission_Read(page, read);
  mission_Clear(page);
  const MISSION_READ how = read(*fresh);
  mission_CopyDocument(*fresh, page);
  page.winds = std::exchange(fresh->winds, nullptr);
  page.wind_last = std::exchange(fresh->wind_last, nullptr);
  page.wind_count = std::exchange(fresh->wind_count, 0);
  FinishRead(page, how);
  return how;
}

}  // namespace

MISSION_READ mission_Read(PAGE_REF record_ref, const MISSION_READ_FN& read) {
  MISSION& record = door_Page(record_ref);
  mission_Clear(record);
  const MISSION_READ how = read(record);
  FinishRead(record, how);
  return how;
}

MISSION_READ mission_Open(PAGE_REF page_ref, const char* path, const MISSION_READ_FN& read) {
  MISSION& page = door_Page(page_ref);
  const MISSION_READ how = ReadIntoPage(page, read);
  mission_SetFilePath(page, path);
  undo_Reset(page);
  return how;
}

MISSION_READ mission_Recover(PAGE_REF page_ref, const MISSION_READ_FN& read,
                             std::span<const uint8_t> charmap) {
  MISSION& page = door_Page(page_ref);
  char file[MIS_PATH_SIZE];
  std::memcpy(file, page.info.file_path, sizeof file);
  UNDO_SCOPE step(page, UNDO_RECOVER, MIS_PART_KEPT);
  const MISSION_READ how = ReadIntoPage(page, read);
  std::memcpy(page.info.file_path, file, sizeof file);
  uint8_t* map = terrain_CharMapMut(page.terrain);
  if (map && charmap.size() == static_cast<size_t>(TERRAIN_CELLS)) {
    std::copy(charmap.begin(), charmap.end(), map);
    page.char_map_modified = 1;
  }
  return how;
}
