// platform.h -- the one door to the window system: windows, dialogs, controls, menus, message
// boxes, file dialogs, the timer, the state of input and 2D drawing. Everything above this layer
// is plain C++; each program links exactly one backend: platform/qt (the editor) or
// platform/headless (tests, missiontool).
//
// Texts cross this interface as 8-bit Latin-1 strings, as the text tables hold them; a text that
// is only shown (a window title, a menu item, a message box) may also carry a file name in the
// file system's bytes, and shows as UTF-8 when it holds non-ASCII bytes that are valid UTF-8
// (Latin-1 letters stand alone, which UTF-8 forbids), reading back as the bytes given. Positions
// and sizes are pixels of the window's client area unless stated; dialog templates use dialog
// units (a quarter of the fixed-pitch font's average character width across, an eighth of its
// line height down).
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Opaque handle of a window, child pane, dialog or modeless window. None is nullptr.
struct PLAT_WINDOW_s;
using PLAT_WINDOW = PLAT_WINDOW_s*;

// Opaque handle of a menu bar, a drop-down menu or a pop-up menu. None is nullptr.
struct PLAT_MENU_s;
using PLAT_MENU = PLAT_MENU_s*;

// ==== start-up and the main loop ====

// Brings the backend up. Returns false, with one line for the user in error, when the window
// system cannot be reached (for example no display); nothing else may be called then.
bool plat_Init(int argc, char** argv, std::string* error);
// Runs the event loop until plat_PostQuit; returns its exit code. Headless: delivers what the
// test queued and returns the quit code (0 when none was posted).
int plat_RunMainLoop();
// Ends the main loop with code once the current event has been handled.
void plat_PostQuit(int code);

// ==== main window ====

// The window that owns the program's message boxes; none until the shell has made it.
PLAT_WINDOW plat_MainWindow();
void plat_SetMainWindow(PLAT_WINDOW window);

// ==== message boxes ====

enum PLAT_MB_FLAGS : int {
  PLAT_MB_OK = 0x00,
  PLAT_MB_YESNO = 0x01,
  PLAT_MB_YESNOCANCEL = 0x02,
  PLAT_MB_BUTTONS = 0x0F,  // mask of the button set
  PLAT_MB_ICONERROR = 0x10,
  PLAT_MB_ICONQUESTION = 0x20,
  PLAT_MB_ICONWARNING = 0x30,
  PLAT_MB_ICONINFORMATION = 0x40,
  PLAT_MB_ICONS = 0xF0,  // mask of the icon
};

enum PLAT_ANSWER : int { PLAT_IDOK = 1, PLAT_IDCANCEL = 2, PLAT_IDYES = 6, PLAT_IDNO = 7 };

// Shows a modal message box and returns the button pressed (PLAT_IDOK ... PLAT_IDNO).
// caption nullptr means the platform's default caption; owner may be none.
int plat_MessageBox(PLAT_WINDOW owner, const char* text, const char* caption, int flags);

// ==== messages of window and dialog procedures ====

// Messages a window or dialog procedure receives, with the meaning of a and b.
enum PLAT_MSG : int {
  PLAT_MSG_INITDIALOG = 1,    // dialog: the dialog exists, controls hold their template texts
  PLAT_MSG_COMMAND = 2,       // a = control id or menu command, b = notification (PLAT_NOTIFY_*)
  PLAT_MSG_CLOSE = 3,         // the close box was pressed; unhandled: the window is destroyed
  PLAT_MSG_DESTROY = 4,       // the window is about to go away
  PLAT_MSG_CREATE = 5,        // window: sent inside plat_CreateWindow, before it returns
  PLAT_MSG_PAINT = 6,         // window: draw the client area (it was cleared unless asked not to)
  PLAT_MSG_LBUTTONDOWN = 7,   // a = x, b = y; a double click also arrives as a press
  PLAT_MSG_LBUTTONUP = 8,     // a = x, b = y
  PLAT_MSG_RBUTTONDOWN = 9,   // a = x, b = y
  PLAT_MSG_RBUTTONUP = 10,    // a = x, b = y
  PLAT_MSG_MBUTTONDOWN = 11,  // a = x, b = y
  PLAT_MSG_MOUSEMOVE = 12,    // a = x, b = y
  PLAT_MSG_KEYDOWN = 13,      // a = key code (PLAT_KEY)
  PLAT_MSG_TIMER = 14,        // a = timer id
  PLAT_MSG_SIZE = 15,         // a = new client width, b = new client height
  PLAT_MSG_HSCROLL = 16,      // a = scroll code (PLAT_SB_*), b = thumb position
  PLAT_MSG_MBUTTONUP = 17,    // a = x, b = y
  PLAT_MSG_MOUSEWHEEL = 18,   // a = x, b = y of the pointer; the turn: plat_WheelDelta
  PLAT_MSG_DROPFILE = 19,     // main window: a = path of a file dropped on it (const char*,
                              // valid during the call, the file system's bytes)
};

