// Event vocabulary: names and their fallbacks, the offered choices, variable slots, pick lists
// (also through a selector) and the trigger, action and sub-type phrases.
#include "mission/eventvocab.h"
#include "mission/testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/format.h"
#include "foundation/texttable.h"
#include "platform/headless/headless.h"
#include "tests/mission/event_slots.h"

namespace {

// Name and label keys show as "<KEY>"; phrase keys are formats.
std::vector<TEXT_SOURCE_SECTION> UiSections() {
  std::vector<TEXT_SOURCE_KEY> triggers;
  // Runs on through both loops below, so that each key of the section has a number of its own.
  uint16_t n = 1;
  // A key shown in angle brackets lets a test read off which key was looked up. Some keys, such as
  // WEAPON_NUMBER and GUARD_BIT, are left out, and looking up a missing one gives TEXT_BAD_STRING.
  for (const char* key : {"NULL",
                          "GROUP",
                          "EVENT",
                          "CAMPAIGN_VARIABLE",
                          "SECOND_TIME",
                          "SQUADMATES",
                          "SEEN_ENEMY",
                          "FINISHES_WAYPOINT",
                          "CONDITION_YELLOW",
                          "RESERVED",
                          "CHANGE_GROUP_AI",
                          "GROUP_TELEPORT_ACTION",
                          "GUARDER",
                          "DEAFSTEPS",
                          "GROUP1",
                          "GROUP2",
                          "WAYPOINT_LIST",
                          "WAYPOINT_NUMBER",
                          "FOV_DEGREES",
                          "AREA_ID",
                          "BLUE_WIN",
                          "RESERVED2"})
    triggers.push_back({key, std::string("<") + key + ">", n++});
  const std::pair<const char*, const char*> formats[] = {
      {"GROUP_SEES_GROUP", "Group %d sees group %d"},
      {"GROUP_NOT_SEES_GROUP", "Group %d does not see group %d"},
      {"GROUP-NULL", "Group nothing %d"},
      {"GROUP_FINISH_WP_LIST", "Group %d finished list"},
      {"GROUP_AT_WAYPOINT", "Group %d at list %d point %d"},
      {"EVENT_TRIGGERED", "Event %d fired"},
      {"SECOND_TIME_THROUGH", "Second time"},
      {"NOT_SECOND_TIME_THROUGH", "First time"},
      {"CHANGE_TEAM_STRING", "Group %d joins "},
      {"CHANGE_GROUP", "Group %d: %s"},
      {"GUARD_ON", "guard on"},
      {"GUARD_OFF", "guard off"},
      {"COLON_NULL", "nothing"},
      {"TO_FOV_DEGREES", "fov %d"},
      {"WEAPONS_TO", "weapon %s"},
      {"GROUP_REDIRECT_TO", "Group %d to list %d"},
      {"CAMP_VAR_NUM", "Campaign variable %d"},
  };
  // Keeps the order of the list, so CAMP_VAR_NUM ends up as the last key of the section. The test
  // that replaces it finds it by that position.
  for (const auto& f : formats) triggers.push_back({f.first, f.second, n++});
  return {
      {"Triggers", triggers},
      {"Trigger Logic", {{"AND", " and", 1}, {"OR", " or", 2}, {"XOR", " xor", 3}}},
      {"Colors", {{"GREEN", "green", 1}, {"BLUE", "blue", 2}, {"RED", "red", 3}}},
      {"Teams", {{"NEUTRALTEAM", "Neutral", 1}, {"GOODTEAM", "Good", 2}, {"EVILTEAM", "Evil", 3}}},
      {"Players", {{"BLUEPLAYERS", "Blue Team", 1}, {"REDPLAYERS", "Red Team", 2}}},
  };
}

// Gives each test the text tables above, a small one with mission conditions, and a new page. The
// tables are shared by the whole program, so a test may replace them, but TearDown must remove
// them.
class EventVocab : public ::testing::Test {
 protected:
  void SetUp() override {
    headless_ClearMessages();
    text_SetUiTable(table_FromBytes(table_Build(UiSections())));
    // The number in a key is the one a sub-goal slot holds: 5 finds STRWINCOND005 and 2 finds
    // STRLOSECOND002.
    const std::vector<TEXT_SOURCE_SECTION> wpn = {
        {"WinConditions", {{"STRWINCOND005", "Capture the hill", 1}}},
        {"LoseConditions", {{"STRLOSECOND002", "Lose the hill", 2}}}};
    text_SetTable(TEXT_WPN, table_FromBytes(table_Build(wpn)));
    // Comes after the text tables are set, because a new mission names its first groups, and the
    // group list is expected to show "Blue Team" from the table for group 1.
    page = testing_NewRecord();
  }
  void TearDown() override {
    text_SetUiTable(nullptr);
    text_SetTable(TEXT_WPN, nullptr);
  }

