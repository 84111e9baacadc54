// The headless backend keeps each window as a record of controls keyed by id. Without loaded
// resources controls come into being on first use, so dialog procedures run unchanged without
// templates; with them a dialog gets the controls of its template. Menus work the same way.
//
// This file is the platform side (platform.h); headless_script.cpp is the scripting side the tests
// drive (headless.h). headless_private.h holds the records both share.
#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/headless/headless_private.h"
#include "platform/resfile.h"

// The state is built on the first call, so it is ready whatever the start-up order of other static
// objects. Both sides of the backend share this one object.
HEADLESS_STATE& hlb_State() {
  static HEADLESS_STATE state;
  return state;
}

// plat_DestroyWindow clears open and leaves the record in the window list, so a handle kept after
// the close can still be tested here. Functions that take a window rely on this instead of
// trusting the caller.
bool hlb_Alive(PLAT_WINDOW w) { return w && w->open; }

// Gives null only for a closed or null window; otherwise the control is found or made, so callers
// need a null check but no existence check.
HL_CONTROL* hlb_Control(PLAT_WINDOW window, int id) {
  if (!hlb_Alive(window)) return nullptr;
  auto it = window->controls.find(id);
  if (it != window->controls.end()) return &it->second;
  // An id the template lacks is noted as "name:id". The control is then made anyway, so the next
  // lookup finds it and the id is noted once per window.
  if (window->has_template) {
    hlb_State().unknown_controls.push_back(window->template_name + ":" + std::to_string(id));
  }
  return &window->controls[id];
}

// Calls the procedure directly, without the defaults hlb_Deliver adds. A closed window, or one
// without a procedure, answers 0, the same as an unhandled message.
intptr_t hlb_Send(PLAT_WINDOW w, int msg, intptr_t a, intptr_t b) {
  if (!hlb_Alive(w) || !w->proc) return 0;
  return w->proc(w, msg, a, b, w->user);
}

// Unhandled messages get the defaults of a real window: a close destroys it.
intptr_t hlb_Deliver(PLAT_WINDOW w, int msg, intptr_t a, intptr_t b) {
  if (!hlb_Alive(w)) return 0;
  // Cleared before the procedure runs, so an invalidation made while painting asks for another
  // paint instead of being wiped out afterwards.
  if (msg == PLAT_MSG_PAINT) w->paint_pending = false;
  intptr_t r = hlb_Send(w, msg, a, b);
  // A non-zero answer means the procedure dealt with the close itself. Dialogs are left alone, as
  // they end through plat_EndDialog.
  if (!r && msg == PLAT_MSG_CLOSE && !w->is_dialog) plat_DestroyWindow(w);
  return r;
}

