// mission.h -- the MISSION record of one page (general information, terrain, items, selection,
// waypoint lists, groups, events, wav lists, layers, area triggers, wind, briefing) with its
// fixed capacities, the four program-wide records, a new mission's defaults and the derived tables.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "gamedata/terrain.h"

// ==== capacities ====

// The game's limit of items per page. Only the scaling benchmark's own build raises it
// (bench/CMakeLists.txt), to see how the costs grow beyond it.
#ifndef MD_ITEM_LIMIT
#define MD_ITEM_LIMIT 5000
#endif
constexpr int MIS_MAX_ITEMS = MD_ITEM_LIMIT;  // items and selection entries per page
constexpr int MIS_MAX_WAYPOINTS = 128;       // waypoint lists, numbers 1 ... 127 used
constexpr int MIS_MAX_WAYPOINT_POINTS = 64;  // markers kept per waypoint list
constexpr int MIS_MAX_GROUPS = 64;           // groups, numbers 1 ... 63 used
constexpr int MIS_MAX_EVENTS = 256;          // events, numbers 0 ... 255
constexpr int MIS_MAX_TRIGGERS = 10;         // triggers per event
constexpr int MIS_MAX_ACTIONS = 10;          // actions per event
constexpr int MIS_EVENT_VALUES = 8;          // integers of one trigger or action
constexpr int MIS_MAX_WAVLISTS = 32;         // wav lists, numbers 0 ... 31
constexpr int MIS_MAX_LAYERS = 32;           // layers, numbers 0 ... 31
constexpr int MIS_MAX_AREATRIGS = 100;       // area triggers, numbers 1 ... 99 used
constexpr int MIS_LOADOUT_CLASSES = 5;       // player classes 0 ... 4
constexpr int MIS_WP_NAMES = 8;              // player waypoints 1 ... 8 per team
constexpr int MIS_SUBGOALS = 4;              // win and lose sub goals
constexpr int8_t MIS_SUBGOAL_NONE = -1;      // a sub goal slot that holds no condition

// Sizes of the fixed strings, the terminating NUL included.
constexpr int MIS_NAME_SIZE = 80;        // name, designer
constexpr int MIS_PATH_SIZE = 256;       // file_path
constexpr int MIS_FILE_NAME_SIZE = 16;   // terrain, cnv_file, tt_file
constexpr int MIS_DESC_SIZE = 256;       // descriptions of lists, groups, layers, triggers
constexpr int MIS_EVENT_NAME_SIZE = 64;  // event name
constexpr int MIS_WAV_FILE_SIZE = 40;    // wav list file name
constexpr int MIS_WIND_NAME_SIZE = 24;   // wind segment name
constexpr int MIS_BRIEFING_SIZE = 256;   // briefing, lines separated by '\n'

// ==== general information ====

// Bits of MIS_INFO::attrib.
enum MIS_INFO_ATTRIB : uint32_t {
  MIS_ATTR_WATER_LEVEL = 0x00000001u,  // override the terrain's water level with water_level
  MIS_ATTR_FOG_LEVEL = 0x00000002u,    // override the fog level with fog_level
  MIS_ATTR_FOG_COLOR = 0x00000004u,    // override the fog colour with fog_color
  MIS_ATTR_WEATHER = 0x00000008u,      // override the weather with weather_type
  MIS_ATTR_NO_VOXELS = 0x00000010u,
  MIS_ATTR_NIGHT = 0x00100000u,
  MIS_ATTR_NO_SHADOWS = 0x00200000u,
  MIS_ATTR_MAP_ATTACK_DEFEND = 0x00800000u,
  MIS_ATTR_MAP_COOPERATIVE = 0x01000000u,
  MIS_ATTR_MAP_DEATHMATCH = 0x02000000u,
  MIS_ATTR_MAP_KING_OF_THE_HILL = 0x04000000u,
  MIS_ATTR_MAP_FLAGBALL = 0x08000000u,
  MIS_ATTR_MAP_CAPTURE_THE_FLAG = 0x10000000u,
  MIS_ATTR_MAP_TEAM_DEATHMATCH = 0x20000000u,
  MIS_ATTR_MAP_TEAM_KING_OF_THE_HILL = 0x40000000u,
  MIS_ATTR_MAP_SEARCH_AND_DESTROY = 0x80000000u,
};

