// undo.cpp -- the undo histories of the pages.
//
// A part of a page is seen as an array of equal elements (items, events, waypoint lists ...;
// the general information, the briefing and the terrain's identity are arrays of one element,
// the character map an array of bytes). undo_Begin copies the parts a step names; undo_Commit
// compares them with the page and keeps, per part, chunks that say "elements [start, start +
// old_n) became new_n other elements", with the before and after bytes of just those elements.
// When a part keeps its length only the runs of changed elements are kept (a move of 12 of 5,000
// items keeps 12 items twice); when the length changes, the one span between the equal head and
// tail (an append keeps the new items, a delete the removed span). Undo replaces each chunk's
// after-elements by its before-elements, in reverse order; redo the other way round.
//
// Undo and redo rebuild only the derived tables (waypoint points, group counts, area triggers)
// that the step's changes reach, as the close of the step found them: undoing a move of every
// item copies the moved items back and makes the area triggers again from their markers alone.
//
// The selection is kept whole (it changes outside steps as well, so chunks of it would not fit).
// Parts are restored terrain first (a changed terrain is loaded again, which resets its planes),
// the character map last. A step that changed the terrain keeps its character map whole, because
// the loaded map is not the one the chunks were taken against.
//
// Positions in the history carry serial numbers: the state after a step has the step's serial,
// the state before the oldest kept step the base serial. The saved and backed-up states are
// remembered by serial, so undoing back to the saved state makes the page unmodified again, and a
// saved state whose steps were dropped or overwritten is never reached again.
#include "mission/undo.h"

#include "mission/door.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

#include "foundation/format.h"
#include "foundation/strlist.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "mission/itemedit.h"

namespace {

using BYTES = std::vector<uint8_t>;

struct UNDO_CHUNK {
  int part;  // index of the MIS_PART bit
  int start;
  int old_n;
  int new_n;
  bool whole;     // replaces the whole part (any length)
  size_t offset;  // into the step's data: old_n before-elements, then new_n after-elements
  // The bytes [lo, hi) of an element outside which no element of the chunk differs between
  // before and after; the whole element when the chunk changes the length.
  int lo;
  int hi;
};

// The derived tables a step may change, which undo and redo rebuild.
enum UNDO_DERIVED : uint32_t {
  DERIVED_WAYPOINTS = 1u << 0,
  DERIVED_GROUPS = 1u << 1,
  DERIVED_AREATRIGS = 1u << 2,     // from every item
  DERIVED_AREA_MARKERS = 1u << 3,  // from the step's list of area trigger markers
  DERIVED_ALL = DERIVED_WAYPOINTS | DERIVED_GROUPS | DERIVED_AREATRIGS,
};

struct UNDO_STEP {
  uint64_t serial = 0;
  UNDO_KIND kind = UNDO_MOVE;
  char name[UNDO_LABEL_SIZE] = {};
  uint32_t parts = 0;  // parts with chunks
  uint64_t merge_key = 0;
  bool saves = false;         // the state after it counts as saved (Open, Clear)
  uint64_t saved_before = 0;  // the saved serial before it (saves only)
  std::vector<UNDO_CHUNK> chunks;
  BYTES data;
  uint32_t derived = DERIVED_ALL;  // UNDO_DERIVED bits
  std::vector<int> area_markers;   // with DERIVED_AREA_MARKERS: the indices of the markers