namespace {

constexpr size_t kMaxDrawOps = 200000;  // the oldest half is dropped beyond this

// Builds and registers the record but sends nothing: the callers send PLAT_MSG_INITDIALOG once
// they have finished setting it up.
PLAT_WINDOW make_window(const char* template_name, PLAT_DLGPROC proc, void* user) {
  auto w = std::make_unique<PLAT_WINDOW_s>();
  w->template_name = template_name ? template_name : "";
  w->proc = proc;
  w->user = user;
  w->is_dialog = true;
  if (const RES_DIALOG* d = res_FindDialog(w->template_name)) {
    w->has_template = true;
    w->text = d->caption;
    for (const RES_CONTROL& rc : d->controls) {
      // A negative id cannot be used to address a control, so such controls get no record.
      if (rc.id < 0) continue;
      HL_CONTROL& c = w->controls[rc.id];
      c.kind = rc.kind;
      c.flags = rc.flags;
      c.text = rc.text;
      c.checked = (rc.flags & PLAT_CTL_CHECKED) ? 1 : 0;
      c.enabled = (rc.flags & PLAT_CTL_DISABLED) ? 0 : 1;
      // These kinds show their entries or lines, so the template's text is not taken as their
      // content.
      if (rc.kind == PLAT_CTL_SELECTOR || rc.kind == PLAT_CTL_LIST) c.text.clear();
    }
  }
  hlb_State().windows.push_back(std::move(w));
  hlb_State().dialogs.push_back(template_name ? template_name : "");
  // The list holds owning pointers, so this handle stays valid when the list grows.
  return hlb_State().windows.back().get();
}

// The state owns the menu and callers get a plain pointer. It starts as a popup; plat_LoadMenu
// clears that for a menu bar.
PLAT_MENU_s* new_menu(const std::string& name) {
  hlb_State().menus.push_back(std::make_unique<PLAT_MENU_s>());
  PLAT_MENU_s* m = hlb_State().menus.back().get();
  m->name = name;
  m->popup = true;
  return m;
}

void fill_menu(PLAT_MENU_s* m, const std::vector<RES_MENU_ITEM>& items) {
  int pos = 0;
  for (const RES_MENU_ITEM& it : items) {
    auto e = std::make_unique<PLAT_MENU_s>();
    e->text = it.text;
    e->command = it.command;
    e->separator = it.kind == RES_MENU_ITEM::SEPARATOR;
    e->popup = it.kind == RES_MENU_ITEM::POPUP;
    // A popup is named by its path of positions, separators counted: the first item of the second
    // item of MAIN is MAIN#1#0. The name must be set before the recursion, which builds on it.
    e->name = m->name + "#" + std::to_string(pos++);
    if (e->popup) fill_menu(e.get(), it.items);
    m->items.push_back(std::move(e));
  }
}

// Searches depth first, in menu order, and returns the first match. Popups and separators are
// never a match themselves, whatever their command number.
PLAT_MENU_s* find_item(PLAT_MENU menu, int command) {
  if (!menu) return nullptr;
  for (auto& e : menu->items) {
    if (!e->popup && !e->separator && e->command == command) return e.get();
    if (e->popup)
      if (PLAT_MENU_s* f = find_item(e.get(), command)) return f;
  }
  return nullptr;
}

// Without resources, an item comes into being in the menu on first use.
PLAT_MENU_s* item_or_new(PLAT_MENU menu, int command) {
  if (!menu) return nullptr;
  if (PLAT_MENU_s* f = find_item(menu, command)) return f;
  // With resources loaded the template decides what exists, so an unknown command stays unknown.
  // Without them the new item goes to the end of the given menu itself, not into one of its
  // popups.
  if (hlb_State().resources) return nullptr;
  auto e = std::make_unique<PLAT_MENU_s>();
  e->command = command;
  menu->items.push_back(std::move(e));
  return menu->items.back().get();
}

// Cuts the text to fit and ends it with a NUL: "abcdef" into 5 bytes gives "abcd". With no buffer
// or no size nothing is written.
void copy_out(const std::string& t, char* buf, int size) {
  if (size <= 0 || !buf) return;
  int n = (int)t.size() < size - 1 ? (int)t.size() : size - 1;
  std::memcpy(buf, t.data(), n);
  buf[n] = 0;
}

void record(PLAT_WINDOW w, HEADLESS_DRAW d) {
  if (!hlb_Alive(w)) return;
  // At 200000 operations the first 100000 go at once, so the cost of moving the rest is paid
  // rarely. An index into draws is not lasting for this reason.
  if (w->draws.size() >= kMaxDrawOps)
    w->draws.erase(w->draws.begin(), w->draws.begin() + kMaxDrawOps / 2);
  w->draws.push_back(std::move(d));
}

}  // namespace

// ---- start-up and main loop ----

bool plat_Init(int, char**, std::string*) { return true; }

int plat_RunMainLoop() {
  HEADLESS_STATE& s = hlb_State();
  // An empty queue ends the loop too, where a real one would wait for events; the exit code is
  // then 0.
  while (!s.quit && !s.posted.empty()) {
    // The message is copied and taken off the queue before delivery, so a procedure may post more,
    // or run another loop, without meeting it again.
    POSTED p = s.posted.front();
    s.posted.pop_front();
    hlb_Deliver(p.window, p.msg, p.a, p.b);
    // Paints are delivered after each message, so its invalidations are drawn before the next one.
    // After a quit they are left out.
    if (!s.quit) headless_DeliverPaints();
  }
  int code = s.quit ? s.quit_code : 0;
  return code;
}

void plat_PostQuit(int code) {
  // Only leaves a mark: the message being handled runs to its end, and those still queued stay
  // there undelivered.
  hlb_State().quit = true;
  hlb_State().quit_code = code;
}

PLAT_WINDOW plat_MainWindow() { return hlb_State().main_window; }
void plat_SetMainWindow(PLAT_WINDOW window) { hlb_State().main_window = window; }

// ---- message boxes ----

int plat_MessageBox(PLAT_WINDOW owner, const char* text, const char* caption, int flags) {
  HEADLESS_MESSAGE m{owner, caption != nullptr, caption ? caption : "", text ? text : "", flags};
  if (hlb_State().echo) std::fprintf(stderr, "%s: %s\n", m.caption.c_str(), m.text.c_str());
  hlb_State().messages.push_back(std::move(m));
  // Prepared answers are used up in order, without a check that the box has such a button.
  if (!hlb_State().answers.empty()) {
    int a = hlb_State().answers.front();
    hlb_State().answers.pop_front();
    return a;
  }
  // With no prepared answer the cautious button is taken, No or Cancel, so an unexpected question
  // does not confirm anything. Other boxes answer OK.
  switch (flags & PLAT_MB_BUTTONS) {
    case PLAT_MB_YESNO: return PLAT_IDNO;
    case PLAT_MB_YESNOCANCEL: return PLAT_IDCANCEL;
    default: return PLAT_IDOK;
  }
}

// ---- input state ----

