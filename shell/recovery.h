// recovery.h -- nothing lost: each page's unsaved work recorded within about a second in the
// recovery journal (missionfiles/journal.h) and offered back when the editor starts or opens a
// file after an editor stopped without saving; the pages' files watched for changes made behind
// the editor's back; and the ten-minute backups, kept under the user's state folder.
#pragma once

#include <string>

#include "platform/platform.h"

// ==== settings ====

constexpr int RECOVERY_TIMER = 2;           // timer id on the main window
constexpr int RECOVERY_PERIOD_MS = 1000;    // a change is recorded within this much
constexpr int RECOVERY_BACKUP_GENERATIONS = 3;  // backups kept per file (or untitled page)
constexpr int RECOVERY_UNTITLED_SESSIONS = 8;   // editor runs whose untitled backups are kept

// Controls of the "RECOVERY" dialog (the records found at a start without a file).
constexpr int RECOVERY_ID_LABEL = 1301;
constexpr int RECOVERY_ID_LIST = 1302;
constexpr int RECOVERY_ID_RECOVER = 1303;
constexpr int RECOVERY_ID_DISCARD = 1304;

// ==== the journal ====

// Opens the journal and starts its timer on main; when it cannot be opened, says once (in the
// message log) that recovery is off and why, and the editor works on.
void recovery_Start(PLAT_WINDOW main);
// A normal quit: the pages' records go and the journal stops.
void recovery_Stop();
// The timer's tick: hands every page that changed since its last record to the journal (not
// while a step is open), removes the record of a page with nothing unsaved, says once when a
// record could not be written, and watches the pages' files.
void recovery_OnTimer();
// The record part of the tick at once, then waits for the journal's writer (tests, handover).
void recovery_RecordNow();
// Why recovery is off ("" while it works).
const std::string& recovery_OffReason();

// ==== the pages' files ====

// After Open or Clear of page_index: the page's file is remembered as it is now on disk and the
// page's record goes.
void recovery_PageReplaced(int page_index);
// After a save of page_index: the same.
void recovery_PageSaved(int page_index);
// Before Save writes page_index over its own file: when the file changed on disk since it was
// opened or last saved, asks whether to overwrite it. False: do not write.
bool recovery_ConfirmOverwrite(PLAT_WINDOW owner, int page_index);
// Looks at the pages' files now: a file changed or removed behind the editor's back is said
// once, and a changed one is offered for reloading (the watch of the tick, when nothing else is
// under way).
void recovery_CheckFiles(PLAT_WINDOW owner);

// ==== getting work back ====

// After page_index was opened from its file: a record of unsaved work on that file left by an
// editor that stopped is offered (Yes, the default, recovers it as one undo step over the file as
// saved; No and Escape discard it). True when work was recovered.
bool recovery_OfferForFile(PLAT_WINDOW owner, int page_index);
// At a start without a file: every record left by editors that stopped, in a list with Recover
// and Discard for each.
void recovery_OfferAll(PLAT_WINDOW owner);

// ==== backups ====

// The ten-minute tick: each page holding items that changed since its last backup is written to
// its newest backup generation under $XDG_STATE_HOME/missioned/backups (the older generations
// move down one); a failed backup is said once. Untitled pages' backups are named after this
// editor's session, so that every run would add its own: after an untitled page's backup only
// those of the RECOVERY_UNTITLED_SESSIONS sessions that backed up last stay (this one among
// them).
void recovery_Backup();
// The backup file of page_index, generation 1 (newest) ... RECOVERY_BACKUP_GENERATIONS: named
// after the page's file (and a short hash of its folder) or, untitled, in the folder "untitled"
// after the page and this editor's session.
std::string recovery_BackupPath(int page_index, int generation);
