// The scripting side of the headless backend (headless.h): what tests and missiontool use to
// answer message boxes, file dialogs and pop-up menus, play the user in dialogs, deliver input and
// read back what the program showed and drew.
#include <iterator>

#include "platform/editfilter.h"
#include "platform/headless/headless_private.h"
#include "platform/resfile.h"

int headless_LoadResources(const std::string& folder) {
  int n = res_LoadFolder(folder);
  // This flag switches dialogs and menus from made-on-demand to strict, where a missing template
  // or menu fails. A folder that yields nothing leaves the backend in the lenient mode.
  hlb_State().resources = n > 0;
  return n;
}
const std::vector<std::string>& headless_UnknownControls() { return hlb_State().unknown_controls; }

const std::vector<HEADLESS_MESSAGE>& headless_Messages() { return hlb_State().messages; }
void headless_ClearMessages() { hlb_State().messages.clear(); }
void headless_PushAnswer(int answer) { hlb_State().answers.push_back(answer); }
void headless_SetEcho(bool on) { hlb_State().echo = on; }
void headless_PushDialogScript(HEADLESS_DIALOG_SCRIPT script) {
  hlb_State().scripts.push_back(std::move(script));
}
const std::vector<std::string>& headless_DialogsOpened() { return hlb_State().dialogs; }
void headless_ClearDialogs() { hlb_State().dialogs.clear(); }

void headless_Command(PLAT_WINDOW window, int id, int notify) {
  // Sends only the notification; no control is looked up or changed. headless_Click is the one
  // that also updates check marks.
  hlb_Send(window, PLAT_MSG_COMMAND, id, notify);
}

