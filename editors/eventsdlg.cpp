// eventsdlg.cpp -- the events editor "EDITEVENTS" with its trigger ("EVENTTRIGGERS") and action
// ("EVENTACTIONS") dialogs.
//
// Every change goes into the page at once, through the operations of mission/events.h; the
// shell makes one undo step of the whole session. "Store first" below means reading the shown
// fields (name, delay, reset, the three check boxes) back into the current event; it happens
// only while the current event is one of the page's events, so the records beyond the event
// count stay cleared. The trigger and action dialogs edit a copy of the slot, which is stored on
// OK. The current event index and the three clipboards live in one program-wide record, so a copy
// made on one page can be pasted on the other.
//
// The event fields, the trigger and action lists and their buttons are enabled only while the
// current event is one of the page's events: what is typed while none is current could not be
// stored. The editor opens with event 0's line selected, so the event it shows is the one
// commands act on. An event 0 the editor made on opening (the page had none) and that is left
// as made is taken back when the editor is left with Escape or the close box, so looking at the
// events of a page changes nothing.
//
// The count of events and free slots is redone after every command, so it follows the new
// event line, First Empty, Delete and Paste.
#include "editors/eventsdlg.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "editors/dlgtext.h"
#include "editors/printlist.h"
#include "foundation/format.h"
#include "foundation/texttable.h"
#include "mission/eventvocab.h"
#include "mission/listings.h"

namespace {

// Edits a page's events through one main dialog and two sub-dialogs for a single trigger or
// action. EditorProc routes each command to a helper, which as a rule stores the shown fields,
// changes the page and then redraws from the page. List rows equal record indices, and one extra
// row after the last record stands for a new one. The sub-dialogs rebuild their selectors from the
// vocabulary tables whenever the class or type changes, since that choice decides what the later
// selectors offer.
constexpr const char* SECTION = "Dialog Message";

// The current index is taken from the list selection, so it can be negative or equal to the event
// count; code that needs a real event tests it with IsEvent first.
EVENTS_STATE g_state;

// ---- counts, read defensively ----

int EventCount(const MISSION& page) { return std::clamp(page.event_count, 0, MIS_MAX_EVENTS); }
// Clamping keeps loops inside the fixed arrays even if a page holds a bad count: -3 reads as 0,
// and a count above the maximum reads as the maximum.
int TriggerCount(const MIS_EVENT& e) { return std::clamp(e.trigger_count, 0, MIS_MAX_TRIGGERS); }
int ActionCount(const MIS_EVENT& e) { return std::clamp(e.action_count, 0, MIS_MAX_ACTIONS); }
// The row for a new event is not an event: with 5 events, index 4 passes and index 5 fails.
bool IsEvent(const MISSION& page, int index) { return index >= 0 && index < EventCount(page); }

// strnlen stops at the end of the field, so a name that fills it without a terminator is still
// read within bounds. The view points into the record and must not outlive it or a change to it.
std::string_view NameOf(const MIS_EVENT& e) {
  return std::string_view(e.name, strnlen(e.name, sizeof e.name));
}

}  // namespace

EVENTS_STATE& eventsdlg_State() { return g_state; }

void eventsdlg_FillPickList(EVENT_PICK_LIST list, const MISSION& page, PLAT_WINDOW window, int id) {
  plat_SelectorClear(window, id);
  for (const EVENT_PICK_ENTRY& e : event_PickEntries(list, page))
    plat_SelectorAdd(window, id, e.text.c_str(), e.value);
}

// ==== trigger and action dialogs ====

