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

#include "foundation/format.h"
#include "foundation/mem.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "mission/undo.h"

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

MISSION* mission_Page(int index) {
  if (index < 0 || index >= MIS_PAGE_COUNT) return nullptr;
  return &Records().records[index];
}

MISSION& mission_Clipboard() { return Records().records[kClipboard]; }
MISSION& mission_ScratchPage() { return Records().records[kScratch]; }
int mission_CurrentPageIndex() { return Records().current_page; }

void mission_SetCurrentPageIndex(int index) {
  if (index >= 0 && index < MIS_PAGE_COUNT) Records().current_page = index;
}

MISSION& mission_CurrentPage() { return Records().records[Records().current_page]; }

void mission_InitRecords() {
  for (int i = 0; i < MIS_PAGE_COUNT; ++i) {
    mission_Clear(Records().records[i]);
    undo_Enable(Records().records[i]);
  }
  Records().current_page = 0;
}

std::unique_ptr<MISSION> mission_NewRecord() {
  std::unique_ptr<MISSION> page = std::make_unique<MISSION>();
  mission_Clear(*page);
  return page;
}

// ==== new mission ====

void mission_Clear(MISSION& page) {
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

void mission_ClearAsNew(MISSION& page) {
  undo_Begin(page, UNDO_CLEAR, MIS_PART_DOCUMENT);
  mission_Clear(page);
  undo_CommitSaved(page);
}

void mission_SetDefaultGroupNames(MISSION& page) {
  for (int g = 1; g < MIS_MAX_GROUPS; ++g) {
    char* description = page.groups[g].description;
    if (description[0] != '\0') continue;
    if (g == 1) str_Copy(page.groups[g].description, text_Get("Players", "BLUEPLAYERS"));
    if (g == 2) str_Copy(page.groups[g].description, text_Get("Players", "REDPLAYERS"));
  }
}

void mission_SetDefaultLayerColors(MISSION& page) {
  for (int l = 0; l < kLayerColorCount; ++l) page.layers[l].color = kLayerDefaultColors[l];
}

void mission_SetDefaultLoadouts(MISSION& page) {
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

void mission_RebuildAreaTriggers(MISSION& page) {
  for (MIS_AREATRIG& a : page.area_triggers) a.id = 0;
  int marker = items_IndexById(ITEM_TYPE_AREA_TRIGGER_MARKER);
  if (marker == 0) return;

  for (int i = 0; i < page.item_count; ++i) {
    const MIS_ITEM& item = page.items[i];
    if (item.def_index != marker) continue;
    int n = item.wpnumber;
    if (n < 1 || n >= MIS_MAX_AREATRIGS) continue;
    MIS_AREATRIG& a = page.area_triggers[n];
    int x = item.position.x;
    int y = item.position.y;
    if (a.id == 0) {
      a.id = n;
      a.corner_item = i;
      a.min_x = a.max_x = x;
      a.min_y = a.max_y = y;
      continue;
    }
    if (x < a.min_x) {
      a.min_x = x;
      a.corner_item = i;
    }
    if (x > a.max_x) a.max_x = x;
    if (y < a.min_y) a.min_y = y;
    if (y > a.max_y) a.max_y = y;
  }
}

// ==== items ====

void mission_RebuildDerived(MISSION& page) {
  mission_RebuildWaypoints(page);
  mission_RebuildGroupCounts(page);
  mission_RebuildAreaTriggers(page);
}

void mission_SetFilePath(MISSION& page, const char* path) {
  str_Copy(page.info.file_path, path && std::strlen(path) < MIS_PATH_SIZE ? path : "");
  page.changes |= MIS_CHANGE_SAVED;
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

void mission_ResolveItemType(MISSION& page, int index) {
  if (index < 0 || index >= page.item_count) return;
  MIS_ITEM& item = page.items[index];
  item.def_index = items_IndexById(item.type_id);
  item.kind = items_KindAt(item.def_index);
}

// ==== wind list ====

MIS_WIND* mission_AppendWind(MISSION& page, bool restart) {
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

void mission_FreeWinds(MISSION& page) {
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
