// startup.h -- the program's entry: the command line switches, the start-up sequence in its
// fixed order (pools, archives, text tables, pages, the text dump, the view, the main window with
// its menus, controls and panes, the backup timer, the map image, the catalogue and the sun
// settings) and the main loop.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

struct TEXT_TABLE;

// ==== start-up state ====

constexpr int SHELL_COMMAND_LINE_SIZE = 512;         // the switch search works on this much
constexpr uint32_t SHELL_MAIN_POOL_SIZE = 41943040;  // 40 MiB
constexpr int SHELL_BACKUP_TIMER = 1;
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
// The command line of a program's arguments (argv[1] ... joined by blanks).
std::string shell_CommandLine(int argc, char** argv);

// ==== the sequence ====

// Runs the start-up sequence in the current folder. False when the program is to end at once
// (text.bin or wpn.bin missing: the warning has been shown, nothing else was made).
bool shell_Startup(std::string_view command_line);
// Start-up, then the main loop until the main window goes away; the exit code.
int shell_Main(int argc, char** argv);
