// startup.h -- the program's entry: the command line switches, the start-up sequence in its
// fixed order (pools, archives, text tables, pages, the text dump, the view, the main window with
// its menus, controls and panes, the backup timer, the map image, the catalogue and the sun
// settings) and the main loop.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/platform.h"

struct TEXT_TABLE;

// ==== start-up state ====

constexpr int SHELL_COMMAND_LINE_SIZE = 512;         // the switch search works on this much
constexpr uint32_t SHELL_MAIN_POOL_SIZE = 41943040;  // 40 MiB
constexpr int SHELL_BACKUP_TIMER = 1;
constexpr int SHELL_SCRIPTS_TIMER = 4;         // the look at the script folder (Tools > Scripts)
constexpr int SHELL_SCRIPTS_PERIOD_MS = 2000;
constexpr int SHELL_BACKUP_PERIOD_MS = 600000;  // ten minutes
constexpr const char* SHELL_DUMP_FILE = "medtext.txt";

struct SHELL_OPTIONS {
  bool option_16bit_bands = false;   // "/16"
  bool option_show_all = false;      // "/SHOWALL"
  bool option_dump_strings = false;  // "/DUMPSTRINGS"
  int char_width = 0;                // the fixed-pitch font, measured by the main window
  int char_height = 0;
  bool app_ready = false;  // the main window exists
};

SHELL_OPTIONS& shell_Options();

// ==== pieces ====

// The switches found anywhere in the command line (its first 511 characters, upper-cased).
SHELL_OPTIONS shell_ParseSwitches(std::string_view command_line);
// Writes one line "%d %d \"%s\"" per entry of table to path; false when it cannot be created.
bool shell_DumpStrings(const TEXT_TABLE* table, const char* path);

// ==== the command line ====
// missioned [--data DIR] [PAGE1.mis [PAGE2.mis]], -h/--help, --version, read by the programs' one
// parser (foundation/cmdline.h): --data=DIR or --data DIR, options before or after the missions,
// "--" ending the options; help or version anywhere wins. A word starting with '/' that does not
// end in ".mis" belongs to the switches (/16, /SHOWALL, /DUMPSTRINGS, searched as before); any
// other operand names a page's file ("-" is refused: a page is read from a file).

constexpr int SHELL_PAGE_ARG_COUNT = 2;
constexpr const char* SHELL_DATA_ENV = "MISSIONED_DATA";

enum SHELL_RUN : int {
  SHELL_RUN_EDITOR = 0,   // bring the window up
  SHELL_RUN_HELP = 1,     // print the usage to stdout, exit 0
  SHELL_RUN_VERSION = 2,  // print the name and version to stdout, exit 0
  SHELL_RUN_USAGE = 3,    // wrong use: the reason and the usage to stderr, exit 2
};

struct SHELL_ARGS {
  int run = SHELL_RUN_EDITOR;
  std::string data_dir;  // --data DIR, else the environment's MISSIONED_DATA, else "" (stay)
  std::string pages[SHELL_PAGE_ARG_COUNT];  // as given; "" for none
  int page_count = 0;
  std::string switches;  // the switch words joined by blanks, for shell_ParseSwitches
  std::string error;     // SHELL_RUN_USAGE: what was wrong
};

// Sorts the words of argv[1..] into options, switches and page files. env_data is the value of
// MISSIONED_DATA (none or "" when unset); --data wins over it.
SHELL_ARGS shell_ParseArgs(int argc, char** argv, const char* env_data);
// Prints what args asks for (help, version, or the reason and the usage) and returns the exit
// code; for SHELL_RUN_EDITOR prints nothing and returns -1.
int shell_AnswerArgs(const SHELL_ARGS& args, std::FILE* out, std::FILE* err);
// The page files made absolute against the folder the program was started in (the current
// folder when called), then the data folder made current. False, with the reason in *error,
// when the data folder cannot be entered.
bool shell_EnterDataFolder(SHELL_ARGS& args, std::string* error);

// ==== the sequence ====

// Runs the start-up sequence in the current folder. False when the program is to end at once
// (text.bin or wpn.bin missing: the warning has been shown, nothing else was made).
bool shell_Startup(std::string_view command_line);
// Opens the page files of args into page 1 and 2 as File Open does (its warnings included).
void shell_OpenPageArgs(const SHELL_ARGS& args);
// Start-up with the switches of args, the page files opened, then the main loop until the main
// window goes away; the exit code. The data folder has been entered already.
int shell_Main(const SHELL_ARGS& args);
