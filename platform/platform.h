// platform.h -- the one door to the window system: windows, dialogs, controls, message boxes,
// the status of input and 2D drawing. Everything above this layer is plain C++; each program
// links exactly one backend: platform/qt (the editor) or platform/headless (tests, missiontool).
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Opaque handle of a window, child pane, dialog or modeless window. None is nullptr.
struct PLAT_WINDOW_s;
using PLAT_WINDOW = PLAT_WINDOW_s*;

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

// ==== dialogs and modeless windows ====

// Messages a dialog procedure receives. For PLAT_MSG_COMMAND, a is the control id and b the
// notification (PLAT_NOTIFY_*).
enum PLAT_MSG : int {
  PLAT_MSG_INITDIALOG = 1,  // the dialog exists, controls are empty; fill them
  PLAT_MSG_COMMAND = 2,     // a control was used
  PLAT_MSG_CLOSE = 3,       // the close box was pressed
  PLAT_MSG_DESTROY = 4,     // the window is about to go away
};

enum PLAT_NOTIFY : int {
  PLAT_NOTIFY_CLICKED = 0,      // button, check box, radio button, menu item
  PLAT_NOTIFY_SELCHANGE = 1,    // list box or selector selection changed
  PLAT_NOTIFY_EDITCHANGE = 2,   // edit text changed
  PLAT_NOTIFY_DOUBLECLICK = 3,  // list box entry double-clicked
};

// Standard control ids of every dialog template.
enum PLAT_STD_ID : int { PLAT_ID_OK = 1, PLAT_ID_CANCEL = 2 };

// A dialog procedure returns non-zero when it handled the message.
using PLAT_DLGPROC = intptr_t (*)(PLAT_WINDOW dialog, int msg, intptr_t a, intptr_t b, void* user);

// Runs the modal dialog built from the template named template_name; returns the value given
// to plat_EndDialog, or -1 when the template does not exist.
int plat_DialogBox(PLAT_WINDOW owner, const char* template_name, PLAT_DLGPROC proc, void* user);
void plat_EndDialog(PLAT_WINDOW dialog, int result);

// Creates a modeless window from a template; none when it cannot be made.
PLAT_WINDOW plat_CreateModeless(PLAT_WINDOW owner, const char* template_name, PLAT_DLGPROC proc,
                                void* user);
void plat_DestroyWindow(PLAT_WINDOW window);  // none is ignored
void plat_SetWindowText(PLAT_WINDOW window, const char* text);

// ==== controls of a dialog, by id ====
// All of these do nothing (or return 0 / -1 / empty) for an unknown window or control.

void plat_SetItemText(PLAT_WINDOW window, int id, const char* text);
// Copies the control's text into buf (always terminated when size > 0); returns its length.
int plat_GetItemText(PLAT_WINDOW window, int id, char* buf, int size);
void plat_SetEditLimit(PLAT_WINDOW window, int id, int max_chars);
void plat_CheckItem(PLAT_WINDOW window, int id, int checked);
int plat_IsItemChecked(PLAT_WINDOW window, int id);
void plat_EnableItem(PLAT_WINDOW window, int id, int enabled);

// Drop-down selectors: each entry shows a text and carries a stored integer.
void plat_SelectorClear(PLAT_WINDOW window, int id);
// Appends an entry; returns its index.
int plat_SelectorAdd(PLAT_WINDOW window, int id, const char* text, int value);
// Selects the first entry that carries value, or the first entry when none does.
void plat_SelectorSelectValue(PLAT_WINDOW window, int id, int value);
// The stored value of the selected entry; -1 when the selector has no entries.
int plat_SelectorValue(PLAT_WINDOW window, int id);
int plat_SelectorCount(PLAT_WINDOW window, int id);

// List boxes: plain text entries, one selected entry or none (-1).
void plat_ListClear(PLAT_WINDOW window, int id);
int plat_ListAdd(PLAT_WINDOW window, int id, const char* text);  // returns the new index
int plat_ListInsert(PLAT_WINDOW window, int id, int index, const char* text);
void plat_ListDelete(PLAT_WINDOW window, int id, int index);
int plat_ListCount(PLAT_WINDOW window, int id);
int plat_ListSelection(PLAT_WINDOW window, int id);
void plat_ListSetSelection(PLAT_WINDOW window, int id, int index);