int plat_KeyMods() {
  // A negative event_mods means no event sets its own modifiers, and the standing ones apply; 0 is
  // a real value saying that no modifier is held.
  return hlb_State().event_mods >= 0 ? hlb_State().event_mods : hlb_State().mods;
}

void plat_WheelDelta(int* dx, int* dy) {
  if (dx) *dx = hlb_State().wheel_dx;
  if (dy) *dy = hlb_State().wheel_dy;
}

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
  // A width or height of zero or less takes a default, each on its own: 0 by 300 becomes 1024 by
  // 300.
  win->w = w > 0 ? w : 1024;
  win->h = h > 0 ? h : 768;
  // Registered before PLAT_MSG_CREATE is sent, so the procedure already works with a lasting
  // handle. The answer to that message is not looked at.
  hlb_State().windows.push_back(std::move(win));
  PLAT_WINDOW p = hlb_State().windows.back().get();
  hlb_Send(p, PLAT_MSG_CREATE, 0, 0);
  return p;
}

void plat_DestroyWindow(PLAT_WINDOW window) {
  if (!hlb_Alive(window)) return;
  // Panes and owned windows go with their owner, after it has been told.
  hlb_Send(window, PLAT_MSG_DESTROY, 0, 0);
  // Set after the message above, which hlb_Send would withhold from a closed window, and before
  // the owned windows go, so a call coming back for this one returns at once.
  window->open = false;
  // The size and the element are read afresh on each turn, because a procedure told of its
  // destruction may open windows and so move the list.
  for (size_t i = 0; i < hlb_State().windows.size(); ++i)
    if (hlb_State().windows[i]->parent == window) plat_DestroyWindow(hlb_State().windows[i].get());
  // The shared state must not go on naming a closed window. This comes last, so it also undoes
  // what a procedure set while closing.
  if (hlb_State().capture == window) hlb_State().capture = nullptr;
  if (hlb_State().focus == window) hlb_State().focus = nullptr;
  if (hlb_State().main_window == window) hlb_State().main_window = nullptr;
}

void plat_SetWindowText(PLAT_WINDOW window, const char* text) {
  if (hlb_Alive(window)) window->text = text ? text : "";
}

int plat_GetWindowText(PLAT_WINDOW window, char* buf, int size) {
  std::string t = hlb_Alive(window) ? window->text : "";
  copy_out(t, buf, size);
  // The full length is returned even when the buffer was too small, unlike plat_GetItemText, so a
  // caller can notice the cut.
  return (int)t.size();
}

bool plat_GetWindowPos(PLAT_WINDOW window, int* x, int* y) {
  // Both pointers are written without a test, so neither may be null. A closed window gives 0, 0
  // and false.
  bool alive = hlb_Alive(window);
  *x = alive ? window->x : 0;
  *y = alive ? window->y : 0;
  return alive;
}

void plat_MoveWindow(PLAT_WINDOW window, int x, int y, int w, int h) {
  if (!hlb_Alive(window)) return;
  window->x = x;
  window->y = y;
  // Compared before the new size is stored. A pure move sends no message; a new size sends
  // PLAT_MSG_SIZE with the client size, not the outer one given here.
  bool changed = window->w != w || window->h != h;
  window->w = w;
  window->h = h;
  if (changed) {
    int cw, ch;
    plat_GetClientSize(window, &cw, &ch);
    hlb_Send(window, PLAT_MSG_SIZE, cw, ch);
  }
}

void plat_GetClientSize(PLAT_WINDOW window, int* w, int* h) {
  int cw = 0, ch = 0;
  if (hlb_Alive(window)) {
    cw = window->w;
    ch = window->h;
    // A sunken child of 100 by 50 has a client area of 96 by 46. For other windows the stored size
    // already is the client size.
    if (window->flags & PLAT_WS_CHILD) {
      // Child sizes are outer sizes: a sunken edge takes two pixels on each side.
      if (window->flags & PLAT_WS_SUNKEN) {
        cw -= 4;
        ch -= 4;
      }
    }
    // A sunken child 3 wide would come out at -1; the client area stops at 0.
    cw = std::max(cw, 0);
    ch = std::max(ch, 0);
  }
  if (w) *w = cw;
  if (h) *h = ch;
}

void plat_InvalidateWindow(PLAT_WINDOW window, int) {
  if (!hlb_Alive(window)) return;
  // The counter goes up with each call while the flag stays a single one, so several invalidations
  // before a paint lead to one paint.
  ++window->invalidations;
  window->paint_pending = true;
}

void plat_UpdateWindow(PLAT_WINDOW window) {
  // Paints at once instead of waiting for the main loop, and only when something was invalidated;
  // hlb_Deliver clears the flag.
  if (hlb_Alive(window) && window->paint_pending) hlb_Deliver(window, PLAT_MSG_PAINT, 0, 0);
}

