// The headless backend keeps each window as a record of controls keyed by id. Controls come into
// being on first use, so dialog procedures run unchanged without templates.
#include "platform/headless/headless.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>

namespace {

struct CONTROL {
  std::string text;
  int checked = 0;
  int enabled = 1;
  int limit = 0;
  std::vector<std::pair<std::string, int>> entries;  // selector: text, value
  std::vector<std::string> lines;                   // list box
  int selection = -1;
};

}  // namespace

struct PLAT_WINDOW_s {
  std::string template_name;
  std::string text;
  PLAT_DLGPROC proc = nullptr;
  void* user = nullptr;
  bool open = true;
  bool ended = false;
  int result = 0;
  std::map<int, CONTROL> controls;
};

namespace {

struct HEADLESS_STATE {
  PLAT_WINDOW main_window = nullptr;
  std::vector<HEADLESS_MESSAGE> messages;
  std::deque<int> answers;
  std::deque<HEADLESS_DIALOG_SCRIPT> scripts;
  std::vector<std::string> dialogs;
  std::vector<std::unique_ptr<PLAT_WINDOW_s>> windows;
  bool echo = false;
};

HEADLESS_STATE& hs() {
  static HEADLESS_STATE state;
  return state;
}

CONTROL* control(PLAT_WINDOW window, int id) {
  if (!window || !window->open) return nullptr;
  return &window->controls[id];
}

PLAT_WINDOW make_window(const char* template_name, PLAT_DLGPROC proc, void* user) {
  auto w = std::make_unique<PLAT_WINDOW_s>();
  w->template_name = template_name ? template_name : "";
  w->proc = proc;
  w->user = user;
  hs().windows.push_back(std::move(w));
  hs().dialogs.push_back(template_name ? template_name : "");
  return hs().windows.back().get();
}

intptr_t send(PLAT_WINDOW w, int msg, intptr_t a, intptr_t b) {
  if (!w || !w->open || !w->proc) return 0;
  return w->proc(w, msg, a, b, w->user);
}

}  // namespace

PLAT_WINDOW plat_MainWindow() { return hs().main_window; }
void plat_SetMainWindow(PLAT_WINDOW window) { hs().main_window = window; }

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

int plat_DialogBox(PLAT_WINDOW, const char* template_name, PLAT_DLGPROC proc, void* user) {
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

PLAT_WINDOW plat_CreateModeless(PLAT_WINDOW, const char* template_name, PLAT_DLGPROC proc,
                                void* user) {
  PLAT_WINDOW w = make_window(template_name, proc, user);
  send(w, PLAT_MSG_INITDIALOG, 0, 0);
  return w;
}

void plat_DestroyWindow(PLAT_WINDOW window) {
  if (!window || !window->open) return;
  send(window, PLAT_MSG_DESTROY, 0, 0);
  window->open = false;
}

void plat_SetWindowText(PLAT_WINDOW window, const char* text) {
  if (window && window->open) window->text = text ? text : "";
}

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
  if (size <= 0 || !buf) return (int)t.size();
  int n = (int)t.size() < size - 1 ? (int)t.size() : size - 1;
  std::memcpy(buf, t.data(), n);
  buf[n] = 0;
  return n;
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
void plat_EnableItem(PLAT_WINDOW window, int id, int enabled) {
  if (CONTROL* c = control(window, id)) c->enabled = enabled ? 1 : 0;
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
  c->entries.emplace_back(text ? text : "", value);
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

void plat_ListClear(PLAT_WINDOW window, int id) {
  if (CONTROL* c = control(window, id)) {
    c->lines.clear();
    c->selection = -1;
  }
}
int plat_ListAdd(PLAT_WINDOW window, int id, const char* text) {
  CONTROL* c = control(window, id);
  if (!c) return -1;
  c->lines.emplace_back(text ? text : "");
  return (int)c->lines.size() - 1;
}
int plat_ListInsert(PLAT_WINDOW window, int id, int index, const char* text) {
  CONTROL* c = control(window, id);
  if (!c) return -1;
  if (index < 0 || index > (int)c->lines.size()) index = (int)c->lines.size();
  c->lines.insert(c->lines.begin() + index, text ? text : "");
  return index;
}
void plat_ListDelete(PLAT_WINDOW window, int id, int index) {
  CONTROL* c = control(window, id);
  if (!c || index < 0 || index >= (int)c->lines.size()) return;
  c->lines.erase(c->lines.begin() + index);
  if (c->selection >= (int)c->lines.size()) c->selection = (int)c->lines.size() - 1;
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

// ---- scripting ----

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
std::string headless_Template(PLAT_WINDOW window) { return window ? window->template_name : ""; }
std::string headless_WindowText(PLAT_WINDOW window) { return window ? window->text : ""; }
bool headless_IsOpen(PLAT_WINDOW window) { return window && window->open; }
int headless_IsItemEnabled(PLAT_WINDOW window, int id) {
  CONTROL* c = control(window, id);
  return c ? c->enabled : 0;
}
int headless_EditLimit(PLAT_WINDOW window, int id) {
  CONTROL* c = control(window, id);
  return c ? c->limit : 0;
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

void headless_Reset() {
  HEADLESS_STATE& s = hs();
  s.main_window = nullptr;
  s.messages.clear();
  s.answers.clear();
  s.scripts.clear();
  s.dialogs.clear();
  s.windows.clear();
}
