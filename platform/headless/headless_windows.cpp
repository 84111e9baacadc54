// The headless backend: windows and child panes, the state of input, timers and the mouse capture.
#include <algorithm>

#include "platform/headless/headless_private.h"

// ---- input state ----

int plat_KeyMods() {
  // A negative event_mods means no event carries its own modifiers, so the held keys in mods
  // count. Zero is a real answer: with mods 2 (Ctrl) and event_mods 0 the result is 0, not 2.
  return hlb_State().event_mods >= 0 ? hlb_State().event_mods : hlb_State().mods;
}

void plat_WheelDelta(int* dx, int* dy) {
  if (dx) *dx = hlb_State().wheel_dx;
  if (dy) *dy = hlb_State().wheel_dy;
}

bool plat_IsDoubleClick() { return hlb_State().double_click; }

// ---- windows ----

PLAT_WINDOW plat_CreateWindow(PLAT_WINDOW parent, const char* class_name, const char* title, int x,
                              int y, int w, int h, int flags, PLAT_WNDPROC proc, void* user) {
  auto win = std::make_unique<PLAT_WINDOW_s>();
  win->template_name = class_name ? class_name : "";
  win->text = title ? title : "";
  win->proc = proc;
  win->user = user;
  win->parent = parent;
  win->flags = flags;
  win->x = x;
  win->y = y;
  // Each dimension falls back by itself: w 0 with h 300 gives 1024 x 300.
  win->w = w > 0 ? w : 1024;
  win->h = h > 0 ? h : 768;
  hlb_State().windows.push_back(std::move(win));
  // The pointer is fetched before PLAT_MSG_CREATE goes out, because the procedure may create panes
  // of its own and back() would then be a different window.
  PLAT_WINDOW p = hlb_State().windows.back().get();
  hlb_Send(p, PLAT_MSG_CREATE, 0, 0);
  return p;
}

void plat_DestroyWindow(PLAT_WINDOW window) {
  if (!hlb_Alive(window)) return;
  // Panes and owned windows go with their owner, after it has been told.
  hlb_Send(window, PLAT_MSG_DESTROY, 0, 0);
  // Only the flag changes; the entry stays in the list, so the indexes of the loop below hold
  // while the recursion destroys panes of panes.
  window->open = false;
  for (size_t i = 0; i < hlb_State().windows.size(); ++i)
    if (hlb_State().windows[i]->parent == window) plat_DestroyWindow(hlb_State().windows[i].get());
  // The shared state must not keep pointing at a closed window. Panes have cleared their own
  // entries in the recursive calls by now.
  if (hlb_State().capture == window) hlb_State().capture = nullptr;
  if (hlb_State().focus == window) hlb_State().focus = nullptr;
  if (hlb_State().main_window == window) hlb_State().main_window = nullptr;
}

void plat_ShowWindow(PLAT_WINDOW window, int show) {
  if (hlb_Alive(window)) window->shown = show != 0;
}

void plat_SetWindowText(PLAT_WINDOW window, const char* text) {
  if (hlb_Alive(window)) window->text = text ? text : "";
}

void plat_SetStatusText(PLAT_WINDOW window, const char* text) {
  if (hlb_Alive(window)) window->status = text ? text : "";
}

// Returns the length of the whole title, not the number of bytes that fitted into buf.
int plat_GetWindowText(PLAT_WINDOW window, char* buf, int size) {
  std::string t = hlb_Alive(window) ? window->text : "";
  hlb_CopyOut(t, buf, size);
  return (int)t.size();
}

// Unlike plat_GetClientSize, this writes through x and y unconditionally, so both must be given.
bool plat_GetWindowPos(PLAT_WINDOW window, int* x, int* y) {
  bool alive = hlb_Alive(window);
  *x = alive ? window->x : 0;
  *y = alive ? window->y : 0;
  return alive;
}

void plat_PlaceWindow(PLAT_WINDOW window, int x, int y) {
  if (!hlb_Alive(window) || !hlb_Alive(window->parent)) return;
  window->x = x;
  window->y = y;
}

