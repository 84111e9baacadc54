// The headless backend keeps each window as a record of controls keyed by id. Without loaded
// resources controls come into being on first use, so dialog procedures run unchanged without
// templates; with them a dialog gets the controls of its template. Menus work the same way.
#include "platform/headless/headless.h"

#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>

#include "platform/headless/resfile.h"

namespace {

struct CONTROL {
  int kind = 0;
  int flags = 0;
  std::string text;
  int checked = 0;
  int enabled = 1;
  int visible = 1;
  int limit = 0;
  int x = 0, y = 0, w = 0, h = 0;
  bool placed = false;
  std::vector<std::pair<std::string, int>> entries;  // selector: text, value
  std::vector<std::string> lines;                    // list box
  int selection = -1;
};

constexpr size_t kMaxDrawOps = 200000;  // the oldest half is dropped beyond this

}  // namespace

struct PLAT_MENU_s {
  std::string name;
  int command = 0;  // items
  bool separator = false;
  bool popup = false;
  std::string text;
  int checked = 0;
  std::vector<std::unique_ptr<PLAT_MENU_s>> items;
};

struct PLAT_WINDOW_s {
  std::string template_name;
  std::string text;
  PLAT_DLGPROC proc = nullptr;
  void* user = nullptr;
  bool open = true;
  bool ended = false;
  bool is_dialog = false;
  bool has_template = false;
  int result = 0;
  std::map<int, CONTROL> controls;
  // plain windows
  PLAT_WINDOW parent = nullptr;
  int flags = 0;
  int x = 0, y = 0, w = 0, h = 0;
  PLAT_MENU menu = nullptr;
  std::map<int, int> timers;
  int scroll_min = 0, scroll_max = 0, scroll_pos = 0;
  int invalidations = 0;
  bool paint_pending = false;
  std::vector<HEADLESS_DRAW> draws;
};

namespace {

struct POSTED {
  PLAT_WINDOW window;
  int msg;
  intptr_t a, b;
};

struct HEADLESS_STATE {
  PLAT_WINDOW main_window = nullptr;
  std::vector<HEADLESS_MESSAGE> messages;
  std::deque<int> answers;
  std::deque<HEADLESS_DIALOG_SCRIPT> scripts;
  std::vector<std::string> dialogs;
  std::vector<std::unique_ptr<PLAT_WINDOW_s>> windows;
  std::vector<std::unique_ptr<PLAT_MENU_s>> menus;
  std::vector<std::string> unknown_controls;
  std::deque<int> menu_answers;
  std::vector<std::string> popups;
  std::deque<std::string> file_answers;
  std::vector<HEADLESS_FILE_REQUEST> file_requests;
  std::deque<POSTED> posted;
  bool resources = false;
  bool echo = false;
  int mods = 0;
  int event_mods = -1;  // the mods of the event being delivered, -1 outside one
  bool move_pending = false;
  PLAT_WINDOW capture = nullptr;
  PLAT_WINDOW focus = nullptr;
  bool quit = false;
  int quit_code = 0;
};

HEADLESS_STATE& hs() {
  static HEADLESS_STATE state;
  return state;
}

bool alive(PLAT_WINDOW w) { return w && w->open; }

CONTROL* control(PLAT_WINDOW window, int id) {
  if (!alive(window)) return nullptr;
  auto it = window->controls.find(id);
  if (it != window->controls.end()) return &it->second;
  if (window->has_template) {
    hs().unknown_controls.push_back(window->template_name + ":" + std::to_string(id));
  }
  return &window->controls[id];
}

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
      if (rc.id < 0) continue;
      CONTROL& c = w->controls[rc.id];
      c.kind = rc.kind;
      c.flags = rc.flags;
      c.text = rc.text;
      c.checked = (rc.flags & PLAT_CTL_CHECKED) ? 1 : 0;
      c.enabled = (rc.flags & PLAT_CTL_DISABLED) ? 0 : 1;
      if (rc.kind == PLAT_CTL_SELECTOR || rc.kind == PLAT_CTL_LIST) c.text.clear();
    }
  }
  hs().windows.push_back(std::move(w));
  hs().dialogs.push_back(template_name ? template_name : "");
  return hs().windows.back().get();
}

intptr_t send(PLAT_WINDOW w, int msg, intptr_t a, intptr_t b) {
  if (!alive(w) || !w->proc) return 0;
  return w->proc(w, msg, a, b, w->user);
}