enum PLAT_NOTIFY : int {
  PLAT_NOTIFY_CLICKED = 0,      // button, check box, radio button, menu item
  PLAT_NOTIFY_SELCHANGE = 1,    // list box or selector selection changed
  PLAT_NOTIFY_EDITCHANGE = 2,   // edit text changed
  PLAT_NOTIFY_DOUBLECLICK = 3,  // list box entry double-clicked
  PLAT_NOTIFY_PREVIOUS = 4,     // history edit: the Up key was pressed in it
  PLAT_NOTIFY_NEXT = 5,         // history edit: the Down key was pressed in it
};

// Standard control ids of every dialog template.
enum PLAT_STD_ID : int { PLAT_ID_OK = 1, PLAT_ID_CANCEL = 2 };

// A window or dialog procedure returns non-zero when it handled the message; an unhandled
// message gets the backend's default handling. Mouse and key messages come with the state of
// Ctrl and Shift at the time of the event (plat_KeyMods).
using PLAT_DLGPROC = intptr_t (*)(PLAT_WINDOW dialog, int msg, intptr_t a, intptr_t b, void* user);
using PLAT_WNDPROC = PLAT_DLGPROC;

// Key codes of PLAT_MSG_KEYDOWN. Letters and main-keyboard digits are their upper-case ASCII
// codes; the keypad keys have codes of their own whatever the state of Num Lock.
enum PLAT_KEY : int {
  PLAT_KEY_BACK = 8,
  PLAT_KEY_TAB = 9,
  PLAT_KEY_RETURN = 13,
  PLAT_KEY_ESCAPE = 27,
  PLAT_KEY_SPACE = 32,
  PLAT_KEY_PRIOR = 33,  // Page Up
  PLAT_KEY_NEXT = 34,   // Page Down
  PLAT_KEY_END = 35,
  PLAT_KEY_HOME = 36,
  PLAT_KEY_LEFT = 37,
  PLAT_KEY_UP = 38,
  PLAT_KEY_RIGHT = 39,
  PLAT_KEY_DOWN = 40,
  PLAT_KEY_INSERT = 45,
  PLAT_KEY_DELETE = 46,
  PLAT_KEY_NUMPAD0 = 96,  // ... PLAT_KEY_NUMPAD9 = 105
  PLAT_KEY_NUMPAD9 = 105,
  PLAT_KEY_MULTIPLY = 106,  // keypad *
  PLAT_KEY_ADD = 107,       // keypad +
  PLAT_KEY_SUBTRACT = 109,  // keypad -
  PLAT_KEY_DECIMAL = 110,   // keypad .
  PLAT_KEY_DIVIDE = 111,    // keypad /
  PLAT_KEY_F1 = 112,        // ... PLAT_KEY_F12 = 123
  PLAT_KEY_F12 = 123,
};

enum PLAT_MOD : int { PLAT_MOD_SHIFT = 1, PLAT_MOD_CTRL = 2 };
// The Ctrl and Shift keys held (PLAT_MOD_* bits) at the event being handled, or now.
int plat_KeyMods();

