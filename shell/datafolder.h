// datafolder.h -- the game data folder the editor reads: which folder is one, where the editor
// finds one when the command line names none (the current folder, the remembered folder, the
// folders of the missions it was asked to open and their parents), and the folder chooser that
// asks for one and remembers the choice in the settings.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

struct SHELL_ARGS;

// ==== what a game data folder is ====

constexpr const char* DATAFOLDER_SETTING = "data/folder";  // the folder the user chose
constexpr int DATAFOLDER_EXIT_CANCELLED = 1;  // the exit code when the chooser was cancelled

// The files start-up cannot do without (text.bin, wpn.bin) that folder holds neither as files
// nor as entries of its archives small.pff and terrains.pff; empty when it is a game data folder.
std::vector<std::string> datafolder_Missing(const std::string& folder);

// The first game data folder among the folders of the given files and their parents, nearest
// first; "" when there is none.
std::string datafolder_FindBeside(const std::vector<std::string>& files);

// ==== choosing one ====

// Asks for a game data folder with the folder chooser (starting in start) until the user picks
// one or cancels; a folder that is not one is explained in a message box and asked for again.
// The choice is remembered in the settings. False when cancelled.
bool datafolder_Ask(PLAT_WINDOW owner, const std::string& start, std::string* chosen);

// Makes a game data folder current when the command line and MISSIONED_DATA named none (the
// data folder named there has been entered already): the current folder when it is one, else
// the remembered folder, else one beside the page files of args, else the one the user
// chooses. False, with the reason on stderr, when the user cancelled the chooser (the program
// ends then with DATAFOLDER_EXIT_CANCELLED) or the folder cannot be entered.
bool datafolder_Settle(const SHELL_ARGS& args);

// File > Game Data Folder: the chooser, starting in the current data folder; a new choice is
// remembered and used from the next start (what is loaded now stays: the text tables, the
// catalogue and the pages' terrains come from the folder the editor started in), which a
// message box says.
void datafolder_CmdChange(PLAT_WINDOW owner);
