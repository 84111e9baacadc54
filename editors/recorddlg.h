// recorddlg.h -- the frame the record editors share (groups, area triggers, waypoint lists): a
// numbered list of records 1 ... count - 1 on the left, the current record's description and
// fields on the right. The current record is stored whenever the user leaves it, edits it or
// closes the dialog (there is no way to close without storing). While the frame fills or shows
// controls itself, the notifications that causes are not taken as the user's changes.
#pragma once

#include <cstdint>

#include "mission/records.h"
#include "platform/platform.h"

struct RECORDDLG;

// Every record dialog has these two controls below its own: the count of used and empty records
// and the button that shows the first empty one.
constexpr int RECORDDLG_ID_SLOTS = 4690;
constexpr int RECORDDLG_ID_FIRST_FREE = 4691;

// ==== what an editor adds to the frame ====

struct RECORDDLG_KIND {
  const char* template_name;  // the dialog template
  int list_id;                // list: one line per record, "%2i - %s"
  int description_id;         // edit: the current record's description
  RECORD_KIND record;         // whose descriptions the frame shows and stores
  int count;                  // records 1 ... count - 1 are listed
  int desc_max;               // characters of a changed description that are stored
  // Sets the captions; called before the frame fills the controls.
  void (*captions)(PLAT_WINDOW dlg);
  // Fills the editor's own lists and selectors after the record list; may be null.
  void (*fill)(PLAT_WINDOW dlg);
  // Shows record n in the editor's own controls after its description; may be null.
  void (*show)(PLAT_WINDOW dlg, const MISSION& page, int n);
  // Stores the editor's own controls into record n (through mission/records.h) after its
  // description; may be null.
  void (*store)(PLAT_WINDOW dlg, PAGE_REF page, int n);
  // Handles a command of the editor's own controls: 1 when it is one of them, else 0.
  intptr_t (*command)(PLAT_WINDOW dlg, RECORDDLG& d, int id, int notify);
};

// One opening of the dialog.
struct RECORDDLG {
  const RECORDDLG_KIND* kind = nullptr;
  PAGE_REF page;
  int current = 1;       // the record the controls show
  bool filling = false;  // the frame itself is changing controls
};

// ==== running it ====

// Runs the modal dialog of kind on page and returns its result (PLAT_IDOK, or PLAT_IDCANCEL
// when it was closed by Escape or the close box); either way the record shown is stored, and
// every change goes into page at once, each an undo step of the record kind (the caller's step
// around the session makes them one).
int recorddlg_Run(PLAT_WINDOW owner, const RECORDDLG_KIND& kind, PAGE_REF page);

// ==== for the editors' commands ====

// Stores the controls into the current record: a description the user left as it was shown is
// kept whole, a changed one is cut to kind.desc_max characters; then the editor's own fields.
void recorddlg_Store(PLAT_WINDOW dlg, RECORDDLG& d);
// Renders the map again, repaints the main window (when there is one) and the item pane when
// the selection or the selected items changed.
void recorddlg_RepaintMap(PAGE_REF page);