  size_t Bytes() const {
    return sizeof *this + data.size() + chunks.size() * sizeof(UNDO_CHUNK) +
           area_markers.size() * sizeof(int);
  }
};

// ==== the parts as arrays ====

// One element of the briefing part.
struct BRIEFING_PART {
  char briefing[MIS_BRIEFING_SIZE];
  int8_t subgoals_win[MIS_SUBGOALS];
  int8_t subgoals_lose[MIS_SUBGOALS];
};

// One element of the terrain part: which terrain is loaded and the flags its load sets.
struct TERRAIN_PART {
  char terrain[MIS_FILE_NAME_SIZE];
  int terrain_detail;
  int char_map_modified;
};

// One wind segment without its link.
struct WIND_PART {
  char name[MIS_WIND_NAME_SIZE];
  uint32_t start;
  uint32_t stop;
  int16_t heading;
  int16_t speed;
};

template <typename T>
void put(BYTES& out, const T* elements, int n) {
  n = std::max(n, 0);
  out.resize(sizeof(T) * n);
  if (n) std::memcpy(out.data(), elements, out.size());
}

template <typename T>
int get(const BYTES& in, T* elements, int capacity) {
  int n = std::min(static_cast<int>(in.size() / sizeof(T)), capacity);
  if (n) std::memcpy(elements, in.data(), sizeof(T) * n);
  return n;
}

size_t elem_size(int part) {
  switch (1u << part) {
    case MIS_PART_INFO: return sizeof(MIS_INFO);
    case MIS_PART_ITEMS: return sizeof(MIS_ITEM);
    case MIS_PART_SELECTION: return sizeof(int);
    case MIS_PART_WAYPOINTS: return sizeof(MIS_WAYPOINT);
    case MIS_PART_GROUPS: return sizeof(MIS_GROUP);
    case MIS_PART_EVENTS: return sizeof(MIS_EVENT);
    case MIS_PART_WAVLISTS: return sizeof(MIS_WAVLIST);
    case MIS_PART_LAYERS: return sizeof(MIS_LAYER);
    case MIS_PART_AREATRIGS: return sizeof(MIS_AREATRIG);
    case MIS_PART_BRIEFING: return sizeof(BRIEFING_PART);
    case MIS_PART_WINDS: return sizeof(WIND_PART);
    case MIS_PART_TERRAIN: return sizeof(TERRAIN_PART);
    default: return 1;  // MIS_PART_CHARMAP
  }
}

void capture(const MISSION& page, int part, BYTES& out) {
  switch (1u << part) {
    case MIS_PART_INFO: {
      // The file path and the view fields are not part of the general information's history.
      MIS_INFO info = page.info;
      std::memset(info.file_path, 0, sizeof info.file_path);
      info.hidden_layers = 0;
      info.default_layer = 0;
      put(out, &info, 1);
      break;
    }
    case MIS_PART_ITEMS: put(out, page.items, std::min(page.item_count, MIS_MAX_ITEMS)); break;
    case MIS_PART_SELECTION:
      put(out, page.selected, std::min(page.selected_count, MIS_MAX_ITEMS));
      break;
    case MIS_PART_WAYPOINTS: put(out, page.waypoints, MIS_MAX_WAYPOINTS); break;
    case MIS_PART_GROUPS: put(out, page.groups, MIS_MAX_GROUPS); break;
    case MIS_PART_EVENTS: put(out, page.events, std::min(page.event_count, MIS_MAX_EVENTS)); break;
    case MIS_PART_WAVLISTS: put(out, page.wav_lists, MIS_MAX_WAVLISTS); break;
    case MIS_PART_LAYERS: put(out, page.layers, MIS_MAX_LAYERS); break;
    case MIS_PART_AREATRIGS: put(out, page.area_triggers, MIS_MAX_AREATRIGS); break;
    case MIS_PART_BRIEFING: {
      BRIEFING_PART b;
      std::memcpy(b.briefing, page.briefing, sizeof b.briefing);
      std::memcpy(b.subgoals_win, page.subgoals_win, sizeof b.subgoals_win);
      std::memcpy(b.subgoals_lose, page.subgoals_lose, sizeof b.subgoals_lose);
      put(out, &b, 1);
      break;
    }
    case MIS_PART_WINDS: {
      std::vector<WIND_PART> winds;
      for (const MIS_WIND* w = page.winds; w; w = w->next) {
        WIND_PART p = {};
        std::memcpy(p.name, w->name, sizeof p.name);
        p.start = w->start;
        p.stop = w->stop;
        p.heading = w->heading;
        p.speed = w->speed;
        winds.push_back(p);
      }
      put(out, winds.data(), static_cast<int>(winds.size()));
      break;
    }
    case MIS_PART_TERRAIN: {
      TERRAIN_PART t = {};
      std::memcpy(t.terrain, page.info.terrain, sizeof t.terrain);
      t.terrain_detail = page.terrain_detail;
      t.char_map_modified = page.char_map_modified;
      put(out, &t, 1);
      break;
    }
    default: {  // MIS_PART_CHARMAP: empty while no terrain is loaded
      std::span<const uint8_t> map = terrain_CharMap(page.terrain);
      if (page.terrain.char_map)
        out.assign(map.begin(), map.end());
      else
        out.clear();
      break;
    }
  }
}

// Writes a part back; charmap_touched tells a painted map from one the terrain load gave.
void restore(MISSION& page, int part, const BYTES& in, bool charmap_touched) {
  switch (1u << part) {
    case MIS_PART_INFO: {
      MIS_INFO info;
      if (get(in, &info, 1) != 1) return;
      std::memcpy(info.file_path, page.info.file_path, sizeof info.file_path);
      info.hidden_layers = page.info.hidden_layers;
      info.default_layer = page.info.default_layer;
      page.info = info;
      break;
    }
    case MIS_PART_ITEMS: page.item_count = get(in, page.items, MIS_MAX_ITEMS); break;
    case MIS_PART_SELECTION: page.selected_count = get(in, page.selected, MIS_MAX_ITEMS); break;
    case MIS_PART_WAYPOINTS: get(in, page.waypoints, MIS_MAX_WAYPOINTS); break;
    case MIS_PART_GROUPS: get(in, page.groups, MIS_MAX_GROUPS); break;
    case MIS_PART_EVENTS:  // the records beyond the count stay cleared, as the editor expects
      page.event_count = get(in, page.events, MIS_MAX_EVENTS);
      std::fill(page.events + page.event_count, page.events + MIS_MAX_EVENTS, MIS_EVENT{});
      break;
    case MIS_PART_WAVLISTS: get(in, page.wav_lists, MIS_MAX_WAVLISTS); break;
    case MIS_PART_LAYERS: get(in, page.layers, MIS_MAX_LAYERS); break;
    case MIS_PART_AREATRIGS: get(in, page.area_triggers, MIS_MAX_AREATRIGS); break;
    case MIS_PART_BRIEFING: {
      BRIEFING_PART b;
      if (get(in, &b, 1) != 1) return;
      std::memcpy(page.briefing, b.briefing, sizeof b.briefing);
      std::memcpy(page.subgoals_win, b.subgoals_win, sizeof b.subgoals_win);
      std::memcpy(page.subgoals_lose, b.subgoals_lose, sizeof b.subgoals_lose);
      break;
    }
    case MIS_PART_WINDS: {
      std::vector<WIND_PART> winds(in.size() / sizeof(WIND_PART));
      get(in, winds.data(), static_cast<int>(winds.size()));
      mission_FreeWinds(page);
      for (const WIND_PART& p : winds) {
        MIS_WIND* w = mission_AppendWind(page, false);
        if (!w) break;
        std::memcpy(w->name, p.name, sizeof w->name);
        w->start = p.start;
        w->stop = p.stop;
        w->heading = p.heading;
        w->speed = p.speed;
      }
      break;
    }
    case MIS_PART_TERRAIN: {
      TERRAIN_PART t;
      if (get(in, &t, 1) != 1) return;
      t.terrain[MIS_FILE_NAME_SIZE - 1] = 0;
      mission_LoadTerrain(page, t.terrain);
      page.terrain_detail = t.terrain_detail;
      page.char_map_modified = t.char_map_modified;
      break;
    }
    default: {  // MIS_PART_CHARMAP
      if (in.size() != TERRAIN_CELLS) return;
      if (uint8_t* map = terrain_CharMapMut(page.terrain)) {
        std::memcpy(map, in.data(), in.size());
        if (charmap_touched) page.char_map_modified = 1;
      }
      break;
    }
  }
}

// ==== chunks ====

// Narrows c.lo ... c.hi to the bytes in which some of the n elements of before and after differ.
void changed_bytes(const uint8_t* before, const uint8_t* after, int n, size_t e, UNDO_CHUNK& c) {
  size_t lo = e, hi = 0;
  for (int k = 0; k < n; ++k) {
    const uint8_t* b = before + k * e;
    const uint8_t* a = after + k * e;
    size_t l = 0;
    while (l < lo && b[l] == a[l]) ++l;
    lo = std::min(lo, l);
    size_t h = e;
    while (h > hi && b[h - 1] == a[h - 1]) --h;
    hi = std::max(hi, h);
  }
  c.lo = static_cast<int>(std::min(lo, hi));
  c.hi = static_cast<int>(hi);
}

// Adds the chunks that turn before into after to step.
void diff(UNDO_STEP& step, int part, const BYTES& before, const BYTES& after, bool whole) {
  const size_t e = elem_size(part);
  const int nb = static_cast<int>(before.size() / e), na = static_cast<int>(after.size() / e);
  auto add = [&](int start, int old_n, int new_n, bool is_whole) {
    UNDO_CHUNK c{part, start, old_n, new_n, is_whole, step.data.size(), 0, static_cast<int>(e)};
    if (!is_whole && old_n == new_n)
      changed_bytes(before.data() + start * e, after.data() + start * e, old_n, e, c);
    step.data.insert(step.data.end(), before.begin() + start * e,
                     before.begin() + (start + old_n) * e);
    step.data.insert(step.data.end(), after.begin() + start * e,
                     after.begin() + (start + new_n) * e);
    step.chunks.push_back(c);
    step.parts |= 1u << part;
  };
  if (whole) {
    if (before != after) add(0, nb, na, true);
    return;
  }
  auto same = [&](int i, int j) {
    return std::memcmp(before.data() + i * e, after.data() + j * e, e) == 0;
  };
  const int common = std::min(nb, na);
  int head = 0;
  while (head < common && same(head, head)) ++head;
  if (head == nb && head == na) return;
  if (nb != na) {
    int tail = 0;
    while (tail < common - head && same(nb - 1 - tail, na - 1 - tail)) ++tail;
    add(head, nb - head - tail, na - head - tail, false);
    return;
  }
  for (int i = head; i < nb;) {
    if (same(i, i)) {
      ++i;
      continue;
    }
    int j = i + 1;
    while (j < nb && !same(j, j)) ++j;
    add(i, j - i, j - i, false);
    i = j;
  }
}

// Applies step's chunks of part to the part's bytes: undo puts the before-elements back. False
// when the bytes do not have the shape the chunks expect (the page changed outside the history).
bool apply(const UNDO_STEP& step, int part, BYTES& bytes, bool undo) {
  const size_t e = elem_size(part);
  auto one = [&](const UNDO_CHUNK& c) {
    if (c.part != part) return true;
    const uint8_t* before = step.data.data() + c.offset;
    const uint8_t* after = before + c.old_n * e;
    const uint8_t* src = undo ? before : after;
    const int src_n = undo ? c.old_n : c.new_n, cut_n = undo ? c.new_n : c.old_n;
    if (c.whole) {
      bytes.assign(src, src + src_n * e);
      return true;
    }
    if ((c.start + cut_n) * e > bytes.size()) return false;
    // A run that keeps its length (all runs of a step whose part kept its count, such as a move
    // of items spread over the page) is copied over in place: erasing and inserting would move
    // the rest of the part once per run.
    if (src_n == cut_n) {
      if (src_n) std::memcpy(bytes.data() + c.start * e, src, src_n * e);
      return true;
    }
    auto at = bytes.begin() + c.start * e;
    at = bytes.erase(at, at + cut_n * e);
    bytes.insert(at, src, src + src_n * e);
    return true;
  };
  if (undo) {
    for (auto c = step.chunks.rbegin(); c != step.chunks.rend(); ++c)
      if (!one(*c)) return false;
  } else {
    for (const UNDO_CHUNK& c : step.chunks)
      if (!one(c)) return false;
  }
  return true;
}

// Notes in step which derived tables its changes reach, so that undo and redo rebuild only those
// (the tables of the state before and after the step were built at its close): a derived part
// kept in the step rebuilds its table; changed item counts or types rebuild every table; else the
// fields each table is made of decide, and area triggers moved without a change of type are made
// again from the list of the page's area trigger markers, which such a step keeps unchanged.
void note_derived(const MISSION& page, UNDO_STEP& step) {
  step.derived = 0;
  if (step.parts & MIS_PART_WAYPOINTS) step.derived |= DERIVED_WAYPOINTS;
  if (step.parts & MIS_PART_GROUPS) step.derived |= DERIVED_GROUPS;
  if (step.parts & MIS_PART_AREATRIGS) step.derived |= DERIVED_AREATRIGS;
  bool areas = false;
  for (const UNDO_CHUNK& c : step.chunks) {
    if ((1u << c.part) != MIS_PART_ITEMS) continue;
    if (c.whole || c.old_n != c.new_n) {
      step.derived = DERIVED_ALL;
      return;
    }
    const uint8_t* before = step.data.data() + c.offset;
    const uint8_t* after = before + c.old_n * sizeof(MIS_ITEM);
    for (int k = 0; k < c.old_n; ++k) {
      MIS_ITEM b;
      MIS_ITEM a;
      std::memcpy(&b, before + k * sizeof(MIS_ITEM), sizeof b);
      std::memcpy(&a, after + k * sizeof(MIS_ITEM), sizeof a);
      if (b.def_index != a.def_index) {
        step.derived = DERIVED_ALL;
        return;
      }
      if (b.waypoint_id != a.waypoint_id || b.wpnumber != a.wpnumber)
        step.derived |= DERIVED_WAYPOINTS;
      if (b.group_id != a.group_id) step.derived |= DERIVED_GROUPS;
      if (b.wpnumber != a.wpnumber || b.position.x != a.position.x || b.position.y != a.position.y)
        areas = true;
    }
  }
  if (!areas || (step.derived & DERIVED_AREATRIGS)) return;
  step.derived |= DERIVED_AREA_MARKERS;
  const int marker = items_IndexById(ITEM_TYPE_AREA_TRIGGER_MARKER);
  if (marker == 0) return;
  for (int i = 0; i < page.item_count; ++i)
    if (page.items[i].def_index == marker) step.area_markers.push_back(i);
}

void rebuild_derived(MISSION& page, const UNDO_STEP& step) {
  if (step.derived & DERIVED_WAYPOINTS) mission_RebuildWaypoints(page);
  if (step.derived & DERIVED_GROUPS) mission_RebuildGroupCounts(page);
  if (step.derived & DERIVED_AREATRIGS)
    mission_RebuildAreaTriggers(page);
  else if (step.derived & DERIVED_AREA_MARKERS)
    mission_RebuildAreaTriggersOf(page, step.area_markers);
}

// The order parts are restored in: the terrain first, the character map last.
constexpr int kOrder[MIS_PART_COUNT] = {12, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13};
constexpr int kSelectionPart = 3;
constexpr int kTerrainPart = 12;
constexpr int kCharMapPart = 13;

// Parts whose change makes the page differ from its file.
constexpr uint32_t kSavedParts = MIS_PART_KEPT & ~(MIS_PART_SELECTION | MIS_PART_CHARMAP);

// ==== step names ====

// A counted step has a text of its own for one item ("Move 1 item").
struct KIND_TEXT {
  const char* key;
  const char* fallback;
  const char* one_key = nullptr;
  const char* one_fallback = nullptr;
};

constexpr KIND_TEXT kKindTexts[UNDO_KIND_COUNT] = {
    {"UNDO_MOVE", "Move %d items", "UNDO_MOVE_ONE", "Move 1 item"},
    {"UNDO_NUDGE", "Nudge %d items", "UNDO_NUDGE_ONE", "Nudge 1 item"},
    {"UNDO_ROTATE", "Rotate %d items", "UNDO_ROTATE_ONE", "Rotate 1 item"},
    {"UNDO_INSERT", "Insert item"},
    {"UNDO_DELETE", "Delete %d items", "UNDO_DELETE_ONE", "Delete 1 item"},
    {"UNDO_CUT", "Cut %d items", "UNDO_CUT_ONE", "Cut 1 item"},
    {"UNDO_PASTE", "Paste %d items", "UNDO_PASTE_ONE", "Paste 1 item"},
    {"UNDO_NUMERIC_COPY", "Copy %d items", "UNDO_NUMERIC_COPY_ONE", "Copy 1 item"},
    {"UNDO_WRAP", "Wrap objects"},
    {"UNDO_ITEM_ATTRIBUTES", "Item attributes"},
    {"UNDO_GENERAL_INFO", "General information"},
    {"UNDO_BRIEFING", "Briefing"},
    {"UNDO_EVENTS", "Events"},
    {"UNDO_WAYPOINTS", "Waypoint lists"},
    {"UNDO_GROUPS", "Groups"},
    {"UNDO_AREA_TRIGGERS", "Area triggers"},
    {"UNDO_LAYER_NAMES", "Layer names"},
    {"UNDO_WAV_LISTS", "Wav lists"},
    {"UNDO_WAYPOINT_NAMES", "Player waypoint names"},
    {"UNDO_PAINT", "Paint characters"},
    {"UNDO_RECOVER", "Recover unsaved work"},
    {"UNDO_EXPORT_SORT", "Sort items for export"},
    {"UNDO_DUPLICATE", "Duplicate %d items", "UNDO_DUPLICATE_ONE", "Duplicate 1 item"},
    {"UNDO_SCRIPT", "Script %s"},
};

void name_step(UNDO_STEP& step, UNDO_KIND kind, int count, const char* subject) {
  const KIND_TEXT& t = kKindTexts[kind];
  if (count == 1 && t.one_key)
    str_Copy(step.name, text_GetOr("Menu Text", t.one_key, t.one_fallback));
  else if (kind == UNDO_SCRIPT)
    fmt_Format(step.name, text_GetOr("Menu Text", t.key, t.fallback), {subject});
  else
    fmt_Format(step.name, text_GetOr("Menu Text", t.key, t.fallback), {count});
}

uint64_t selection_key(const MISSION& page) {
  uint64_t h = 1469598103934665603ull ^ static_cast<uint64_t>(page.selected_count);
  for (int i = 0; i < page.selected_count && i < MIS_MAX_ITEMS; ++i)
    h = (h ^ static_cast<uint32_t>(page.selected[i])) * 1099511628211ull;
  return h;
}

}  // namespace

