// The events editor: its list, fields and clipboards, and the trigger and action dialogs, on the
// headless backend.
#include "editors/eventsdlg.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "mission/eventvocab.h"
#include "mission/undo.h"
#include "mission/testing.h"
#include "tests/mission/event_slots.h"
#include "tests/shell/ui_fixture.h"

namespace {

// Captions show as "[KEY]", names and labels as "<KEY>"; phrase keys are formats.
std::vector<TEXT_SOURCE_SECTION> Sections() {
  // Makes each key its own text between the two marks, so a text read back from a control tells
  // which key the dialog looked up. A check for "[EVENTS]" therefore fails if the caption comes
  // from another key or from the names, which carry "<" and ">".
  auto keys = [](std::initializer_list<const char*> list, const char* open, const char* close) {
    std::vector<TEXT_SOURCE_KEY> out;
    for (const char* k : list) out.push_back({k, std::string(open) + k + close, 0});
    return out;
  };
  std::vector<TEXT_SOURCE_KEY> dialog = keys({"EVENTS",
                                              "NAME",
                                              "PRE_MISSION_EVENT",
                                              "POST_MISSION_EVENT",
                                              "RESET_AFTER",
                                              "DELAY_SEC",
                                              "IF_TRIGGERS",
                                              "THEN_ACTIONS",
                                              "DELETE",
                                              "COPY",
                                              "PASTE",
                                              "DELETE_EVENT",
                                              "COPY_EVENT",
                                              "PASTE_EVENT",
                                              "PRINT_EVENT",
                                              "PRINT_ALL",
                                              "OK",
                                              "CANCEL",
                                              "EVENT_TRIGGER",
                                              "TRIGGER_TYPE",
                                              "TRIGGER_CONDITION",
                                              "TRIGGER_IF",
                                              "TRUE",
                                              "FALSE",
                                              "TRIGGER_VARIABLES",
                                              "LOGIC",
                                              "AND",
                                              "OR",
                                              "XOR",
                                              "EVENT_ACTION",
                                              "ACTION_TYPE",
                                              "ACTION_SUBTYPE",
                                              "ACTION_VARIABLES",
                                              "DELETE_EVENT_?",
                                              "DELETE_TRIGGER_?",
                                              "DELETE_ACTION_?"},
                                             "[", "]");
  std::vector<TEXT_SOURCE_KEY> triggers =
      keys({"NULL", "GROUP", "EVENT", "CAMPAIGN_VARIABLE", "SECOND_TIME", "SQUADMATES",
            "SEEN_ENEMY", "CONDITION_RED", "GROUP1", "GROUP2", "EVENT_NUMBER_STRING", "KILL_GROUP",
            "CHANGE_GROUP_AI", "GUARDER", "GUARD_BIT", "FIELD_OF_VIEW", "FOV_DEGREES"},
           "<", ">");
  // The placeholders have to fit the values a phrase is given, in their order: "G%i sees G%i" with
  // the groups 3 and 5 becomes "G3 sees G5", and "G%i: %s" takes a group and then the text of the
  // subtype.
  const std::pair<const char*, const char*> formats[] = {
      {"NEW_EVENT", "<new event>"},         {"NEW_TRIGGER", "<new trigger>"},
      {"NEW_ACTION", "<new action>"},       {"EVENT_NUM", "Event %i"},
      {"GROUP_SEES_GROUP", "G%i sees G%i"}, {"EVENT_TRIGGERED", "event %i fired"},
      {"SQUADMATES_ARE_ON", "squad on"},    {"ELIMINATE_GROUP", "kill G%i"},
      {"CHANGE_GROUP", "G%i: %s"},          {"GUARD_ON", "guard on"},
      {"GUARD_OFF", "guard off"},
  };
  for (const auto& f : formats) triggers.push_back({f.first, f.second, 0});
  // The logic words begin with a blank because they are put straight behind the phrase: "G3 sees
  // G5" and " and" give "G3 sees G5 and". The texts for writing events end in "\n" themselves, and
  // the printed file shows these as "\r\n".
  return {
      {"Dialog Message", dialog},
      {"Triggers", triggers},
      {"Trigger Logic", {{"AND", " and", 0}, {"OR", " or", 0}, {"XOR", " xor", 0}}},
      {"Players", {{"BLUEPLAYERS", "Blue", 0}, {"REDPLAYERS", "Red", 0}}},
      {"File I/O", {{"TEXT_FILE_FILTER_DES", "Text", 0}, {"TEXT_FILE_FILTER_EXT", "*.txt", 0}}},
      {"Write Event",
       {{"EVENT_LIST_HEADER", "All events\n", 0},
        {"EVENT_HEADER", "Event %i\n", 0},
        {"EVENT_NUMBER", "(%i) %s\n", 0},
        {"TRIGGERS", "If\n", 0},
        {"ACTIONS", "Then\n", 0}}},
  };
}

using test::Action;
using test::Refers;
using test::Trigger;

// Gives each test a fresh fixture, the marked texts, an empty editor state and page 0. A test
// fills the page with Events and the events_ functions, then hands its checks to Run as a script.
// Checks inside the script see the open editor; those after Run see what was stored.
class EventsEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::Fresh();
    fixture::UseTexts(Sections());
    // The editor's state is shared by all runs and keeps the clipboards and the current event
    // after the editor has closed. Without this reset a copy made in one test would enable the
    // paste buttons in the next.
    eventsdlg_State() = EVENTS_STATE{};
    page = testing_Page(0);
  }

  // Appends events named "e<n>" until the page holds count.
  void Events(int count) {
    // count is a total and not a number to add: with two events on the page, Events(3) adds one
    // and Events(0) adds none. The loop ends only when the page reaches count, so count must not
    // be above MIS_MAX_EVENTS.
    while (page->event_count < count) {
      int n = events_New(*page);
      str_Copy(page->events[n].name, "e" + std::to_string(n));
    }
  }

  // Runs the editor on the page with one script for it and scripts for dialogs inside it.
  void Run(HEADLESS_DIALOG_SCRIPT script, std::vector<HEADLESS_DIALOG_SCRIPT> inner = {}) {
    // Scripts are used up in the order in which dialogs open, so the editor's own goes in first
    // and those for the trigger and action dialogs follow. All must be waiting before
    // eventsdlg_Run, which plays them before it returns.
    headless_PushDialogScript(std::move(script));
    for (auto& s : inner) headless_PushDialogScript(std::move(s));
    eventsdlg_Run(nullptr, *page);
    EXPECT_TRUE(headless_UnknownControls().empty());
  }

  // The notification goes out for the event list alone, where choosing a line stores the shown
  // event and shows another one. Tests that want to move the selection there without this effect
  // call plat_ListSetSelection directly.
  static void Select(PLAT_WINDOW d, int list, int line) {
    plat_ListSetSelection(d, list, line);
    if (list == EVENTS_ID_LIST) headless_Command(d, list, PLAT_NOTIFY_SELCHANGE);
  }

  // Reads the list from top to bottom with its closing "new" line, so one comparison covers the
  // number of lines, their order and their texts.
  static std::vector<std::string> Lines(PLAT_WINDOW d, int list) {
    std::vector<std::string> out;
    for (int i = 0; i < plat_ListCount(d, list); ++i) out.push_back(headless_ListText(d, list, i));
    return out;
  }

  // The page that Run opens the editor on. It points to a page the fixture does not own, and a
  // test may set it to another one, as CopyAndPasteEvents does to paste into page 1.
  MISSION* page = nullptr;
};