struct MIS_INFO {
  char name[MIS_NAME_SIZE];
  char designer[MIS_NAME_SIZE];
  char file_path[MIS_PATH_SIZE];     // last opened or saved metafile; not stored in the file
  char terrain[MIS_FILE_NAME_SIZE];  // base name of the .trn description; empty = no terrain
  char cnv_file[MIS_FILE_NAME_SIZE];
  char tt_file[MIS_FILE_NAME_SIZE];
  int terrain_color;
  uint32_t attrib;         // MIS_INFO_ATTRIB bits
  uint32_t visible_if;     // bit n (1 ... 30): campaign variable n is visible
  uint32_t notvisible_if;  // kept and written unchanged
  int arty;
  int water_level;
  int fog_level;       // 0 ... 7
  uint32_t fog_color;  // 0xRRGGBB
  int weather_type;
  int sunset;  // id of a sun setting
  int loadout_sidearm[MIS_LOADOUT_CLASSES];
  int loadout_primary[MIS_LOADOUT_CLASSES];
  int loadout_secondary[MIS_LOADOUT_CLASSES];
  int loadout_explosives[MIS_LOADOUT_CLASSES];
  int loadout_auxiliary[MIS_LOADOUT_CLASSES];
  int teammate_primary;
  int teammate_secondary;
  int wind_speed;          // km/h, 0 ... 45
  int wind_direction;      // degrees
  uint32_t hidden_layers;  // bit n: layer n hidden in the map view; not stored in the file
  int default_layer;       // layer of new items, always visible; not stored in the file
  int lowest_elev;
  int terrain_water_height;         // set by the terrain load
  int wp_names_blue[MIS_WP_NAMES];  // n of "STRWPNAME%0.3i" per blue player waypoint
  int wp_names_red[MIS_WP_NAMES];
};

// ==== items ====

struct MIS_POSITION {
  int x;  // east, 1/256 m
  int y;  // north
  int z;  // height above the ground
};

struct MIS_ITEM {
  int type_id;  // catalogue id (ITEM_DEF::id)
  int id;       // unique within the mission, 1 or more
  int kind;     // ITEM_KIND of the type, copied at load and insert
  MIS_POSITION position;
  int facing;  // heading in degrees
  int pitch;
  int team;        // 0 neutral, 1 good, 2 evil, 3 yellow, 4 violet
  int map_symbol;  // 0 none, circle, filled circle, diamond, cross, person, box, circle-x, triangle
  int bmsi_attributes;
  int nolessthan;
  int nomorethan;
  int name_index;  // n of "STRNAME%0.3i"
  int weapon_type;
  int sweapon_type;
  int group_id;     // 0 ... 63, 0 = none
  int waypoint_id;  // 0 ... 127, 0 = none
  int wpnumber;     // waypoint order; area trigger number for area trigger markers
  int wpdistance;   // circle radius in metres for circle markers
  int fov;
  int alert_state;
  int obliqueness;
  int movetimer;
  int crouchtimer;
  int shoottimer;
  int attention;
  int advancetimer;
  int waccuracy;      // percent
  int perception;     // percent
  int perfectionist;  // percent
  int edistances[2];
  int8_t blink_parent_a;
  int8_t blink_parent_b;
  int8_t blink_group_a;
  int8_t blink_group_b;
  int8_t grenades;
  int8_t wpgoal[4];
  int attributes;  // carried through the metafile unchanged
  int def_index;   // catalogue index of type_id, 0 when unknown; derived, never stored
  int hidden;      // 1 = hidden by the hide commands; never stored
  int layer;       // 0 ... 31
  int group_rel;
  int ttoolindex;
};