// One notch of a mouse wheel in wheel units; touchpads and fine wheels send parts of it.
constexpr int PLAT_WHEEL_NOTCH = 120;
// The turn of the PLAT_MSG_MOUSEWHEEL being handled in wheel units: dy > 0 away from the user
// (up), dx > 0 to the left; both 0 outside a wheel message.
void plat_WheelDelta(int* dx, int* dy);
// True while the PLAT_MSG_LBUTTONDOWN being handled is the second press of a double click.
bool plat_IsDoubleClick();

// Codes of PLAT_MSG_HSCROLL.
enum PLAT_SB : int {
  PLAT_SB_LINELEFT = 0,
  PLAT_SB_LINERIGHT = 1,
  PLAT_SB_PAGELEFT = 2,
  PLAT_SB_PAGERIGHT = 3,
  PLAT_SB_THUMBPOSITION = 4,  // the thumb was released at b
  PLAT_SB_THUMBTRACK = 5,     // the thumb is being dragged, now at b
  PLAT_SB_OTHER = 8,          // any other scroll event (ends, end of scroll)
};

// ==== windows and child panes ====

enum PLAT_WINDOW_FLAGS : int {
  PLAT_WS_CHILD = 0x01,        // a pane inside parent's client area at x, y
  PLAT_WS_SUNKEN = 0x02,       // sunken edge
  PLAT_WS_HSCROLL = 0x04,      // horizontal scroll bar below the client area
  PLAT_WS_CAPTION = 0x08,      // title bar with a close box (top-level windows)
  PLAT_WS_MAXIMIZED = 0x10,    // shown maximised (top-level windows)
  PLAT_WS_CROSSCURSOR = 0x20,  // cross-hair cursor instead of the arrow
  PLAT_WS_BG_BLACK = 0x100,    // background colour; light grey when none of these
  PLAT_WS_BG_WHITE = 0x200,
  PLAT_WS_NOFOCUS = 0x400,    // never takes the keyboard focus
  // The client area is in the screen's own pixels (the map): its size, the positions of the
  // mouse and the popup menu and all drawing count device pixels, so on a scaled screen
  // (QT_SCALE_FACTOR=2) an image drawn 1:1 is shown 1:1, not scaled up. Other windows count
  // the scaled pixels the controls are laid out in.
  PLAT_WS_DEVICE_PIXELS = 0x800,
};

// Creates a window with its own procedure. A child pane (PLAT_WS_CHILD) lies in parent's client
// area at x, y with outer size w x h; a top-level window is owned by parent (may be none), has a
// client area of w x h (w or h below 1: the platform's default) and appears with its top-left
// corner at x, y of the owner's client area (x or y below 0: the platform's default place). An
// owned top-level window is a tool window of its owner: it stays above it. The procedure
// receives PLAT_MSG_CREATE before this returns. The window is shown. Returns none when it
// cannot be made.
PLAT_WINDOW plat_CreateWindow(PLAT_WINDOW parent, const char* class_name, const char* title, int x,
                              int y, int w, int h, int flags, PLAT_WNDPROC proc, void* user);
