// The group editor shows and stores the descriptions of groups 1 ... 63 and selects the
// members the map shows.
#include "editors/groupsdlg.h"

#include "editors/recorddlg.h"
#include "mission/door.h"
#include "mission/testing.h"
#include "tests/shell/ui_fixture.h"

namespace {

// "Members: %i" is a format the dialog fills with the group's size; the tests compare the finished
// text, such as "Members: 3".
void Texts() {
  auto sections = fixture::Sections();
  fixture::AddTexts(sections, "Dialog Message",
                    {{"GROUPS", "Groups"},
                     {"SIZE", "Members: %i"},
                     {"DESCRIPTION", "Description"},
                     {"SELECT_MEMBERS", "Select"},
                     {"PRINT_LIST", "Print"}});
  fixture::UseTexts(sections);
}

// The dialog's texts are installed after the general reset, so the reset cannot replace them. The
// page comes back by reference, and the tests both prepare it and check it after groups_Run.
MISSION& Fresh() {
  fixture::Fresh();
  Texts();
  return testing_CurrentPage();
}

using fixture::Text;

TEST(GroupsDialog, ShowsTheGroupsAndKeepsWhatItDoesNotEdit) {
  MISSION& page = Fresh();
  for (int i = 0; i < 3; ++i) page.items[fixture::AddItem(page, 3001, 0, 0)].group_id = 2;
  // The group ids were assigned directly, which updates no counts, so they are brought into step
  // with the items before the dialog opens.
  mission_RebuildGroupCounts(page);
  // The script edits only the description. These three values sit in the same record and must
  // survive when OK writes it back.
  page.groups[2].attrib = 5;
  page.groups[2].color = 7;
  page.groups[2].commander = 1;
  std::string caption, line1, line2, size1, size2, desc2;
  int lines = 0;
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    caption = headless_WindowText(d);
    lines = plat_ListCount(d, GROUPS_ID_LIST);
    line1 = headless_ListText(d, GROUPS_ID_LIST, 0);
    line2 = headless_ListText(d, GROUPS_ID_LIST, 1);
    size1 = Text(d, GROUPS_ID_SIZE);
    plat_ListSetSelection(d, GROUPS_ID_LIST, 1);
    headless_Command(d, GROUPS_ID_LIST, PLAT_NOTIFY_SELCHANGE);
    size2 = Text(d, GROUPS_ID_SIZE);
    desc2 = Text(d, GROUPS_ID_DESCRIPTION);
    headless_TypeText(d, GROUPS_ID_DESCRIPTION, std::string(260, 'r'));
    headless_Command(d, PLAT_ID_OK);
  });
  EXPECT_EQ(groups_Run(nullptr, page), PLAT_IDOK);
  EXPECT_EQ(caption, "Groups");
  EXPECT_EQ(lines, 63);
  EXPECT_EQ(line1, " 1 - Blue");  // the default group names
  EXPECT_EQ(line2, " 2 - Red");
  EXPECT_EQ(size1, "Members: 0");
  EXPECT_EQ(size2, "Members: 3");
  EXPECT_EQ(desc2, "Red");
  // Group 1 was shown first and then left without typing, so moving to another group must not
  // alter its description.
  EXPECT_EQ(std::string(page.groups[1].description), "Blue");
  EXPECT_EQ(std::string(page.groups[2].description), std::string(GROUPS_DESC_MAX, 'r'));
  EXPECT_EQ(page.groups[2].attrib, 5);
  EXPECT_EQ(page.groups[2].color, 7);
  EXPECT_EQ(page.groups[2].commander, 1);
  EXPECT_TRUE(headless_UnknownControls().empty());
}

// The frame of the list editors says how many records are used (items refer to them or they
// have a description) and empty, and First Empty shows the first empty one.
TEST(GroupsDialog, TheUsedAndEmptyGroupsAndTheFirstEmptyOne) {
  MISSION& page = Fresh();
  // Groups 3 and 4 become used through their items, groups 1 and 2 through their default
  // descriptions. That makes 4 of 63 used and 59 empty, with 5 as the first empty one.
  page.items[fixture::AddItem(page, 3001, 0, 0)].group_id = 4;
  page.items[fixture::AddItem(page, 3001, 0, 0)].group_id = 3;
  std::string before, after, current;
  int line = -1;
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    before = Text(d, RECORDDLG_ID_SLOTS);
    headless_Command(d, RECORDDLG_ID_FIRST_FREE);
    line = plat_ListSelection(d, GROUPS_ID_LIST);
    headless_TypeText(d, GROUPS_ID_DESCRIPTION, "Scouts");
    headless_Command(d, GROUPS_ID_DESCRIPTION, PLAT_NOTIFY_EDITCHANGE);  // as the edit tells
    after = Text(d, RECORDDLG_ID_SLOTS);
    headless_Command(d, PLAT_ID_OK);
  });
  EXPECT_EQ(groups_Run(nullptr, page), PLAT_IDOK);
  EXPECT_EQ(before, "4 used, 59 empty; the first empty is 5");  // Blue, Red, 3 and 4
  EXPECT_EQ(line, 4);                                           // group 5
  EXPECT_EQ(after, "5 used, 58 empty; the first empty is 6");
  EXPECT_STREQ(page.groups[5].description, "Scouts");
  EXPECT_TRUE(headless_UnknownControls().empty());
}

TEST(GroupsDialog, SelectMembersTakesOnlyVisibleMembersAndStoresNothing) {
  MISSION& page = Fresh();
  // Adds one item with the given group, hidden flag and layer and returns its index, so each call
  // below varies a single reason for being left out.
  auto add = [&](int group, int hidden, int layer) {
    int i = fixture::AddItem(page, 3001, 0, 0);
    page.items[i].group_id = group;
    page.items[i].hidden = hidden;
    page.items[i].layer = layer;
    return i;
  };
  int a = add(1, 0, 0);
  add(1, 1, 0);  // hidden
  add(1, 0, 4);  // on a hidden layer
  add(2, 0, 0);  // another group
  int b = add(1, 0, 0);
  // Bit n of hidden_layers hides layer n, so bit 4 takes out the item added on layer 4.
  page.info.hidden_layers = 1u << 4;
  std::string during;
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    headless_TypeText(d, GROUPS_ID_DESCRIPTION, "Typed");
    headless_Command(d, GROUPS_ID_SELECT);
    // The second press must give the same two members, not add them again.
    headless_Command(d, GROUPS_ID_SELECT);
    // Read while the dialog is still open: the typed text reaches the page only with OK, not with
    // Select.
    during = page.groups[1].description;
    headless_Command(d, PLAT_ID_OK);
  });
  groups_Run(nullptr, page);
  ASSERT_EQ(page.selected_count, 2);
  EXPECT_EQ(page.selected[0], a);
  EXPECT_EQ(page.selected[1], b);
  EXPECT_EQ(during, "Blue");
  EXPECT_EQ(std::string(page.groups[1].description), "Typed");
}

}  // namespace
