// script.h -- the JavaScript binding of a page: runs a script (Qt's QJSEngine, no window) on one
// page, through the mission layer's edit functions only, as one undo step named after the script
// that is taken back whole when the script throws or is stopped. Scripts reach the page, the
// catalogue, print and their arguments; nothing of files, processes or the network.
// docs/scripting.md lists every binding.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mission/itemedit.h"
#include "mission/mission.h"

// ==== what a run is given ====

// What the script's page needs from the program around it.
struct SCRIPT_ENV {
  EDIT_GROUND_FN ground = nullptr;              // mission.ground(); none reads as 0
  int color_count = 0;                          // colours of records: 0 ... color_count - 1
  std::function<void(std::string_view)> print;  // one line of print(); none drops it
};

// How a run ended.
enum SCRIPT_STATUS : int {
  SCRIPT_DONE = 0,  // ran to its end; its changes are one undo step
  SCRIPT_ERROR,     // threw (or did not parse): nothing it did is left
  SCRIPT_STOPPED,   // stopped by script_RequestStop: nothing it did is left
};

struct SCRIPT_RESULT {
  SCRIPT_STATUS status = SCRIPT_DONE;
  std::string message;  // SCRIPT_ERROR, SCRIPT_STOPPED: "NAME:LINE: text" ("NAME: text" when
                        // the engine tells no line, as for a stop)
  std::string value;    // SCRIPT_DONE: the value of the last statement as text ("" undefined)
};

// ==== sessions ====

// An engine with the bindings installed; its global variables last from one run to the next
// (the console keeps one). Made and used on one thread.
struct SCRIPT_SESSION;
struct SCRIPT_SESSION_FREE {
  void operator()(SCRIPT_SESSION* session) const;
};
using SCRIPT_SESSION_PTR = std::unique_ptr<SCRIPT_SESSION, SCRIPT_SESSION_FREE>;

// A new session; args become the script's array `args`. Makes the Qt core application object
// when the program has none (missiontool).
SCRIPT_SESSION_PTR script_NewSession(const SCRIPT_ENV& env,
                                     const std::vector<std::string>& args = {});

// Runs source on page as one undo step "Script NAME" (name is the script's file name without
// its folder, as errors show it). On an error or a stop every change of the run is taken back
// and no step is kept; the page's selection is put back too. Never throws.
SCRIPT_RESULT script_Run(SCRIPT_SESSION& session, PAGE_REF page, std::string_view name,
                         std::string_view source);

// A fresh session for one run of source (Run Script, missiontool).
SCRIPT_RESULT script_RunOnce(PAGE_REF page, std::string_view name, std::string_view source,
                             const SCRIPT_ENV& env, const std::vector<std::string>& args = {});

// ==== stopping ====

// Asks the run under way (on any thread) to stop; a watchdog thread passes it to the engine
// within a few milliseconds. Safe in a signal handler. A request made while nothing runs is
// dropped when the next run starts.
void script_RequestStop();

// ==== what the scripts see ====

// The names of every binding a script sees, as docs/scripting.md lists them: the globals
// ("mission", "print" ...), and the properties and methods of each object as "mission.items",
// "item.fov", "record.color", "catalogue.byName" ..., read from the engine's objects; page
// must hold an item for the item's members to be listed. Changes nothing.
std::vector<std::string> script_Bindings(PAGE_REF page);
