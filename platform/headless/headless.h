// headless.h -- the scripted backend: every window, control and menu is plain state. Tests set
// the answers to the next message boxes, file dialogs and pop-up menus and what the user does in
// the next dialogs, deliver mouse, key and timer messages, and read back what was shown and
// drawn; missiontool echoes message boxes to stderr.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

// ==== resources ====

// Reads the dialog templates and menus of folder (normally <source>/resources). Without them
// controls and menu items come into being on first use; with them dialogs get the controls of
// their template, a dialog without a template fails as on the real backend (-1), and a control
// id the template lacks is recorded (headless_UnknownControls).
int headless_LoadResources(const std::string& folder);
// "TEMPLATE:id" for every control used by a procedure that its template does not have.
const std::vector<std::string>& headless_UnknownControls();

// ==== message boxes ====

struct HEADLESS_MESSAGE {
  PLAT_WINDOW owner;
  bool has_caption;  // false when the platform's default caption was asked for
  std::string caption;
  std::string text;
  int flags;
};

// Every message box shown since the last clear, oldest first.
const std::vector<HEADLESS_MESSAGE>& headless_Messages();
void headless_ClearMessages();
// The answer to the next message box. Without one: OK boxes answer PLAT_IDOK, Yes/No boxes
// PLAT_IDNO, Yes/No/Cancel boxes PLAT_IDCANCEL.
void headless_PushAnswer(int answer);
// When on, each message box is also written to stderr as "CAPTION: TEXT".
void headless_SetEcho(bool on);

// ==== dialogs ====

// What the user does in a dialog once it has been initialised: typically sets control states and
// calls headless_Command. When the script leaves the dialog open, it is cancelled (the dialog
// procedure receives PLAT_ID_CANCEL; if it still stays open it ends with PLAT_IDCANCEL).
using HEADLESS_DIALOG_SCRIPT = std::function<void(PLAT_WINDOW dialog)>;
void headless_PushDialogScript(HEADLESS_DIALOG_SCRIPT script);
// Templates of every dialog opened since the last clear, in order (modal and modeless).
const std::vector<std::string>& headless_DialogsOpened();
void headless_ClearDialogs();

// Delivers a command from control id to the window's procedure; control states stay as they are.
void headless_Command(PLAT_WINDOW window, int id, int notify = PLAT_NOTIFY_CLICKED);
// A user's click on a control: automatic check boxes toggle, radio buttons check (clearing the
// others of their group), then the command is delivered.
void headless_Click(PLAT_WINDOW window, int id);
// The template a window was made from (its class for plain windows), its caption, and whether
// it still exists.
std::string headless_Template(PLAT_WINDOW window);
std::string headless_WindowText(PLAT_WINDOW window);
std::string headless_StatusText(PLAT_WINDOW window);  // what plat_SetStatusText last showed
bool headless_IsOpen(PLAT_WINDOW window);
// True while the window is open and not hidden by plat_ShowWindow.
bool headless_IsShown(PLAT_WINDOW window);
int headless_IsItemEnabled(PLAT_WINDOW window, int id);
int headless_IsItemVisible(PLAT_WINDOW window, int id);
int headless_EditLimit(PLAT_WINDOW window, int id);
// True when the control exists (made by a template, plat_CreateControl or use).
bool headless_HasControl(PLAT_WINDOW window, int id);
int headless_ControlKind(PLAT_WINDOW window, int id);  // PLAT_CTL_*, 0 when made by use
// Where plat_CreateControl put a control: x, y, w, h in pixels; false when unknown.
bool headless_ControlRect(PLAT_WINDOW window, int id, int* x, int* y, int* w, int* h);
std::string headless_SelectorText(PLAT_WINDOW window, int id, int index);
void headless_SelectorSetIndex(PLAT_WINDOW window, int id, int index);
std::string headless_ListText(PLAT_WINDOW window, int id, int index);
// Types text into an edit as the user would, key by key, without a notification: a key past
// the edit limit or refused by the edit (a numeric edit's letters) is lost, a double quote
// arrives as a single quote (platform/editfilter.h).
void headless_TypeText(PLAT_WINDOW window, int id, const std::string& text);

// ==== windows and input ====

