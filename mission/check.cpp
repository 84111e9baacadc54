// check.cpp -- the mission check. One pass over the items gathers what the later tests need
// (ids sorted, markers per waypoint list and area trigger, members per group) in buffers that
// live for the call; the lists, area triggers, groups, events and the general information are
// then tested from those tables, so the whole check is a few passes of plain loops.
//
// Each sentence has its key in section "Mission Check", a built-in English text, its kind and
// its severity; a finding names its sentence and the numbers the sentence is filled with.
#include "mission/check.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "foundation/format.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "mission/eventvocab.h"
#include "mission/itemedit.h"
#include "mission/weapons.h"

namespace {

// ==== sentences ====

enum SENTENCE : int {
  // The value of an enumerator is its row in kSentences and is what CHECK_FINDING::sentence
  // stores, so a new sentence goes at the same position in both lists. A row out of step still
  // compiles and gives the finding another sentence's kind, severity and text.
  S_UNKNOWN_TYPE,
  S_DUPLICATE_ID,
  S_BAD_ID,
  S_ITEM_LIST_RANGE,
  S_ITEM_LIST_EMPTY,
  S_MARKER_NO_LIST,
  S_ITEM_GROUP_RANGE,
  S_MARKER_AREATRIG_RANGE,
  S_OUTSIDE_TERRAIN,
  S_UNDER_WATER,
  S_SIDE,
  S_FOV,
  S_ACCURACY,
  S_PERCEPTION,
  S_PERFECTIONIST,
  S_BLINK,
  S_LAYER,
  S_MAP_SYMBOL,
  S_HEADING,
  S_OBLIQUENESS,
  S_GRENADES,
  S_DISTANCE,
  S_PLAYER_RANGE,
  S_LONE_WAYPOINT,
  S_SAME_WAYPOINT,
  S_LIST_FULL,
  S_AREA_NO_MARKERS,
  S_AREA_ONE_MARKER,
  S_AREA_FLAT,
  S_COMMANDER,
  S_EV_GROUP,
  S_EV_EVENT,
  S_EV_LIST,
  S_EV_WAYPOINT,
  S_EV_AREATRIG,
  S_EV_WAVLIST,
  S_EV_TRIGGER_COUNT,
  S_EV_ACTION_COUNT,
  S_EV_NO_TRIGGERS,
  S_EV_NO_ACTIONS,
  S_NO_TERRAIN,
  S_ITEMS_FULL,
  S_EVENTS_FULL,
  S_FOG,
  S_WIND,
  S_LONG_NAME,
  S_LONG_DESIGNER,
  S_LONG_WAV,
  S_WEAPON_PRIMARY,
  S_WEAPON_SECONDARY,
  S_WEAPON_SIDEARM,
  S_WEAPON_EXPLOSIVES,
  S_WEAPON_AUXILIARY,
  S_TERRAIN_MISSING,
  // Not a sentence: it sizes kSentences and is the upper bound check_Sentence tests before it
  // indexes the table.
  S_COUNT
};

// What a finding takes from its sentence. Add copies kind and severity into the finding;
// check_Sentence reads part, key and english later, when the text is wanted.
struct SENTENCE_DEF {
  int kind;
  int severity;
  bool part;  // starts with "%s %i": the word "trigger" or "action" and its number
  const char* key;
  const char* english;
};

constexpr int E = CHECK_ERROR, W = CHECK_WARNING;

// Rows follow the order of SENTENCE. The %i of a text are filled from the finding's args in the
// order the caller of Add lists them, so changing the order in a text means changing the call too.
// Most limits are written into the texts as digits: when a limit constant changes, its sentence
// must be changed by hand. A missing last row would compile and leave a null key.
constexpr SENTENCE_DEF kSentences[S_COUNT] = {
    {CHECK_UNKNOWN_TYPE, E, false, "UNKNOWN_TYPE", "type %i is not in the item catalogue"},
    {CHECK_DUPLICATE_ID, E, false, "DUPLICATE_ID", "id %i is also the id of item %i"},
    {CHECK_BAD_ID, E, false, "BAD_ID", "id %i is below 1"},
    {CHECK_MISSING_WAYPOINT, E, false, "ITEM_LIST_RANGE",
     "waypoint list %i is outside 1 to 127"},
    {CHECK_MISSING_WAYPOINT, E, false, "ITEM_LIST_EMPTY",
     "waypoint list %i has no waypoint markers"},
    {CHECK_MISSING_WAYPOINT, E, false, "MARKER_NO_LIST",
     "this waypoint marker belongs to no waypoint list (list %i)"},
    {CHECK_MISSING_GROUP, E, false, "ITEM_GROUP_RANGE", "group %i is outside 0 to 63"},
    {CHECK_MISSING_AREATRIG, E, false, "MARKER_AREATRIG_RANGE",
     "this area trigger marker names area trigger %i, outside 1 to 99"},
    {CHECK_OUTSIDE_TERRAIN, E, false, "OUTSIDE_TERRAIN",
     "position %i, %i lies outside the terrain (0 to 262143)"},
    {CHECK_UNDER_WATER, W, false, "UNDER_WATER",
     "this person stands %i units below the water surface"},
    {CHECK_BAD_VALUE, E, false, "BAD_SIDE", "side %i is outside 0 to 4"},
    {CHECK_BAD_VALUE, E, false, "BAD_FOV", "field of view %i is outside 0 to 360"},
    {CHECK_BAD_VALUE, E, false, "BAD_ACCURACY", "weapon accuracy %i is outside 0 to 100"},
    {CHECK_BAD_VALUE, E, false, "BAD_PERCEPTION", "perception %i is outside 0 to 100"},
    {CHECK_BAD_VALUE, E, false, "BAD_PERFECTIONIST", "perfectionist %i is outside 0 to 100"},
    {CHECK_BAD_VALUE, E, false, "BAD_BLINK", "blink group value %i is outside 0 to 126"},
    {CHECK_BAD_VALUE, E, false, "BAD_LAYER", "layer %i is outside 0 to 31"},
    {CHECK_BAD_VALUE, E, false, "BAD_MAP_SYMBOL", "map symbol %i is outside 0 to 8"},
    {CHECK_BAD_VALUE, E, false, "BAD_HEADING", "heading %i is outside 0 to 359"},
    {CHECK_BAD_VALUE, E, false, "BAD_OBLIQUENESS", "obliqueness %i is outside 0 to 100"},
    {CHECK_BAD_VALUE, E, false, "BAD_GRENADES", "grenades %i is outside 0 to 50"},
    {CHECK_BAD_VALUE, E, false, "BAD_DISTANCE", "waypoint distance %i is below 0"},
    {CHECK_PLAYER_RANGE, W, false, "PLAYER_RANGE",
     "\"no less than\" %i is above \"no more than\" %i: the item is never in the game"},
    {CHECK_LONE_WAYPOINT, W, false, "LONE_WAYPOINT", "the list has one waypoint marker only"},
    {CHECK_SAME_WAYPOINT, W, false, "SAME_WAYPOINT",
     "items %i and %i are both waypoint %i of the list"},
    {CHECK_AT_CAPACITY, E, false, "LIST_FULL",
     "the list has %i waypoint markers; only the first 64 are kept"},
    {CHECK_MISSING_CORNER, W, false, "AREA_NO_MARKERS",
     "the area trigger has a description but no corner markers"},
    {CHECK_MISSING_CORNER, E, false, "AREA_ONE_MARKER",
     "the area trigger has one corner marker only"},
    {CHECK_MISSING_CORNER, E, false, "AREA_FLAT",
     "the corner markers span no area (%i by %i units)"},
    {CHECK_BAD_COMMANDER, E, false, "COMMANDER", "the commander, id %i, is no item of the group"},
    {CHECK_MISSING_GROUP, E, true, "EVENT_GROUP", "%s %i names group %i, which holds no items"},
    {CHECK_MISSING_EVENT, E, true, "EVENT_EVENT", "%s %i names event %i, which does not exist"},
    {CHECK_MISSING_WAYPOINT, E, true, "EVENT_LIST",
     "%s %i names waypoint list %i, which has no waypoint markers"},
    {CHECK_MISSING_WAYPOINT, E, true, "EVENT_WAYPOINT",
     "%s %i names waypoint %i of list %i, which has %i waypoint markers"},
    {CHECK_MISSING_AREATRIG, E, true, "EVENT_AREATRIG",
     "%s %i names area trigger %i, which has no corner markers"},
    {CHECK_MISSING_WAVLIST, E, true, "EVENT_WAVLIST",
     "%s %i plays wav list %i, which has no sound file"},
    {CHECK_BAD_VALUE, E, false, "TRIGGER_COUNT", "the event counts %i triggers; it holds 0 to 10"},
    {CHECK_BAD_VALUE, E, false, "ACTION_COUNT", "the event counts %i actions; it holds 0 to 10"},
    {CHECK_EMPTY_EVENT, W, false, "EVENT_NO_TRIGGERS", "the event has no triggers"},
    {CHECK_EMPTY_EVENT, W, false, "EVENT_NO_ACTIONS", "the event has no actions"},
    {CHECK_NO_TERRAIN, E, false, "NO_TERRAIN", "the mission names no terrain"},
    {CHECK_AT_CAPACITY, W, false, "ITEMS_FULL",
     "the page holds %i items, the most it can hold: no item can be added"},
    {CHECK_AT_CAPACITY, W, false, "EVENTS_FULL",
     "the page holds %i events, the most it can hold: no event can be added"},
    {CHECK_BAD_VALUE, E, false, "BAD_FOG", "fog level %i is outside 0 to 7"},
    {CHECK_BAD_VALUE, E, false, "BAD_WIND", "wind speed %i is outside 0 to 45"},
    {CHECK_LONG_TEXT, E, false, "LONG_NAME",
     "the mission name has %i characters; the binary mission keeps %i"},
    {CHECK_LONG_TEXT, E, false, "LONG_DESIGNER",
     "the designer has %i characters; the binary mission keeps %i"},
    {CHECK_LONG_TEXT, E, false, "LONG_WAV",
     "the file name of wav list %i has %i characters; the binary mission keeps %i"},
    {CHECK_UNKNOWN_WEAPON, E, false, "WEAPON_PRIMARY",
     "primary weapon %i of player class %i is not in the weapon table"},
    {CHECK_UNKNOWN_WEAPON, E, false, "WEAPON_SECONDARY",
     "secondary weapon %i of player class %i is not in the weapon table"},
    {CHECK_UNKNOWN_WEAPON, E, false, "WEAPON_SIDEARM",
     "sidearm %i of player class %i is not in the weapon table"},
    {CHECK_UNKNOWN_WEAPON, E, false, "WEAPON_EXPLOSIVES",
     "explosives %i of player class %i are not in the weapon table"},
    {CHECK_UNKNOWN_WEAPON, E, false, "WEAPON_AUXILIARY",
     "auxiliary equipment %i of player class %i is not in the weapon table"},
    {CHECK_MISSING_TERRAIN, E, false, "TERRAIN_MISSING",
     "the terrain the mission names could not be read (its description, colour or elevation "
     "image is missing or damaged): the map shows none and the under-water test is left out"},
};

// Indexed by a finding's kind, so the order must be that of the CHECK_ kind constants. These words
// go into the output of check_Line.
constexpr const char* kKindNames[CHECK_KIND_COUNT] = {
    "unknown-type",    "duplicate-id",  "bad-id",          "missing-waypoint",
    "missing-group",   "missing-areatrig", "missing-event", "missing-wavlist",
    "bad-commander",   "lone-waypoint", "same-waypoint-number", "missing-corner",
    "outside-terrain", "under-water",   "bad-value",       "player-range",
    "at-capacity",     "long-text",     "unknown-weapon",  "missing-terrain",
    "empty-event",     "no-terrain",
};

constexpr const char* kSection = "Mission Check";
// Positions run from 0 to 262143. With the 256 units per cell that DepthBelowWater shifts by, this
// is 262144 / 256 = 1024 cells along a side.
constexpr int kTerrainSize = 262144;     // one terrain repeat in world units
constexpr int kBinaryNameChars = 32;     // name and designer in the binary mission
constexpr int kBinaryWavChars = 16;      // a wav list's file name in the binary mission
constexpr int kMaxSide = 4;
constexpr int kMaxFov = 360;
constexpr int kMaxPercent = 100;
constexpr int kMaxMapSymbol = 8;
constexpr int kMaxHeading = 359;      // the limits the item attributes editor takes
constexpr int kMaxObliqueness = 100;
constexpr int kMaxGrenades = 50;
constexpr int kMaxFog = 7;
constexpr int kMaxWind = 45;
// Wav lists are numbered from 0, so the last valid number is one less than this; 0 is a real list
// here, not "none" as it is for waypoint lists and groups.
constexpr int kWavListNumbers = MIS_MAX_WAVLISTS;
constexpr int kPlayerGroups = 2;         // groups 1 and 2: the blue and the red players

// ==== the pass ====

struct CHECK_PASS {
  // The count is clamped, so a negative or oversized item_count cannot lead the item loops past
  // page.items. CheckGeneral reads the unclamped value from the page.
  CHECK_PASS(const MISSION& m, CHECK_REPORT& r)
      : page(m), report(r), count(std::clamp(m.item_count, 0, MIS_MAX_ITEMS)) {}

