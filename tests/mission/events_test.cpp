// Event operations: new, delete and insert with the repair of event-class triggers, an event's
// own fields, the trigger and action operations with their positions and capacities, and each
// operation as an undo step of its own.
#include "mission/events.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "foundation/format.h"
#include "foundation/texttable.h"
#include "mission/eventvocab.h"
#include "mission/undo.h"
#include "mission/testing.h"
#include "tests/mission/event_slots.h"

namespace {

using test::Action;
using test::Refers;
using test::Trigger;

// Drives the operations that change a page's events and reads the records back directly. The
// fixture sets a text table with the pattern for a new event's name and makes an empty page;
// Events then fills it with events whose names show where each one ends up after a move. Most
// tests work without undo. The last one enables it after its set-up and runs each operation alone,
// then all of them inside one session.
class MissionEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<TEXT_SOURCE_SECTION> ui = {{"Triggers", {{"EVENT_NUM", "Event %i", 1}}}};
    text_SetUiTable(table_FromBytes(table_Build(ui)));
    page = testing_NewRecord();
  }
  void TearDown() override { text_SetUiTable(nullptr); }

  // Appends events named "e<n>" until the page holds count.
  void Events(int count) {
    // The count asked for must not exceed MIS_MAX_EVENTS: on a full page events_New returns -1,
    // which is no index for the name.
    while (page->event_count < count) {
      int n = events_New(*page);
      str_Copy(page->events[n].name, "e" + std::to_string(n));
    }
  }

  std::unique_ptr<MISSION> page;
};

TEST_F(MissionEvents, NewEventIsClearedAndNamedByItsIndex) {
  Events(3);
  page->events[3].delay_value = 9;  // left over beyond the count
  // The new event takes the index that was the count, 3, and must not inherit the delay set there
  // just before.
  EXPECT_EQ(events_New(*page), 3);
  EXPECT_EQ(page->event_count, 4);
  EXPECT_STREQ(page->events[3].name, "Event 3");
  EXPECT_EQ(page->events[3].delay_value, 0);
  Events(MIS_MAX_EVENTS);
  EXPECT_EQ(events_New(*page), -1);
  EXPECT_EQ(page->event_count, MIS_MAX_EVENTS);
}

TEST_F(MissionEvents, DeletingAnEventRepairsTheEventTriggersThatNameIt) {
  Events(5);
  MIS_EVENT& e0 = page->events[0];
  // Each trigger is inserted at the current count, so they are appended in this order. Two
  // neighbours name event 2 because a removal that stepped on after closing the gap would miss the
  // second. The group trigger carries 2 and 4 as plain variables, which the repair must not touch.
  for (MIS_TRIGGER t : {Refers(2), Refers(2), Refers(4), Trigger({0, 1, 1, 2, 4}), Refers(1)})
    events_InsertTrigger(*page, 0, e0.trigger_count, t);
  events_InsertTrigger(*page, 4, 0, Refers(2));
  page->events[4].attrib = 7;
  // Of the five triggers of event 0, the two naming 2 go, the one naming 4 now names 3, and the
  // one naming 1 stays as it is. Events 3 and 4 move down by one with all their fields.
  events_Delete(*page, 2);
  EXPECT_EQ(page->event_count, 4);
  EXPECT_STREQ(page->events[2].name, "e3");
  EXPECT_STREQ(page->events[3].name, "e4");
  EXPECT_EQ(page->events[3].attrib, 7);
  EXPECT_EQ(page->events[3].trigger_count, 0);  // its only trigger named event 2
  EXPECT_STREQ(page->events[4].name, "");       // the freed record is cleared
  EXPECT_EQ(page->events[4].attrib, 0);
  // Both consecutive triggers naming 2 went; 4 became 3; a group trigger keeps its variables.
  ASSERT_EQ(e0.trigger_count, 3);
  EXPECT_EQ(e0.triggers[0].values[EVENT_VALUE_VAR1], 3);
  EXPECT_EQ(e0.triggers[1].values[EVENT_VALUE_CLASS], TRIGGER_CLASS_GROUP);
  EXPECT_EQ(e0.triggers[1].values[EVENT_VALUE_VAR1], 2);
  EXPECT_EQ(e0.triggers[2].values[EVENT_VALUE_VAR1], 1);
  EXPECT_EQ(e0.triggers[3].values[EVENT_VALUE_CLASS], 0);  // freed slots are zero
  // The count is 4 by now, so index 4 is the first one that must be refused.
  for (int bad : {-1, 4, 99}) events_Delete(*page, bad);
  EXPECT_EQ(page->event_count, 4);
}

