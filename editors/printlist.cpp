// printlist.cpp -- the save dialog the listing prints of the record editors share.
#include "editors/printlist.h"

#include <cstring>

#include "foundation/texttable.h"

namespace {

PLAT_FILE_FILTER TextFilter() {
  const char* pattern = text_Get("File I/O", "TEXT_FILE_FILTER_EXT");
  const char* dot = std::strrchr(pattern, '.');
  const char* ext = (dot && dot[1] && !std::strpbrk(dot + 1, "*?;")) ? dot + 1 : "txt";
  return {text_Get("File I/O", "TEXT_FILE_FILTER_DES"), pattern, ext};
}

}  // namespace

bool printlist_Ask(PLAT_WINDOW owner, PRINTLIST_TARGET* out) {
  *out = PRINTLIST_TARGET{};
  if (!plat_SaveFileDialog(owner, TextFilter(), out->path, sizeof out->path)) return false;
  std::time_t now = std::time(nullptr);
  localtime_r(&now, &out->time);
  return true;
}

void printlist_Written(const PRINTLIST_TARGET& target, LISTING_RESULT result) {
  if (result == LISTING_WRITTEN) plat_KeepFileFolder(TextFilter(), 1, target.path);
}
