// The selected-item pane and the centre pane.
#include "mapview/panes.h"

#include "tests/shell/ui_fixture.h"
#include "mission/testing.h"

namespace {

// Checks the text and pixel positions of the item pane and the text of the centre pane. Each test
// resets the fixture, edits the current page or the shared view state, then builds the lines again
// and compares them by index, so adding or reordering a pane line shifts the expectations below.
constexpr int kCw = 8, kLh = 16;

// Keeps line order but drops positions, and rebuilds the lines on each call, so edits to the page
// show up only in a new call.
std::vector<std::string> texts(const MISSION& page) {
  std::vector<std::string> out;
  for (const PANE_LINE& l : panes_ItemLines(page, kCw, kLh)) out.push_back(l.text);
  return out;
}

TEST(ItemPane, NothingSelectedShowsOneLine) {
  fixture::Fresh();
  std::vector<PANE_LINE> lines = panes_ItemLines(testing_CurrentPage(), kCw, kLh);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "No items");
  EXPECT_EQ(lines[0].x, 5);
  EXPECT_EQ(lines[0].y, 5);
}

TEST(ItemPane, DescribesTheLastSelectedItem) {
  fixture::Fresh();
  MISSION& page = testing_CurrentPage();
  fixture::AddItem(page, 2001, 0, 0);
  int i = fixture::AddItem(page, 9999, -1, 3 * 256 + 7, 0);  // unknown type
  MIS_ITEM& it = page.items[i];
  it.facing = 45;
  it.waypoint_id = 2;
  it.wpnumber = 9;
  it.layer = 0;
  it.group_id = 5;
  it.blink_group_a = 3;
  it.blink_group_b = -1;
  sel_Add(page, 0);
  sel_Add(page, i);
  std::vector<PANE_LINE> lines = panes_ItemLines(page, kCw, kLh);
  std::vector<std::string> t = texts(page);
  // Stops the test here on a wrong count, because the checks below index up to 14.
  ASSERT_EQ(t.size(), 15u);
  EXPECT_EQ(t[0], "Selected: 2");
  EXPECT_EQ(t[1], "Item 1");
  EXPECT_EQ(t[2], "Name NO_ITEM");  // an unknown type names the catalogue's first entry
  EXPECT_EQ(t[5], "Heading 45");
  EXPECT_EQ(t[6], "WP 2/9");
  // The part after the point is the low eight bits, not a decimal fraction: -1 rounds down to -1
  // with 255 left over, and 775 gives 3 and 7.
  EXPECT_EQ(t[7], "X -1.255");
  EXPECT_EQ(t[8], "Y 3.7");
  EXPECT_EQ(t[10], "Layer:");
  EXPECT_EQ(t[11], "Number 1");  // layer 0 without a description counts from 1
  EXPECT_EQ(t[13], "Number 5");  // a group without a description uses the layer text
  EXPECT_EQ(t[14], "Blink Groups: A:3  B:-1");
  // Positions: down lh + lh/2 after the count, indented by cw for the item lines.
  EXPECT_EQ(lines[1].y, 5 + kLh + kLh / 2);
  // With these sizes the item heading sits at (5, 29) and the lines under it start at x 13.
  EXPECT_EQ(lines[1].x, 5);
  EXPECT_EQ(lines[2].x, 5 + kCw);
  EXPECT_EQ(lines[10].x, 5);
  EXPECT_EQ(lines[10].y, lines[9].y + kLh + kLh / 2);
  EXPECT_EQ(lines[14].x, 5);
}

TEST(ItemPane, NamedLayersAndGroupsAndNoGroup) {
  fixture::Fresh();
  MISSION& page = testing_CurrentPage();
  int i = fixture::AddItem(page, 2001, 0, 0);
  page.items[i].layer = 2;
  str_Copy(page.layers[2].description, "Hills");
  page.items[i].group_id = 0;
  sel_Add(page, i);
  std::vector<std::string> t = texts(page);
  // Layers print one above their index, so 2 becomes 3, while group numbers print as stored and 0
  // means no group.
  EXPECT_EQ(t[11], "3 - Hills");
  EXPECT_EQ(t[13], "None");
  page.items[i].group_id = 1;  // group 1 is named by a new mission
  t = texts(page);
  EXPECT_EQ(t[13], "1 - Blue");
}

TEST(ItemPane, AbsoluteHeightAddsTheGround) {
  fixture::Fresh();
  MISSION& page = testing_CurrentPage();
  uint32_t* elev = terrain_ElevationMut(page.terrain);
  ASSERT_NE(elev, nullptr);
  for (int k = 0; k < TERRAIN_CELLS; ++k) elev[k] = 256;  // ground at 2 * 256 / 4 ... see below
  int i = fixture::AddItem(page, 2001, 0, 0, 0);
  sel_Add(page, i);
  int32_t ground = view_GroundHeight(page, 0, 0);
  ASSERT_EQ(ground, 128);
  view_State().flags |= VIEW_ABSOLUTE_HEIGHT;
  // Item height 0 plus ground 128 is 0 whole units and 128 of 256.
  EXPECT_EQ(texts(page)[9], "Z 0.128");
  // Ground is half the stored value here, and 512 / 256 prints as 2.0; the pane must pick up the
  // new elevation on its next call.
  for (int k = 0; k < TERRAIN_CELLS; ++k) elev[k] = 1024;  // ground 512
  EXPECT_EQ(texts(page)[9], "Z 2.0");
  view_State().flags &= ~VIEW_ABSOLUTE_HEIGHT;
  EXPECT_EQ(texts(page)[9], "Z 0.0");
}

TEST(CentrePane, ShowsTheCentreInMetres) {
  fixture::Fresh();
  view_State().center_x = -384;
  view_State().center_y = 1280;
  // Unlike the item pane, this is a true decimal: -384 / 256 = -1.5 and 1280 / 256 = 5.0.
  EXPECT_EQ(panes_CentreLine(), "-1.5, 5.0");
}

}  // namespace
