// printlist.h -- the save dialog in front of a text listing: the text file the user picks and
// the local time the listing is stamped with.
#pragma once

#include <ctime>

#include "missionfiles/listings.h"
#include "platform/platform.h"

// ==== asking for the file ====

constexpr int PRINTLIST_PATH_SIZE = 388;  // the full path a file dialog may return

struct PRINTLIST_TARGET {
  char path[PRINTLIST_PATH_SIZE];  // the chosen file
  std::tm time;                    // local time when the file was chosen
};

// Asks for a text file with the "File I/O" text filter; the default extension follows the
// filter ("*.txt" gives "txt", "txt" when the filter names none), so a listing never gets the
// extension of a mission file. False when the user cancels; else out holds the path and the
// current local time. Writing the listing (and whether a failure is reported) is the caller's.
bool printlist_Ask(PLAT_WINDOW owner, PRINTLIST_TARGET* out);
// The listing's outcome: once it was written, the dialog starts in its folder next time.
void printlist_Written(const PRINTLIST_TARGET& target, LISTING_RESULT result);
