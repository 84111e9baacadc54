// items.cpp -- the item catalogue.
//
// The catalogue is one "Item Defs" block of the main pool holding exactly as many ITEM_DEF
// records as items.def has "begin" lines: a first pass counts them, a second pass fills the
// zeroed records. The keyword handler never rejects a line, so the parser's line error box never
// appears for this file; unknown keywords get a box of their own and are skipped.
#include "gamedata/items.h"

#include <cstring>
#include <random>
#include <string_view>

#include "foundation/asciiparse.h"
#include "foundation/format.h"
#include "foundation/mem.h"

namespace {

// Both globals change together: either g_defs is null and g_count is 0, or g_defs points to
// g_count records. The lookups rely on this when they check only the count.
ITEM_DEF* g_defs = nullptr;
int g_count = 0;

// ---- keyword tables ----

struct KIND_WORD {
  const char* word;
  int kind;
};
constexpr KIND_WORD kKindWords[] = {
    {"vehicle", ITEM_KIND_VEHICLE},   {"decoration", ITEM_KIND_DECORATION},
    {"person", ITEM_KIND_PERSON},     {"marker", ITEM_KIND_MARKER},
    {"building", ITEM_KIND_BUILDING}, {"object", ITEM_KIND_OBJECT},
    {"effect", ITEM_KIND_EFFECT},
};

struct ATTRIB_WORD {
  const char* word;
  uint32_t bit;
};
constexpr ATTRIB_WORD kAttribWords[] = {
    {"good", ITEM_ATTR_GOOD},   {"evil", ITEM_ATTR_EVIL},       {"aidata", ITEM_ATTR_AIDATA},
    {"fo", ITEM_ATTR_FO},       {"movecb", ITEM_ATTR_MOVECB},   {"powerup", ITEM_ATTR_POWERUP},
    {"flesh", ITEM_ATTR_FLESH}, {"NoAK", ITEM_ATTR_NOAK},       {"NoTool", ITEM_ATTR_NOTOOL},
    {"snap", ITEM_ATTR_SNAP},   {"pfoil", ITEM_ATTR_PFOIL},     {"train", ITEM_ATTR_TRAIN},
    {"S&D", ITEM_ATTR_SD},      {"NoCTool", ITEM_ATTR_NOCTOOL},
};

// Keywords that are accepted and skipped.
constexpr const char* kIgnoredKeywords[] = {
    "door_type",    "open_rate",     "max_angle",           "huskshadow",   "shadow",
    "num_doors",    "door_dir",      "interrupt_sound_id2", "shadow_n",     "shadow_e",
    "shadow_s",     "shadow_w",      "huskshadow_n",        "huskshadow_e", "huskshadow_s",
    "huskshadow_w", "foliagedebris",
};

bool Is(const char* a, const char* b) { return str_EqualNoCase(a, b); }

// The value token i of a line, or none when the line has no such token.
const char* Value(const ASCII_TOKENS* t, int i) { return i < t->count ? t->token[i] : nullptr; }

// A keyword without a value empties the field instead of keeping what an earlier line stored.
void CopyText(std::span<char> field, const char* text) { str_Copy(field, text ? text : ""); }

// Applies one keyword line to the record d. Returns false when the keyword is not known.
bool ApplyKeyword(ITEM_DEF& d, const ASCII_TOKENS* t) {
  const char* kw = t->token[0];
  const char* v1 = Value(t, 1);
  if (Is(kw, "begin")) {
    // The intermediate buffer is one byte smaller than d.name, which is what limits the name to
    // ITEM_NAME_MAX characters.
    char name[ITEM_NAME_MAX + 1];
    str_Copy(name, v1 ? v1 : "");
    str_Copy(d.name, name);
  } else if (Is(kw, "id")) {
    // A file id of 106005 is stored as 6005. Subtracting as unsigned makes an extreme value wrap
    // instead of overflowing a signed int.
    d.id = static_cast<int32_t>(static_cast<uint32_t>(ascii_ReadInt(v1)) -
                                static_cast<uint32_t>(ITEM_ID_OFFSET));
  } else if (Is(kw, "graphic")) {
    CopyText(d.graphic, v1);
  } else if (Is(kw, "husk")) {
    CopyText(d.husk, v1);
  } else if (Is(kw, "chr_file")) {
    CopyText(d.chr_file, v1);
  } else if (Is(kw, "anim_def")) {
    CopyText(d.anim_def, v1);
  } else if (Is(kw, "ai_function")) {
    CopyText(d.ai_function, v1);
  } else if (Is(kw, "move_function")) {
    CopyText(d.move_function, v1);
  } else if (Is(kw, "acceleration")) {
    // The shift is done unsigned so that negative and large values wrap: 3 becomes 3072 and -1
    // becomes -1024.
    d.acceleration = static_cast<int32_t>(static_cast<uint32_t>(ascii_ReadInt(v1)) << 10);
  } else if (Is(kw, "turn_rate")) {
    // Degrees to 1/1024 turn: the product in 16-bit units of a turn, divided toward zero,
    // then an arithmetic shift (which rounds toward minus infinity).
    int64_t units = static_cast<int64_t>(ascii_ReadInt(v1)) * 65536 / 360;
    // 90 degrees gives 16384 units and then 256. The rounding is not symmetric: 1 degree gives 182
    // and then 2, while -1 gives -182 and then -3.
    d.turn_rate = static_cast<int32_t>(units >> 6);
  } else if (Is(kw, "axle_dist")) {
    d.axle_dist = ascii_ReadFixed(v1);
  } else if (Is(kw, "phrase_set")) {
    d.phrase_set = ascii_ReadInt(v1);
  } else if (Is(kw, "face_set")) {
    d.face_set = ascii_ReadInt(v1);
  } else if (Is(kw, "interrupt_sound_id")) {
    d.interrupt_sound_id = ascii_ReadInt(v1);
  } else if (Is(kw, "hp")) {
    d.hp[0] = ascii_ReadInt(v1);
    // With a single value hp[1] keeps its previous content, which is 0 in a fresh record.
    if (t->count > 2) d.hp[1] = ascii_ReadInt(t->token[2]);
  } else if (Is(kw, "type")) {
    // An unrecognised word leaves kind unchanged, so a fresh record stays ITEM_KIND_NONE. No
    // warning follows, because the keyword itself is known.
    for (const KIND_WORD& k : kKindWords)
      if (Is(v1, k.word)) {
        d.kind = k.kind;
        break;
      }
  } else if (Is(kw, "attrib:")) {
    // One line may carry several words, and their bits are ORed together. Words missing from the
    // table are passed over silently.
    for (int i = 1; i < t->count; ++i)
      for (const ATTRIB_WORD& a : kAttribWords)
        if (Is(t->token[i], a.word)) d.attrib |= a.bit;
  } else if (Is(kw, "ambient")) {
    // Each line fills the first slot whose name is still empty. Once all four are taken, a further
    // line changes nothing and still counts as known.
    for (int s = 0; s < ITEM_AMBIENT_SLOTS; ++s) {
      if (d.ambient_name[s][0] != '\0') continue;
      CopyText(d.ambient_name[s], v1);
      if (t->count > 2) d.ambient_value[s] = ascii_ReadInt(t->token[2]);
      break;
    }
  } else if (Is(kw, "extra")) {
    d.extra = ascii_ReadInt(v1);
  } else if (Is(kw, "af3type")) {
    d.af3type = ascii_ReadInt(v1);
  } else if (Is(kw, "scale")) {
    d.scale = ascii_ReadFixed(v1);
  } else if (Is(kw, "random_size")) {
    d.random_size = ascii_ReadInt(v1);
  } else {
    for (const char* ignored : kIgnoredKeywords)
      if (Is(kw, ignored)) return true;
    return false;
  }
  return true;
}

// Seeded on the first call and then shared by later picks, so variant choices differ from run to
// run.
std::mt19937& Random() {
  static std::mt19937 rng{std::random_device{}()};
  return rng;
}

}  // namespace

