// export.cpp -- the binary mission export. The whole file is built in memory (little-endian,
// zero where the layout names nothing) and then written in one piece.
#include "missionfiles/export.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "foundation/bytes.h"
#include "foundation/file.h"
#include "foundation/format.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "gamedata/sun.h"
#include "missionfiles/exportorder.h"

namespace {

// ==== byte output ====

// Little-endian fields at offsets of a record that starts zeroed.
struct RECORD {
  // Points into the output vector. A record must be filled before the next Append, whose resize
  // may move the storage.
  std::span<uint8_t> bytes;
  // Keeps the low 8 bits, so an empty loadout slot (WEAPON_NONE, -1) goes out as 255.
  void U8(int at, int v) { bytes[at] = static_cast<uint8_t>(v); }
  void U16(int at, int v) { bytes_PutU16(bytes.data() + at, static_cast<uint32_t>(v)); }
  void U32(int at, uint32_t v) { bytes_PutU32(bytes.data() + at, v); }
  void I32(int at, int v) { U32(at, static_cast<uint32_t>(v)); }
  // A string NUL-padded to width bytes (no NUL when it fills them).
  void Str(int at, int width, const char* s, size_t size) {
    // size bounds the read of s and width bounds the write. The bytes after n are left as they
    // are, so the padding relies on Append having zeroed them.
    size_t n = std::min(strnlen(s, size), static_cast<size_t>(width));
    std::memcpy(bytes.data() + at, s, n);
  }
  // Takes the source size from the array type, so a text that fills its array without a NUL is not
  // read past its end.
  template <size_t N>
  void Str(int at, int width, const char (&s)[N]) {
    Str(at, width, s, N);
  }
};

// Grows out by size zero bytes and returns a view of just those. Fields a writer leaves out
// therefore go to the file as zero.
RECORD Append(std::vector<uint8_t>& out, int size) {
  size_t at = out.size();
  out.resize(at + static_cast<size_t>(size), 0);
  return RECORD{std::span<uint8_t>(out).subspan(at, static_cast<size_t>(size))};
}

int Clamp(int v, int low, int high) { return v < low ? low : v > high ? high : v; }

// ==== categories ====

enum CATEGORY : int { CAT_OTHER = 0, CAT_DECORATION, CAT_MARKER, CAT_PEOPLE, CAT_COUNT };

// Puts an item in exactly one category. Unlisted kinds fall to CAT_OTHER, so the category counts
// add up to the item count.
CATEGORY CategoryOf(int kind) {
  switch (kind) {
    case ITEM_KIND_DECORATION:
    case ITEM_KIND_BUILDING: return CAT_DECORATION;
    case ITEM_KIND_MARKER: return CAT_MARKER;
    case ITEM_KIND_PERSON: return CAT_PEOPLE;
    default: return CAT_OTHER;
  }
}

struct LIMIT {
  CATEGORY category;
  int limit;
  const char* key;  // warning text in "Dialog Message"
};

// In the order the limits are applied and warned about.
constexpr LIMIT kLimits[] = {
    {CAT_DECORATION, EXPORT_MAX_DECORATIONS, "TOO_MANY_DECOR"},
    {CAT_MARKER, EXPORT_MAX_MARKERS, "TOO_MANY_MARKERS"},
    {CAT_PEOPLE, EXPORT_MAX_PEOPLE, "TOO_MANY_ORGANICS"},
    {CAT_OTHER, EXPORT_MAX_OTHERS, "TOO_MANY_ITEMS"},
};

// found is the count before export_Build cuts it to limit, so the text can show both numbers.
void Warn(REPORT* report, const char* key, int found, int limit) {
  char text[512];
  fmt_Format(text, text_Get("Dialog Message", key), {found, limit});
  report_Warn(report, nullptr, 0, text);
}

// ==== records ====

const SUN_SETTING* SunOf(int id) {
  std::span<const SUN_SETTING> all = sun_All();
  for (const SUN_SETTING& s : all)
    if (s.id == id) return &s;
  // An unknown id falls back to the first setting. Null comes back only for an empty table, and
  // WriteHeader then leaves the sun fields zero.
  return all.empty() ? nullptr : &all[0];
}

// counts must already be cut to the limits, since readers of the header need the number of item
// records that really follow.
void WriteHeader(std::vector<uint8_t>& out, const MISSION& page, const int (&counts)[CAT_COUNT]) {
  const MIS_INFO& info = page.info;
  RECORD r = Append(out, EXPORT_HEADER_SIZE);
  r.U8(0, 'B');
  r.U8(1, 'M');
  r.U8(2, 'S');
  r.U8(3, 0x0F);
  r.Str(4, 32, info.name);
  r.Str(36, 32, info.designer);
  r.Str(68, 16, info.terrain);
  r.Str(84, 16, info.cnv_file);
  r.Str(100, 16, info.tt_file);
  r.I32(116, info.terrain_color);
  r.U32(120, info.attrib);
  r.U32(124, info.visible_if);
  r.U32(128, info.notvisible_if);
  r.I32(132, info.arty);
  r.I32(136, info.water_level);
  r.I32(140, info.fog_level);
  r.U32(144, info.fog_color);
  // The slot tables start five bytes apart, one byte per class: class 2 has its primary weapon at
  // 153 + 2 = 155. A class index above 4 would run into the next table.
  for (int c = 0; c < MIS_LOADOUT_CLASSES; ++c) {
    r.U8(148 + c, info.loadout_sidearm[c]);
    r.U8(153 + c, info.loadout_primary[c]);
    r.U8(158 + c, info.loadout_secondary[c]);
    r.U8(163 + c, info.loadout_explosives[c]);
    r.U8(168 + c, info.loadout_auxiliary[c]);
  }
  r.I32(176, counts[CAT_OTHER]);
  r.I32(180, counts[CAT_DECORATION]);
  r.I32(184, counts[CAT_MARKER]);
  r.I32(188, counts[CAT_PEOPLE]);
  // Must be clamped as in WriteEvents, or the header would disagree with the event records.
  r.I32(192, Clamp(page.event_count, 0, MIS_MAX_EVENTS));
  r.I32(196, info.weather_type);
  for (int k = 0; k < MIS_SUBGOALS; ++k) {
    r.U8(200 + k, page.subgoals_win[k]);
    r.U8(204 + k, page.subgoals_lose[k]);
  }
  if (const SUN_SETTING* sun = SunOf(info.sunset)) {
    r.Str(208, 16, sun->clouds);
    r.Str(224, 16, sun->skygrad);
    r.I32(240, sun->skyheight);
    r.I32(244, sun->horizon);
    r.U8(248, sun->gamma);
    r.U8(249, sun->sat);
    r.U8(250, sun->r);
    r.U8(251, sun->g);
    r.U8(252, sun->b);
  }
  r.I32(256, info.wind_speed);
  r.I32(260, info.wind_direction);
  r.U8(264, info.teammate_primary);
  r.U8(265, info.teammate_secondary);
  // The last field ends at 288 + 256 = 544, so EXPORT_HEADER_SIZE may not be smaller.
  r.Str(288, 256, page.briefing);
}

// x * 256 with 32-bit wrap-around.
int Scaled(int v) { return static_cast<int>(static_cast<uint32_t>(v) * 256u); }

void WriteItem(std::vector<uint8_t>& out, const MIS_ITEM& item) {
  RECORD r = Append(out, EXPORT_ITEM_SIZE);
  r.I32(0, item.type_id);
  r.I32(4, item.name_index);
  r.I32(8, item.id);
  r.I32(12, item.bmsi_attributes);
  // Positions are multiplied as unsigned because signed overflow is undefined: 3 gives 768, -1
  // gives -256, and 0x01000000 wraps to 0.
  r.I32(16, Scaled(item.position.x));
  r.I32(20, Scaled(item.position.y));
  r.I32(24, Scaled(item.position.z));
  r.I32(28, item.wpdistance);
  r.I32(32, item.waccuracy);
  r.I32(36, item.perception);
  r.I32(40, item.perfectionist);
  r.I32(44, item.edistances[0]);
  r.I32(48, item.edistances[1]);
  // For example 450 becomes 90, while -90 stays -90 and is stored as the 16-bit pattern 65446.
  r.U16(52, item.facing % 360);  // the remainder keeps the sign of facing
  r.U16(54, item.pitch);
  r.U16(56, item.fov);
  r.U16(58, item.movetimer);
  r.U16(60, item.crouchtimer);
  r.U16(62, item.shoottimer);
  r.U16(64, item.attention);
  r.U8(66, item.alert_state);
  r.U8(67, item.team);
  r.U8(68, item.nomorethan);
  r.U8(69, item.nolessthan);
  r.U8(70, item.weapon_type);
  r.U8(71, item.sweapon_type);
  r.U8(72, item.group_id);
  r.U8(73, item.waypoint_id);
  r.U8(74, item.wpnumber);
  r.U8(75, item.obliqueness);
  r.U8(76, item.map_symbol);
  r.I32(80, item.group_rel);
  r.I32(84, item.advancetimer);
  r.I32(88, item.ttoolindex);
  r.U8(92, item.blink_parent_a);
  r.U8(93, item.blink_parent_b);
  r.U8(94, item.blink_group_a);
  r.U8(95, item.blink_group_b);
  r.U8(96, item.grenades);
  for (int k = 0; k < 4; ++k) r.U8(97 + k, item.wpgoal[k]);
}

void WriteWaypoints(std::vector<uint8_t>& out, const MISSION& page, int items) {
  // marker_index[i]: the number of marker items before item i in item order
  std::vector<int> marker_index(static_cast<size_t>(items));
  // Waypoints name items by page index, but the file groups items by category, so a point is
  // stored as its rank among the markers. With items person, marker, other, marker the table is 0,
  // 0, 1, 1, and a point to item 3 is written as 1.
  int markers = 0;
  for (int i = 0; i < items; ++i) {
    marker_index[i] = markers;
    if (page.items[i].kind == ITEM_KIND_MARKER) ++markers;
  }
  for (int n = 0; n < MIS_MAX_WAYPOINTS; ++n) {
    const MIS_WAYPOINT& w = page.waypoints[n];
    RECORD r = Append(out, EXPORT_WAYPOINT_SIZE);
    r.I32(0, w.attrib);
    r.I32(4, w.point_count);
    int points = Clamp(w.point_count, 0, EXPORT_WAYPOINT_POINTS);
    for (int j = 0; j < points; ++j) {
      int item = w.points[j];
      // An index outside the item list is skipped, which keeps marker_index from being read out of
      // bounds and leaves the slot zero.
      if (item >= 0 && item < items) r.I32(8 + 4 * j, marker_index[item]);
    }
  }
}

void WriteGroups(std::vector<uint8_t>& out, const MISSION& page) {
  for (int n = 0; n < MIS_MAX_GROUPS; ++n) {
    const MIS_GROUP& g = page.groups[n];
    RECORD r = Append(out, EXPORT_GROUP_SIZE);
    // Only the two lowest attribute bits are exported: 5 is written as 1.
    r.U32(0, static_cast<uint32_t>(g.attrib) & 3u);
    r.I32(8, g.commander);
    r.I32(12, 10);
  }
}

void WriteWavLists(std::vector<uint8_t>& out, const MISSION& page) {
  // Unused lists get a record too, so a list's number fixes its place in the file.
  for (int n = 0; n < MIS_MAX_WAVLISTS; ++n) {
    RECORD r = Append(out, EXPORT_WAVLIST_SIZE);
    r.Str(4, 16, page.wav_lists[n].file_name);
  }
}

// v * 50 in 16-bit arithmetic: the low 16 bits of the product, computed without overflow for
// any value a file may hold.
uint16_t Times50(int v) { return static_cast<uint16_t>(static_cast<uint32_t>(v) * 50u); }

// Writes three totals, then the event records, then the triggers of all events, then their
// actions. Events refer to the two later tables by index.
void WriteEvents(std::vector<uint8_t>& out, const MISSION& page) {
  int events = Clamp(page.event_count, 0, MIS_MAX_EVENTS);
  // The clamped count serves the totals, the event records and the loops below alike. Using the
  // raw count in one place would shift the indices of later events.
  auto triggers_of = [&](int n) {
    return Clamp(page.events[n].trigger_count, 0, MIS_MAX_TRIGGERS);
  };
  auto actions_of = [&](int n) { return Clamp(page.events[n].action_count, 0, MIS_MAX_ACTIONS); };
  int total_triggers = 0, total_actions = 0;
  for (int n = 0; n < events; ++n) {
    total_triggers += triggers_of(n);
    total_actions += actions_of(n);
  }
  RECORD counts = Append(out, 12);
  counts.I32(0, events);
  counts.I32(4, total_triggers);
  counts.I32(8, total_actions);
  int first_trigger = 0, first_action = 0;
  for (int n = 0; n < events; ++n) {
    const MIS_EVENT& e = page.events[n];
    RECORD r = Append(out, EXPORT_EVENT_SIZE);
    r.I32(0, e.attrib);
    // Index of the event's first trigger in the shared table. Events with 2, 0 and 3 triggers get
    // 0, 2 and 2.
    r.I32(4, first_trigger);
    r.I32(8, first_action);
    // Values 0 to 1310 fit (1310 * 50 = 65500). 1311 gives 65550, which wraps to 14.
    r.U16(14, Times50(e.reset_value));
    r.U16(18, Times50(e.delay_value));
    r.U8(21, triggers_of(n));
    r.U8(22, actions_of(n));
    first_trigger += triggers_of(n);
    first_action += actions_of(n);
  }
  auto values = [&](const int* v) {
    RECORD r = Append(out, EXPORT_VALUES_SIZE);
    for (int k = 0; k < MIS_EVENT_VALUES; ++k) r.I32(4 * k, v[k]);
  };
  // Must walk the events in the same order as the loop that handed out first_trigger and
  // first_action.
  for (int n = 0; n < events; ++n)
    for (int k = 0; k < triggers_of(n); ++k) values(page.events[n].triggers[k].values);
  for (int n = 0; n < events; ++n)
    for (int k = 0; k < actions_of(n); ++k) values(page.events[n].actions[k].values);
}

// Writes bytes through the file layer to path (a save: the previous file stays when any step
// fails); false when any step fails.
bool WriteThroughFileLayer(const char* path, const std::vector<uint8_t>& bytes) {
  if (file_Create(path) != 0) return false;
  // An empty buffer skips the write and counts as success. A short write counts as failure.
  bool ok = bytes.empty() || file_Write(bytes.data(), static_cast<int>(bytes.size())) ==
                                 static_cast<int>(bytes.size());
  if (!ok) {
    file_Close();  // ends the failed save; its reason stays the save's last error
    return false;
  }
  // The save succeeds only if finishing it does, so a complete write alone is not enough.
  return file_Finish() == 0;
}

}  // namespace