using Strings = std::vector<std::string>;

// ==== pick lists ====

intptr_t NoProc(PLAT_WINDOW, int, intptr_t, intptr_t, void*) { return 0; }

TEST_F(EventsEditor, FillPickListReplacesTheSelectorsEntries) {
  PLAT_WINDOW w =
      plat_CreateWindow(nullptr, "TESTWINDOW", "test", 0, 0, 100, 100, 0, NoProc, nullptr);
  ASSERT_TRUE(w);
  plat_CreateControl(w, PLAT_CTL_SELECTOR, 1200, "", 0, 0, 50, 20, 0);
  // The stale entry shows that filling empties the selector first. If it were left in, the count
  // below would be 33 instead of 32 and entry 0 would read "stale".
  plat_SelectorAdd(w, 1200, "stale", 77);
  eventsdlg_FillPickList(EVENT_PICK_0_31, *page, w, 1200);
  ASSERT_EQ(plat_SelectorCount(w, 1200), 32);
  EXPECT_EQ(headless_SelectorText(w, 1200, 0), "0");
  plat_SelectorSelectValue(w, 1200, 2);
  EXPECT_EQ(plat_SelectorValue(w, 1200), 2);
  // EVENT_PICK_NONE leaves the selector empty, and an empty selector reports the value -1. That is
  // also the number the dialogs store for a variable that is not in use.
  eventsdlg_FillPickList(EVENT_PICK_NONE, *page, w, 1200);
  EXPECT_EQ(plat_SelectorCount(w, 1200), 0);
  EXPECT_EQ(plat_SelectorValue(w, 1200), -1);
  plat_DestroyWindow(w);
}

// ==== the editor ====

TEST_F(EventsEditor, OpeningAnEmptyPageMakesEventZero) {
  Run([&](PLAT_WINDOW d) {
    EXPECT_EQ(headless_WindowText(d), "[EVENTS]");
    // Without a buffer the call gives the length of the text: nine characters of the key and two
    // brackets make 11.
    EXPECT_EQ(plat_GetItemText(d, EVENTS_ID_PRINT_ALL, nullptr, 0), 11);  // "[PRINT_ALL]"
    EXPECT_EQ(Lines(d, EVENTS_ID_LIST), (Strings{"(0) Event 0", "<new event>"}));
    EXPECT_EQ(plat_ListSelection(d, EVENTS_ID_LIST), 0);
    EXPECT_EQ(Lines(d, EVENTS_ID_TRIGGERS), (Strings{"<new trigger>"}));
    EXPECT_EQ(Lines(d, EVENTS_ID_ACTIONS), (Strings{"<new action>"}));
    char name[80];
    plat_GetItemText(d, EVENTS_ID_NAME, name, sizeof name);
    // The name is the "Event %i" text filled with the index of the new event.
    EXPECT_STREQ(name, "Event 0");
    EXPECT_EQ(headless_EditLimit(d, EVENTS_ID_NAME), EVENTS_NAME_MAX);
    // SetUp has emptied the three clipboards, so there is nothing to paste and the buttons must be
    // off.
    for (int id : {EVENTS_ID_EVENT_PASTE, EVENTS_ID_TRIGGER_PASTE, EVENTS_ID_ACTION_PASTE})
      EXPECT_EQ(headless_IsItemEnabled(d, id), 0) << id;
    headless_Command(d, PLAT_ID_OK);
  });
  EXPECT_EQ(page->event_count, 1);
  EXPECT_STREQ(page->events[0].name, "Event 0");
  EXPECT_EQ(eventsdlg_State().current, 0);
}

// The shown event's line is selected from the start, so a command acts on the event shown and
// what is typed into it is stored.
TEST_F(EventsEditor, OpeningSelectsTheShownEvent) {
  Events(2);
  Run([&](PLAT_WINDOW d) {
    EXPECT_EQ(plat_ListSelection(d, EVENTS_ID_LIST), 0);
    EXPECT_EQ(headless_IsItemEnabled(d, EVENTS_ID_NAME), 1);
    headless_Command(d, EVENTS_ID_EVENT_COPY);
    EXPECT_EQ(eventsdlg_State().current, 0);
    headless_TypeText(d, EVENTS_ID_NAME, "typed");
    headless_TypeText(d, EVENTS_ID_DELAY_VALUE, "6");
    headless_Command(d, PLAT_ID_OK);
  });
  EXPECT_TRUE(eventsdlg_State().event_filled);
  // The copy was taken before "typed" was entered, so the clipboard has the old name while the
  // page has the new one.
  EXPECT_STREQ(eventsdlg_State().event_clip.name, "e0");
  EXPECT_STREQ(page->events[0].name, "typed");
  EXPECT_EQ(page->events[0].delay_value, 6);
}

// While no event is current (no line chosen, or the "new event" line after deleting the last
// event) nothing typed could be stored, so the fields and the parts cannot be used.
TEST_F(EventsEditor, FieldsAreDisabledWhileNoEventIsCurrent) {
  Events(2);
  // The trigger paste button also needs a filled clipboard. With an empty one it would be disabled
  // with or without a current event, and the check for the enabled state would fail.
  eventsdlg_State().trigger_filled = true;
  headless_PushAnswer(PLAT_IDYES);
  const int fields[] = {EVENTS_ID_NAME,     EVENTS_ID_PRE_MISSION,   EVENTS_ID_POST_MISSION,
                        EVENTS_ID_RESET,    EVENTS_ID_RESET_VALUE,   EVENTS_ID_DELAY_VALUE,
                        EVENTS_ID_TRIGGERS, EVENTS_ID_TRIGGER_PASTE, EVENTS_ID_ACTIONS};
  auto enabled = [&](PLAT_WINDOW d, int want) {
    for (int id : fields) EXPECT_EQ(headless_IsItemEnabled(d, id), want) << id;
  };
  Run([&](PLAT_WINDOW d) {
    enabled(d, 1);
    // Clearing the selection sends no notification, so the editor does not know of it yet. The
    // Copy command that follows makes it look at the selection, find no line and give up its
    // current event.
    plat_ListSetSelection(d, EVENTS_ID_LIST, -1);
    headless_Command(d, EVENTS_ID_EVENT_COPY);
    enabled(d, 0);
    Select(d, EVENTS_ID_LIST, 1);
    enabled(d, 1);
    headless_Command(d, EVENTS_ID_EVENT_DELETE);  // Yes: the "new event" line is current
    EXPECT_EQ(plat_ListSelection(d, EVENTS_ID_LIST), 1);
    enabled(d, 0);
    EXPECT_EQ(headless_IsItemEnabled(d, EVENTS_ID_EVENT_COPY), 1);
    headless_Command(d, PLAT_ID_OK);
  });
  EXPECT_EQ(page->event_count, 1);
}

