// metaread.cpp -- the metafile reader. One handler per block kind, each driven by its keyword
// table; the reader's state lives in one METAREAD_STATE that mission_ReadText resets.
//
// Input the writer never produces is kept inside the page's fields:
// - a block number outside its range (item 0 ... 4999, waypoint 1 ... 127, event 0 ... 255,
//   group 1 ... 63, wav_list 1 ... 31, layer 0 ... 31, areatrig 1 ... 99), a default_loadout
//   class outside 0 ... 4 and a begin line without a block name are bad lines;
// - num_items above 5,000 and num_events above 256 are cut to the capacity, negative ones
//   read as 0; a trigger or action count outside 0 ... 10 is cut to that range the same way;
// - values beyond the eighth of wp_names_blue / wp_names_red, trigger and action lines beyond
//   the tenth of a list, and briefing text beyond its 255 characters are ignored;
// - a wind segment that cannot be allocated makes its begin line a bad line.
// A number that does not fit 32 bits (signed or not) makes its line a bad line; a number that
// fits but not its field keeps the field's low bits. A missing value reads as 0 (a missing
// string as empty).
#include "missionfiles/metaread.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/asciiparse.h"
#include "foundation/format.h"

namespace {

// ==== tokens and values ====

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Token k, or "" when the line has fewer tokens.
const char* Token(const ASCII_TOKENS& t, int k) { return k < t.count ? t.token[k] : ""; }

// Set when a number of the line being read does not fit 32 bits; the line is then refused.
bool g_number_too_wide = false;

ASCII_DISK_FAULT g_disk_fault = {ASCII_DISK_PARSED, 0, 0};

// Token k read as a decimal integer (0 when the line has fewer tokens).
int Number(const ASCII_TOKENS& t, int k) {
  const char* text = Token(t, k);
  if (!ascii_FitsInt32Bits(text)) g_number_too_wide = true;
  return ascii_ReadInt(text);
}
int8_t Number8(const ASCII_TOKENS& t, int k) { return static_cast<int8_t>(Number(t, k)); }

// A decimal fraction times 100, truncated toward zero, computed on the digits so that 0.29
// gives 29 (no binary rounding): blanks, sign, digits, an optional point and digits.
int ParsePercent(const char* s) {
  while (*s == ' ' || *s == '\t') ++s;
  bool negative = *s == '-';
  if (*s == '-' || *s == '+') ++s;
  uint32_t v = 0;
  for (; *s >= '0' && *s <= '9'; ++s) v = v * 10u + static_cast<uint32_t>(*s - '0');
  v *= 100u;
  if (*s == '.') {
    ++s;
    if (*s >= '0' && *s <= '9') v += 10u * static_cast<uint32_t>(*s++ - '0');
    if (*s >= '0' && *s <= '9') v += static_cast<uint32_t>(*s - '0');
  }
  return static_cast<int>(negative ? 0u - v : v);
}

int Clamp(int v, int low, int high) { return v < low ? low : v > high ? high : v; }

// ==== keyword tables ====

// A word of at most 32 characters in lower case, packed into four 64-bit words (zero padded),
// so that comparing two words is four integer comparisons.
struct PACKED_WORD {
  static constexpr size_t kMaxLength = 32;
  uint64_t w[4] = {0, 0, 0, 0};
  size_t length = 0;

  // false when the word is longer than kMaxLength. Each 64-bit word is gathered in a register
  // and stored whole, so that the hash does not read back single-byte stores (a stall).
  bool Pack(const char* s) {
    size_t n = 0;
    uint64_t word = 0;
    for (; s[n]; ++n) {
      if (n == kMaxLength) return false;
      word |= uint64_t{static_cast<unsigned char>(Lower(s[n]))} << (8 * (n % 8));
      if (n % 8 == 7) {
        w[n / 8] = word;
        word = 0;
      }
    }
    if (n % 8 != 0) w[n / 8] = word;
    length = n;
    return true;
  }
  bool operator==(const PACKED_WORD& o) const {
    return length == o.length && w[0] == o.w[0] && w[1] == o.w[1] && w[2] == o.w[2] &&
           w[3] == o.w[3];
  }
  size_t Hash() const {
    uint64_t h = (w[0] ^ (w[1] * 0x9E3779B97F4A7C15ull) ^ length) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<size_t>(h >> 56);  // the best mixed bits
  }
};

// A case-insensitive index over a constant keyword table, built once on first use.
template <typename ENTRY, size_t N>
struct KEYWORD_INDEX {
  static constexpr size_t kSlots = 256;  // 2^8 (the hash has 8 bits), well above N
  static_assert(N * 2 <= kSlots);
  const std::array<ENTRY, N>& entries;
  std::array<PACKED_WORD, N> names;
  std::array<int16_t, kSlots> slot;