// ==== the history record ====

struct MIS_HISTORY {
  bool enabled = false;
  size_t limit = UNDO_MEMORY_LIMIT;
  std::deque<UNDO_STEP> steps;
  size_t position = 0;  // steps before it are done, the rest undone
  size_t bytes = 0;
  uint64_t base_serial = 0;
  uint64_t next_serial = 1;
  uint64_t saved_serial = 0;
  uint64_t backup_serial = 0;

  // The open step.
  int depth = 0;
  UNDO_KIND kind = UNDO_MOVE;
  int count = 0;
  char subject[UNDO_LABEL_SIZE] = {};  // the text of a "%s" name (UNDO_SCRIPT)
  uint32_t parts = 0;
  bool saves = false;
  bool merging = false;          // a nudge that continues the last step
  BYTES before[MIS_PART_COUNT];  // copies of the open step's parts; kept for the next step
  BYTES after[MIS_PART_COUNT];

  uint64_t Serial() const { return position ? steps[position - 1].serial : base_serial; }
};

void MIS_HISTORY_FREE::operator()(MIS_HISTORY* history) const { delete history; }

namespace {

MIS_HISTORY& history_of(MISSION& page) {
  if (!page.history) page.history.reset(new MIS_HISTORY);
  return *page.history;
}

void take_before(const MISSION& page, MIS_HISTORY& h, uint32_t parts) {
  for (int p = 0; p < static_cast<int>(MIS_PART_COUNT); ++p)
    if ((parts & (1u << p)) && !(h.parts & (1u << p))) capture(page, p, h.before[p]);
  h.parts |= parts;
}

void drop_redo(MIS_HISTORY& h) {
  while (h.steps.size() > h.position) {
    h.bytes -= h.steps.back().Bytes();
    h.steps.pop_back();
  }
}

void drop_oldest(MIS_HISTORY& h) {
  while (h.bytes > h.limit && h.steps.size() > 1 && h.position > 1) {
    h.bytes -= h.steps.front().Bytes();
    h.base_serial = h.steps.front().serial;
    h.steps.pop_front();
    --h.position;
  }
}

// Applies step's chunks of the item part straight to the page's items when they all keep their
// length (a move, a rotation, an attribute change): only the changed runs are copied, not the
// whole array out and back, and of their items only the bytes the chunk changed (a move writes
// the positions; the rest of each item is the same before and after). False, with nothing
// changed, when that does not serve.
bool apply_to_items(MISSION& page, const UNDO_STEP& step, int part, bool undo) {
  if ((1u << part) != MIS_PART_ITEMS) return false;
  const int count = std::clamp(page.item_count, 0, MIS_MAX_ITEMS);
  for (const UNDO_CHUNK& c : step.chunks)
    if (c.part == part &&
        (c.whole || c.old_n != c.new_n || c.start < 0 || c.start > count - c.old_n))
      return false;
  for (const UNDO_CHUNK& c : step.chunks) {
    if (c.part != part || c.old_n == 0) continue;
    const uint8_t* before = step.data.data() + c.offset;
    const uint8_t* src = undo ? before : before + c.old_n * sizeof(MIS_ITEM);
    uint8_t* to = reinterpret_cast<uint8_t*>(&page.items[c.start]);
    const size_t width = static_cast<size_t>(c.hi - c.lo);
    if (width == sizeof(MIS_ITEM)) {
      std::memcpy(to, src, c.old_n * sizeof(MIS_ITEM));
      continue;
    }
    for (int k = 0; k < c.old_n; ++k)
      std::memcpy(to + k * sizeof(MIS_ITEM) + c.lo, src + k * sizeof(MIS_ITEM) + c.lo, width);
  }
  return true;
}

// Puts the parts of step on page forward (redo) or back (undo). False when a part no longer has
// the shape the step expects.
bool put_step(MISSION& page, const UNDO_STEP& step, bool undo) {
  bool ok = true;
  for (int p : kOrder) {
    if (!(step.parts & (1u << p))) continue;
    if (apply_to_items(page, step, p, undo)) continue;
    BYTES bytes;
    capture(page, p, bytes);
    if (!apply(step, p, bytes, undo)) {
      ok = false;
      continue;
    }
    restore(page, p, bytes, p == kCharMapPart && !(step.parts & (1u << kTerrainPart)));
  }
  // The selection may have changed since the step (it is no step of its own): entries that name
  // no item any more go, and the selected flags follow the list the step put back.
  sel_Rebuild(page);
  if (ok)
    rebuild_derived(page, step);
  else
    mission_RebuildDerived(page);
  page.changes |= step.parts | MIS_PART_SELECTION | MIS_CHANGE_SAVED;
  return ok;
}

void forget(MIS_HISTORY& h) {
  h.steps.clear();
  h.position = 0;
  h.bytes = 0;
  h.base_serial = h.next_serial++;
  h.saved_serial = h.backup_serial = h.base_serial;
}

void commit(MISSION& page, bool saves) {
  MIS_HISTORY& h = history_of(page);
  if (h.depth <= 0) return;
  h.saves = h.saves || saves;
  if (--h.depth > 0) return;
  mission_RebuildDerived(page);
  if (!h.enabled) {
    page.changes |= h.parts | MIS_CHANGE_SAVED;
    h.parts = 0;
    h.saves = false;
    return;
  }
  UNDO_STEP step;
  step.kind = h.kind;
  name_step(step, h.kind, h.count, h.subject);
  if (h.kind == UNDO_NUDGE) step.merge_key = selection_key(page);
  const uint32_t terrain_bit = 1u << kTerrainPart;
  BYTES* after = h.after;
  for (int p : kOrder)
    if (h.parts & (1u << p)) capture(page, p, after[p]);
  if (h.merging) {
    // The nudge continues the last step: diff from the state before that step.
    UNDO_STEP& top = h.steps[h.position - 1];
    for (int p = 0; p < static_cast<int>(MIS_PART_COUNT); ++p)
      if (top.parts & (1u << p)) apply(top, p, h.before[p], true);
    h.bytes -= top.Bytes();
    h.steps.pop_back();
    --h.position;
  }
  bool terrain_changed = false;
  for (int p : kOrder) {
    if (!(h.parts & (1u << p))) continue;
    // The selection changes outside steps too (it is view state), so it is kept whole.
    bool whole = (p == kCharMapPart && terrain_changed) || p == kSelectionPart;
    diff(step, p, h.before[p], after[p], whole);
    if (p == kTerrainPart) terrain_changed = (step.parts & terrain_bit) != 0;
  }
  h.parts = 0;
  h.merging = false;
  const bool saves_now = h.saves;
  h.saves = false;
  if (saves_now) {
    step.saves = true;
    step.saved_before = h.saved_serial;
  }
  if (step.chunks.empty()) {
    if (saves_now) {
      h.saved_serial = h.Serial();
      page.changes |= MIS_CHANGE_SAVED;
    }
    return;
  }
  note_derived(page, step);
  step.serial = h.next_serial++;
  drop_redo(h);
  h.bytes += step.Bytes();
  page.changes |= step.parts | MIS_CHANGE_SAVED;
  h.steps.push_back(std::move(step));
  h.position = h.steps.size();
  if (saves_now) h.saved_serial = h.steps.back().serial;
  drop_oldest(h);
}

}  // namespace