  // Both are references: the page and the report belong to the caller and must outlive the pass.
  const MISSION& page;
  CHECK_REPORT& report;
  int count;  // items looked at

  // per waypoint list: markers and the first one
  std::array<int, MIS_MAX_WAYPOINTS> list_markers{};
  // Holds an item index, and 0 is a valid one, so it means something only where list_markers is
  // above 0. The same goes for area_first and group_first with their own counts.
  std::array<int, MIS_MAX_WAYPOINTS> list_first{};
  // per area trigger: markers, first marker, extent
  std::array<int, MIS_MAX_AREATRIGS> area_markers{};
  std::array<int, MIS_MAX_AREATRIGS> area_first{};
  // Set by an area trigger's first marker and widened by later ones; the zeros of a trigger
  // without markers are no position.
  std::array<int, MIS_MAX_AREATRIGS> min_x{}, max_x{}, min_y{}, max_y{};
  // per group: members and the first one
  std::array<int, MIS_MAX_GROUPS> members{};
  // The lowest item index in the group, because the pass visits items in index order.
  std::array<int, MIS_MAX_GROUPS> group_first{};
  // (id, index) of every item, sorted by id
  std::vector<std::pair<int, int>> ids;
  // (list, wpnumber, index) of every waypoint marker, sorted
  struct MARKER {
    int list, number, index;
  };
  // Filled by CheckItems in item order and sorted by CheckLists; only markers with a valid list
  // number get in.
  std::vector<MARKER> markers;