// Unhandled messages get the defaults of a real window: a close destroys it.
intptr_t deliver(PLAT_WINDOW w, int msg, intptr_t a, intptr_t b) {
  if (!alive(w)) return 0;
  if (msg == PLAT_MSG_PAINT) w->paint_pending = false;
  intptr_t r = send(w, msg, a, b);
  if (!r && msg == PLAT_MSG_CLOSE && !w->is_dialog) plat_DestroyWindow(w);
  return r;
}

PLAT_MENU_s* new_menu(const std::string& name) {
  hs().menus.push_back(std::make_unique<PLAT_MENU_s>());
  PLAT_MENU_s* m = hs().menus.back().get();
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
    e->name = m->name + "#" + std::to_string(pos++);
    if (e->popup) fill_menu(e.get(), it.items);
    m->items.push_back(std::move(e));
  }
}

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
  if (hs().resources) return nullptr;
  auto e = std::make_unique<PLAT_MENU_s>();
  e->command = command;
  menu->items.push_back(std::move(e));
  return menu->items.back().get();
}

void copy_out(const std::string& t, char* buf, int size) {
  if (size <= 0 || !buf) return;
  int n = (int)t.size() < size - 1 ? (int)t.size() : size - 1;
  std::memcpy(buf, t.data(), n);
  buf[n] = 0;
}

void record(PLAT_WINDOW w, HEADLESS_DRAW d) {
  if (!alive(w)) return;
  if (w->draws.size() >= kMaxDrawOps)
    w->draws.erase(w->draws.begin(), w->draws.begin() + kMaxDrawOps / 2);
  w->draws.push_back(std::move(d));
}

}  // namespace

// ---- start-up and main loop ----

bool plat_Init(int, char**, std::string*) { return true; }

int plat_RunMainLoop() {
  HEADLESS_STATE& s = hs();
  while (!s.quit && !s.posted.empty()) {
    POSTED p = s.posted.front();
    s.posted.pop_front();
    deliver(p.window, p.msg, p.a, p.b);
    if (!s.quit) headless_DeliverPaints();
  }
  int code = s.quit ? s.quit_code : 0;
  return code;
}

void plat_PostQuit(int code) {
  hs().quit = true;
  hs().quit_code = code;
}

PLAT_WINDOW plat_MainWindow() { return hs().main_window; }
void plat_SetMainWindow(PLAT_WINDOW window) { hs().main_window = window; }

// ---- message boxes ----

int plat_MessageBox(PLAT_WINDOW owner, const char* text, const char* caption, int flags) {
  HEADLESS_MESSAGE m{owner, caption != nullptr, caption ? caption : "", text ? text : "", flags};
  if (hs().echo) std::fprintf(stderr, "%s: %s\n", m.caption.c_str(), m.text.c_str());
  hs().messages.push_back(std::move(m));
  if (!hs().answers.empty()) {
    int a = hs().answers.front();
    hs().answers.pop_front();
    return a;
  }
  switch (flags & PLAT_MB_BUTTONS) {
    case PLAT_MB_YESNO: return PLAT_IDNO;
    case PLAT_MB_YESNOCANCEL: return PLAT_IDCANCEL;
    default: return PLAT_IDOK;
  }
}

// ---- input state ----

int plat_KeyMods() { return hs().event_mods >= 0 ? hs().event_mods : hs().mods; }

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
  win->w = w > 0 ? w : 1024;
  win->h = h > 0 ? h : 768;
  hs().windows.push_back(std::move(win));
  PLAT_WINDOW p = hs().windows.back().get();
  send(p, PLAT_MSG_CREATE, 0, 0);
  return p;
}

void plat_DestroyWindow(PLAT_WINDOW window) {
  if (!alive(window)) return;
  // Panes and owned windows go with their owner, after it has been told.
  send(window, PLAT_MSG_DESTROY, 0, 0);
  window->open = false;
  for (size_t i = 0; i < hs().windows.size(); ++i)
    if (hs().windows[i]->parent == window) plat_DestroyWindow(hs().windows[i].get());
  if (hs().capture == window) hs().capture = nullptr;
  if (hs().focus == window) hs().focus = nullptr;
  if (hs().main_window == window) hs().main_window = nullptr;
}

void plat_SetWindowText(PLAT_WINDOW window, const char* text) {
  if (alive(window)) window->text = text ? text : "";
}