void plat_DestroyWindow(PLAT_WINDOW window);  // none is ignored; sends PLAT_MSG_DESTROY
// Hides (show 0) or shows again a top-level window; it keeps its place, size and state.
void plat_ShowWindow(PLAT_WINDOW window, int show);
void plat_SetWindowText(PLAT_WINDOW window, const char* text);
// Copies the window's title into buf (always terminated when size > 0); returns its length.
// The status line along the bottom of the main window (with a menu bar) shows text; the first
// call makes the line, which takes its height from the client area. Other windows: nothing.
void plat_SetStatusText(PLAT_WINDOW window, const char* text);
int plat_GetWindowText(PLAT_WINDOW window, char* buf, int size);
// Moves a child pane to x, y with outer size w x h (parent's client pixels).
void plat_MoveWindow(PLAT_WINDOW window, int x, int y, int w, int h);
// Where the window is: a child pane's top-left in its parent's client area, an owned top-level
// window's top-left corner in its owner's client area (as plat_CreateWindow takes it). False,
// with 0, 0, for none.
bool plat_GetWindowPos(PLAT_WINDOW window, int* x, int* y);
// Puts an owned top-level window (made by plat_CreateWindow with an owner, or a modeless
// dialog) with the top-left corner of its client area at x, y of its owner's client area, as
// plat_GetWindowPos reads it back; its size stays. A place that would put part of it (or of the
// frame a window manager gives it) off the screen is moved onto the screen, as little as that
// takes; a window larger than the screen keeps its place unless its corner would be off the
// screen. Other windows: nothing.
void plat_PlaceWindow(PLAT_WINDOW window, int x, int y);
// The size of the client area (inside edges and scroll bar); 0 x 0 for none.
void plat_GetClientSize(PLAT_WINDOW window, int* w, int* h);
// Asks for a PLAT_MSG_PAINT soon; erase 0 keeps the old picture under the new paint.
void plat_InvalidateWindow(PLAT_WINDOW window, int erase);
// Delivers a pending paint of the window at once.
void plat_UpdateWindow(PLAT_WINDOW window);
void plat_SetFocus(PLAT_WINDOW window);
// Sends PLAT_MSG_COMMAND (id, notify) to the window's procedure at once; returns its result.
intptr_t plat_SendCommand(PLAT_WINDOW window, int id, int notify);

// The horizontal scroll bar of a window made with PLAT_WS_HSCROLL.
void plat_SetScrollRange(PLAT_WINDOW window, int min, int max);
void plat_SetScrollPos(PLAT_WINDOW window, int pos);
int plat_GetScrollPos(PLAT_WINDOW window);

// Average character width and line height (height plus external leading) of the system's
// fixed-pitch font; all layout of the shell is in these units.
void plat_FontMetrics(int* char_width, int* char_height);

// ==== timer, capture, pending moves ====

// Starts (or restarts) timer id of the window: PLAT_MSG_TIMER every period_ms.
void plat_SetTimer(PLAT_WINDOW window, int id, int period_ms);
void plat_KillTimer(PLAT_WINDOW window, int id);
// Sends every mouse message to window until plat_ReleaseCapture, wherever the pointer is.
void plat_SetCapture(PLAT_WINDOW window);
void plat_ReleaseCapture();
// True when another pointer move for window is already waiting to be delivered.
bool plat_IsMovePending(PLAT_WINDOW window);

// ==== controls ====

enum PLAT_CONTROL_KIND : int {
  PLAT_CTL_STATIC = 1,     // text label (PLAT_CTL_CENTER / PLAT_CTL_RIGHT align it)
  PLAT_CTL_BUTTON = 2,     // push button
  PLAT_CTL_CHECK = 3,      // automatic check box
  PLAT_CTL_RADIO = 4,      // automatic radio button
  PLAT_CTL_PUSHRADIO = 5,  // radio button drawn as a push button
  PLAT_CTL_GROUPBOX = 6,   // frame with a caption
  PLAT_CTL_EDIT = 7,       // edit text (PLAT_CTL_MULTILINE, PLAT_CTL_READONLY)
  PLAT_CTL_LIST = 8,       // list box (PLAT_CTL_SORTED)
  PLAT_CTL_SELECTOR = 9,   // drop-down selector, each entry carries a stored value
  PLAT_CTL_ICON = 10,      // the application icon
};