  // Records one finding. The severity counters go up before the size test, so errors and warnings
  // also count findings that are not stored. With the report full, one more error raises errors
  // and dropped by 1 each while findings keeps its size.
  void Add(int sentence, int place, int number, int item, std::initializer_list<int> args) {
    const SENTENCE_DEF& s = kSentences[sentence];
    if (s.severity == CHECK_ERROR)
      ++report.errors;
    else
      ++report.warnings;
    if (static_cast<int>(report.findings.size()) >= CHECK_MAX_FINDINGS) {
      ++report.dropped;
      return;
    }
    // Zeroed first, so args the caller does not give are 0; check_Sentence hands four of them to
    // the formatter whatever the sentence uses.
    CHECK_FINDING f{};
    f.severity = s.severity;
    f.kind = s.kind;
    f.sentence = sentence;
    f.place = place;
    f.number = number;
    f.item = item;
    int k = 0;
    // Values beyond CHECK_ARGS are left out without notice, so a sentence must not need more than
    // that.
    for (int a : args)
      if (k < CHECK_ARGS) f.args[k++] = a;
    report.findings.push_back(f);
  }
  // For a finding about an item the place number and the item are the same index.
  void AddItem(int sentence, int index, std::initializer_list<int> args) {
    Add(sentence, CHECK_AT_ITEM, index, index, args);
  }
};

// Both limits belong to the allowed range: Outside(127, 1, 127) is false, Outside(128, 1, 127) is
// true. Several callers rely on it as the guard before a value is used as an array index.
bool Outside(int v, int lo, int hi) { return v < lo || v > hi; }

// The water surface and cell test of the map view: a cell is under water when byte 1 of its
// elevation is at most the water byte (0: no water). Returns how far below the surface, in
// world units, a point z above the ground of the item's cell is; 0 or less when it is not.
int DepthBelowWater(const MISSION& page, const uint32_t* elevation, const MIS_ITEM& item) {
  // The mission's own water level counts only when its attribute bit is set; otherwise the
  // terrain's height is used.
  const int water = page.info.attrib & MIS_ATTR_WATER_LEVEL ? page.info.water_level
                                                            : page.info.terrain_water_height;
  // Only the low byte takes part, to match the single elevation byte it is compared with below.
  const uint32_t w = static_cast<uint32_t>(water) & 0xFF;
  if (w == 0) return 0;
  // Masking wraps a coordinate round the plane, which works only while TERRAIN_SIZE is a power of
  // two.
  constexpr int kMask = TERRAIN_SIZE - 1;
  const int col = (item.position.x >> 8) & kMask;
  // Rows run against y, hence the minus. For y = 300 the shift gives 1, and -1 masked is
  // TERRAIN_SIZE - 1, the last row; y = 0 to 255 falls in row 0.
  const int row = static_cast<int>(-(static_cast<int64_t>(item.position.y >> 8))) & kMask;
  const uint32_t e = elevation[row * TERRAIN_SIZE + col];
  // Equal bytes still count as water, though the low byte may lift the ground above the surface.
  // With w = 10 and e = 0x0AFF the surface is 1280 and the ground 1407, so the result is negative
  // and no finding follows.
  if (((e >> 8) & 0xFF) > w) return 0;
  // Heights of the map: an elevation value e is e / 2 world units above zero.
  const int surface = static_cast<int>(w << 7);
  // Both heights are on the same scale: the water byte stands for the elevation w * 256, halved to
  // w << 7. For w = 10, e = 1024 and z = 0 this gives 1280 - 512 - 0 = 768 units below the
  // surface.
  const int ground = static_cast<int>(e >> 1);
  return surface - ground - item.position.z;
}

// The depth must be above this to be reported: 256 passes, 257 gives a warning.
constexpr int kWadeDepth = 256;  // one metre of water is waded through, deeper is not

// Tests each item by itself and fills the tables of the pass. CheckLists, CheckGroups and
// CheckEvents read those tables, so this has to run before them. Findings that depend on other
// items (duplicate ids, empty waypoint lists) wait until the first loop has seen them all.
void CheckItems(CHECK_PASS& p) {
  const MISSION& page = p.page;
  // May be null when there is no elevation to read; the under-water test is then skipped and the
  // other tests still run.
  const uint32_t* elevation = mission_ElevationPlane(page);
  p.ids.reserve(static_cast<size_t>(p.count));
  for (int i = 0; i < p.count; ++i) {
    const MIS_ITEM& it = page.items[i];
    // Ids below 1 are stored too, so the table has one entry per item; the duplicate test leaves
    // them out later.
    p.ids.emplace_back(it.id, i);
    // Index 0 is the catalogue's answer for a type it does not have.
    if (items_IndexById(it.type_id) == 0) p.AddItem(S_UNKNOWN_TYPE, i, {it.type_id});
    if (it.id < 1) p.AddItem(S_BAD_ID, i, {it.id});

    // The type decides what two fields mean. In a waypoint marker waypoint_id is the list it
    // belongs to; in other items it is a list they refer to, with 0 for none. In an area trigger
    // marker wpnumber is the number of the area trigger.
    const bool wp_marker = it.type_id == ITEM_TYPE_WAYPOINT_MARKER;
    const bool area_marker = it.type_id == ITEM_TYPE_AREA_TRIGGER_MARKER;
    if (wp_marker) {
      // A marker must belong to a list, so 0 is an error here, while the branch for other items
      // lets 0 pass. The test also keeps bad numbers from indexing the tables.
      if (Outside(it.waypoint_id, 1, MIS_MAX_WAYPOINTS - 1)) {
        p.AddItem(S_MARKER_NO_LIST, i, {it.waypoint_id});
      } else {
        // The count is compared before it goes up, so only the first marker of a list sets
        // list_first.
        if (p.list_markers[it.waypoint_id]++ == 0) p.list_first[it.waypoint_id] = i;
        p.markers.push_back({it.waypoint_id, it.wpnumber, i});
      }
    } else if (it.waypoint_id != 0 && Outside(it.waypoint_id, 1, MIS_MAX_WAYPOINTS - 1)) {
      p.AddItem(S_ITEM_LIST_RANGE, i, {it.waypoint_id});
    }
    if (area_marker) {
      const int n = it.wpnumber;
      if (Outside(n, 1, MIS_MAX_AREATRIGS - 1)) {
        p.AddItem(S_MARKER_AREATRIG_RANGE, i, {n});
      } else if (p.area_markers[n]++ == 0) {
        p.area_first[n] = i;
        // The first corner starts the extent at its own position rather than at zero, which would
        // stretch the area to the terrain's origin. Corners at x = 1000 and x = 1600 end as min
        // 1000 and max 1600, a width of 600.
        p.min_x[n] = p.max_x[n] = it.position.x;
        p.min_y[n] = p.max_y[n] = it.position.y;
      } else {
        p.min_x[n] = std::min(p.min_x[n], it.position.x);
        p.max_x[n] = std::max(p.max_x[n], it.position.x);
        p.min_y[n] = std::min(p.min_y[n], it.position.y);
        p.max_y[n] = std::max(p.max_y[n], it.position.y);
      }
    }
    // The range test comes first because group_id indexes members. The next condition also does
    // the counting: it adds every item of a non-zero group, and the first one sets group_first.
    // Group 0 means no group and is not counted.
    if (Outside(it.group_id, 0, MIS_MAX_GROUPS - 1)) {
      p.AddItem(S_ITEM_GROUP_RANGE, i, {it.group_id});
    } else if (it.group_id != 0 && p.members[it.group_id]++ == 0) {
      p.group_first[it.group_id] = i;
    }

    // An item off the terrain gets this finding and no water test, as the lookup would wrap it
    // onto some other cell. Only persons are tested for depth.
    if (Outside(it.position.x, 0, kTerrainSize - 1) || Outside(it.position.y, 0, kTerrainSize - 1))
      p.AddItem(S_OUTSIDE_TERRAIN, i, {it.position.x, it.position.y});
    else if (elevation && it.kind == ITEM_KIND_PERSON)
      if (int depth = DepthBelowWater(page, elevation, it); depth > kWadeDepth)
        p.AddItem(S_UNDER_WATER, i, {depth});

    if (Outside(it.team, 0, kMaxSide)) p.AddItem(S_SIDE, i, {it.team});
    if (Outside(it.fov, 0, kMaxFov)) p.AddItem(S_FOV, i, {it.fov});
    if (Outside(it.waccuracy, 0, kMaxPercent)) p.AddItem(S_ACCURACY, i, {it.waccuracy});
    if (Outside(it.perception, 0, kMaxPercent)) p.AddItem(S_PERCEPTION, i, {it.perception});
    if (Outside(it.perfectionist, 0, kMaxPercent))
      p.AddItem(S_PERFECTIONIST, i, {it.perfectionist});
    // The four fields are tested one by one, so one item can give up to four of these findings.
    for (int b : {it.blink_parent_a, it.blink_parent_b, it.blink_group_a, it.blink_group_b})
      if (Outside(b, 0, EDIT_BLINK_GROUPS - 1)) p.AddItem(S_BLINK, i, {b});
    if (Outside(it.layer, 0, MIS_MAX_LAYERS - 1)) p.AddItem(S_LAYER, i, {it.layer});
    if (Outside(it.map_symbol, 0, kMaxMapSymbol)) p.AddItem(S_MAP_SYMBOL, i, {it.map_symbol});
    if (Outside(it.facing, 0, kMaxHeading)) p.AddItem(S_HEADING, i, {it.facing});
    if (Outside(it.obliqueness, 0, kMaxObliqueness))
      p.AddItem(S_OBLIQUENESS, i, {it.obliqueness});
    if (Outside(it.grenades, 0, kMaxGrenades)) p.AddItem(S_GRENADES, i, {it.grenades});
    if (it.wpdistance < 0) p.AddItem(S_DISTANCE, i, {it.wpdistance});
    // A limit of 0 or less counts as not set, so both must be positive to conflict: 5 and 3 is
    // reported, while 5 and 0 or 3 and 3 are not.
    if (it.nolessthan > 0 && it.nomorethan > 0 && it.nolessthan > it.nomorethan)
      p.AddItem(S_PLAYER_RANGE, i, {it.nolessthan, it.nomorethan});
  }

  // The second and later items of an id name the first.
  std::sort(p.ids.begin(), p.ids.end());
  // Sorting put equal ids side by side with the lowest index first. For each entry the inner loop
  // walks back to the start of its run, so if items 2, 5 and 9 share id 40, items 5 and 9 are
  // reported and both name item 2. When the entry before has another id, first stays at k - 1 and
  // the comparison fails. Ids below 1 already have their own finding.
  for (size_t k = 1; k < p.ids.size(); ++k) {
    size_t first = k - 1;
    while (first > 0 && p.ids[first - 1].first == p.ids[k].first) --first;
    if (p.ids[k].first == p.ids[first].first && p.ids[k].first >= 1)
      p.AddItem(S_DUPLICATE_ID, p.ids[k].second, {p.ids[k].first, p.ids[first].second});
  }
  // Items that name a waypoint list need its markers, so they are tested after the pass.
  for (int i = 0; i < p.count; ++i) {
    const MIS_ITEM& it = page.items[i];
    if (it.type_id == ITEM_TYPE_WAYPOINT_MARKER || it.type_id == ITEM_TYPE_AREA_TRIGGER_MARKER)
      continue;
    // Numbers out of range were reported in the first loop and 0 names no list, so both are passed
    // over; the range test must stay in front of the array access.
    if (!Outside(it.waypoint_id, 1, MIS_MAX_WAYPOINTS - 1) && p.list_markers[it.waypoint_id] == 0)
      p.AddItem(S_ITEM_LIST_EMPTY, i, {it.waypoint_id});
  }
}

void CheckLists(CHECK_PASS& p) {
  // Brings markers with the same list and number together, which the neighbour comparison below
  // depends on. The index as last key keeps the order of findings the same from run to run.
  std::sort(p.markers.begin(), p.markers.end(), [](const auto& a, const auto& b) {
    return a.list != b.list ? a.list < b.list
                            : a.number != b.number ? a.number < b.number : a.index < b.index;
  });
  for (size_t k = 1; k < p.markers.size(); ++k) {
    const auto& a = p.markers[k - 1];
    const auto& b = p.markers[k];
    // Only neighbours are compared, so three markers with one number give two findings: items 3, 7
    // and 9 are reported as 3 and 7, then 7 and 9. The finding points at the later item.
    if (a.list == b.list && a.number == b.number)
      p.Add(S_SAME_WAYPOINT, CHECK_AT_WAYPOINT, b.list, b.index, {a.index, b.index, b.number});
  }
  // Starts at 1, since number 0 stands for no list. A list without markers is silent here; items
  // and events that name it are reported where they do so.
  for (int n = 1; n < MIS_MAX_WAYPOINTS; ++n) {
    if (p.list_markers[n] == 1)
      p.Add(S_LONE_WAYPOINT, CHECK_AT_WAYPOINT, n, p.list_first[n], {});
    if (p.list_markers[n] > MIS_MAX_WAYPOINT_POINTS)
      p.Add(S_LIST_FULL, CHECK_AT_WAYPOINT, n, p.list_first[n], {p.list_markers[n]});
  }
  for (int n = 1; n < MIS_MAX_AREATRIGS; ++n) {
    // An area trigger with neither markers nor description is simply unused and gives nothing. Two
    // or more markers must differ in both x and y: corners at (100, 50) and (100, 650) are
    // reported as 0 by 600 units.
    const int m = p.area_markers[n];
    if (m == 0 && p.page.area_triggers[n].description[0])
      p.Add(S_AREA_NO_MARKERS, CHECK_AT_AREATRIG, n, -1, {});
    else if (m == 1)
      p.Add(S_AREA_ONE_MARKER, CHECK_AT_AREATRIG, n, p.area_first[n], {});
    else if (m > 1 && (p.min_x[n] == p.max_x[n] || p.min_y[n] == p.max_y[n]))
      p.Add(S_AREA_FLAT, CHECK_AT_AREATRIG, n, p.area_first[n],
            {p.max_x[n] - p.min_x[n], p.max_y[n] - p.min_y[n]});
  }
}

// The index of the item with this id, or -1.
int ItemWithId(const CHECK_PASS& p, int id) {
  // Needs p.ids sorted, as CheckItems leaves it. No index is below 0, so (id, -1) sorts before
  // every pair with that id and the search lands on the lowest index when several items share it.
  auto it = std::lower_bound(p.ids.begin(), p.ids.end(), std::make_pair(id, -1));
  return it != p.ids.end() && it->first == id ? it->second : -1;
}

// A commander is stored as an item id, not an index, so it is looked up first; 0 means the group
// has none. Group 0 is no group and is skipped.
void CheckGroups(CHECK_PASS& p) {
  for (int g = 1; g < MIS_MAX_GROUPS; ++g) {
    const int commander = p.page.groups[g].commander;
    if (commander == 0) continue;
    const int index = ItemWithId(p, commander);
    // The test for -1 must come first, as index is used on page.items right after it. The finding
    // points at the group's first member, or at no item when the group is empty.
    if (index < 0 || p.page.items[index].group_id != g)
      p.Add(S_COMMANDER, CHECK_AT_GROUP, g, p.members[g] ? p.group_first[g] : -1, {commander});
  }
}

// One variable of a trigger or action that names something: tested by its pick list.
// part is 2 * slot for a trigger, 2 * slot + 1 for an action; var is the variable 0 ... 3.
void CheckReference(CHECK_PASS& p, int event, int part, int var, EVENT_PICK_LIST list,
                    const int* values) {
  // The stored number alone does not tell what it refers to; the pick list passed in decides which
  // table it is tested against.
  const int v = values[EVENT_VALUE_VAR1 + var];
  switch (list) {
    case EVENT_PICK_GROUPS:
      // groups 1 and 2 hold the blue and the red players, who are not items of the page
      if (v != 0 && (Outside(v, 1, MIS_MAX_GROUPS - 1) || (v > kPlayerGroups && p.members[v] == 0)))
        p.Add(S_EV_GROUP, CHECK_AT_EVENT, event, -1, {part, v});
      break;
    case EVENT_PICK_EVENTS:
      // Events count from 0, so unlike the other references 0 is not "none" but the first event.
      // With 3 events, 0 to 2 pass and 3 is reported.
      if (Outside(v, 0, p.page.event_count - 1))
        p.Add(S_EV_EVENT, CHECK_AT_EVENT, event, -1, {part, v});
      break;
    case EVENT_PICK_WAYPOINT_LISTS:
      if (v != 0 && (Outside(v, 1, MIS_MAX_WAYPOINTS - 1) || p.list_markers[v] == 0))
        p.Add(S_EV_LIST, CHECK_AT_EVENT, event, -1, {part, v});
      break;
    case EVENT_PICK_WAYPOINT_NUMBERS: {
      // the list is the variable before the number
      const int list_number = var > 0 ? values[EVENT_VALUE_VAR1 + var - 1] : 0;
      if (v == 0 || Outside(list_number, 1, MIS_MAX_WAYPOINTS - 1)) break;
      // The number is held against how many markers the list has, not against their wpnumber
      // values. Waypoint 5 of a list with 4 markers is reported; a list with no markers is passed
      // over here.
      const int markers = p.list_markers[list_number];
      if (markers > 0 && v > markers)
        p.Add(S_EV_WAYPOINT, CHECK_AT_EVENT, event, -1, {part, v, list_number, markers});
      break;
    }
    case EVENT_PICK_AREA_TRIGGERS:
      if (v != 0 && (Outside(v, 1, MIS_MAX_AREATRIGS - 1) || p.area_markers[v] == 0))
        p.Add(S_EV_AREATRIG, CHECK_AT_EVENT, event, -1, {part, v});
      break;
    // Variables with any other pick list are not tested here, wav lists among them; CheckEvents
    // does those itself.
    default: break;
  }
}

// Tests the counts of each event, then the references of its triggers and actions. It relies on
// list_markers, area_markers and members being complete.
void CheckEvents(CHECK_PASS& p) {
  const MISSION& page = p.page;
  const int events = std::clamp(page.event_count, 0, MIS_MAX_EVENTS);
  for (int e = 0; e < events; ++e) {
    const MIS_EVENT& ev = page.events[e];
    if (Outside(ev.trigger_count, 0, MIS_MAX_TRIGGERS))
      p.Add(S_EV_TRIGGER_COUNT, CHECK_AT_EVENT, e, -1, {ev.trigger_count});
    if (Outside(ev.action_count, 0, MIS_MAX_ACTIONS))
      p.Add(S_EV_ACTION_COUNT, CHECK_AT_EVENT, e, -1, {ev.action_count});
    // Compares with exactly 0, so a negative count gives the count finding alone.
    if (ev.trigger_count == 0) p.Add(S_EV_NO_TRIGGERS, CHECK_AT_EVENT, e, -1, {});
    if (ev.action_count == 0) p.Add(S_EV_NO_ACTIONS, CHECK_AT_EVENT, e, -1, {});
    // The raw count has been reported above; clamping keeps the loop inside the array. A count of
    // 12 gives one finding, and the 10 slots that exist are still checked.
    const int triggers = std::clamp(ev.trigger_count, 0, MIS_MAX_TRIGGERS);
    for (int t = 0; t < triggers; ++t) {
      const int* v = ev.triggers[t].values;
      // Class and condition together settle what each variable holds, so the pick lists must be
      // fetched anew for every trigger.
      const EVENT_VAR_SLOTS s = event_TriggerSlots(v[EVENT_VALUE_CLASS], v[EVENT_VALUE_CONDITION]);
      for (int k = 0; k < EVENT_VAR_COUNT; ++k)
        CheckReference(p, e, 2 * t, k, s.slots[k].list, v);
    }
    const int actions = std::clamp(ev.action_count, 0, MIS_MAX_ACTIONS);
    for (int a = 0; a < actions; ++a) {
      const int* v = ev.actions[a].values;
      const EVENT_VAR_SLOTS s = event_ActionSlots(v[EVENT_VALUE_CLASS], v[EVENT_VALUE_CONDITION]);
      for (int k = 0; k < EVENT_VAR_COUNT; ++k)
        CheckReference(p, e, 2 * a + 1, k, s.slots[k].list, v);
      if (v[EVENT_VALUE_CLASS] == 7) {  // PLAY_WAVLIST: variable 1 is the wav list
        // An unused list has an empty file name. The range test comes first because w indexes
        // wav_lists, and the part number 2 * a + 1 marks the finding as an action's.
        const int w = v[EVENT_VALUE_VAR1];
        if (Outside(w, 0, kWavListNumbers - 1) || !page.wav_lists[w].file_name[0])
          p.Add(S_EV_WAVLIST, CHECK_AT_EVENT, e, -1, {2 * a + 1, w});
      }
    }
  }
}

// Tests the mission's general information and its capacity. It uses none of the tables of the
// pass, so its place in the order matters only for where its findings appear in the report.
void CheckGeneral(CHECK_PASS& p) {
  const MISSION& page = p.page;
  const MIS_INFO& info = page.info;
  // An empty name gives this finding and a name without planes gives S_TERRAIN_MISSING further
  // down, so a mission never gets both.
  if (!info.terrain[0]) p.Add(S_NO_TERRAIN, CHECK_AT_GENERAL, 0, -1, {});
  if (page.item_count >= MIS_MAX_ITEMS)
    p.Add(S_ITEMS_FULL, CHECK_AT_GENERAL, 0, -1, {page.item_count});
  if (page.event_count >= MIS_MAX_EVENTS)
    p.Add(S_EVENTS_FULL, CHECK_AT_GENERAL, 0, -1, {page.event_count});
  if (Outside(info.fog_level, 0, kMaxFog)) p.Add(S_FOG, CHECK_AT_GENERAL, 0, -1, {info.fog_level});
  // a terrain named but not there: its .trn or the images of its planes could not be read
  if (info.terrain[0] != '\0' && (!page.terrain.color || !page.terrain.elevation))
    p.Add(S_TERRAIN_MISSING, CHECK_AT_GENERAL, 0, -1, {});
  if (Outside(info.wind_speed, 0, kMaxWind))
    p.Add(S_WIND, CHECK_AT_GENERAL, 0, -1, {info.wind_speed});
  // The length is bounded by the field's size, so a name that fills its field without a terminator
  // is not read past the end. 32 characters pass, 33 are reported.
  const int name = static_cast<int>(strnlen(info.name, sizeof info.name));
  if (name > kBinaryNameChars)
    p.Add(S_LONG_NAME, CHECK_AT_GENERAL, 0, -1, {name, kBinaryNameChars});
  const int designer = static_cast<int>(strnlen(info.designer, sizeof info.designer));
  if (designer > kBinaryNameChars)
    p.Add(S_LONG_DESIGNER, CHECK_AT_GENERAL, 0, -1, {designer, kBinaryNameChars});
  // The finding is placed under the general information, so the list number travels in args to let
  // the sentence name it.
  for (int w = 0; w < MIS_MAX_WAVLISTS; ++w) {
    const int n = static_cast<int>(strnlen(page.wav_lists[w].file_name, MIS_WAV_FILE_SIZE));
    if (n > kBinaryWavChars) p.Add(S_LONG_WAV, CHECK_AT_GENERAL, 0, -1, {w, n, kBinaryWavChars});
  }
  // Ties each loadout array to the weapons allowed in it and to its sentence, so one loop serves
  // all the slots; a further slot needs a row here and a sentence of its own.
  const struct {
    const int* values;
    std::span<const WEAPON_CHOICE> choices;
    int sentence;
  } slots[] = {
      {info.loadout_primary, WEAPONS_PRIMARY, S_WEAPON_PRIMARY},
      {info.loadout_secondary, WEAPONS_SECONDARY, S_WEAPON_SECONDARY},
      {info.loadout_sidearm, WEAPONS_SIDEARM, S_WEAPON_SIDEARM},
      {info.loadout_explosives, WEAPONS_EXPLOSIVES, S_WEAPON_EXPLOSIVES},
      {info.loadout_auxiliary, WEAPONS_AUXILIARY, S_WEAPON_AUXILIARY},
  };
  for (int c = 0; c < MIS_LOADOUT_CLASSES; ++c)
    for (const auto& s : slots)
      if (!weapons_Offers(s.choices, s.values[c]))
        p.Add(s.sentence, CHECK_AT_GENERAL, 0, -1, {s.values[c], c});
}

}  // namespace

