// colors.h -- the named colour table that every colour index of waypoint lists, groups, layers
// and area triggers points into, and the fixed colours of the map.
#pragma once

#include <cstdint>
#include <span>

// ==== the named colour table ====

constexpr int COLOR_NAME_SIZE = 32;
constexpr int COLOR_NAMED_COUNT = 23;

struct NAMED_COLOR {
  uint32_t color;  // 0x00RRGGBB
  char name[COLOR_NAME_SIZE];
};

// The 23 entries in index order ("ORANGE" ... "DARKYELLOW").
std::span<const NAMED_COLOR> color_Table();
// The colour of entry index; white (0xFFFFFF) for an index outside 0 ... 22.
uint32_t color_ByIndex(int index);
// The index of the first entry whose name equals name ignoring case; 0 ("ORANGE") when none does
// or name is none.
int color_IndexByName(const char* name);

// ==== fixed colours of the map (0x00RRGGBB) ====

constexpr uint32_t COLOR_SELECTED = 0xFFFF00;  // selection overlay and tool preview
constexpr uint32_t COLOR_GRID = 0x000000;
constexpr uint32_t COLOR_INNER_SQUARE = 0x00FF00;  // one terrain repeat around the origin
constexpr uint32_t COLOR_OUTER_SQUARE = 0xFF0000;  // two terrain repeats around the origin

// Item colours by kind when colouring by type.
constexpr uint32_t COLOR_KIND_VEHICLE = 0xFF0000;
constexpr uint32_t COLOR_KIND_PERSON = 0x00FF00;
constexpr uint32_t COLOR_KIND_MARKER = 0x00FFFF;  // also objects
constexpr uint32_t COLOR_KIND_7 = 0x009186;
constexpr uint32_t COLOR_KIND_OTHER = 0x8F8F8F;

// Item colours by side, teams 0 ... 4, and for a team outside that range.
constexpr int COLOR_TEAM_COUNT = 5;
constexpr uint32_t COLOR_TEAMS[COLOR_TEAM_COUNT] = {0x00FF00, 0x0000FF, 0xFF0000, 0xA07B00,
                                                    0x8F8FFF};
constexpr uint32_t COLOR_TEAM_OTHER = 0x8F8F8F;
