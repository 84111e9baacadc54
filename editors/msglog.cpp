// msglog.cpp -- the message log text and its modeless window "MESSAGELOG". Opening a new log
// window while one is open replaces it, so there is only ever one.
#include "editors/msglog.h"

#include <cstring>

namespace {

// Keeps one growing text and at most one window onto it. The window copies the text when it is
// created, so lines appended later appear only once log_Show replaces it.
struct LOG_STATE {
  std::string text;
  PLAT_WINDOW window = nullptr;
};

LOG_STATE& State() {
  static LOG_STATE s;
  return s;
}

intptr_t LogProc(PLAT_WINDOW w, int msg, intptr_t a, intptr_t, void*) {
  switch (msg) {
    case PLAT_MSG_INITDIALOG: plat_SetItemText(w, LOG_ID_TEXT, State().text.c_str()); return 1;
    case PLAT_MSG_COMMAND:
      if (a == PLAT_ID_OK || a == PLAT_ID_CANCEL) {
        State().text.clear();
        plat_DestroyWindow(w);
        return 1;
      }
      return 0;
    case PLAT_MSG_CLOSE: plat_DestroyWindow(w); return 1;
    case PLAT_MSG_DESTROY:
      // log_Show and log_Reset clear the handle before they destroy a window, so the test fails
      // for that window and only one closed by the user is forgotten here.
      if (State().window == w) State().window = nullptr;
      return 1;
    default: return 0;
  }
}

}  // namespace

void log_Append(const char* text) {
  const char* t = text ? text : "";
  size_t n = std::strlen(t);
  // The cut leaves room for the line end: 300 characters are stored as 253 plus "\r\n", 255 in
  // all.
  if (n > LOG_LINE_MAX) n = LOG_LINE_MAX;
  State().text.append(t, n);
  State().text.append("\r\n");
}

PLAT_WINDOW log_Show() {
  if (PLAT_WINDOW main = plat_MainWindow()) plat_InvalidateWindow(main, 0);
  if (State().window) {
    PLAT_WINDOW old = State().window;
    State().window = nullptr;
    plat_DestroyWindow(old);
  }
  State().window = plat_CreateModeless(plat_MainWindow(), "MESSAGELOG", LogProc, nullptr);
  return State().window;
}

const std::string& log_Text() { return State().text; }
PLAT_WINDOW log_Window() { return State().window; }

void log_Reset() {
  State().text.clear();
  if (State().window) {
    PLAT_WINDOW w = State().window;
    State().window = nullptr;
    plat_DestroyWindow(w);
  }
}
