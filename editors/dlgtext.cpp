// dlgtext.cpp -- helpers shared by the dialog procedures.
#include "editors/dlgtext.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "foundation/format.h"
#include "foundation/texttable.h"

void dlg_SetText(PLAT_WINDOW dialog, int id, const char* section, const char* key) {
  plat_SetItemText(dialog, id, text_Get(section, key));
}

void dlg_SetCaption(PLAT_WINDOW dialog, const char* section, const char* key) {
  plat_SetWindowText(dialog, text_Get(section, key));
}

int32_t dlg_ParseInt(const char* text) {
  if (!text) return 0;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  if (end == text) return 0;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

int32_t dlg_ReadInt(PLAT_WINDOW dialog, int id, int max_chars) {
  if (max_chars < 1) max_chars = 1;
  std::vector<char> buf(static_cast<size_t>(max_chars) + 1, 0);
  plat_GetItemText(dialog, id, buf.data(), max_chars + 1);
  return dlg_ParseInt(buf.data());
}

void dlg_SetInt(PLAT_WINDOW dialog, int id, int32_t value) {
  char buf[16];
  fmt_Format(buf, "%i", {value});
  plat_SetItemText(dialog, id, buf);
}
