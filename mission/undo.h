// undo.h -- the edit door's bookkeeping: one undo history per page, whose steps keep before and
// after copies of only the parts (and within them only the elements or cells) an edit changed;
// Undo and Redo; merging of key nudges; the memory bound; the change bits; and the
// unsaved-changes state that follows from where the page stands in its history.
//
// Every function of the mission layer that changes a page opens a step (mission/door.h, private
// to the mission layer) naming the parts it may touch, and closes it. Steps nest: only the
// outermost one is recorded (its name wins). A step in which nothing changed is not kept. Code
// above the mission layer groups door calls into one step with a session.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mission/mission.h"

// ==== settings ====

constexpr size_t UNDO_MEMORY_LIMIT = size_t{64} << 20;  // bytes of steps kept per page
constexpr int UNDO_LABEL_SIZE = 64;                     // a step's name, NUL included

// What a step did; names it in the Edit menu ("Undo Move 12 items").
enum UNDO_KIND : int {
  UNDO_MOVE,             // "Move %d items"
  UNDO_NUDGE,            // "Nudge %d items"; consecutive nudges of one selection merge
  UNDO_ROTATE,           // "Rotate %d items"
  UNDO_INSERT,           // "Insert item"
  UNDO_DELETE,           // "Delete %d items"
  UNDO_CUT,              // "Cut %d items"
  UNDO_PASTE,            // "Paste %d items"
  UNDO_NUMERIC_COPY,     // "Copy %d items"
  UNDO_WRAP,             // "Wrap objects"
  UNDO_ITEM_ATTRIBUTES,  // "Item attributes"
  UNDO_GENERAL_INFO,     // "General information"
  UNDO_BRIEFING,         // "Briefing"
  UNDO_EVENTS,           // "Events"
  UNDO_WAYPOINTS,        // "Waypoint lists"
  UNDO_GROUPS,           // "Groups"
  UNDO_AREA_TRIGGERS,    // "Area triggers"
  UNDO_LAYER_NAMES,      // "Layer names"
  UNDO_WAV_LISTS,        // "Wav lists"
  UNDO_WAYPOINT_NAMES,   // "Player waypoint names"
  UNDO_PAINT,            // "Paint characters"
  UNDO_RECOVER,          // "Recover unsaved work": the recovered page over its file as saved
  UNDO_EXPORT_SORT,      // "Sort items for export"
  UNDO_DUPLICATE,        // "Duplicate %d items"
  UNDO_SCRIPT,           // "Script %s" with the script's name; a session of any parts
  UNDO_KIND_COUNT
};

// ==== the history ====

// Gives page an undo history bounded by memory_limit bytes (the program's two pages get one at
// start-up); the page's present state counts as saved. Records without one record no steps.
void undo_Enable(PAGE_REF page, size_t memory_limit = UNDO_MEMORY_LIMIT);
// Forgets every step; the present state counts as saved and as backed up (a page just opened or
// made new starts a fresh history). Raises every document part in page.changes.
void undo_Reset(PAGE_REF page);

// ==== steps ====

// Opens a session of kind on page (the shell's step around an editor's dialog): the door
// functions called until undo_EndSession join it as one step, named by kind and count (the parts
// it may touch follow from kind: a record editor's records, else the items and the selection).
// Sessions nest with the mission layer's own steps. subject, when given, is the text a name with
// "%s" shows (the script's name of UNDO_SCRIPT), cut to UNDO_LABEL_SIZE - 1 characters.
void undo_BeginSession(PAGE_REF page, UNDO_KIND kind, int count = 0,
                       const char* subject = nullptr);
// Closes the session opened last: as the close of any step, the outermost one keeps the step
// when anything changed, with the derived tables rebuilt and the changed parts raised.
void undo_EndSession(PAGE_REF page);
// Closes the session opened last and, when it is the outermost, puts back every part it changed
// and keeps no step (a script that failed): the page is as it was when the session opened. The
// redo steps are gone as after any change.
void undo_CancelSession(PAGE_REF page);

// True when there is a step to undo (redo).
bool undo_CanUndo(const MISSION& page);
bool undo_CanRedo(const MISSION& page);
// Undoes (redoes) one step: its parts go back to (forward to) their copies, a changed terrain is
// loaded again, the derived tables are rebuilt and the parts raised in page.changes. False when
// there is nothing to undo (redo) or a step is open.
bool undo_Undo(PAGE_REF page);
bool undo_Redo(PAGE_REF page);
// The name of the step Undo (Redo) would take back (do again), or "" when none.
const char* undo_UndoName(const MISSION& page);
const char* undo_RedoName(const MISSION& page);
// Steps kept (done and undone), the steps done of them, and the bytes they hold.
int undo_StepCount(const MISSION& page);
int undo_DoneCount(const MISSION& page);
size_t undo_Bytes(const MISSION& page);

// ==== unsaved changes ====

// True when the page differs from its file (or from empty, for a new mission): a step since the
// state last saved, opened or cleared. Painting the character map does not count (it has its own
// changed mark, char_map_modified).
bool undo_IsModified(const MISSION& page);
// The present state counts as saved (after a successful Save).
void undo_MarkSaved(PAGE_REF page);
// True when the page changed since undo_MarkBackedUp (or since it was enabled).
bool undo_ChangedSinceBackup(const MISSION& page);
void undo_MarkBackedUp(PAGE_REF page);

// ==== the state's identity ====

// A number that changes with every change of the page's document: a step kept, an undo, a redo,
// a fresh history (the recovery journal records a page when it moved). 0 for a record without
// a history.
uint64_t undo_StateSerial(const MISSION& page);
// True while a step is open (a drag, a paint stroke or an editor's session is under way).
bool undo_IsStepOpen(const MISSION& page);

// ==== change bits ====

// The MIS_PART and MIS_CHANGE bits raised since the last call; clears them.
uint32_t undo_DrainChanges(PAGE_REF page);

// ==== scoped sessions ====

// A session for the life of the scope: undo_BeginSession at the start, undo_EndSession at the end.
struct UNDO_SESSION {
  PAGE_REF page;
  UNDO_SESSION(PAGE_REF p, UNDO_KIND kind, int count = 0) : page(p) {
    undo_BeginSession(page, kind, count);
  }
  ~UNDO_SESSION() { undo_EndSession(page); }
  UNDO_SESSION(const UNDO_SESSION&) = delete;
  UNDO_SESSION& operator=(const UNDO_SESSION&) = delete;
};