int plat_GetWindowText(PLAT_WINDOW window, char* buf, int size) {
  std::string t = alive(window) ? window->text : "";
  copy_out(t, buf, size);
  return (int)t.size();
}

void plat_MoveWindow(PLAT_WINDOW window, int x, int y, int w, int h) {
  if (!alive(window)) return;
  window->x = x;
  window->y = y;
  bool changed = window->w != w || window->h != h;
  window->w = w;
  window->h = h;
  if (changed) {
    int cw, ch;
    plat_GetClientSize(window, &cw, &ch);
    send(window, PLAT_MSG_SIZE, cw, ch);
  }
}

void plat_GetClientSize(PLAT_WINDOW window, int* w, int* h) {
  int cw = 0, ch = 0;
  if (alive(window)) {
    cw = window->w;
    ch = window->h;
    if (window->flags & PLAT_WS_CHILD) {
      // Child sizes are outer sizes: a sunken edge takes two pixels on each side.
      if (window->flags & PLAT_WS_SUNKEN) {
        cw -= 4;
        ch -= 4;
      }
    }
    cw = std::max(cw, 0);
    ch = std::max(ch, 0);
  }
  if (w) *w = cw;
  if (h) *h = ch;
}

void plat_InvalidateWindow(PLAT_WINDOW window, int) {
  if (!alive(window)) return;
  ++window->invalidations;
  window->paint_pending = true;
}

void plat_UpdateWindow(PLAT_WINDOW window) {
  if (alive(window) && window->paint_pending) deliver(window, PLAT_MSG_PAINT, 0, 0);
}

void plat_SetFocus(PLAT_WINDOW window) {
  if (alive(window)) hs().focus = window;
}

intptr_t plat_SendCommand(PLAT_WINDOW window, int id, int notify) {
  return send(window, PLAT_MSG_COMMAND, id, notify);
}

void plat_SetScrollRange(PLAT_WINDOW window, int min, int max) {
  if (!alive(window)) return;
  window->scroll_min = min;
  window->scroll_max = max;
  window->scroll_pos = std::clamp(window->scroll_pos, min, std::max(min, max));
}
void plat_SetScrollPos(PLAT_WINDOW window, int pos) {
  if (alive(window))
    window->scroll_pos =
        std::clamp(pos, window->scroll_min, std::max(window->scroll_min, window->scroll_max));
}
int plat_GetScrollPos(PLAT_WINDOW window) { return alive(window) ? window->scroll_pos : 0; }

void plat_FontMetrics(int* char_width, int* char_height) {
  if (char_width) *char_width = 8;
  if (char_height) *char_height = 16;
}

// ---- timer, capture ----

void plat_SetTimer(PLAT_WINDOW window, int id, int period_ms) {
  if (alive(window)) window->timers[id] = period_ms;
}
void plat_KillTimer(PLAT_WINDOW window, int id) {
  if (alive(window)) window->timers.erase(id);
}
void plat_SetCapture(PLAT_WINDOW window) {
  if (alive(window)) hs().capture = window;
}
void plat_ReleaseCapture() { hs().capture = nullptr; }
bool plat_IsMovePending(PLAT_WINDOW) { return hs().move_pending; }

// ---- controls ----

bool plat_CreateControl(PLAT_WINDOW window, int kind, int id, const char* text, int x, int y, int w,
                        int h, int flags) {
  if (!alive(window)) return false;
  CONTROL& c = window->controls[id];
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
  if (hs().resources && !res_FindDialog(template_name ? template_name : "")) {
    hs().dialogs.push_back(template_name ? template_name : "");
    return -1;
  }
  PLAT_WINDOW w = make_window(template_name, proc, user);
  send(w, PLAT_MSG_INITDIALOG, 0, 0);
  if (!w->ended && !hs().scripts.empty()) {
    HEADLESS_DIALOG_SCRIPT script = std::move(hs().scripts.front());
    hs().scripts.pop_front();
    script(w);
  }
  if (!w->ended) send(w, PLAT_MSG_COMMAND, PLAT_ID_CANCEL, PLAT_NOTIFY_CLICKED);
  if (!w->ended) {
    w->ended = true;
    w->result = PLAT_IDCANCEL;
  }
  send(w, PLAT_MSG_DESTROY, 0, 0);
  w->open = false;
  return w->result;
}

void plat_EndDialog(PLAT_WINDOW dialog, int result) {
  if (!dialog || dialog->ended) return;
  dialog->ended = true;
  dialog->result = result;
}

