// The headless backend keeps each window as a record of controls keyed by id. Without loaded
// resources controls come into being on first use, so dialog procedures run unchanged without
// templates; with them a dialog gets the controls of its template. Menus work the same way.
//
// The platform side (platform.h) is split along the interface's sections as the Qt backend is:
// this file holds the backend's state, start-up, the main loop and the main window;
// headless_windows.cpp, _controls, _dialogs, _menus, _settings and _draw the rest.
// headless_script.cpp is the scripting side the tests drive (headless.h). headless_private.h
// holds what they share.
#include <cstring>

#include "platform/headless/headless_private.h"

HEADLESS_STATE& hlb_State() {
  static HEADLESS_STATE state;
  return state;
}

bool hlb_Alive(PLAT_WINDOW w) { return w && w->open; }

HL_CONTROL* hlb_Control(PLAT_WINDOW window, int id) {
  if (!hlb_Alive(window)) return nullptr;
  auto it = window->controls.find(id);
  if (it != window->controls.end()) return &it->second;
  if (window->has_template) {
    hlb_State().unknown_controls.push_back(window->template_name + ":" + std::to_string(id));
  }
  return &window->controls[id];
}

intptr_t hlb_Send(PLAT_WINDOW w, int msg, intptr_t a, intptr_t b) {
  if (!hlb_Alive(w) || !w->proc) return 0;
  return w->proc(w, msg, a, b, w->user);
}

// Unhandled messages get the defaults of a real window: a close destroys it.
intptr_t hlb_Deliver(PLAT_WINDOW w, int msg, intptr_t a, intptr_t b) {
  if (!hlb_Alive(w)) return 0;
  if (msg == PLAT_MSG_PAINT) w->paint_pending = false;
  intptr_t r = hlb_Send(w, msg, a, b);
  if (!r && msg == PLAT_MSG_CLOSE && !w->is_dialog) plat_DestroyWindow(w);
  return r;
}

void hlb_CopyOut(const std::string& t, char* buf, int size) {
  if (size <= 0 || !buf) return;
  int n = (int)t.size() < size - 1 ? (int)t.size() : size - 1;
  std::memcpy(buf, t.data(), n);
  buf[n] = 0;
}

// ---- start-up and main loop ----

bool plat_Init(int, char**, std::string*) { return true; }

int plat_RunMainLoop() {
  HEADLESS_STATE& s = hlb_State();
  while (!s.quit && !s.posted.empty()) {
    POSTED p = s.posted.front();
    s.posted.pop_front();
    hlb_Deliver(p.window, p.msg, p.a, p.b);
    if (!s.quit) headless_DeliverPaints();
  }
  int code = s.quit ? s.quit_code : 0;
  return code;
}

void plat_PostQuit(int code) {
  hlb_State().quit = true;
  hlb_State().quit_code = code;
}

PLAT_WINDOW plat_MainWindow() { return hlb_State().main_window; }
void plat_SetMainWindow(PLAT_WINDOW window) { hlb_State().main_window = window; }
