// options.h -- the switches of the command line that the dialogs follow, set once at start-up.
#pragma once

// ==== switches ====

struct EDITOR_OPTIONS {
  bool show_all = false;  // "/SHOWALL": types marked "NoTool" are offered too
};

// The program's switches (all off until start-up sets them).
EDITOR_OPTIONS& editors_Options();