namespace {

// The offers of code in a choice table; a code the table lacks gets the offers of the first
// entry, which is what its selector shows for it.
std::span<const int> OffersFor(std::span<const EVENT_CHOICE> table, int code) {
  for (const EVENT_CHOICE& c : table)
    if (c.code == code) return c.offers;
  // front() must not be called on an empty table, hence the empty span.
  return table.empty() ? std::span<const int>() : table.front().offers;
}

// Labels and variable selectors from slots; each selector with a pick list selects the stored
// variable value of the slot being edited.
void ShowSlots(PLAT_WINDOW dlg, const MISSION& page, const EVENT_VAR_SLOTS& slots,
               const int* values, int label_id, int selector_id) {
  for (int k = 0; k < EVENT_VAR_COUNT; ++k) {
    const EVENT_VAR_SLOT& s = slots.slots[k];
    plat_SetItemText(dlg, label_id + k, s.label);
    int id = selector_id + k;
    plat_SelectorClear(dlg, id);
    if (s.list != EVENT_PICK_NONE) {
      plat_EnableItem(dlg, id, 1);
      eventsdlg_FillPickList(s.list, page, dlg, id);
      plat_SelectorSelectValue(dlg, id, values[EVENT_VALUE_VAR1 + k]);
    } else {
      plat_EnableItem(dlg, id, 0);
    }
  }
}

void ReadSlots(PLAT_WINDOW dlg, int* values, int selector_id) {
  // Disabled selectors are read too, so an unused variable is overwritten with whatever value an
  // empty selector reports.
  for (int k = 0; k < EVENT_VAR_COUNT; ++k)
    values[EVENT_VALUE_VAR1 + k] = plat_SelectorValue(dlg, selector_id + k);
}

// The two working fields follow the selectors while the dialog is open. The slot is written only
// by TriggerStore, which is why cancelling leaves the caller's record unchanged.
struct TRIGGER_DLG {
  const MISSION* page;
  MIS_TRIGGER* slot;
  int trigger_class;  // the working class
  int condition;      // the working condition
};

// Fills the condition selector with the offers of the working class. keep_stored adds the
// working condition when a known class does not offer it, so that opening a stored trigger and
// pressing OK never changes it.
void FillConditions(PLAT_WINDOW dlg, const TRIGGER_DLG& t, bool keep_stored) {
  plat_SelectorClear(dlg, EVTRIG_ID_CONDITION);
  bool offered = false;
  for (int c : OffersFor(event_TriggerClassTable(), t.trigger_class)) {
    plat_SelectorAdd(dlg, EVTRIG_ID_CONDITION, event_ConditionName(t.trigger_class, c), c);
    // Notes whether the working condition was among the offers, so that it is not added a second
    // time below.
    offered = offered || c == t.condition;
  }
  // The class selector must already be filled and set. Its value equals the working class only if
  // the table lists that class; otherwise it shows something else and the stored condition would
  // not belong to it.
  bool known_class = plat_SelectorValue(dlg, EVTRIG_ID_CLASS) == t.trigger_class;
  if (keep_stored && known_class && !offered)
    plat_SelectorAdd(dlg, EVTRIG_ID_CONDITION, event_ConditionName(t.trigger_class, t.condition),
                     t.condition);
}

void TriggerSlots(PLAT_WINDOW dlg, const TRIGGER_DLG& t) {
  // The slots depend on the class and condition together, so this must run again after either one
  // changes.
  EVENT_VAR_SLOTS slots = event_TriggerSlots(t.trigger_class, t.condition);
  ShowSlots(dlg, *t.page, slots, t.slot->values, EVTRIG_ID_VAR_LABEL_1, EVTRIG_ID_VAR_1);
  plat_EnableItem(dlg, EVTRIG_ID_CONDITION, slots.subtype_enabled ? 1 : 0);
}

void TriggerInit(PLAT_WINDOW dlg, TRIGGER_DLG& t) {
  dlg_SetCaption(dlg, SECTION, "EVENT_TRIGGER");
  static constexpr DLG_CAPTION texts[] = {{EVTRIG_ID_CLASS_LABEL, "TRIGGER_TYPE"},
                                          {EVTRIG_ID_CONDITION_LABEL, "TRIGGER_CONDITION"},
                                          {EVTRIG_ID_IF_LABEL, "TRIGGER_IF"},
                                          {EVTRIG_ID_TRUE, "TRUE"},
                                          {EVTRIG_ID_FALSE, "FALSE"},
                                          {EVTRIG_ID_VARIABLES, "TRIGGER_VARIABLES"},
                                          {EVTRIG_ID_LOGIC, "LOGIC"},
                                          {EVTRIG_ID_AND, "AND"},
                                          {EVTRIG_ID_OR, "OR"},
                                          {EVTRIG_ID_XOR, "XOR"},
                                          {PLAT_ID_CANCEL, "CANCEL"},
                                          {PLAT_ID_OK, "OK"}};
  dlg_SetTexts(dlg, SECTION, texts);

  const int* v = t.slot->values;
  // The working fields are loaded first because the fills below read them: the class decides the
  // conditions, and both decide the variable slots.
  t.trigger_class = v[EVENT_VALUE_CLASS];
  t.condition = v[EVENT_VALUE_CONDITION];
  plat_SelectorClear(dlg, EVTRIG_ID_CLASS);
  for (const EVENT_CHOICE& c : event_TriggerClassTable())
    plat_SelectorAdd(dlg, EVTRIG_ID_CLASS, event_TriggerClassName(c.code), c.code);
  plat_SelectorSelectValue(dlg, EVTRIG_ID_CLASS, t.trigger_class);
  FillConditions(dlg, t, true);
  plat_SelectorSelectValue(dlg, EVTRIG_ID_CONDITION, t.condition);

  int logic = v[EVENT_VALUE_LOGIC];
  // TRIGGER_NOT inverts the trigger, so the bit selects the "false" button and its absence the
  // "true" button.
  plat_CheckRadioButton(dlg, EVTRIG_ID_TRUE, EVTRIG_ID_FALSE,
                        (logic & TRIGGER_NOT) ? EVTRIG_ID_FALSE : EVTRIG_ID_TRUE);
  TriggerSlots(dlg, t);
  // AND has no bit of its own and is shown when neither OR nor XOR is set. If both bits are set,
  // OR is shown, and OK then stores OR alone.
  int join = (logic & TRIGGER_OR)    ? EVTRIG_ID_OR
             : (logic & TRIGGER_XOR) ? EVTRIG_ID_XOR
                                     : EVTRIG_ID_AND;
  plat_CheckRadioButton(dlg, EVTRIG_ID_AND, EVTRIG_ID_XOR, join);
}

void TriggerStore(PLAT_WINDOW dlg, const TRIGGER_DLG& t) {
  int* v = t.slot->values;
  // The selectors are read rather than the working fields, so what is stored is what the dialog
  // shows.
  v[EVENT_VALUE_CLASS] = plat_SelectorValue(dlg, EVTRIG_ID_CLASS);
  v[EVENT_VALUE_CONDITION] = plat_SelectorValue(dlg, EVTRIG_ID_CONDITION);
  // Only the three bits shown in the dialog are cleared and set again; other bits of the stored
  // value survive.
  int logic = v[EVENT_VALUE_LOGIC] & ~(TRIGGER_NOT | TRIGGER_OR | TRIGGER_XOR);
  if (plat_IsItemChecked(dlg, EVTRIG_ID_FALSE)) logic |= TRIGGER_NOT;
  if (plat_IsItemChecked(dlg, EVTRIG_ID_OR)) logic |= TRIGGER_OR;
  if (plat_IsItemChecked(dlg, EVTRIG_ID_XOR)) logic |= TRIGGER_XOR;
  v[EVENT_VALUE_LOGIC] = logic;
  ReadSlots(dlg, v, EVTRIG_ID_VAR_1);
}

intptr_t TriggerProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t b, void* user) {
  TRIGGER_DLG& t = *static_cast<TRIGGER_DLG*>(user);
  if (msg == PLAT_MSG_INITDIALOG) {
    TriggerInit(dlg, t);
    return 1;
  }
  if (msg != PLAT_MSG_COMMAND) return 0;
  switch (a) {
    case EVTRIG_ID_CLASS: {
      if (b != PLAT_NOTIFY_SELCHANGE) return 0;
      int c = plat_SelectorValue(dlg, EVTRIG_ID_CLASS);
      // Choosing the same class again must not reset the condition to 0.
      if (c == t.trigger_class) return 1;
      t.trigger_class = c;
      // A condition code has meaning only within its class, so it restarts at 0 before the slots
      // are looked up for the new pair. The old condition is not carried over either:
      // FillConditions gets false.
      t.condition = 0;
      TriggerSlots(dlg, t);
      FillConditions(dlg, t, false);
      plat_SelectorSelectValue(dlg, EVTRIG_ID_CONDITION, 0);
      return 1;
    }
    case EVTRIG_ID_CONDITION: {
      if (b != PLAT_NOTIFY_SELCHANGE) return 0;
      int c = plat_SelectorValue(dlg, EVTRIG_ID_CONDITION);
      if (c == t.condition) return 1;
      // The condition list depends on the class alone, so only the variable slots are rebuilt.
      t.condition = c;
      TriggerSlots(dlg, t);
      return 1;
    }
    case PLAT_ID_OK:
      // The controls are read before the dialog is ended.
      TriggerStore(dlg, t);
      plat_EndDialog(dlg, PLAT_IDOK);
      return 1;
    case PLAT_ID_CANCEL: plat_EndDialog(dlg, PLAT_IDCANCEL); return 1;
    default: return 0;
  }
}

