// listings_test.cpp -- the text listings: headers, list lines, event blocks and their files.
#include "mission/listings.h"

#include <filesystem>

#include "tests/missionfiles/mf_fixture.h"
#include "foundation/savefile.h"

namespace {

using mf::MissionFilesTest;

// Checks the text listings of a mission page, first as returned strings and then as files on disk.
// Each test fills part of the fixture's page, asks for a listing at the fixed time and compares
// the exact text, so spacing and number widths count too. FillEvent and kEventBlock are a pair:
// the block is the text expected for that event, and a change to one needs the same change in the
// other. The later tests cover line endings, failed writes and a replaced header format.
TEST_F(MissionFilesTest, NewPageGroupListHasTheDefaultGroups) {
  str_Copy(page->info.file_path, "/tmp/a.mis");
  EXPECT_EQ(listing_GroupsText(*page, mf::FixedTime()),
            "Groups of /tmp/a.mis, 2/3/2024 9:05\n"
            " 1 - Blue Players\n"
            " 2 - Red Players\n");
}

// A description or other content alone is enough to list an entry; entries with neither are left
// out. Waypoint 100 has no name, so its line keeps the double space before the count.
TEST_F(MissionFilesTest, AreaTriggerAndWaypointLists) {
  str_Copy(page->area_triggers[7].description, "Bridge");
  page->area_triggers[12].id = 12;  // markers but no description
  str_Copy(page->waypoints[3].description, "Patrol");
  page->waypoints[100].point_count = 4;
  EXPECT_EQ(listing_AreaTriggersText(*page, mf::FixedTime()),
            "Area triggers of , 2/3/2024 9:05\n  7 - Bridge\n 12 - \n");
  EXPECT_EQ(listing_WaypointsText(*page, mf::FixedTime()),
            "Waypoint lists of , 2/3/2024 9:05\n  3 - Patrol (0)\n100 -  (4)\n");
}

// An event with every optional line: RESET_AFTER, DELAY_EVENT, PRE and POST in that order,
// then the triggers (only the last without a logic word) and the actions.
void FillEvent(MIS_EVENT& e) {
  str_Copy(e.name, "Ambush");
  e.attrib = 7;
  e.reset_value = 4;
  e.delay_value = 9;
  e.trigger_count = 3;
  // values[0] holds the logic flags, values[2] the trigger type and values[3] onward the groups.
  // Here flags 0 give "and", and type 1 with 3 and 5 gives "group 3 sees group 5".
  const int t0[8] = {0, 1, 1, 3, 5, 0, 0, 0};  // GROUP_SEES_GROUP, AND
  const int t1[8] = {6, 1, 4, 2, 0, 0, 0, 0};  // GROUP_DESTROYED, OR wins over XOR
  // The flags are 2, yet no logic word is printed, because no trigger follows to be joined.
  const int t2[8] = {2, 1, 4, 8, 0, 0, 0, 0};  // the last: no logic word
  std::copy(t0, t0 + 8, e.triggers[0].values);
  std::copy(t1, t1 + 8, e.triggers[1].values);
  std::copy(t2, t2 + 8, e.triggers[2].values);
  e.action_count = 2;
  // For actions values[1] is the type and values[3] the group, so 2 and 6 give "eliminate group
  // 6".
  e.actions[0].values[1] = 2;  // ELIMINATE_GROUP
  e.actions[0].values[3] = 6;
  e.actions[1].values[1] = 8;  // BLUE_WIN
}

const char* kEventBlock =
    "Event 1: Ambush\n  reset after 4\n  delay 9\n  pre-mission\n  post-mission\n"
    "  triggers:\n    group 3 sees group 5 and\n    group 2 destroyed or\n"
    "    group 8 destroyed\n  actions:\n    eliminate group 6\n    blue wins\n";

TEST_F(MissionFilesTest, OneEventListsEveryLineInOrder) {
  page->event_count = 2;
  FillEvent(page->events[1]);
  EXPECT_EQ(listing_EventText(*page, 1, mf::FixedTime()),
            std::string("Event 1 of , 2/3/2024 9:05\n") + kEventBlock);
  // Valid indexes run from 0 to event_count - 1; outside them even the header is dropped.
  EXPECT_EQ(listing_EventText(*page, 2, mf::FixedTime()), "");
  EXPECT_EQ(listing_EventText(*page, -1, mf::FixedTime()), "");
}

TEST_F(MissionFilesTest, AllEventsEndEachBlockWithAnEmptyLine) {
  page->event_count = 2;
  str_Copy(page->events[0].name, "Start");
  FillEvent(page->events[1]);
  // reset_value is still 4, so the flag decides that line, while the delay line appears without
  // any flag.
  page->events[1].attrib = 0;  // no reset, pre or post line
  EXPECT_EQ(listing_AllEventsText(*page, mf::FixedTime()),
            "Events of , 2/3/2024 9:05\n"
            "Event 0: Start\n\n"
            "Event 1: Ambush\n  delay 9\n  triggers:\n    group 3 sees group 5 and\n"
            "    group 2 destroyed or\n    group 8 destroyed\n  actions:\n"
            "    eliminate group 6\n    blue wins\n\n");
}

TEST_F(MissionFilesTest, ListingFilesAreTextWithCrLf) {
  std::string path = Path("groups.txt");
  EXPECT_EQ(listing_WriteGroups(*page, path.c_str(), mf::FixedTime()), LISTING_WRITTEN);
  EXPECT_EQ(test::ReadText(path),
            "Groups of , 2/3/2024 9:05\r\n 1 - Blue Players\r\n 2 - Red Players\r\n");
  // A finished write must leave no temporary file beside the listing.
  EXPECT_EQ(test::CountSaveTemporaries(dir.path), 0);
  EXPECT_EQ(listing_WriteAreaTriggers(*page, Path("a.txt").c_str(), mf::FixedTime()),
            LISTING_WRITTEN);
  EXPECT_EQ(listing_WriteWaypoints(*page, Path("w.txt").c_str(), mf::FixedTime()), LISTING_WRITTEN);
  EXPECT_EQ(listing_WriteAllEvents(*page, Path("e.txt").c_str(), mf::FixedTime()), LISTING_WRITTEN);
  EXPECT_EQ(test::ReadText(Path("e.txt")), "Events of , 2/3/2024 9:05\r\n");
  // The folder does not exist, and the writer reports failure instead of creating it.
  EXPECT_EQ(listing_WriteGroups(*page, Path("missing/g.txt").c_str(), mf::FixedTime()),
            LISTING_FAILED);
}

TEST_F(MissionFilesTest, NoEventChosenLeavesTheFileUntouched) {
  std::string path = Path("event.txt");
  test::WriteText(path, "keep me");
  EXPECT_EQ(listing_WriteEvent(*page, -1, path.c_str(), mf::FixedTime()), LISTING_NOTHING);
  // event_count is still 0 here, so index 0 is out of range as well.
  EXPECT_EQ(listing_WriteEvent(*page, 0, path.c_str(), mf::FixedTime()), LISTING_NOTHING);
  EXPECT_EQ(test::ReadText(path), "keep me");
  page->event_count = 1;
  EXPECT_EQ(listing_WriteEvent(*page, 0, path.c_str(), mf::FixedTime()), LISTING_WRITTEN);
  EXPECT_EQ(test::ReadText(path), "Event 0 of , 2/3/2024 9:05\r\nEvent 0: \r\n");
}

TEST_F(MissionFilesTest, FormatsWithMissingConversionsAreHarmless) {
  std::vector<TEXT_SOURCE_SECTION> sections = mf::TextSections();
  // The header has six arguments: the path, three date parts, hour and minute. The path is empty,
  // the five numbers follow, and the surplus conversions, %n included, print nothing, leaving only
  // the spaces between them.
  sections[2].keys[0].text = "%s %s %s %s %s %s %s %s %n%i\n";  // more than the arguments
  text_SetUiTable(table_FromBytes(table_Build(sections)));
  std::string text = listing_GroupsText(*page, mf::FixedTime());
  EXPECT_EQ(text.substr(0, text.find('\n')), " 2 3 2024 9 5   ");
}

}  // namespace