  std::unique_ptr<MISSION> page;
};

using test::Action;
using test::Trigger;

// ---- names ----

TEST_F(EventVocab, NamesAndFallbacks) {
  EXPECT_STREQ(event_TriggerClassName(1), "<GROUP>");
  EXPECT_STREQ(event_TriggerClassName(5), "<SQUADMATES>");
  // Codes outside the table, above or below it, fall back to the NULL name and are not used as an
  // index.
  EXPECT_STREQ(event_TriggerClassName(9), "<NULL>");
  EXPECT_STREQ(event_TriggerClassName(-1), "<NULL>");
  EXPECT_STREQ(event_ConditionName(1, 1), "<SEEN_ENEMY>");
  EXPECT_STREQ(event_ConditionName(1, 8), "<FINISHES_WAYPOINT>");
  EXPECT_STREQ(event_ConditionName(1, 14), "<CONDITION_YELLOW>");
  // Conditions end at 14 and belong to class 1 alone; the event class below has none, so its
  // condition 1 has no name either.
  EXPECT_STREQ(event_ConditionName(1, 15), "<NULL>");
  EXPECT_STREQ(event_ConditionName(2, 1), "<NULL>");
  EXPECT_STREQ(event_ActionTypeName(3), "<CHANGE_GROUP_AI>");
  EXPECT_STREQ(event_ActionTypeName(18), "<GROUP_TELEPORT_ACTION>");
  // The action types end at 18. Beyond them the fallback is RESERVED and not NULL, unlike for
  // classes, conditions and sub-types.
  EXPECT_STREQ(event_ActionTypeName(19), "<RESERVED>");
  EXPECT_STREQ(event_SubtypeName(3, 2), "<GUARDER>");
  EXPECT_STREQ(event_SubtypeName(13, 25), "<DEAFSTEPS>");
  EXPECT_STREQ(event_SubtypeName(1, 2), "<NULL>");  // type without sub-types
  EXPECT_STREQ(event_SubtypeName(3, 26), "<NULL>");
  EXPECT_STREQ(event_ActionTypeName(4), TEXT_BAD_STRING);  // key missing from the table
}

TEST_F(EventVocab, OfferedChoices) {
  auto classes = event_TriggerClassTable();
  ASSERT_EQ(classes.size(), 6u);
  // The order matters here as well as the set: condition 14 is offered between 3 and 4, and not at
  // the end.
  EXPECT_EQ(std::vector<int>(classes[1].offers.begin(), classes[1].offers.end()),
            (std::vector<int>{0, 1, 2, 3, 14, 4, 5, 6, 7, 9, 10, 11, 12, 13}));
  // Classes without conditions still offer one entry, the code 0.
  for (int c : {0, 2, 3, 4, 5}) {
    EXPECT_EQ(classes[c].code, c);
    EXPECT_EQ(std::vector<int>(classes[c].offers.begin(), classes[c].offers.end()),
              std::vector<int>{0});
  }
  auto types = event_ActionTypeTable();
  ASSERT_EQ(types.size(), 19u);
  // All 26 sub-types, 0 to 25, in the order they are offered: 22 follows 5, and 19 comes after 21.
  const std::vector<int> ai = {0,  1,  2,  3,  4,  5,  22, 6,  7,  8,  9,  10, 11,
                               12, 13, 14, 15, 16, 17, 18, 20, 21, 19, 23, 24, 25};
  for (int t = 0; t < 19; ++t) {
    EXPECT_EQ(types[t].code, t);
    std::vector<int> offers(types[t].offers.begin(), types[t].offers.end());
    EXPECT_EQ(offers, event_TypeHasSubtype(t) ? ai : std::vector<int>{0}) << t;
  }
}

// ---- slots ----

TEST_F(EventVocab, TriggerSlots) {
  // Condition 7 of a group uses three variables: the group, a waypoint list and a waypoint number
  // in it. The fourth slot is unused, which shows as an empty pick list and the NULL label.
  EVENT_VAR_SLOTS s = event_TriggerSlots(1, 7);
  EXPECT_TRUE(s.subtype_enabled);
  EXPECT_STREQ(s.slots[0].label, "<GROUP1>");
  EXPECT_EQ(s.slots[0].list, EVENT_PICK_GROUPS);
  EXPECT_EQ(s.slots[1].list, EVENT_PICK_WAYPOINT_LISTS);
  EXPECT_EQ(s.slots[2].list, EVENT_PICK_WAYPOINT_NUMBERS);
  EXPECT_STREQ(s.slots[2].label_key, "WAYPOINT_NUMBER");
  EXPECT_EQ(s.slots[3].list, EVENT_PICK_NONE);
  EXPECT_STREQ(s.slots[3].label, "<NULL>");

  // Two things are kept apart here. The sub-type field depends on the class alone, so the unknown
  // condition 30 leaves it enabled, while the variables depend on both and are gone in that case.
  const struct {
    int cls, cond;
    EVENT_PICK_LIST first, second;
    bool enabled;
  } cases[] = {
      {0, 0, EVENT_PICK_NONE, EVENT_PICK_NONE, false},
      {1, 6, EVENT_PICK_GROUPS, EVENT_PICK_0_128, true},
      {1, 10, EVENT_PICK_GROUPS, EVENT_PICK_AREA_TRIGGERS, true},
      {1, 11, EVENT_PICK_GROUPS, EVENT_PICK_GROUPS, true},
      {1, 30, EVENT_PICK_NONE, EVENT_PICK_NONE, true},
      {2, 0, EVENT_PICK_EVENTS, EVENT_PICK_NONE, false},
      {3, 0, EVENT_PICK_CAMPAIGN_VARIABLES, EVENT_PICK_NONE, false},
      {4, 0, EVENT_PICK_NONE, EVENT_PICK_NONE, false},
      {9, 0, EVENT_PICK_NONE, EVENT_PICK_NONE, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cls) + "/" + std::to_string(c.cond));
    EVENT_VAR_SLOTS t = event_TriggerSlots(c.cls, c.cond);
    EXPECT_EQ(t.slots[0].list, c.first);
    EXPECT_EQ(t.slots[1].list, c.second);
    EXPECT_EQ(t.subtype_enabled, c.enabled);
  }
}