// The event 0 made because the page had none goes again when the editor is left without OK and
// the event was left as made: the session is then no step and leaves the page saved.
TEST_F(EventsEditor, LeavingWithoutOkTakesBackAnUntouchedNewEvent) {
  // act is what the user does in the editor, and events_after is 1 where the event has to stay
  // because it was renamed or confirmed with OK. The same number tells whether the session counts
  // as a step.
  struct CASE {
    const char* what;
    std::function<void(PLAT_WINDOW)> act;
    int events_after;
  } cases[] = {
      {"escape", [](PLAT_WINDOW d) { headless_Command(d, PLAT_ID_CANCEL); }, 0},
      {"close box", [](PLAT_WINDOW d) { headless_Send(d, PLAT_MSG_CLOSE); }, 0},
      {"typed, not stored",
       [](PLAT_WINDOW d) {
         // A typed delay is stored on OK or when another event is chosen. Neither happens here, so
         // the event is still as made and goes.
         headless_TypeText(d, EVENTS_ID_DELAY_VALUE, "5");
         headless_Command(d, PLAT_ID_CANCEL);
       },
       0},
      {"renamed",
       [](PLAT_WINDOW d) {
         headless_TypeText(d, EVENTS_ID_NAME, "Alarm");
         // This notification stores the name at once, unlike the delay of the case before. The
         // event is then no longer as made and stays although the editor is cancelled.
         headless_Command(d, EVENTS_ID_NAME, PLAT_NOTIFY_EDITCHANGE);
         headless_Command(d, PLAT_ID_CANCEL);
       },
       1},
      {"ok", [](PLAT_WINDOW d) { headless_Command(d, PLAT_ID_OK); }, 1},
  };
  for (const CASE& c : cases) {
    // The renamed case leaves an event and a step behind. Each case needs an empty page, or the
    // editor would not make event 0, and an empty undo history, or undo_CanUndo would tell of an
    // earlier case.
    mission_ClearAsNew(*page);
    undo_Reset(*page);
    {
      // The inner block ends the session before the checks below, so undo_IsModified and
      // undo_CanUndo are asked about a finished step and not one still open.
      UNDO_SESSION step(*page, UNDO_EVENTS);  // as the main window runs it
      Run([&](PLAT_WINDOW d) {
        EXPECT_EQ(page->event_count, 1) << c.what;
        c.act(d);
      });
    }
    EXPECT_EQ(page->event_count, c.events_after) << c.what;
    EXPECT_EQ(undo_IsModified(*page), c.events_after == 1) << c.what;
    EXPECT_EQ(undo_CanUndo(*page), c.events_after == 1) << c.what;
    if (c.events_after == 0) {
      // A count of 0 would hide leftovers such as the name "Event 0", so the bytes of the slot
      // itself are compared with those of a cleared event.
      const MIS_EVENT cleared{};
      EXPECT_EQ(std::memcmp(&page->events[0], &cleared, sizeof cleared), 0) << c.what;
    }
  }
}

TEST_F(EventsEditor, TheNewEventLineAddsEventsUpToTheCapacity) {
  Events(255);
  Run([&](PLAT_WINDOW d) {
    ASSERT_EQ(plat_ListCount(d, EVENTS_ID_LIST), 256);
    EXPECT_EQ(headless_ListText(d, EVENTS_ID_LIST, 255), "<new event>");
    Select(d, EVENTS_ID_LIST, 255);
    EXPECT_EQ(page->event_count, 256);
    EXPECT_EQ(plat_ListCount(d, EVENTS_ID_LIST), 256);
    EXPECT_EQ(headless_ListText(d, EVENTS_ID_LIST, 255), "(255) Event 255");
    EXPECT_EQ(plat_ListSelection(d, EVENTS_ID_LIST), 255);
    char name[80];
    plat_GetItemText(d, EVENTS_ID_NAME, name, sizeof name);
    EXPECT_STREQ(name, "Event 255");
    headless_Command(d, PLAT_ID_OK);
  });
  EXPECT_EQ(eventsdlg_State().current, 255);
}

// The page's events are the used slots and the events it can still take the empty ones; First
// Empty stores the shown event and makes the next one, as the "new event" line does, and the
// count follows.
TEST_F(EventsEditor, TheUsedAndEmptySlotsAndFirstEmptyMakesTheNextEvent) {
  struct CASE {
    int events;
    const char* before;
    const char* after;  // after First Empty
    int events_after;
  } cases[] = {
      {2, "2 used, 254 empty; the first empty is 2", "3 used, 253 empty; the first empty is 3", 3},
      {255, "255 used, 1 empty; the first empty is 255", "256 used, none empty", 256},
      {256, "256 used, none empty", "256 used, none empty", 256},
  };
  for (const CASE& c : cases) {
    // Events only ever adds up to a total, so the page is cleared before each case; the case with
    // 2 events could otherwise not be told from what an earlier one left.
    mission_ClearAsNew(*page);
    Events(c.events);
    std::string before, after;
    bool enabled_before = false;
    int line = -1;
    Run([&](PLAT_WINDOW d) {
      before = fixture::Text(d, EVENTS_ID_SLOTS);
      enabled_before = headless_IsItemEnabled(d, EVENTS_ID_FIRST_FREE);
      headless_TypeText(d, EVENTS_ID_NAME, "typed");
      // The command is sent even where the button is disabled, as with 256 events, and must then
      // make nothing.
      headless_Command(d, EVENTS_ID_FIRST_FREE);
      after = fixture::Text(d, EVENTS_ID_SLOTS);
      line = plat_ListSelection(d, EVENTS_ID_LIST);
      EXPECT_EQ(headless_IsItemEnabled(d, EVENTS_ID_FIRST_FREE), c.events_after < MIS_MAX_EVENTS);
      headless_Command(d, PLAT_ID_OK);
    });
    EXPECT_EQ(before, c.before);
    EXPECT_EQ(enabled_before, c.events < MIS_MAX_EVENTS) << c.events;
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(page->event_count, c.events_after);
    EXPECT_EQ(line, c.events_after > c.events ? c.events : 0) << c.events;
    EXPECT_STREQ(page->events[0].name, "typed") << c.events;
  }
}

TEST_F(EventsEditor, ShownFieldsAreStoredBeforeAnotherEventIsShown) {
  Events(2);
  page->events[0].attrib = 0x10 | EVENT_RESET;  // bits the editor does not show stay
  page->events[1].delay_value = 33;
  page->events[1].reset_value = 44;
  page->events[1].attrib = EVENT_PRE_MISSION;
  // The number is read from the start of the text, after blanks and with an optional sign, up to
  // the first character that does not belong to it: "12abc" gives 12 and "  -5" gives -5. A text
  // without a leading number gives 0, and so does an empty one.
  struct CASE {
    const char* typed;
    int stored;
  } numbers[] = {{"12abc", 12}, {"abc", 0}, {"  -5", -5}, {"", 0}, {"+7", 7}};
  for (const CASE& c : numbers) {
    Run([&](PLAT_WINDOW d) {
      headless_TypeText(d, EVENTS_ID_DELAY_VALUE, c.typed);
      headless_TypeText(d, EVENTS_ID_RESET_VALUE, "3");
      // Both boxes are changed so that a bit is cleared and another one set in the same store:
      // 0x10 | EVENT_RESET becomes 0x10 | EVENT_POST_MISSION.
      plat_CheckItem(d, EVENTS_ID_RESET, 0);
      plat_CheckItem(d, EVENTS_ID_POST_MISSION, 1);
      Select(d, EVENTS_ID_LIST, 1);  // stores event 0, shows event 1
      // The fields now have to show the values of event 1. If they still held the typed ones, the
      // OK below would write those into event 1.
      char text[16];
      plat_GetItemText(d, EVENTS_ID_DELAY_VALUE, text, sizeof text);
      EXPECT_STREQ(text, "33");
      plat_GetItemText(d, EVENTS_ID_RESET_VALUE, text, sizeof text);
      EXPECT_STREQ(text, "44");
      EXPECT_EQ(plat_IsItemChecked(d, EVENTS_ID_PRE_MISSION), 1);
      EXPECT_EQ(plat_IsItemChecked(d, EVENTS_ID_POST_MISSION), 0);
      headless_Command(d, PLAT_ID_OK);
    });
    EXPECT_EQ(page->events[0].delay_value, c.stored) << c.typed;
    EXPECT_EQ(page->events[0].reset_value, 3);
    EXPECT_EQ(page->events[0].attrib, 0x10 | EVENT_POST_MISSION);
    // The run has cleared the reset bit, so it is put back to give the next case something to
    // clear again.
    page->events[0].attrib = 0x10 | EVENT_RESET;
  }
}