// Works like TRIGGER_DLG: the working pair follows the selectors, and the slot is written on OK.
// An action keeps its type in EVENT_VALUE_CLASS and its sub-type in EVENT_VALUE_CONDITION.
struct ACTION_DLG {
  const MISSION* page;
  MIS_ACTION* slot;
  int type;     // the working type
  int subtype;  // the working sub-type
};

void FillSubtypes(PLAT_WINDOW dlg, const ACTION_DLG& t) {
  plat_SelectorClear(dlg, EVACT_ID_SUBTYPE);
  for (int s : OffersFor(event_ActionTypeTable(), t.type))
    plat_SelectorAdd(dlg, EVACT_ID_SUBTYPE, event_SubtypeName(t.type, s), s);
}

void ActionSlots(PLAT_WINDOW dlg, const ACTION_DLG& t) {
  EVENT_VAR_SLOTS slots = event_ActionSlots(t.type, t.subtype);
  plat_EnableItem(dlg, EVACT_ID_SUBTYPE, slots.subtype_enabled ? 1 : 0);
  ShowSlots(dlg, *t.page, slots, t.slot->values, EVACT_ID_VAR_LABEL_1, EVACT_ID_VAR_1);
}

void ActionInit(PLAT_WINDOW dlg, ACTION_DLG& t) {
  dlg_SetCaption(dlg, SECTION, "EVENT_ACTION");
  dlg_SetText(dlg, EVACT_ID_TYPE_LABEL, SECTION, "ACTION_TYPE");
  dlg_SetText(dlg, EVACT_ID_SUBTYPE_LABEL, SECTION, "ACTION_SUBTYPE");
  dlg_SetText(dlg, EVACT_ID_VARIABLES, SECTION, "ACTION_VARIABLES");
  dlg_SetText(dlg, PLAT_ID_CANCEL, SECTION, "CANCEL");
  dlg_SetText(dlg, PLAT_ID_OK, SECTION, "OK");

  // Loaded before the fills below, which read the working pair rather than the slot.
  t.type = t.slot->values[EVENT_VALUE_CLASS];
  t.subtype = t.slot->values[EVENT_VALUE_CONDITION];
  plat_SelectorClear(dlg, EVACT_ID_TYPE);
  for (const EVENT_CHOICE& c : event_ActionTypeTable())
    plat_SelectorAdd(dlg, EVACT_ID_TYPE, event_ActionTypeName(c.code), c.code);
  plat_SelectorSelectValue(dlg, EVACT_ID_TYPE, t.type);
  FillSubtypes(dlg, t);
  plat_SelectorSelectValue(dlg, EVACT_ID_SUBTYPE, t.subtype);
  ActionSlots(dlg, t);
}