  explicit KEYWORD_INDEX(const std::array<ENTRY, N>& table) : entries(table) {
    slot.fill(-1);
    for (size_t i = 0; i < N; ++i) {
      names[i].Pack(table[i].name);  // every keyword is shorter than kMaxLength
      size_t at = names[i].Hash() & (kSlots - 1);
      while (slot[at] >= 0) at = (at + 1) & (kSlots - 1);
      slot[at] = static_cast<int16_t>(i);
    }
  }

  // The entry whose name equals word without regard to case, or none.
  const ENTRY* Find(const char* word) const {
    PACKED_WORD w;
    if (!w.Pack(word)) return nullptr;
    for (size_t at = w.Hash() & (kSlots - 1); slot[at] >= 0; at = (at + 1) & (kSlots - 1)) {
      size_t i = static_cast<size_t>(slot[at]);
      if (names[i] == w) return &entries[i];
    }
    return nullptr;
  }
};

template <typename ENTRY, size_t N>
KEYWORD_INDEX<ENTRY, N> MakeIndex(const std::array<ENTRY, N>& table) {
  return KEYWORD_INDEX<ENTRY, N>(table);
}

// ==== general_information ====

enum GENERAL_OP : int {
  GI_END,
  GI_IGNORE,
  GI_VERSION,
  GI_NAME80,  // string into a char[80] field
  GI_NAME16,  // string into a char[16] field
  GI_INT,
  GI_UINT,
  GI_NUM_ITEMS,
  GI_NUM_EVENTS,
  GI_SUBGOALS_WIN,
  GI_SUBGOALS_LOSE,
  GI_LOADOUT,
  GI_TEAMMATE,
  GI_WIND,
  GI_WP_BLUE,
  GI_WP_RED,
};

struct GENERAL_KEY {
  const char* name;
  GENERAL_OP op;
  char (MIS_INFO::*name80)[MIS_NAME_SIZE] = nullptr;
  char (MIS_INFO::*name16)[MIS_FILE_NAME_SIZE] = nullptr;
  int MIS_INFO::*number = nullptr;
  uint32_t MIS_INFO::*bits = nullptr;
};

constexpr GENERAL_KEY Str80(const char* name, char (MIS_INFO::*f)[MIS_NAME_SIZE]) {
  return {name, GI_NAME80, f, nullptr, nullptr, nullptr};
}
constexpr GENERAL_KEY Str16(const char* name, char (MIS_INFO::*f)[MIS_FILE_NAME_SIZE]) {
  return {name, GI_NAME16, nullptr, f, nullptr, nullptr};
}
constexpr GENERAL_KEY Int(const char* name, int MIS_INFO::*f) {
  return {name, GI_INT, nullptr, nullptr, f, nullptr};
}
constexpr GENERAL_KEY Bits(const char* name, uint32_t MIS_INFO::*f) {
  return {name, GI_UINT, nullptr, nullptr, nullptr, f};
}
constexpr GENERAL_KEY Op(const char* name, GENERAL_OP op) { return {name, op}; }

constexpr std::array kGeneralKeys = {
    Op("end", GI_END),
    Op("file_version", GI_VERSION),
    Str80("name", &MIS_INFO::name),
    Str80("designer", &MIS_INFO::designer),
    Str16("terrain", &MIS_INFO::terrain),
    Str16("cnv_file", &MIS_INFO::cnv_file),
    Str16("tt_file", &MIS_INFO::tt_file),
    Int("terrain_color", &MIS_INFO::terrain_color),
    Bits("attrib", &MIS_INFO::attrib),
    Bits("visible_if", &MIS_INFO::visible_if),
    Bits("notvisible_if", &MIS_INFO::notvisible_if),
    Int("arty", &MIS_INFO::arty),
    Int("water_level", &MIS_INFO::water_level),
    Int("fog_level", &MIS_INFO::fog_level),
    Bits("fog_color", &MIS_INFO::fog_color),
    Int("weather_type", &MIS_INFO::weather_type),
    Int("sunset", &MIS_INFO::sunset),
    Int("lowest_elev", &MIS_INFO::lowest_elev),
    Op("num_items", GI_NUM_ITEMS),
    Op("num_events", GI_NUM_EVENTS),
    Op("subgoals_win", GI_SUBGOALS_WIN),
    Op("subgoals_lose", GI_SUBGOALS_LOSE),
    Op("default_loadout", GI_LOADOUT),
    Op("teammate", GI_TEAMMATE),
    Op("wind", GI_WIND),
    Op("wp_names_blue", GI_WP_BLUE),
    Op("wp_names_red", GI_WP_RED),
    Op("mapkey_circle", GI_IGNORE),
    Op("mapkey_fcircle", GI_IGNORE),
    Op("mapkey_diamond", GI_IGNORE),
    Op("mapkey_cross", GI_IGNORE),
    Op("attribA", GI_IGNORE),
    Op("attribB", GI_IGNORE),
    Op("attribN", GI_IGNORE),
    Op("default_equipment", GI_IGNORE),
    Op("loadout", GI_IGNORE),
    Op("tank_loadout", GI_IGNORE),
    Op("time_limit", GI_IGNORE),
};

// The values after the keyword, in order, into at most count slots of out.
void ReadList(const ASCII_TOKENS& t, int* out, int count) {
  for (int k = 0; k < count && k + 1 < t.count; ++k) out[k] = Number(t, k + 1);
}

int ReadGeneral(MISSION& page, METAREAD_STATE& state, const ASCII_TOKENS& t) {
  static const auto index = MakeIndex(kGeneralKeys);
  const GENERAL_KEY* key = index.Find(t.token[0]);
  if (!key) return 1;
  MIS_INFO& info = page.info;
  switch (key->op) {
    case GI_END:
      state.block = METAREAD_TOP;
      state.general_read = true;
      break;
    case GI_IGNORE: break;
    case GI_VERSION: state.file_version = Number(t, 1); break;
    case GI_NAME80: str_Copy(info.*key->name80, Token(t, 1)); break;
    case GI_NAME16: str_Copy(info.*key->name16, Token(t, 1)); break;
    case GI_INT: info.*key->number = Number(t, 1); break;
    case GI_UINT: info.*key->bits = static_cast<uint32_t>(Number(t, 1)); break;
    case GI_NUM_ITEMS:
      state.items_stated = std::max(Number(t, 1), 0);
      page.item_count = Clamp(state.items_stated, 0, MIS_MAX_ITEMS);
      break;
    case GI_NUM_EVENTS: page.event_count = Clamp(Number(t, 1), 0, MIS_MAX_EVENTS); break;
    case GI_SUBGOALS_WIN:
      for (int k = 0; k < MIS_SUBGOALS; ++k) page.subgoals_win[k] = Number8(t, k + 1);
      break;
    case GI_SUBGOALS_LOSE:
      for (int k = 0; k < MIS_SUBGOALS; ++k) page.subgoals_lose[k] = Number8(t, k + 1);
      break;
    case GI_LOADOUT: {
      int c = Number(t, 1);
      if (c < 0 || c >= MIS_LOADOUT_CLASSES) return 1;
      info.loadout_primary[c] = Number(t, 2);
      info.loadout_secondary[c] = Number(t, 3);
      info.loadout_sidearm[c] = Number(t, 4);
      info.loadout_explosives[c] = Number(t, 5);
      info.loadout_auxiliary[c] = Number(t, 6);
      break;
    }
    case GI_TEAMMATE:
      info.teammate_primary = Number(t, 1);
      info.teammate_secondary = Number(t, 2);
      break;
    case GI_WIND:
      info.wind_speed = Number(t, 1);
      info.wind_direction = Number(t, 2);
      break;
    case GI_WP_BLUE: ReadList(t, info.wp_names_blue, MIS_WP_NAMES); break;
    case GI_WP_RED: ReadList(t, info.wp_names_red, MIS_WP_NAMES); break;
  }
  return 0;
}

// ==== item ====

enum ITEM_OP : int {
  IT_END,
  IT_IGNORE,
  IT_INT,      // one number into an int field
  IT_INT8,     // one number into a signed 8-bit field
  IT_PERCENT,  // a decimal fraction times 100 into an int field
  IT_POSITION,
  IT_FACING,
  IT_EDISTANCES,
  IT_MOVETIMER,
  IT_WPGOAL,  // one number into wpgoal[index]
};

struct ITEM_KEY {
  const char* name;
  ITEM_OP op;
  int MIS_ITEM::*number = nullptr;
  int8_t MIS_ITEM::*small = nullptr;
  int index = 0;
};

constexpr ITEM_KEY ItemInt(const char* name, int MIS_ITEM::*f) { return {name, IT_INT, f}; }
constexpr ITEM_KEY ItemPercent(const char* name, int MIS_ITEM::*f) { return {name, IT_PERCENT, f}; }
constexpr ITEM_KEY ItemInt8(const char* name, int8_t MIS_ITEM::*f) {
  return {name, IT_INT8, nullptr, f};
}
constexpr ITEM_KEY ItemOp(const char* name, ITEM_OP op, int index = 0) {
  return {name, op, nullptr, nullptr, index};
}

constexpr std::array kItemKeys = {
    ItemOp("end", IT_END),
    ItemInt("type_id", &MIS_ITEM::type_id),
    ItemInt("id", &MIS_ITEM::id),
    ItemOp("position", IT_POSITION),
    ItemOp("facing", IT_FACING),
    ItemInt("team", &MIS_ITEM::team),
    ItemInt("alignment", &MIS_ITEM::team),
    ItemInt("map_symbol", &MIS_ITEM::map_symbol),
    ItemInt("bmsi_attributes", &MIS_ITEM::bmsi_attributes),
    ItemInt("nolessthan", &MIS_ITEM::nolessthan),
    ItemInt("nomorethan", &MIS_ITEM::nomorethan),
    ItemInt("name_index", &MIS_ITEM::name_index),
    ItemInt("weapon_type", &MIS_ITEM::weapon_type),
    ItemInt("sweapon_type", &MIS_ITEM::sweapon_type),
    ItemInt("group_id", &MIS_ITEM::group_id),
    ItemInt("group_rel", &MIS_ITEM::group_rel),
    ItemInt("waypoint_id", &MIS_ITEM::waypoint_id),
    ItemInt("wpnumber", &MIS_ITEM::wpnumber),
    ItemInt("wpdistance", &MIS_ITEM::wpdistance),
    ItemInt("ttoolindex", &MIS_ITEM::ttoolindex),
    ItemInt("fov", &MIS_ITEM::fov),
    ItemInt("alert_state", &MIS_ITEM::alert_state),
    ItemInt("obliqueness", &MIS_ITEM::obliqueness),
    ItemInt("crouchtimer", &MIS_ITEM::crouchtimer),
    ItemInt("shoottimer", &MIS_ITEM::shoottimer),
    ItemInt("attention", &MIS_ITEM::attention),
    ItemInt("advancetimer", &MIS_ITEM::advancetimer),
    ItemInt("attributes", &MIS_ITEM::attributes),
    ItemInt("layer", &MIS_ITEM::layer),
    ItemOp("movetimer", IT_MOVETIMER),
    ItemInt("waccuracy2", &MIS_ITEM::waccuracy),
    ItemInt("perception2", &MIS_ITEM::perception),
    ItemInt("perfectionist2", &MIS_ITEM::perfectionist),
    ItemPercent("waccuracy", &MIS_ITEM::waccuracy),
    ItemPercent("perception", &MIS_ITEM::perception),
    ItemPercent("perfectionist", &MIS_ITEM::perfectionist),
    ItemOp("edistances", IT_EDISTANCES),
    ItemInt8("grenades", &MIS_ITEM::grenades),
    ItemOp("wpgoal0", IT_WPGOAL, 0),
    ItemOp("wpgoal1", IT_WPGOAL, 1),
    ItemOp("wpgoal2", IT_WPGOAL, 2),
    ItemOp("wpgoal3", IT_WPGOAL, 3),
    ItemInt8("blink_group_a", &MIS_ITEM::blink_group_a),
    ItemInt8("blink_group", &MIS_ITEM::blink_group_a),
    ItemInt8("blink_group_b", &MIS_ITEM::blink_group_b),
    ItemInt8("blink_parent_a", &MIS_ITEM::blink_parent_a),
    ItemInt8("blink_parent", &MIS_ITEM::blink_parent_a),
    ItemInt8("blink_parent_b", &MIS_ITEM::blink_parent_b),
    ItemOp("name", IT_IGNORE),
    ItemOp("ai_name", IT_IGNORE),
    ItemOp("value", IT_IGNORE),
    ItemOp("bumper", IT_IGNORE),
    ItemOp("camo_type", IT_IGNORE),
    ItemOp("speed", IT_IGNORE),
    ItemOp("ai", IT_IGNORE),
    ItemOp("advance", IT_IGNORE),
    ItemOp("formation", IT_IGNORE),
    ItemOp("icon_value", IT_IGNORE),
    ItemOp("ammo_50_cal", IT_IGNORE),
    ItemOp("ammo_tow", IT_IGNORE),
    ItemOp("ammo_stinger", IT_IGNORE),
    ItemOp("ammo_grenade", IT_IGNORE),
    ItemOp("delay", IT_IGNORE),
    ItemOp("smoke_time", IT_IGNORE),
    ItemOp("name_override", IT_IGNORE),
    ItemOp("loadout", IT_IGNORE),
};

constexpr int kWaypointMarkerType = 6005;

int ReadItem(MISSION& page, METAREAD_STATE& state, const ASCII_TOKENS& t) {
  static const auto index = MakeIndex(kItemKeys);
  const ITEM_KEY* key = index.Find(t.token[0]);
  if (!key) return 1;
  MIS_ITEM& item = page.items[state.number];
  switch (key->op) {
    case IT_END:
      state.block = METAREAD_TOP;
      ++state.items_read;
      state.item_end = std::max(state.item_end, state.number + 1);
      break;
    case IT_IGNORE: break;
    case IT_INT: item.*key->number = Number(t, 1); break;
    case IT_INT8: item.*key->small = Number8(t, 1); break;
    case IT_PERCENT: item.*key->number = ParsePercent(Token(t, 1)); break;
    case IT_POSITION:
      item.position.x = Number(t, 1);
      item.position.y = Number(t, 2);
      item.position.z = Number(t, 3);
      break;
    case IT_FACING:
      if (t.count < 3) break;  // fewer than two values: ignored
      item.facing = Number(t, 1);
      item.pitch = Number(t, 2);
      break;
    case IT_EDISTANCES:
      item.edistances[0] = Number(t, 1);
      item.edistances[1] = Number(t, 2);
      break;
    case IT_MOVETIMER:
      // old files wrote a meaningless move timer for waypoint markers
      if (item.type_id == kWaypointMarkerType && state.file_version < 2) break;
      item.movetimer = Number(t, 1);
      break;
    case IT_WPGOAL: item.wpgoal[key->index] = Number8(t, 1); break;
  }
  return 0;
}

// ==== waypoint, group, wav_list, layer, areatrig ====

// The keywords of the small blocks; which block accepts which is in its own table.
enum SMALL_OP : int {
  SM_END,
  SM_IGNORE,
  SM_DESCRIPTION,
  SM_FILE_NAME,
  SM_COLOR,
  SM_ATTRIB,
  SM_COMMANDER,
};

struct SMALL_KEY {
  const char* name;
  SMALL_OP op;
};

constexpr std::array<SMALL_KEY, 6> kWaypointKeys = {{{"end", SM_END},
                                                     {"description", SM_DESCRIPTION},
                                                     {"color", SM_COLOR},
                                                     {"attrib", SM_ATTRIB},
                                                     {"noloop", SM_ATTRIB},
                                                     {"speed", SM_IGNORE}}};
constexpr std::array<SMALL_KEY, 5> kGroupKeys = {{{"end", SM_END},
                                                  {"description", SM_DESCRIPTION},
                                                  {"attrib", SM_ATTRIB},
                                                  {"color", SM_COLOR},
                                                  {"commander", SM_COMMANDER}}};
constexpr std::array<SMALL_KEY, 3> kWavListKeys = {
    {{"end", SM_END}, {"description", SM_DESCRIPTION}, {"file_name", SM_FILE_NAME}}};
constexpr std::array<SMALL_KEY, 3> kLayerKeys = {
    {{"end", SM_END}, {"description", SM_DESCRIPTION}, {"color", SM_COLOR}}};
constexpr std::array<SMALL_KEY, 4> kAreaTrigKeys = {
    {{"end", SM_END}, {"description", SM_DESCRIPTION}, {"color", SM_COLOR}, {"attrib", SM_ATTRIB}}};

// The fields of one small block's target; none where the block has no such field.
struct SMALL_TARGET {
  std::span<char> description;
  std::span<char> file_name;
  int* color = nullptr;
  int* attrib = nullptr;
  int* commander = nullptr;
};

template <size_t N>
int ReadSmall(METAREAD_STATE& state, const KEYWORD_INDEX<SMALL_KEY, N>& index,
              const SMALL_TARGET& target, const ASCII_TOKENS& t) {
  const SMALL_KEY* key = index.Find(t.token[0]);
  if (!key) return 1;
  switch (key->op) {
    case SM_END: state.block = METAREAD_TOP; break;
    case SM_IGNORE: break;
    case SM_DESCRIPTION: str_Copy(target.description, Token(t, 1)); break;
    case SM_FILE_NAME: str_Copy(target.file_name, Token(t, 1)); break;
    case SM_COLOR: *target.color = Number(t, 1); break;
    case SM_ATTRIB: *target.attrib = Number(t, 1); break;
    case SM_COMMANDER: *target.commander = Number(t, 1); break;
  }
  return 0;
}

int ReadWaypoint(MISSION& page, METAREAD_STATE& state, const ASCII_TOKENS& t) {
  static const auto index = MakeIndex(kWaypointKeys);
  MIS_WAYPOINT& w = page.waypoints[state.number];
  return ReadSmall(state, index, {w.description, {}, &w.color, &w.attrib, nullptr}, t);
}

int ReadGroup(MISSION& page, METAREAD_STATE& state, const ASCII_TOKENS& t) {
  static const auto index = MakeIndex(kGroupKeys);
  MIS_GROUP& g = page.groups[state.number];
  return ReadSmall(state, index, {g.description, {}, &g.color, &g.attrib, &g.commander}, t);
}

int ReadWavList(MISSION& page, METAREAD_STATE& state, const ASCII_TOKENS& t) {
  static const auto index = MakeIndex(kWavListKeys);
  MIS_WAVLIST& w = page.wav_lists[state.number];
  return ReadSmall(state, index, {w.description, w.file_name, nullptr, nullptr, nullptr}, t);
}

int ReadLayer(MISSION& page, METAREAD_STATE& state, const ASCII_TOKENS& t) {
  static const auto index = MakeIndex(kLayerKeys);
  MIS_LAYER& l = page.layers[state.number];
  return ReadSmall(state, index, {l.description, {}, &l.color, nullptr, nullptr}, t);
}

int ReadAreaTrig(MISSION& page, METAREAD_STATE& state, const ASCII_TOKENS& t) {
  static const auto index = MakeIndex(kAreaTrigKeys);
  MIS_AREATRIG& a = page.area_triggers[state.number];
  return ReadSmall(state, index, {a.description, {}, &a.color, &a.attrib, nullptr}, t);
}

// ==== event, with its trigger and action lists ====

enum EVENT_OP : int { EV_END, EV_BEGIN, EV_NAME, EV_ATTRIB, EV_RESET, EV_DELAY };

struct EVENT_KEY {
  const char* name;
  EVENT_OP op;
};

constexpr std::array<EVENT_KEY, 6> kEventKeys = {{{"end", EV_END},
                                                  {"begin", EV_BEGIN},
                                                  {"name", EV_NAME},
                                                  {"attrib", EV_ATTRIB},
                                                  {"reset_value", EV_RESET},
                                                  {"delay_value", EV_DELAY}}};

int ReadEvent(MISSION& page, METAREAD_STATE& state, const ASCII_TOKENS& t) {
  static const auto index = MakeIndex(kEventKeys);
  const EVENT_KEY* key = index.Find(t.token[0]);
  if (!key) return 1;
  MIS_EVENT& e = page.events[state.number];
  switch (key->op) {
    case EV_END: state.block = METAREAD_TOP; break;
    case EV_NAME: str_Copy(e.name, Token(t, 1)); break;
    case EV_ATTRIB: e.attrib = Number(t, 1); break;
    case EV_RESET: e.reset_value = Number(t, 1); break;
    case EV_DELAY: e.delay_value = Number(t, 1); break;
    case EV_BEGIN:
      if (str_EqualNoCase(Token(t, 1), "triggers")) {
        e.trigger_count = Clamp(Number(t, 2), 0, MIS_MAX_TRIGGERS);
        state.trigger_slot = 0;
        state.block = METAREAD_TRIGGERS;
      } else if (str_EqualNoCase(Token(t, 1), "actions")) {
        e.action_count = Clamp(Number(t, 2), 0, MIS_MAX_ACTIONS);
        state.action_slot = 0;
        state.block = METAREAD_ACTIONS;
      } else {
        return 1;
      }
      break;
  }
  return 0;
}

int ReadTriggerLine(MISSION& page, METAREAD_STATE& state, const ASCII_TOKENS& t) {
  if (str_EqualNoCase(t.token[0], "end")) {
    state.block = METAREAD_EVENT;
    return 0;
  }
  if (state.trigger_slot >= MIS_MAX_TRIGGERS) return 0;  // an eleventh line is ignored
  MIS_TRIGGER& trigger = page.events[state.number].triggers[state.trigger_slot++];
  for (int v = 0; v < 7; ++v) trigger.values[v] = Number(t, v);
  if (t.count >= 8) trigger.values[7] = Number(t, 7);
  return 0;
}

int ReadActionLine(MISSION& page, METAREAD_STATE& state, const ASCII_TOKENS& t) {
  if (str_EqualNoCase(t.token[0], "end")) {
    state.block = METAREAD_EVENT;
    return 0;
  }
  if (state.action_slot >= MIS_MAX_ACTIONS) return 0;
  MIS_ACTION& action = page.events[state.number].actions[state.action_slot++];
  // the line holds the values in the order 0, 1, 3, 4, 5, 6, then 2 and 7
  static constexpr int kLineOrder[] = {0, 1, 3, 4, 5, 6, 2, 7};
  for (int k = 0; k < 6; ++k) action.values[kLineOrder[k]] = Number(t, k);
  if (t.count >= 7) {
    action.values[2] = Number(t, 6);
    action.values[7] = Number(t, 7);
  }
  return 0;
}

// ==== wind, briefing ====

int ReadWind(METAREAD_STATE& state, const ASCII_TOKENS& t) {
  MIS_WIND& w = *state.wind;
  const char* word = t.token[0];
  if (str_EqualNoCase(word, "end")) {
    state.block = METAREAD_TOP;
    state.wind = nullptr;
  } else if (str_EqualNoCase(word, "name")) {
    str_Copy(w.name, Token(t, 1));
  } else if (str_EqualNoCase(word, "start")) {
    w.start = static_cast<uint32_t>(Number(t, 1));
  } else if (str_EqualNoCase(word, "stop")) {
    w.stop = static_cast<uint32_t>(Number(t, 1));
  } else if (str_EqualNoCase(word, "heading")) {
    w.heading = static_cast<int16_t>(Number(t, 1));
  } else if (str_EqualNoCase(word, "speed")) {
    w.speed = static_cast<int16_t>(Number(t, 1));
  }  // any other keyword of a wind block is ignored
  return 0;
}

int ReadBriefing(MISSION& page, METAREAD_STATE& state, const ASCII_TOKENS& t) {
  if (str_EqualNoCase(t.token[0], "endbriefing")) {
    for (char& c : page.briefing)
      if (c == '|') c = '\n';
    state.block = METAREAD_TOP;
    return 0;
  }
  size_t used = std::strlen(page.briefing);
  str_Copy(std::span<char>(page.briefing).subspan(used), Token(t, 1));
  return 0;
}

// ==== top level ====

struct BLOCK_KIND {
  const char* name;
  METAREAD_BLOCK block;
  int first;  // range of block numbers
  int last;
};

constexpr std::array<BLOCK_KIND, 10> kBlocks = {{
    {"general_information", METAREAD_GENERAL, 0, 0},
    {"item", METAREAD_ITEM, 0, MIS_MAX_ITEMS - 1},
    {"waypoint", METAREAD_WAYPOINT, 1, MIS_MAX_WAYPOINTS - 1},
    {"event", METAREAD_EVENT, 0, MIS_MAX_EVENTS - 1},
    {"group", METAREAD_GROUP, 1, MIS_MAX_GROUPS - 1},
    {"wav_list", METAREAD_WAVLIST, 1, MIS_MAX_WAVLISTS - 1},
    {"layer", METAREAD_LAYER, 0, MIS_MAX_LAYERS - 1},
    {"areatrig", METAREAD_AREATRIG, 1, MIS_MAX_AREATRIGS - 1},
    {"wind", METAREAD_WIND, INT32_MIN, INT32_MAX},
    {"briefing", METAREAD_BRIEFING, 0, 0},
}};

int ReadTop(MISSION& page, METAREAD_STATE& state, const ASCII_TOKENS& t) {
  static const auto index = MakeIndex(kBlocks);
  if (!str_EqualNoCase(t.token[0], "begin") || t.count < 2) return 1;
  const BLOCK_KIND* kind = index.Find(t.token[1]);
  if (!kind) return 1;
  bool numbered = kind->first != kind->last;
  int number = numbered ? Number(t, 2) : 0;
  if (number < kind->first || number > kind->last) return 1;
  if (kind->block == METAREAD_WIND) {
    // number 1 starts a new list; any other number appends to the list read so far
    state.wind = mission_AppendWind(page, number == 1);
    if (!state.wind) return 1;
  }
  state.block = kind->block;
  state.number = number;
  return 0;
}

// One line's tokens handed to the open block's handler.
int HandleTokens(MISSION& page, METAREAD_STATE& state, const ASCII_TOKENS& t) {
  if (t.count < 1) return 0;
  switch (state.block) {
    case METAREAD_TOP: return ReadTop(page, state, t);
    case METAREAD_GENERAL: return ReadGeneral(page, state, t);
    case METAREAD_ITEM: return ReadItem(page, state, t);
    case METAREAD_WAYPOINT: return ReadWaypoint(page, state, t);
    case METAREAD_EVENT: return ReadEvent(page, state, t);
    case METAREAD_TRIGGERS: return ReadTriggerLine(page, state, t);
    case METAREAD_ACTIONS: return ReadActionLine(page, state, t);
    case METAREAD_GROUP: return ReadGroup(page, state, t);
    case METAREAD_WAVLIST: return ReadWavList(page, state, t);
    case METAREAD_LAYER: return ReadLayer(page, state, t);
    case METAREAD_AREATRIG: return ReadAreaTrig(page, state, t);
    case METAREAD_WIND: return ReadWind(state, t);
    case METAREAD_BRIEFING: return ReadBriefing(page, state, t);
  }
  return 1;
}

}  // namespace

