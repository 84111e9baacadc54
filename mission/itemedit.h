// itemedit.h -- the operations that select, insert, copy, cut, paste, delete, hide, move,
// rotate and wrap the placed items of a page, and the blink group statistics. The dialogs and
// mouse tools above only gather their input and call these.
//
// The mission layer knows nothing of the map view: operations that need it take the view's
// functions as parameters (view_IsItemVisible, view_WorldToScreen, view_GroundHeight of the map
// view have exactly these shapes).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "mission/mission.h"

// ==== view functions supplied by the caller ====

// The map view's visibility test of an item of page.
using EDIT_VISIBLE_FN = bool (*)(const MISSION& page, const MIS_ITEM& item);
// Pixel of a world point of the last picture; true when it lies inside the map image.
using EDIT_PROJECT_FN = bool (*)(int32_t x, int32_t y, int* sx, int* sy);
// Ground height in world units at (x, y) of the page's terrain.
using EDIT_GROUND_FN = int32_t (*)(const MISSION& page, int32_t x, int32_t y);
// Told about each item a rubber band selects (true) or deselects (false), so the caller can
// draw it at once in its new colour.
using EDIT_MARK_FN = std::function<void(int index, bool selected)>;

// ==== selection ====

// Appends index unless it is already selected; true when it was added. Nothing when index is
// not an item of the page.
bool sel_Add(PAGE_REF page, int index);
// Removes index, keeping the order of the rest; true when it was selected.
bool sel_Remove(PAGE_REF page, int index);
// Removes index when selected, otherwise appends it; true when it is now selected.
bool sel_Toggle(PAGE_REF page, int index);
// Empties the selection.
void sel_Clear(PAGE_REF page);
// True when index is in the selection (one look, whatever the selection's size).
bool sel_Contains(const MISSION& page, int index);
// Keeps the entries that name an item of the page, each once at its first place, and sets the
// selected flags from them: for code that wrote the list whole (undo and redo).
void sel_Rebuild(PAGE_REF page);
// The smallest box holding the positions of the selected items; false (nothing set) when none
// is selected.
bool sel_Bounds(const MISSION& page, int32_t* min_x, int32_t* min_y, int32_t* max_x,
                int32_t* max_y);
// The last selected item (the anchor), or -1 when nothing is selected.
int sel_Anchor(const MISSION& page);

// Radius of a click pick: squared pixel distances below this win.
constexpr int64_t SEL_PICK_RADIUS_SQUARED = 65536;
// The visible item whose pixel lies nearest to (sx, sy) and within 256 pixels (lower index on
// equal distances); items projected outside the map image are skipped. -1 when none.
int sel_PickNearest(const MISSION& page, int sx, int sy, EDIT_VISIBLE_FN visible,
                    EDIT_PROJECT_FN project);
// Every visible item whose pixel lies in the rectangle (inclusive, corners in any order) is
// added (add true) or removed (add false), in index order; mark, when given, hears of each.
void sel_Rectangle(PAGE_REF page, int x0, int y0, int x1, int y1, bool add, EDIT_VISIBLE_FN visible,
                   EDIT_PROJECT_FN project, const EDIT_MARK_FN& mark = nullptr);
// Adds every visible item of the anchor's type_id; nothing when the selection is empty.
void sel_SameType(PAGE_REF page, EDIT_VISIBLE_FN visible);
// Adds every visible item in index order (the last one becomes the anchor): Select All.
void sel_All(PAGE_REF page, EDIT_VISIBLE_FN visible);
// Adds every visible item whose blink_group_a or blink_group_b equals n; nothing when n is 0.
void sel_BlinkGroup(PAGE_REF page, int n, EDIT_VISIBLE_FN visible);

// ==== inserting ====

// Appends a new item of type_id at (x, y, z) with the insert defaults (numbered, the page's
// default layer, kind and team from the catalogue). The index, or -1 when the page is full
// (nothing changes). The selection is not changed.
int edit_InsertItem(PAGE_REF page, int type_id, int x, int y, int z);
// Inserts the catalogue type named name (a random numbered variant when it has any) at
// (x, y, z), with a random facing 0 ... 359 when random_facing is set. The index, or -1 when
// the page is full or the catalogue is empty. (The insert tool snaps the point, runs the insert
// dialog, then calls this, loads the new models and renders.)
int edit_InsertByName(PAGE_REF page, const char* name, int x, int y, int z, bool random_facing);

// ==== copy, cut, paste, delete ====

