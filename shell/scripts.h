// scripts.h -- scripts in the window: Tools > Run Script... (a file), the script console (a line
// of JavaScript runs on Return, Up and Down walk the lines run before, results and errors are
// shown) and the Tools > Scripts sub-menu of the user's script folder, read again when the
// folder changes. Each run is one undo step of the current page (script/script.h); a run that
// lasts longer than a moment shows a window whose Stop button stops it (and undoes it).
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

// ==== the console "SCRIPTCONSOLE" ====

constexpr int SCRIPTS_ID_OUTPUT = 4700;    // multi-line, read-only: what the runs printed
constexpr int SCRIPTS_ID_INPUT = 4701;     // the line to run (a history edit)
constexpr int SCRIPTS_ID_RUN = 4702;       // the default button: runs the line
constexpr int SCRIPTS_OUTPUT_MAX = 65536;  // characters of output kept (the oldest lines go)
constexpr int SCRIPTS_HISTORY_MAX = 100;   // lines the history keeps
constexpr int SCRIPTS_MENU_MAX = 32;       // scripts the Tools > Scripts sub-menu lists

// Opens the console, or brings it forward with the keyboard in its line. None when it cannot be
// made.
PLAT_WINDOW scripts_ShowConsole(PLAT_WINDOW owner);
// The open console, or none.
PLAT_WINDOW scripts_Console();
// The console's output as shown.
const std::string& scripts_ConsoleText();

// ==== running ====

// Tools > Run Script...: asks for a .js file and runs it on the current page; its output and
// any error go to the console (opened for them). False when no file was chosen or it cannot
// be read (a message box says so).
bool scripts_RunFile(PLAT_WINDOW owner);
// Runs the script at path on the current page as Run Script does.
void scripts_RunPath(PLAT_WINDOW owner, const std::string& path);
// True while a run is under way on the scripts' thread (the main window's timers wait: the
// backup and the recovery record must not read a page the run is changing).
bool scripts_Running();
// How long a run goes before the window with the Stop button appears.
constexpr int SCRIPTS_STOP_DELAY_MS = 1000;

// ==== the Tools > Scripts sub-menu ====

// The user's script folder: $XDG_DATA_HOME/missioned/scripts, else
// ~/.local/share/missioned/scripts.
std::string scripts_Folder();
// The .js files of the folder, sorted by name, at most SCRIPTS_MENU_MAX.
std::vector<std::string> scripts_List();
// Shows the list as the sub-menu's entries "&1 name.js" ... when the folder changed since the
// last look (or always with force); an empty folder shows one greyed entry "(none)".
void scripts_RefreshMenu(PLAT_MENU menu, bool force = false);
// Runs the script of a sub-menu entry (its command); false when the command is none of them.
bool scripts_RunMenuEntry(PLAT_WINDOW owner, int command);

// ==== the end ====

// Closes the console, forgets its output, history and variables, and ends the thread the
// scripts run on (the main window's end).
void scripts_Shutdown();
