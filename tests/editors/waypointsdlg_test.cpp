// The waypoint list editor shows and stores lists 1 ... 127: leaving a list, editing it or
// closing the dialog stores it; closing at once changes nothing.
#include "editors/waypointsdlg.h"

#include "mapview/colors.h"
#include "mission/door.h"
#include "mission/testing.h"
#include "tests/shell/ui_fixture.h"

namespace {

// The base sections of the fixture are extended with the texts this editor asks for. The tests
// compare against these exact strings, for example "Size: %i" filled in as "Size: 2".
void Texts() {
  auto sections = fixture::Sections();
  fixture::AddTexts(sections, "Dialog Message",
                    {{"WAYPOINTS", "Waypoints"},
                     {"SIZE", "Size: %i"},
                     {"DESCRIPTION", "Description"},
                     {"COLOR", "Color"},
                     {"WAYPOINT_NOLOOP", "No loop"},
                     {"WAYPOINT_BLUE", "Blue"},
                     {"WAYPOINT_RED", "Red"},
                     {"SELECT_MARKERS", "Select"},
                     {"PRINT_LIST", "Print"}});
  fixture::AddTexts(sections, "Colors",
                    {{"ORANGE", "Orange"}, {"BLACK", "Black"}, {"DARKYELLOW", "Dark Yellow"}});
  fixture::AddTexts(sections, "File I/O",
                    {{"TEXT_FILE_FILTER_DES", "Text files"},
                     {"TEXT_FILE_FILTER_EXT", "*.txt"},
                     {"WAYPOINT_LIST_HEADER", "Lists of %s\n"}});
  fixture::UseTexts(sections);
}

// The texts are installed after the general reset, so the table holding this editor's captions is
// in place when a test opens the dialog.
MISSION& Fresh() {
  fixture::Fresh();
  Texts();
  return testing_CurrentPage();
}

using fixture::Text;

// Two markers of list 1 (numbers 2 and 1) and one of list 3; derived tables rebuilt.
std::vector<int> Markers(MISSION& page) {
  std::vector<int> out;
  // The three arrays are read in parallel: marker i belongs to lists[i] and has the place
  // numbers[i] in it. List 1 gets its markers in reverse, number 2 before number 1, so that list
  // order and creation order differ and a test can tell them apart.
  const int lists[] = {1, 1, 3};
  const int numbers[] = {2, 1, 0};
  for (int i = 0; i < 3; ++i) {
    int m = fixture::AddItem(page, ITEM_TYPE_WAYPOINT_MARKER, i * 256, 0);
    page.items[m].waypoint_id = lists[i];
    page.items[m].wpnumber = numbers[i];
    out.push_back(m);
  }
  // The markers' fields were written directly, so the rebuild has to follow the last of them; the
  // sizes shown by the dialog and the order of selection depend on it.
  mission_RebuildWaypoints(page);
  return out;
}

TEST(WaypointsDialog, OpensOnListOneAndOkAtOnceChangesNothing) {
  MISSION& page = Fresh();
  Markers(page);
  std::string long_desc(255, 'x');
  str_Copy(page.waypoints[1].description, long_desc);
  page.waypoints[1].color = 1;
  // Bit 4 is the one the red button shows. 0x18 has no button in this test and must come back
  // unchanged when the list is stored.
  page.waypoints[1].attrib = 0x18 | 4;
  str_Copy(page.waypoints[2].description, "Patrol");
  page.waypoints[2].color = 30;  // outside the table, but never shown
  std::string caption, size, line1, desc;
  // The start values differ from the expected ones (red 0 against 1, noloop 1 against 0), so a
  // script that never ran cannot pass unnoticed.
  int lines = 0, colors = 0, selected = -1, color = -1, red = 0, noloop = 1;
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    caption = headless_WindowText(d);
    lines = plat_ListCount(d, WAYPOINTS_ID_LIST);
    line1 = headless_ListText(d, WAYPOINTS_ID_LIST, 1);
    selected = plat_ListSelection(d, WAYPOINTS_ID_LIST);
    colors = plat_SelectorCount(d, WAYPOINTS_ID_COLOR);
    color = plat_SelectorValue(d, WAYPOINTS_ID_COLOR);
    size = Text(d, WAYPOINTS_ID_SIZE);
    desc = Text(d, WAYPOINTS_ID_DESCRIPTION);
    red = plat_IsItemChecked(d, WAYPOINTS_ID_RED);
    noloop = plat_IsItemChecked(d, WAYPOINTS_ID_NOLOOP);
    headless_Command(d, PLAT_ID_OK);
  });
  EXPECT_EQ(waypoints_Run(nullptr, page), PLAT_IDOK);
  EXPECT_EQ(caption, "Waypoints");
  EXPECT_EQ(lines, 127);
  EXPECT_EQ(line1, " 2 - Patrol");
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(colors, COLOR_NAMED_COUNT);
  EXPECT_EQ(color, 1);
  // Markers put two of its three markers into list 1.
  EXPECT_EQ(size, "Size: 2");
  EXPECT_EQ(desc, long_desc);
  EXPECT_EQ(red, 1);
  EXPECT_EQ(noloop, 0);
  // A description shown and left alone is kept whole, even beyond the typed limit.
  EXPECT_EQ(std::string(page.waypoints[1].description), long_desc);
  EXPECT_EQ(page.waypoints[1].color, 1);
  EXPECT_EQ(page.waypoints[1].attrib, 0x18 | 4);
  // List 2 appears as a line but is never loaded into the controls, so its colour is not written
  // back.
  EXPECT_EQ(page.waypoints[2].color, 30);
  EXPECT_TRUE(headless_UnknownControls().empty());
}