// Clears destination's selection, then appends a copy of each item selected in source (in
// selection order), moved by (dx, dy, dz), unhidden, renumbered for destination and selected
// there. Items that do not fit are skipped silently. Returns the number copied. destination
// and source must be different records (the same record copies nothing).
int edit_CopyItems(PAGE_REF destination, const MISSION& source, int dx, int dy, int dz);
// Clears the clipboard and copies the selection into it relative to the anchor; nothing when
// the selection is empty. The clipboard also keeps the page's waypoint list, group and area
// trigger records and, unselected, the markers of every waypoint list a copied item follows,
// for a paste into the other page (edit_Paste).
void edit_Copy(PAGE_REF page);
// Copy, then delete the selection.
void edit_Cut(PAGE_REF page);
// A waypoint list, group or area trigger that a paste brought along under another number than
// its own, because the target page had that number in use.
enum PASTE_REF_KIND : int { PASTE_REF_LIST = 0, PASTE_REF_GROUP = 1, PASTE_REF_AREATRIG = 2 };
struct PASTE_RENUMBER {
  int kind;  // PASTE_REF_KIND
  int from, to;
};
// Copies the clipboard's items into page at (x, y, z); they become the page's selection, as one
// step. Pasted into another page than the one copied from (or into that one after a clear, an
// open or a recovery made it hold another mission), the items bring along what they refer to: the waypoint lists (their records and their markers), groups and area triggers (their
// records) that the page does not use, under their own numbers, or under the first free number
// when the page uses theirs (told in renumbered, when given; a group never takes the players'
// groups 1 and 2); with no number free they keep theirs. Returns the number of selected clipboard items pasted.
int edit_Paste(PAGE_REF page, int x, int y, int z,
               std::vector<PASTE_RENUMBER>* renumbered = nullptr);
// Removes every selected item (later items move down) and clears the selection. References
// held elsewhere (events, commanders) are not adjusted.
void edit_Delete(PAGE_REF page);

// ==== hide ====

void edit_HideSelected(PAGE_REF page);    // hidden = 1 for the selected items
void edit_HideUnselected(PAGE_REF page);  // hidden = 1 for all, then 0 for the selected
void edit_UnhideAll(PAGE_REF page);       // hidden = 0 for all

// ==== moving ====

// Moves the selected items by (dx, dy). With absolute_height set each keeps its absolute height
// (z changes by the ground's difference, dz unused), otherwise z += dz. ground none reads as
// flat ground.
void edit_MoveSelection(PAGE_REF page, int dx, int dy, int dz, EDIT_GROUND_FN ground,
                        bool absolute_height);
// The arrow keys: x += dx, y += dy for the selected items; no snapping, no height change.
void edit_NudgeSelection(PAGE_REF page, int dx, int dy);
// The numeric move dialog's Move: edit_MoveSelection. Nothing when the selection is empty.
void edit_NumericMove(PAGE_REF page, int dx, int dy, int dz, EDIT_GROUND_FN ground,
                      bool absolute_height);
// The numeric move dialog's Copy: the selected items are copied (through the scratch page),
// moved by (dx, dy, dz) whatever the height mode, appended and selected. Returns the number
// copied; nothing when the selection is empty.
int edit_NumericCopy(PAGE_REF page, int dx, int dy, int dz);
// Duplicate: the selected items are copied (through the scratch page) moved by (dx, dy, 0),
// appended and selected, as one step "Duplicate %d items". Returns the number copied; nothing
// when the selection is empty.
int edit_Duplicate(PAGE_REF page, int dx, int dy);
// Folds every item's x and y into 0 ... 262,143 (one terrain repeat); z unchanged.
void edit_WrapPositions(PAGE_REF page);

// ==== blink groups ====

constexpr int EDIT_BLINK_GROUPS = 127;  // counted numbers 1 ... 126 (index 0 stays 0)
// counts[n] = items with blink_group_a == n plus items with blink_group_b == n, n 1 ... 126.
void edit_BlinkGroupCounts(const MISSION& page, std::span<int, EDIT_BLINK_GROUPS> counts);
// The statistics text: "Blink Group %d:  %d" and CR LF for every group with a count, in
// increasing order; empty when no item belongs to a group. The caller appends it to the
// message log and opens the log window.
std::string edit_BlinkGroupStats(const MISSION& page);

// ==== group rotate ====

constexpr double ROTATE_RADIANS_PER_DEGREE = 0.017453;
constexpr int ROTATE_STEP_SMALL = 1;   // "<" and ">"
constexpr int ROTATE_STEP_LARGE = 30;  // "<<" and ">>"

// One selected item: its offset from the centroid and its facing when the dialog opened.
struct ROTATE_ENTRY {
  int32_t offset_x;
  int32_t offset_y;
  int32_t facing;
};

// The group rotate working list, from opening to closing of the dialog.
struct ROTATE_STATE {
  std::vector<ROTATE_ENTRY> entries;  // one per selected item, in selection order
  int32_t center_x;
  int32_t center_y;
  int amount;  // current rotation in degrees, -359 ... 359
};

// Builds the working list from the page's selection (centroid by integer division toward
// zero, amount 0). False when its memory cannot be had (state left empty) or nothing is
// selected.
bool rotate_Begin(const MISSION& page, ROTATE_STATE* state);
// (amount + step) % 360 with the sign of the dividend (-1 stays -1).
int rotate_Step(int amount, int step);
// A typed amount % 360 with the sign of the dividend.
int rotate_Normalize(int typed);
// Sets state's amount and puts every entry's item (the item at the same position of the
// selection) at centroid + the offset turned by amount degrees clockwise, facing = stored
// facing + amount (% 360, sign of the dividend). Rotating by 0 restores the opening state.
void rotate_Apply(PAGE_REF page, ROTATE_STATE* state, int amount);