TEST_F(MissionEvents, InsertingAnEventMovesTheTriggersNamingItOrLater) {
  Events(3);
  events_InsertTrigger(*page, 2, 0, Refers(0));
  events_InsertTrigger(*page, 2, 1, Refers(1));
  events_InsertTrigger(*page, 2, 2, Refers(2));
  // The copy is taken before the insertion, so its triggers still name events 0, 1 and 2 by their
  // old numbers.
  MIS_EVENT copy = page->events[2];
  str_Copy(copy.name, "copy");
  // Events from index 1 on move up by one, and so do references to them: 0 stays, 1 becomes 2 and
  // 2 becomes 3. The inserted record is repaired as well, though it was not on the page before.
  events_Insert(*page, 1, copy);
  ASSERT_EQ(page->event_count, 4);
  EXPECT_STREQ(page->events[1].name, "copy");
  EXPECT_STREQ(page->events[2].name, "e1");
  for (int n : {1, 3}) {  // the copy and the moved original alike
    EXPECT_EQ(page->events[n].triggers[0].values[EVENT_VALUE_VAR1], 0);
    EXPECT_EQ(page->events[n].triggers[1].values[EVENT_VALUE_VAR1], 2);
    EXPECT_EQ(page->events[n].triggers[2].values[EVENT_VALUE_VAR1], 3);
  }
  // At the count, beyond it and at capacity nothing happens.
  events_Insert(*page, 4, copy);
  // Unlike a trigger, an event can't be inserted at the count; that position is refused just like
  // a negative one.
  events_Insert(*page, -1, copy);
  EXPECT_EQ(page->event_count, 4);
  Events(MIS_MAX_EVENTS);
  // Position 0 is valid here, so it is the full page alone that refuses the event.
  events_Insert(*page, 0, copy);
  EXPECT_EQ(page->event_count, MIS_MAX_EVENTS);
  EXPECT_STREQ(page->events[0].name, "e0");
}

TEST_F(MissionEvents, TriggerAndActionOperationsCheckPositionsAndCapacity) {
  Events(1);
  MIS_EVENT& e = page->events[0];
  events_InsertTrigger(*page, 0, 1, Trigger({0, 4}));  // beyond the count: refused
  EXPECT_EQ(e.trigger_count, 0);
  // Inserts twelve triggers at the front of an event that holds ten. Those with k from 0 to 9 are
  // taken, each pushing the others back, and the last two are refused without pushing one out.
  for (int k = 0; k < MIS_MAX_TRIGGERS + 2; ++k)
    events_InsertTrigger(*page, 0, 0, Trigger({0, 4, 0, k}));
  ASSERT_EQ(e.trigger_count, MIS_MAX_TRIGGERS);
  EXPECT_EQ(e.triggers[0].values[EVENT_VALUE_VAR1], 9);  // the last inserted in front
  events_DeleteTrigger(*page, 0, 0);
  EXPECT_EQ(e.trigger_count, 9);
  EXPECT_EQ(e.triggers[0].values[EVENT_VALUE_VAR1], 8);
  EXPECT_EQ(e.triggers[9].values[EVENT_VALUE_CLASS], 0);
  // Nine triggers are left, at positions 0 to 8, so position 9 is just past the end.
  events_DeleteTrigger(*page, 0, 9);
  events_DeleteTrigger(*page, 1, 0);  // no such event
  EXPECT_EQ(e.trigger_count, 9);

  events_InsertAction(*page, 0, 0, Action({0, 2, 0, 5}));
  events_InsertAction(*page, 0, 1, Action({0, 8}));
  events_InsertAction(*page, 0, 3, Action({0, 9}));
  ASSERT_EQ(e.action_count, 2);
  // The second action moves into the first slot, and the slot it leaves is zeroed.
  events_DeleteAction(*page, 0, 0);
  EXPECT_EQ(e.action_count, 1);
  EXPECT_EQ(e.actions[0].values[EVENT_VALUE_CLASS], 8);
  EXPECT_EQ(e.actions[1].values[EVENT_VALUE_CLASS], 0);
}