TEST(WaypointsDialog, LeavingAListStoresItAndShowsTheNext) {
  MISSION& page = Fresh();
  Markers(page);
  // A bit without a button here: clicking blue must add 2 to it and leave 0x100 standing.
  page.waypoints[1].attrib = 0x100;
  page.waypoints[3].color = 99;  // outside the table: shows no entry and stays as it is
  std::string size3;
  int colour3 = 0;
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    headless_TypeText(d, WAYPOINTS_ID_DESCRIPTION, "North route");
    headless_Click(d, WAYPOINTS_ID_BLUE);
    headless_SelectorSetIndex(d, WAYPOINTS_ID_COLOR, 22);
    // Picking line 3 stores list 1 (blue was only clicked, the text was not sent yet).
    plat_ListSetSelection(d, WAYPOINTS_ID_LIST, 2);
    // The selection is set first and the notification sent after it, as the editor acts on the
    // notification: it stores list 1 from the controls, then loads the list of the line now
    // selected.
    headless_Command(d, WAYPOINTS_ID_LIST, PLAT_NOTIFY_SELCHANGE);
    size3 = Text(d, WAYPOINTS_ID_SIZE);
    colour3 = plat_SelectorIndex(d, WAYPOINTS_ID_COLOR);
    // List 3 starts with no attributes, so this click alone gives the 1 expected at the end.
    headless_Click(d, WAYPOINTS_ID_NOLOOP);
    headless_Command(d, PLAT_ID_CANCEL);  // Escape stores as well
  });
  EXPECT_EQ(waypoints_Run(nullptr, page), PLAT_IDCANCEL);
  EXPECT_EQ(std::string(page.waypoints[1].description), "North route");
  EXPECT_EQ(page.waypoints[1].attrib, 0x100 | 2);
  // The index chosen in the selector is the colour number that is stored.
  EXPECT_EQ(page.waypoints[1].color, 22);
  EXPECT_EQ(size3, "Size: 1");
  // An index of -1 means no entry is chosen. Storing list 3 in that state must keep the 99 and not
  // write -1 over it.
  EXPECT_EQ(colour3, -1);
  EXPECT_EQ(page.waypoints[3].color, 99);
  EXPECT_EQ(page.waypoints[3].attrib, 1);
}

// Open and OK keeps a colour the table lacks on the list shown first; choosing a colour sets it.
TEST(WaypointsDialog, AColourOutsideTheTableIsKeptUntilOneIsChosen) {
  MISSION& page = Fresh();
  // Two runs on the same page: the first only looks and must keep 30, the second picks index 4 and
  // must replace it.
  page.waypoints[1].color = 30;
  fixture::PushScriptThenOk([&](PLAT_WINDOW d) {
    EXPECT_EQ(plat_SelectorIndex(d, WAYPOINTS_ID_COLOR), -1);
  });
  waypoints_Run(nullptr, page);
  EXPECT_EQ(page.waypoints[1].color, 30);
  fixture::PushScriptThenOk(
      [&](PLAT_WINDOW d) { headless_SelectorSetIndex(d, WAYPOINTS_ID_COLOR, 4); });
  waypoints_Run(nullptr, page);
  EXPECT_EQ(page.waypoints[1].color, 4);
}

