// qt_internal.h -- what the Qt backend offers beyond platform.h to the editor's main and to the
// end-to-end tests: screenshots and running pending events. No Qt type appears here.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Saves a picture of the window (with its children) as a PNG; false when it cannot.
bool qt_GrabWindow(PLAT_WINDOW window, const char* png_path);
// Handles the events waiting now (paints, timers, posted moves) and returns.
void qt_ProcessEvents();
// The window's widgets as opaque pointers (QWidget*), for tests that drive Qt directly.
void* qt_Widget(PLAT_WINDOW window);
void* qt_ClientWidget(PLAT_WINDOW window);
// The widget (QWidget*) of the window's control id, or null: where a test clicks and types.
void* qt_Control(PLAT_WINDOW window, int id);
// The live window whose outer widget is widget (QWidget*), or null.
PLAT_WINDOW qt_WindowOf(void* widget);
// The pixel (0x00RRGGBB) of the window's drawing surface at x, y; 0 outside it.
uint32_t qt_SurfacePixel(PLAT_WINDOW window, int x, int y);
// The next file dialog answers path without being shown ("" cancels it); the next message box is
// shown and answered with answer (PLAT_ID*) once on screen. For end-to-end tests.
void qt_AnswerNextFileDialog(const char* path);
void qt_AnswerNextMessageBox(int answer);
// The number of message boxes shown so far and the text of the last one.
int qt_MessageBoxCount();
const char* qt_LastMessageBoxText();
// Delivers a mouse message (PLAT_MSG_LBUTTONDOWN ...) or a key as Qt input events to the
// window's client widget, with Ctrl / Shift (PLAT_MOD_*) held, as a user's input would come.
void qt_SendMouse(PLAT_WINDOW window, int msg, int x, int y, int mods);
void qt_SendKey(PLAT_WINDOW window, int plat_key, int mods);
// Types text (Latin-1) into control id as a user does: one key press and release per character,
// sent to the control's widget. Pastes text into it through the clipboard (Ctrl+V).
void qt_TypeInto(PLAT_WINDOW window, int id, const char* text);
void qt_PasteInto(PLAT_WINDOW window, int id, const char* text);
// The average colour (0x00RRGGBB) of control id as it is drawn now; 0 when there is none.
uint32_t qt_ControlAverageColor(PLAT_WINDOW window, int id);
// True when window is a tool window of owner (the window system keeps it above owner).
bool qt_IsToolWindowOf(PLAT_WINDOW window, PLAT_WINDOW owner);
// The next modal dialog, once on screen, is saved as a PNG at png_path ("" saves nothing) and
// then closed: Cancel is sent to its procedure, then OK if it is still open, then it is ended.
void qt_ShootAndCloseNextDialog(const char* png_path);
// The next modal dialog, once on screen, is handed to script(dialog, user), which plays the user
// (sets controls, sends commands); a dialog still open after it is ended with Cancel.
void qt_ScriptNextDialog(void (*script)(PLAT_WINDOW dialog, void* user), void* user);
// The next pop-up menu answers command without being shown (0 dismisses it; a command the menu
// does not hold answers 0). The name of the menu last asked for is kept ("MouseMenu#0").
void qt_AnswerNextPopup(int command);
const char* qt_LastPopupName();
// How many times the settings were written to their file so far. All the changes of one command
// go in one write, made when the event loop turns again after it.
int qt_SettingsWriteCount();
