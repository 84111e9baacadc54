// printlist.cpp -- the save dialog the listing prints of the record editors share.
#include "editors/printlist.h"

#include <cstring>
#include <string>

#include "foundation/format.h"
#include "foundation/savefile.h"
#include "foundation/texttable.h"

namespace {

PLAT_FILE_FILTER TextFilter() {
  const char* pattern = text_Get("File I/O", "TEXT_FILE_FILTER_EXT");
  // The extension is what follows the last dot of the pattern, so "*.txt;*.lst" gives "lst". A
  // wildcard or semicolon after that dot, as in "*.*", or nothing after it, gives "txt".
  const char* dot = std::strrchr(pattern, '.');
  const char* ext = (dot && dot[1] && !std::strpbrk(dot + 1, "*?;")) ? dot + 1 : "txt";
  return {text_Get("File I/O", "TEXT_FILE_FILTER_DES"), pattern, ext};
}

}  // namespace

bool printlist_Ask(PLAT_WINDOW owner, PRINTLIST_TARGET* out) {
  *out = PRINTLIST_TARGET{};
  // After a cancel the caller is left with the target as reset above; the time is filled in only
  // once a file was picked.
  if (!plat_SaveFileDialog(owner, TextFilter(), out->path, sizeof out->path)) return false;
  std::time_t now = std::time(nullptr);
  localtime_r(&now, &out->time);
  return true;
}

void printlist_ReportFailure(PLAT_WINDOW owner, const char* path) {
  const char* format =
      text_GetOr("Dialog Message", "ERROR_SAVEFAILED", "The file %s could not be written.");
  const char* reason_format = text_GetOr("Dialog Message", "ERROR_SAVE_REASON", "Reason: %s.");
  // Takes the reason of the latest failure, so call this straight after the failed write, before
  // anything else is saved.
  const std::string reason = save_ErrorText(save_LastError());
  const std::string text =
      fmt_String(format, {path}) + "\n" + fmt_String(reason_format, {reason.c_str()});
  plat_MessageBox(owner, text.c_str(), text_Get("Dialog Message", "ERROR"),
                  PLAT_MB_OK | PLAT_MB_ICONERROR);
}

void printlist_Print(PLAT_WINDOW owner, const MISSION& page, PRINTLIST_WRITER write) {
  PRINTLIST_TARGET to;
  if (!printlist_Ask(owner, &to)) return;
  const LISTING_RESULT result = write(page, to.path, to.time);
  if (result == LISTING_FAILED) printlist_ReportFailure(owner, to.path);
  printlist_Written(to, result);
}

void printlist_Written(const PRINTLIST_TARGET& target, LISTING_RESULT result) {
  // Uses the same filter as printlist_Ask, so the folder is kept for the dialog that asks next
  // time. Any other result leaves the remembered folder alone.
  if (result == LISTING_WRITTEN) plat_KeepFileFolder(TextFilter(), 1, target.path);
}