// ==== loading ====

void items_Free() {
  if (g_defs) mem_FreeMem(g_defs);
  g_defs = nullptr;
  g_count = 0;
}

bool items_LoadDefs(const char* file_name, uint32_t seed, REPORT* report) {
  items_Free();

  int begins = 0;
  ascii_ParseFile(
      file_name,
      [&begins](const ASCII_TOKENS* t, int) {
        if (t && Is(t->token[0], "begin")) ++begins;
        return 0;
      },
      seed, nullptr);  // no line is rejected
  if (begins == 0) return true;

  void* block = mem_GetMemEx(static_cast<size_t>(begins) * sizeof(ITEM_DEF), 16, ITEMS_BLOCK_NAME);
  if (!block) return false;
  std::memset(block, 0, static_cast<size_t>(begins) * sizeof(ITEM_DEF));
  g_defs = static_cast<ITEM_DEF*>(block);
  g_count = begins;

  int current = 0;
  ascii_ParseFile(
      file_name,
      [&current, file_name, report](const ASCII_TOKENS* t, int line) {
        if (!t || current >= g_count) return 0;
        if (Is(t->token[0], "end")) {
          ++current;
          return 0;
        }
        if (!ApplyKeyword(g_defs[current], t)) report_Warn(report, file_name, line, t->token[0]);
        return 0;
      },
      seed, nullptr);  // no line is rejected: an unknown keyword is this reader's own warning
  return true;
}

