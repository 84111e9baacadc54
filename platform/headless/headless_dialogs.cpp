// The headless backend: message boxes, modal dialogs and modeless windows from templates, file
// dialogs, the clipboard. Their answers come from what the test queued (headless_script.cpp).
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/headless/headless_private.h"
#include "platform/resfile.h"

// ---- message boxes ----

int plat_MessageBox(PLAT_WINDOW owner, const char* text, const char* caption, int flags) {
  HEADLESS_MESSAGE m{owner, caption != nullptr, caption ? caption : "", text ? text : "", flags};
  if (hlb_State().echo) std::fprintf(stderr, "%s: %s\n", m.caption.c_str(), m.text.c_str());
  // The move empties m, so the echo above has to come first. The box is recorded whether or not an
  // answer is queued.
  hlb_State().messages.push_back(std::move(m));
  if (!hlb_State().answers.empty()) {
    // Queued answers are handed out in order and are not checked against the buttons the box
    // offers.
    int a = hlb_State().answers.front();
    hlb_State().answers.pop_front();
    return a;
  }
  // With nothing queued the box answers itself with the choice that declines: No for yes/no,
  // Cancel when there is one among yes/no/cancel, and OK for the other button sets.
  switch (flags & PLAT_MB_BUTTONS) {
    case PLAT_MB_YESNO: return PLAT_IDNO;
    case PLAT_MB_YESNOCANCEL: return PLAT_IDCANCEL;
    default: return PLAT_IDOK;
  }
}

namespace {

// The record is owned by the state's window list. The list holds unique_ptrs, so the returned
// handle stays valid when the list grows.
PLAT_WINDOW MakeWindow(const char* template_name, PLAT_DLGPROC proc, void* user) {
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
      HL_CONTROL& c = w->controls[rc.id];
      c.kind = rc.kind;
      c.flags = rc.flags;
      c.text = rc.text;
      c.checked = (rc.flags & PLAT_CTL_CHECKED) ? 1 : 0;
      c.enabled = (rc.flags & PLAT_CTL_DISABLED) ? 0 : 1;
      // What a selector or list shows lives in entries and lines, so the template's text is not
      // kept for them.
      if (rc.kind == PLAT_CTL_SELECTOR || rc.kind == PLAT_CTL_LIST) c.text.clear();
    }
  }
  hlb_State().windows.push_back(std::move(w));
  hlb_State().dialogs.push_back(template_name ? template_name : "");
  return hlb_State().windows.back().get();
}

}  // namespace

// ---- dialogs ----

int plat_DialogBox(PLAT_WINDOW, const char* template_name, PLAT_DLGPROC proc, void* user) {
  // Once resources are loaded a missing template is a failure: the name is still logged as opened,
  // but the procedure is never called and the result is -1.
  if (hlb_State().resources && !res_FindDialog(template_name ? template_name : "")) {
    hlb_State().dialogs.push_back(template_name ? template_name : "");
    return -1;
  }
  PLAT_WINDOW w = MakeWindow(template_name, proc, user);
  // The whole dialog runs inside this call. The procedure may end it during INITDIALOG; otherwise
  // one queued script plays the user, then Cancel is clicked, and a dialog that ignores even that
  // is ended with PLAT_IDCANCEL.
  hlb_Send(w, PLAT_MSG_INITDIALOG, 0, 0);
  if (!w->ended && !hlb_State().scripts.empty()) {
    // Taken off the queue before it runs, so a dialog opened from within this script gets the next
    // script and not this one again.
    HEADLESS_DIALOG_SCRIPT script = std::move(hlb_State().scripts.front());
    hlb_State().scripts.pop_front();
    script(w);
  }
  if (!w->ended) hlb_Send(w, PLAT_MSG_COMMAND, PLAT_ID_CANCEL, PLAT_NOTIFY_CLICKED);
  if (!w->ended) {
    w->ended = true;
    w->result = PLAT_IDCANCEL;
  }
  // Must come before open is cleared, because hlb_Send drops messages to a closed window. The
  // record itself stays in the list, so its texts can still be read afterwards.
  hlb_Send(w, PLAT_MSG_DESTROY, 0, 0);
  w->open = false;
  return w->result;
}

void plat_EndDialog(PLAT_WINDOW dialog, int result) {
  // The first result stands; a second call for the same dialog is ignored. Ending only marks the
  // dialog, and plat_DialogBox does the closing once control returns to it.
  if (!dialog || dialog->ended) return;
  dialog->ended = true;
  dialog->result = result;
}

PLAT_WINDOW plat_CreateModeless(PLAT_WINDOW owner, const char* template_name, PLAT_DLGPROC proc,
                                void* user) {
  if (hlb_State().resources && !res_FindDialog(template_name ? template_name : "")) return nullptr;
  PLAT_WINDOW w = MakeWindow(template_name, proc, user);
  // Set before INITDIALOG so the procedure can already find its owner. No script or Cancel follows
  // here: the window stays open after the call.
  w->parent = owner;
  hlb_Send(w, PLAT_MSG_INITDIALOG, 0, 0);
  return w;
}

// ---- file dialogs ----

namespace {
bool FileDialog(bool save, const PLAT_FILE_FILTER& f, char* path, int size) {
  // The request is recorded before the answer is looked at, so cancelled dialogs are recorded too.
  hlb_State().file_requests.push_back({save, f.description ? f.description : "",
                                       f.pattern ? f.pattern : "",
                                       f.default_ext ? f.default_ext : "", f.title ? f.title : "",
                                       f.folder ? f.folder : "", f.name ? f.name : "", false, ""});
  if (hlb_State().file_answers.empty()) return false;
  std::string a = hlb_State().file_answers.front();
  hlb_State().file_answers.pop_front();
  // An empty answer plays a cancel. It uses up its place in the queue and leaves path untouched,
  // as an empty queue does.
  if (a.empty()) return false;
  hlb_CopyOut(a, path, size);
  return true;
}
}  // namespace

bool plat_OpenFileDialog(PLAT_WINDOW, const PLAT_FILE_FILTER& filter, char* path, int size) {
  return FileDialog(false, filter, path, size);
}
bool plat_SaveFileDialog(PLAT_WINDOW, const PLAT_FILE_FILTER& filter, char* path, int size) {
  return FileDialog(true, filter, path, size);
}

void plat_KeepFileFolder(const PLAT_FILE_FILTER& filter, int save, const char* path) {
  if (!path || !*path) return;
  std::string folder(path);
  const size_t slash = folder.rfind('/');
  // "/a/b.txt" gives "/a" and a bare "b.txt" gives ".". For "/b.txt" the slash is at 0, and the
  // max keeps one character so the root "/" does not become an empty string.
  folder = slash == std::string::npos ? "." : folder.substr(0, std::max<size_t>(slash, 1));
  const std::string key =
      std::string("dialogs/") + (save ? "save " : "open ") + (filter.pattern ? filter.pattern : "");
  plat_SettingSet(key.c_str(), folder.c_str());
}

bool plat_FolderDialog(PLAT_WINDOW, const char* title, const char* note, const char* start,
                       char* path, int size) {
  const bool chosen = FileDialog(false, {note, "", "", title}, path, size);
  // FileDialog records a request on every path, so back() is the one just made, even after a
  // cancel.
  hlb_State().file_requests.back().chooser = true;
  hlb_State().file_requests.back().start = start ? start : "";
  return chosen;
}

// ---- clipboard ----

void plat_SetClipboardText(const char* text) { hlb_State().clipboard = text ? text : ""; }
