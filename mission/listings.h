// listings.h -- the text listings of a page: its groups, area triggers, waypoint lists, one
// event or all events, worded by the UI text table ("File I/O", "Write Event").
#pragma once

#include <ctime>
#include <string>

#include "mission/mission.h"

// ==== texts ====

// The listing texts as written (line feeds as "\n"), with time (local time) in the header.
// Area triggers and waypoint lists show their derived values from the last rebuild.
std::string listing_GroupsText(const MISSION& page, const std::tm& time);
std::string listing_AreaTriggersText(const MISSION& page, const std::tm& time);
std::string listing_WaypointsText(const MISSION& page, const std::tm& time);
// Empty when event_index is not that of an existing event (below event_count).
std::string listing_EventText(const MISSION& page, int event_index, const std::tm& time);
std::string listing_AllEventsText(const MISSION& page, const std::tm& time);

// ==== writing ====

enum LISTING_RESULT : int {
  LISTING_WRITTEN = 0,  // the file holds the listing
  LISTING_NOTHING = 1,  // nothing to list (no such event): no file was created or changed
  LISTING_FAILED = 2,   // the file could not be written; a previous file is untouched
};

// Write a listing to path as a text file (each line feed stored as CR LF) through a temporary
// file renamed over path. The save dialog in front of them belongs to the caller.
LISTING_RESULT listing_WriteGroups(const MISSION& page, const char* path, const std::tm& time);
LISTING_RESULT listing_WriteAreaTriggers(const MISSION& page, const char* path,
                                         const std::tm& time);
LISTING_RESULT listing_WriteWaypoints(const MISSION& page, const char* path, const std::tm& time);
LISTING_RESULT listing_WriteEvent(const MISSION& page, int event_index, const char* path,
                                  const std::tm& time);
LISTING_RESULT listing_WriteAllEvents(const MISSION& page, const char* path, const std::tm& time);