PLAT_WINDOW plat_CreateModeless(PLAT_WINDOW owner, const char* template_name, PLAT_DLGPROC proc,
                                void* user) {
  if (hs().resources && !res_FindDialog(template_name ? template_name : "")) return nullptr;
  PLAT_WINDOW w = make_window(template_name, proc, user);
  w->parent = owner;
  send(w, PLAT_MSG_INITDIALOG, 0, 0);
  return w;
}

// ---- controls by id ----

void plat_SetItemText(PLAT_WINDOW window, int id, const char* text) {
  if (CONTROL* c = control(window, id)) {
    c->text = text ? text : "";
    if (c->limit > 0 && (int)c->text.size() > c->limit) c->text.resize(c->limit);
  }
}

int plat_GetItemText(PLAT_WINDOW window, int id, char* buf, int size) {
  CONTROL* c = control(window, id);
  const std::string empty;
  const std::string& t = c ? c->text : empty;
  copy_out(t, buf, size);
  if (size <= 0 || !buf) return (int)t.size();
  return std::min((int)t.size(), size - 1);
}

void plat_SetEditLimit(PLAT_WINDOW window, int id, int max_chars) {
  if (CONTROL* c = control(window, id)) c->limit = max_chars;
}
void plat_CheckItem(PLAT_WINDOW window, int id, int checked) {
  if (CONTROL* c = control(window, id)) c->checked = checked;
}
int plat_IsItemChecked(PLAT_WINDOW window, int id) {
  CONTROL* c = control(window, id);
  return c ? c->checked : 0;
}
void plat_CheckRadioButton(PLAT_WINDOW window, int first_id, int last_id, int id) {
  if (!alive(window)) return;
  for (int i = first_id; i <= last_id; ++i) {
    if (i == id) {
      plat_CheckItem(window, i, 1);
    } else if (window->controls.count(i) || !window->has_template) {
      plat_CheckItem(window, i, 0);
    }
  }
}
void plat_EnableItem(PLAT_WINDOW window, int id, int enabled) {
  if (CONTROL* c = control(window, id)) c->enabled = enabled ? 1 : 0;
}
void plat_ShowItem(PLAT_WINDOW window, int id, int visible) {
  if (CONTROL* c = control(window, id)) c->visible = visible ? 1 : 0;
}

void plat_SelectorClear(PLAT_WINDOW window, int id) {
  if (CONTROL* c = control(window, id)) {
    c->entries.clear();
    c->selection = -1;
  }
}
int plat_SelectorAdd(PLAT_WINDOW window, int id, const char* text, int value) {
  CONTROL* c = control(window, id);
  if (!c) return -1;
  std::string t = text ? text : "";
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
  CONTROL* c = control(window, id);
  if (!c || c->entries.empty()) return;
  c->selection = 0;
  for (size_t i = 0; i < c->entries.size(); ++i)
    if (c->entries[i].second == value) {
      c->selection = (int)i;
      break;
    }
}
int plat_SelectorValue(PLAT_WINDOW window, int id) {
  CONTROL* c = control(window, id);
  if (!c || c->entries.empty()) return -1;
  int i = c->selection < 0 ? 0 : c->selection;
  return c->entries[i].second;
}
int plat_SelectorCount(PLAT_WINDOW window, int id) {
  CONTROL* c = control(window, id);
  return c ? (int)c->entries.size() : 0;
}
void plat_SelectorSetIndex(PLAT_WINDOW window, int id, int index) {
  CONTROL* c = control(window, id);
  if (!c) return;
  c->selection = (index >= 0 && index < (int)c->entries.size()) ? index : -1;
}
int plat_SelectorIndex(PLAT_WINDOW window, int id) {
  CONTROL* c = control(window, id);
  return c ? c->selection : -1;
}