intptr_t ActionProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t b, void* user) {
  ACTION_DLG& t = *static_cast<ACTION_DLG*>(user);
  if (msg == PLAT_MSG_INITDIALOG) {
    ActionInit(dlg, t);
    return 1;
  }
  if (msg != PLAT_MSG_COMMAND) return 0;
  switch (a) {
    case EVACT_ID_TYPE: {
      if (b != PLAT_NOTIFY_SELCHANGE) return 0;
      int c = plat_SelectorValue(dlg, EVACT_ID_TYPE);
      if (c == t.type) return 1;
      t.type = c;
      // Sub-types belong to one type, so the old code is dropped before the slots of the new pair
      // are shown.
      t.subtype = 0;
      ActionSlots(dlg, t);
      FillSubtypes(dlg, t);
      plat_SelectorSelectValue(dlg, EVACT_ID_SUBTYPE, 0);
      return 1;
    }
    case EVACT_ID_SUBTYPE: {
      if (b != PLAT_NOTIFY_SELCHANGE) return 0;
      int c = plat_SelectorValue(dlg, EVACT_ID_SUBTYPE);
      if (c == t.subtype) return 1;
      t.subtype = c;
      ActionSlots(dlg, t);
      return 1;
    }
    case PLAT_ID_OK: {
      // Writes straight into the caller's slot; the page changes only when the caller then stores
      // that slot.
      int* v = t.slot->values;
      v[EVENT_VALUE_CLASS] = plat_SelectorValue(dlg, EVACT_ID_TYPE);
      v[EVENT_VALUE_CONDITION] = plat_SelectorValue(dlg, EVACT_ID_SUBTYPE);
      ReadSlots(dlg, v, EVACT_ID_VAR_1);
      plat_EndDialog(dlg, PLAT_IDOK);
      return 1;
    }
    case PLAT_ID_CANCEL: plat_EndDialog(dlg, PLAT_IDCANCEL); return 1;
    default: return 0;
  }
}

}  // namespace

int eventsdlg_RunTrigger(PLAT_WINDOW owner, const MISSION& page, MIS_TRIGGER& slot) {
  TRIGGER_DLG t{&page, &slot, 0, 0};
  return plat_DialogBox(owner, "EVENTTRIGGERS", TriggerProc, &t);
}

int eventsdlg_RunAction(PLAT_WINDOW owner, const MISSION& page, MIS_ACTION& slot) {
  ACTION_DLG t{&page, &slot, 0, 0};
  return plat_DialogBox(owner, "EVENTACTIONS", ActionProc, &t);
}

// ==== the events editor ====