enum PLAT_CONTROL_FLAGS : int {
  PLAT_CTL_GROUP = 0x01,      // starts a new group of radio buttons
  PLAT_CTL_CHECKED = 0x02,    // starts checked
  PLAT_CTL_DEFAULT = 0x04,    // the default button (Return presses it)
  PLAT_CTL_MULTILINE = 0x08,  // edit: several lines, Return starts a new line, scrolls
  PLAT_CTL_READONLY = 0x10,   // edit: cannot be typed into
  PLAT_CTL_SORTED = 0x20,     // list, selector: entries are kept sorted by text (case-blind)
  PLAT_CTL_CENTER = 0x40,     // static: centred text
  PLAT_CTL_RIGHT = 0x80,      // static: right-aligned text
  PLAT_CTL_DISABLED = 0x100,  // starts disabled
  PLAT_CTL_NUMBER = 0x200,    // edit: an unsigned whole number (digits, up to 4294967295)
  PLAT_CTL_SIGNED = 0x400,    // edit: a signed whole number (a leading minus, 32 bits)
  PLAT_CTL_REAL = 0x800,      // edit: a signed number with a decimal point
  PLAT_CTL_HISTORY = 0x1000,  // edit of a console: a one-line edit's Up and Down send
                              // PLAT_NOTIFY_PREVIOUS and PLAT_NOTIFY_NEXT and double quotes stay;
                              // a multi-line edit shows its last line after each new text
};

// Creates a control in window's client area (pixels). Using it sends PLAT_MSG_COMMAND (id, ...)
// to the window's procedure. Returns false when the window is none.
bool plat_CreateControl(PLAT_WINDOW window, int kind, int id, const char* text, int x, int y, int w,
                        int h, int flags);

// ==== dialogs and modeless windows ====

// Runs the modal dialog built from the template named template_name; returns the value given
// to plat_EndDialog, or -1 when the template does not exist. Return presses the default button
// (PLAT_ID_OK when none) and Escape sends PLAT_ID_CANCEL, as commands.
int plat_DialogBox(PLAT_WINDOW owner, const char* template_name, PLAT_DLGPROC proc, void* user);
void plat_EndDialog(PLAT_WINDOW dialog, int result);

// Creates a modeless window from a template; none when it cannot be made.
PLAT_WINDOW plat_CreateModeless(PLAT_WINDOW owner, const char* template_name, PLAT_DLGPROC proc,
                                void* user);

// ==== controls of a window or dialog, by id ====
// All of these do nothing (or return 0 / -1 / empty) for an unknown window or control.

void plat_SetItemText(PLAT_WINDOW window, int id, const char* text);
// Copies the control's text into buf (always terminated when size > 0); returns its length.
// Line breaks of a multi-line edit read as "\r\n".
int plat_GetItemText(PLAT_WINDOW window, int id, char* buf, int size);
void plat_SetEditLimit(PLAT_WINDOW window, int id, int max_chars);
void plat_CheckItem(PLAT_WINDOW window, int id, int checked);
int plat_IsItemChecked(PLAT_WINDOW window, int id);
// Checks radio button id and clears every other id from first to last.
void plat_CheckRadioButton(PLAT_WINDOW window, int first_id, int last_id, int id);
void plat_EnableItem(PLAT_WINDOW window, int id, int enabled);
void plat_ShowItem(PLAT_WINDOW window, int id, int visible);
// Gives the keyboard to control id, bringing its window to the front (a modeless window opened
// again takes the user back to its field).
void plat_SetItemFocus(PLAT_WINDOW window, int id);

// Drop-down selectors: each entry shows a text and carries a stored integer.
void plat_SelectorClear(PLAT_WINDOW window, int id);
// Appends an entry (a sorted selector, template flag SORTED, puts it at its place by text);
// returns its index.
int plat_SelectorAdd(PLAT_WINDOW window, int id, const char* text, int value);
// Selects the first entry that carries value, or the first entry when none does.
void plat_SelectorSelectValue(PLAT_WINDOW window, int id, int value);
// The stored value of the selected entry; -1 when the selector has no entries.
int plat_SelectorValue(PLAT_WINDOW window, int id);
int plat_SelectorCount(PLAT_WINDOW window, int id);
// Selects the entry at index; an index outside the entries leaves no entry selected.
void plat_SelectorSetIndex(PLAT_WINDOW window, int id, int index);
// The index of the selected entry; -1 when none is selected.
int plat_SelectorIndex(PLAT_WINDOW window, int id);