TEST_F(EventVocab, ActionSlotsTakeVariableTwoFromTheSubtype) {
  // The first variable follows from the action type and, for types with sub-types, the second from
  // the sub-type. Type 3 with the unknown sub-type 40 thus keeps its group but has no second
  // variable. Type 1 has no sub-types: it ignores the 7 and offers waypoint lists, not the degrees
  // that 7 means for type 3.
  const struct {
    int type, sub;
    EVENT_PICK_LIST first, second;
    const char* second_key;
    bool enabled;
  } cases[] = {
      {3, 7, EVENT_PICK_GROUPS, EVENT_PICK_DEGREES, "FOV_DEGREES", true},
      {3, 1, EVENT_PICK_GROUPS, EVENT_PICK_WEAPONS, "WEAPON_NUMBER", true},
      {12, 5, EVENT_PICK_AREA_TRIGGERS, EVENT_PICK_NONE, "NULL", true},
      {13, 2, EVENT_PICK_AREA_TRIGGERS, EVENT_PICK_0_1, "GUARD_BIT", true},
      {3, 40, EVENT_PICK_GROUPS, EVENT_PICK_NONE, "NULL", true},
      {1, 7, EVENT_PICK_GROUPS, EVENT_PICK_WAYPOINT_LISTS, "WAYPOINT_LIST", false},
      {5, 0, EVENT_PICK_CAMPAIGN_VARIABLES, EVENT_PICK_0_1, "VARIABLE_STATUS", false},
      {16, 0, EVENT_PICK_GROUPS, EVENT_PICK_TEAMS, "TEAM", false},
      {18, 0, EVENT_PICK_GROUPS, EVENT_PICK_0_31, "TELEPORT_TARGET_NUM", false},
      {14, 0, EVENT_PICK_WON_SUBGOALS, EVENT_PICK_NONE, "NULL", false},
      {8, 0, EVENT_PICK_NONE, EVENT_PICK_NONE, "NULL", false},
      {25, 0, EVENT_PICK_NONE, EVENT_PICK_NONE, "NULL", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.sub));
    EVENT_VAR_SLOTS s = event_ActionSlots(c.type, c.sub);
    EXPECT_EQ(s.slots[0].list, c.first);
    EXPECT_EQ(s.slots[1].list, c.second);
    // Compares keys and not labels, as several of these keys are not in the test's table and their
    // labels would all read the same.
    EXPECT_STREQ(s.slots[1].label_key, c.second_key);
    EXPECT_EQ(s.slots[2].list, EVENT_PICK_NONE);
    EXPECT_EQ(s.subtype_enabled, c.enabled);
  }
}