void metaread_ResetState(METAREAD_STATE& state) { state = METAREAD_STATE{}; }

int metaread_HandleLine(MISSION& page, METAREAD_STATE& state, const ASCII_TOKENS* tokens) {
  if (!tokens) return state.block == METAREAD_TOP ? 0 : 1;
  g_number_too_wide = false;
  int result = HandleTokens(page, state, *tokens);
  return g_number_too_wide ? 1 : result;
}

const ASCII_DISK_FAULT& metaread_DiskFault() { return g_disk_fault; }

MISSION_READ_FN metaread_Reader(const char* path, METAREAD_TERRAIN terrain, REPORT* report,
                                METAREAD_COUNTS* counts, bool* whole) {
  const std::string file = path ? path : "";
  return [file, terrain, report, counts, whole](MISSION& page) {
    if (whole) *whole = false;
    METAREAD_STATE state;
    metaread_ResetState(state);
    bool opened = false;       // the handler was called at all
    bool reached_end = false;  // the handler was given the end-of-file call
    int result = ascii_ParseDiskFile(
        file.c_str(),
        [&](const ASCII_TOKENS* tokens, int) {
          opened = true;
          reached_end = tokens == nullptr;
          return metaread_HandleLine(page, state, tokens);
        },
        report, METAREAD_MAX_FILE_SIZE, &g_disk_fault);
    METAREAD_RESULT how = result == 0   ? METAREAD_READ
                          : !opened     ? METAREAD_CANT_OPEN
                          : reached_end ? METAREAD_OPEN_BLOCK
                                        : METAREAD_BAD_LINE;
    if (report) report->outcome = how;
    if (counts) *counts = {state.items_stated, state.items_read};
    if (whole) *whole = how == METAREAD_READ;
    if (how == METAREAD_CANT_OPEN) return MISSION_READ_NOTHING;
    // A read that stopped early keeps only the items read to their end: the count stated for
    // the whole file would leave the rest as empty items, drawn nowhere and saved as blanks.
    if (how != METAREAD_READ) page.item_count = std::min(page.item_count, state.item_end);
    return terrain == METAREAD_LOAD_TERRAIN && (how == METAREAD_READ || state.general_read)
               ? MISSION_READ_WITH_TERRAIN
               : MISSION_READ_NO_TERRAIN;
  };
}

bool mission_ReadText(PAGE_REF page, const char* path, METAREAD_TERRAIN terrain, REPORT* report,
                      METAREAD_COUNTS* counts) {
  bool whole = false;
  mission_Read(page, metaread_Reader(path, terrain, report, counts, &whole));
  return whole;
}
