// records.cpp -- the record changes: each finds its field, opens the step of its kind and
// writes it.
#include "mission/records.h"

#include <span>

#include "foundation/format.h"
#include "gamedata/items.h"
#include "mission/door.h"

namespace {

// The step a change of kind opens and the part it names.
struct KIND_STEP {
  UNDO_KIND undo;
  uint32_t part;
  // Exclusive upper bound for a record number: with a count of 8, the numbers 0 to 7 pass
  // ValidRecord.
  int count;  // records of the kind
};

// Rows stand in the order of RECORD_KIND because the kind itself is the index: RECORD_LAYERS is 3
// and picks the UNDO_LAYER_NAMES row. A kind added or moved in the enum needs its row at the same
// place here.
constexpr KIND_STEP kSteps[] = {
    {UNDO_WAYPOINTS, MIS_PART_WAYPOINTS, MIS_MAX_WAYPOINTS},
    {UNDO_GROUPS, MIS_PART_GROUPS, MIS_MAX_GROUPS},
    {UNDO_AREA_TRIGGERS, MIS_PART_AREATRIGS, MIS_MAX_AREATRIGS},
    {UNDO_LAYER_NAMES, MIS_PART_LAYERS, MIS_MAX_LAYERS},
    {UNDO_WAV_LISTS, MIS_PART_WAVLISTS, MIS_MAX_WAVLISTS},
};

bool ValidRecord(RECORD_KIND kind, int n) {
  // The kind is tested before it indexes kSteps, so a value outside the enum never reads past the
  // table.
  return kind >= RECORD_WAYPOINTS && kind <= RECORD_WAV_LISTS && n >= 0 && n < kSteps[kind].count;
}

// The description array of record n (n valid).
template <typename PAGE>
auto& DescriptionOf(PAGE& page, RECORD_KIND kind, int n) {
  // Returning the array by reference keeps its length for the span in StoreText. The deduced
  // return type also requires the descriptions of all kinds to have the same array type.
  switch (kind) {
    case RECORD_WAYPOINTS: return page.waypoints[n].description;
    case RECORD_GROUPS: return page.groups[n].description;
    case RECORD_AREA_TRIGGERS: return page.area_triggers[n].description;
    case RECORD_LAYERS: return page.layers[n].description;
    default: return page.wav_lists[n].description;
  }
}

// The colour of record n, or none when the kind has no colour (n valid).
int* ColorOf(MISSION& page, RECORD_KIND kind, int n) {
  switch (kind) {
    case RECORD_WAYPOINTS: return &page.waypoints[n].color;
    case RECORD_GROUPS: return &page.groups[n].color;
    case RECORD_AREA_TRIGGERS: return &page.area_triggers[n].color;
    case RECORD_LAYERS: return &page.layers[n].color;
    default: return nullptr;
  }
}

// The attrib of record n, or none when the kind has no attrib (n valid).
int* AttribOf(MISSION& page, RECORD_KIND kind, int n) {
  switch (kind) {
    case RECORD_WAYPOINTS: return &page.waypoints[n].attrib;
    case RECORD_GROUPS: return &page.groups[n].attrib;
    case RECORD_AREA_TRIGGERS: return &page.area_triggers[n].attrib;
    default: return nullptr;
  }
}

bool StoreText(MISSION& page, RECORD_KIND kind, std::span<char> field, std::string_view text) {
  // The step is constructed before the write and lives until the return, so the write falls inside
  // it.
  UNDO_SCOPE step(page, kSteps[kind].undo, kSteps[kind].part);
  str_Copy(field, text);
  return true;
}

bool StoreInt(MISSION& page, RECORD_KIND kind, int* field, int value) {
  // Tested before the step is constructed, so a kind without the field opens none.
  if (!field) return false;
  UNDO_SCOPE step(page, kSteps[kind].undo, kSteps[kind].part);
  *field = value;
  return true;
}

}  // namespace

const char* records_Description(const MISSION& page, RECORD_KIND kind, int n) {
  // The pointer leads into page itself, so a later change of the description shows through it.
  return ValidRecord(kind, n) ? DescriptionOf(page, kind, n) : "";
}

int records_ItemCount(const MISSION& page, RECORD_KIND kind, int n) {
  if (!ValidRecord(kind, n)) return 0;
  int count = 0;
  // The second bound keeps the loop inside the array when item_count is too large.
  for (int i = 0; i < page.item_count && i < MIS_MAX_ITEMS; ++i) {
    const MIS_ITEM& it = page.items[i];
    // Each match adds 1, and at most one test can hold per item since kind is fixed. For area
    // triggers, wpnumber counts only on marker items.
    count += (kind == RECORD_WAYPOINTS && it.waypoint_id == n) ||
             (kind == RECORD_GROUPS && it.group_id == n) ||
             (kind == RECORD_AREA_TRIGGERS && it.type_id == ITEM_TYPE_AREA_TRIGGER_MARKER &&
              it.wpnumber == n) ||
             (kind == RECORD_LAYERS && it.layer == n);
  }
  return count;
}

bool records_IsUsed(const MISSION& page, RECORD_KIND kind, int n) {
  if (!ValidRecord(kind, n)) return false;
  // Wav lists branch off here because their item count is always 0 and a file name alone makes one
  // used.
  if (kind == RECORD_WAV_LISTS)
    return page.wav_lists[n].description[0] || page.wav_lists[n].file_name[0];
  // A colour or attrib alone does not make a record used.
  return records_ItemCount(page, kind, n) > 0 || *DescriptionOf(page, kind, n);
}

bool records_SetDescription(PAGE_REF page_ref, RECORD_KIND kind, int n, std::string_view text) {
  MISSION& page = door_Page(page_ref);
  // The && order matters: the field is looked up only once n is known to be valid.
  return ValidRecord(kind, n) && StoreText(page, kind, DescriptionOf(page, kind, n), text);
}

bool records_SetColor(PAGE_REF page_ref, RECORD_KIND kind, int n, int color) {
  MISSION& page = door_Page(page_ref);
  return ValidRecord(kind, n) && StoreInt(page, kind, ColorOf(page, kind, n), color);
}

bool records_SetAttrib(PAGE_REF page_ref, RECORD_KIND kind, int n, int attrib) {
  MISSION& page = door_Page(page_ref);
  // Layers and wav lists get a null field from AttribOf, so the result is false.
  return ValidRecord(kind, n) && StoreInt(page, kind, AttribOf(page, kind, n), attrib);
}

bool records_SetWavFile(PAGE_REF page_ref, int n, std::string_view file_name) {
  MISSION& page = door_Page(page_ref);
  return ValidRecord(RECORD_WAV_LISTS, n) &&
         StoreText(page, RECORD_WAV_LISTS, page.wav_lists[n].file_name, file_name);
}