// ==== the history ====

void undo_Enable(PAGE_REF page_ref, size_t memory_limit) {
  MISSION& page = door_Page(page_ref);
  MIS_HISTORY& h = history_of(page);
  h.enabled = true;
  h.limit = memory_limit;
  forget(h);
}

void undo_Reset(PAGE_REF page_ref) {
  MISSION& page = door_Page(page_ref);
  MIS_HISTORY& h = history_of(page);
  forget(h);
  page.changes |= MIS_PART_DOCUMENT | MIS_CHANGE_SAVED;
}

// ==== steps ====

void undo_Begin(MISSION& page, UNDO_KIND kind, uint32_t parts, int count) {
  MIS_HISTORY& h = history_of(page);
  parts &= MIS_PART_KEPT;
  if (h.depth++ == 0) {
    h.kind = kind;
    h.count = count;
    h.parts = 0;
    h.saves = false;
    h.merging = false;
    if (h.enabled && kind == UNDO_NUDGE && h.position > 0 && h.position == h.steps.size()) {
      const UNDO_STEP& top = h.steps.back();
      h.merging = top.kind == UNDO_NUDGE && top.merge_key == selection_key(page) &&
                  h.saved_serial != top.serial;
      if (h.merging) parts |= top.parts;
    }
  }
  if (h.enabled)
    take_before(page, h, parts);
  else
    h.parts |= parts;
}