// Fills the report anew, so one report can be used for repeated checks. CheckItems must come
// before the three calls that follow it, because they read its tables. The order of the calls is
// also the order of the findings, and once the report is full it is the later ones that are
// dropped.
void check_Mission(const MISSION& page, CHECK_REPORT& report) {
  report.findings.clear();
  report.dropped = report.errors = report.warnings = 0;
  CHECK_PASS p(page, report);
  CheckGeneral(p);
  CheckItems(p);
  CheckLists(p);
  CheckGroups(p);
  CheckEvents(p);
}

// Anything other than CHECK_ERROR reads as a warning.
const char* check_SeverityName(int severity) {
  return severity == CHECK_ERROR ? "error" : "warning";
}

const char* check_KindName(int kind) {
  return kind >= 0 && kind < CHECK_KIND_COUNT ? kKindNames[kind] : "?";
}

// Looks up the id or event name when called, not when the finding was made. The page should
// therefore be the one that was checked, in the same state, or the index may point at another
// item.
std::string check_Where(const MISSION& page, const CHECK_FINDING& f) {
  switch (f.place) {
    case CHECK_AT_ITEM: {
      // Bounded by the array's size rather than item_count: an index outside the array shows id 0.
      const int id = f.number >= 0 && f.number < MIS_MAX_ITEMS ? page.items[f.number].id : 0;
      return fmt_String("item %i (id %i)", {f.number, id});
    }
    case CHECK_AT_EVENT: {
      const char* name = "";
      if (f.number >= 0 && f.number < MIS_MAX_EVENTS) name = page.events[f.number].name;
      // The view ends at the terminator or at the field's size, whichever comes first.
      std::string_view shown(name, strnlen(name, MIS_EVENT_NAME_SIZE));
      return fmt_String("event %i \"%s\"", {f.number, shown});
    }
    case CHECK_AT_WAYPOINT: return fmt_String("waypoint %i", {f.number});
    case CHECK_AT_AREATRIG: return fmt_String("areatrig %i", {f.number});
    case CHECK_AT_GROUP: return fmt_String("group %i", {f.number});
    default: return "general";
  }
}