TEST_F(MissionEvents, SettingReplacesASlotOrAppendsAtTheCount) {
  Events(1);
  MIS_EVENT& e = page->events[0];
  events_SetTrigger(*page, 0, 1, Trigger({0, 4}));  // beyond the count: refused
  events_SetTrigger(*page, 1, 0, Trigger({0, 4}));  // no such event
  EXPECT_EQ(e.trigger_count, 0);
  EXPECT_EQ(e.triggers[1].values[EVENT_VALUE_CLASS], 0);
  events_SetTrigger(*page, 0, 0, Trigger({0, 4}));
  events_SetTrigger(*page, 0, 1, Trigger({0, 5}));
  events_SetTrigger(*page, 0, 0, Trigger({0, 3}));  // replaced in place
  ASSERT_EQ(e.trigger_count, 2);
  EXPECT_EQ(e.triggers[0].values[EVENT_VALUE_CLASS], 3);
  EXPECT_EQ(e.triggers[1].values[EVENT_VALUE_CLASS], 5);
  // Each k equals the count at that moment, so every call appends, up to the capacity.
  for (int k = 2; k < MIS_MAX_TRIGGERS; ++k) events_SetTrigger(*page, 0, k, Trigger({0, 1}));
  events_SetTrigger(*page, 0, MIS_MAX_TRIGGERS, Trigger({0, 2}));  // at capacity: refused
  EXPECT_EQ(e.trigger_count, MIS_MAX_TRIGGERS);

  events_SetAction(*page, 0, 0, Action({0, 2, 0, 5}));
  // The whole slot is replaced: variable 5 of the earlier action must not survive, which the check
  // for 0 below confirms.
  events_SetAction(*page, 0, 0, Action({0, 8}));
  events_SetAction(*page, 0, 2, Action({0, 9}));
  ASSERT_EQ(e.action_count, 1);
  EXPECT_EQ(e.actions[0].values[EVENT_VALUE_CLASS], 8);
  EXPECT_EQ(e.actions[0].values[EVENT_VALUE_VAR1], 0);
  for (int k = 1; k < MIS_MAX_ACTIONS; ++k) events_SetAction(*page, 0, k, Action({0, 1}));
  events_SetAction(*page, 0, MIS_MAX_ACTIONS, Action({0, 2}));
  EXPECT_EQ(e.action_count, MIS_MAX_ACTIONS);
}