void headless_Click(PLAT_WINDOW window, int id) {
  HL_CONTROL* c = hlb_Control(window, id);
  if (!c) return;
  // A disabled control swallows the click: no state change and no message.
  if (!c->enabled) return;
  if (c->kind == PLAT_CTL_CHECK) c->checked = !c->checked;
  if (c->kind == PLAT_CTL_RADIO || c->kind == PLAT_CTL_PUSHRADIO) {
    // The group runs from the nearest GROUP control at or before id to the next one.
    int first = id, last = id;
    auto it = window->controls.find(id);
    // Walks back to the start of the group. With radios 10 (GROUP), 11, 12 and 13 (GROUP), a click
    // on 12 stops at 10, and the forward walk stops before 13, so 10 to 12 form the group. The
    // test for begin() sits before the step, as the iterator must not move past it.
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
  // Sent last, so the procedure already reads the new check state. Nothing touches c afterwards,
  // since the procedure is free to close the window.
  hlb_Send(window, PLAT_MSG_COMMAND, id, PLAT_NOTIFY_CLICKED);
}

// The template name and window text can be read after the window has closed, as only null is
// tested; the status text needs an open window.
std::string headless_Template(PLAT_WINDOW window) { return window ? window->template_name : ""; }
std::string headless_WindowText(PLAT_WINDOW window) { return window ? window->text : ""; }
std::string headless_StatusText(PLAT_WINDOW window) {
  return hlb_Alive(window) ? window->status : "";
}
bool headless_IsOpen(PLAT_WINDOW window) { return hlb_Alive(window); }
bool headless_IsShown(PLAT_WINDOW window) { return hlb_Alive(window) && window->shown; }
int headless_IsItemEnabled(PLAT_WINDOW window, int id) {
  HL_CONTROL* c = hlb_Control(window, id);
  return c ? c->enabled : 0;
}
int headless_IsItemVisible(PLAT_WINDOW window, int id) {
  HL_CONTROL* c = hlb_Control(window, id);
  return c ? c->visible : 0;
}
int headless_EditLimit(PLAT_WINDOW window, int id) {
  HL_CONTROL* c = hlb_Control(window, id);
  return c ? c->limit : 0;
}
bool headless_HasControl(PLAT_WINDOW window, int id) {
  // Uses count and not hlb_Control, which would create the control or log its id as unknown.
  return hlb_Alive(window) && window->controls.count(id) > 0;
}
int headless_ControlKind(PLAT_WINDOW window, int id) {
  if (!hlb_Alive(window) || !window->controls.count(id)) return 0;
  return window->controls[id].kind;
}
bool headless_ControlRect(PLAT_WINDOW window, int id, int* x, int* y, int* w, int* h) {
  if (!hlb_Alive(window) || !window->controls.count(id)) return false;
  HL_CONTROL& c = window->controls[id];
  // Only controls made by plat_CreateControl have a rectangle. On false the outputs are left
  // unwritten.
  if (!c.placed) return false;
  *x = c.x;
  *y = c.y;
  *w = c.w;
  *h = c.h;
  return true;
}
std::string headless_SelectorText(PLAT_WINDOW window, int id, int index) {
  HL_CONTROL* c = hlb_Control(window, id);
  if (!c || index < 0 || index >= (int)c->entries.size()) return "";
  return c->entries[index].first;
}
void headless_SelectorSetIndex(PLAT_WINDOW window, int id, int index) {
  HL_CONTROL* c = hlb_Control(window, id);
  // An index out of range leaves the selection alone, whereas plat_SelectorSetIndex clears it. The
  // procedure is not notified; a test sends that with headless_Command.
  if (c && index >= 0 && index < (int)c->entries.size()) c->selection = index;
}
std::string headless_ListText(PLAT_WINDOW window, int id, int index) {
  HL_CONTROL* c = hlb_Control(window, id);
  if (!c || index < 0 || index >= (int)c->lines.size()) return "";
  return c->lines[index];
}
// Replaces the old text and sends no notification.
void headless_TypeText(PLAT_WINDOW window, int id, const std::string& text) {
  HL_CONTROL* c = hlb_Control(window, id);
  if (!c) return;
  // One keystroke at a time: a key the edit refuses (or one past its limit) is lost.
  c->text.clear();
  for (char ch : text) {
    if (c->limit > 0 && (int)c->text.size() >= c->limit) break;
    // The filter judges the text as it would be after the key. A refused character is dropped and
    // the next is tried against the unchanged text, while reaching the limit ends the typing.
    std::string typed = c->text + ch;
    if (editfilter_Apply(c->flags, typed)) c->text = typed;
  }
}

intptr_t headless_Send(PLAT_WINDOW window, int msg, intptr_t a, intptr_t b) {
  // Goes through hlb_Deliver, so a paint clears the pending mark and an unhandled close destroys a
  // plain window.
  return hlb_Deliver(window, msg, a, b);
}

void headless_Mouse(PLAT_WINDOW window, int msg, int x, int y, int mods) {
  // A window holding the capture gets the event whatever window the test names. The coordinates
  // are passed on unchanged.
  PLAT_WINDOW target = hlb_State().capture ? hlb_State().capture : window;
  // Saved and restored, not reset to -1, because a procedure may cause another event to be
  // delivered while this one is running.
  int saved = hlb_State().event_mods;
  hlb_State().event_mods = mods;
  hlb_Deliver(target, msg, x, y);
  hlb_State().event_mods = saved;
}

void headless_Wheel(PLAT_WINDOW window, int x, int y, int dx, int dy, int mods) {
  // The message has room only for the position, so the turn travels in the state and is valid just
  // while the message is delivered.
  hlb_State().wheel_dx = dx;
  hlb_State().wheel_dy = dy;
  headless_Mouse(window, PLAT_MSG_MOUSEWHEEL, x, y, mods);
  hlb_State().wheel_dx = hlb_State().wheel_dy = 0;
}

void headless_DoubleClick(PLAT_WINDOW window, int x, int y, int mods) {
  headless_Mouse(window, PLAT_MSG_LBUTTONDOWN, x, y, mods);
  headless_Mouse(window, PLAT_MSG_LBUTTONUP, x, y, mods);
  // Four messages in all: down, up, down, up. The flag covers only the second press, so its
  // release and later presses count as ordinary ones.
  hlb_State().double_click = true;
  headless_Mouse(window, PLAT_MSG_LBUTTONDOWN, x, y, mods);
  hlb_State().double_click = false;
  headless_Mouse(window, PLAT_MSG_LBUTTONUP, x, y, mods);
}

void headless_Key(PLAT_WINDOW window, int key, int mods) {
  int saved = hlb_State().event_mods;
  hlb_State().event_mods = mods;
  // Goes to the window named by the caller; the recorded focus is not consulted.
  hlb_Deliver(window, PLAT_MSG_KEYDOWN, key, 0);
  hlb_State().event_mods = saved;
}

void headless_Resize(PLAT_WINDOW window, int w, int h) {
  if (!hlb_Alive(window)) return;
  window->w = w;
  window->h = h;
  int cw, ch;
  // The record keeps the size given by the test, but the size message carries the client size,
  // which is asked for after the new size is stored.
  plat_GetClientSize(window, &cw, &ch);
  hlb_Send(window, PLAT_MSG_SIZE, cw, ch);
}

void headless_SetKeyMods(int mods) { hlb_State().mods = mods; }
void headless_SetMovePending(bool pending) { hlb_State().move_pending = pending; }
PLAT_WINDOW headless_Capture() { return hlb_State().capture; }
int headless_TimerPeriod(PLAT_WINDOW window, int id) {
  // The count check keeps a query from adding a timer through operator[]; 0 means there is no such
  // timer.
  if (!hlb_Alive(window) || !window->timers.count(id)) return 0;
  return window->timers[id];
}
bool headless_WindowRect(PLAT_WINDOW window, int* x, int* y, int* w, int* h) {
  if (!hlb_Alive(window)) return false;
  *x = window->x;
  *y = window->y;
  *w = window->w;
  *h = window->h;
  return true;
}
int headless_WindowFlags(PLAT_WINDOW window) { return hlb_Alive(window) ? window->flags : 0; }
PLAT_WINDOW headless_Parent(PLAT_WINDOW window) { return window ? window->parent : nullptr; }
PLAT_MENU headless_WindowMenu(PLAT_WINDOW window) {
  return hlb_Alive(window) ? window->menu : nullptr;
}
int headless_ScrollPos(PLAT_WINDOW window) { return plat_GetScrollPos(window); }
void headless_ScrollRange(PLAT_WINDOW window, int* min, int* max) {
  *min = hlb_Alive(window) ? window->scroll_min : 0;
  *max = hlb_Alive(window) ? window->scroll_max : 0;
}
PLAT_WINDOW headless_Focus() { return hlb_State().focus; }
int headless_FocusItem() { return hlb_State().focus_item; }
int headless_InvalidateCount(PLAT_WINDOW window) { return window ? window->invalidations : 0; }
bool headless_PaintPending(PLAT_WINDOW window) {
  return hlb_Alive(window) && window->paint_pending;
}
void headless_DeliverPaints() {
  // Indexing by position: a paint may make new windows.
  for (size_t i = 0; i < hlb_State().windows.size(); ++i) {
    // Fetched anew each round, because the list may move its storage when a paint adds a window.
    // hlb_Deliver clears the pending mark before the paint runs, so a window that invalidates
    // itself while painting waits for the next pass.
    PLAT_WINDOW w = hlb_State().windows[i].get();
    if (hlb_Alive(w) && w->paint_pending) hlb_Deliver(w, PLAT_MSG_PAINT, 0, 0);
  }
}
void headless_PostMessage(PLAT_WINDOW window, int msg, intptr_t a, intptr_t b) {
  // Only queued: plat_RunMainLoop delivers in order, with a pass of paints after each message. A
  // window closed by then gets nothing.
  hlb_State().posted.push_back({window, msg, a, b});
}
bool headless_QuitPosted(int* code) {
  // Written even when no quit was posted; it is then 0 in a fresh state.
  if (code) *code = hlb_State().quit_code;
  return hlb_State().quit;
}

const std::vector<HEADLESS_DRAW>& headless_DrawOps(PLAT_WINDOW window) {
  // Gives a null window something lasting to refer to. For a real window the result is the live
  // list, which changes with further drawing.
  static const std::vector<HEADLESS_DRAW> none;
  return window ? window->draws : none;
}
void headless_ClearDrawOps(PLAT_WINDOW window) {
  if (window) window->draws.clear();
}

void headless_PushMenuAnswer(int command) { hlb_State().menu_answers.push_back(command); }
const std::vector<std::string>& headless_PopupsShown() { return hlb_State().popups; }
std::string headless_MenuName(PLAT_MENU menu) { return menu ? menu->name : ""; }
// Lists commands in display order with pop-ups flattened in place and separators as 0. A pop-up
// holding 5, a separator and 6, followed by item 9, gives 5, 0, 6, 9.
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

// An empty path stands for a cancelled dialog.
void headless_PushFileAnswer(const std::string& path) { hlb_State().file_answers.push_back(path); }
const std::vector<HEADLESS_FILE_REQUEST>& headless_FileRequests() {
  return hlb_State().file_requests;
}

const std::string& headless_ClipboardText() { return hlb_State().clipboard; }

void headless_Reset() {
  HEADLESS_STATE& s = hlb_State();
  bool resources = s.resources;
  bool echo = s.echo;
  // Frees every window and menu record, so handles held from before must not be used again; no
  // DESTROY messages are sent. Queues, logs and settings go too. The resources flag is carried
  // over because the reset does not unload what res_LoadFolder read.
  s = HEADLESS_STATE{};
  s.resources = resources;
  s.echo = echo;
}
