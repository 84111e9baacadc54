// The undo history through the edit door: every kind of step done, undone and redone gives the
// writer's text of the state before and after it byte for byte; step names; merging of key
// nudges; steps keep only what changed; the memory bound drops the oldest steps; the
// unsaved-changes and backup states follow the history; Open and Clear start a fresh history;
// undo and redo give the derived tables of the state they reach.
#include "mission/undo.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "mission/events.h"
#include "mission/info.h"
#include "mission/itemattr.h"
#include "mission/itemedit.h"
#include "mission/records.h"
#include "missionfiles/export.h"
#include "missionfiles/metaread.h"
#include "missionfiles/metawrite.h"
#include "tests/missionfiles/mf_fixture.h"

namespace {

class Undo : public mf::MissionFilesTest {
 protected:
  void SetUp() override {
    mf::MissionFilesTest::SetUp();
    undo_Enable(*page);
  }

  std::string Text() { return metawrite_Format(*page, mf::FixedTime()); }

  // Three soldiers and a jeep, the middle two selected; the history starts after them.
  void FourItems() {
    for (int i = 0; i < 4; ++i)
      edit_InsertItem(*page, i == 3 ? mf::kJeep : mf::kSoldier, i * 1000, i * 500, 0);
    sel_Add(*page, 1);
    sel_Add(*page, 2);
    undo_Reset(*page);
  }
};

TEST_F(Undo, EveryKindOfStepUndoesAndRedoesExactly) {
  struct CASE {
    const char* name;  // the step's name in the Edit menu
    std::function<void(MISSION&)> edit;
    std::function<void(MISSION&)> setup = nullptr;  // an earlier step, then saved
  } cases[] = {
      {"Insert item", [](MISSION& p) { edit_InsertItem(p, mf::kTree, 5, 6, 7); }},
      {"Delete 2 items", [](MISSION& p) { edit_Delete(p); }},
      {"Cut 2 items", [](MISSION& p) { edit_Cut(p); }},
      {"Paste 2 items",
       [](MISSION& p) {
         edit_Copy(p);
         edit_Paste(p, 9000, 9000, 0);
       }},
      {"Move 2 items", [](MISSION& p) { edit_MoveSelection(p, 300, -200, 5, nullptr, false); }},
      {"Nudge 2 items", [](MISSION& p) { edit_NudgeSelection(p, 1, 0); }},
      {"Copy 2 items", [](MISSION& p) { edit_NumericCopy(p, 100, 100, 0); }},
      {"Wrap objects", [](MISSION& p) { edit_WrapPositions(p); },
       [](MISSION& p) { edit_MoveSelection(p, -1000000, 0, 0, nullptr, false); }},
      {"Rotate 2 items",
       [](MISSION& p) {
         ROTATE_STATE state;
         ASSERT_TRUE(rotate_Begin(p, &state));
         rotate_Apply(p, &state, 90);
       }},
      {"General information",
       [](MISSION& p) {
         INFO_EDIT edit = info_EditOf(p);
         str_Copy(edit.info.name, "Renamed");
         edit.info.wind_speed = 30;
         edit.subgoals_win[1] = 1;
         info_Apply(p, edit);
       }},
      {"Player waypoint names",
       [](MISSION& p) {
         const int blue[MIS_WP_NAMES] = {1, 2, 3, 4, 5, 6, 7, 8};
         const int red[MIS_WP_NAMES] = {9, 0, 0, 0, 0, 0, 0, 12};
         info_SetWaypointNames(p, blue, red);
       }},
      // An editor's session is one step around whatever the dialog changed.
      {"Events",
       [](MISSION& p) {
         UNDO_SESSION step(p, UNDO_EVENTS);
         events_New(p);
         MIS_EVENT fields{};
         str_Copy(fields.name, "Ambush");
         events_Store(p, events_New(p), fields);
         MIS_TRIGGER trigger{};
         trigger.values[1] = 4;
         events_SetTrigger(p, 1, 0, trigger);
       }},
      // A record change alone is a step; the record editors' sessions hold several.
      {"Groups", [](MISSION& p) { records_SetDescription(p, RECORD_GROUPS, 5, "Snipers"); }},
      {"Waypoint lists",
       [](MISSION& p) {
         UNDO_SESSION session(p, UNDO_WAYPOINTS);
         records_SetDescription(p, RECORD_WAYPOINTS, 3, "North route");
         records_SetColor(p, RECORD_WAYPOINTS, 3, 4);
         records_SetAttrib(p, RECORD_WAYPOINTS, 3, 2);
       }},
      {"Area triggers",
       [](MISSION& p) {
         UNDO_SESSION session(p, UNDO_AREA_TRIGGERS);
         records_SetDescription(p, RECORD_AREA_TRIGGERS, 7, "Gate");
         records_SetColor(p, RECORD_AREA_TRIGGERS, 7, 16);
       }},
      {"Layer names",
       [](MISSION& p) {
         UNDO_SESSION session(p, UNDO_LAYER_NAMES);
         records_SetDescription(p, RECORD_LAYERS, 0, "Roads");
         records_SetColor(p, RECORD_LAYERS, 0, 9);
       }},
      {"Wav lists",
       [](MISSION& p) {
         UNDO_SESSION session(p, UNDO_WAV_LISTS);
         records_SetDescription(p, RECORD_WAV_LISTS, 2, "Radio");
         records_SetWavFile(p, 2, "radio1.wav");
       }},
      {"Briefing", [](MISSION& p) { info_SetBriefing(p, "Hold the bridge."); }},
      {"Item attributes",
       [](MISSION& p) {
         ITEMATTR_CHANGE change{};
         change.after.team = 2;
         change.after.group_id = 5;
         change.fields = ITEMATTR_FIELD_TEAM | ITEMATTR_FIELD_GROUP;
         itemattr_Apply(p, change, nullptr);
       }},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    mission_Clear(*page);
    FourItems();
    if (c.setup) {
      c.setup(*page);
      undo_MarkSaved(*page);
    }
    const std::string before = Text();
    c.edit(*page);
    const std::string after = Text();
    ASSERT_NE(after, before);
    EXPECT_TRUE(undo_IsModified(*page));
    EXPECT_STREQ(undo_UndoName(*page), c.name);
    ASSERT_TRUE(undo_Undo(*page));
    EXPECT_EQ(Text(), before);
    EXPECT_STREQ(undo_RedoName(*page), c.name);
    EXPECT_FALSE(undo_IsModified(*page));  // back at the state it started from
    ASSERT_TRUE(undo_Redo(*page));
    EXPECT_EQ(Text(), after);
    for (int s = 0; s < page->selected_count; ++s) EXPECT_LT(page->selected[s], page->item_count);
  }
}

TEST_F(Undo, NothingToUndoAndStepsThatChangeNothing) {
  EXPECT_FALSE(undo_CanUndo(*page));
  EXPECT_FALSE(undo_Undo(*page));
  EXPECT_FALSE(undo_Redo(*page));
  EXPECT_STREQ(undo_UndoName(*page), "");
  FourItems();
  edit_MoveSelection(*page, 0, 0, 0, nullptr, false);  // nothing moved
  sel_Clear(*page);                                    // selection alone is no step
  edit_Delete(*page);                                  // nothing selected
  EXPECT_EQ(undo_StepCount(*page), 0);
  EXPECT_FALSE(undo_IsModified(*page));
}

TEST_F(Undo, NudgesOfOneSelectionMergeIntoOneStep) {
  FourItems();
  const std::string start = Text();
  for (int i = 0; i < 5; ++i) edit_NudgeSelection(*page, 1, 0);
  EXPECT_EQ(undo_StepCount(*page), 1);
  EXPECT_EQ(page->items[1].position.x, 1005);
  sel_Clear(*page);
  sel_Add(*page, 3);
  edit_NudgeSelection(*page, 0, 1);  // another selection: a step of its own
  EXPECT_EQ(undo_StepCount(*page), 2);
  ASSERT_TRUE(undo_Undo(*page));
  ASSERT_TRUE(undo_Undo(*page));
  EXPECT_EQ(Text(), start);
  // Nudging back to where it started leaves no step at all.
  edit_NudgeSelection(*page, 1, 0);
  edit_NudgeSelection(*page, -1, 0);
  EXPECT_EQ(undo_StepCount(*page), 0);
}

TEST_F(Undo, AStepKeepsOnlyTheItemsItChanged) {
  for (int i = 0; i < 2000; ++i) edit_InsertItem(*page, mf::kTree, i, i, 0);
  undo_Reset(*page);
  sel_Add(*page, 700);
  edit_MoveSelection(*page, 10, 10, 0, nullptr, false);
  // one item before and after, one selection entry, bookkeeping
  EXPECT_LT(undo_Bytes(*page), 2 * sizeof(MIS_ITEM) + 1024);
  size_t moved = undo_Bytes(*page);
  edit_Delete(*page);  // the items after it move down, but only the removed one is kept
  EXPECT_LT(undo_Bytes(*page) - moved, 2 * sizeof(MIS_ITEM) + 1024);
}

TEST_F(Undo, TheMemoryBoundDropsTheOldestSteps) {
  constexpr size_t kLimit = 1 << 20;
  undo_Enable(*page, kLimit);
  for (int i = 0; i < 200; ++i) edit_InsertItem(*page, mf::kTree, i, i, 0);
  for (int k = 0; k < 40; ++k) {
    sel_Clear(*page);
    for (int i = 0; i < 200; ++i) sel_Add(*page, i);
    edit_MoveSelection(*page, 1, 0, 0, nullptr, false);  // about 2 x 200 items a step
  }
  EXPECT_LE(undo_Bytes(*page), kLimit);
  EXPECT_LT(undo_StepCount(*page), 40);
  int undone = 0;
  while (undo_Undo(*page)) ++undone;
  EXPECT_EQ(undone, undo_StepCount(*page));
  EXPECT_EQ(page->items[0].position.x, 40 - undone);  // the newest steps were kept
  EXPECT_TRUE(undo_IsModified(*page));                // the saved state is gone for good
}

TEST_F(Undo, UnsavedChangesFollowTheHistory) {
  FourItems();
  EXPECT_FALSE(undo_IsModified(*page));
  edit_Delete(*page);
  EXPECT_TRUE(undo_IsModified(*page));
  undo_MarkSaved(*page);  // Save
  EXPECT_FALSE(undo_IsModified(*page));
  ASSERT_TRUE(undo_Undo(*page));
  EXPECT_TRUE(undo_IsModified(*page));
  ASSERT_TRUE(undo_Redo(*page));
  EXPECT_FALSE(undo_IsModified(*page));  // redone back to the saved state
  ASSERT_TRUE(undo_Undo(*page));
  edit_InsertItem(*page, mf::kTree, 0, 0, 0);  // the saved state can no longer be reached
  EXPECT_TRUE(undo_IsModified(*page));
  EXPECT_FALSE(undo_CanRedo(*page));
}

TEST_F(Undo, BackupsSkipAPageThatDidNotChange) {
  FourItems();
  EXPECT_FALSE(undo_ChangedSinceBackup(*page));
  edit_NudgeSelection(*page, 1, 1);
  EXPECT_TRUE(undo_ChangedSinceBackup(*page));
  undo_MarkBackedUp(*page);
  EXPECT_FALSE(undo_ChangedSinceBackup(*page));
  ASSERT_TRUE(undo_Undo(*page));
  EXPECT_TRUE(undo_ChangedSinceBackup(*page));
}

TEST_F(Undo, ChangeBitsNameThePartsAStepChanged) {
  FourItems();
  undo_DrainChanges(*page);
  edit_NudgeSelection(*page, 1, 1);
  uint32_t bits = undo_DrainChanges(*page);
  EXPECT_TRUE(bits & MIS_PART_ITEMS);
  EXPECT_FALSE(bits & MIS_PART_EVENTS);
  EXPECT_EQ(undo_DrainChanges(*page), 0u);
  edit_HideSelected(*page);
  EXPECT_EQ(undo_DrainChanges(*page), uint32_t{MIS_CHANGE_VIEW});
  EXPECT_EQ(undo_StepCount(*page), 1);  // hiding is view state: no step
}

// Open and Clear start a fresh history in which the page counts as saved; the page's file name is
// no part of any step, so undo and redo never change it.
TEST_F(Undo, OpenAndClearStartAFreshHistoryAndTheFileNameIsNoStep) {
  FourItems();
  edit_Delete(*page);
  ASSERT_TRUE(undo_CanUndo(*page));
  std::string path = Path("other.mis");
  test::WriteText(path, "begin general_information\n  name \"Other\"\nend general_information\n");
  bool whole = false;
  mission_Open(*page, path.c_str(),
               metaread_Reader(path.c_str(), METAREAD_SKIP_TERRAIN, nullptr, nullptr, &whole));
  ASSERT_TRUE(whole);
  EXPECT_FALSE(undo_IsModified(*page));
  EXPECT_FALSE(undo_CanUndo(*page));
  EXPECT_FALSE(undo_CanRedo(*page));
  edit_InsertItem(*page, mf::kTree, 1, 2, 3);
  mission_SetFilePath(*page, Path("saved_as.mis").c_str());
  ASSERT_TRUE(undo_Undo(*page));
  ASSERT_TRUE(undo_Redo(*page));
  EXPECT_EQ(std::string(page->info.file_path), Path("saved_as.mis"));
  mission_ClearAsNew(*page);
  EXPECT_EQ(page->info.file_path[0], 0);
  EXPECT_FALSE(undo_IsModified(*page));
  EXPECT_FALSE(undo_CanUndo(*page));
}

}  // namespace

