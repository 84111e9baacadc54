// The headless backend: settings kept between runs, in memory.
#include "platform/headless/headless_private.h"

// ---- settings ----

bool plat_SettingGet(const char* key, std::string* value) {
  auto it = hlb_State().settings.find(key ? key : "");
  if (it == hlb_State().settings.end()) return false;
  if (value) *value = it->second;
  return true;
}

void plat_SettingSet(const char* key, const char* value) {
  if (!key) return;
  if (value)
    hlb_State().settings[key] = value;
  else
    hlb_State().settings.erase(key);
}
