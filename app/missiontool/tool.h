// tool.h -- missiontool's commands. Each takes the arguments after its name and returns the exit
// status: 0 done, 1 the operation failed (one line on stderr), 2 wrong usage.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/charset.h"
#include "foundation/cmdline.h"
#include "foundation/report.h"
#include "missionfiles/metaread.h"

struct TOOL_ARGS {
  std::string data_dir;           // --data, else MISSIONED_DATA, else "."
  std::vector<std::string> args;  // the command's operands, options taken out
  CMDLINE_PARSED parsed;          // the command's options as given
  const CMDLINE_SYNTAX* syntax = nullptr;  // the command's line, for its usage
  CHARSET terminal;               // the locale's encoding: what is printed, what is given
};

enum TOOL_EXIT : int {
  TOOL_OK = CMDLINE_EXIT_OK,
  TOOL_FAILED = CMDLINE_EXIT_FAILED,
  TOOL_USAGE = CMDLINE_EXIT_USAGE
};

// Prints "missiontool: " and the reason (tool_Printable) to stderr and returns TOOL_FAILED.
int tool_Fail(const std::string& reason);
// A text of a message as the terminal can show it, whatever bytes a file put in it: control
// bytes other than line feed and tab as \xNN; under a UTF-8 locale a byte that does not start
// valid UTF-8 is taken as Latin-1 (the game's tables) and converted; under another locale's
// encoding the text is converted from Latin-1.
std::string tool_Printable(std::string_view text);

// Prints "missiontool: WHY", the command's usage and where its help is to stderr and returns
// TOOL_USAGE.
int tool_Usage(const TOOL_ARGS& a, const std::string& why);

// Mounts small.pff and terrains.pff from the data folder and makes it the current folder, as
// the editor's start-up does. Returns false (with a reason on stderr) when that fails.
bool tool_MountData(const TOOL_ARGS& a);

// Prints each warning of report to stderr as "CAPTION: TEXT" (tool_Printable), as the editor
// would show them in boxes with that caption.
void tool_EchoWarnings(const REPORT& report, const char* caption);

// A path given on the command line, resolved against the folder missiontool was started in
// (tool_MountData changes the current folder). Absolute paths are returned unchanged.
std::string tool_UserPath(const std::string& path);
// A file named on the command line: the path as given when it exists there, otherwise the
// same name in the data folder; empty for an empty name. "-" is standard input, copied once
// to a temporary file that is removed at exit (empty, with the reason on stderr, when it
// cannot be copied).
std::string tool_FindUserFile(const TOOL_ARGS& a, const std::string& path);

// True when the command was given the option (its long name).
bool tool_Has(const TOOL_ARGS& a, const char* option);
// Prints j to stdout as one UTF-8 JSON document (a text that is not UTF-8 is replaced, never
// cut) and returns TOOL_OK.
int tool_PrintJson(const nlohmann::json& j);
// A Latin-1 text of the game's tables in UTF-8, for JSON.
std::string tool_Utf8(std::string_view latin1);
// A Latin-1 text of the game's tables as the terminal shows it.
std::string tool_Shown(const TOOL_ARGS& a, std::string_view latin1);

// Saves bytes to a file named on the command line through the atomic writer, or to standard
// output when the name is "-". false on failure, the reason then in save_LastError.
bool tool_WriteOutput(const std::string& given, std::string_view bytes);
// Prints "cannot write 'GIVEN': " and the system's reason for the last failed save, and
// returns TOOL_FAILED.
int tool_FailWrite(const std::string& given);
// The same with the reason of a given save's failure (its save.error).
int tool_FailWriteError(const std::string& given, int error);
// Why the last mission read that did not read its file failed, as a clause for "cannot read
// the mission 'NAME': ..." (the system's reason, a folder, too large, NUL bytes).
std::string tool_MissionUnreadReason();
// True when a mission read in full holds every item it states; otherwise prints "the mission
// 'NAME' states N items but holds M" and returns false.
bool tool_ItemsAllThere(const std::string& shown_name, const METAREAD_COUNTS& counts);
// The data the mission commands use: the UI texts (messages, default group names, sentences),
// the name table, the item catalogue, and the sun settings too when sun is set. Returns false
// (reason on stderr) on failure.
bool tool_LoadMissionData(const TOOL_ARGS& a, bool sun);
// Reads the metafile at path into page as File Open does (the terrain as asked), with how it
// went in *report. On failure returns false with the reason on stderr; the parser's message
// about a bad line is in the report, for the caller to print.
bool tool_ReadMission(PAGE_REF page, const std::string& path, const std::string& shown_name,
                      METAREAD_TERRAIN terrain, REPORT* report);
// The caption of the parser's message about a rejected line.
const char* tool_ParseCaption();
// Why the terrain a mission read with its terrain names was not loaded, naming the file that
// is missing or damaged (its .trn, or the image of its colour or elevation plane); "" when the
// mission names none or its planes are there.
std::string tool_TerrainFault(const MISSION& page);

// Loads the item catalogue (items.def of the data folder or its archives) for the commands that
// need it. false, with one line naming the file on stderr, when memory runs out or the
// catalogue is missing, empty, unreadable or damaged (a line with a keyword it does not know):
// no command guesses items without it or from part of it.
bool tool_LoadCatalogue();

// The commands; their lines (operands, options, help) are the table of main.cpp, which has
// checked the number of operands before a command runs.
int tool_Strings(const TOOL_ARGS& a);  // strings FILE [--json]
int tool_Lookup(const TOOL_ARGS& a);   // lookup FILE SECTION KEY
int tool_Pff(const TOOL_ARGS& a);      // pff list ARCHIVE | pff extract ARCHIVE NAME OUT
int tool_Items(const TOOL_ARGS& a);    // items [--json]
int tool_Check(const TOOL_ARGS& a);    // check MISSION [--json]
int tool_Convert(const TOOL_ARGS& a);  // convert IN OUT
int tool_Export(const TOOL_ARGS& a);   // export IN OUT
int tool_Decode(const TOOL_ARGS& a);   // decode IMAGE OUT [--green] [--bands]
int tool_Terrain(const TOOL_ARGS& a);  // terrain NAME OUT --plane ...
int tool_Model(const TOOL_ARGS& a);    // model NAME
int tool_Render(const TOOL_ARGS& a);   // render MISSION OUT.png [options]
int tool_Find(const TOOL_ARGS& a);     // find MISSION [filters] [--json]
int tool_Lint(const TOOL_ARGS& a);     // lint MISSION [--json] [--warnings-as-errors]
int tool_Sight(const TOOL_ARGS& a);    // sight MISSION --from ID [options]

// The item index of the observer with id given (a person or a vehicle) into *index: TOOL_OK;
// TOOL_USAGE when given is not a whole number; TOOL_FAILED with the reason in *why when no item
// has that id or the item is neither a person nor a vehicle.
int tool_SightLookup(const MISSION& page, const std::string& given, int* index, std::string* why);
// True when page has an elevation plane; otherwise prints why, naming the mission and its
// terrain, and returns false.
bool tool_SightTerrain(const MISSION& page, const std::string& shown_name);
int tool_Script(const TOOL_ARGS& a);   // script SCRIPT.js MISSION [-o OUT.mis] [-- ARGS...]