// List boxes: plain text entries, one selected entry or none (-1). A sorted list (template flag)
// puts each added entry at its place by text and returns that index.
void plat_ListClear(PLAT_WINDOW window, int id);
int plat_ListAdd(PLAT_WINDOW window, int id, const char* text);  // returns the new index
int plat_ListInsert(PLAT_WINDOW window, int id, int index, const char* text);
void plat_ListDelete(PLAT_WINDOW window, int id, int index);
int plat_ListCount(PLAT_WINDOW window, int id);
int plat_ListSelection(PLAT_WINDOW window, int id);
void plat_ListSetSelection(PLAT_WINDOW window, int id, int index);
// Copies entry index into buf (always terminated when size > 0); returns its length, -1 when
// there is no such entry.
int plat_ListGetText(PLAT_WINDOW window, int id, int index, char* buf, int size);

// ==== menus ====

// Loads the menu resource name (a bar of drop-down menus); none when there is no such resource.
// The menu lives until the program ends.
PLAT_MENU plat_LoadMenu(const char* name);
// Drop-down menu at position pos of a menu (0 = first); none when there is none.
PLAT_MENU plat_SubMenu(PLAT_MENU menu, int pos);
// Gives menu to a top-level window as its menu bar.
void plat_SetMenu(PLAT_WINDOW window, PLAT_MENU menu);
// Sets the text of the item with this command anywhere in menu; returns false when none.
bool plat_MenuSetItemText(PLAT_MENU menu, int command, const char* text);
// Sets the text of the entry at position pos of menu itself (for the bar's titles).
bool plat_MenuSetTopText(PLAT_MENU menu, int pos, const char* text);
// Copies the text of the item with this command into buf; returns its length, -1 when none.
int plat_MenuGetItemText(PLAT_MENU menu, int command, char* buf, int size);
int plat_MenuGetTopText(PLAT_MENU menu, int pos, char* buf, int size);
void plat_MenuCheckItem(PLAT_MENU menu, int command, int checked);
int plat_MenuIsItemChecked(PLAT_MENU menu, int command);  // -1 when there is no such item
// Enables or greys out the item with this command anywhere in menu; a greyed item cannot be
// chosen. Items start enabled.
void plat_MenuEnableItem(PLAT_MENU menu, int command, int enabled);
int plat_MenuIsItemEnabled(PLAT_MENU menu, int command);  // -1 when there is no such item
// Shows or hides the item with this command; a hidden item takes no place in the menu.
void plat_MenuShowItem(PLAT_MENU menu, int command, int visible);
// Shows menu as a pop-up at pixel x, y of window's client area; returns the chosen command, 0
// when the menu was dismissed. Nothing is sent to the window.
int plat_TrackPopupMenu(PLAT_MENU menu, PLAT_WINDOW window, int x, int y);

// ==== file dialogs ====

struct PLAT_FILE_FILTER {
  const char* description;      // shown to the user, e.g. "Mission files"
  const char* pattern;          // e.g. "*.mis"; several patterns separated by ';'
  const char* default_ext;      // added to a typed name without one, without the dot ("mis")
  const char* title = nullptr;  // the dialog's title; none: "Open" or "Save As"
  const char* folder = nullptr;  // where to start when no folder is kept for the pattern
  const char* name = nullptr;    // the file name proposed; with a folder part, it starts there
};