TEST_F(EventsEditor, OkStoresAndEscapeKeepsOnlyWhatWasStored) {
  Events(2);
  Run([&](PLAT_WINDOW d) {
    headless_TypeText(d, EVENTS_ID_DELAY_VALUE, "8");
    Select(d, EVENTS_ID_LIST, 1);
    headless_TypeText(d, EVENTS_ID_DELAY_VALUE, "9");
    headless_Command(d, PLAT_ID_CANCEL);  // Escape
  });
  EXPECT_EQ(page->events[0].delay_value, 8);
  EXPECT_EQ(page->events[1].delay_value, 0);
  Run([&](PLAT_WINDOW d) {
    headless_TypeText(d, EVENTS_ID_DELAY_VALUE, "4");
    headless_Command(d, PLAT_ID_OK);
  });
  EXPECT_EQ(page->events[0].delay_value, 4);  // the editor opens on event 0 again
}

TEST_F(EventsEditor, TypingTheNameRewritesItsLine) {
  Events(3);
  Run([&](PLAT_WINDOW d) {
    Select(d, EVENTS_ID_LIST, 1);
    headless_TypeText(d, EVENTS_ID_NAME, std::string(70, 'x'));  // cut to 59 by the limit
    headless_Command(d, EVENTS_ID_NAME, PLAT_NOTIFY_EDITCHANGE);
    EXPECT_EQ(headless_ListText(d, EVENTS_ID_LIST, 1), "(1) " + std::string(59, 'x'));
    EXPECT_EQ(plat_ListCount(d, EVENTS_ID_LIST), 4);
    EXPECT_EQ(plat_ListSelection(d, EVENTS_ID_LIST), 1);
    headless_Command(d, PLAT_ID_CANCEL);
  });
  EXPECT_EQ(std::string(page->events[1].name), std::string(59, 'x'));
}

TEST_F(EventsEditor, ListsShowPhrasesWithTheLogicWordOnAllButTheLast) {
  Events(2);
  // The values of a slot are the logic, the class, the condition and then the variables. {0, 1, 1,
  // 3, 5} is class 1 with condition 1 for the groups 3 and 5, and a logic of 0 joins it to the
  // next trigger with "and".
  events_InsertTrigger(*page, 1, 0, Trigger({0, 1, 1, 3, 5}));
  events_InsertTrigger(*page, 1, 1, Trigger({TRIGGER_OR, 2, 0, 0}));
  // The logic word joins a trigger to the one after it. This one is the last, so its XOR is stored
  // but not shown, and the line reads just "(2) squad on".
  events_InsertTrigger(*page, 1, 2, Trigger({TRIGGER_XOR, 5}));
  events_InsertAction(*page, 1, 0, Action({0, 2, 0, 4}));
  // For an action the type and the subtype take the places of class and condition. This is type 3
  // with subtype 2 for group 1, and the final 0 picks "guard off"; a 1 there would be "guard on".
  events_InsertAction(*page, 1, 1, Action({0, 3, 2, 1, 0}));
  Run([&](PLAT_WINDOW d) {
    Select(d, EVENTS_ID_LIST, 1);
    // A variable that names a record with a name shows it beside the number.
    EXPECT_EQ(Lines(d, EVENTS_ID_TRIGGERS),
              (Strings{"(0) G3 sees G5 and", "(1) event 0 (e0) fired or", "(2) squad on",
                       "<new trigger>"}));
    EXPECT_EQ(Lines(d, EVENTS_ID_ACTIONS),
              (Strings{"(0) kill G4", "(1) G1 (Blue): guard off", "<new action>"}));
    headless_Command(d, PLAT_ID_OK);
  });
  // At ten triggers and ten actions the lists have no line for a new one.
  for (int k = 3; k < MIS_MAX_TRIGGERS; ++k) events_InsertTrigger(*page, 1, k, Trigger({0, 5}));
  for (int k = 2; k < MIS_MAX_ACTIONS; ++k) events_InsertAction(*page, 1, k, Action({0, 2}));
  Run([&](PLAT_WINDOW d) {
    // A new run opens on event 0, so the filled event has to be chosen again before its lists can
    // be counted.
    Select(d, EVENTS_ID_LIST, 1);
    EXPECT_EQ(plat_ListCount(d, EVENTS_ID_TRIGGERS), MIS_MAX_TRIGGERS);
    EXPECT_EQ(plat_ListCount(d, EVENTS_ID_ACTIONS), MIS_MAX_ACTIONS);
    EXPECT_EQ(headless_ListText(d, EVENTS_ID_TRIGGERS, 9), "(9) squad on");
  });
}

TEST_F(EventsEditor, DoubleClickingTheNewTriggerLineAddsOnlyOnOk) {
  Events(1);
  auto open_new = [&](PLAT_WINDOW d) {
    plat_ListSetSelection(d, EVENTS_ID_TRIGGERS, 0);
    headless_Command(d, EVENTS_ID_TRIGGERS, PLAT_NOTIFY_DOUBLECLICK);
  };
  Run(open_new, {[](PLAT_WINDOW t) {
        plat_SelectorSelectValue(t, EVTRIG_ID_CLASS, TRIGGER_CLASS_SQUADMATES);
        headless_Command(t, EVTRIG_ID_CLASS, PLAT_NOTIFY_SELCHANGE);
        headless_Command(t, PLAT_ID_CANCEL);
      }});
  EXPECT_EQ(page->events[0].trigger_count, 0);
  // The count alone would not show a class written into the slot before OK, so the slot behind the
  // count is looked at too.
  EXPECT_EQ(page->events[0].triggers[0].values[EVENT_VALUE_CLASS], 0);
  Run(
      [&](PLAT_WINDOW d) {
        open_new(d);
        EXPECT_EQ(Lines(d, EVENTS_ID_TRIGGERS), (Strings{"(0) squad on", "<new trigger>"}));
        headless_Command(d, PLAT_ID_OK);
      },
      {[](PLAT_WINDOW t) {
        plat_SelectorSelectValue(t, EVTRIG_ID_CLASS, TRIGGER_CLASS_SQUADMATES);
        headless_Command(t, EVTRIG_ID_CLASS, PLAT_NOTIFY_SELCHANGE);
        headless_Command(t, PLAT_ID_OK);
      }});
  ASSERT_EQ(page->events[0].trigger_count, 1);
  const int* v = page->events[0].triggers[0].values;
  EXPECT_EQ(v[EVENT_VALUE_CLASS], TRIGGER_CLASS_SQUADMATES);
  EXPECT_EQ(v[EVENT_VALUE_CONDITION], 0);
  // This class uses no variables, and unused ones are stored as -1. A 0 would not do as the mark,
  // since 0 is the number of a real event.
  for (int k = 0; k < EVENT_VAR_COUNT; ++k) EXPECT_EQ(v[EVENT_VALUE_VAR1 + k], -1) << k;
  // Double-clicking an existing trigger edits it in place.
  Run(
      [&](PLAT_WINDOW d) {
        plat_ListSetSelection(d, EVENTS_ID_TRIGGERS, 0);
        headless_Command(d, EVENTS_ID_TRIGGERS, PLAT_NOTIFY_DOUBLECLICK);
        headless_Command(d, PLAT_ID_OK);
      },
      {[](PLAT_WINDOW t) {
        plat_SelectorSelectValue(t, EVTRIG_ID_CLASS, TRIGGER_CLASS_SECOND_TIME);
        headless_Command(t, EVTRIG_ID_CLASS, PLAT_NOTIFY_SELCHANGE);
        headless_Command(t, PLAT_ID_OK);
      }});
  EXPECT_EQ(page->events[0].trigger_count, 1);
  EXPECT_EQ(page->events[0].triggers[0].values[EVENT_VALUE_CLASS], TRIGGER_CLASS_SECOND_TIME);
}

