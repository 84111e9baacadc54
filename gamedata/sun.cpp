// sun.cpp -- the sun settings table. Blocks of sunsets.def ("begin" name ... "end") fill the
// record at the current index; "end" advances it. A keyword not in the table, or the "end" of a
// 65th block, is rejected, which makes the parser show its line error box and stop.
#include "gamedata/sun.h"

#include <cstring>

#include "foundation/asciiparse.h"
#include "foundation/file.h"
#include "foundation/format.h"
#include "foundation/texttable.h"

namespace {

SUN_SETTING g_settings[SUN_MAX_SETTINGS];
int g_count = 0;

bool Is(const char* a, const char* b) { return str_EqualNoCase(a, b); }

// Applies one line to the setting at index current; false rejects the line. The lines of a
// 65th block go to a scratch record that is never kept, so that its "end" is the line rejected.
bool ApplyLine(const ASCII_TOKENS* t, int* current) {
  static SUN_SETTING overflow;
  bool full = *current >= SUN_MAX_SETTINGS;
  SUN_SETTING& s = full ? overflow : g_settings[*current];
  const char* kw = t->token[0];
  const char* v = t->count > 1 ? t->token[1] : nullptr;
  if (Is(kw, "begin")) {
    str_Copy(s.name, v ? v : "");
  } else if (Is(kw, "end")) {
    if (full) return false;  // a 65th "end"
    ++*current;
    g_count = *current;
  } else if (Is(kw, "id")) {
    s.id = ascii_ReadByte(v);
  } else if (Is(kw, "skygrad")) {
    str_Copy(s.skygrad, v ? v : "");
  } else if (Is(kw, "clouds")) {
    str_Copy(s.clouds, v ? v : "");
  } else if (Is(kw, "skyheight")) {
    s.skyheight = ascii_ReadInt(v);
  } else if (Is(kw, "horizon")) {
    s.horizon = ascii_ReadFixed(v);
  } else if (Is(kw, "gamma")) {
    s.gamma = ascii_ReadByte(v);
  } else if (Is(kw, "sat")) {
    s.sat = ascii_ReadByte(v);
  } else if (Is(kw, "r")) {
    s.r = ascii_ReadByte(v);
  } else if (Is(kw, "g")) {
    s.g = ascii_ReadByte(v);
  } else if (Is(kw, "b")) {
    s.b = ascii_ReadByte(v);
  } else {
    return false;
  }
  return true;
}

}  // namespace

void sun_Clear() {
  std::memset(g_settings, 0, sizeof g_settings);
  g_count = 0;
}

bool sun_LoadFile(const char* file_name, REPORT* report) {
  sun_Clear();
  if (!file_name || !file_Exists(file_name)) return false;
  int current = 0;
  int result = ascii_ParseFile(
      file_name,
      [&current](const ASCII_TOKENS* t, int) {
        if (!t) return 0;
        return ApplyLine(t, &current) ? 0 : 1;
      },
      0, report);
  return result == 0;
}

bool sun_Load(REPORT* report) { return sun_LoadFile(SUN_FILE_NAME, report); }

void sun_RenameFromTable(const TEXT_TABLE* table) {
  if (!table) return;
  for (int i = 0; i < g_count; ++i) {
    const TEXT_ENTRY* e = table_Find(table, SUN_TEXT_SECTION, g_settings[i].name);
    if (e && e->text && e->text[0] != '\0') str_Copy(g_settings[i].name, e->text);
  }
}

int sun_Count() { return g_count; }

const SUN_SETTING* sun_Get(int index) {
  if (index < 0 || index >= g_count) return nullptr;
  return &g_settings[index];
}

std::span<const SUN_SETTING> sun_All() { return {g_settings, static_cast<size_t>(g_count)}; }