TEST(WaypointsDialog, EditingTheDescriptionRewritesItsLineAndCutsLongTexts) {
  MISSION& page = Fresh();
  std::string line_after, edit_after;
  int selected = -1;
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    plat_ListSetSelection(d, WAYPOINTS_ID_LIST, 4);
    headless_Command(d, WAYPOINTS_ID_LIST, PLAT_NOTIFY_SELCHANGE);
    headless_TypeText(d, WAYPOINTS_ID_DESCRIPTION, std::string(300, 'a'));
    // The edit notification stores the text and rewrites the line at once, without leaving the
    // list. The line is read before OK to prove that.
    headless_Command(d, WAYPOINTS_ID_DESCRIPTION, PLAT_NOTIFY_EDITCHANGE);
    line_after = headless_ListText(d, WAYPOINTS_ID_LIST, 4);
    selected = plat_ListSelection(d, WAYPOINTS_ID_LIST);
    headless_Command(d, PLAT_ID_OK);
  });
  waypoints_Run(nullptr, page);
  EXPECT_EQ(std::string(page.waypoints[5].description), std::string(WAYPOINTS_DESC_MAX, 'a'));
  EXPECT_EQ(line_after, " 5 - " + std::string(WAYPOINTS_DESC_MAX, 'a'));
  // Rewriting the line must not lose the selection, or the next store would have no list to go to.
  EXPECT_EQ(selected, 4);
}

TEST(WaypointsDialog, SelectMarkersAddsTheListsMarkersOnce) {
  MISSION& page = Fresh();
  std::vector<int> m = Markers(page);
  page.items[m[0]].hidden = 1;  // the list's markers are selected whatever their visibility
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    headless_Command(d, WAYPOINTS_ID_SELECT);
    // The second press finds both markers selected already, so the count stays at 2 and does not
    // become 4.
    headless_Command(d, WAYPOINTS_ID_SELECT);
    headless_Command(d, PLAT_ID_OK);
  });
  waypoints_Run(nullptr, page);
  ASSERT_EQ(page.selected_count, 2);
  // Markers created m[0] with number 2 and m[1] with number 1, so selecting in list order puts
  // m[1] first.
  EXPECT_EQ(page.selected[0], m[1]);  // in list order: number 1 first
  EXPECT_EQ(page.selected[1], m[0]);
}

TEST(WaypointsDialog, PrintAsksForATextFileAndWritesTheListing) {
  MISSION& page = Fresh();
  Markers(page);
  test::TempDir tmp;
  std::string path = (tmp / "lists.txt").string();
  // The answer to the file question has to be queued before the dialog runs, since Print asks for
  // the file in the middle of the script.
  headless_PushFileAnswer(path);
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    headless_TypeText(d, WAYPOINTS_ID_DESCRIPTION, "East");
    // The notification stores "East" in the list, so the listing written next already carries it.
    headless_Command(d, WAYPOINTS_ID_DESCRIPTION, PLAT_NOTIFY_EDITCHANGE);
    headless_Command(d, WAYPOINTS_ID_PRINT);
    headless_Command(d, PLAT_ID_OK);
  });
  waypoints_Run(nullptr, page);
  // The size is asserted first because the lines below index the first request.
  ASSERT_EQ(headless_FileRequests().size(), 1u);
  EXPECT_TRUE(headless_FileRequests()[0].save);
  EXPECT_EQ(headless_FileRequests()[0].pattern, "*.txt");
  EXPECT_EQ(headless_FileRequests()[0].default_ext, "txt");
  std::string text = test::ReadText(path);
  // A listing line holds the list number, the description and the marker count in brackets. List 1
  // has two markers; list 3 has one and an empty description, which leaves two spaces before the
  // bracket.
  EXPECT_NE(text.find("  1 - East (2)"), std::string::npos) << text;
  EXPECT_NE(text.find("  3 -  (1)"), std::string::npos) << text;
}

}  // namespace