// ---- pick lists ----

TEST_F(EventVocab, NumberedListsWithDescriptions) {
  // Entry 0 stands for no choice and shows the NULL text. The others show the number, padded to
  // two places, and the description, with the dash kept even if there is none.
  str_Copy(page->waypoints[5].description, "patrol");
  auto groups = event_PickEntries(EVENT_PICK_GROUPS, *page);
  ASSERT_EQ(groups.size(), 64u);
  EXPECT_EQ(groups[0].text, "<NULL>");
  EXPECT_EQ(groups[0].value, 0);
  EXPECT_EQ(groups[1].text, " 1 - Blue Team");
  EXPECT_EQ(groups[63].text, "63 - ");
  EXPECT_EQ(groups[63].value, 63);
  auto areas = event_PickEntries(EVENT_PICK_AREA_TRIGGERS, *page);
  ASSERT_EQ(areas.size(), 100u);
  EXPECT_EQ(areas[99].text, "99 - ");
  auto lists = event_PickEntries(EVENT_PICK_WAYPOINT_LISTS, *page);
  ASSERT_EQ(lists.size(), 128u);
  EXPECT_EQ(lists[5].text, " 5 - patrol");
  auto numbers = event_PickEntries(EVENT_PICK_WAYPOINT_NUMBERS, *page);
  ASSERT_EQ(numbers.size(), 32u);
  EXPECT_EQ(numbers[31].text, "31");
}

TEST_F(EventVocab, EventsListAlwaysHas256Entries) {
  // Only event 0 exists, yet the list runs to 255. An entry beyond the count shows its number and
  // an empty name.
  page->event_count = 1;
  str_Copy(page->events[0].name, "start");
  auto events = event_PickEntries(EVENT_PICK_EVENTS, *page);
  ASSERT_EQ(events.size(), 256u);
  EXPECT_EQ(events[0].text, "(0) start");
  EXPECT_EQ(events[200].text, "(200) ");
  EXPECT_EQ(events[255].value, 255);
}