namespace {

// The number is the index counted from 0, so the third event's line begins with "(2)".
void EventLine(const MISSION& page, int index, std::span<char> line) {
  fmt_Format(line, "(%i) %s", {index, NameOf(page.events[index])});
}

void FillEventList(PLAT_WINDOW dlg, const MISSION& page) {
  plat_ListClear(dlg, EVENTS_ID_LIST);
  int count = EventCount(page);
  char line[EVENTS_EVENT_LINE_MAX + 1];
  for (int i = 0; i < count; ++i) {
    EventLine(page, i, line);
    plat_ListAdd(dlg, EVENTS_ID_LIST, line);
  }
  // This row's index equals the event count, which is how EventSelected recognises it: with 4
  // events it is row 4. A full page has no such row.
  if (count < MIS_MAX_EVENTS) plat_ListAdd(dlg, EVENTS_ID_LIST, text_Get("Triggers", "NEW_EVENT"));
}

// Shows event index (an event, or the cleared record of the "new event" line).
void ShowEvent(PLAT_WINDOW dlg, const MISSION& page, int index) {
  if (index < 0 || index >= MIS_MAX_EVENTS) return;
  const MIS_EVENT& e = page.events[index];
  dlg_SetInt(dlg, EVENTS_ID_DELAY_VALUE, e.delay_value);
  dlg_SetInt(dlg, EVENTS_ID_RESET_VALUE, e.reset_value);
  plat_CheckItem(dlg, EVENTS_ID_RESET, (e.attrib & EVENT_RESET) ? 1 : 0);
  plat_CheckItem(dlg, EVENTS_ID_PRE_MISSION, (e.attrib & EVENT_PRE_MISSION) ? 1 : 0);
  plat_CheckItem(dlg, EVENTS_ID_POST_MISSION, (e.attrib & EVENT_POST_MISSION) ? 1 : 0);

  char line[EVENTS_PART_LINE_MAX + 1];
  plat_ListClear(dlg, EVENTS_ID_TRIGGERS);
  int triggers = TriggerCount(e);
  for (int j = 0; j < triggers; ++j) {
    fmt_Format(line, "(%i) %s",
               {j, event_TriggerPhrase(e.triggers[j], j == triggers - 1, &page)});
    plat_ListAdd(dlg, EVENTS_ID_TRIGGERS, line);
  }
  if (triggers < MIS_MAX_TRIGGERS)
    plat_ListAdd(dlg, EVENTS_ID_TRIGGERS, text_Get("Triggers", "NEW_TRIGGER"));

  plat_ListClear(dlg, EVENTS_ID_ACTIONS);
  int actions = ActionCount(e);
  for (int j = 0; j < actions; ++j) {
    fmt_Format(line, "(%i) %s", {j, event_ActionPhrase(e.actions[j], &page)});
    plat_ListAdd(dlg, EVENTS_ID_ACTIONS, line);
  }
  if (actions < MIS_MAX_ACTIONS)
    plat_ListAdd(dlg, EVENTS_ID_ACTIONS, text_Get("Triggers", "NEW_ACTION"));

  std::string name(NameOf(e));
  plat_SetItemText(dlg, EVENTS_ID_NAME, name.c_str());
}

// Store first: the shown fields back into the current event.
void StoreEvent(PLAT_WINDOW dlg, PAGE_REF page) {
  int index = g_state.current;
  if (!IsEvent(page, index)) return;
  MIS_EVENT fields{};
  char name[EVENTS_NAME_MAX + 1];
  plat_GetItemText(dlg, EVENTS_ID_NAME, name, sizeof name);
  str_Copy(fields.name, name);
  fields.delay_value = dlg_ReadInt(dlg, EVENTS_ID_DELAY_VALUE, 32);
  fields.reset_value = dlg_ReadInt(dlg, EVENTS_ID_RESET_VALUE, 32);
  fields.attrib =
      page->events[index].attrib & ~(EVENT_RESET | EVENT_PRE_MISSION | EVENT_POST_MISSION);
  if (plat_IsItemChecked(dlg, EVENTS_ID_RESET)) fields.attrib |= EVENT_RESET;
  if (plat_IsItemChecked(dlg, EVENTS_ID_PRE_MISSION)) fields.attrib |= EVENT_PRE_MISSION;
  if (plat_IsItemChecked(dlg, EVENTS_ID_POST_MISSION)) fields.attrib |= EVENT_POST_MISSION;
  events_Store(page, index, fields);
}

// Refills the event list, selects the current event's line and shows it.
void RefillAndShow(PLAT_WINDOW dlg, PAGE_REF page) {
  FillEventList(dlg, page);
  if (g_state.current < 0) return;
  plat_ListSetSelection(dlg, EVENTS_ID_LIST, g_state.current);
  ShowEvent(dlg, page, g_state.current);
}

int Ask(PLAT_WINDOW dlg, const char* key) {
  return plat_MessageBox(dlg, text_Get(SECTION, key), text_Get(SECTION, "EVENTS"),
                         PLAT_MB_YESNO | PLAT_MB_ICONQUESTION);
}

// Asks for a text file and writes the listing of one event (index >= 0) or of all events; a
// file that cannot be written is reported with the reason.
void Print(PLAT_WINDOW dlg, const MISSION& page, int index) {
  if (index < 0) {
    printlist_Print(dlg, page, listing_WriteAllEvents);
    return;
  }
  PRINTLIST_TARGET to;
  if (!printlist_Ask(dlg, &to)) return;
  const LISTING_RESULT result = listing_WriteEvent(page, index, to.path, to.time);
  if (result == LISTING_FAILED) printlist_ReportFailure(dlg, to.path);
  printlist_Written(to, result);
}

struct EVENTS_DLG {
  PAGE_REF page;
  bool made_event;   // the opening made event 0, as made_as
  MIS_EVENT made_as;
};

// The controls that show or act on the current event, enabled exactly while it is one of the
// page's events; the paste buttons also need their clipboard.
void EnableEventControls(PLAT_WINDOW dlg, const MISSION& page) {
  const int on = IsEvent(page, g_state.current) ? 1 : 0;
  static constexpr int kControls[] = {
      EVENTS_ID_NAME,           EVENTS_ID_PRE_MISSION,    EVENTS_ID_POST_MISSION,
      EVENTS_ID_RESET,          EVENTS_ID_RESET_VALUE,    EVENTS_ID_DELAY_VALUE,
      EVENTS_ID_TRIGGERS,       EVENTS_ID_TRIGGER_DELETE, EVENTS_ID_TRIGGER_COPY,
      EVENTS_ID_ACTIONS,        EVENTS_ID_ACTION_DELETE,  EVENTS_ID_ACTION_COPY,
  };
  for (int id : kControls) plat_EnableItem(dlg, id, on);
  plat_EnableItem(dlg, EVENTS_ID_TRIGGER_PASTE, on && g_state.trigger_filled);
  plat_EnableItem(dlg, EVENTS_ID_ACTION_PASTE, on && g_state.action_filled);
  plat_EnableItem(dlg, EVENTS_ID_EVENT_PASTE, g_state.event_filled ? 1 : 0);
}

// The page's events are its used slots and the events it can still take its empty ones; the
// first empty is the number the next event gets, the line "new event" stands for.
void ShowEventSlots(PLAT_WINDOW dlg, const MISSION& page) {
  const int used = EventCount(page);
  dlg_ShowSlots(dlg, EVENTS_ID_SLOTS, EVENTS_ID_FIRST_FREE, used, MIS_MAX_EVENTS - used, used);
}

void EditorInit(PLAT_WINDOW dlg, PAGE_REF page, EVENTS_DLG& d) {
  dlg_SetCaption(dlg, SECTION, "EVENTS");
  static constexpr DLG_CAPTION texts[] = {{EVENTS_ID_NAME_LABEL, "NAME"},
                                          {EVENTS_ID_PRE_MISSION, "PRE_MISSION_EVENT"},
                                          {EVENTS_ID_POST_MISSION, "POST_MISSION_EVENT"},
                                          {EVENTS_ID_RESET, "RESET_AFTER"},
                                          {EVENTS_ID_DELAY_LABEL, "DELAY_SEC"},
                                          {EVENTS_ID_TRIGGER_GROUP, "IF_TRIGGERS"},
                                          {EVENTS_ID_TRIGGER_DELETE, "DELETE"},
                                          {EVENTS_ID_TRIGGER_COPY, "COPY"},
                                          {EVENTS_ID_TRIGGER_PASTE, "PASTE"},
                                          {EVENTS_ID_ACTION_GROUP, "THEN_ACTIONS"},
                                          {EVENTS_ID_ACTION_DELETE, "DELETE"},
                                          {EVENTS_ID_ACTION_COPY, "COPY"},
                                          {EVENTS_ID_ACTION_PASTE, "PASTE"},
                                          {EVENTS_ID_EVENT_DELETE, "DELETE_EVENT"},
                                          {EVENTS_ID_EVENT_COPY, "COPY_EVENT"},
                                          {EVENTS_ID_EVENT_PASTE, "PASTE_EVENT"},
                                          {EVENTS_ID_PRINT_EVENT, "PRINT_EVENT"},
                                          {EVENTS_ID_PRINT_ALL, "PRINT_ALL"},
                                          {PLAT_ID_OK, "OK"}};
  dlg_SetTexts(dlg, SECTION, texts);
  dlg_SetFirstFreeText(dlg, EVENTS_ID_FIRST_FREE);
  plat_SetEditLimit(dlg, EVENTS_ID_NAME, EVENTS_NAME_MAX);
  plat_SetEditLimit(dlg, EVENTS_ID_DELAY_VALUE, EVENTS_NUMBER_CHARS);
  plat_SetEditLimit(dlg, EVENTS_ID_RESET_VALUE, EVENTS_NUMBER_CHARS);

  if (EventCount(page) == 0 && events_New(page) == 0) {
    d.made_event = true;
    d.made_as = page->events[0];
  }
  FillEventList(dlg, page);
  g_state.current = 0;
  plat_ListSetSelection(dlg, EVENTS_ID_LIST, 0);
  ShowEvent(dlg, page, 0);
  EnableEventControls(dlg, page);
  ShowEventSlots(dlg, page);
}

// Leaving without OK: an event 0 the opening made and nobody changed goes again.
void TakeBackMadeEvent(PAGE_REF page, const EVENTS_DLG& d) {
  if (!d.made_event || EventCount(page) != 1) return;
  if (std::memcmp(&page->events[0], &d.made_as, sizeof d.made_as) != 0) return;
  events_Delete(page, 0);
}

void EventSelected(PLAT_WINDOW dlg, PAGE_REF page) {
  StoreEvent(dlg, page);
  int sel = plat_ListSelection(dlg, EVENTS_ID_LIST);
  g_state.current = sel;
  if (sel < 0) return;  // nothing selected: the fields keep showing the previous event
  if (sel == EventCount(page) && sel < MIS_MAX_EVENTS) {
    events_New(page);
    FillEventList(dlg, page);
    plat_ListSetSelection(dlg, EVENTS_ID_LIST, sel);
  }
  ShowEvent(dlg, page, sel);
}

// First Empty: the "new event" line chosen, so the shown event is stored and the next one made.
void FirstFreeEvent(PLAT_WINDOW dlg, PAGE_REF page) {
  if (EventCount(page) >= MIS_MAX_EVENTS) return;
  plat_ListSetSelection(dlg, EVENTS_ID_LIST, EventCount(page));
  EventSelected(dlg, page);
}

void NameChanged(PLAT_WINDOW dlg, PAGE_REF page) {
  int index = g_state.current;
  if (!IsEvent(page, index)) return;
  StoreEvent(dlg, page);
  int sel = plat_ListSelection(dlg, EVENTS_ID_LIST);
  char line[EVENTS_EVENT_LINE_MAX + 1];
  EventLine(page, index, line);
  plat_ListDelete(dlg, EVENTS_ID_LIST, index);
  plat_ListInsert(dlg, EVENTS_ID_LIST, index, line);
  plat_ListSetSelection(dlg, EVENTS_ID_LIST, sel);
}

void DeleteEvent(PLAT_WINDOW dlg, PAGE_REF page) {
  if (Ask(dlg, "DELETE_EVENT_?") != PLAT_IDYES) return;
  int sel = plat_ListSelection(dlg, EVENTS_ID_LIST);
  g_state.current = sel;
  if (sel < 0) return;
  if (IsEvent(page, sel)) events_Delete(page, sel);
  if (EventCount(page) == 0) {
    events_New(page);
    g_state.current = 0;
  }
  RefillAndShow(dlg, page);
}

void CopyEvent(PLAT_WINDOW dlg, const MISSION& page) {
  int sel = plat_ListSelection(dlg, EVENTS_ID_LIST);
  g_state.current = sel;
  if (!IsEvent(page, sel)) return;
  // Copies the whole record with its triggers and actions, so later edits to the event do not
  // change the clipboard.
  g_state.event_clip = page.events[sel];
  g_state.event_filled = true;
  plat_EnableItem(dlg, EVENTS_ID_EVENT_PASTE, 1);
}

void PasteEvent(PLAT_WINDOW dlg, PAGE_REF page) {
  if (!g_state.event_filled) return;
  int sel = plat_ListSelection(dlg, EVENTS_ID_LIST);
  g_state.current = sel;
  events_Insert(page, sel, g_state.event_clip);  // nothing unless sel is an event
  RefillAndShow(dlg, page);
}

void PrintEvent(PLAT_WINDOW dlg, PAGE_REF page) {
  int sel = plat_ListSelection(dlg, EVENTS_ID_LIST);
  g_state.current = sel;
  if (!IsEvent(page, sel)) return;
  StoreEvent(dlg, page);
  Print(dlg, page, sel);
}

void PrintAll(PLAT_WINDOW dlg, PAGE_REF page) {
  int sel = plat_ListSelection(dlg, EVENTS_ID_LIST);
  g_state.current = sel;
  if (sel >= 0) StoreEvent(dlg, page);
  Print(dlg, page, -1);
}

// The trigger and action parts share their handling; these describe one part.
struct PART {
  int list_id;
  int paste_id;
  const char* delete_question;
};
// PartCommand tells the two parts apart by list_id, so each entry must pair its own list with its
// own paste button and question.
constexpr PART TRIGGER_PART{EVENTS_ID_TRIGGERS, EVENTS_ID_TRIGGER_PASTE, "DELETE_TRIGGER_?"};
constexpr PART ACTION_PART{EVENTS_ID_ACTIONS, EVENTS_ID_ACTION_PASTE, "DELETE_ACTION_?"};

enum PART_COMMAND : int { PART_EDIT, PART_DELETE, PART_COPY, PART_PASTE };

// A command of the trigger or action part. Nothing happens unless the current event is one of
// the page's.
void PartCommand(PLAT_WINDOW dlg, PAGE_REF page, const PART& part, PART_COMMAND command) {
  bool triggers = part.list_id == EVENTS_ID_TRIGGERS;
  int index = g_state.current;
  if (!IsEvent(page, index)) return;
  StoreEvent(dlg, page);
  const MIS_EVENT& e = page->events[index];
  int count = triggers ? TriggerCount(e) : ActionCount(e);
  int capacity = triggers ? MIS_MAX_TRIGGERS : MIS_MAX_ACTIONS;
  int sel = plat_ListSelection(dlg, part.list_id);
  switch (command) {
    case PART_EDIT: {
      if (sel < 0 || sel > count || sel >= capacity) return;
      if (triggers) {
        MIS_TRIGGER slot = e.triggers[sel];
        if (eventsdlg_RunTrigger(dlg, page, slot) == PLAT_IDOK)
          events_SetTrigger(page, index, sel, slot);
      } else {
        MIS_ACTION slot = e.actions[sel];
        if (eventsdlg_RunAction(dlg, page, slot) == PLAT_IDOK)
          events_SetAction(page, index, sel, slot);
      }
      ShowEvent(dlg, page, index);
      return;
    }
    case PART_DELETE: {
      if (sel < 0 || sel >= count) return;
      if (Ask(dlg, part.delete_question) != PLAT_IDYES) return;
      if (triggers)
        events_DeleteTrigger(page, index, sel);
      else
        events_DeleteAction(page, index, sel);
      ShowEvent(dlg, page, index);
      return;
    }
    case PART_COPY: {
      if (sel < 0 || sel >= count) return;
      if (triggers) {
        g_state.trigger_clip = e.triggers[sel];
        g_state.trigger_filled = true;
      } else {
        g_state.action_clip = e.actions[sel];
        g_state.action_filled = true;
      }
      plat_EnableItem(dlg, part.paste_id, 1);
      return;
    }
    case PART_PASTE: {
      bool filled = triggers ? g_state.trigger_filled : g_state.action_filled;
      if (filled && sel >= 0) {
        if (triggers)
          events_InsertTrigger(page, index, sel, g_state.trigger_clip);
        else
          events_InsertAction(page, index, sel, g_state.action_clip);
      }
      ShowEvent(dlg, page, index);
      return;
    }
  }
}

intptr_t EditorCommand(PLAT_WINDOW dlg, PAGE_REF page, EVENTS_DLG& d, intptr_t a, intptr_t b) {
  switch (a) {
    case EVENTS_ID_LIST:
      if (b == PLAT_NOTIFY_SELCHANGE) EventSelected(dlg, page);
      return 1;
    case EVENTS_ID_NAME:
      if (b == PLAT_NOTIFY_EDITCHANGE) NameChanged(dlg, page);
      return 1;
    case EVENTS_ID_TRIGGERS:
      if (b == PLAT_NOTIFY_DOUBLECLICK) PartCommand(dlg, page, TRIGGER_PART, PART_EDIT);
      return 1;
    case EVENTS_ID_ACTIONS:
      if (b == PLAT_NOTIFY_DOUBLECLICK) PartCommand(dlg, page, ACTION_PART, PART_EDIT);
      return 1;
    case EVENTS_ID_TRIGGER_DELETE: PartCommand(dlg, page, TRIGGER_PART, PART_DELETE); return 1;
    case EVENTS_ID_TRIGGER_COPY: PartCommand(dlg, page, TRIGGER_PART, PART_COPY); return 1;
    case EVENTS_ID_TRIGGER_PASTE: PartCommand(dlg, page, TRIGGER_PART, PART_PASTE); return 1;
    case EVENTS_ID_ACTION_DELETE: PartCommand(dlg, page, ACTION_PART, PART_DELETE); return 1;
    case EVENTS_ID_ACTION_COPY: PartCommand(dlg, page, ACTION_PART, PART_COPY); return 1;
    case EVENTS_ID_ACTION_PASTE: PartCommand(dlg, page, ACTION_PART, PART_PASTE); return 1;
    case EVENTS_ID_EVENT_DELETE: DeleteEvent(dlg, page); return 1;
    case EVENTS_ID_EVENT_COPY: CopyEvent(dlg, page); return 1;
    case EVENTS_ID_EVENT_PASTE: PasteEvent(dlg, page); return 1;
    case EVENTS_ID_PRINT_EVENT: PrintEvent(dlg, page); return 1;
    case EVENTS_ID_PRINT_ALL: PrintAll(dlg, page); return 1;
    case EVENTS_ID_FIRST_FREE: FirstFreeEvent(dlg, page); return 1;
    case PLAT_ID_OK:
      StoreEvent(dlg, page);
      plat_EndDialog(dlg, PLAT_IDOK);
      return 1;
    case PLAT_ID_CANCEL:  // Escape: what is already stored stays
      TakeBackMadeEvent(page, d);
      plat_EndDialog(dlg, PLAT_IDCANCEL);
      return 1;
    default: return 0;
  }
}

intptr_t EditorProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t b, void* user) {
  EVENTS_DLG& d = *static_cast<EVENTS_DLG*>(user);
  PAGE_REF page = d.page;
  if (msg == PLAT_MSG_INITDIALOG) {
    EditorInit(dlg, page, d);
    return 1;
  }
  if (msg != PLAT_MSG_COMMAND) return 0;
  const intptr_t handled = EditorCommand(dlg, page, d, a, b);
  EnableEventControls(dlg, page);
  ShowEventSlots(dlg, page);
  return handled;
}

}  // namespace

int eventsdlg_Run(PLAT_WINDOW owner, PAGE_REF page) {
  EVENTS_DLG d{page, false, {}};
  return plat_DialogBox(owner, "EDITEVENTS", EditorProc, &d);
}