void plat_SetFocus(PLAT_WINDOW window) {
  if (!hlb_Alive(window)) return;
  hlb_State().focus = window;
  // Item 0 says the window itself has the focus and none of its controls.
  hlb_State().focus_item = 0;
}

intptr_t plat_SendCommand(PLAT_WINDOW window, int id, int notify) {
  // Handled before this returns, without the message queue, so the procedure's answer can be
  // passed back.
  return hlb_Send(window, PLAT_MSG_COMMAND, id, notify);
}

void plat_SetScrollRange(PLAT_WINDOW window, int min, int max) {
  if (!hlb_Alive(window)) return;
  window->scroll_min = min;
  window->scroll_max = max;
  // std::clamp needs its upper bound not below its lower one, so a range of 0 to -1 is treated as
  // 0 to 0 and the position becomes 0.
  window->scroll_pos = std::clamp(window->scroll_pos, min, std::max(min, max));
}
void plat_SetScrollPos(PLAT_WINDOW window, int pos) {
  if (hlb_Alive(window))
    window->scroll_pos =
        std::clamp(pos, window->scroll_min, std::max(window->scroll_min, window->scroll_max));
}
int plat_GetScrollPos(PLAT_WINDOW window) { return hlb_Alive(window) ? window->scroll_pos : 0; }

void plat_FontMetrics(int* char_width, int* char_height) {
  // A fixed cell size, independent of installed fonts, makes layouts come out the same on each
  // machine.
  if (char_width) *char_width = 8;
  if (char_height) *char_height = 16;
}

// ---- timer, capture ----

void plat_SetTimer(PLAT_WINDOW window, int id, int period_ms) {
  // The period is only noted; no clock runs here. Setting an id again replaces its period.
  if (hlb_Alive(window)) window->timers[id] = period_ms;
}
void plat_KillTimer(PLAT_WINDOW window, int id) {
  if (hlb_Alive(window)) window->timers.erase(id);
}
void plat_SetCapture(PLAT_WINDOW window) {
  if (hlb_Alive(window)) hlb_State().capture = window;
}
void plat_ReleaseCapture() { hlb_State().capture = nullptr; }
bool plat_IsMovePending(PLAT_WINDOW) { return hlb_State().move_pending; }

// ---- controls ----

bool plat_CreateControl(PLAT_WINDOW window, int kind, int id, const char* text, int x, int y, int w,
                        int h, int flags) {
  if (!hlb_Alive(window)) return false;
  // An id already in use keeps its record: the fields below are overwritten, while its entries,
  // lines and selection remain.
  HL_CONTROL& c = window->controls[id];
  c.kind = kind;
  c.flags = flags;
  c.text = text ? text : "";
  c.checked = (flags & PLAT_CTL_CHECKED) ? 1 : 0;
  c.enabled = (flags & PLAT_CTL_DISABLED) ? 0 : 1;
  c.x = x;
  c.y = y;
  c.w = w;
  c.h = h;
  c.placed = true;
  return true;
}

// ---- dialogs ----

int plat_DialogBox(PLAT_WINDOW, const char* template_name, PLAT_DLGPROC proc, void* user) {
  // With resources loaded, a dialog without a template fails with -1 before its procedure sees any
  // message. The name is still logged, as make_window does for the others.
  if (hlb_State().resources && !res_FindDialog(template_name ? template_name : "")) {
    hlb_State().dialogs.push_back(template_name ? template_name : "");
    return -1;
  }
  PLAT_WINDOW w = make_window(template_name, proc, user);
  // The whole life of the dialog runs inside this call: initialisation, then one script in place
  // of the user, then a Cancel if it is still open. The procedure may end it at any of these
  // steps, hence the repeated test of ended.
  hlb_Send(w, PLAT_MSG_INITDIALOG, 0, 0);
  if (!w->ended && !hlb_State().scripts.empty()) {
    // Taken off the queue before it runs, so a dialog opened from within the script gets the next
    // one.
    HEADLESS_DIALOG_SCRIPT script = std::move(hlb_State().scripts.front());
    hlb_State().scripts.pop_front();
    script(w);
  }
  if (!w->ended) hlb_Send(w, PLAT_MSG_COMMAND, PLAT_ID_CANCEL, PLAT_NOTIFY_CLICKED);
  // A procedure that ignores Cancel would keep a real dialog open; here it is ended by force, so
  // the call returns.
  if (!w->ended) {
    w->ended = true;
    w->result = PLAT_IDCANCEL;
  }
  // Has to come before open is cleared, since hlb_Send skips closed windows. The record outlives
  // both, so the result can still be read.
  hlb_Send(w, PLAT_MSG_DESTROY, 0, 0);
  w->open = false;
  return w->result;
}

void plat_EndDialog(PLAT_WINDOW dialog, int result) {
  // The first result counts and later calls change nothing. The dialog is only marked here;
  // plat_DialogBox does the closing.
  if (!dialog || dialog->ended) return;
  dialog->ended = true;
  dialog->result = result;
}

