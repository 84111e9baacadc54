// sun.cpp -- the sun settings table. Blocks of sunsets.def ("begin" name ... "end") fill the
// record at the current index; "end" advances it. A keyword not in the table, or the "end" of a
// 65th block, is rejected, which makes the parser show its line error box and stop.
#include "gamedata/sun.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/asciiparse.h"
#include "foundation/file.h"
#include "foundation/format.h"
#include "foundation/strlist.h"
#include "foundation/texttable.h"

namespace {

SUN_SETTING g_settings[SUN_MAX_SETTINGS];
int g_count = 0;

int32_t ReadInt(const char* text) {
  if (!text) return 0;
  long long v = std::strtoll(text, nullptr, 10);
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(v)));
}

int32_t ReadFixed(const char* text) {
  if (!text) return 0;
  double v = std::strtod(text, nullptr) * 65536.0;
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

uint8_t ReadByte(const char* text) { return static_cast<uint8_t>(ReadInt(text) & 0xFF); }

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
    s.id = ReadByte(v);
  } else if (Is(kw, "skygrad")) {
    str_Copy(s.skygrad, v ? v : "");
  } else if (Is(kw, "clouds")) {
    str_Copy(s.clouds, v ? v : "");
  } else if (Is(kw, "skyheight")) {
    s.skyheight = ReadInt(v);
  } else if (Is(kw, "horizon")) {
    s.horizon = ReadFixed(v);
  } else if (Is(kw, "gamma")) {
    s.gamma = ReadByte(v);
  } else if (Is(kw, "sat")) {
    s.sat = ReadByte(v);
  } else if (Is(kw, "r")) {
    s.r = ReadByte(v);
  } else if (Is(kw, "g")) {
    s.g = ReadByte(v);
  } else if (Is(kw, "b")) {
    s.b = ReadByte(v);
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

bool sun_LoadFile(const char* file_name) {
  sun_Clear();
  if (!file_name || !file_Exists(file_name)) return false;
  int current = 0;
  int result = ascii_ParseFile(
      file_name,
      [&current](const ASCII_TOKENS* t, int) {
        if (!t) return 0;
        return ApplyLine(t, &current) ? 0 : 1;
      },
      0);
  return result == 0;
}

bool sun_Load() { return sun_LoadFile(SUN_FILE_NAME); }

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
