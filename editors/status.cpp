// status.cpp -- the modeless status window, and the model pass that shows it.
#include "editors/status.h"

#include <cstdint>

#include "foundation/format.h"
#include "foundation/texttable.h"
#include "gamedata/model.h"

namespace {

// Shows progress text in a modeless window and ties it to the lazy model pass. status_LoadModels
// opens the window from inside the pass's callback, so a pass that reports no model never creates
// one. The procedure returns 0 for every message.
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
  plat_SetItemText(window, STATUS_TEXT_ID, text ? text : "");
}

void status_Close(PLAT_WINDOW window) {
  if (window) plat_DestroyWindow(window);
}

void status_LoadModels(std::span<const int> def_indices) {
  PLAT_WINDOW status = nullptr;
  bool opened = false;
  model_LoadMissing(def_indices, [&](const char* graphic) {
    if (!opened) {
      status = status_Open();
      status_SetText(status, text_Get("Dialog Message", "LOADINGMODELS"));
      // Set even when status_Open gave no window, so creation is tried once per pass and the later
      // texts go to a null window, which status_SetText ignores.
      opened = true;
    }
    char text[256];
    fmt_Format(text, text_Get("Dialog Message", "LOADING..."), {graphic});
    status_SetText(status, text);
  });
  if (opened) status_Close(status);
}