// ==== lookups ====

int items_Count() { return g_count; }

const ITEM_DEF* items_Get(int index) {
  if (index < 0 || index >= g_count) return nullptr;
  return &g_defs[index];
}

std::span<const ITEM_DEF> items_All() {
  if (!g_defs) return {};
  return {g_defs, static_cast<size_t>(g_count)};
}

// Index 0 is also a valid record, so a caller that must tell a miss from a match has to compare
// the name itself.
int items_FindByName(const char* name) {
  if (!name) return 0;
  for (int i = 0; i < g_count; ++i)
    if (str_EqualNoCase(g_defs[i].name, name)) return i;
  return 0;
}

int items_IndexById(int id) {
  for (int i = 0; i < g_count; ++i)
    if (g_defs[i].id == id) return i;
  return 0;
}

// Unlike items_IndexById, a miss is distinguishable here, because it gives null and not the first
// record.
const ITEM_DEF* items_GetById(int id) {
  for (int i = 0; i < g_count; ++i)
    if (g_defs[i].id == id) return &g_defs[i];
  return nullptr;
}

int items_KindAt(int index) {
  const ITEM_DEF* d = items_Get(index);
  return d ? d->kind : ITEM_KIND_NONE;
}

// For "tree_01" and number 3 the base becomes "tree_" and the lookup asks for "tree_03". A name
// without an underscore is kept whole, so "rock" leads to "rock03".
int items_VariantIndex(int index, int number) {
  const ITEM_DEF* d = items_Get(index);
  if (!d || d->random_size <= 0) return index;
  char base[ITEM_NAME_SIZE];
  str_Copy(base, d->name);
  if (char* underscore = std::strchr(base, '_')) underscore[1] = '\0';
  // The 16 extra bytes hold the longest int, 11 characters with its sign, plus the terminator
  // after a full-length base.
  char variant[ITEM_NAME_SIZE + 16];
  fmt_Format(variant, "%s%02i", {base, number});
  return items_FindByName(variant);
}

int items_PickVariant(int index) {
  const ITEM_DEF* d = items_Get(index);
  if (!d || d->random_size <= 0) return index;
  // Both bounds are inclusive, so a random_size of 3 picks 1, 2 or 3. The distribution requires
  // its lower bound not to exceed the upper, which the check above ensures.
  std::uniform_int_distribution<int> pick(1, d->random_size);
  return items_VariantIndex(index, pick(Random()));
}

// The catalogue keeps only the pointer and does not free the model. A reload starts from zeroed
// records, so the references must be set again afterwards.
void items_SetModel(int index, MODEL* model) {
  if (index < 0 || index >= g_count) return;
  g_defs[index].model = model;
}