// Export sorts the page's items; the sort is a step of its own, so the steps before it still
// undo the items they changed rather than the ones the sort moved to their places.
TEST_F(Undo, ExportsSortIsAStepTheEarlierStepsStillUndo) {
  edit_InsertItem(*page, mf::kSoldier, 100, 100, 0);
  const std::string one = Text();
  edit_InsertItem(*page, mf::kJeep, 200, 200, 0);  // sorts in front of the soldier
  const std::string two = Text();
  undo_MarkSaved(*page);
  mf::Export(*page);
  EXPECT_EQ(page->items[0].type_id, mf::kJeep);
  EXPECT_STREQ(undo_UndoName(*page), "Sort items for export");
  EXPECT_FALSE(undo_IsModified(*page));  // only the order changed
  ASSERT_TRUE(undo_Undo(*page));
  EXPECT_EQ(Text(), two);
  EXPECT_FALSE(undo_IsModified(*page));
  ASSERT_TRUE(undo_Undo(*page));
  EXPECT_EQ(Text(), one);
  mf::Export(*page);  // one item: already in order, so no step
  EXPECT_STREQ(undo_RedoName(*page), "Insert item");
}

namespace {

// The derived tables as numbers: each waypoint list's points, each group's member count, each
// area trigger's corner item and rectangle.
std::vector<int> Derived(const MISSION& page) {
  std::vector<int> d;
  for (const MIS_WAYPOINT& w : page.waypoints) {
    d.push_back(w.point_count);
    d.insert(d.end(), w.points, w.points + std::clamp(w.point_count, 0, MIS_MAX_WAYPOINT_POINTS));
  }
  for (const MIS_GROUP& g : page.groups) d.push_back(g.member_count);
  for (const MIS_AREATRIG& a : page.area_triggers)
    if (a.id) d.insert(d.end(), {a.id, a.corner_item, a.min_x, a.min_y, a.max_x, a.max_y});
  return d;
}

MIS_ITEM With(int MIS_ITEM::*field, int value) {
  MIS_ITEM item{};
  item.*field = value;
  return item;
}

void Select(MISSION& page, std::initializer_list<int> items) {
  sel_Clear(page);
  for (int i : items) sel_Add(page, i);
}

void SetFields(MISSION& page, std::initializer_list<int> items, uint64_t fields,
               const MIS_ITEM& values) {
  Select(page, items);
  ITEMATTR_CHANGE change{};
  change.after = values;
  change.fields = fields;
  change.type_pick = -1;
  itemattr_Apply(page, change, nullptr);
}

}  // namespace