void undo_Commit(MISSION& page) { commit(page, false); }
void undo_CommitSaved(MISSION& page) { commit(page, true); }

// ==== sessions ====

void undo_BeginSession(PAGE_REF page_ref, UNDO_KIND kind, int count, const char* subject) {
  MISSION& page = door_Page(page_ref);
  uint32_t parts = 0;
  switch (kind) {
    case UNDO_WAYPOINTS: parts = MIS_PART_WAYPOINTS; break;
    case UNDO_EVENTS: parts = MIS_PART_EVENTS; break;
    case UNDO_GROUPS: parts = MIS_PART_GROUPS; break;
    case UNDO_WAV_LISTS: parts = MIS_PART_WAVLISTS; break;
    case UNDO_LAYER_NAMES: parts = MIS_PART_LAYERS; break;
    case UNDO_AREA_TRIGGERS: parts = MIS_PART_AREATRIGS; break;
    default: parts = UNDO_ITEM_PARTS; break;  // the item operations (group rotation)
  }
  const bool outermost = !undo_IsStepOpen(page);
  undo_Begin(page, kind, parts, count);
  if (outermost) str_Copy(history_of(page).subject, subject ? subject : "");
}

void undo_EndSession(PAGE_REF page_ref) {
  MISSION& page = door_Page(page_ref); undo_Commit(page); }

