// status.cpp -- the modeless status window.
#include "foundation/status.h"

#include <cstdint>

#include "foundation/texttable.h"

namespace {

// Opens, updates and destroys a window whose template name and caption come from the UI text
// table, which must be set before status_Open; the caller keeps the handle and passes it to the
// later calls.
intptr_t StatusProc(PLAT_WINDOW, int, intptr_t, intptr_t, void*) { return 0; }

}  // namespace

PLAT_WINDOW status_Open() {
  PLAT_WINDOW w = plat_CreateModeless(plat_MainWindow(), text_Get("Dialog Message", "STATUSDIALOG"),
                                      StatusProc, nullptr);
  if (!w) return nullptr;
  plat_SetWindowText(w, text_Get("Dialog Message", "STATUS"));
  plat_SetItemText(w, STATUS_TEXT_ID, "");
  return w;
}

void status_SetText(PLAT_WINDOW window, const char* text) {
  if (!window) return;
  // Null clears the message.
  plat_SetItemText(window, STATUS_TEXT_ID, text ? text : "");
}

void status_Close(PLAT_WINDOW window) {
  if (window) plat_DestroyWindow(window);
}
