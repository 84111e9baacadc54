// printlist.h -- the save dialog in front of a text listing: the text file the user picks and
// the local time the listing is stamped with.
#pragma once

#include <ctime>

#include "mission/listings.h"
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
// current local time. Writing the listing is the caller's.
bool printlist_Ask(PLAT_WINDOW owner, PRINTLIST_TARGET* out);
// Tells the user that the listing could not be written to path, with the system's reason
// (save_LastError): the error box of a failed save, owned by owner, whose dialog stays open.
void printlist_ReportFailure(PLAT_WINDOW owner, const char* path);

// A listing of a whole page (listing_WriteGroups ...).
using PRINTLIST_WRITER = LISTING_RESULT (*)(const MISSION& page, const char* path,
                                            const std::tm& time);
// Asks for the file (printlist_Ask), writes the listing of page with write, reports a file that
// could not be written (printlist_ReportFailure) and keeps the folder of one that was written.
void printlist_Print(PLAT_WINDOW owner, const MISSION& page, PRINTLIST_WRITER write);
// The listing's outcome: once it was written, the dialog starts in its folder next time.
void printlist_Written(const PRINTLIST_TARGET& target, LISTING_RESULT result);