void undo_CancelSession(PAGE_REF page_ref) {
  MISSION& page = door_Page(page_ref);
  MIS_HISTORY& h = history_of(page);
  if (h.depth != 1 || !h.enabled) {
    undo_Commit(page);
    return;
  }
  const uint64_t serial = h.Serial();
  undo_Commit(page);
  if (h.Serial() == serial || h.position == 0) return;
  const UNDO_STEP& step = h.steps[h.position - 1];
  if (!put_step(page, step, true)) {
    forget(h);
    return;
  }
  h.bytes -= step.Bytes();
  h.steps.pop_back();
  h.position = h.steps.size();
}

bool undo_CanUndo(const MISSION& page) {
  const MIS_HISTORY* h = page.history.get();
  return h && h->enabled && h->depth == 0 && h->position > 0;
}

bool undo_CanRedo(const MISSION& page) {
  const MIS_HISTORY* h = page.history.get();
  return h && h->enabled && h->depth == 0 && h->position < h->steps.size();
}

bool undo_Undo(PAGE_REF page_ref) {
  MISSION& page = door_Page(page_ref);
  if (!undo_CanUndo(page)) return false;
  MIS_HISTORY& h = *page.history;
  const UNDO_STEP& step = h.steps[h.position - 1];
  if (!put_step(page, step, true)) {
    forget(h);  // the page went its own way: the history no longer fits it
    return false;
  }
  if (step.saves && h.saved_serial == step.serial) h.saved_serial = step.saved_before;
  --h.position;
  return true;
}