TEST_F(EventVocab, RangeListsTeamsAndWeapons) {
  // Each list starts at 0 and has no gaps, so the last value is the size less one:
  // EVENT_PICK_0_128 has 129 entries.
  const struct {
    EVENT_PICK_LIST list;
    size_t size;
    const char* last;
  } cases[] = {{EVENT_PICK_0_1, 2, "1"},        {EVENT_PICK_DEGREES, 360, "359"},
               {EVENT_PICK_0_999, 1000, "999"}, {EVENT_PICK_0_128, 129, "128"},
               {EVENT_PICK_0_100, 101, "100"},  {EVENT_PICK_0_31, 32, "31"},
               {EVENT_PICK_TEAMS, 3, "Evil"}};
  for (const auto& c : cases) {
    auto entries = event_PickEntries(c.list, *page);
    ASSERT_EQ(entries.size(), c.size);
    EXPECT_EQ(entries.front().value, 0);
    EXPECT_EQ(entries.back().text, c.last);
    EXPECT_EQ(entries.back().value, static_cast<int>(c.size) - 1);
  }
  EXPECT_TRUE(event_PickEntries(EVENT_PICK_WEAPONS, *page).empty());
  EXPECT_TRUE(event_PickEntries(EVENT_PICK_NONE, *page).empty());
}

TEST_F(EventVocab, CampaignVariablesAreFormattedAndCut) {
  auto vars = event_PickEntries(EVENT_PICK_CAMPAIGN_VARIABLES, *page);
  ASSERT_EQ(vars.size(), 32u);
  EXPECT_EQ(vars[0].text, "<NULL>");
  EXPECT_EQ(vars[31].text, "Campaign variable 31");
  std::vector<TEXT_SOURCE_SECTION> ui = UiSections();
  // The new pattern is added first, and then the entry second from the end is removed, which is
  // the old CAMP_VAR_NUM. The other order would need a different position. Filled in, the pattern
  // gives 100 letters and a number, of which 79 characters are kept.
  ui[0].keys.push_back({"CAMP_VAR_NUM", std::string(100, 'c') + "%d", 99});
  ui[0].keys.erase(ui[0].keys.end() - 2);  // the earlier CAMP_VAR_NUM
  text_SetUiTable(table_FromBytes(table_Build(ui)));
  vars = event_PickEntries(EVENT_PICK_CAMPAIGN_VARIABLES, *page);
  EXPECT_EQ(vars[1].text, std::string(79, 'c'));
}

TEST_F(EventVocab, LongDescriptionsAreCutTo127) {
  // The limit holds for the whole entry. The prefix " 3 - " takes 5 characters, so 122 of the 200
  // letters are left.
  std::string long_text(200, 'd');
  str_Copy(page->groups[3].description, long_text);
  auto groups = event_PickEntries(EVENT_PICK_GROUPS, *page);
  EXPECT_EQ(groups[3].text.size(), 127u);
  EXPECT_EQ(groups[3].text.substr(0, 6), " 3 - d");
}

TEST_F(EventVocab, SubGoalLists) {
  // Slots are counted from 0 but shown and stored from 1, so slot 1 is the entry "2 - " with value
  // 2. A slot with -1 is unused and shows NULL. The 5 has a sentence in the table; the 6 has none
  // and shows the bad-string text.
  page->subgoals_win[0] = -1;
  page->subgoals_win[1] = 5;
  page->subgoals_win[2] = 6;
  page->subgoals_lose[3] = 2;
  auto won = event_PickEntries(EVENT_PICK_WON_SUBGOALS, *page);
  ASSERT_EQ(won.size(), 4u);
  EXPECT_EQ(won[0].text, "1 - <NULL>");
  EXPECT_EQ(won[0].value, 1);
  EXPECT_EQ(won[1].text, "2 - Capture the hill");
  EXPECT_EQ(won[2].text, "3 - Bad Texttool String");
  EXPECT_EQ(won[3].value, 4);
  auto lost = event_PickEntries(EVENT_PICK_LOST_SUBGOALS, *page);
  EXPECT_EQ(lost[3].text, "4 - Lose the hill");
  // Without the table even the sentence found before falls back to the bad-string text.
  text_SetTable(TEXT_WPN, nullptr);
  EXPECT_EQ(event_PickEntries(EVENT_PICK_WON_SUBGOALS, *page)[1].text, "2 - Bad Texttool String");
}

