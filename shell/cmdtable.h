// cmdtable.h -- the main window's command table: one row per command (its number, the handler
// that does the work, the text of its main-menu item, when its menu items are enabled, whether
// the map window passes it on). The dispatcher, the menus and the map window all read it.
#pragma once

#include <span>

struct MISSION;

// ==== the rows ====

enum CMD_FLAG : int {
  CMDF_NONE = 0,
  CMDF_FORWARDED = 1,  // the map window passes it on to the main window (its pop-up menus)
};

struct CMD_DEF {
  int command;
  int last;                              // a row for a run of numbers: the last one; 0: one
  void (*run)(int command);              // the handler; none: the command does nothing
  const char* text_key;                  // "Menu Text" key of its main-menu item; none: the
                                         // resource text stays
  const char* english;                   // shown when the table lacks text_key (newer items)
  bool (*enabled)(const MISSION& page);  // when its menu items are enabled; none: always
  int flags;                             // CMD_FLAG bits
};

// Every row, in the order of the menus.
std::span<const CMD_DEF> cmd_Table();
// The row that handles command; none when no row does.
const CMD_DEF* cmd_Find(int command);

// ==== running ====

// Runs command's handler; an unknown command or a row without a handler does nothing. The
// caller drains the page's changes (shell_Command).
void cmd_Run(int command);
// True when command has a row flagged CMDF_FORWARDED.
bool cmd_IsForwarded(int command);
