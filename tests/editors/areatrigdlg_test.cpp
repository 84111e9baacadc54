// The area trigger editor shows and stores area triggers 1 ... 99; a colour outside its 17
// entries shows none and is kept.
#include "editors/areatrigdlg.h"

#include "tests/shell/ui_fixture.h"
#include "mission/testing.h"

namespace {

// Runs the area trigger editor on the headless backend and compares what its controls show with
// what the page holds afterwards. A test gets the current page from Fresh, sets up triggers or
// items on it, pushes a script that plays the user, and then calls areatrig_Run, which plays that
// script against the open dialog. The script has to be pushed before the run, and the values it
// captures mean something only after the run has returned.
void Texts() {
  auto sections = fixture::Sections();
  fixture::AddTexts(sections, "Dialog Message",
                    {{"AREA_TRIGGERS", "Area Triggers"},
                     {"DESCRIPTION", "Description"},
                     {"COLOR", "Color"},
                     {"SELECT_MARKERS", "Select"},
                     {"PRINT_LIST", "Print"}});
  fixture::AddTexts(sections, "Colors",
                    {{"ORANGE", "Orange"}, {"BLACK", "Black"}, {"WHITE", "White"}});
  fixture::UseTexts(sections);
}

MISSION& Fresh() {
  fixture::Fresh();
  Texts();
  return testing_CurrentPage();
}

using fixture::Text;

void ShowLine(PLAT_WINDOW d, int line) {
  plat_ListSetSelection(d, AREATRIG_ID_LIST, line);
  headless_Command(d, AREATRIG_ID_LIST, PLAT_NOTIFY_SELCHANGE);
}

TEST(AreaTrigDialog, ColoursInsideAndOutsideTheOfferedOnes) {
  MISSION& page = Fresh();
  // 20 lies outside the entries 0 to 16, so the selector has to show -1, and leaving the trigger
  // must not write that -1 over the 20.
  page.area_triggers[1].color = 20;
  page.area_triggers[2].color = 3;
  page.area_triggers[2].attrib = 9;
  str_Copy(page.area_triggers[2].description, "Gate");
  std::string caption, first, last, line2;
  int lines = 0, colors = 0, shown1 = 0, shown2 = -1;
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    caption = headless_WindowText(d);
    lines = plat_ListCount(d, AREATRIG_ID_LIST);
    line2 = headless_ListText(d, AREATRIG_ID_LIST, 1);
    colors = plat_SelectorCount(d, AREATRIG_ID_COLOR);
    first = headless_SelectorText(d, AREATRIG_ID_COLOR, 0);
    last = headless_SelectorText(d, AREATRIG_ID_COLOR, 16);
    shown1 = plat_SelectorIndex(d, AREATRIG_ID_COLOR);
    ShowLine(d, 1);  // stores trigger 1 with no colour selected
    shown2 = plat_SelectorIndex(d, AREATRIG_ID_COLOR);
    // Trigger 2 is the one shown by now, so OK turns its colour from 3 into 16 and trigger 1 keeps
    // its 20.
    headless_SelectorSetIndex(d, AREATRIG_ID_COLOR, 16);
    headless_Command(d, AREATRIG_ID_COLOR, PLAT_NOTIFY_SELCHANGE);
    headless_Command(d, PLAT_ID_OK);
  });
  EXPECT_EQ(areatrig_Run(nullptr, page), PLAT_IDOK);
  EXPECT_EQ(caption, "Area Triggers");
  EXPECT_EQ(lines, 99);
  EXPECT_EQ(line2, " 2 - Gate");
  EXPECT_EQ(colors, AREATRIG_COLOR_COUNT);
  EXPECT_EQ(first, "Orange");
  EXPECT_EQ(last, "White");
  EXPECT_EQ(shown1, -1);
  EXPECT_EQ(page.area_triggers[1].color, 20);
  EXPECT_EQ(shown2, 3);
  EXPECT_EQ(page.area_triggers[2].color, 16);
  EXPECT_EQ(page.area_triggers[2].attrib, 9);
  EXPECT_EQ(std::string(page.area_triggers[2].description), "Gate");
  EXPECT_TRUE(headless_UnknownControls().empty());
}

TEST(AreaTrigDialog, TypingChangesTheLineAtEachKeystroke) {
  MISSION& page = Fresh();
  std::vector<std::string> seen;
  int selected = -1;
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    ShowLine(d, 4);
    for (const char* typed : {"N", "No", "Nor"}) {
      headless_TypeText(d, AREATRIG_ID_DESCRIPTION, typed);
      headless_Command(d, AREATRIG_ID_DESCRIPTION, PLAT_NOTIFY_EDITCHANGE);
      seen.push_back(headless_ListText(d, AREATRIG_ID_LIST, 4));
    }
    selected = plat_ListSelection(d, AREATRIG_ID_LIST);
    ShowLine(d, 0);
    seen.push_back(Text(d, AREATRIG_ID_DESCRIPTION));
  });
  areatrig_Run(nullptr, page);  // left open: cancelled, which stores as well
  EXPECT_EQ(seen, (std::vector<std::string>{" 5 - N", " 5 - No", " 5 - Nor", ""}));
  EXPECT_EQ(selected, 4);
  EXPECT_EQ(std::string(page.area_triggers[5].description), "Nor");
}

TEST(AreaTrigDialog, SelectMarkersTakesTheTriggersMarkersWhateverTheirVisibility) {
  MISSION& page = Fresh();
  auto add = [&](int type, int number, int hidden) {
    int i = fixture::AddItem(page, type, 0, 0);
    page.items[i].wpnumber = number;
    page.items[i].hidden = hidden;
    return i;
  };
  int a = add(ITEM_TYPE_AREA_TRIGGER_MARKER, 1, 1);
  add(ITEM_TYPE_AREA_TRIGGER_MARKER, 2, 0);
  add(ITEM_TYPE_WAYPOINT_MARKER, 1, 0);
  int b = add(ITEM_TYPE_AREA_TRIGGER_MARKER, 1, 0);
  // With every layer hidden, and item a hidden itself, a selection that looked at visibility would
  // miss markers.
  page.info.hidden_layers = ~0u;
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    // No line is chosen, so trigger 1, shown at opening, counts. The second press must not add its
    // two markers again.
    headless_Command(d, AREATRIG_ID_SELECT);
    headless_Command(d, AREATRIG_ID_SELECT);
    headless_Command(d, PLAT_ID_OK);
  });
  areatrig_Run(nullptr, page);
  ASSERT_EQ(page.selected_count, 2);
  EXPECT_EQ(page.selected[0], a);
  EXPECT_EQ(page.selected[1], b);
}

}  // namespace
