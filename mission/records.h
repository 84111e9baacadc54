// records.h -- the changes to a page's numbered records (waypoint lists, groups, area triggers,
// layers, wav lists): a description, colour, attrib or wav file name the user decided. Each
// change is an undo step of its own kind; inside an editor's session step it becomes part of it.
#pragma once

#include <string_view>

#include "mission/mission.h"

// ==== the kinds of record ====

enum RECORD_KIND : int {
  RECORD_WAYPOINTS,      // page.waypoints, MIS_MAX_WAYPOINTS
  RECORD_GROUPS,         // page.groups, MIS_MAX_GROUPS
  RECORD_AREA_TRIGGERS,  // page.area_triggers, MIS_MAX_AREATRIGS
  RECORD_LAYERS,         // page.layers, MIS_MAX_LAYERS
  RECORD_WAV_LISTS,      // page.wav_lists, MIS_MAX_WAVLISTS
};

// ==== reading ====

// The description of record n of kind; "" when n is no index of the kind's records.
const char* records_Description(const MISSION& page, RECORD_KIND kind, int n);
// Items that refer to record n of kind: a waypoint list's markers and followers, a group's
// members, an area trigger's markers, a layer's items; 0 for wav lists and for no record.
int records_ItemCount(const MISSION& page, RECORD_KIND kind, int n);
// Whether record n is in use: items refer to it or it has a description; a wav list when it has
// a description or a file name.
bool records_IsUsed(const MISSION& page, RECORD_KIND kind, int n);

// ==== changes ====
// n is an index of the kind's records (0 ... capacity - 1). Each returns false, changing
// nothing, when n is none or the kind has no such field.

// Stores text as the description of record n, cut to MIS_DESC_SIZE - 1 characters.
bool records_SetDescription(PAGE_REF page, RECORD_KIND kind, int n, std::string_view text);
// Stores color as the colour of record n (waypoint lists, groups, area triggers, layers).
bool records_SetColor(PAGE_REF page, RECORD_KIND kind, int n, int color);
// Stores attrib as the attrib of record n (waypoint lists, groups, area triggers).
bool records_SetAttrib(PAGE_REF page, RECORD_KIND kind, int n, int attrib);
// Stores file_name as the sound file of wav list n, cut to MIS_WAV_FILE_SIZE - 1 characters.
bool records_SetWavFile(PAGE_REF page, int n, std::string_view file_name);