PLAT_WINDOW plat_CreateModeless(PLAT_WINDOW owner, const char* template_name, PLAT_DLGPROC proc,
                                void* user) {
  if (hlb_State().resources && !res_FindDialog(template_name ? template_name : "")) return nullptr;
  PLAT_WINDOW w = make_window(template_name, proc, user);
  // Set before the first message, so the procedure already has its owner. It also makes the dialog
  // go when plat_DestroyWindow closes that owner.
  w->parent = owner;
  hlb_Send(w, PLAT_MSG_INITDIALOG, 0, 0);
  return w;
}

// ---- controls by id ----

void plat_SetItemText(PLAT_WINDOW window, int id, const char* text) {
  if (HL_CONTROL* c = hlb_Control(window, id)) {
    c->text = text ? text : "";
    // A limit of 0 or less means none. With a limit of 8 a text of 12 bytes keeps its first 8.
    if (c->limit > 0 && (int)c->text.size() > c->limit) c->text.resize(c->limit);
  }
}

int plat_GetItemText(PLAT_WINDOW window, int id, char* buf, int size) {
  HL_CONTROL* c = hlb_Control(window, id);
  const std::string empty;
  const std::string& t = c ? c->text : empty;
  copy_out(t, buf, size);
  // Without a buffer the full length is returned, so it can serve to ask for the size; with one,
  // the number of bytes that fitted: "abcdef" with size 5 gives 4.
  if (size <= 0 || !buf) return (int)t.size();
  return std::min((int)t.size(), size - 1);
}

void plat_SetEditLimit(PLAT_WINDOW window, int id, int max_chars) {
  // Text already in the control is not cut; the limit applies from the next plat_SetItemText on.
  if (HL_CONTROL* c = hlb_Control(window, id)) c->limit = max_chars;
}
void plat_CheckItem(PLAT_WINDOW window, int id, int checked) {
  // Stored as given, not reduced to 0 or 1 as the enabled and visible states are, so a third check
  // state survives.
  if (HL_CONTROL* c = hlb_Control(window, id)) c->checked = checked;
}
int plat_IsItemChecked(PLAT_WINDOW window, int id) {
  HL_CONTROL* c = hlb_Control(window, id);
  return c ? c->checked : 0;
}
void plat_CheckRadioButton(PLAT_WINDOW window, int first_id, int last_id, int id) {
  if (!hlb_Alive(window)) return;
  for (int i = first_id; i <= last_id; ++i) {
    if (i == id) {
      plat_CheckItem(window, i, 1);
    } else if (window->controls.count(i) || !window->has_template) {
      // Ids may be missing between first and last. With a template those are passed over, as
      // looking them up would note them as unknown controls and create them.
      plat_CheckItem(window, i, 0);
    }
  }
}
void plat_EnableItem(PLAT_WINDOW window, int id, int enabled) {
  if (HL_CONTROL* c = hlb_Control(window, id)) c->enabled = enabled ? 1 : 0;
}
void plat_ShowItem(PLAT_WINDOW window, int id, int visible) {
  if (HL_CONTROL* c = hlb_Control(window, id)) c->visible = visible ? 1 : 0;
}
void plat_SetItemFocus(PLAT_WINDOW window, int id) {
  if (!hlb_Control(window, id)) return;
  hlb_State().focus = window;
  hlb_State().focus_item = id;
}

void plat_SelectorClear(PLAT_WINDOW window, int id) {
  if (HL_CONTROL* c = hlb_Control(window, id)) {
    c->entries.clear();
    c->selection = -1;
  }
}
int plat_SelectorAdd(PLAT_WINDOW window, int id, const char* text, int value) {
  HL_CONTROL* c = hlb_Control(window, id);
  if (!c) return -1;
  std::string t = text ? text : "";
  // Sorted without regard to case, equal texts in the order added: "Bravo" between "alpha" and
  // "charlie" gets index 1. A selection at or after that place moves up by one, so the same entry
  // stays selected.
  if (c->flags & PLAT_CTL_SORTED) {
    auto it = std::upper_bound(c->entries.begin(), c->entries.end(), t,
                               [](const std::string& a, const std::pair<std::string, int>& b) {
                                 return strcasecmp(a.c_str(), b.first.c_str()) < 0;
                               });
    int index = (int)(it - c->entries.begin());
    c->entries.insert(it, {t, value});
    if (c->selection >= index) ++c->selection;
    return index;
  }
  c->entries.emplace_back(t, value);
  return (int)c->entries.size() - 1;
}
void plat_SelectorSelectValue(PLAT_WINDOW window, int id, int value) {
  HL_CONTROL* c = hlb_Control(window, id);
  if (!c || c->entries.empty()) return;
  // The first entry is selected when no entry has the value; among equal values the first wins. An
  // empty selector is left as it was.
  c->selection = 0;
  for (size_t i = 0; i < c->entries.size(); ++i)
    if (c->entries[i].second == value) {
      c->selection = (int)i;
      break;
    }
}
int plat_SelectorValue(PLAT_WINDOW window, int id) {
  HL_CONTROL* c = hlb_Control(window, id);
  if (!c || c->entries.empty()) return -1;
  // With nothing selected the first entry's value is returned, although plat_SelectorIndex says
  // -1. An empty selector gives -1, which looks the same as an entry of that value.
  int i = c->selection < 0 ? 0 : c->selection;
  return c->entries[i].second;
}
int plat_SelectorCount(PLAT_WINDOW window, int id) {
  HL_CONTROL* c = hlb_Control(window, id);
  return c ? (int)c->entries.size() : 0;
}
void plat_SelectorSetIndex(PLAT_WINDOW window, int id, int index) {
  HL_CONTROL* c = hlb_Control(window, id);
  if (!c) return;
  // An index out of range clears the selection instead of keeping the old one.
  c->selection = (index >= 0 && index < (int)c->entries.size()) ? index : -1;
}
int plat_SelectorIndex(PLAT_WINDOW window, int id) {
  HL_CONTROL* c = hlb_Control(window, id);
  return c ? c->selection : -1;
}