// Delivers any message to a window's procedure now; returns its result (0 for none).
intptr_t headless_Send(PLAT_WINDOW window, int msg, intptr_t a = 0, intptr_t b = 0);
// Mouse and key messages with the given Ctrl / Shift state (PLAT_MOD_*), as the user makes them.
// Mouse messages go to the captured window while there is one.
void headless_Mouse(PLAT_WINDOW window, int msg, int x, int y, int mods = 0);
// A turn of the wheel (wheel units, PLAT_WHEEL_NOTCH a notch) with the pointer at x, y.
void headless_Wheel(PLAT_WINDOW window, int x, int y, int dx, int dy, int mods = 0);
// A double click of the left button at x, y: press, release, the second press (for which
// plat_IsDoubleClick is true), release.
void headless_DoubleClick(PLAT_WINDOW window, int x, int y, int mods = 0);
void headless_Key(PLAT_WINDOW window, int key, int mods = 0);
// Resizes a window's client area and sends PLAT_MSG_SIZE.
void headless_Resize(PLAT_WINDOW window, int w, int h);
// The state plat_KeyMods reports outside mouse and key messages.
void headless_SetKeyMods(int mods);
// What plat_IsMovePending answers.
void headless_SetMovePending(bool pending);
PLAT_WINDOW headless_Capture();                        // none when no window has the capture
int headless_TimerPeriod(PLAT_WINDOW window, int id);  // 0 when the timer is not running
// Window position and outer size as made or last moved (parent's client pixels).
bool headless_WindowRect(PLAT_WINDOW window, int* x, int* y, int* w, int* h);
int headless_WindowFlags(PLAT_WINDOW window);
PLAT_WINDOW headless_Parent(PLAT_WINDOW window);
PLAT_MENU headless_WindowMenu(PLAT_WINDOW window);
int headless_ScrollPos(PLAT_WINDOW window);
void headless_ScrollRange(PLAT_WINDOW window, int* min, int* max);
PLAT_WINDOW headless_Focus();
// The control of headless_Focus() given the keyboard by plat_SetItemFocus; 0 for the window.
int headless_FocusItem();
// Invalidations since the window was made, and whether a paint is waiting.
int headless_InvalidateCount(PLAT_WINDOW window);
bool headless_PaintPending(PLAT_WINDOW window);
// Delivers every waiting paint (as the event loop would when idle).
void headless_DeliverPaints();
// Queues a message that plat_RunMainLoop delivers in order.
void headless_PostMessage(PLAT_WINDOW window, int msg, intptr_t a = 0, intptr_t b = 0);
bool headless_QuitPosted(int* code);

// ==== drawing ====

struct HEADLESS_DRAW {
  enum KIND : int { IMAGE, STRETCH, PRESENT, LINE, FILL, TEXT };
  KIND kind = IMAGE;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // line ends; image / fill: x0, y0 and size x1 x y1
  int src_w = 0, src_h = 0;            // images: the source size
  uint32_t color = 0;
  int pen = 0;    // PLAT_PEN_*
  int align = 0;  // PLAT_TEXT_*
  std::string text;
  uint32_t first_pixel = 0;  // images: the source's top-left pixel
};
// Everything drawn on the window since the last clear, oldest first.
const std::vector<HEADLESS_DRAW>& headless_DrawOps(PLAT_WINDOW window);
void headless_ClearDrawOps(PLAT_WINDOW window);

// ==== menus ====

// The answer of the next pop-up menu: a command, or 0 to dismiss it. Without one: 0.
void headless_PushMenuAnswer(int command);
// The names of the pop-up menus shown, oldest first: the resource name, then "#pos" per sub-menu
// ("MouseMenu#0").
const std::vector<std::string>& headless_PopupsShown();
std::string headless_MenuName(PLAT_MENU menu);
// 1 when the item with this command is shown, 0 when hidden, -1 when there is none.
int headless_MenuItemShown(PLAT_MENU menu, int command);
// Commands of a menu and its sub-menus in order, separators as 0.
std::vector<int> headless_MenuCommands(PLAT_MENU menu);

// ==== file dialogs ====

struct HEADLESS_FILE_REQUEST {
  bool save;
  std::string description, pattern, default_ext;
  std::string title;  // "" for the platform's own
  std::string folder, name;  // where it was to start and the name proposed ("" for none)
  bool chooser = false;  // the folder chooser: description holds its note, start its folder
  std::string start;
};
// The answer of the next file dialog or folder chooser: a path, or "" to cancel. Without one:
// cancel.
void headless_PushFileAnswer(const std::string& path);
const std::vector<HEADLESS_FILE_REQUEST>& headless_FileRequests();

// ==== clipboard ====

// The last text given to plat_SetClipboardText ("" until then).
const std::string& headless_ClipboardText();

// Forgets every window, message, answer and script (between tests). Loaded resources stay.
void headless_Reset();