void plat_ListClear(PLAT_WINDOW window, int id) {
  if (CONTROL* c = control(window, id)) {
    c->lines.clear();
    c->selection = -1;
  }
}
int plat_ListAdd(PLAT_WINDOW window, int id, const char* text) {
  CONTROL* c = control(window, id);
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
  CONTROL* c = control(window, id);
  if (!c) return -1;
  if (index < 0 || index > (int)c->lines.size()) index = (int)c->lines.size();
  c->lines.insert(c->lines.begin() + index, text ? text : "");
  if (c->selection >= index) ++c->selection;
  return index;
}
void plat_ListDelete(PLAT_WINDOW window, int id, int index) {
  CONTROL* c = control(window, id);
  if (!c || index < 0 || index >= (int)c->lines.size()) return;
  c->lines.erase(c->lines.begin() + index);
  if (c->selection == index)
    c->selection = -1;
  else if (c->selection > index)
    --c->selection;
}
int plat_ListCount(PLAT_WINDOW window, int id) {
  CONTROL* c = control(window, id);
  return c ? (int)c->lines.size() : 0;
}
int plat_ListSelection(PLAT_WINDOW window, int id) {
  CONTROL* c = control(window, id);
  return c ? c->selection : -1;
}
void plat_ListSetSelection(PLAT_WINDOW window, int id, int index) {
  CONTROL* c = control(window, id);
  if (!c) return;
  c->selection = (index >= 0 && index < (int)c->lines.size()) ? index : -1;
}
int plat_ListGetText(PLAT_WINDOW window, int id, int index, char* buf, int size) {
  CONTROL* c = control(window, id);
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
  if (!r && hs().resources) return nullptr;
  PLAT_MENU_s* m = new_menu(n);
  m->popup = false;
  if (r) fill_menu(m, r->items);
  return m;
}

PLAT_MENU plat_SubMenu(PLAT_MENU menu, int pos) {
  if (!menu || pos < 0) return nullptr;
  if (pos < (int)menu->items.size())
    return menu->items[pos]->popup ? menu->items[pos].get() : nullptr;
  if (hs().resources) return nullptr;
  while ((int)menu->items.size() <= pos) {
    auto e = std::make_unique<PLAT_MENU_s>();
    e->popup = true;
    e->name = menu->name + "#" + std::to_string(menu->items.size());
    menu->items.push_back(std::move(e));
  }
  return menu->items[pos].get();
}

void plat_SetMenu(PLAT_WINDOW window, PLAT_MENU menu) {
  if (alive(window)) window->menu = menu;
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
    if (hs().resources || !plat_SubMenu(menu, pos)) return false;
  }
  menu->items[pos]->text = text ? text : "";
  return true;
}

