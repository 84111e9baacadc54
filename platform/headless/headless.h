// headless.h -- the scripted backend: every window and control is plain state. Tests set the
// answers to the next message boxes and what the user does in the next dialogs, and read back
// what was shown; missiontool echoes message boxes to stderr.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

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

// Delivers a command from control id to the window's procedure, as a click would.
void headless_Command(PLAT_WINDOW window, int id, int notify = PLAT_NOTIFY_CLICKED);
// The template a window was made from, its caption, and whether it still exists.
std::string headless_Template(PLAT_WINDOW window);
std::string headless_WindowText(PLAT_WINDOW window);
bool headless_IsOpen(PLAT_WINDOW window);
int headless_IsItemEnabled(PLAT_WINDOW window, int id);
int headless_EditLimit(PLAT_WINDOW window, int id);
std::string headless_SelectorText(PLAT_WINDOW window, int id, int index);
void headless_SelectorSetIndex(PLAT_WINDOW window, int id, int index);
std::string headless_ListText(PLAT_WINDOW window, int id, int index);

// Forgets every window, message, answer and script (between tests).
void headless_Reset();