void plat_ListClear(PLAT_WINDOW window, int id) {
  if (HL_CONTROL* c = hlb_Control(window, id)) {
    c->lines.clear();
    c->selection = -1;
  }
}
int plat_ListAdd(PLAT_WINDOW window, int id, const char* text) {
  HL_CONTROL* c = hlb_Control(window, id);
  if (!c) return -1;
  std::string t = text ? text : "";
  if (c->flags & PLAT_CTL_SORTED) {
    // Case-blind order, as the real list box sorts.
    auto it = std::upper_bound(c->lines.begin(), c->lines.end(), t,
                               [](const std::string& a, const std::string& b) {
                                 return strcasecmp(a.c_str(), b.c_str()) < 0;
                               });
    int index = (int)(it - c->lines.begin());
    c->lines.insert(it, t);
    if (c->selection >= index) ++c->selection;
    return index;
  }
  c->lines.push_back(t);
  return (int)c->lines.size() - 1;
}
int plat_ListInsert(PLAT_WINDOW window, int id, int index, const char* text) {
  HL_CONTROL* c = hlb_Control(window, id);
  if (!c) return -1;
  // An index out of range, such as -1, appends. The position is taken as given even in a sorted
  // list.
  if (index < 0 || index > (int)c->lines.size()) index = (int)c->lines.size();
  c->lines.insert(c->lines.begin() + index, text ? text : "");
  if (c->selection >= index) ++c->selection;
  return index;
}
void plat_ListDelete(PLAT_WINDOW window, int id, int index) {
  HL_CONTROL* c = hlb_Control(window, id);
  if (!c || index < 0 || index >= (int)c->lines.size()) return;
  c->lines.erase(c->lines.begin() + index);
  if (c->selection == index)
    c->selection = -1;
  else if (c->selection > index)
    --c->selection;
}
int plat_ListCount(PLAT_WINDOW window, int id) {
  HL_CONTROL* c = hlb_Control(window, id);
  return c ? (int)c->lines.size() : 0;
}
int plat_ListSelection(PLAT_WINDOW window, int id) {
  HL_CONTROL* c = hlb_Control(window, id);
  return c ? c->selection : -1;
}
void plat_ListSetSelection(PLAT_WINDOW window, int id, int index) {
  HL_CONTROL* c = hlb_Control(window, id);
  if (!c) return;
  c->selection = (index >= 0 && index < (int)c->lines.size()) ? index : -1;
}
int plat_ListGetText(PLAT_WINDOW window, int id, int index, char* buf, int size) {
  HL_CONTROL* c = hlb_Control(window, id);
  // A failure empties the buffer as well, so no old text is left in it. On success the full length
  // is returned, even if the text was cut.
  if (!c || index < 0 || index >= (int)c->lines.size()) {
    copy_out("", buf, size);
    return -1;
  }
  copy_out(c->lines[index], buf, size);
  return (int)c->lines[index].size();
}

// ---- menus ----

PLAT_MENU plat_LoadMenu(const char* name) {
  std::string n = name ? name : "";
  const RES_MENU* r = res_FindMenu(n);
  // Without resources the menu starts empty, and items appear as item_or_new and plat_SubMenu are
  // asked for them.
  if (!r && hlb_State().resources) return nullptr;
  PLAT_MENU_s* m = new_menu(n);
  m->popup = false;
  if (r) fill_menu(m, r->items);
  return m;
}