// ==== waypoint lists, groups ====

struct MIS_WAYPOINT {
  char description[MIS_DESC_SIZE];
  int attrib;                           // old metafile key: noloop
  int color;                            // index into the named colour table
  int point_count;                      // derived: markers in the list, at most 64
  int points[MIS_MAX_WAYPOINT_POINTS];  // derived: their item indices, ordered by wpnumber
};

struct MIS_GROUP {
  char description[MIS_DESC_SIZE];
  int attrib;
  int color;
  int commander;
  int member_count;  // derived: items whose group_id is this group
};

// ==== events ====

// One trigger: value 0 logic flags, 1 class, 2 group condition, 3 ... 6 variables, 7 unused.
struct MIS_TRIGGER {
  int values[MIS_EVENT_VALUES];
};

// One action: value 0 unused, 1 type, 2 AI sub-type, 3 ... 6 variables, 7 unused.
struct MIS_ACTION {
  int values[MIS_EVENT_VALUES];
};

struct MIS_EVENT {
  char name[MIS_EVENT_NAME_SIZE];
  int attrib;
  int reset_value;
  int delay_value;
  int trigger_count;                       // 0 ... 10
  int action_count;                        // 0 ... 10
  MIS_TRIGGER triggers[MIS_MAX_TRIGGERS];  // slots beyond the count are all zero
  MIS_ACTION actions[MIS_MAX_ACTIONS];
};

// ==== wav lists, layers, area triggers, wind ====

struct MIS_WAVLIST {
  char description[MIS_DESC_SIZE];
  char file_name[MIS_WAV_FILE_SIZE];
};

struct MIS_LAYER {
  char description[MIS_DESC_SIZE];
  int color;  // index into the named colour table
};

// An area trigger is the rectangle spanned by its markers (left min_x, top max_y).
struct MIS_AREATRIG {
  char description[MIS_DESC_SIZE];
  int attrib;
  int color;
  int id;           // derived: its own number when a marker refers to it, else 0
  int corner_item;  // derived: index of the marker with the smallest x
  int min_x;        // derived
  int max_y;        // derived
  int max_x;        // derived
  int min_y;        // derived
};

// One wind segment; a node of the page's wind list, owned by the page.
struct MIS_WIND {
  char name[MIS_WIND_NAME_SIZE];
  uint32_t start;
  uint32_t stop;
  int16_t heading;  // 1/256 of a full turn
  int16_t speed;
  MIS_WIND* next;  // next segment or none
};

// ==== parts and change bits ====

// The parts of a page an edit may touch. An undo step keeps before and after copies of only the
// parts it names (and within them only the elements or cells that changed); the same bits are
// raised in MISSION::changes by every change, for the shell to choose its repaints.
enum MIS_PART : uint32_t {
  MIS_PART_INFO = 1u << 0,       // general information, without the three view fields below
  MIS_PART_FILE = 1u << 1,       // info.file_path: a change bit only, never kept in a step
  MIS_PART_ITEMS = 1u << 2,      // item_count and items
  MIS_PART_SELECTION = 1u << 3,  // restored with the step that changed it; never a step itself
  MIS_PART_WAYPOINTS = 1u << 4,  // waypoint lists
  MIS_PART_GROUPS = 1u << 5,     // groups
  MIS_PART_EVENTS = 1u << 6,     // event_count and events
  MIS_PART_WAVLISTS = 1u << 7,   // wav lists
  MIS_PART_LAYERS = 1u << 8,     // layer names and colours
  MIS_PART_AREATRIGS = 1u << 9,  // area triggers
  MIS_PART_BRIEFING = 1u << 10,  // briefing and sub goals
  MIS_PART_WINDS = 1u << 11,     // the wind list
  MIS_PART_TERRAIN = 1u << 12,   // which terrain is loaded (undo loads the other one again)
  MIS_PART_CHARMAP = 1u << 13,   // the cells of the terrain's character map
  MIS_PART_COUNT = 14,
  MIS_PART_DOCUMENT = (1u << MIS_PART_COUNT) - 1,  // every part
  MIS_PART_KEPT = MIS_PART_DOCUMENT & ~MIS_PART_FILE,  // the parts a step keeps
  MIS_CHANGE_VIEW = 1u << 14,   // view state only: hidden items or layers, the default layer
  MIS_CHANGE_SAVED = 1u << 15,  // the unsaved-changes state (or the file path) may differ
};