TEST_F(EventsEditor, TriggerDialogShowsAndStoresTheSlot) {
  Events(3);
  page->groups[4].description[0] = 'x';
  // Group 3 sees group 4, tested false, joined by XOR, with a spare bit and value 7.
  MIS_TRIGGER slot = Trigger({TRIGGER_NOT | TRIGGER_XOR | 0x40, 1, 1, 3, 4, 9, 9, 77});
  // The trigger dialog is opened directly on a local slot, without the editor around it. The page
  // is still needed for the lists of groups and events that the variables choose from.
  headless_PushDialogScript([&](PLAT_WINDOW t) {
    EXPECT_EQ(headless_WindowText(t), "[EVENT_TRIGGER]");
    EXPECT_EQ(plat_SelectorCount(t, EVTRIG_ID_CLASS), EVENT_TRIGGER_CLASS_COUNT);
    EXPECT_EQ(plat_SelectorValue(t, EVTRIG_ID_CLASS), 1);
    EXPECT_EQ(plat_SelectorCount(t, EVTRIG_ID_CONDITION), 14);
    EXPECT_EQ(plat_SelectorValue(t, EVTRIG_ID_CONDITION), 1);
    EXPECT_EQ(headless_SelectorText(t, EVTRIG_ID_CONDITION, 1), "<SEEN_ENEMY>");
    EXPECT_EQ(headless_IsItemEnabled(t, EVTRIG_ID_CONDITION), 1);
    EXPECT_EQ(plat_IsItemChecked(t, EVTRIG_ID_FALSE), 1);
    EXPECT_EQ(plat_IsItemChecked(t, EVTRIG_ID_XOR), 1);
    EXPECT_EQ(plat_IsItemChecked(t, EVTRIG_ID_AND), 0);
    char label[40];
    plat_GetItemText(t, EVTRIG_ID_VAR_LABEL_1 + 1, label, sizeof label);
    EXPECT_STREQ(label, "<GROUP2>");
    EXPECT_EQ(plat_SelectorCount(t, EVTRIG_ID_VAR_1), 64);  // "NULL" and groups 1 ... 63
    EXPECT_EQ(plat_SelectorValue(t, EVTRIG_ID_VAR_1), 3);
    EXPECT_EQ(plat_SelectorValue(t, EVTRIG_ID_VAR_1 + 1), 4);
    // Condition 1 uses two variables. The third is disabled and has no entries, although the slot
    // holds a 9 for it.
    EXPECT_EQ(headless_IsItemEnabled(t, EVTRIG_ID_VAR_1 + 2), 0);
    EXPECT_EQ(plat_SelectorCount(t, EVTRIG_ID_VAR_1 + 2), 0);
    // Condition 3 (one group): variable 2 goes away.
    plat_SelectorSelectValue(t, EVTRIG_ID_CONDITION, 3);
    headless_Command(t, EVTRIG_ID_CONDITION, PLAT_NOTIFY_SELCHANGE);
    EXPECT_EQ(headless_IsItemEnabled(t, EVTRIG_ID_VAR_1 + 1), 0);
    plat_SelectorSelectValue(t, EVTRIG_ID_VAR_1, 5);
    // TRUE takes away TRIGGER_NOT and OR replaces XOR. The spare bit 0x40 has no control and must
    // come through, so the logic ends as TRIGGER_OR | 0x40.
    headless_Click(t, EVTRIG_ID_TRUE);
    headless_Click(t, EVTRIG_ID_OR);
    headless_Command(t, PLAT_ID_OK);
  });
  EXPECT_EQ(eventsdlg_RunTrigger(nullptr, *page, slot), PLAT_IDOK);
  EXPECT_EQ(slot.values[EVENT_VALUE_LOGIC], TRIGGER_OR | 0x40);
  EXPECT_EQ(slot.values[EVENT_VALUE_CLASS], 1);
  EXPECT_EQ(slot.values[EVENT_VALUE_CONDITION], 3);
  EXPECT_EQ(slot.values[EVENT_VALUE_VAR1], 5);
  // With condition 3 only the first variable is in use, so the 4 and both 9s of the slot become
  // -1. The 77 is not a variable and is kept.
  for (int k = 1; k < EVENT_VAR_COUNT; ++k) EXPECT_EQ(slot.values[EVENT_VALUE_VAR1 + k], -1);
  EXPECT_EQ(slot.values[EVENT_VALUE_UNUSED], 77);
}

TEST_F(EventsEditor, SwitchingTheClassResetsTheCondition) {
  Events(3);
  MIS_TRIGGER slot = Trigger({0, 1, 3, 2});
  // A copy from before the run, because Cancel has to leave every byte of the slot as it was even
  // though the class was already switched in the dialog.
  MIS_TRIGGER before = slot;
  headless_PushDialogScript([&](PLAT_WINDOW t) {
    plat_SelectorSelectValue(t, EVTRIG_ID_CLASS, TRIGGER_CLASS_EVENT);
    headless_Command(t, EVTRIG_ID_CLASS, PLAT_NOTIFY_SELCHANGE);
    // The slot came with condition 3, which the event class does not have. The selector falls back
    // to a single "<NULL>" entry and is disabled, as there is nothing to choose.
    EXPECT_EQ(plat_SelectorCount(t, EVTRIG_ID_CONDITION), 1);
    EXPECT_EQ(headless_SelectorText(t, EVTRIG_ID_CONDITION, 0), "<NULL>");
    EXPECT_EQ(headless_IsItemEnabled(t, EVTRIG_ID_CONDITION), 0);
    // The events list: every slot 0 ... 255; the stored variable 1 (2) is selected again.
    EXPECT_EQ(plat_SelectorCount(t, EVTRIG_ID_VAR_1), MIS_MAX_EVENTS);
    EXPECT_EQ(plat_SelectorValue(t, EVTRIG_ID_VAR_1), 2);
    EXPECT_EQ(headless_SelectorText(t, EVTRIG_ID_VAR_1, 2), "(2) e2");
    char label[40];
    plat_GetItemText(t, EVTRIG_ID_VAR_LABEL_1, label, sizeof label);
    EXPECT_STREQ(label, "<EVENT_NUMBER_STRING>");
    headless_Command(t, PLAT_ID_CANCEL);
  });
  EXPECT_EQ(eventsdlg_RunTrigger(nullptr, *page, slot), PLAT_IDCANCEL);
  EXPECT_EQ(0, std::memcmp(&slot, &before, sizeof slot));
}