PLAT_MENU plat_SubMenu(PLAT_MENU menu, int pos) {
  if (!menu || pos < 0) return nullptr;
  // A position that exists but holds a plain item or a separator has no submenu and gives null.
  if (pos < (int)menu->items.size())
    return menu->items[pos]->popup ? menu->items[pos].get() : nullptr;
  if (hlb_State().resources) return nullptr;
  // All positions up to pos are filled with popups: asking for 2 in an empty menu makes #0, #1 and
  // #2, named as fill_menu names them.
  while ((int)menu->items.size() <= pos) {
    auto e = std::make_unique<PLAT_MENU_s>();
    e->popup = true;
    e->name = menu->name + "#" + std::to_string(menu->items.size());
    menu->items.push_back(std::move(e));
  }
  return menu->items[pos].get();
}

void plat_SetMenu(PLAT_WINDOW window, PLAT_MENU menu) {
  if (hlb_Alive(window)) window->menu = menu;
}

bool plat_MenuSetItemText(PLAT_MENU menu, int command, const char* text) {
  PLAT_MENU_s* e = item_or_new(menu, command);
  if (!e) return false;
  e->text = text ? text : "";
  return true;
}

bool plat_MenuSetTopText(PLAT_MENU menu, int pos, const char* text) {
  if (!menu || pos < 0) return false;
  if (pos >= (int)menu->items.size()) {
    // plat_SubMenu is called for its effect here: it creates the items up to pos, so the index
    // below is valid.
    if (hlb_State().resources || !plat_SubMenu(menu, pos)) return false;
  }
  menu->items[pos]->text = text ? text : "";
  return true;
}

int plat_MenuGetItemText(PLAT_MENU menu, int command, char* buf, int size) {
  // Uses find_item, so asking does not create the item. The -1 tells a missing item from one with
  // an empty text.
  PLAT_MENU_s* e = find_item(menu, command);
  copy_out(e ? e->text : "", buf, size);
  return e ? (int)e->text.size() : -1;
}

int plat_MenuGetTopText(PLAT_MENU menu, int pos, char* buf, int size) {
  if (!menu || pos < 0 || pos >= (int)menu->items.size()) {
    copy_out("", buf, size);
    return -1;
  }
  copy_out(menu->items[pos]->text, buf, size);
  return (int)menu->items[pos]->text.size();
}

void plat_MenuCheckItem(PLAT_MENU menu, int command, int checked) {
  if (PLAT_MENU_s* e = item_or_new(menu, command)) e->checked = checked ? 1 : 0;
}

int plat_MenuIsItemChecked(PLAT_MENU menu, int command) {
  PLAT_MENU_s* e = find_item(menu, command);
  return e ? e->checked : -1;
}

void plat_MenuEnableItem(PLAT_MENU menu, int command, int enabled) {
  if (PLAT_MENU_s* e = find_item(menu, command)) e->enabled = enabled ? 1 : 0;
}

int plat_MenuIsItemEnabled(PLAT_MENU menu, int command) {
  PLAT_MENU_s* e = find_item(menu, command);
  return e ? e->enabled : -1;
}

void plat_MenuShowItem(PLAT_MENU menu, int command, int visible) {
  if (PLAT_MENU_s* e = item_or_new(menu, command)) e->visible = visible ? 1 : 0;
}

// The scripting side's view of plat_MenuShowItem, beside it for the item search.
int headless_MenuItemShown(PLAT_MENU menu, int command) {
  PLAT_MENU_s* e = find_item(menu, command);
  return e ? e->visible : -1;
}

int plat_TrackPopupMenu(PLAT_MENU menu, PLAT_WINDOW, int, int) {
  if (!menu) return 0;
  hlb_State().popups.push_back(menu->name);
  // No prepared answer counts as closing the menu without a choice, which is 0. The menu's name is
  // logged either way.
  if (hlb_State().menu_answers.empty()) return 0;
  int c = hlb_State().menu_answers.front();
  hlb_State().menu_answers.pop_front();
  return c;
}

// ---- file dialogs ----

namespace {
bool file_dialog(bool save, const PLAT_FILE_FILTER& f, char* path, int size) {
  // Logged before an answer is looked for, so cancelled dialogs are listed too and
  // plat_FolderDialog finds its own request at the back.
  hlb_State().file_requests.push_back({save, f.description ? f.description : "",
                                       f.pattern ? f.pattern : "",
                                       f.default_ext ? f.default_ext : "", f.title ? f.title : ""});
  if (hlb_State().file_answers.empty()) return false;
  std::string a = hlb_State().file_answers.front();
  hlb_State().file_answers.pop_front();
  // An empty answer is the way to script a cancel: it is used up, and path is left as it was.
  if (a.empty()) return false;
  copy_out(a, path, size);
  return true;
}
}  // namespace

bool plat_OpenFileDialog(PLAT_WINDOW, const PLAT_FILE_FILTER& filter, char* path, int size) {
  return file_dialog(false, filter, path, size);
}
bool plat_SaveFileDialog(PLAT_WINDOW, const PLAT_FILE_FILTER& filter, char* path, int size) {
  return file_dialog(true, filter, path, size);
}