int plat_MenuGetItemText(PLAT_MENU menu, int command, char* buf, int size) {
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

int plat_TrackPopupMenu(PLAT_MENU menu, PLAT_WINDOW, int, int) {
  if (!menu) return 0;
  hs().popups.push_back(menu->name);
  if (hs().menu_answers.empty()) return 0;
  int c = hs().menu_answers.front();
  hs().menu_answers.pop_front();
  return c;
}

// ---- file dialogs ----

namespace {
bool file_dialog(bool save, const PLAT_FILE_FILTER& f, char* path, int size) {
  hs().file_requests.push_back({save, f.description ? f.description : "",
                                f.pattern ? f.pattern : "", f.default_ext ? f.default_ext : ""});
  if (hs().file_answers.empty()) return false;
  std::string a = hs().file_answers.front();
  hs().file_answers.pop_front();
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

// ---- drawing ----

namespace {
// Records an image drawn at (x, y) in a w x h box from a width x height source.
void record_image(PLAT_WINDOW window, HEADLESS_DRAW::KIND kind, const uint32_t* pixels, int width,
                  int height, int x, int y, int w, int h) {
  HEADLESS_DRAW d;
  d.kind = kind;
  d.x0 = x;
  d.y0 = y;
  d.x1 = w;
  d.y1 = h;
  d.src_w = width;
  d.src_h = height;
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
  record_image(window, HEADLESS_DRAW::PRESENT, pixels, width, height, 0, 0, width, height);
}

void plat_DrawLine(PLAT_WINDOW window, int x0, int y0, int x1, int y1, uint32_t color, int pen) {
  HEADLESS_DRAW d;
  d.kind = HEADLESS_DRAW::LINE;
  d.x0 = x0;
  d.y0 = y0;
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
  d.text = text ? text : "";
  d.align = align;
  record(window, d);
}

// ---- scripting ----

int headless_LoadResources(const std::string& folder) {
  int n = res_LoadFolder(folder);
  hs().resources = n > 0;
  return n;
}
const std::vector<std::string>& headless_UnknownControls() { return hs().unknown_controls; }

const std::vector<HEADLESS_MESSAGE>& headless_Messages() { return hs().messages; }
void headless_ClearMessages() { hs().messages.clear(); }
void headless_PushAnswer(int answer) { hs().answers.push_back(answer); }
void headless_SetEcho(bool on) { hs().echo = on; }
void headless_PushDialogScript(HEADLESS_DIALOG_SCRIPT script) {
  hs().scripts.push_back(std::move(script));
}
const std::vector<std::string>& headless_DialogsOpened() { return hs().dialogs; }
void headless_ClearDialogs() { hs().dialogs.clear(); }

void headless_Command(PLAT_WINDOW window, int id, int notify) {
  send(window, PLAT_MSG_COMMAND, id, notify);
}

void headless_Click(PLAT_WINDOW window, int id) {
  CONTROL* c = control(window, id);
  if (!c) return;
  if (!c->enabled) return;
  if (c->kind == PLAT_CTL_CHECK) c->checked = !c->checked;
  if (c->kind == PLAT_CTL_RADIO || c->kind == PLAT_CTL_PUSHRADIO) {
    // The group runs from the nearest GROUP control at or before id to the next one.
    int first = id, last = id;
    auto it = window->controls.find(id);
    for (auto j = it;; --j) {
      if (j->second.kind != PLAT_CTL_RADIO && j->second.kind != PLAT_CTL_PUSHRADIO) break;
      first = j->first;
      if ((j->second.flags & PLAT_CTL_GROUP) || j == window->controls.begin()) break;
    }
    for (auto j = std::next(it); j != window->controls.end(); ++j) {
      if (j->second.kind != c->kind || (j->second.flags & PLAT_CTL_GROUP)) break;
      last = j->first;
    }
    for (auto& [cid, cc] : window->controls)
      if (cid >= first && cid <= last &&
          (cc.kind == PLAT_CTL_RADIO || cc.kind == PLAT_CTL_PUSHRADIO))
        cc.checked = cid == id;
    c->checked = 1;
  }
  send(window, PLAT_MSG_COMMAND, id, PLAT_NOTIFY_CLICKED);
}

std::string headless_Template(PLAT_WINDOW window) { return window ? window->template_name : ""; }
std::string headless_WindowText(PLAT_WINDOW window) { return window ? window->text : ""; }
bool headless_IsOpen(PLAT_WINDOW window) { return alive(window); }
int headless_IsItemEnabled(PLAT_WINDOW window, int id) {
  CONTROL* c = control(window, id);
  return c ? c->enabled : 0;
}
int headless_IsItemVisible(PLAT_WINDOW window, int id) {
  CONTROL* c = control(window, id);
  return c ? c->visible : 0;
}
int headless_EditLimit(PLAT_WINDOW window, int id) {
  CONTROL* c = control(window, id);
  return c ? c->limit : 0;
}
bool headless_HasControl(PLAT_WINDOW window, int id) {
  return alive(window) && window->controls.count(id) > 0;
}
int headless_ControlKind(PLAT_WINDOW window, int id) {
  if (!alive(window) || !window->controls.count(id)) return 0;
  return window->controls[id].kind;
}
bool headless_ControlRect(PLAT_WINDOW window, int id, int* x, int* y, int* w, int* h) {
  if (!alive(window) || !window->controls.count(id)) return false;
  CONTROL& c = window->controls[id];
  if (!c.placed) return false;
  *x = c.x;
  *y = c.y;
  *w = c.w;
  *h = c.h;
  return true;
}
std::string headless_SelectorText(PLAT_WINDOW window, int id, int index) {
  CONTROL* c = control(window, id);
  if (!c || index < 0 || index >= (int)c->entries.size()) return "";
  return c->entries[index].first;
}
void headless_SelectorSetIndex(PLAT_WINDOW window, int id, int index) {
  CONTROL* c = control(window, id);
  if (c && index >= 0 && index < (int)c->entries.size()) c->selection = index;
}
std::string headless_ListText(PLAT_WINDOW window, int id, int index) {
  CONTROL* c = control(window, id);
  if (!c || index < 0 || index >= (int)c->lines.size()) return "";
  return c->lines[index];
}
void headless_TypeText(PLAT_WINDOW window, int id, const std::string& text) {
  CONTROL* c = control(window, id);
  if (!c) return;
  c->text = text;
  if (c->limit > 0 && (int)c->text.size() > c->limit) c->text.resize(c->limit);
}

intptr_t headless_Send(PLAT_WINDOW window, int msg, intptr_t a, intptr_t b) {
  return deliver(window, msg, a, b);
}

void headless_Mouse(PLAT_WINDOW window, int msg, int x, int y, int mods) {
  PLAT_WINDOW target = hs().capture ? hs().capture : window;
  int saved = hs().event_mods;
  hs().event_mods = mods;
  deliver(target, msg, x, y);
  hs().event_mods = saved;
}

void headless_Key(PLAT_WINDOW window, int key, int mods) {
  int saved = hs().event_mods;
  hs().event_mods = mods;
  deliver(window, PLAT_MSG_KEYDOWN, key, 0);
  hs().event_mods = saved;
}

void headless_Resize(PLAT_WINDOW window, int w, int h) {
  if (!alive(window)) return;
  window->w = w;
  window->h = h;
  int cw, ch;
  plat_GetClientSize(window, &cw, &ch);
  send(window, PLAT_MSG_SIZE, cw, ch);
}

void headless_SetKeyMods(int mods) { hs().mods = mods; }
void headless_SetMovePending(bool pending) { hs().move_pending = pending; }
PLAT_WINDOW headless_Capture() { return hs().capture; }
int headless_TimerPeriod(PLAT_WINDOW window, int id) {
  if (!alive(window) || !window->timers.count(id)) return 0;
  return window->timers[id];
}
bool headless_WindowRect(PLAT_WINDOW window, int* x, int* y, int* w, int* h) {
  if (!alive(window)) return false;
  *x = window->x;
  *y = window->y;
  *w = window->w;
  *h = window->h;
  return true;
}
int headless_WindowFlags(PLAT_WINDOW window) { return alive(window) ? window->flags : 0; }
PLAT_WINDOW headless_Parent(PLAT_WINDOW window) { return window ? window->parent : nullptr; }
PLAT_MENU headless_WindowMenu(PLAT_WINDOW window) { return alive(window) ? window->menu : nullptr; }
int headless_ScrollPos(PLAT_WINDOW window) { return plat_GetScrollPos(window); }
void headless_ScrollRange(PLAT_WINDOW window, int* min, int* max) {
  *min = alive(window) ? window->scroll_min : 0;
  *max = alive(window) ? window->scroll_max : 0;
}
PLAT_WINDOW headless_Focus() { return hs().focus; }
int headless_InvalidateCount(PLAT_WINDOW window) { return window ? window->invalidations : 0; }
bool headless_PaintPending(PLAT_WINDOW window) { return alive(window) && window->paint_pending; }
void headless_DeliverPaints() {
  // Indexing by position: a paint may make new windows.
  for (size_t i = 0; i < hs().windows.size(); ++i) {
    PLAT_WINDOW w = hs().windows[i].get();
    if (alive(w) && w->paint_pending) deliver(w, PLAT_MSG_PAINT, 0, 0);
  }
}
void headless_PostMessage(PLAT_WINDOW window, int msg, intptr_t a, intptr_t b) {
  hs().posted.push_back({window, msg, a, b});
}
bool headless_QuitPosted(int* code) {
  if (code) *code = hs().quit_code;
  return hs().quit;
}

const std::vector<HEADLESS_DRAW>& headless_DrawOps(PLAT_WINDOW window) {
  static const std::vector<HEADLESS_DRAW> none;
  return window ? window->draws : none;
}
void headless_ClearDrawOps(PLAT_WINDOW window) {
  if (window) window->draws.clear();
}

void headless_PushMenuAnswer(int command) { hs().menu_answers.push_back(command); }
const std::vector<std::string>& headless_PopupsShown() { return hs().popups; }
std::string headless_MenuName(PLAT_MENU menu) { return menu ? menu->name : ""; }
std::vector<int> headless_MenuCommands(PLAT_MENU menu) {
  std::vector<int> out;
  if (!menu) return out;
  for (auto& e : menu->items) {
    if (e->popup) {
      std::vector<int> sub = headless_MenuCommands(e.get());
      out.insert(out.end(), sub.begin(), sub.end());
    } else {
      out.push_back(e->separator ? 0 : e->command);
    }
  }
  return out;
}

void headless_PushFileAnswer(const std::string& path) { hs().file_answers.push_back(path); }
const std::vector<HEADLESS_FILE_REQUEST>& headless_FileRequests() { return hs().file_requests; }

void headless_Reset() {
  HEADLESS_STATE& s = hs();
  bool resources = s.resources;
  bool echo = s.echo;
  s = HEADLESS_STATE{};
  s.resources = resources;
  s.echo = echo;
}
