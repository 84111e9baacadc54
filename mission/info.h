// info.h -- the edits of a page's general information, briefing, player waypoint names and layer
// view (which layers the map hides, the default layer). The editors gather what the user decided
// and call these; each document edit is one undo step, the layer view is view state and none.
#pragma once

#include <span>
#include <string_view>

#include "mission/mission.h"

// ==== general information ====

// What the general information editor decides: the general information as a whole and the sub
// goals.
struct INFO_EDIT {
  MIS_INFO info;
  int8_t subgoals_win[MIS_SUBGOALS];
  int8_t subgoals_lose[MIS_SUBGOALS];
};

// The page's present general information and sub goals, for an editor to start from.
INFO_EDIT info_EditOf(const MISSION& page);
// One "General information" step: every field of edit.info but the file path, the view fields
// (hidden_layers, default_layer) and terrain_water_height goes into page.info, and the sub
// goals into the page. A terrain other than the page's (letter case aside) is stored and
// loaded; the same terrain in other letters keeps the page's spelling and is not reloaded.
// False when another terrain was chosen and its description could not be read (the name is
// stored and the planes stay empty, as the load leaves them).
bool info_Apply(PAGE_REF page, const INFO_EDIT& edit);

// ==== briefing ====

// One "Briefing" step: text (lines separated by '\n') becomes the briefing, cut to
// MIS_BRIEFING_SIZE - 1 characters.
void info_SetBriefing(PAGE_REF page, std::string_view text);

// ==== player waypoint names ====

// One "Player waypoint names" step: the name numbers of the eight player waypoints of each team.
void info_SetWaypointNames(PAGE_REF page, std::span<const int, MIS_WP_NAMES> blue,
                           std::span<const int, MIS_WP_NAMES> red);

// ==== layer view ====

// The bit of layer n in hidden_layers; 0 for a number outside 0 ... 31.
uint32_t info_LayerBit(int n);
// Sets the hidden layers and the default layer, then shows the default layer (clears its bit).
// View state: no undo step; raises MIS_CHANGE_VIEW when anything changed.
void info_SetLayerView(PAGE_REF page, uint32_t hidden_layers, int default_layer);
