// door.h -- the mission layer's own half of the edit door, for its source files only (no file
// outside mission/ includes it; the layering test holds that): the undo steps every change opens
// and closes, the derived tables the close rebuilds, and the terrain load.
#pragma once

#include <cstdint>
#include <span>

#include "mission/mission.h"
#include "mission/undo.h"

// ==== the records behind the handles ====

struct DOOR {
  static MISSION& Page(PAGE_REF ref) { return *ref.page_; }
};
// The record a handle stands for.
inline MISSION& door_Page(PAGE_REF ref) { return DOOR::Page(ref); }
// The clipboard and numeric copy's working record, writable.
MISSION& door_Clipboard();
MISSION& door_ScratchPage();
// A record cleared to a new mission, or none when memory runs out.
std::unique_ptr<MISSION> door_NewRecord();

// The clipboard no longer counts as copied from page, which holds another mission now (a
// clear, an open, a recovery): a paste there brings along what the items refer to.
void edit_ForgetClipboardSource(const MISSION& page);

// ==== steps ====

// Opens a step of kind on page that may change the given MIS_PART bits; count is the number the
// name shows (items moved, deleted ...). Inside an open step only adds parts.
void undo_Begin(MISSION& page, UNDO_KIND kind, uint32_t parts, int count = 0);
// Closes the step opened last. The outermost close rebuilds the derived tables, keeps the step
// when anything changed (dropping the redo steps and, past the memory bound, the oldest steps)
// and raises the changed parts in page.changes.
void undo_Commit(MISSION& page);
// As undo_Commit, and the new state counts as saved (the export's sort, which changes only the
// order); undoing the step gives the earlier unsaved-changes state back.
void undo_CommitSaved(MISSION& page);

// Opens a step for the life of the scope: undo_Begin at the start, undo_Commit at the end.
struct UNDO_SCOPE {
  MISSION& page;
  UNDO_SCOPE(MISSION& p, UNDO_KIND kind, uint32_t parts, int count = 0) : page(p) {
    undo_Begin(page, kind, parts, count);
  }
  ~UNDO_SCOPE() { undo_Commit(page); }
  UNDO_SCOPE(const UNDO_SCOPE&) = delete;
  UNDO_SCOPE& operator=(const UNDO_SCOPE&) = delete;
};

// The parts an item operation touches.
constexpr uint32_t UNDO_ITEM_PARTS = MIS_PART_ITEMS | MIS_PART_SELECTION;

// ==== derived tables ====

// Fills the points of waypoint lists 1 ... 127 from the waypoint markers (type 6005) in item
// order, at most 64 per list (further markers of a full list are left out of it), sorted by
// wpnumber; a marker whose waypoint_id is outside 1 ... 127 gets waypoint_id 0. Without a
// waypoint marker type in the catalogue every list is left empty.
void mission_RebuildWaypoints(MISSION& page);
// member_count of every group from the items' group_id (ids outside 1 ... 63 count nowhere).
void mission_RebuildGroupCounts(MISSION& page);
// id, corner_item and the rectangle of area triggers 1 ... 99 from the area trigger markers
// (type 6013) whose wpnumber names them.
void mission_RebuildAreaTriggers(MISSION& page);
// As mission_RebuildAreaTriggers, reading only the items at the indices markers (ascending, every
// area trigger marker of the page among them): an undo step whose items kept their types and
// count keeps the list of its markers.
void mission_RebuildAreaTriggersOf(MISSION& page, std::span<const int> markers);
// All three above; the close of every step, undo, redo and read calls it.
void mission_RebuildDerived(MISSION& page);

// ==== terrain ====

// Loads the terrain named name (the page's info.terrain, or the one an undo step kept) into the
// page's planes, setting the page's terrain_detail, char_map_modified and
// info.terrain_water_height as terrain_Load describes. 1 loaded, or no terrain named; 0 when its
// description cannot be parsed.
int mission_LoadTerrain(MISSION& page, const char* name);