// Builds the text from the stored sentence number and args, so a finding stays small and takes its
// wording from the text table at the time of the call. A number outside the table gives an empty
// string.
std::string check_Sentence(const CHECK_FINDING& f) {
  if (f.sentence < 0 || f.sentence >= S_COUNT) return "";
  const SENTENCE_DEF& s = kSentences[f.sentence];
  // A text from the table replaces the English one but is filled from the same arguments, so it
  // must keep the placeholders in the same order.
  const char* format = text_GetOr(kSection, s.key, s.english);
  const int* a = f.args;
  if (!s.part) return fmt_String(format, {a[0], a[1], a[2], a[3]});
  // args[0] is 2 * slot for a trigger, 2 * slot + 1 for an action (slots counted from 0)
  const char* word = (a[0] & 1) ? text_GetOr(kSection, "ACTION_WORD", "action")
                                : text_GetOr(kSection, "TRIGGER_WORD", "trigger");
  // Slots are shown counted from 1: a[0] = 4 is even and becomes "trigger 3", a[0] = 5 is odd and
  // becomes "action 3". The word takes the %s, and the remaining args follow the number.
  return fmt_String(format, {word, a[0] / 2 + 1, a[1], a[2], a[3]});
}

// One finding as four fields separated by tabs: severity, kind, place and sentence. No line end is
// added.
std::string check_Line(const MISSION& page, const CHECK_FINDING& f) {
  return std::string(check_SeverityName(f.severity)) + '\t' + check_KindName(f.kind) + '\t' +
         check_Where(page, f) + '\t' + check_Sentence(f);
}
