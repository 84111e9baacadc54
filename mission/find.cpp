// find.cpp -- item search. The text filter is tested once per distinct type and once per
// distinct name number, not once per item: a page of 5,000 items has a few dozen types and
// names, so a search over it costs little more than one pass over the items.
#include "mission/find.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/format.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"

namespace {

constexpr int kNameCache = 1000;  // name numbers 0 ... 999 are remembered per search

// True when needle (lower case) occurs in hay, ignoring case.
bool ContainsFolded(const char* hay, const char* needle, size_t n) {
  if (n == 0) return true;
  for (const char* p = hay; *p; ++p) {
    size_t k = 0;
    while (k < n && p[k] && std::tolower(static_cast<unsigned char>(p[k])) == needle[k]) ++k;
    if (k == n) return true;
  }
  return false;
}

bool Named(const MIS_ITEM& item) {
  return item.kind == ITEM_KIND_PERSON || item.kind == ITEM_KIND_VEHICLE;
}

// The filters other than the text.
bool PassesNumbers(const MIS_ITEM& item, const FIND_QUERY& q) {
  auto ok = [](int want, int have) { return want == FIND_ANY || want == have; };
  if (!ok(q.id, item.id) || !ok(q.type_id, item.type_id) || !ok(q.kind, item.kind)) return false;
  if (!ok(q.team, item.team) || !ok(q.group_id, item.group_id)) return false;
  // the layer as the windows show it, from 1 (stored layer 0 is layer 1)
  if (q.layer != FIND_ANY && int64_t{q.layer} != int64_t{item.layer} + 1) return false;
  if (q.waypoint_id != FIND_ANY &&
      !(item.waypoint_id == q.waypoint_id && item.type_id != ITEM_TYPE_AREA_TRIGGER_MARKER))
    return false;
  if (q.areatrig != FIND_ANY &&
      !(item.type_id == ITEM_TYPE_AREA_TRIGGER_MARKER && item.wpnumber == q.areatrig))
    return false;
  if (q.hidden_only && item.hidden == 0) return false;
  return true;
}

// The text test with its per-search memory of types and names already tested.
struct TEXT_TEST {
  char needle[FIND_TEXT_SIZE] = {};
  size_t n = 0;
  std::vector<int8_t> by_def;                  // per catalogue index: -1 untested, 0, 1
  std::array<int8_t, kNameCache> by_name = {};  // per name number: -1 untested, 0, 1

  explicit TEXT_TEST(const char* text) {
    for (; text[n] && n + 1 < sizeof needle; ++n)
      needle[n] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[n])));
    by_def.assign(static_cast<size_t>(items_Count()) + 1, -1);
    by_name.fill(-1);
  }

  bool Passes(const MIS_ITEM& item) {
    if (n == 0) return true;
    int8_t* type_hit = nullptr;
    if (item.def_index > 0 && item.def_index < static_cast<int>(by_def.size()))
      type_hit = &by_def[static_cast<size_t>(item.def_index)];
    if (!type_hit || *type_hit < 0) {
      bool hit = ContainsFolded(find_TypeName(item), needle, n);
      if (!type_hit) {
        if (hit) return true;
      } else {
        *type_hit = hit ? 1 : 0;
      }
    }
    if (type_hit && *type_hit) return true;
    if (!Named(item)) return false;
    int8_t* name_hit = item.name_index >= 0 && item.name_index < kNameCache
                           ? &by_name[static_cast<size_t>(item.name_index)]
                           : nullptr;
    if (name_hit && *name_hit >= 0) return *name_hit != 0;
    char name[FIND_NAME_SIZE];
    find_ItemName(item, name, sizeof name);
    bool hit = ContainsFolded(name, needle, n);
    if (name_hit) *name_hit = hit ? 1 : 0;
    return hit;
  }
};

}  // namespace

FIND_QUERY find_AnyQuery() {
  FIND_QUERY q{};
  q.id = q.type_id = q.kind = q.team = q.group_id = q.layer = q.waypoint_id = q.areatrig =
      FIND_ANY;
  q.hidden_only = 0;
  return q;
}

void find_SetText(FIND_QUERY& query, const char* text) { str_Copy(query.text, text ? text : ""); }

bool find_IsEmpty(const FIND_QUERY& q) {
  FIND_QUERY any = find_AnyQuery();
  return q.text[0] == 0 && q.id == any.id && q.type_id == any.type_id && q.kind == any.kind &&
         q.team == any.team && q.group_id == any.group_id && q.layer == any.layer &&
         q.waypoint_id == any.waypoint_id && q.areatrig == any.areatrig && !q.hidden_only;
}

int find_Items(const MISSION& page, const FIND_QUERY& query, std::span<int> out) {
  TEXT_TEST text(query.text);
  const int count = std::clamp(page.item_count, 0, MIS_MAX_ITEMS);
  size_t n = 0;
  for (int i = 0; i < count && n < out.size(); ++i) {
    const MIS_ITEM& item = page.items[i];
    if (PassesNumbers(item, query) && text.Passes(item)) out[n++] = i;
  }
  return static_cast<int>(n);
}

bool find_Matches(const MISSION& page, const FIND_QUERY& query, int index) {
  if (index < 0 || index >= std::clamp(page.item_count, 0, MIS_MAX_ITEMS)) return false;
  TEXT_TEST text(query.text);
  const MIS_ITEM& item = page.items[index];
  return PassesNumbers(item, query) && text.Passes(item);
}

void find_ItemName(const MIS_ITEM& item, char* out, int size) {
  if (!out || size <= 0) return;
  std::span<char> dst(out, static_cast<size_t>(size));
  str_Copy(dst, "");
  if (!Named(item)) return;
  char key[24];
  fmt_Format(key, "STRNAME%03i", {item.name_index});
  if (const TEXT_ENTRY* e = table_Find(text_Table(TEXT_WPN), "PeopleNames", key))
    str_Copy(dst, e->text);
}

const char* find_TypeName(const MIS_ITEM& item) {
  // def_index 0 is both the first record and "unknown": only the lookup by id tells them apart
  const ITEM_DEF* def = item.def_index > 0 ? items_Get(item.def_index) : items_GetById(item.type_id);
  return def && def->id == item.type_id ? def->name : "";
}