// The undo history of one page (mission/undo.h); freed with the page.
struct MIS_HISTORY;
struct MIS_HISTORY_FREE {
  void operator()(MIS_HISTORY* history) const;
};
using MIS_HISTORY_PTR = std::unique_ptr<MIS_HISTORY, MIS_HISTORY_FREE>;

// ==== the mission record ====

// One page's whole document. Large (about 1.2 MB plus the terrain's plane buffers, which the
// terrain module allocates only while a terrain is loaded): never put one on the stack; use the
// program-wide records below or mission_NewRecord. Never copy a whole record (the wind list and
// the terrain are owned); copy sections or items instead.
struct MISSION {
  MIS_INFO info;
  TERRAIN terrain;  // planes and description of the page's terrain

  int item_count;
  MIS_ITEM items[MIS_MAX_ITEMS];

  int selected_count;
  int selected[MIS_MAX_ITEMS];  // item indices in selection order; the last is the anchor
  // 1 at each index the selection holds: whether an item is selected is one look, so selecting
  // n items costs n steps. Kept by sel_* and the undo together with selected.
  uint8_t selected_flags[MIS_MAX_ITEMS];

  MIS_WAYPOINT waypoints[MIS_MAX_WAYPOINTS];  // by list number; 0 = none

  MIS_GROUP groups[MIS_MAX_GROUPS];  // by group number; 0 = none

  int event_count;
  MIS_EVENT events[MIS_MAX_EVENTS];

  MIS_WAVLIST wav_lists[MIS_MAX_WAVLISTS];        // by wav list number
  MIS_LAYER layers[MIS_MAX_LAYERS];               // by layer number
  MIS_AREATRIG area_triggers[MIS_MAX_AREATRIGS];  // by area trigger number; 0 = none

  MIS_WIND* winds;      // first segment or none (mission_AppendWind, mission_FreeWinds)
  MIS_WIND* wind_last;  // last segment, so a segment is appended in constant time
  int wind_count;

  char briefing[MIS_BRIEFING_SIZE];
  int8_t subgoals_win[MIS_SUBGOALS];
  int8_t subgoals_lose[MIS_SUBGOALS];

  int terrain_detail;     // 1 while detail tiles may be blended (set by the terrain load)
  int char_map_modified;  // 1 after the character map was painted

  uint32_t changes;         // MIS_PART and MIS_CHANGE bits raised since they were last drained
  MIS_HISTORY_PTR history;  // the pages' undo histories (undo_Enable); none for other records

  MISSION() = default;
  MISSION(const MISSION&) = delete;
  MISSION& operator=(const MISSION&) = delete;
};

// ==== the edit handle ====

struct DOOR;  // the mission layer's way to the record behind a handle (mission/door.h)

// A page to change, or none: every function of the mission layer that changes a page takes one.
// It shows the page read-only (* and ->, or as a const MISSION&); only the mission layer reaches
// the record behind it. Code above the mission layer reads pages as const MISSION& and gets
// handles from the functions below or from a MISSION_RECORD it owns, so a write to a field there
// does not compile. A MISSION& (the mission layer's own records, a reader's record, a test's
// fixture) is a handle.
class PAGE_REF {
 public:
  PAGE_REF() = default;
  PAGE_REF(MISSION& page) : page_(&page) {}
  const MISSION& operator*() const { return *page_; }
  const MISSION* operator->() const { return page_; }
  operator const MISSION&() const { return *page_; }
  explicit operator bool() const { return page_ != nullptr; }
  bool operator==(const PAGE_REF& other) const = default;