TEST_F(EventsEditor, StoredCodesOutsideTheOffers) {
  // The script of each case only looks and presses OK, so a difference in the slot comes from
  // opening and confirming alone. var2_enabled tells whether the shown condition uses the second
  // variable.
  struct CASE {
    MIS_TRIGGER slot;
    int shown_class, shown_condition, var2_enabled, stored_condition;
  } cases[] = {
      // Condition 8 is never offered: it is shown as an extra entry and kept by OK.
      {Trigger({0, 1, EVENT_CONDITION_FINISHES_WAYPOINT, 1, 2}), 1,
       EVENT_CONDITION_FINISHES_WAYPOINT, 1, EVENT_CONDITION_FINISHES_WAYPOINT},
      {Trigger({0, 9, 4, 1, 2}), 0, 0, 0, 0},  // an unknown class shows as class 0
  };
  // Taken by reference and not const, because eventsdlg_RunTrigger writes the result into the slot
  // of the case.
  for (CASE& c : cases) {
    headless_PushDialogScript([&](PLAT_WINDOW t) {
      EXPECT_EQ(plat_SelectorValue(t, EVTRIG_ID_CLASS), c.shown_class);
      EXPECT_EQ(plat_SelectorValue(t, EVTRIG_ID_CONDITION), c.shown_condition);
      EXPECT_EQ(headless_IsItemEnabled(t, EVTRIG_ID_VAR_1 + 1), c.var2_enabled);
      headless_Command(t, PLAT_ID_OK);
    });
    EXPECT_EQ(eventsdlg_RunTrigger(nullptr, *page, c.slot), PLAT_IDOK);
    EXPECT_EQ(c.slot.values[EVENT_VALUE_CLASS], c.shown_class);
    EXPECT_EQ(c.slot.values[EVENT_VALUE_CONDITION], c.stored_condition);
  }
  // An unknown action type shows as type 0 and is stored so.
  MIS_ACTION action = Action({0, 19, 4, 1});
  headless_PushDialogScript([](PLAT_WINDOW t) { headless_Command(t, PLAT_ID_OK); });
  EXPECT_EQ(eventsdlg_RunAction(nullptr, *page, action), PLAT_IDOK);
  EXPECT_EQ(action.values[EVENT_VALUE_CLASS], 0);
  EXPECT_EQ(action.values[EVENT_VALUE_CONDITION], 0);
  // Type 0 uses no variable, so the 1 that came with the unknown type is replaced by -1.
  EXPECT_EQ(action.values[EVENT_VALUE_VAR1], -1);
}

TEST_F(EventsEditor, ActionDialogFollowsTypeAndSubtype) {
  MIS_ACTION slot = Action({55, 2, 0, 1, 0, 0, 0, 66});
  headless_PushDialogScript([&](PLAT_WINDOW t) {
    EXPECT_EQ(headless_WindowText(t), "[EVENT_ACTION]");
    EXPECT_EQ(plat_SelectorCount(t, EVACT_ID_TYPE), EVENT_ACTION_TYPE_COUNT);
    EXPECT_EQ(plat_SelectorValue(t, EVACT_ID_TYPE), 2);
    EXPECT_EQ(plat_SelectorCount(t, EVACT_ID_SUBTYPE), 1);
    EXPECT_EQ(headless_IsItemEnabled(t, EVACT_ID_SUBTYPE), 0);
    EXPECT_EQ(headless_IsItemEnabled(t, EVACT_ID_VAR_1), 1);
    EXPECT_EQ(headless_IsItemEnabled(t, EVACT_ID_VAR_1 + 1), 0);
    // The type is changed from 2, which has one subtype and one variable. The new type brings its
    // own list of subtypes and starts at subtype 0, which still uses the first variable only.
    plat_SelectorSelectValue(t, EVACT_ID_TYPE, ACTION_TYPE_CHANGE_GROUP_AI);
    headless_Command(t, EVACT_ID_TYPE, PLAT_NOTIFY_SELCHANGE);
    EXPECT_EQ(plat_SelectorCount(t, EVACT_ID_SUBTYPE), EVENT_SUBTYPE_COUNT);
    EXPECT_EQ(plat_SelectorValue(t, EVACT_ID_SUBTYPE), 0);
    EXPECT_EQ(headless_IsItemEnabled(t, EVACT_ID_SUBTYPE), 1);
    EXPECT_EQ(headless_IsItemEnabled(t, EVACT_ID_VAR_1 + 1), 0);
    plat_SelectorSelectValue(t, EVACT_ID_SUBTYPE, 2);  // GUARDER: variable 2 is 0 or 1
    headless_Command(t, EVACT_ID_SUBTYPE, PLAT_NOTIFY_SELCHANGE);
    char label[40];
    plat_GetItemText(t, EVACT_ID_VAR_LABEL_1 + 1, label, sizeof label);
    EXPECT_STREQ(label, "<GUARD_BIT>");
    EXPECT_EQ(plat_SelectorCount(t, EVACT_ID_VAR_1 + 1), 2);
    plat_SelectorSelectValue(t, EVACT_ID_VAR_1 + 1, 1);
    headless_Command(t, PLAT_ID_OK);
  });
  EXPECT_EQ(eventsdlg_RunAction(nullptr, *page, slot), PLAT_IDOK);
  // 55 and 66 stand in values the dialog does not show and must be kept. Type 3 and subtype 2 are
  // the choices made, the first variable keeps its 1 through both changes, the second is the 1
  // just chosen, and the other two become -1.
  const int expected[MIS_EVENT_VALUES] = {55, 3, 2, 1, 1, -1, -1, 66};
  for (int k = 0; k < MIS_EVENT_VALUES; ++k) EXPECT_EQ(slot.values[k], expected[k]) << k;
}

TEST_F(EventsEditor, DeletingEvents) {
  Events(3);
  // Event 0 gets a trigger that refers to event 2, so that deleting event 2 can be seen to take
  // this trigger with it.
  events_InsertTrigger(*page, 0, 0, Refers(2));
  // The answers are used in the order of the questions: No and then Yes for event 2, Yes for event
  // 0, and Yes for the deletion without a selected line. The order must follow the script below.
  headless_PushAnswer(PLAT_IDNO);
  headless_PushAnswer(PLAT_IDYES);
  headless_PushAnswer(PLAT_IDYES);
  headless_PushAnswer(PLAT_IDYES);
  Run([&](PLAT_WINDOW d) {
    Select(d, EVENTS_ID_LIST, 2);
    headless_Command(d, EVENTS_ID_EVENT_DELETE);  // No
    EXPECT_EQ(page->event_count, 3);
    headless_Command(d, EVENTS_ID_EVENT_DELETE);  // Yes: the last event goes
    EXPECT_EQ(page->event_count, 2);
    EXPECT_EQ(page->events[0].trigger_count, 0);
    // The current line is now the "new event" line, showing an empty event.
    EXPECT_EQ(Lines(d, EVENTS_ID_LIST), (Strings{"(0) e0", "(1) e1", "<new event>"}));
    EXPECT_EQ(plat_ListSelection(d, EVENTS_ID_LIST), 2);
    char name[80];
    plat_GetItemText(d, EVENTS_ID_NAME, name, sizeof name);
    EXPECT_STREQ(name, "");
    Select(d, EVENTS_ID_LIST, 0);
    headless_Command(d, EVENTS_ID_EVENT_DELETE);  // Yes
    // Event 1 has moved up to 0 and is shown at once, so the name field reads "e1" without a new
    // choice in the list.
    EXPECT_EQ(Lines(d, EVENTS_ID_LIST), (Strings{"(0) e1", "<new event>"}));
    plat_GetItemText(d, EVENTS_ID_NAME, name, sizeof name);
    EXPECT_STREQ(name, "e1");
    // Without a selected line nothing goes, and the shown fields can no longer be used.
    plat_ListSetSelection(d, EVENTS_ID_LIST, -1);
    // The question comes even though no line is selected, so this takes the fourth answer and
    // makes the fourth message counted below.
    headless_Command(d, EVENTS_ID_EVENT_DELETE);  // Yes
    EXPECT_EQ(page->event_count, 1);
    EXPECT_EQ(eventsdlg_State().current, -1);
    EXPECT_EQ(headless_IsItemEnabled(d, EVENTS_ID_DELAY_VALUE), 0);
    // The text is put into the disabled field all the same, to show that OK stores nothing while
    // current is -1: event 0 keeps its delay of 0.
    headless_TypeText(d, EVENTS_ID_DELAY_VALUE, "5");
    headless_Command(d, PLAT_ID_OK);
  });
  EXPECT_EQ(page->events[0].delay_value, 0);
  const auto& shown = headless_Messages();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].text, "[DELETE_EVENT_?]");
  EXPECT_EQ(shown[0].caption, "[EVENTS]");
  EXPECT_EQ(shown[0].flags, PLAT_MB_YESNO | PLAT_MB_ICONQUESTION);
  // Deleting the only event leaves a new event 0.
  headless_PushAnswer(PLAT_IDYES);
  Run([&](PLAT_WINDOW d) {
    Select(d, EVENTS_ID_LIST, 0);
    headless_Command(d, EVENTS_ID_EVENT_DELETE);
    EXPECT_EQ(Lines(d, EVENTS_ID_LIST), (Strings{"(0) Event 0", "<new event>"}));
    EXPECT_EQ(plat_ListSelection(d, EVENTS_ID_LIST), 0);
  });
  EXPECT_EQ(page->event_count, 1);
}