void plat_KeepFileFolder(const PLAT_FILE_FILTER& filter, int save, const char* path) {
  if (!path || !*path) return;
  std::string folder(path);
  const size_t slash = folder.rfind('/');
  // "maps/a.txt" gives "maps" and "a.txt" gives ".". For "/a.txt" the slash is at 0, and the
  // minimum length of 1 keeps "/" instead of an empty folder.
  folder = slash == std::string::npos ? "." : folder.substr(0, std::max<size_t>(slash, 1));
  const std::string key =
      std::string("dialogs/") + (save ? "save " : "open ") + (filter.pattern ? filter.pattern : "");
  plat_SettingSet(key.c_str(), folder.c_str());
}

bool plat_FolderDialog(PLAT_WINDOW, const char* title, const char* note, const char* start,
                       char* path, int size) {
  // Draws on the same queue of answers as the file dialogs, so a script has to list them in the
  // order the dialogs open.
  const bool chosen = file_dialog(false, {note, "", "", title}, path, size);
  hlb_State().file_requests.back().folder = true;
  hlb_State().file_requests.back().start = start ? start : "";
  return chosen;
}

// ---- clipboard ----

void plat_SetClipboardText(const char* text) { hlb_State().clipboard = text ? text : ""; }

// ---- settings ----

bool plat_SettingGet(const char* key, std::string* value) {
  auto it = hlb_State().settings.find(key ? key : "");
  // A missing key leaves value untouched, so a caller can put its default there first.
  if (it == hlb_State().settings.end()) return false;
  if (value) *value = it->second;
  return true;
}

void plat_SettingSet(const char* key, const char* value) {
  if (!key) return;
  // A null value removes the key, after which plat_SettingGet fails; an empty string is a stored
  // value like any other.
  if (value)
    hlb_State().settings[key] = value;
  else
    hlb_State().settings.erase(key);
}

// ---- drawing ----

namespace {
// Records an image drawn at (x, y) in a w x h box from a width x height source.
void record_image(PLAT_WINDOW window, HEADLESS_DRAW::KIND kind, const uint32_t* pixels, int width,
                  int height, int x, int y, int w, int h) {
  HEADLESS_DRAW d;
  d.kind = kind;
  d.x0 = x;
  d.y0 = y;
  // For images x1 and y1 hold the drawn size, not a corner; src_w and src_h hold the size of the
  // source.
  d.x1 = w;
  d.y1 = h;
  d.src_w = width;
  d.src_h = height;
  // Only the first pixel is kept, enough to tell images apart in a simple check without copying
  // them. An empty image gives 0 and its pixels are not read.
  d.first_pixel = (pixels && width > 0 && height > 0) ? pixels[0] : 0;
  record(window, d);
}
}  // namespace

void plat_DrawImage(PLAT_WINDOW window, const uint32_t* pixels, int width, int height, int, int x,
                    int y) {
  record_image(window, HEADLESS_DRAW::IMAGE, pixels, width, height, x, y, width, height);
}

void plat_StretchImage(PLAT_WINDOW window, const uint32_t* pixels, int width, int height, int,
                       int x, int y, int w, int h) {
  record_image(window, HEADLESS_DRAW::STRETCH, pixels, width, height, x, y, w, h);
}

void plat_PresentImage(PLAT_WINDOW window, const uint32_t* pixels, int width, int height, int) {
  // Recorded at the window's origin and unscaled, under its own kind so it can be told from
  // plat_DrawImage.
  record_image(window, HEADLESS_DRAW::PRESENT, pixels, width, height, 0, 0, width, height);
}

void plat_DrawLine(PLAT_WINDOW window, int x0, int y0, int x1, int y1, uint32_t color, int pen) {
  HEADLESS_DRAW d;
  d.kind = HEADLESS_DRAW::LINE;
  d.x0 = x0;
  d.y0 = y0;
  // Here x1 and y1 are the line's end point, unlike in the image and fill records.
  d.x1 = x1;
  d.y1 = y1;
  d.color = color;
  d.pen = pen;
  record(window, d);
}

void plat_FillRect(PLAT_WINDOW window, int x, int y, int w, int h, uint32_t color) {
  HEADLESS_DRAW d;
  d.kind = HEADLESS_DRAW::FILL;
  d.x0 = x;
  d.y0 = y;
  // As for images, x1 and y1 hold the width and height.
  d.x1 = w;
  d.y1 = h;
  d.color = color;
  record(window, d);
}

void plat_DrawText(PLAT_WINDOW window, int x, int y, const char* text, int align) {
  HEADLESS_DRAW d;
  d.kind = HEADLESS_DRAW::TEXT;
  d.x0 = x;
  d.y0 = y;
  // The text is copied into the record, so the caller's buffer may change after the call.
  d.text = text ? text : "";
  d.align = align;
  record(window, d);
}