 private:
  friend struct DOOR;
  MISSION* page_ = nullptr;
};

// A record of its own (a tool's mission, the recovery journal's copies), freed with it; read it
// through * and ->, change it through the handle it converts to. Empty when memory ran out.
class MISSION_RECORD {
 public:
  MISSION_RECORD() = default;
  explicit MISSION_RECORD(std::unique_ptr<MISSION> record) : record_(std::move(record)) {}
  const MISSION& operator*() const { return *record_; }
  const MISSION* operator->() const { return record_.get(); }
  operator PAGE_REF() const { return record_ ? PAGE_REF(*record_) : PAGE_REF(); }
  explicit operator bool() const { return record_ != nullptr; }

 private:
  std::unique_ptr<MISSION> record_;
};

// ==== program-wide records ====

constexpr int MIS_PAGE_COUNT = 2;

// Page 1 (index 0) or page 2 (index 1); none for any other index. The four records live for the
// whole run and start all zero; mission_InitRecords makes the pages new missions.
const MISSION* mission_Page(int index);
// The handle of page index 0 or 1; none for any other index.
PAGE_REF mission_PageRef(int index);
// The item clipboard shared by both pages (edit_Copy and edit_Cut fill it).
const MISSION& mission_Clipboard();
// The working record of numeric copy.
const MISSION& mission_ScratchPage();
// The current page index, 0 or 1 (0 at start).
int mission_CurrentPageIndex();
// Makes page 0 or 1 current; any other index is ignored.
void mission_SetCurrentPageIndex(int index);
// The current page, and its handle.
const MISSION& mission_CurrentPage();
PAGE_REF mission_CurrentRef();
// Clears both pages to new missions, each with a new undo history, and makes page 1 current
// (start-up, after the text tables are loaded: the default group names come from them). The
// clipboard and the scratch page stay all zero (empty) until their first use.
void mission_InitRecords();

// A separate record (tools, the recovery journal), cleared to a new mission. Empty when memory
// runs out.
MISSION_RECORD mission_NewRecord();

// Copies into to what the metafile writer writes of from: the general information, the items
// (as many as from holds), waypoint lists, groups, events, wav lists, layers, area triggers, the
// briefing, sub goals and the wind list (to's own segments are freed first; a segment memory
// cannot hold ends the copied list there). to's terrain, selection and history stay as they were
// (a snapshot for the recovery journal, about 1.2 MB of copying).
void mission_CopyDocument(const MISSION& from, PAGE_REF to);

// ==== new mission ====

// Makes page a new, empty mission: every field zero or empty, the terrain released, the wind
// list freed, every win and lose sub goal MIS_SUBGOAL_NONE (0 is the first condition of the
// lists, not none), then the three defaults below.
void mission_Clear(PAGE_REF page);
// File Clear: mission_Clear, then a fresh history in which the page counts as a saved new
// mission (the "save first?" question has guarded the work before it).
void mission_ClearAsNew(PAGE_REF page);
// Groups 1 and 2 with an empty description get the texts of ("Players", "BLUEPLAYERS") and
// ("Players", "REDPLAYERS").
void mission_SetDefaultGroupNames(PAGE_REF page);
// Layers 0 ... 16 get the colours WHITE, YELLOW, RED, ORANGE, GREEN, CYAN, VIOLET, PINK,
// MAGENTA, BLUE, GRAY, DARKRED, PURPLE, DARKBLUE, DARKGREEN, TEAL, BLACK of the named colour
// table; layers 17 ... 31 are not touched.
void mission_SetDefaultLayerColors(PAGE_REF page);
// The default loadouts of the player classes 0 ... 4.
void mission_SetDefaultLoadouts(PAGE_REF page);

