// events.cpp -- the operations on a page's events.
//
// Counts are read clamped to the capacities, so a damaged count never indexes past an array. The
// records beyond a count are kept cleared: removals clear the freed last slot.
#include "mission/events.h"

#include <algorithm>
#include <string_view>

#include "foundation/format.h"
#include "foundation/texttable.h"
#include "mission/door.h"
#include "mission/eventvocab.h"

namespace {

int EventCount(const MISSION& page) { return std::clamp(page.event_count, 0, MIS_MAX_EVENTS); }
int TriggerCount(const MIS_EVENT& e) { return std::clamp(e.trigger_count, 0, MIS_MAX_TRIGGERS); }
bool IsEvent(const MISSION& page, int index) { return index >= 0 && index < EventCount(page); }

// Removes element position of items[0 .. count) by moving the later ones down and clearing the
// freed last slot; returns the new count.
template <typename T>
int RemoveAt(T* items, int count, int position) {
  for (int k = position; k + 1 < count; ++k) items[k] = items[k + 1];
  items[count - 1] = T{};
  return count - 1;
}

// Moves items[position .. count) up one place and copies item into position; returns the new
// count. The caller checks the capacity.
template <typename T>
int InsertAt(T* items, int count, int position, const T& item) {
  T copy = item;  // item may live inside items
  for (int k = count; k > position; --k) items[k] = items[k - 1];
  items[position] = copy;
  return count + 1;
}

bool IsEventTrigger(const MIS_TRIGGER& t) {
  return t.values[EVENT_VALUE_CLASS] == TRIGGER_CLASS_EVENT;
}

}  // namespace

// ==== events ====

int events_New(PAGE_REF page_ref) {
  MISSION& page = door_Page(page_ref);
  UNDO_SCOPE step(page, UNDO_EVENTS, MIS_PART_EVENTS);
  int index = EventCount(page);
  if (index >= MIS_MAX_EVENTS) return -1;
  MIS_EVENT& e = page.events[index];
  e = MIS_EVENT{};
  fmt_Format(std::span<char>(e.name, EVENTS_NAME_MAX + 1), text_Get("Triggers", "EVENT_NUM"),
             {index});
  page.event_count = index + 1;
  return index;
}

void events_Delete(PAGE_REF page_ref, int index) {
  MISSION& page = door_Page(page_ref);
  UNDO_SCOPE step(page, UNDO_EVENTS, MIS_PART_EVENTS);
  int count = EventCount(page);
  if (index < 0 || index >= count) return;
  page.event_count = RemoveAt(page.events, count, index);
  for (int n = 0; n < page.event_count; ++n) {
    MIS_EVENT& e = page.events[n];
    for (int j = 0; j < TriggerCount(e);) {
      MIS_TRIGGER& t = e.triggers[j];
      if (IsEventTrigger(t) && t.values[EVENT_VALUE_VAR1] == index) {
        events_DeleteTrigger(page, n, j);  // the next trigger moves here: examine it too
        continue;
      }
      if (IsEventTrigger(t) && t.values[EVENT_VALUE_VAR1] > index) --t.values[EVENT_VALUE_VAR1];
      ++j;
    }
  }
}

void events_Insert(PAGE_REF page_ref, int index, const MIS_EVENT& event) {
  MISSION& page = door_Page(page_ref);
  UNDO_SCOPE step(page, UNDO_EVENTS, MIS_PART_EVENTS);
  int count = EventCount(page);
  if (index < 0 || index >= count || count >= MIS_MAX_EVENTS) return;
  page.event_count = InsertAt(page.events, count, index, event);
  for (int n = 0; n < page.event_count; ++n) {
    MIS_EVENT& e = page.events[n];
    for (int j = 0; j < TriggerCount(e); ++j) {
      MIS_TRIGGER& t = e.triggers[j];
      if (IsEventTrigger(t) && t.values[EVENT_VALUE_VAR1] >= index) ++t.values[EVENT_VALUE_VAR1];
    }
  }
}