TEST_F(EventsEditor, CopyAndPasteEvents) {
  Events(3);
  // Refers(n) makes a trigger whose first variable is event n. One refers to event 1, which the
  // paste below moves, and one to event 0, which stays.
  events_InsertTrigger(*page, 2, 0, Refers(1));
  events_InsertTrigger(*page, 2, 1, Refers(0));
  Run([&](PLAT_WINDOW d) {
    Select(d, EVENTS_ID_LIST, 2);
    headless_TypeText(d, EVENTS_ID_DELAY_VALUE, "7");  // not stored: not part of the copy
    headless_Command(d, EVENTS_ID_EVENT_COPY);
    EXPECT_EQ(headless_IsItemEnabled(d, EVENTS_ID_EVENT_PASTE), 1);
    // The "new event" line (selected as after deleting the last event) pastes nothing.
    plat_ListSetSelection(d, EVENTS_ID_LIST, 3);
    headless_Command(d, EVENTS_ID_EVENT_PASTE);
    EXPECT_EQ(page->event_count, 3);
    Select(d, EVENTS_ID_LIST, 3);  // choosing it makes event 3
    EXPECT_EQ(page->event_count, 4);
    plat_ListSetSelection(d, EVENTS_ID_LIST, 1);
    // A paste goes in front of the selected line. The copy of e2 becomes event 1, and the events
    // 1, 2 and 3 move to 2, 3 and 4.
    headless_Command(d, EVENTS_ID_EVENT_PASTE);
    EXPECT_EQ(page->event_count, 5);
    EXPECT_EQ(plat_ListSelection(d, EVENTS_ID_LIST), 1);
    EXPECT_EQ(Lines(d, EVENTS_ID_LIST),
              (Strings{"(0) e0", "(1) e2", "(2) e1", "(3) e2", "(4) Event 3", "<new event>"}));
    headless_Command(d, PLAT_ID_OK);
  });
  EXPECT_EQ(page->events[1].delay_value, 0);
  // The copy's triggers and the original's follow the move: 1 -> 2, 0 stays.
  for (int n : {1, 3}) {
    EXPECT_EQ(page->events[n].triggers[0].values[EVENT_VALUE_VAR1], 2) << n;
    EXPECT_EQ(page->events[n].triggers[1].values[EVENT_VALUE_VAR1], 0) << n;
  }
  // The clipboard outlives the editor and serves the other page.
  MISSION& other = *testing_Page(1);
  Events(0);
  page = &other;
  Run([&](PLAT_WINDOW d) {
    EXPECT_EQ(headless_IsItemEnabled(d, EVENTS_ID_EVENT_PASTE), 1);
    plat_ListSetSelection(d, EVENTS_ID_LIST, 0);
    // The other page was empty, so opening the editor has made "Event 0" on it. The paste in front
    // of that event makes two, with "e2" first.
    headless_Command(d, EVENTS_ID_EVENT_PASTE);
    headless_Command(d, PLAT_ID_OK);
  });
  ASSERT_EQ(other.event_count, 2);
  EXPECT_STREQ(other.events[0].name, "e2");
  EXPECT_STREQ(other.events[1].name, "Event 0");
}

TEST_F(EventsEditor, CopyPasteAndDeleteTriggersAndActions) {
  Events(1);
  events_InsertTrigger(*page, 0, 0, Trigger({0, 5}));
  events_InsertTrigger(*page, 0, 1, Trigger({0, 2, 0, 0}));
  events_InsertAction(*page, 0, 0, Action({0, 2, 0, 4}));
  // One answer is enough for the two delete commands below, because the one on the "new action"
  // line asks nothing. The count of messages at the end confirms it.
  headless_PushAnswer(PLAT_IDYES);
  Run([&](PLAT_WINDOW d) {
    headless_Command(d, EVENTS_ID_TRIGGER_COPY);  // nothing selected: nothing copied
    EXPECT_FALSE(eventsdlg_State().trigger_filled);
    plat_ListSetSelection(d, EVENTS_ID_TRIGGERS, 1);
    headless_Command(d, EVENTS_ID_TRIGGER_COPY);
    EXPECT_EQ(headless_IsItemEnabled(d, EVENTS_ID_TRIGGER_PASTE), 1);
    plat_ListSetSelection(d, EVENTS_ID_TRIGGERS, 2);  // the "new trigger" line: appends
    headless_Command(d, EVENTS_ID_TRIGGER_PASTE);
    plat_ListSetSelection(d, EVENTS_ID_TRIGGERS, 0);  // in front of the first
    headless_Command(d, EVENTS_ID_TRIGGER_PASTE);
    // The list began as "squad on" and "event 0 fired". The first paste added the copy at the end
    // and the second put it in front, which makes four triggers, and the word "and" now stands
    // behind all but the last.
    EXPECT_EQ(Lines(d, EVENTS_ID_TRIGGERS),
              (Strings{"(0) event 0 (e0) fired and", "(1) squad on and",
                       "(2) event 0 (e0) fired and", "(3) event 0 (e0) fired", "<new trigger>"}));
    plat_ListSetSelection(d, EVENTS_ID_ACTIONS, 0);
    headless_Command(d, EVENTS_ID_ACTION_COPY);
    plat_ListSetSelection(d, EVENTS_ID_ACTIONS, 0);
    headless_Command(d, EVENTS_ID_ACTION_DELETE);  // Yes
    EXPECT_EQ(Lines(d, EVENTS_ID_ACTIONS), (Strings{"<new action>"}));
    plat_ListSetSelection(d, EVENTS_ID_ACTIONS, 0);
    // The action was deleted after it was copied, so the 4 found in it at the end comes from the
    // clipboard, which keeps its own copy.
    headless_Command(d, EVENTS_ID_ACTION_PASTE);
    plat_ListSetSelection(d, EVENTS_ID_ACTIONS, 1);
    headless_Command(d, EVENTS_ID_ACTION_DELETE);  // the "new action" line: no question
    headless_Command(d, PLAT_ID_OK);
  });
  EXPECT_EQ(page->events[0].trigger_count, 4);
  EXPECT_EQ(page->events[0].action_count, 1);
  EXPECT_EQ(page->events[0].actions[0].values[EVENT_VALUE_VAR1], 4);
  ASSERT_EQ(headless_Messages().size(), 1u);
  EXPECT_EQ(headless_Messages()[0].text, "[DELETE_ACTION_?]");
  // With ten triggers a paste does nothing.
  for (int k = 4; k < MIS_MAX_TRIGGERS; ++k) events_InsertTrigger(*page, 0, k, Trigger({0, 4}));
  Run([&](PLAT_WINDOW d) {
    // The paste button stays enabled on a full list, as the clipboard is filled. The command
    // itself has to refuse, or an eleventh trigger would go beyond MIS_MAX_TRIGGERS.
    EXPECT_EQ(headless_IsItemEnabled(d, EVENTS_ID_TRIGGER_PASTE), 1);
    plat_ListSetSelection(d, EVENTS_ID_TRIGGERS, 0);
    headless_Command(d, EVENTS_ID_TRIGGER_PASTE);
  });
  EXPECT_EQ(page->events[0].trigger_count, MIS_MAX_TRIGGERS);
}