// ---- phrases ----

TEST_F(EventVocab, TriggerPhrasesAndLogicWords) {
  // The first value holds bits. 1 negates, so 3 gives "does not see" as well as "or"; 2 stands for
  // "or" and 4 for "xor", and 6, with both set, reads "or". With none of these two the word is
  // "and". The last trigger of an event shows no logic word. Where a pattern has a %d but no value
  // is supplied, as in "Group nothing ", nothing is put in its place.
  const struct {
    MIS_TRIGGER trigger;
    bool last;
    const char* expected;
  } cases[] = {
      {Trigger({0, 1, 1, 3, 5}), false, "Group 3 sees group 5 and"},
      {Trigger({0, 1, 1, 3, 5}), true, "Group 3 sees group 5"},
      {Trigger({3, 1, 1, 3, 5}), false, "Group 3 does not see group 5 or"},
      {Trigger({6, 1, 1, 3, 5}), false, "Group 3 sees group 5 or"},
      {Trigger({4, 1, 1, 3, 5}), false, "Group 3 sees group 5 xor"},
      {Trigger({0, 1, 0, 4}), true, "Group nothing "},
      {Trigger({1, 1, 0, 4}), true, "Group nothing "},
      {Trigger({0, 1, 8, 2}), true, "Group 2 finished list"},
      {Trigger({0, 1, 7, 2, 6, 9}), true, "Group 2 at list 6 point 9"},
      {Trigger({0, 9}), true, "???"},
      {Trigger({2, 9}), false, "??? or"},
      {Trigger({0, 1, 20}), true, "???"},
      {Trigger({0, 0}), false, "<NULL> and"},
      {Trigger({0, 2, 0, 12}), true, "Event 12 fired"},
      {Trigger({1, 4}), true, "First time"},
      {Trigger({0, 4}), true, "Second time"},
      {Trigger({0, 5}), true, TEXT_BAD_STRING},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(event_TriggerPhrase(c.trigger, c.last), c.expected);
  }
}

TEST_F(EventVocab, ActionPhrases) {
  const struct {
    MIS_ACTION action;
    const char* expected;
  } cases[] = {
      {Action({0, 16, 0, 4, 1}), "Group 4 joins blue"},
      {Action({0, 16, 0, 4, 0}), "Group 4 joins green"},
      {Action({0, 16, 0, 4, 2}), "Group 4 joins red"},
      {Action({0, 16, 0, 4, 3}), "Group 4 joins "},
      {Action({0, 3, 2, 6, 0}), "Group 6: guard off"},
      {Action({0, 3, 2, 6, 7}), "Group 6: guard on"},
      {Action({0, 3, 7, 6, 90}), "Group 6: fov 90"},
      {Action({0, 3, 1, 6, 3}), "Group 6: weapon Bad Texttool String"},
      {Action({0, 3, 0, 6}), "Group 6: nothing"},
      {Action({0, 3, 99, 6}), "Group 6: ???"},
      {Action({0, 19}), "<RESERVED2>"},
      {Action({0, -1}), "<RESERVED2>"},
      {Action({0, 0}), "<NULL>"},
      {Action({0, 8}), "<BLUE_WIN>"},
      {Action({0, 1, 0, 2, 9}), "Group 2 to list 9"},
  };
  for (const auto& c : cases) EXPECT_EQ(event_ActionPhrase(c.action), c.expected);
  // For the same unknown type the name and the phrase use different keys, RESERVED and RESERVED2.
  EXPECT_STREQ(event_ActionTypeName(19), "<RESERVED>");
}

