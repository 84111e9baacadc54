// export.h -- the binary mission export: the page as the fixed-layout file the game loads
// (header, items by category, waypoint lists, groups, wav lists, events, triggers, actions),
// with the game's limits per item category.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/report.h"
#include "mission/mission.h"

// ==== layout ====

constexpr int EXPORT_HEADER_SIZE = 544;
constexpr int EXPORT_ITEM_SIZE = 164;
constexpr int EXPORT_WAYPOINT_SIZE = 136;
constexpr int EXPORT_WAYPOINT_POINTS = 32;  // point references kept per waypoint list
constexpr int EXPORT_GROUP_SIZE = 32;
constexpr int EXPORT_WAVLIST_SIZE = 20;
constexpr int EXPORT_EVENT_SIZE = 24;
constexpr int EXPORT_VALUES_SIZE = 32;  // one trigger or action

// The game's limits per item category.
constexpr int EXPORT_MAX_DECORATIONS = 1024;  // kinds decoration and building
constexpr int EXPORT_MAX_MARKERS = 512;
constexpr int EXPORT_MAX_PEOPLE = 256;
constexpr int EXPORT_MAX_OTHERS = 1024;  // every other kind

// ==== sorting ====

// Sorts the page's items in place by (type_id, wpnumber) ascending, in exactly the order the
// exchange sort gives (ties included), through mission_ReorderItems: an undo step of its own when
// the order changes; a page without unsaved changes keeps none. The selection keeps its indices.
// Every export sorts the page first, so that the page keeps the order the file has.
void export_SortItems(PAGE_REF page);

// ==== export ====

// The file's bytes for the page's items in their order (export_SortItems sorted them), with the
// category limits applied (one warning in report per overflowing category, texts from "Dialog
// Message"). The waypoint lists and group counts are the page's derived tables, which the
// mission layer keeps current.
std::vector<uint8_t> export_Build(const MISSION& page, REPORT* report = nullptr);

// export_Build, then writes the bytes through the file layer to a temporary file beside path
// and renames it over path. false when the file cannot be created or written (the previous
// file is untouched); the warnings are in report in any case.
bool mission_ExportBinary(const MISSION& page, const char* path, REPORT* report = nullptr);
