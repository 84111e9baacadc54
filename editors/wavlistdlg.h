// wavlistdlg.h -- the wav list editor of the page (command 227 of the main window): the
// description and sound file name of each of the 32 wav lists.
#pragma once

#include "platform/platform.h"

struct MISSION;
class PAGE_REF;

// ==== controls of "WAVLISTS" ====

constexpr int WAVLIST_ID_LIST = 4700;
constexpr int WAVLIST_ID_DESCRIPTION = 4703;
constexpr int WAVLIST_ID_FILE_NAME = 4705;
constexpr int WAVLIST_ID_NOTE = 4706;  // shown with entry 0: why it cannot be edited
constexpr int WAVLIST_ID_SLOTS = 4707;       // entries 1 ... 31 used and empty, the first empty
constexpr int WAVLIST_ID_FIRST_FREE = 4708;  // First Empty: shows the first empty entry
constexpr int WAVLIST_DESC_CHARS = 79;  // characters of a description that are stored
constexpr int WAVLIST_FILE_CHARS = 15;  // characters of a file name that are stored
constexpr int WAVLIST_UNSAVED_ENTRY = 0;  // the mission file carries entries 1 ... 31 only
constexpr int WAVLIST_FIRST_ENTRY = 1;    // the entry the dialog opens on

// ==== running it ====

// Runs the modal dialog on page and returns PLAT_IDOK (OK is its only way out; -1 when the
// template is missing). The shown entry is stored when another line is chosen and at OK, and
// its line then shows the stored description. Entry 0, which the mission file cannot keep, is
// shown but cannot be edited; the dialog opens on entry 1. Below the edits it says how many of
// entries 1 ... 31 are used (records_IsUsed: a description or a file name) and empty, and the
// first empty one by the number of its line; First Empty stores the shown entry and shows it.
int wavlist_Run(PLAT_WINDOW owner, PAGE_REF page);