// ==== opening ====

// What a reader made of its file.
enum MISSION_READ : int {
  MISSION_READ_NOTHING = 0,   // the file was not read: the record stays a new mission
  MISSION_READ_NO_TERRAIN,    // read (perhaps in part); the terrain it names is not loaded
  MISSION_READ_WITH_TERRAIN,  // read (perhaps in part); the terrain it names is loaded
};
// A reader of one mission file (missionfiles/ gives them): fills a record just cleared to a new
// mission with what the file holds, leaving the terrain planes, the item types and the derived
// tables to the mission layer.
using MISSION_READ_FN = std::function<MISSION_READ(MISSION& record)>;

// Clears record and fills it through read; then loads the terrain when read says so, sets every
// item's def_index and kind from the catalogue, gives items with id 0 the next free ids and
// rebuilds the derived tables (nothing of this when read read nothing). For a record outside
// any history (tools, tests): a page is opened with mission_Open.
MISSION_READ mission_Read(PAGE_REF record, const MISSION_READ_FN& read);
// File Open: the page becomes the mission read into a new record, as mission_Read gives it, with
// path as its file (none when the field cannot hold path whole) and a fresh history in which it
// counts as saved. When memory for the new record runs out the reader fills the page itself.
MISSION_READ mission_Open(PAGE_REF page, const char* path, const MISSION_READ_FN& read);
// Recovery: the page becomes the mission read, as mission_Open gives it, in one undo step
// "Recover unsaved work", which Undo takes back to the page as it was; the page keeps its file
// name. A charmap of TERRAIN_CELLS cells then replaces the loaded terrain's character map (any
// other size is ignored), which counts as painted.
MISSION_READ mission_Recover(PAGE_REF page, const MISSION_READ_FN& read,
                             std::span<const uint8_t> charmap);

// ==== derived tables ====

// The waypoint lists' points, the groups' member counts and the area triggers' rectangles are
// derived from the items; the mission layer rebuilds them at the close of every step, undo, redo
// and read, so every reader (the writers, the export, the renderer) finds them current.

// ==== items ====

// The items take the order given: order[p] is the index of the item that goes to place p, a
// permutation of 0 ... item_count - 1 (anything else is refused: false). One undo step "Sort items
// for export" when the order changes; a page without unsaved changes keeps none, and undoing the
// step gives that state back. The selection keeps its indices.
bool mission_ReorderItems(PAGE_REF page, std::span<const int> order);
// 1 + the largest id of all items; 1 for an empty page.
int mission_NextItemId(const MISSION& page);
// The page's file becomes path (after a save under a new name); a path the field cannot hold
// whole leaves the page without one, so that Save asks rather than write elsewhere.
void mission_SetFilePath(PAGE_REF page, const char* path);
// The page's elevation plane (TERRAIN_CELLS cells), or none when no terrain is loaded.
const uint32_t* mission_ElevationPlane(const MISSION& page);
// The buffer of the page's character strip picture (TERRAIN_STRIP_CELLS pixels), which the strip
// window builds and shows: a picture of the view, so no undo step and no unsaved mark.
uint32_t* mission_StripImage(PAGE_REF page);
// Sets def_index and kind of item index from the catalogue (index 0 when the type is unknown);
// nothing when index is not below item_count.
void mission_ResolveItemType(PAGE_REF page, int index);

// ==== wind list ====

// Appends a zero-filled segment to the page's wind list, or starts a new list (freeing the old
// segments) when restart is true; wind_count follows. None when memory runs out (the list is
// then unchanged, apart from the freeing done by restart).
MIS_WIND* mission_AppendWind(PAGE_REF page, bool restart);
// Frees every wind segment; winds none, wind_count 0.
void mission_FreeWinds(PAGE_REF page);