// Reorders the page itself, whereas export_Build only reads it and takes the items in whatever
// order they stand.
void export_SortItems(PAGE_REF page) {
  int items = Clamp(page->item_count, 0, MIS_MAX_ITEMS);
  std::vector<int64_t> keys(static_cast<size_t>(items));
  // Subtracting INT32_MIN maps wpnumber to 0 through 2^32 - 1, so it never spills into the type
  // part. For type 2, wpnumber -1 gives 2 * 2^32 + 2147483647 and wpnumber 0 gives one more.
  for (int i = 0; i < items; ++i) {
    // (type_id, wpnumber) as one signed 64-bit key with the same order
    keys[i] = static_cast<int64_t>(page->items[i].type_id) * (int64_t{1} << 32) +
              (static_cast<int64_t>(page->items[i].wpnumber) - INT32_MIN);
  }
  std::vector<int> order = exportorder_Permutation(keys);
  mission_ReorderItems(page, order);
}

std::vector<uint8_t> export_Build(const MISSION& page, REPORT* report) {
  int items = Clamp(page.item_count, 0, MIS_MAX_ITEMS);
  int counts[CAT_COUNT] = {};
  for (int i = 0; i < items; ++i) ++counts[CategoryOf(page.items[i].kind)];
  for (const LIMIT& l : kLimits) {
    // A category exactly at its limit passes without a warning.
    if (counts[l.category] <= l.limit) continue;
    Warn(report, l.key, counts[l.category], l.limit);
    counts[l.category] = l.limit;
  }

  std::vector<uint8_t> out;
  // Only saves reallocations. The vector still grows if the estimate is too small.
  out.reserve(EXPORT_HEADER_SIZE + static_cast<size_t>(items) * EXPORT_ITEM_SIZE + 64 * 1024);
  WriteHeader(out, page, counts);
  for (CATEGORY c : {CAT_OTHER, CAT_DECORATION, CAT_MARKER, CAT_PEOPLE}) {
    // Stops at the capped count, so the first items in page order are kept and the surplus at the
    // end is dropped.
    int left = counts[c];
    for (int i = 0; i < items && left > 0; ++i) {
      if (CategoryOf(page.items[i].kind) != c) continue;
      WriteItem(out, page.items[i]);
      --left;
    }
  }
  // Takes the uncut item count, because waypoint points are indices into the whole page list.
  WriteWaypoints(out, page, items);
  WriteGroups(out, page);
  WriteWavLists(out, page);
  WriteEvents(out, page);
  return out;
}

// Exceeded limits only add warnings to report. The result is false only when writing the file
// fails.
bool mission_ExportBinary(const MISSION& page, const char* path, REPORT* report) {
  std::vector<uint8_t> bytes = export_Build(page, report);
  return WriteThroughFileLayer(path, bytes);
}