void events_Store(PAGE_REF page_ref, int index, const MIS_EVENT& fields) {
  MISSION& page = door_Page(page_ref);
  UNDO_SCOPE step(page, UNDO_EVENTS, MIS_PART_EVENTS);
  if (!IsEvent(page, index)) return;
  MIS_EVENT& e = page.events[index];
  str_Copy(std::span<char>(e.name, EVENTS_NAME_MAX + 1),
           std::string_view(fields.name, sizeof fields.name));
  e.attrib = fields.attrib;
  e.reset_value = fields.reset_value;
  e.delay_value = fields.delay_value;
}

// ==== triggers and actions ====

namespace {

// The triggers or the actions of an event: slots and count name the member array and its count
// in MIS_EVENT. Each opens its step and does nothing when the event or position is out of range
// or the slots are full.

template <typename T, size_t N>
void SetSlot(MISSION& page, int event, T (MIS_EVENT::*slots)[N], int MIS_EVENT::*count,
             int position, const T& item) {
  UNDO_SCOPE step(page, UNDO_EVENTS, MIS_PART_EVENTS);
  if (!IsEvent(page, event)) return;
  MIS_EVENT& e = page.events[event];
  int n = std::clamp(e.*count, 0, static_cast<int>(N));
  if (position < 0 || position > n || position >= static_cast<int>(N)) return;
  (e.*slots)[position] = item;
  if (position == n) e.*count = n + 1;
}

template <typename T, size_t N>
void DeleteSlot(MISSION& page, int event, T (MIS_EVENT::*slots)[N], int MIS_EVENT::*count,
                int position) {
  UNDO_SCOPE step(page, UNDO_EVENTS, MIS_PART_EVENTS);
  if (!IsEvent(page, event)) return;
  MIS_EVENT& e = page.events[event];
  int n = std::clamp(e.*count, 0, static_cast<int>(N));
  if (position < 0 || position >= n) return;
  e.*count = RemoveAt(e.*slots, n, position);
}

template <typename T, size_t N>
void InsertSlot(MISSION& page, int event, T (MIS_EVENT::*slots)[N], int MIS_EVENT::*count,
                int position, const T& item) {
  UNDO_SCOPE step(page, UNDO_EVENTS, MIS_PART_EVENTS);
  if (!IsEvent(page, event)) return;
  MIS_EVENT& e = page.events[event];
  int n = std::clamp(e.*count, 0, static_cast<int>(N));
  if (position < 0 || position > n || n >= static_cast<int>(N)) return;
  e.*count = InsertAt(e.*slots, n, position, item);
}

}  // namespace

void events_SetTrigger(PAGE_REF page_ref, int event, int position, const MIS_TRIGGER& trigger) {
  MISSION& page = door_Page(page_ref);
  SetSlot(page, event, &MIS_EVENT::triggers, &MIS_EVENT::trigger_count, position, trigger);
}

void events_DeleteTrigger(PAGE_REF page_ref, int event, int position) {
  MISSION& page = door_Page(page_ref);
  DeleteSlot(page, event, &MIS_EVENT::triggers, &MIS_EVENT::trigger_count, position);
}

void events_InsertTrigger(PAGE_REF page_ref, int event, int position, const MIS_TRIGGER& trigger) {
  MISSION& page = door_Page(page_ref);
  InsertSlot(page, event, &MIS_EVENT::triggers, &MIS_EVENT::trigger_count, position, trigger);
}

void events_SetAction(PAGE_REF page_ref, int event, int position, const MIS_ACTION& action) {
  MISSION& page = door_Page(page_ref);
  SetSlot(page, event, &MIS_EVENT::actions, &MIS_EVENT::action_count, position, action);
}

void events_DeleteAction(PAGE_REF page_ref, int event, int position) {
  MISSION& page = door_Page(page_ref);
  DeleteSlot(page, event, &MIS_EVENT::actions, &MIS_EVENT::action_count, position);
}

void events_InsertAction(PAGE_REF page_ref, int event, int position, const MIS_ACTION& action) {
  MISSION& page = door_Page(page_ref);
  InsertSlot(page, event, &MIS_EVENT::actions, &MIS_EVENT::action_count, position, action);
}
