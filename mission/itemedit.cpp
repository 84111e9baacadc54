// itemedit.cpp -- item editing operations on whole MISSION records.
//
// Positions are added with two's complement wrap-around, so an offset never overflows into
// undefined behaviour; the map folds them into one terrain repeat anyway.
#include "mission/itemedit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <random>

#include "foundation/format.h"
#include "gamedata/items.h"
#include "mission/door.h"

namespace {

// One value starts three fields of a new item: waccuracy, perception and perfectionist.
constexpr int kDefaultAccuracy = 100;
constexpr int kDefaultEngageNear = 16;
constexpr int kDefaultEngageFar = 1024;
constexpr int kDefaultObliqueness = 15;
// Waypoint markers are the exception: edit_InsertItem gives them 0 instead.
constexpr int kDefaultMoveTimer = 3;
constexpr int kDefaultCrouchTimer = 3;
constexpr int kDefaultShootTimer = 5;
constexpr int kDefaultAttention = 30;
constexpr int kDefaultAdvanceTimer = 10;
constexpr int kDefaultFov = 180;
constexpr int kDefaultWpDistance = 4;
// The mask has its low 18 bits set, so an AND folds negative coordinates as well: -10 becomes
// 262,134, and 262,144 becomes 0.
constexpr int32_t kWrapMask = 0x3FFFF;  // one terrain repeat, 262,144 units

int32_t AddWrap(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t SubWrap(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// Tests against the live item count, unlike sel_Contains, which tests against the capacity of the
// flag array.
bool ValidIndex(const MISSION& page, int index) { return index >= 0 && index < page.item_count; }

// A given callback decides alone and the item's hidden flag is not consulted here; the flag counts
// only when there is no callback.
bool Visible(EDIT_VISIBLE_FN visible, const MISSION& page, const MIS_ITEM& item) {
  return visible ? visible(page, item) : item.hidden == 0;
}

// The generator is seeded once, on first use, and then shared, so successive inserts continue one
// sequence rather than seeding again.
std::mt19937& Random() {
  static std::mt19937 rng{std::random_device{}()};
  return rng;
}

}  // namespace

// ==== selection ====
//
// selected_flags[i] is 1 exactly while i is in the list (entries outside 0 ... MIS_MAX_ITEMS - 1
// have no flag), so membership is one look and every change below costs the entries it touches.

bool sel_Contains(const MISSION& page, int index) {
  // The range test comes before the array access, so any integer may be passed, including the -1
  // that sel_Anchor returns for an empty selection.
  return index >= 0 && index < MIS_MAX_ITEMS && page.selected_flags[index] != 0;
}

bool sel_Add(PAGE_REF page_ref, int index) {
  MISSION& page = door_Page(page_ref);
  // Refusing an index that is already selected keeps the list free of duplicates, which the
  // one-flag-per-item scheme depends on: a single flag cannot count two entries.
  if (!ValidIndex(page, index) || sel_Contains(page, index)) return false;
  if (page.selected_count >= MIS_MAX_ITEMS) return false;
  // New entries go to the end, which makes the latest one the anchor returned by sel_Anchor.
  page.selected[page.selected_count++] = index;
  page.selected_flags[index] = 1;
  page.changes |= MIS_PART_SELECTION;
  return true;
}

bool sel_Remove(PAGE_REF page_ref, int index) {
  MISSION& page = door_Page(page_ref);
  if (!sel_Contains(page, index)) return false;
  for (int i = 0; i < page.selected_count; ++i) {
    if (page.selected[i] != index) continue;
    // Closing the gap keeps the order of the others, and with it the anchor: removing 8 from 5, 8,
    // 2 leaves 5, 2. Moving the last entry into the gap would be cheaper but would change the
    // anchor.
    std::memmove(&page.selected[i], &page.selected[i + 1],
                 sizeof(int) * static_cast<size_t>(page.selected_count - i - 1));
    --page.selected_count;
    break;
  }
  page.selected_flags[index] = 0;
  page.changes |= MIS_PART_SELECTION;
  return true;
}

bool sel_Toggle(PAGE_REF page_ref, int index) {
  MISSION& page = door_Page(page_ref);
  // The result tells whether the item is selected afterwards. An index that is neither selected
  // nor valid falls through to sel_Add and also gives false.
  if (sel_Remove(page, index)) return false;
  return sel_Add(page, index);
}

void sel_Clear(PAGE_REF page_ref) {
  MISSION& page = door_Page(page_ref);
  // Only the flags of listed entries are reset, so the cost follows the selection size. The flags
  // must be cleared before the count drops to 0, since the list is what finds them.
  const int n = std::clamp(page.selected_count, 0, MIS_MAX_ITEMS);
  for (int i = 0; i < n; ++i)
    if (page.selected[i] >= 0 && page.selected[i] < MIS_MAX_ITEMS)
      page.selected_flags[page.selected[i]] = 0;
  page.selected_count = 0;
  page.changes |= MIS_PART_SELECTION;
}

void sel_Rebuild(PAGE_REF page_ref) {
  MISSION& page = door_Page(page_ref);
  // All flags are wiped here because the list is the only source for rebuilding them; stale flags
  // from an earlier state would make valid entries look like duplicates.
  std::memset(page.selected_flags, 0, sizeof page.selected_flags);
  const int n = std::clamp(page.selected_count, 0, MIS_MAX_ITEMS);
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    const int index = page.selected[i];
    // The flag set a line below doubles as the duplicate test. With six items, the list 4, 9, 4
    // shrinks to a single 4: 9 is out of range and the second 4 is already flagged.
    if (!ValidIndex(page, index) || page.selected_flags[index]) continue;
    page.selected_flags[index] = 1;
    // Writing in place works because kept is never ahead of i, so no entry is overwritten before
    // it is read.
    page.selected[kept++] = index;
  }
  page.selected_count = kept;
}

bool sel_Bounds(const MISSION& page, int32_t* min_x, int32_t* min_y, int32_t* max_x,
                int32_t* max_y) {
  // The first valid item sets all four limits and later ones widen them, so callers need not
  // initialise the outputs. When the result is false the outputs are left untouched.
  bool any = false;
  for (int s = 0; s < page.selected_count; ++s) {
    if (!ValidIndex(page, page.selected[s])) continue;
    const MIS_POSITION& p = page.items[page.selected[s]].position;
    *min_x = any ? std::min(*min_x, p.x) : p.x;
    *min_y = any ? std::min(*min_y, p.y) : p.y;
    *max_x = any ? std::max(*max_x, p.x) : p.x;
    *max_y = any ? std::max(*max_y, p.y) : p.y;
    any = true;
  }
  return any;
}

// The anchor is the entry added last. It is returned without a check against the item count, so
// callers test it with ValidIndex before using it.
int sel_Anchor(const MISSION& page) {
  return page.selected_count > 0 ? page.selected[page.selected_count - 1] : -1;
}

int sel_PickNearest(const MISSION& page, int sx, int sy, EDIT_VISIBLE_FN visible,
                    EDIT_PROJECT_FN project) {
  if (!project) return -1;
  int best = -1;
  // Starting from the squared pick radius makes the strict comparison below do two jobs: a point
  // exactly on the radius is not picked, and of two items equally near the one with the lower
  // index wins.
  int64_t best_distance = SEL_PICK_RADIUS_SQUARED;
  for (int i = 0; i < page.item_count; ++i) {
    const MIS_ITEM& item = page.items[i];
    if (!Visible(visible, page, item)) continue;
    int px = 0;
    int py = 0;
    if (!project(item.position.x, item.position.y, &px, &py)) continue;
    // Widening one operand before the subtraction keeps the difference of two distant screen
    // coordinates from overflowing an int.
    int64_t ddx = static_cast<int64_t>(px) - sx;
    int64_t ddy = static_cast<int64_t>(py) - sy;
    int64_t d = ddx * ddx + ddy * ddy;
    if (d < best_distance) {
      best_distance = d;
      best = i;
    }
  }
  return best;
}

void sel_Rectangle(PAGE_REF page_ref, int x0, int y0, int x1, int y1, bool add, EDIT_VISIBLE_FN visible,
                   EDIT_PROJECT_FN project, const EDIT_MARK_FN& mark) {
  MISSION& page = door_Page(page_ref);
  if (!project) return;
  // The corners may come in any order, as when a band is dragged up and to the left; sorting them
  // allows one comparison per side. Points on the border count as inside.
  int left = std::min(x0, x1);
  int right = std::max(x0, x1);
  int top = std::min(y0, y1);
  int bottom = std::max(y0, y1);
  // Removing drops the flags first and closes the gaps of the list in one pass afterwards, so a
  // band over many selected items does not move the rest of the list once per item.
  bool removed = false;
  for (int i = 0; i < page.item_count; ++i) {
    const MIS_ITEM& item = page.items[i];
    if (!Visible(visible, page, item)) continue;
    int px = 0;
    int py = 0;
    project(item.position.x, item.position.y, &px, &py);
    if (px < left || px > right || py < top || py > bottom) continue;
    if (add) {
      sel_Add(page, i);
    } else if (sel_Contains(page, i)) {
      // From here until the pass at the end the list still holds this entry while its flag is
      // clear, so the mark callback sees a list that is temporarily longer than the flags say.
      page.selected_flags[i] = 0;
      removed = true;
    }
    if (mark) mark(i, add);
  }
  // When adding, sel_Add has already kept list, flags and change bits up to date, so only removal
  // needs the pass below.
  if (!removed) return;
  const int n = std::clamp(page.selected_count, 0, MIS_MAX_ITEMS);
  int kept = 0;
  for (int k = 0; k < n; ++k) {
    const int index = page.selected[k];
    // An entry survives if its flag is still set. Entries outside the flag range cannot have been
    // removed above, so they are carried over unchanged.
    if (index < 0 || index >= MIS_MAX_ITEMS || page.selected_flags[index])
      page.selected[kept++] = index;
  }
  page.selected_count = kept;
  page.changes |= MIS_PART_SELECTION;
}

void sel_SameType(PAGE_REF page_ref, EDIT_VISIBLE_FN visible) {
  MISSION& page = door_Page(page_ref);
  int anchor = sel_Anchor(page);
  if (!ValidIndex(page, anchor)) return;
  // The type is read before the loop because each sel_Add moves the anchor to the newly added
  // item.
  int type_id = page.items[anchor].type_id;
  for (int i = 0; i < page.item_count; ++i)
    if (page.items[i].type_id == type_id && Visible(visible, page, page.items[i])) sel_Add(page, i);
}

void sel_All(PAGE_REF page_ref, EDIT_VISIBLE_FN visible) {
  MISSION& page = door_Page(page_ref);
  for (int i = 0; i < page.item_count; ++i)
    if (Visible(visible, page, page.items[i])) sel_Add(page, i);
}

void sel_BlinkGroup(PAGE_REF page_ref, int n, EDIT_VISIBLE_FN visible) {
  MISSION& page = door_Page(page_ref);
  // Zero stands for no group; without this return it would select the items that have either slot
  // empty.
  if (n == 0) return;
  for (int i = 0; i < page.item_count; ++i) {
    const MIS_ITEM& item = page.items[i];
    if (item.blink_group_a != n && item.blink_group_b != n) continue;
    if (Visible(visible, page, item)) sel_Add(page, i);
  }
}

// ==== inserting ====

int edit_InsertItem(PAGE_REF page_ref, int type_id, int x, int y, int z) {
  MISSION& page = door_Page(page_ref);
  // The capacity test precedes the undo scope, so a full page is left without a step.
  if (page.item_count >= MIS_MAX_ITEMS) return -1;
  UNDO_SCOPE step(page, UNDO_INSERT, UNDO_ITEM_PARTS, 1);
  int id = mission_NextItemId(page);
  int index = page.item_count;
  MIS_ITEM& item = page.items[index];
  // The slot may still hold an old item, since edit_Delete lowers the count without erasing what
  // lies above it. Clearing it gives 0 to each field not set below.
  std::memset(&item, 0, sizeof item);
  item.type_id = type_id;
  item.id = id;
  item.def_index = items_IndexById(type_id);
  const ITEM_DEF* def = items_Get(item.def_index);
  // An unknown type id is still inserted, with no kind and, having no attributes to look at, team
  // 0.
  item.kind = def ? def->kind : ITEM_KIND_NONE;
  item.waccuracy = kDefaultAccuracy;
  item.perception = kDefaultAccuracy;
  item.perfectionist = kDefaultAccuracy;
  item.edistances[0] = kDefaultEngageNear;
  item.edistances[1] = kDefaultEngageFar;
  item.obliqueness = kDefaultObliqueness;
  item.movetimer = type_id == ITEM_TYPE_WAYPOINT_MARKER ? 0 : kDefaultMoveTimer;
  item.crouchtimer = kDefaultCrouchTimer;
  item.shoottimer = kDefaultShootTimer;
  item.attention = kDefaultAttention;
  item.advancetimer = kDefaultAdvanceTimer;
  item.fov = kDefaultFov;
  item.wpdistance = kDefaultWpDistance;
  uint32_t attrib = def ? def->attrib : 0;
  // The evil flag is tested first, so an entry carrying both flags goes to team 2.
  item.team = (attrib & ITEM_ATTR_EVIL) ? 2 : (attrib & ITEM_ATTR_GOOD) ? 1 : 0;
  item.position = {x, y, z};
  item.layer = page.info.default_layer;
  // The count is raised last, once the record is filled in. The new item is not added to the
  // selection.
  page.item_count = index + 1;
  return index;
}

int edit_InsertByName(PAGE_REF page_ref, const char* name, int x, int y, int z, bool random_facing) {
  MISSION& page = door_Page(page_ref);
  int index = items_FindByName(name);
  const ITEM_DEF* def = items_Get(index);
  if (!def) return -1;
  // The scope is opened here as well as in edit_InsertItem so that the random facing, written
  // after the insert, is covered too.
  UNDO_SCOPE step(page, UNDO_INSERT, UNDO_ITEM_PARTS, 1);
  if (def->random_size > 0) {
    // The name may stand for a group of variants; a concrete entry is drawn first, and its id, not
    // the group's, is what gets inserted.
    index = items_PickVariant(index);
    def = items_Get(index);
    if (!def) return -1;
  }
  int inserted = edit_InsertItem(page, def->id, x, y, z);
  if (inserted < 0) return -1;
  if (random_facing) {
    // Both bounds are included in this distribution, so the facing is a whole degree from 0 to
    // 359.
    std::uniform_int_distribution<int> pick(0, 359);
    page.items[inserted].facing = pick(Random());
  }
  return inserted;
}

// ==== copy, cut, paste, delete ====

int edit_CopyItems(PAGE_REF destination_ref, const MISSION& source, int dx, int dy, int dz) {
  MISSION& destination = door_Page(destination_ref);
  UNDO_SCOPE step(destination, UNDO_PASTE, UNDO_ITEM_PARTS, source.selected_count);
  // Clearing first means that the destination ends with exactly the new copies selected. It also
  // happens when nothing can be copied, including when source and destination are the same page.
  sel_Clear(destination);
  if (&destination == &source) return 0;
  int copied = 0;
  // Each copy takes the next id, which is then the largest: counting on from the first saves a
  // look over all items per copy (mission_NextItemId's rule, INT_MAX repeated at the end).
  int next_id = mission_NextItemId(destination);
  for (int s = 0; s < source.selected_count; ++s) {
    int from = source.selected[s];
    if (!ValidIndex(source, from)) continue;
    if (destination.item_count >= MIS_MAX_ITEMS) continue;
    MIS_ITEM item = source.items[from];
    item.position.x = AddWrap(item.position.x, dx);
    item.position.y = AddWrap(item.position.y, dy);
    item.position.z = AddWrap(item.position.z, dz);
    item.hidden = 0;
    item.id = next_id;
    if (next_id < INT_MAX) ++next_id;
    // The count goes up before sel_Add is called, because sel_Add refuses an index that is not
    // below the item count.
    int index = destination.item_count++;
    destination.items[index] = item;
    sel_Add(destination, index);
    ++copied;
  }
  return copied;
}

namespace {

// The pointer is compared with page addresses and not read through. While it is null, each page
// counts as a different one from the source.
const MISSION* g_clipboard_source = nullptr;  // the page the clipboard was copied from

bool IsListMarker(const MIS_ITEM& it) { return it.type_id == ITEM_TYPE_WAYPOINT_MARKER; }
bool IsTrigMarker(const MIS_ITEM& it) { return it.type_id == ITEM_TYPE_AREA_TRIGGER_MARKER; }

// Whether page uses number n of a kind: an item refers to it, or its record has a description.
bool RefUsed(const MISSION& page, int kind, int n) {
  for (int i = 0; i < page.item_count; ++i) {
    const MIS_ITEM& it = page.items[i];
    // The marker number means an area trigger only on area trigger markers; waypoint markers keep
    // their position in a list in the same field, so the type is tested as well.
    if ((kind == PASTE_REF_LIST && it.waypoint_id == n) ||
        (kind == PASTE_REF_GROUP && it.group_id == n) ||
        (kind == PASTE_REF_AREATRIG && IsTrigMarker(it) && it.wpnumber == n))
      return true;
  }
  const char* description = kind == PASTE_REF_LIST    ? page.waypoints[n].description
                            : kind == PASTE_REF_GROUP ? page.groups[n].description
                                                      : page.area_triggers[n].description;
  return description[0] != 0;
}

// Groups 1 and 2 hold the blue and the red players: a group brought along never takes them.
int RefFirstFree(int kind) { return kind == PASTE_REF_GROUP ? 3 : 1; }

// Number 0 means no reference, so usable numbers run from 1 to one below the array size.
int RefLast(int kind) {
  return kind == PASTE_REF_LIST    ? MIS_MAX_WAYPOINTS - 1
         : kind == PASTE_REF_GROUP ? MIS_MAX_GROUPS - 1
                                   : MIS_MAX_AREATRIGS - 1;
}

// Whether page's record n of a kind is the clipboard's (description, attributes and colour): a
// page that uses it has it already (pasted there before, say), and nothing is brought.
bool SameRecord(const MISSION& page, const MISSION& clip, int kind, int n) {
  // A generic lambda serves the three record types, which share these member names. A group's
  // commander is left out of the comparison because it is an item id, and ids differ from page to
  // page.
  auto same = [](const auto& a, const auto& b) {
    return std::strcmp(a.description, b.description) == 0 && a.attrib == b.attrib &&
           a.color == b.color;
  };
  return kind == PASTE_REF_LIST    ? same(page.waypoints[n], clip.waypoints[n])
         : kind == PASTE_REF_GROUP ? same(page.groups[n], clip.groups[n])
                                   : same(page.area_triggers[n], clip.area_triggers[n]);
}

// A record a paste refers to: its number in the clipboard, the one it takes in the page, and
// whether it is brought along (false: the page has it already).
struct PASTE_REF {
  int kind, from, to;
  bool bring;
};

// The number a referenced record takes in page: its own when free, else the first free one not
// taken already by this paste, else its own.
int RefTarget(const MISSION& page, int kind, int n, const std::vector<PASTE_REF>& taken) {
  auto chosen = [&](int m) {
    for (const PASTE_REF& r : taken)
      if (r.kind == kind && r.to == m) return true;
    return false;
  };
  // Keeping the number is preferred, but a record handled earlier in the same paste may already
  // have claimed it, and that claim is not yet visible in the page itself.
  if (!RefUsed(page, kind, n) && !chosen(n)) return n;
  // If group 5 is in use in the page, the search starts at 3 and takes the first number that
  // neither the page nor this paste holds.
  for (int m = RefFirstFree(kind); m <= RefLast(kind); ++m)
    if (!RefUsed(page, kind, m) && !chosen(m)) return m;
  return n;
}

// The number of kind that item refers to, 0 for none.
int RefOf(const MIS_ITEM& it, int kind) {
  const int n = kind == PASTE_REF_LIST    ? it.waypoint_id
                : kind == PASTE_REF_GROUP ? it.group_id
                                          : (IsTrigMarker(it) ? it.wpnumber : 0);
  // Out-of-range numbers read as no reference, so a non-zero result can index the record arrays
  // without a further test.
  return n >= 1 && n <= RefLast(kind) ? n : 0;
}

void SetRef(MIS_ITEM& it, int kind, int n) {
  if (kind == PASTE_REF_LIST)
    it.waypoint_id = n;
  else if (kind == PASTE_REF_GROUP)
    it.group_id = n;
  else
    it.wpnumber = n;
}

}  // namespace

void edit_ForgetClipboardSource(const MISSION& page) {
  // To be called when a page goes away: another page created later at the same address would
  // otherwise be taken for the source, and a paste there would skip bringing the records.
  if (g_clipboard_source == &page) g_clipboard_source = nullptr;
}

void edit_Copy(PAGE_REF page_ref) {
  MISSION& page = door_Page(page_ref);
  int anchor = sel_Anchor(page);
  // With no usable anchor the function returns before touching the clipboard, so its previous
  // contents survive.
  if (!ValidIndex(page, anchor)) return;
  MISSION& clipboard = door_Clipboard();
  if (&clipboard == &page) return;
  int ax = page.items[anchor].position.x;
  int ay = page.items[anchor].position.y;
  mission_Clear(clipboard);
  // Positions are stored relative to the anchor: with the anchor at 1000, 2000, an item at 1100,
  // 2050 is kept as 100, 50. Pasting at a point therefore puts the anchor on it. Heights are not
  // shifted.
  edit_CopyItems(clipboard, page, SubWrap(0, ax), SubWrap(0, ay), 0);
  g_clipboard_source = &page;
  std::copy(std::begin(page.waypoints), std::end(page.waypoints), clipboard.waypoints);
  std::copy(std::begin(page.groups), std::end(page.groups), clipboard.groups);
  std::copy(std::begin(page.area_triggers), std::end(page.area_triggers), clipboard.area_triggers);
  // a commander copied is named by its id in the clipboard (the copies are numbered anew)
  for (MIS_GROUP& g : clipboard.groups) {
    const int commander = g.commander;
    // Reset first, so a commander that is not among the copied items leaves the group with none.
    g.commander = 0;
    // The clipboard was empty, and edit_CopyItems appends in selection order, so its item k
    // matches the k-th valid selected entry. Invalid entries must not advance k, or the pairing
    // would slip.
    for (int s = 0, k = 0; s < page.selected_count && k < clipboard.item_count; ++s) {
      if (!ValidIndex(page, page.selected[s])) continue;
      if (page.items[page.selected[s]].id == commander) g.commander = clipboard.items[k].id;
      ++k;
    }
  }
  // the markers of the lists the copied items follow, unselected, for a paste elsewhere
  std::vector<bool> list_wanted(MIS_MAX_WAYPOINTS, false);
  for (int s = 0; s < clipboard.selected_count; ++s)
    if (int w = RefOf(clipboard.items[clipboard.selected[s]], PASTE_REF_LIST)) list_wanted[w] = true;
  for (int i = 0; i < page.item_count && clipboard.item_count < MIS_MAX_ITEMS; ++i) {
    const MIS_ITEM& it = page.items[i];
    // Selected markers are already in the clipboard. The RefOf test has to stand before the
    // lookup, as it guarantees that waypoint_id is a valid index into list_wanted.
    if (!IsListMarker(it) || sel_Contains(page, i) || !RefOf(it, PASTE_REF_LIST) ||
        !list_wanted[it.waypoint_id])
      continue;
    MIS_ITEM copy = it;
    copy.position.x = SubWrap(copy.position.x, ax);
    copy.position.y = SubWrap(copy.position.y, ay);
    copy.hidden = 0;
    // Appended without sel_Add: the missing flag is how edit_Paste tells these markers from the
    // items the user copied. They keep their old ids, which the paste replaces.
    clipboard.items[clipboard.item_count++] = copy;
  }
}

void edit_Cut(PAGE_REF page_ref) {
  MISSION& page = door_Page(page_ref);
  if (page.selected_count == 0) return;
  UNDO_SCOPE step(page, UNDO_CUT, UNDO_ITEM_PARTS, page.selected_count);
  // The copy must come first, since edit_Delete removes the items and clears the selection that it
  // reads.
  edit_Copy(page);
  edit_Delete(page);
}

int edit_Paste(PAGE_REF page_ref, int x, int y, int z, std::vector<PASTE_RENUMBER>* renumbered) {
  MISSION& page = door_Page(page_ref);
  const MISSION& clip = mission_Clipboard();
  UNDO_SCOPE step(page, UNDO_PASTE,
                  UNDO_ITEM_PARTS | MIS_PART_WAYPOINTS | MIS_PART_GROUPS | MIS_PART_AREATRIGS,
                  clip.selected_count);
  // Back on the page it came from, the records are already there, so the pasted items keep their
  // numbers and nothing is renumbered or added.
  const bool elsewhere = g_clipboard_source != &page;
  // What the pasted items refer to, and the number each takes here (decided before the paste).
  std::vector<PASTE_REF> refs;
  // Decided before any item is added, because a pasted item that refers to a number would itself
  // make RefUsed report that number as taken.
  if (elsewhere)
    for (int s = 0; s < clip.selected_count; ++s) {
      if (!ValidIndex(clip, clip.selected[s])) continue;
      for (int kind : {PASTE_REF_LIST, PASTE_REF_GROUP, PASTE_REF_AREATRIG}) {
        const int n = RefOf(clip.items[clip.selected[s]], kind);
        bool known = n == 0;
        // Ten items in one group give one entry: kind and clipboard number together identify a
        // record in refs.
        for (const PASTE_REF& r : refs) known = known || (r.kind == kind && r.from == n);
        if (known) continue;
        // If the page's record matches, the items simply join it. Suppose list 4 exists in both
        // with different descriptions: it is then brought along under a number that RefTarget
        // picks.
        if (RefUsed(page, kind, n) && SameRecord(page, clip, kind, n))
          refs.push_back({kind, n, n, false});
        else
          refs.push_back({kind, n, RefTarget(page, kind, n, refs), true});
      }
    }
  // Marks where the new items begin; the renumbering and the commander search below start from
  // here and leave the older items alone.
  const int first = page.item_count;
  const int pasted = edit_CopyItems(page, clip, x, y, z);
  if (!elsewhere) return pasted;
  auto find = [&](int kind, int n) -> const PASTE_REF* {
    for (const PASTE_REF& r : refs)
      if (r.kind == kind && r.from == n) return &r;
    return nullptr;
  };
  // The markers of the lists brought along, unselected, at their places beside the items.
  int next_id = mission_NextItemId(page);
  for (int i = 0; i < clip.item_count && page.item_count < MIS_MAX_ITEMS; ++i) {
    const MIS_ITEM& it = clip.items[i];
    // Selected markers were already pasted by edit_CopyItems and would otherwise appear twice.
    if (clip.selected_flags[i] || !IsListMarker(it) || !RefOf(it, PASTE_REF_LIST)) continue;
    const PASTE_REF* list = find(PASTE_REF_LIST, it.waypoint_id);
    // A list that the page already has comes with its own markers there, so a second set would
    // double the route.
    if (!list || !list->bring) continue;
    MIS_ITEM copy = it;
    copy.position.x = AddWrap(copy.position.x, x);
    copy.position.y = AddWrap(copy.position.y, y);
    copy.position.z = AddWrap(copy.position.z, z);
    copy.id = next_id;
    if (next_id < INT_MAX) ++next_id;
    page.items[page.item_count++] = copy;
  }
  // Each reference is read and rewritten once, so moving 3 to 4 and 4 to 5 in the same paste does
  // not carry an item from 3 on to 5. The range includes the markers appended just above.
  for (int i = first; i < page.item_count; ++i)
    for (int kind : {PASTE_REF_LIST, PASTE_REF_GROUP, PASTE_REF_AREATRIG})
      if (int n = RefOf(page.items[i], kind))
        if (const PASTE_REF* r = find(kind, n)) SetRef(page.items[i], kind, r->to);
  for (const PASTE_REF& r : refs) {
    if (!r.bring) continue;
    if (r.kind == PASTE_REF_LIST) {
      MIS_WAYPOINT& w = page.waypoints[r.to];
      str_Copy(w.description, clip.waypoints[r.from].description);
      w.attrib = clip.waypoints[r.from].attrib;
      w.color = clip.waypoints[r.from].color;
    } else if (r.kind == PASTE_REF_GROUP) {
      MIS_GROUP& g = page.groups[r.to];
      str_Copy(g.description, clip.groups[r.from].description);
      g.attrib = clip.groups[r.from].attrib;
      g.color = clip.groups[r.from].color;
      // the commander, when pasted, under its new id; else none
      g.commander = 0;
      // Walks the clipboard selection and the pasted items side by side, relying on edit_CopyItems
      // having appended them in that order. The bound on i covers a page that filled up before all
      // of them fitted.
      for (int k = 0, i = first; k < clip.selected_count && i < page.item_count; ++k) {
        if (!ValidIndex(clip, clip.selected[k])) continue;
        if (clip.items[clip.selected[k]].id == clip.groups[r.from].commander)
          g.commander = page.items[i].id;
        ++i;
      }
    } else {
      MIS_AREATRIG& a = page.area_triggers[r.to];
      str_Copy(a.description, clip.area_triggers[r.from].description);
      a.attrib = clip.area_triggers[r.from].attrib;
      a.color = clip.area_triggers[r.from].color;
    }
    // The caller hears only about numbers that changed, and may pass null when it does not need
    // them.
    if (renumbered && r.to != r.from) renumbered->push_back({r.kind, r.from, r.to});
  }
  return pasted;
}

void edit_Delete(PAGE_REF page_ref) {
  MISSION& page = door_Page(page_ref);
  // Removing the selected items one after another (each removal shifting the later items and
  // selection entries down) leaves exactly the unselected items in their order; doing it in one
  // compaction pass gives the same result without moving the array once per item.
  if (page.selected_count == 0) return;
  UNDO_SCOPE step(page, UNDO_DELETE, UNDO_ITEM_PARTS, page.selected_count);
  std::vector<bool> remove(static_cast<size_t>(page.item_count), false);
  for (int s = 0; s < page.selected_count; ++s)
    if (ValidIndex(page, page.selected[s])) remove[static_cast<size_t>(page.selected[s])] = true;
  int kept = 0;
  for (int i = 0; i < page.item_count; ++i) {
    if (remove[static_cast<size_t>(i)]) continue;
    // kept never exceeds i, so an item moves down onto a slot already dealt with. Removing the
    // second of four items leaves slot 0 alone and moves items 2 and 3 to slots 1 and 2.
    if (kept != i) page.items[kept] = page.items[i];
    ++kept;
  }
  page.item_count = kept;
  // The selection is cleared last: the loop above needs it, and its indices no longer name the
  // same items once the array has been compacted.
  sel_Clear(page);
}

// ==== hide ====

void edit_HideSelected(PAGE_REF page_ref) {
  MISSION& page = door_Page(page_ref);
  for (int s = 0; s < page.selected_count; ++s)
    if (ValidIndex(page, page.selected[s])) page.items[page.selected[s]].hidden = 1;
  // Hiding opens no undo scope; it only reports a change of the view. The hidden items also stay
  // selected.
  page.changes |= MIS_CHANGE_VIEW;
}

void edit_HideUnselected(PAGE_REF page_ref) {
  MISSION& page = door_Page(page_ref);
  // Hiding everything and then showing the selection avoids a membership test per item, and also
  // reveals a selected item that was hidden before.
  for (int i = 0; i < page.item_count; ++i) page.items[i].hidden = 1;
  for (int s = 0; s < page.selected_count; ++s)
    if (ValidIndex(page, page.selected[s])) page.items[page.selected[s]].hidden = 0;
  page.changes |= MIS_CHANGE_VIEW;
}

void edit_UnhideAll(PAGE_REF page_ref) {
  MISSION& page = door_Page(page_ref);
  for (int i = 0; i < page.item_count; ++i) page.items[i].hidden = 0;
  page.changes |= MIS_CHANGE_VIEW;
}

// ==== moving ====

void edit_MoveSelection(PAGE_REF page_ref, int dx, int dy, int dz, EDIT_GROUND_FN ground,
                        bool absolute_height) {
  MISSION& page = door_Page(page_ref);
  UNDO_SCOPE step(page, UNDO_MOVE, UNDO_ITEM_PARTS, page.selected_count);
  for (int s = 0; s < page.selected_count; ++s) {
    if (!ValidIndex(page, page.selected[s])) continue;
    MIS_POSITION& p = page.items[page.selected[s]].position;
    // The new coordinates wait in locals because the absolute case needs the ground at both the
    // old and the new place.
    int32_t nx = AddWrap(p.x, dx);
    int32_t ny = AddWrap(p.y, dy);
    if (absolute_height) {
      int32_t h_old = ground ? ground(page, p.x, p.y) : 0;
      int32_t h_new = ground ? ground(page, nx, ny) : 0;
      // Stored heights are relative to the ground, so the difference in ground is taken off to
      // keep the item level: at 50 over ground 100, moving to ground 130 gives 20, and the total
      // stays 150. In this mode dz is not used, and without a ground function z does not change.
      p.z = AddWrap(p.z, SubWrap(h_old, h_new));
    } else {
      p.z = AddWrap(p.z, dz);
    }
    p.x = nx;
    p.y = ny;
  }
}

void edit_NudgeSelection(PAGE_REF page_ref, int dx, int dy) {
  MISSION& page = door_Page(page_ref);
  UNDO_SCOPE step(page, UNDO_NUDGE, UNDO_ITEM_PARTS, page.selected_count);
  for (int s = 0; s < page.selected_count; ++s) {
    if (!ValidIndex(page, page.selected[s])) continue;
    MIS_POSITION& p = page.items[page.selected[s]].position;
    // The stored height is left alone, so a nudged item keeps its height above the ground and
    // follows the terrain.
    p.x = AddWrap(p.x, dx);
    p.y = AddWrap(p.y, dy);
  }
}

void edit_NumericMove(PAGE_REF page_ref, int dx, int dy, int dz, EDIT_GROUND_FN ground,
                      bool absolute_height) {
  MISSION& page = door_Page(page_ref);
  // Returning here keeps an empty selection from opening an undo scope in edit_MoveSelection.
  if (page.selected_count == 0) return;
  edit_MoveSelection(page, dx, dy, dz, ground, absolute_height);
}

namespace {

// Copies the selection into the same page through the scratch page (the copy cannot read the
// items it appends to), moved by (dx, dy, dz), as one step of kind.
int CopyInPlace(MISSION& page, UNDO_KIND kind, int dx, int dy, int dz) {
  if (page.selected_count == 0) return 0;
  MISSION& scratch = door_ScratchPage();
  if (&scratch == &page) return 0;
  UNDO_SCOPE step(page, kind, UNDO_ITEM_PARTS, page.selected_count);
  mission_Clear(scratch);
  // The first copy is unshifted and the offset is applied on the way back, so it counts once. The
  // second copy replaces the page's selection with the new items, ready to be moved on.
  edit_CopyItems(scratch, page, 0, 0, 0);
  return edit_CopyItems(page, scratch, dx, dy, dz);
}

}  // namespace

int edit_NumericCopy(PAGE_REF page_ref, int dx, int dy, int dz) {
  MISSION& page = door_Page(page_ref);
  return CopyInPlace(page, UNDO_NUMERIC_COPY, dx, dy, dz);
}

int edit_Duplicate(PAGE_REF page_ref, int dx, int dy) {
  MISSION& page = door_Page(page_ref);
  return CopyInPlace(page, UNDO_DUPLICATE, dx, dy, 0);
}

void edit_WrapPositions(PAGE_REF page_ref) {
  MISSION& page = door_Page(page_ref);
  UNDO_SCOPE step(page, UNDO_WRAP, UNDO_ITEM_PARTS);
  for (int i = 0; i < page.item_count; ++i) {
    MIS_POSITION& p = page.items[i].position;
    // Masking works on negative values through their two's complement bits. The height is not
    // folded, as only x and y repeat with the terrain.
    p.x &= kWrapMask;
    p.y &= kWrapMask;
  }
}

// ==== blink groups ====

void edit_BlinkGroupCounts(const MISSION& page, std::span<int, EDIT_BLINK_GROUPS> counts) {
  for (int& c : counts) c = 0;
  for (int i = 0; i < page.item_count; ++i) {
    int a = page.items[i].blink_group_a;
    int b = page.items[i].blink_group_b;
    // Group 0 is no group and is not counted. An item with the same group in both slots adds 2, so
    // the figures count memberships rather than items.
    if (a >= 1 && a < EDIT_BLINK_GROUPS) ++counts[static_cast<size_t>(a)];
    if (b >= 1 && b < EDIT_BLINK_GROUPS) ++counts[static_cast<size_t>(b)];
  }
}

std::string edit_BlinkGroupStats(const MISSION& page) {
  int counts[EDIT_BLINK_GROUPS];
  edit_BlinkGroupCounts(page, counts);
  std::string text;
  for (int n = 0; n < EDIT_BLINK_GROUPS; ++n) {
    if (counts[n] == 0) continue;
    text += fmt_String("Blink Group %d:  %d", {n, counts[n]});
    text += "\r\n";
  }
  return text;
}

// ==== group rotate ====

bool rotate_Begin(const MISSION& page, ROTATE_STATE* state) {
  if (!state) return false;
  state->entries.clear();
  state->center_x = 0;
  state->center_y = 0;
  state->amount = 0;
  int n = page.selected_count;
  if (n <= 0) return false;
  try {
    state->entries.reserve(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The sums are 64-bit because a few large coordinates could already overflow 32 bits.
  int64_t sum_x = 0;
  int64_t sum_y = 0;
  for (int s = 0; s < n; ++s) {
    int index = page.selected[s];
    if (!ValidIndex(page, index)) continue;
    sum_x += page.items[index].position.x;
    sum_y += page.items[index].position.y;
  }
  state->center_x = static_cast<int32_t>(sum_x / n);
  state->center_y = static_cast<int32_t>(sum_y / n);
  for (int s = 0; s < n; ++s) {
    int index = page.selected[s];
    // An invalid entry still gets a zeroed record, so that entry k keeps matching page.selected[k]
    // in rotate_Apply.
    ROTATE_ENTRY e{};
    if (ValidIndex(page, index)) {
      const MIS_ITEM& item = page.items[index];
      e.offset_x = SubWrap(item.position.x, state->center_x);
      e.offset_y = SubWrap(item.position.y, state->center_y);
      e.facing = item.facing;
    }
    state->entries.push_back(e);
  }
  return true;
}

int rotate_Step(int amount, int step) {
  // The sum is formed in 64 bits so that it cannot overflow, and the remainder keeps its sign: 350
  // plus 20 gives 10, while -350 minus 20 gives -10.
  return static_cast<int>((static_cast<int64_t>(amount) + step) % 360);
}

// Whole turns are dropped and the sign stays: 725 becomes 5 and -450 becomes -90.
int rotate_Normalize(int typed) { return typed % 360; }

void rotate_Apply(PAGE_REF page_ref, ROTATE_STATE* state, int amount) {
  MISSION& page = door_Page(page_ref);
  if (!state) return;
  UNDO_SCOPE step(page, UNDO_ROTATE, UNDO_ITEM_PARTS, page.selected_count);
  state->amount = amount;
  // The sign is reversed so that the positions turn opposite to the usual mathematical direction:
  // with an amount of 90, an offset of 100, 0 ends at 0, -100.
  double theta = -amount * ROTATE_RADIANS_PER_DEGREE;
  double c = std::cos(theta);
  double s = std::sin(theta);
  // Entries pair with the selection by position, so the selection must stay as it was at
  // rotate_Begin; the smaller count merely keeps both accesses in range.
  size_t count = std::min(state->entries.size(), static_cast<size_t>(page.selected_count));
  for (size_t k = 0; k < count; ++k) {
    int index = page.selected[k];
    if (!ValidIndex(page, index)) continue;
    // Each call starts from the offsets and facing saved by rotate_Begin, not from the current
    // item. The amount is therefore the total turn, rounding does not build up over repeated
    // calls, and an amount of 0 puts the positions back.
    const ROTATE_ENTRY& e = state->entries[k];
    double ox = e.offset_x;
    double oy = e.offset_y;
    MIS_ITEM& item = page.items[index];
    item.position.x = AddWrap(state->center_x, static_cast<int32_t>(std::trunc(ox * c - oy * s)));
    item.position.y = AddWrap(state->center_y, static_cast<int32_t>(std::trunc(ox * s + oy * c)));
    // The facing turns by the same amount as the positions: 300 turned by 90 gives 30.
    item.facing = static_cast<int>((static_cast<int64_t>(e.facing) + amount) % 360);
  }
}