// Given the page, a variable that names a group, a waypoint list, an area trigger or an event
// shows its name beside the number; records without a name, and other variables, show the
// number alone.
TEST_F(EventVocab, PhrasesNameTheRecordsOfThePage) {
  // This page hides the fixture's member of the same name, so the test works on its own record.
  auto page = testing_NewRecord();
  ASSERT_TRUE(page);
  str_Copy(page->groups[3].description, "Assault");
  page->groups[2].description[0] = 0;  // a new mission names groups 1 and 2
  str_Copy(page->waypoints[6].description, "River");
  // Names in a phrase are cut to 40 characters, and the bracket still closes after them.
  str_Copy(page->groups[7].description, std::string(60, 'g'));
  // Event 12 is the last of 13. A trigger naming event 13 points past the count and shows the
  // number alone.
  page->event_count = 13;
  str_Copy(page->events[12].name, "Alarm");
  const MISSION* names = page.get();
  EXPECT_EQ(event_TriggerPhrase(Trigger({0, 1, 1, 3, 5}), true, names),
            "Group 3 (Assault) sees group 5");
  EXPECT_EQ(event_TriggerPhrase(Trigger({0, 1, 7, 2, 6, 9}), false, names),
            "Group 2 at list 6 (River) point 9 and");
  EXPECT_EQ(event_TriggerPhrase(Trigger({0, 2, 0, 12}), true, names), "Event 12 (Alarm) fired");
  EXPECT_EQ(event_TriggerPhrase(Trigger({0, 2, 0, 13}), true, names), "Event 13 fired");
  EXPECT_EQ(event_TriggerPhrase(Trigger({0, 1, 1, 7, 3}), true, names),
            "Group 7 (" + std::string(40, 'g') + ") sees group 3 (Assault)");
  EXPECT_EQ(event_ActionPhrase(Action({0, 1, 0, 2, 6}), names), "Group 2 to list 6 (River)");
  EXPECT_EQ(event_ActionPhrase(Action({0, 3, 7, 3, 90}), names), "Group 3 (Assault): fov 90");
  // Without the page the same trigger shows numbers only, although group 3 has a name.
  EXPECT_EQ(event_TriggerPhrase(Trigger({0, 1, 1, 3, 5}), true), "Group 3 sees group 5");
}

TEST_F(EventVocab, SubtypePhraseIgnoresTheActionType) {
  // Type 1 has no sub-types, yet sub-type 2 is still read as the guard setting, and the variable 1
  // turns it on.
  EXPECT_EQ(event_SubtypePhrase(Action({0, 1, 2, 0, 1})), "guard on");
  EXPECT_EQ(event_SubtypePhrase(Action({0, 3, 2, 0, 0})), "guard off");
}

TEST_F(EventVocab, PhrasesAreCutAndFormatsCannotMisbehave) {
  std::vector<TEXT_SOURCE_SECTION> ui = UiSections();
  // A phrase is cut to 299 characters in all, so here the logic word that would follow finds no
  // room.
  ui[0].keys.push_back({"GROUP_DESTROYED", std::string(400, 'x'), 200});
  // The pattern asks for more than it gets. Its first place takes the group number 7, even though
  // it is a %s, and the other three, %n among them, come out empty. Only the three spaces between
  // them remain.
  ui[0].keys.push_back({"GROUP_ALIVE", "%s %s %n %d", 201});
  text_SetUiTable(table_FromBytes(table_Build(ui)));
  std::string cut = event_TriggerPhrase(Trigger({0, 1, 4, 1}), false);
  EXPECT_EQ(cut.size(), 299u);
  std::string odd = event_TriggerPhrase(Trigger({0, 1, 5, 7}), true);
  EXPECT_EQ(odd, "7   ");
}

}  // namespace