TEST_F(EventsEditor, WithoutACurrentEventThePartsDoNothing) {
  Events(2);
  eventsdlg_State().trigger_filled = true;
  // The clipboard holds a real trigger, so a paste that went through would show in the trigger
  // counts of the events.
  eventsdlg_State().trigger_clip = Trigger({0, 5});
  Run([&](PLAT_WINDOW d) {
    plat_ListSetSelection(d, EVENTS_ID_LIST, -1);
    headless_Command(d, EVENTS_ID_EVENT_COPY);  // no line selected: no current event
    EXPECT_EQ(eventsdlg_State().current, -1);
    plat_ListSetSelection(d, EVENTS_ID_TRIGGERS, 0);
    headless_Command(d, EVENTS_ID_TRIGGER_PASTE);
    headless_Command(d, EVENTS_ID_TRIGGERS, PLAT_NOTIFY_DOUBLECLICK);
    headless_Command(d, PLAT_ID_OK);
  });
  EXPECT_EQ(page->events[0].trigger_count, 0);
  EXPECT_EQ(page->events[1].trigger_count, 0);
  // The editor is the only dialog that opened, so the double-click on the trigger list did not
  // open the trigger dialog.
  EXPECT_EQ(headless_DialogsOpened(), (Strings{"EDITEVENTS"}));
}

TEST_F(EventsEditor, PrintingAsksForATextFile) {
  test::TempDir tmp;
  Events(2);
  std::string one = (tmp / "one.txt").string(), all = (tmp / "all.txt").string();
  // The names are handed out in the order of the requests: the single event is printed first, then
  // all of them. Printing without a selected event asks for no file and so must not use up an
  // answer.
  headless_PushFileAnswer(one);
  headless_PushFileAnswer(all);
  Run([&](PLAT_WINDOW d) {
    plat_ListSetSelection(d, EVENTS_ID_LIST, -1);
    headless_Command(d, EVENTS_ID_PRINT_EVENT);  // no event selected: no dialog
    EXPECT_TRUE(headless_FileRequests().empty());
    Select(d, EVENTS_ID_LIST, 1);
    headless_TypeText(d, EVENTS_ID_NAME, "renamed");  // stored first
    headless_Command(d, EVENTS_ID_PRINT_EVENT);
    headless_Command(d, EVENTS_ID_PRINT_ALL);
    headless_Command(d, PLAT_ID_CANCEL);
  });
  ASSERT_EQ(headless_FileRequests().size(), 2u);
  EXPECT_TRUE(headless_FileRequests()[0].save);
  EXPECT_EQ(headless_FileRequests()[0].pattern, "*.txt");
  EXPECT_EQ(headless_FileRequests()[0].default_ext, "txt");
  // The event has no triggers and no actions, so the "If" and "Then" headings are left out. The
  // new name is in the file and stays on the page although the editor is cancelled, since printing
  // stores the shown event first.
  EXPECT_EQ(test::ReadText(one), "Event 1\r\n(1) renamed\r\n");
  EXPECT_EQ(test::ReadText(all), "All events\r\n(0) e0\r\n\r\n(1) renamed\r\n\r\n");
}

TEST_F(EventsEditor, EveryTextIsInTheSampleTable) {
  const auto bin = test::SampleDataDir() / "text.bin";
  if (!std::filesystem::exists(bin)) GTEST_SKIP() << "no sample data (MD_SAMPLE_DATA off)";
  // Takes the place of the marked texts from SetUp, so the dialogs look their keys up in the
  // sample table.
  text_SetUiTable(table_FromBytes(test::ReadFile(bin)));
  Events(1);
  // One trigger and one action give both lists a phrase to check and give the two inner dialogs a
  // filled slot to open on.
  events_InsertTrigger(*page, 0, 0, Trigger({0, 1, 1, 1, 2}));
  events_InsertAction(*page, 0, 0, Action({0, 3, 2, 1, 1}));
  // Looks for TEXT_BAD_STRING, the mark of a text that was not found, in the caption, the controls
  // and the lines of the given lists. The lists are named by the caller because their lines are
  // read one by one.
  auto all_found = [](PLAT_WINDOW d, std::initializer_list<int> lists) {
    EXPECT_EQ(headless_WindowText(d).find(TEXT_BAD_STRING), std::string::npos);
    // Tries every id from 1 to 4999 instead of naming the controls, so a new control is covered
    // without a change here as long as its id is below 5000.
    for (int id = 1; id < 5000; ++id) {
      if (!headless_HasControl(d, id)) continue;
      char text[400];
      plat_GetItemText(d, id, text, sizeof text);
      EXPECT_EQ(std::string(text).find(TEXT_BAD_STRING), std::string::npos) << id;
    }
    for (int list : lists)
      for (int i = 0; i < plat_ListCount(d, list); ++i)
        EXPECT_EQ(headless_ListText(d, list, i).find(TEXT_BAD_STRING), std::string::npos) << i;
  };
  Run(
      [&](PLAT_WINDOW d) {
        all_found(d, {EVENTS_ID_LIST, EVENTS_ID_TRIGGERS, EVENTS_ID_ACTIONS});
        plat_ListSetSelection(d, EVENTS_ID_TRIGGERS, 0);
        headless_Command(d, EVENTS_ID_TRIGGERS, PLAT_NOTIFY_DOUBLECLICK);
        plat_ListSetSelection(d, EVENTS_ID_ACTIONS, 0);
        headless_Command(d, EVENTS_ID_ACTIONS, PLAT_NOTIFY_DOUBLECLICK);
      },
      {[&](PLAT_WINDOW t) { all_found(t, {}); }, [&](PLAT_WINDOW t) { all_found(t, {}); }});
  // Shows that both inner dialogs did open, in the order of their scripts. Without this the test
  // could pass with their texts never looked at.
  EXPECT_EQ(headless_DialogsOpened(), (Strings{"EDITEVENTS", "EVENTTRIGGERS", "EVENTACTIONS"}));
}

}  // namespace