void plat_MoveWindow(PLAT_WINDOW window, int x, int y, int w, int h) {
  if (!hlb_Alive(window)) return;
  window->x = x;
  window->y = y;
  // Compared before the new size is stored; a pure move sends no PLAT_MSG_SIZE.
  bool changed = window->w != w || window->h != h;
  window->w = w;
  window->h = h;
  if (changed) {
    int cw, ch;
    // The message carries the client size, not the outer one: a sunken pane set to 200 x 100
    // reports 196 x 96.
    plat_GetClientSize(window, &cw, &ch);
    hlb_Send(window, PLAT_MSG_SIZE, cw, ch);
  }
}

void plat_GetClientSize(PLAT_WINDOW window, int* w, int* h) {
  int cw = 0, ch = 0;
  if (hlb_Alive(window)) {
    cw = window->w;
    ch = window->h;
    if (window->flags & PLAT_WS_CHILD) {
      // Child sizes are outer sizes: a sunken edge takes two pixels on each side.
      if (window->flags & PLAT_WS_SUNKEN) {
        cw -= 4;
        ch -= 4;
      }
    }
    // A sunken pane 3 pixels wide would come out at -1; it reports 0 instead.
    cw = std::max(cw, 0);
    ch = std::max(ch, 0);
  }
  if (w) *w = cw;
  if (h) *h = ch;
}

void plat_InvalidateWindow(PLAT_WINDOW window, int) {
  if (!hlb_Alive(window)) return;
  // Counts every request, while paint_pending merely stays set however many arrive.
  ++window->invalidations;
  window->paint_pending = true;
}

void plat_UpdateWindow(PLAT_WINDOW window) {
  if (hlb_Alive(window) && window->paint_pending) hlb_Deliver(window, PLAT_MSG_PAINT, 0, 0);
}

void plat_SetFocus(PLAT_WINDOW window) {
  if (!hlb_Alive(window)) return;
  hlb_State().focus = window;
  hlb_State().focus_item = 0;
}

intptr_t plat_SendCommand(PLAT_WINDOW window, int id, int notify) {
  return hlb_Send(window, PLAT_MSG_COMMAND, id, notify);
}

void plat_SetScrollRange(PLAT_WINDOW window, int min, int max) {
  if (!hlb_Alive(window)) return;
  window->scroll_min = min;
  window->scroll_max = max;
  // std::clamp needs its upper bound no lower than its lower one, hence the inner max: range 10 to
  // 5 puts the position at 10. Narrowing 0..100 to 0..50 pulls position 80 back to 50.
  window->scroll_pos = std::clamp(window->scroll_pos, min, std::max(min, max));
}
void plat_SetScrollPos(PLAT_WINDOW window, int pos) {
  if (hlb_Alive(window))
    window->scroll_pos =
        std::clamp(pos, window->scroll_min, std::max(window->scroll_min, window->scroll_max));
}
int plat_GetScrollPos(PLAT_WINDOW window) { return hlb_Alive(window) ? window->scroll_pos : 0; }

void plat_FontMetrics(int* char_width, int* char_height) {
  // Constant metrics keep layouts the same on every machine; with 8 x 16 a dialog unit is 2 pixels
  // both ways.
  if (char_width) *char_width = 8;
  if (char_height) *char_height = 16;
}

// ---- timer, capture ----

void plat_SetTimer(PLAT_WINDOW window, int id, int period_ms) {
  // Just records the period under its id; setting the same id again replaces it.
  if (hlb_Alive(window)) window->timers[id] = period_ms;
}
void plat_KillTimer(PLAT_WINDOW window, int id) {
  if (hlb_Alive(window)) window->timers.erase(id);
}
void plat_SetCapture(PLAT_WINDOW window) {
  if (hlb_Alive(window)) hlb_State().capture = window;
}
void plat_ReleaseCapture() { hlb_State().capture = nullptr; }
// One flag serves all windows, so the argument plays no part.
bool plat_IsMovePending(PLAT_WINDOW) { return hlb_State().move_pending; }
