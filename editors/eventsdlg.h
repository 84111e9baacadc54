// eventsdlg.h -- the events editor of the page (command 224 of the main window): the event list
// with each event's fields, its triggers and actions, the trigger and action dialogs, and the
// editor's clipboards shared by both pages. The changes go through mission/events.h.
#pragma once

#include "mission/events.h"
#include "mission/eventvocab.h"
#include "mission/mission.h"
#include "platform/platform.h"

// ==== control ids of the templates ====

// "EDITEVENTS"
enum EVENTS_ID : int {
  EVENTS_ID_LIST = 4200,  // the events, then the "new event" line
  EVENTS_ID_NAME_LABEL = 1190,
  EVENTS_ID_NAME = 4201,
  EVENTS_ID_PRE_MISSION = 4212,   // check box, EVENT_PRE_MISSION
  EVENTS_ID_POST_MISSION = 4213,  // check box, EVENT_POST_MISSION
  EVENTS_ID_RESET = 4203,         // check box, EVENT_RESET
  EVENTS_ID_RESET_VALUE = 4204,
  EVENTS_ID_DELAY_LABEL = 1191,
  EVENTS_ID_DELAY_VALUE = 4202,
  EVENTS_ID_TRIGGER_GROUP = 1000,
  EVENTS_ID_TRIGGERS = 4205,  // the triggers, then the "new trigger" line
  EVENTS_ID_TRIGGER_DELETE = 4210,
  EVENTS_ID_TRIGGER_COPY = 4216,
  EVENTS_ID_TRIGGER_PASTE = 4217,
  EVENTS_ID_ACTION_GROUP = 1192,
  EVENTS_ID_ACTIONS = 4206,  // the actions, then the "new action" line
  EVENTS_ID_ACTION_DELETE = 4211,
  EVENTS_ID_ACTION_COPY = 4218,
  EVENTS_ID_ACTION_PASTE = 4219,
  EVENTS_ID_EVENT_DELETE = 4207,
  EVENTS_ID_EVENT_COPY = 4214,
  EVENTS_ID_EVENT_PASTE = 4215,
  EVENTS_ID_PRINT_EVENT = 4208,
  EVENTS_ID_PRINT_ALL = 4209,
  EVENTS_ID_SLOTS = 4220,       // events used and slots empty, the first empty
  EVENTS_ID_FIRST_FREE = 4221,  // First Empty: makes the next event, as the "new event" line does
};

// "EVENTTRIGGERS"
enum EVTRIG_ID : int {
  EVTRIG_ID_CLASS_LABEL = 1196,
  EVTRIG_ID_CLASS = 4300,
  EVTRIG_ID_CONDITION_LABEL = 1197,
  EVTRIG_ID_CONDITION = 4301,
  EVTRIG_ID_IF_LABEL = 1195,
  EVTRIG_ID_TRUE = 4302,  // radio: TRIGGER_NOT clear
  EVTRIG_ID_FALSE = 4303,
  EVTRIG_ID_VARIABLES = 1198,
  EVTRIG_ID_VAR_LABEL_1 = 4304,  // ... + 3
  EVTRIG_ID_VAR_1 = 4308,        // selectors, ... + 3
  EVTRIG_ID_LOGIC = 1199,
  EVTRIG_ID_AND = 4312,  // radio
  EVTRIG_ID_OR = 4313,
  EVTRIG_ID_XOR = 4314,
};

// "EVENTACTIONS"
enum EVACT_ID : int {
  EVACT_ID_TYPE_LABEL = 4410,
  EVACT_ID_TYPE = 4400,
  EVACT_ID_SUBTYPE_LABEL = 4411,
  EVACT_ID_SUBTYPE = 4409,
  EVACT_ID_VARIABLES = 4412,
  EVACT_ID_VAR_LABEL_1 = 4401,  // ... + 3
  EVACT_ID_VAR_1 = 4405,        // selectors, ... + 3
};

// ==== event fields ====

// Bits of MIS_EVENT::attrib that the editor shows; the others are kept as they are.
enum EVENT_ATTRIB : int {
  EVENT_RESET = 1,
  EVENT_PRE_MISSION = 2,
  EVENT_POST_MISSION = 4,
};

constexpr int EVENTS_NUMBER_CHARS = 11;     // characters of the delay and reset edit texts
constexpr int EVENTS_EVENT_LINE_MAX = 127;  // characters of an event list line
constexpr int EVENTS_PART_LINE_MAX = 303;   // characters of a trigger or action list line

// ==== editor state ====

// Kept for the whole run and shared by both pages. The clipboards start empty and are never
// emptied by the editor.
struct EVENTS_STATE {
  int current = -1;  // the event whose fields the dialog shows; -1 when none
  MIS_EVENT event_clip{};
  bool event_filled = false;
  MIS_TRIGGER trigger_clip{};
  bool trigger_filled = false;
  MIS_ACTION action_clip{};
  bool action_filled = false;
};

// The program's events editor state (tests may reset it by assigning EVENTS_STATE{}).
EVENTS_STATE& eventsdlg_State();

// ==== pick lists ====

// Empties selector id of window and adds the entries of the list (event_PickEntries) with their
// stored values.
void eventsdlg_FillPickList(EVENT_PICK_LIST list, const MISSION& page, PLAT_WINDOW window, int id);

// ==== running it ====

// Runs the modal events editor on page and returns its result (PLAT_IDOK or PLAT_IDCANCEL);
// changes go straight into page and stay whatever the result, except that an event 0 the editor
// made on opening (the page had none) and nobody changed is taken back on PLAT_IDCANCEL. Below
// the event buttons it says how many events there are (used) and how many more the page can
// hold (empty), and the number the next one gets (the first empty); First Empty stores the shown
// event and makes and shows that next one, as choosing the "new event" line does.
int eventsdlg_Run(PLAT_WINDOW owner, PAGE_REF page);
// Runs the trigger dialog on slot (pick lists from page); slot changes only on PLAT_IDOK.
int eventsdlg_RunTrigger(PLAT_WINDOW owner, const MISSION& page, MIS_TRIGGER& slot);
// Runs the action dialog on slot; slot changes only on PLAT_IDOK.
int eventsdlg_RunAction(PLAT_WINDOW owner, const MISSION& page, MIS_ACTION& slot);