TEST_F(MissionEvents, StoringKeepsTriggersAndActionsAndCutsTheName) {
  Events(2);
  events_InsertTrigger(*page, 1, 0, Refers(0));
  events_InsertAction(*page, 1, 0, Action({0, 2}));
  MIS_EVENT fields{};
  std::memset(fields.name, 'x', sizeof fields.name);  // not even terminated
  fields.attrib = 0x13;
  fields.reset_value = -4;
  fields.delay_value = 30;
  // These counts must be ignored. The event holds one trigger and one action, and taking over 5
  // would bring empty slots into use.
  fields.trigger_count = 5;
  fields.action_count = 5;
  events_Store(*page, 1, fields);
  const MIS_EVENT& e = page->events[1];
  EXPECT_EQ(std::string(e.name), std::string(EVENTS_NAME_MAX, 'x'));
  EXPECT_EQ(e.attrib, 0x13);
  EXPECT_EQ(e.reset_value, -4);
  EXPECT_EQ(e.delay_value, 30);
  EXPECT_EQ(e.trigger_count, 1);
  EXPECT_EQ(e.action_count, 1);
  EXPECT_EQ(e.triggers[0].values[EVENT_VALUE_CLASS], TRIGGER_CLASS_EVENT);
  for (int bad : {-1, 2}) events_Store(*page, bad, fields);
  EXPECT_STREQ(page->events[0].name, "e0");
  EXPECT_EQ(page->events[2].attrib, 0);
}

// Each operation alone is one step, which Undo takes back to the very bytes (the records beyond
// the count included); inside an editor session's step they all join it.
TEST_F(MissionEvents, EachOperationIsAStepOfItsOwn) {
  // Each entry has to change something on the page that fresh makes, three events with one trigger
  // and one action in event 0, since a call that is refused would leave no step to count.
  const std::function<void(MISSION&)> ops[] = {
      [](MISSION& p) { events_New(p); },
      [](MISSION& p) { events_Delete(p, 0); },
      [](MISSION& p) { events_Insert(p, 1, p.events[0]); },
      [](MISSION& p) {
        events_Store(p, 1, MIS_EVENT{"Ambush", 1, 2, 3, 0, 0, {}, {}});
      },
      [](MISSION& p) { events_SetTrigger(p, 1, 0, Refers(2)); },
      [](MISSION& p) { events_DeleteTrigger(p, 0, 0); },
      [](MISSION& p) { events_InsertTrigger(p, 0, 0, Refers(1)); },
      [](MISSION& p) {
        events_SetAction(p, 0, 1, Action({0, 2}));
      },
      [](MISSION& p) { events_DeleteAction(p, 0, 0); },
      [](MISSION& p) {
        events_InsertAction(p, 0, 0, Action({0, 3}));
      },
  };
  // Compares the whole array and not just the events in use, so a leftover in a freed record
  // counts as a difference.
  auto same = [](const MISSION& a, const MISSION& b) {
    return a.event_count == b.event_count && std::memcmp(a.events, b.events, sizeof a.events) == 0;
  };
  // Undo is enabled only after the page is filled, so the set-up leaves no steps behind. The
  // pending changes are drained last; what is drained after an operation then comes from that
  // operation.
  auto fresh = [&] {
    page = testing_NewRecord();
    Events(3);
    events_InsertTrigger(*page, 0, 0, Refers(2));
    events_InsertAction(*page, 0, 0, Action({0, 2}));
    undo_Enable(*page);
    undo_DrainChanges(*page);
  };
  for (size_t k = 0; k < std::size(ops); ++k) {
    SCOPED_TRACE(k);
    fresh();
    // Keeps only the count and the event records, which is all that same compares.
    std::unique_ptr<MISSION> before = testing_NewRecord();
    before->event_count = page->event_count;
    std::memcpy(before->events, page->events, sizeof page->events);
    ops[k](*page);
    EXPECT_EQ(undo_StepCount(*page), 1);
    EXPECT_STREQ(undo_UndoName(*page), "Events");
    EXPECT_NE(undo_DrainChanges(*page) & MIS_PART_EVENTS, 0u);
    ASSERT_TRUE(undo_Undo(*page));
    EXPECT_TRUE(same(*page, *before));
  }
  fresh();
  {
    // The inner block ends the session before the steps are counted, as its destructor runs at the
    // closing brace.
    UNDO_SESSION session(*page, UNDO_EVENTS);
    for (const auto& op : ops) op(*page);
  }
  EXPECT_EQ(undo_StepCount(*page), 1);
}

}  // namespace