// Undo and redo rebuild only the derived tables a step reaches; whatever the step, they come back
// as a rebuild from the items makes them.
TEST_F(Undo, UndoAndRedoGiveTheDerivedTablesOfTheirState) {
  constexpr int kArea = 6013, kWaypoint = 6005;
  struct CASE {
    const char* name;
    std::function<void(MISSION&)> edit;
  } cases[] = {
      {"move every item",
       [](MISSION& p) {
         Select(p, {0, 1, 2, 3, 4, 5, 6});
         edit_MoveSelection(p, 700, -300, 0, nullptr, false);
       }},
      {"move one area marker past the others",
       [](MISSION& p) {
         Select(p, {2});
         edit_MoveSelection(p, -5000, 100, 0, nullptr, false);
       }},
      {"nudges of area markers merged",
       [](MISSION& p) {
         Select(p, {1});
         edit_NudgeSelection(p, -3000, 0);
         edit_NudgeSelection(p, 0, 40);
       }},
      {"another area trigger number",
       [](MISSION& p) {
         SetFields(p, {2}, ITEMATTR_FIELD_WPNUMBER, With(&MIS_ITEM::wpnumber, 9));
       }},
      {"waypoint order changed",
       [](MISSION& p) {
         SetFields(p, {5}, ITEMATTR_FIELD_WPNUMBER, With(&MIS_ITEM::wpnumber, 50));
       }},
      {"waypoint list changed",
       [](MISSION& p) {
         SetFields(p, {4}, ITEMATTR_FIELD_WAYPOINT_LIST, With(&MIS_ITEM::waypoint_id, 6));
       }},
      {"group changed",
       [](MISSION& p) {
         SetFields(p, {5, 6}, ITEMATTR_FIELD_GROUP, With(&MIS_ITEM::group_id, 8));
       }},
      {"marker deleted",
       [](MISSION& p) {
         Select(p, {1});
         edit_Delete(p);
       }},
      {"export order", [](MISSION& p) { mf::Export(p); }},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    mission_Clear(*page);
    // a soldier, two markers of area trigger 4, three markers of waypoint list 3, a jeep
    edit_InsertItem(*page, mf::kSoldier, 100, 100, 0);
    edit_InsertItem(*page, kArea, 1000, 2000, 0);
    edit_InsertItem(*page, kArea, 3000, 500, 0);
    for (int k = 0; k < 3; ++k) edit_InsertItem(*page, kWaypoint, 400 * k, 900, 0);
    edit_InsertItem(*page, mf::kJeep, 8000, 8000, 0);
    SetFields(*page, {1, 2}, ITEMATTR_FIELD_WPNUMBER, With(&MIS_ITEM::wpnumber, 4));
    SetFields(*page, {3, 4, 5}, ITEMATTR_FIELD_WAYPOINT_LIST, With(&MIS_ITEM::waypoint_id, 3));
    for (int k = 0; k < 3; ++k)
      SetFields(*page, {3 + k}, ITEMATTR_FIELD_WPNUMBER, With(&MIS_ITEM::wpnumber, 3 - k));
    SetFields(*page, {0, 6}, ITEMATTR_FIELD_GROUP, With(&MIS_ITEM::group_id, 2));
    ASSERT_EQ(page->area_triggers[4].id, 4);
    ASSERT_EQ(page->waypoints[3].point_count, 3);
    undo_Reset(*page);
    const std::vector<int> before = Derived(*page);
    c.edit(*page);
    const std::vector<int> after = Derived(*page);
    ASSERT_NE(after, before);
    ASSERT_TRUE(undo_Undo(*page));
    EXPECT_EQ(Derived(*page), before);
    ASSERT_TRUE(undo_Redo(*page));
    EXPECT_EQ(Derived(*page), after);
  }
}
