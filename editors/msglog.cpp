// msglog.cpp -- the message log text and its modeless window "MESSAGELOG". Opening a new log
// window while one is open replaces it, so there is only ever one.
#include "editors/msglog.h"

#include <cstring>

namespace {

struct LOG_STATE {
  std::string text;
  PLAT_WINDOW window = nullptr;
};

LOG_STATE& ls() {
  static LOG_STATE s;
  return s;
}

intptr_t LogProc(PLAT_WINDOW w, int msg, intptr_t a, intptr_t, void*) {
  switch (msg) {
    case PLAT_MSG_INITDIALOG: plat_SetItemText(w, LOG_ID_TEXT, ls().text.c_str()); return 1;
    case PLAT_MSG_COMMAND:
      if (a == PLAT_ID_OK || a == PLAT_ID_CANCEL) {
        ls().text.clear();
        plat_DestroyWindow(w);
        return 1;
      }
      return 0;
    case PLAT_MSG_CLOSE: plat_DestroyWindow(w); return 1;
    case PLAT_MSG_DESTROY:
      if (ls().window == w) ls().window = nullptr;
      return 1;
    default: return 0;
  }
}

}  // namespace

void log_Append(const char* text) {
  const char* t = text ? text : "";
  size_t n = std::strlen(t);
  if (n > LOG_LINE_MAX) n = LOG_LINE_MAX;
  ls().text.append(t, n);
  ls().text.append("\r\n");
}

PLAT_WINDOW log_Show() {
  if (PLAT_WINDOW main = plat_MainWindow()) plat_InvalidateWindow(main, 0);
  if (ls().window) {
    PLAT_WINDOW old = ls().window;
    ls().window = nullptr;
    plat_DestroyWindow(old);
  }
  ls().window = plat_CreateModeless(plat_MainWindow(), "MESSAGELOG", LogProc, nullptr);
  return ls().window;
}

const std::string& log_Text() { return ls().text; }
PLAT_WINDOW log_Window() { return ls().window; }

void log_Reset() {
  ls().text.clear();
  if (ls().window) {
    PLAT_WINDOW w = ls().window;
    ls().window = nullptr;
    plat_DestroyWindow(w);
  }
}
