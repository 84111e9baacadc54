// info.cpp -- the general information, briefing, player waypoint names and layer view edits.
#include "mission/info.h"

#include <algorithm>
#include <cstring>

#include "foundation/format.h"
#include "mission/door.h"

// ==== general information ====

INFO_EDIT info_EditOf(const MISSION& page) {
  INFO_EDIT edit;
  edit.info = page.info;
  // The sub goals are fields of the page beside its info, so the struct copy above does not bring
  // them along.
  std::memcpy(edit.subgoals_win, page.subgoals_win, sizeof edit.subgoals_win);
  std::memcpy(edit.subgoals_lose, page.subgoals_lose, sizeof edit.subgoals_lose);
  return edit;
}

bool info_Apply(PAGE_REF page_ref, const INFO_EDIT& edit) {
  MISSION& page = door_Page(page_ref);
  // Opened before the first write and spanning the whole function, so a terrain load at the end
  // belongs to the same step as the field edits.
  UNDO_SCOPE step(page, UNDO_GENERAL_INFO,
                  MIS_PART_INFO | MIS_PART_BRIEFING | MIS_PART_TERRAIN | MIS_PART_CHARMAP);
  // The fields the editor does not decide keep the page's values; the terrain name is settled
  // below.
  const MIS_INFO kept = page.info;
  // Copies the whole struct and then puts the kept fields back, so a field added to MIS_INFO
  // follows the editor unless it is restored here too.
  page.info = edit.info;
  std::memcpy(page.info.file_path, kept.file_path, sizeof page.info.file_path);
  std::memcpy(page.info.terrain, kept.terrain, sizeof page.info.terrain);
  page.info.hidden_layers = kept.hidden_layers;
  page.info.default_layer = kept.default_layer;
  page.info.terrain_water_height = kept.terrain_water_height;
  std::memcpy(page.subgoals_win, edit.subgoals_win, sizeof page.subgoals_win);
  std::memcpy(page.subgoals_lose, edit.subgoals_lose, sizeof page.subgoals_lose);

  char terrain[MIS_FILE_NAME_SIZE];
  // strnlen bounds the read to the array, even if the editor's name fills it without a NUL.
  str_Copy(terrain, std::string_view(edit.info.terrain,
                                     strnlen(edit.info.terrain, sizeof edit.info.terrain)));
  // page.info.terrain holds the old name again by now; without that restore this would compare the
  // edit with itself and no terrain would ever load.
  if (str_EqualNoCase(terrain, page.info.terrain)) return true;
  str_Copy(page.info.terrain, terrain);
  return mission_LoadTerrain(page, page.info.terrain) == 1;
}

// ==== briefing ====

void info_SetBriefing(PAGE_REF page_ref, std::string_view text) {
  MISSION& page = door_Page(page_ref);
  UNDO_SCOPE step(page, UNDO_BRIEFING, MIS_PART_BRIEFING);
  str_Copy(page.briefing, text);
}

// ==== player waypoint names ====

void info_SetWaypointNames(PAGE_REF page_ref, std::span<const int, MIS_WP_NAMES> blue,
                           std::span<const int, MIS_WP_NAMES> red) {
  MISSION& page = door_Page(page_ref);
  UNDO_SCOPE step(page, UNDO_WAYPOINT_NAMES, MIS_PART_INFO);
  // The fixed span extents settle the count at compile time; the numbers themselves are stored
  // unchecked.
  std::copy(blue.begin(), blue.end(), page.info.wp_names_blue);
  std::copy(red.begin(), red.end(), page.info.wp_names_red);
}

// ==== layer view ====

uint32_t info_LayerBit(int n) { return (n >= 0 && n < MIS_MAX_LAYERS) ? (1u << n) : 0u; }

void info_SetLayerView(PAGE_REF page_ref, uint32_t hidden_layers, int default_layer) {
  MISSION& page = door_Page(page_ref);
  // Hidden 0b0110 with default layer 1 becomes 0b0100; a default outside the layer range has bit 0
  // and clears nothing.
  hidden_layers &= ~info_LayerBit(default_layer);
  // Compared after the clearing, so asking to hide just the default layer counts as no change.
  if (hidden_layers == page.info.hidden_layers && default_layer == page.info.default_layer) return;
  page.info.hidden_layers = hidden_layers;
  page.info.default_layer = default_layer;
  page.changes |= MIS_CHANGE_VIEW;
}