bool undo_Redo(PAGE_REF page_ref) {
  MISSION& page = door_Page(page_ref);
  if (!undo_CanRedo(page)) return false;
  MIS_HISTORY& h = *page.history;
  const UNDO_STEP& step = h.steps[h.position];
  if (!put_step(page, step, false)) {
    forget(h);
    return false;
  }
  if (step.saves && h.saved_serial == step.saved_before) h.saved_serial = step.serial;
  ++h.position;
  return true;
}

const char* undo_UndoName(const MISSION& page) {
  return undo_CanUndo(page) ? page.history->steps[page.history->position - 1].name : "";
}

const char* undo_RedoName(const MISSION& page) {
  return undo_CanRedo(page) ? page.history->steps[page.history->position].name : "";
}

int undo_StepCount(const MISSION& page) {
  return page.history ? static_cast<int>(page.history->steps.size()) : 0;
}

int undo_DoneCount(const MISSION& page) {
  return page.history ? static_cast<int>(page.history->position) : 0;
}

size_t undo_Bytes(const MISSION& page) { return page.history ? page.history->bytes : 0; }

// ==== unsaved changes ====

bool undo_IsModified(const MISSION& page) {
  const MIS_HISTORY* h = page.history.get();
  if (!h || !h->enabled) return false;
  // Find the saved state's position; the page is modified when a step between it and the
  // present changed a part the file holds.
  size_t saved = h->steps.size() + 1;
  if (h->base_serial == h->saved_serial) saved = 0;
  for (size_t i = 0; i < h->steps.size() && saved > h->steps.size(); ++i)
    if (h->steps[i].serial == h->saved_serial) saved = i + 1;
  if (saved > h->steps.size()) return true;
  size_t lo = std::min(saved, h->position), hi = std::max(saved, h->position);
  for (size_t i = lo; i < hi; ++i)
    if (h->steps[i].parts & kSavedParts) return true;
  return false;
}

void undo_MarkSaved(PAGE_REF page_ref) {
  MISSION& page = door_Page(page_ref);
  MIS_HISTORY& h = history_of(page);
  h.saved_serial = h.Serial();
  page.changes |= MIS_CHANGE_SAVED;
}

bool undo_ChangedSinceBackup(const MISSION& page) {
  const MIS_HISTORY* h = page.history.get();
  return !h || !h->enabled || h->backup_serial != h->Serial();
}

void undo_MarkBackedUp(PAGE_REF page_ref) {
  MISSION& page = door_Page(page_ref);
  history_of(page).backup_serial = history_of(page).Serial();
}

// ==== the state's identity ====

uint64_t undo_StateSerial(const MISSION& page) { return page.history ? page.history->Serial() : 0; }

bool undo_IsStepOpen(const MISSION& page) { return page.history && page.history->depth > 0; }

// ==== change bits ====

uint32_t undo_DrainChanges(PAGE_REF page_ref) {
  MISSION& page = door_Page(page_ref);
  uint32_t bits = page.changes;
  page.changes = 0;
  return bits;
}
