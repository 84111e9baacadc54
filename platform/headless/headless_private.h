// headless_private.h -- what the files of the headless backend share: the records behind the
// handles and the backend's state. headless_backend.cpp and its siblings (one per section of
// platform.h) are the platform side, headless_script.cpp the scripting side for tests
// (headless.h). Only those files include it.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

// ==== records behind the handles ====

struct HL_CONTROL {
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

struct PLAT_MENU_s {
  std::string name;
  int command = 0;  // items
  bool separator = false;
  bool popup = false;
  std::string text;
  int checked = 0;
  int enabled = 1;
  int visible = 1;
  std::vector<std::unique_ptr<PLAT_MENU_s>> items;
};

struct PLAT_WINDOW_s {
  std::string template_name;
  std::string text;
  std::string status;  // plat_SetStatusText
  PLAT_DLGPROC proc = nullptr;
  void* user = nullptr;
  bool open = true;
  bool shown = true;  // plat_ShowWindow
  bool ended = false;
  bool is_dialog = false;
  bool has_template = false;
  int result = 0;
  std::map<int, HL_CONTROL> controls;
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

// ==== the backend's state ====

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
  std::string clipboard;  // the last text put on the clipboard
  std::deque<POSTED> posted;
  bool resources = false;
  bool echo = false;
  int mods = 0;
  int event_mods = -1;  // the mods of the event being delivered, -1 outside one
  int wheel_dx = 0, wheel_dy = 0;  // the turn of the wheel message being delivered
  bool double_click = false;       // the press being delivered is a double click's second
  bool move_pending = false;
  PLAT_WINDOW capture = nullptr;
  PLAT_WINDOW focus = nullptr;
  int focus_item = 0;  // the control of focus that has the keyboard (0: the window itself)
  bool quit = false;
  int quit_code = 0;
  std::map<std::string, std::string> settings;  // plat_SettingGet / plat_SettingSet
};

// The one state of the backend.
HEADLESS_STATE& hlb_State();
// True while the window exists.
bool hlb_Alive(PLAT_WINDOW w);
// Control id of the window, made on first use; a window with a template records an id it lacks
// (headless_UnknownControls). None for a closed window.
HL_CONTROL* hlb_Control(PLAT_WINDOW window, int id);
// Calls the window's procedure; 0 when it is gone or has none.
intptr_t hlb_Send(PLAT_WINDOW w, int msg, intptr_t a, intptr_t b);
// Delivers as a real window would: a paint clears the pending paint, an unhandled close of a
// plain window destroys it.
intptr_t hlb_Deliver(PLAT_WINDOW w, int msg, intptr_t a, intptr_t b);
// Copies t into buf, cut to size - 1 bytes and always terminated (nothing when size <= 0).
void hlb_CopyOut(const std::string& t, char* buf, int size);