// The open dialog starts in the folder kept for open dialogs with this pattern (kept between
// runs, see plat_KeepFileFolder), else in filter.folder, else in the current folder; a proposed
// name with a folder part starts in that folder. It asks before accepting a name that does not
// exist. The filter reads "description (pattern)", or the description alone when it names the
// pattern in parentheses already. Returns true with the full path in path (the file system's
// bytes; a path of size or more bytes is refused), false when cancelled.
bool plat_OpenFileDialog(PLAT_WINDOW owner, const PLAT_FILE_FILTER& filter, char* path, int size);
// The save dialog starts as the open dialog does (its own folder per pattern) and asks before
// overwriting an existing file.
bool plat_SaveFileDialog(PLAT_WINDOW owner, const PLAT_FILE_FILTER& filter, char* path, int size);
// Keeps the folder of path as where the next open (save 0) or save (save 1) dialog with this
// filter's pattern starts: called once what the dialog's answer was for has succeeded, so a
// failed open or save does not move the dialog.
void plat_KeepFileFolder(const PLAT_FILE_FILTER& filter, int save, const char* path);
// The folder chooser, titled title, with note (a sentence or two) shown under its lists,
// starting in start (none or "": the current folder). Returns true with the chosen folder in
// path (the file system's bytes; a path of size or more bytes is refused), false when cancelled.
bool plat_FolderDialog(PLAT_WINDOW owner, const char* title, const char* note, const char* start,
                       char* path, int size);

// ==== clipboard ====

// Puts text (Latin-1, lines separated by "\n") on the system clipboard for other programs to
// paste; none is the empty text.
void plat_SetClipboardText(const char* text);

// ==== the platform's own texts ====

// The texts a backend shows of its own (a message inside a file dialog, a dialog's default title)
// come through lookup once it is set: it gets the text's key and its English text and returns
// the text to show (the English one when it has none; it must stay valid). Until then, or with
// none, the English texts are shown.
using PLAT_TEXT_LOOKUP = const char* (*)(const char* key, const char* english);
void plat_SetTextLookup(PLAT_TEXT_LOOKUP lookup);
// The backends' text of key, through the lookup when one is set, else english.
const char* plat_Text(const char* key, const char* english);

// ==== settings kept between runs ====
// Values kept per user: the real backend in the user's configuration folder under XDG rules
// ($XDG_CONFIG_HOME, else ~/.config; the file missioned/missioned.conf), the headless backend in
// memory. Keys are "group/name"; values are byte strings.

// The value of key into *value; false, *value untouched, when the key was never set.
bool plat_SettingGet(const char* key, std::string* value);
// Sets key to value; a value of none removes the key. A value equal to the kept one changes
// nothing. The real backend writes the changes of a command to its file together, once, when the
// event loop turns again after it (and at the end of the main loop), not on the command's way.
void plat_SettingSet(const char* key, const char* value);

// ==== 2D drawing ====
// Drawing goes to the window's client area at once, inside or outside PLAT_MSG_PAINT.
// Colours are 0x00RRGGBB.

// Copies a 32-bit 0x00RRGGBB top-down image (pitch in pixels per row) 1:1 to (x, y).
void plat_DrawImage(PLAT_WINDOW window, const uint32_t* pixels, int width, int height, int pitch,
                    int x, int y);
// Copies the image stretched to the rectangle x, y, w, h.
void plat_StretchImage(PLAT_WINDOW window, const uint32_t* pixels, int width, int height, int pitch,
                       int x, int y, int w, int h);
// The map image of the map pane: copied 1:1 to (0, 0) of window's client area.
void plat_PresentImage(PLAT_WINDOW window, const uint32_t* pixels, int width, int height,
                       int pitch);

enum PLAT_PEN : int {
  PLAT_PEN_COPY = 0,  // the pixel becomes the colour
  PLAT_PEN_XOR = 1,   // the pixel is combined with the colour by exclusive-or: twice restores
};
// A 1-pixel line from (x0, y0) to (x1, y1), both ends included.
void plat_DrawLine(PLAT_WINDOW window, int x0, int y0, int x1, int y1, uint32_t color, int pen);
void plat_FillRect(PLAT_WINDOW window, int x, int y, int w, int h, uint32_t color);

enum PLAT_TEXT_ALIGN : int {
  PLAT_TEXT_LEFT = 0,   // x is the left edge
  PLAT_TEXT_RIGHT = 1,  // x is the right edge
};
// One line of text in the window's default font, black, top at y, no clipping, transparent.
void plat_DrawText(PLAT_WINDOW window, int x, int y, const char* text, int align);
