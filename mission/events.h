// events.h -- the operations on a page's events: new, delete and insert (with the repair of the
// event-class triggers that name events by index), an event's own fields, and its triggers and
// actions. Each is an undo step of its own ("Events"), so it nests in an editor session's step.
#pragma once

#include "mission/mission.h"

constexpr int EVENTS_NAME_MAX = 59;  // characters of an event name typed or made

// Each does nothing when an index is out of range or the array is at its capacity.

// Appends a cleared event named by ("Triggers", "EVENT_NUM") with its index; returns the index,
// -1 when the page already holds MIS_MAX_EVENTS events.
int events_New(PAGE_REF page);
// Removes event index; event-class triggers of the other events that named it are deleted,
// those naming a later event follow it down by one.
void events_Delete(PAGE_REF page, int index);
// Puts a copy of event at index (0 <= index < event_count) in front of the event there;
// event-class triggers naming index or later (the copy's included) follow up by one.
void events_Insert(PAGE_REF page, int index, const MIS_EVENT& event);
// Stores the name (cut to EVENTS_NAME_MAX characters), attrib, reset_value and delay_value of
// fields into event index; its triggers and actions stay.
void events_Store(PAGE_REF page, int index, const MIS_EVENT& fields);

// Replaces trigger position of an event (0 <= position < trigger_count), or appends trigger at
// position == trigger_count below MIS_MAX_TRIGGERS.
void events_SetTrigger(PAGE_REF page, int event, int position, const MIS_TRIGGER& trigger);
// Removes trigger position of an event; the freed last slot is cleared.
void events_DeleteTrigger(PAGE_REF page, int event, int position);
// Puts a copy of trigger at position (0 <= position <= trigger_count < MIS_MAX_TRIGGERS).
void events_InsertTrigger(PAGE_REF page, int event, int position, const MIS_TRIGGER& trigger);

// As the trigger operations, for the actions (MIS_MAX_ACTIONS).
void events_SetAction(PAGE_REF page, int event, int position, const MIS_ACTION& action);
void events_DeleteAction(PAGE_REF page, int event, int position);
void events_InsertAction(PAGE_REF page, int event, int position, const MIS_ACTION& action);
