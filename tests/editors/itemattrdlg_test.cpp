// The item attributes editor shows the last selected item, writes only the fields the user
// changed into every selected item, and enables only the controls all selected items use.
#include "editors/itemattrdlg.h"

#include <algorithm>
#include <cstring>

#include "editors/options.h"
#include "gamedata/terrain.h"
#include "tests/shell/ui_fixture.h"
#include "mission/testing.h"

namespace {

// Texts of the dialog on top of the window tests' table.
void Texts() {
  // The format texts matter here: "Layer %i" names layers without a description, and the two limit
  // texts receive their number in the error box.
  auto sections = fixture::Sections();
  fixture::AddTexts(sections, "Dialog Message",
                    {{"ITEMATTRIB", "Item Attributes"},
                     {"LAYERNAME", "Layer %i"},
                     {"TEAM", "Team"},
                     {"TOO_MANY_WAYPOINTS", "At most %i waypoints"},
                     {"MAX_NUM_WAYPOINTS", "Too many waypoints"},
                     {"TOO_MANY_AREA_TRIGGERS", "Numbers up to %i"},
                     {"MAX_NUM_AREA_TRIGGERS", "Too many area triggers"},
                     {"BLIND", "Blind"}});
  fixture::AddTexts(sections, "Med Window Text", {{"ABSOLUTE_HEIGHT", "Absolute Height"}});
  fixture::AddTexts(sections, "Items", {{"SSN", "Item id %i"}});
  fixture::AddTexts(sections, "Item Type",
                    {{"TYPE_DECORATION", "Decoration"}, {"TYPE_PERSON", "Person"}});
  fixture::AddTexts(sections, "Med Resources", {{"NONE", "(none)"}});
  fixture::AddTexts(sections, "Teams",
                    {{"NEUTRALTEAM", "Neutral"},
                     {"GOODTEAM", "Blue"},
                     {"EVILTEAM", "Red"},
                     {"YELLOWTEAM", "Yellow"},
                     {"VIOLETTEAM", "Violet"}});
  fixture::AddTexts(sections, "Weapons",
                    {{"NONE", "None"}, {"PSG1S", "PSG-1"}, {"FNMAG_AUTO", "FN MAG"}});
  fixture::UseTexts(sections);

  // Two waypoint names and three people names: the different lengths show which section fills
  // which list.
  std::vector<TEXT_SOURCE_SECTION> wpn = {
      {"WPNames", {{"STRWPNAME000", "Alpha", 0}, {"STRWPNAME001", "Bravo", 0}}},
      {"PeopleNames",
       {{"STRNAME000", "Ann", 0}, {"STRNAME001", "Bob", 0}, {"STRNAME002", "Cid", 0}}},
  };
  // Installed apart from the dialog texts, so a test can remove these names alone.
  text_SetTable(TEXT_WPN, table_FromBytes(table_Build(wpn)));
}

// Catalogue: 0 NO_ITEM, 1 TREE, 2 HIDDEN_ROCK (NoTool), 3 PINE_TALL (3 variants), 4-6 PINE_01-03,
// 7 RIFLEMAN, 8 GUARD, 9 JEEP, 10 WAYPOINT, 11 AREA_TRIGGER, 12 FLARE (an effect: uses all).
void Catalogue() {
  // The ids in the text lie 100,000 above the type numbers used by the tests: TREE is 102001 here
  // and 2001 in AddItem(). The 13 at the end is the number of definitions.
  fixture::LoadCatalogue(
      "begin NO_ITEM\n id 100000\n attrib: NoTool\nend\n"
      "begin TREE\n id 102001\n type decoration\nend\n"
      "begin HIDDEN_ROCK\n id 102003\n type decoration\n attrib: NoTool\nend\n"
      "begin PINE_TALL\n id 102010\n type decoration\n random_size 3\nend\n"
      "begin PINE_01\n id 102011\n type decoration\nend\n"
      "begin PINE_02\n id 102012\n type decoration\nend\n"
      "begin PINE_03\n id 102013\n type decoration\nend\n"
      "begin RIFLEMAN\n id 103001\n type person\nend\n"
      "begin GUARD\n id 103002\n type person\nend\n"
      "begin JEEP\n id 101001\n type vehicle\nend\n"
      "begin WAYPOINT\n id 106005\n type marker\nend\n"
      "begin AREA_TRIGGER\n id 106013\n type marker\nend\n"
      "begin FLARE\n id 108001\n type effect\nend\n",
      13);
}

MISSION& Fresh() {
  fixture::Fresh();
  Texts();
  Catalogue();
  editors_Options().show_all = false;
  view_State().flags &= ~static_cast<uint32_t>(VIEW_ABSOLUTE_HEIGHT);
  return testing_CurrentPage();
}

// Inserts and selects items of these types; returns their indices.
std::vector<int> Select(MISSION& page, std::initializer_list<int> types) {
  std::vector<int> out;
  int x = 0;
  for (int t : types) {
    int i = fixture::AddItem(page, t, x, 0);
    // 2,560 is 10 * 256, so the items lie ten whole units apart.
    x += 2560;
    // Items are selected in the order of the types, so the last type given becomes the one the
    // dialog shows.
    sel_Add(page, i);
    out.push_back(i);
  }
  return out;
}

using fixture::Text;

// Gives -1 when no entry has the text. The position depends on sorting and on the listed types, so
// tests look entries up in the open dialog.
int EntryOf(PLAT_WINDOW d, int id, const std::string& text) {
  for (int i = 0; i < plat_SelectorCount(d, id); ++i)
    if (headless_SelectorText(d, id, i) == text) return i;
  return -1;
}

// Runs the dialog with a script and presses OK at its end.
int RunOk(MISSION& page, const std::function<void(PLAT_WINDOW)>& script) {
  // The script is queued first because itemattr_Run() returns only when the dialog has closed.
  fixture::PushScriptThenOk(script);
  return itemattr_Run(nullptr, page);
}

TEST(ItemAttrDialog, ShowsTheRepresentativeWithItsTextsAndLists) {
  MISSION& page = Fresh();
  std::vector<int> items = Select(page, {2001, 2001});
  page.items[items[1]].team = 2;
  page.items[items[1]].layer = 1;
  page.items[items[1]].weapon_type = 72;
  page.items[items[1]].name_index = 2;
  page.items[items[1]].blink_group_a = 5;
  page.items[items[1]].position = {-256 * 3 - 10, 512 + 7, 0};
  str_Copy(page.layers[1].description, "Roads");
  std::string caption, kind, ssn, team, layer0, layer1, list14, weapon, name, x, xf, y, yf, blink;
  std::vector<std::string> types;
  int type_index = -1, wp_names = 0;
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    caption = headless_WindowText(d);
    kind = Text(d, ITEMATTR_ID_KIND);
    ssn = Text(d, ITEMATTR_ID_SSN);
    team = headless_SelectorText(d, ITEMATTR_ID_TEAM, plat_SelectorIndex(d, ITEMATTR_ID_TEAM));
    layer0 = headless_SelectorText(d, ITEMATTR_ID_LAYER, 0);
    list14 = headless_SelectorText(d, ITEMATTR_ID_WAYPOINT_LIST, 14);
    layer1 = headless_SelectorText(d, ITEMATTR_ID_LAYER, plat_SelectorIndex(d, ITEMATTR_ID_LAYER));
    weapon = headless_SelectorText(d, ITEMATTR_ID_NPC_WEAPON,
                                   plat_SelectorIndex(d, ITEMATTR_ID_NPC_WEAPON));
    name = headless_SelectorText(d, ITEMATTR_ID_NAME, plat_SelectorIndex(d, ITEMATTR_ID_NAME));
    for (int i = 0; i < plat_SelectorCount(d, ITEMATTR_ID_TYPE); ++i)
      types.push_back(headless_SelectorText(d, ITEMATTR_ID_TYPE, i));
    type_index = plat_SelectorIndex(d, ITEMATTR_ID_TYPE);
    wp_names = plat_SelectorCount(d, ITEMATTR_ID_WAYPOINT_NAME);
    x = Text(d, ITEMATTR_ID_X);
    xf = Text(d, ITEMATTR_ID_X_FRACTION);
    y = Text(d, ITEMATTR_ID_Y);
    yf = Text(d, ITEMATTR_ID_Y_FRACTION);
    blink = Text(d, ITEMATTR_ID_BLINK_GROUP_A);
  });
  EXPECT_EQ(itemattr_Run(nullptr, page), PLAT_IDCANCEL);
  EXPECT_EQ(caption, "Item Attributes");
  EXPECT_EQ(kind, "Decoration");
  EXPECT_EQ(ssn, "Item id " + std::to_string(page.items[items[1]].id));
  EXPECT_EQ(team, "Red");
  EXPECT_EQ(layer0, "Layer 1");  // an unnamed layer: its layer name text alone
  EXPECT_EQ(list14, "14 - ");     // an unnamed list: nothing after the dash
  EXPECT_EQ(layer1, " 2 - Roads");
  EXPECT_EQ(weapon, "FN MAG");
  EXPECT_EQ(name, "Cid");
  EXPECT_EQ(wp_names, 2);
  // Decorations only, without the NoTool type, sorted by text.
  EXPECT_EQ(types,
            (std::vector<std::string>{"PINE_01", "PINE_02", "PINE_03", "PINE_TALL", "TREE"}));
  ASSERT_GE(type_index, 0);
  EXPECT_EQ(types[static_cast<size_t>(type_index)], "TREE");
  // -778 = -4 * 256 + 246: the arithmetic shift and the low byte.
  EXPECT_EQ(x, "-4");
  EXPECT_EQ(xf, "246");
  EXPECT_EQ(y, "2");
  EXPECT_EQ(yf, "7");
  EXPECT_EQ(blink, "5");
  EXPECT_TRUE(headless_UnknownControls().empty());
}

TEST(ItemAttrDialog, OkWritesOnlyTheFieldsThatChanged) {
  MISSION& page = Fresh();
  std::vector<int> p = Select(page, {3001, 3001});
  // The two items differ in team, field of view and attribute bits, so writing the shown item's
  // values to both could not go unnoticed.
  page.items[p[0]].team = 1;
  page.items[p[1]].team = 2;
  page.items[p[0]].fov = 90;
  page.items[p[1]].fov = 120;
  page.items[p[0]].bmsi_attributes = 0x800 | 0x1;
  page.items[p[1]].bmsi_attributes = 0x4000;
  MIS_POSITION before0 = page.items[p[0]].position;

  // OK with nothing touched must keep these differences.
  EXPECT_EQ(RunOk(page, [](PLAT_WINDOW) {}), PLAT_IDOK);
  EXPECT_EQ(page.items[p[0]].team, 1);
  EXPECT_EQ(page.items[p[0]].fov, 90);
  EXPECT_EQ(page.items[p[0]].bmsi_attributes, 0x801);
  EXPECT_EQ(page.items[p[0]].position.x, before0.x);

  RunOk(page, [](PLAT_WINDOW d) {
    // Team 3 is neither item's present value, so both have to change.
    headless_SelectorSetIndex(d, ITEMATTR_ID_TEAM, 3);
    headless_Click(d, 4026);  // guarding, bit 0x2
  });
  EXPECT_EQ(page.items[p[0]].team, 3);
  EXPECT_EQ(page.items[p[1]].team, 3);
  EXPECT_EQ(page.items[p[0]].fov, 90);  // untouched: each keeps its own
  // Only the clicked bit is carried over: 0x801 becomes 0x803 and 0x4000 becomes 0x4002, while the
  // other bits stay with their item.
  EXPECT_EQ(page.items[p[0]].bmsi_attributes, 0x803);
  EXPECT_EQ(page.items[p[1]].bmsi_attributes, 0x4002);

  // Cancel changes nothing.
  headless_PushDialogScript([](PLAT_WINDOW d) {
    headless_SelectorSetIndex(d, ITEMATTR_ID_TEAM, 0);
    // Cancel must drop typed text as well as choices, hence one of each.
    headless_TypeText(d, ITEMATTR_ID_HEADING, "45");
    headless_Command(d, PLAT_ID_CANCEL);
  });
  EXPECT_EQ(itemattr_Run(nullptr, page), PLAT_IDCANCEL);
  EXPECT_EQ(page.items[p[0]].team, 3);
  EXPECT_EQ(page.items[p[0]].facing, 0);
}

TEST(ItemAttrDialog, LimitsOfTheTypedValues) {
  struct CASE {
    int id;
    const char* typed;
    int MIS_ITEM::*field;  // none: a one-byte field checked below
    int expected;
  };
  const CASE cases[] = {
      {ITEMATTR_ID_FOV, "360", &MIS_ITEM::fov, 360},
      {ITEMATTR_ID_MOVETIMER, "300", &MIS_ITEM::movetimer, 44},
      {ITEMATTR_ID_MOVETIMER, "-300", &MIS_ITEM::movetimer, -44},
      {ITEMATTR_ID_CROUCHTIMER, "2.9", &MIS_ITEM::crouchtimer, 2},
      {ITEMATTR_ID_WACCURACY, "12.7", &MIS_ITEM::waccuracy, 12},
      {ITEMATTR_ID_PERCEPTION, "-3.5", &MIS_ITEM::perception, -3},
      {ITEMATTR_ID_PERCEPTION, "1e30", &MIS_ITEM::perception, 130},  // the edit takes no "e"
      {ITEMATTR_ID_HEADING, "abc", &MIS_ITEM::facing, 0},
      {ITEMATTR_ID_HEADING, "35.5", &MIS_ITEM::facing, 355},  // nor a point in a whole number
      {ITEMATTR_ID_EDIST_MIN, "15", nullptr, 15},
      {ITEMATTR_ID_GRENADES, "50", nullptr, 50},
      {ITEMATTR_ID_GRENADES, "-1", nullptr, 1},  // nor a minus in an unsigned one
      {ITEMATTR_ID_BLINK_GROUP_A, "200", nullptr, 127},
      {ITEMATTR_ID_BLINK_GROUP_B, "12", nullptr, 12},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " into " + std::to_string(c.id));
    MISSION& page = Fresh();
    std::vector<int> p = Select(page, {3001});
    page.items[p[0]].facing = 7;
    RunOk(page, [&](PLAT_WINDOW d) { headless_TypeText(d, c.id, c.typed); });
    const MIS_ITEM& it = page.items[p[0]];
    int got = 0;
    if (c.field)
      got = it.*c.field;
    else if (c.id == ITEMATTR_ID_EDIST_MIN)
      got = it.edistances[0];
    else if (c.id == ITEMATTR_ID_GRENADES)
      got = it.grenades;
    else if (c.id == ITEMATTR_ID_BLINK_GROUP_A)
      got = it.blink_group_a;
    else
      got = it.blink_group_b;
    EXPECT_EQ(got, c.expected);
  }
}

// A typed value outside its field's range is refused: an error box names the field and its
// limits, the field gets the keyboard and the dialog stays open with nothing written. A stored
// value outside the range, left as shown, is kept by OK.
TEST(ItemAttrDialog, TypedValuesOutsideTheirRangeAreRefused) {
  struct CASE {
    int id;
    int label;
    const char* typed;
    const char* limits;
  };
  const CASE cases[] = {
      {ITEMATTR_ID_HEADING, 1209, "9999", "0 to 359"},
      {ITEMATTR_ID_HEADING, 1209, "-1", "0 to 359"},
      {ITEMATTR_ID_FOV, 1212, "999", "0 to 360"},
      {ITEMATTR_ID_FOV, 1212, "-10", "0 to 360"},
      {ITEMATTR_ID_OBLIQUENESS, 1261, "-50", "0 to 100"},
      {ITEMATTR_ID_GRENADES, 1262, "75", "0 to 50"},
      {ITEMATTR_ID_WPDISTANCE, 1210, "-7", "0 to 2147483647"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " into " + std::to_string(c.id));
    MISSION& page = Fresh();
    std::vector<int> p = Select(page, {3001});
    const MIS_ITEM before = page.items[p[0]];
    std::string label;
    headless_PushDialogScript([&](PLAT_WINDOW d) {
      label = Text(d, c.label);
      headless_TypeText(d, c.id, c.typed);
      headless_Command(d, PLAT_ID_OK);      // refused: the dialog stays open
      headless_Command(d, PLAT_ID_CANCEL);  // so Cancel ends it
    });
    EXPECT_EQ(itemattr_Run(nullptr, page), PLAT_IDCANCEL);
    ASSERT_EQ(headless_Messages().size(), 1u);
    EXPECT_EQ(headless_Messages()[0].text, label + " takes a number from " + c.limits + ".");
    EXPECT_EQ(headless_FocusItem(), c.id);
    EXPECT_EQ(std::memcmp(&page.items[p[0]], &before, sizeof before), 0);
  }
  // Stored values outside the ranges, left as shown, are kept.
  MISSION& page = Fresh();
  std::vector<int> p = Select(page, {3001});
  page.items[p[0]].fov = 999;
  page.items[p[0]].facing = 9999;
  EXPECT_EQ(RunOk(page, [](PLAT_WINDOW) {}), PLAT_IDOK);
  EXPECT_TRUE(headless_Messages().empty());
  EXPECT_EQ(page.items[p[0]].fov, 999);
  EXPECT_EQ(page.items[p[0]].facing, 9999);
}

TEST(ItemAttrDialog, MarkerNumbersBeyondTheirRangeAreRefused) {
  // A marker number beyond its range is refused as a whole: the old 4 stays and an error box
  // appears. It is not cut down to the limit, as the field of view is.
  struct CASE {
    int type;
    const char* typed;
    int stored;
    const char* text;  // the error box, or "" for none
    const char* caption;
  };
  // Waypoints count from 0, so 31 is the last of 32 and 32 is refused; for area triggers 99 itself
  // is still valid. An item that is no such marker takes 500 without a message.
  const CASE cases[] = {
      {6005, "31", 31, "", ""},   {6005, "32", 4, "At most 32 waypoints", "Too many waypoints"},
      {6013, "99", 99, "", ""},   {6013, "100", 4, "Numbers up to 99", "Too many area triggers"},
      {2001, "500", 500, "", ""},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + c.typed);
    MISSION& page = Fresh();
    std::vector<int> p = Select(page, {c.type});
    // A start value that no case types, so a refusal can be told from a write.
    page.items[p[0]].wpnumber = 4;
    // Messages pile up across cases, so they are cleared before the count is checked.
    headless_ClearMessages();
    EXPECT_EQ(RunOk(page,
                    [&](PLAT_WINDOW d) {
                      headless_TypeText(d, ITEMATTR_ID_WPNUMBER, c.typed);
                      // Typed in the same run to show that a refused number does not stop the rest
                      // of OK. The heading is greyed for an area trigger, yet its typed value is
                      // stored all the same.
                      headless_TypeText(d, ITEMATTR_ID_HEADING, "90");
                    }),
              PLAT_IDOK);
    EXPECT_EQ(page.items[p[0]].wpnumber, c.stored);
    EXPECT_EQ(page.items[p[0]].facing, 90);  // the steps after the number go on
    if (c.text[0]) {
      ASSERT_EQ(headless_Messages().size(), 1u);
      EXPECT_EQ(headless_Messages()[0].text, c.text);
      EXPECT_EQ(headless_Messages()[0].caption, c.caption);
      // Compares only the icon bits; the button flags of the box do not matter here.
      EXPECT_EQ(headless_Messages()[0].flags & PLAT_MB_ICONS, PLAT_MB_ICONERROR);
    } else {
      EXPECT_TRUE(headless_Messages().empty());
    }
  }
}

TEST(ItemAttrDialog, ControlsFollowWhatEverySelectedItemUses) {
  // A control is enabled only if all selected types use it, so adding an item can only grey
  // controls, not enable more. The person alone has its weapon and grenade boxes; with a vehicle
  // beside it they go grey.
  struct CASE {
    std::vector<int> types;
    std::vector<int> enabled;
    std::vector<int> disabled;
  };
  const CASE cases[] = {
      // A person uses everything but the goal boxes and "hovering".
      {{3001},
       {ITEMATTR_ID_NPC_WEAPON, ITEMATTR_ID_GRENADES, ITEMATTR_ID_MOVETIMER, ITEMATTR_ID_NAME,
        ITEMATTR_ID_LESS_THAN, 4047, ITEMATTR_ID_ALERT_STATE},
       {ITEMATTR_ID_GOAL_1, ITEMATTR_ID_GOAL_1 + 3, 4053}},
      // With a vehicle beside it, what the vehicle lacks goes grey; the name stays.
      {{3001, 1001},
       {ITEMATTR_ID_NAME, ITEMATTR_ID_FOV, ITEMATTR_ID_WAYPOINT_LIST, 4025, ITEMATTR_ID_LAYER,
        ITEMATTR_ID_TYPE, ITEMATTR_ID_X, ITEMATTR_ID_BLINK_GROUP_A},
       {ITEMATTR_ID_NPC_WEAPON, ITEMATTR_ID_GRENADES, ITEMATTR_ID_MOVETIMER,
        ITEMATTR_ID_CROUCHTIMER, ITEMATTR_ID_ATTENTION, ITEMATTR_ID_ADVANCETIMER, 4053,
        ITEMATTR_ID_LESS_THAN, 1012}},
      // A waypoint marker: its own set, pitch not among it.
      {{6005},
       {ITEMATTR_ID_HEADING, ITEMATTR_ID_TEAM, ITEMATTR_ID_WAYPOINT_NAME, ITEMATTR_ID_MOVETIMER,
        ITEMATTR_ID_GOAL_1},
       {ITEMATTR_ID_PITCH, ITEMATTR_ID_NAME, ITEMATTR_ID_CROUCHTIMER, 4025}},
      // A decoration: heading, pitch, team and map symbol.
      {{2001},
       {ITEMATTR_ID_HEADING, ITEMATTR_ID_PITCH, ITEMATTR_ID_TEAM, ITEMATTR_ID_MAP_SYMBOL,
        ITEMATTR_ID_GROUP},
       {ITEMATTR_ID_NAME, ITEMATTR_ID_FOV, ITEMATTR_ID_WPNUMBER, 4036}},
      {{6013}, {ITEMATTR_ID_WPNUMBER}, {ITEMATTR_ID_HEADING, ITEMATTR_ID_TEAM}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.types.size() == 1 ? std::to_string(c.types[0]) : "person and vehicle");
    MISSION& page = Fresh();
    // Items are added in the order of the list, so in the mixed case the vehicle is the item
    // shown.
    for (size_t i = 0; i < c.types.size(); ++i) {
      int index = fixture::AddItem(page, c.types[i], 0, 0);
      sel_Add(page, index);
    }
    // The states are collected in the order of the ids, so the position of a wrong entry in the
    // failure output names the control.
    std::vector<int> on, off;
    headless_PushDialogScript([&](PLAT_WINDOW d) {
      for (int id : c.enabled) on.push_back(headless_IsItemEnabled(d, id));
      for (int id : c.disabled) off.push_back(headless_IsItemEnabled(d, id));
    });
    itemattr_Run(nullptr, page);
    // Vectors of the same length are compared, so a script that did not run fails here as well.
    EXPECT_EQ(on, std::vector<int>(c.enabled.size(), 1));
    EXPECT_EQ(off, std::vector<int>(c.disabled.size(), 0));
  }
}

TEST(ItemAttrDialog, AbsoluteHeightShowsAndTakesHeightsAboveZero) {
  MISSION& page = Fresh();
  uint32_t* e = terrain_ElevationMut(page.terrain);
  ASSERT_NE(e, nullptr);
  // The grid holds twice the height: 2,000 in a cell reads as 1,000. A flat ground keeps the sums
  // below the same at any position.
  std::fill(e, e + TERRAIN_CELLS, 2000u);  // ground height 1,000 units everywhere
  // All later numbers rest on this height, so the test stops here if it is wrong.
  ASSERT_EQ(view_GroundHeight(page, 0, 0), 1000);
  std::vector<int> p = Select(page, {3001, 3001});
  page.items[p[0]].position.z = 100;
  // The second item is the one shown: 512 + 1000 = 1512 = 5 * 256 + 232.
  page.items[p[1]].position.z = 512;
  view_State().flags |= VIEW_ABSOLUTE_HEIGHT;

  std::string z, zf;
  int checked = 0;
  RunOk(page, [&](PLAT_WINDOW d) {
    z = Text(d, ITEMATTR_ID_Z);
    zf = Text(d, ITEMATTR_ID_Z_FRACTION);
    checked = plat_IsItemChecked(d, ITEMATTR_ID_ABSOLUTE_HEIGHT);
    // Typing the same absolute height again is no change.
    headless_TypeText(d, ITEMATTR_ID_Z, "5");
    headless_TypeText(d, ITEMATTR_ID_Z_FRACTION, "232");
  });
  EXPECT_EQ(z, "5");
  EXPECT_EQ(zf, "232");
  EXPECT_EQ(checked, 1);
  // The first item stands at 1,100, not at 1,512. Had the retyped value counted as a change, it
  // would have been moved to 512 above the ground.
  EXPECT_EQ(page.items[p[0]].position.z, 100);
  EXPECT_EQ(page.items[p[1]].position.z, 512);

  // A new absolute height puts every selected item at it, above its own ground.
  RunOk(page, [](PLAT_WINDOW d) {
    headless_TypeText(d, ITEMATTR_ID_Z, "6");
    headless_TypeText(d, ITEMATTR_ID_Z_FRACTION, "0");
  });
  // 6 * 256 = 1536, less the ground height of 1,000, leaves 536. Both items started at different
  // heights and now share one.
  EXPECT_EQ(page.items[p[0]].position.z, 536);
  EXPECT_EQ(page.items[p[1]].position.z, 536);

  // Unchecking the box shows the height above the ground again, and stays after Cancel.
  std::string rel, relf;
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    // The box takes effect at once: the height is shown anew while the dialog is still open.
    headless_Click(d, ITEMATTR_ID_ABSOLUTE_HEIGHT);
    rel = Text(d, ITEMATTR_ID_Z);
    relf = Text(d, ITEMATTR_ID_Z_FRACTION);
    headless_Command(d, PLAT_ID_CANCEL);
  });
  itemattr_Run(nullptr, page);
  EXPECT_EQ(rel, "2");  // 536 = 2 * 256 + 24
  EXPECT_EQ(relf, "24");
  // The mode belongs to the view and not to the edited items, so Cancel does not bring it back.
  EXPECT_EQ(view_State().flags & VIEW_ABSOLUTE_HEIGHT, 0u);
  EXPECT_EQ(page.items[p[1]].position.z, 536);
}

TEST(ItemAttrDialog, ANewTypeWithVariantsGivesEachItemItsOwnVariant) {
  MISSION& page = Fresh();
  int person = fixture::AddItem(page, 3001, 0, 0);
  // Selected before the trees, so that a tree is the last item and its kind decides which types
  // are listed.
  sel_Add(page, person);
  std::vector<int> p = Select(page, {2001, 2001, 2001});  // the representative is a tree
  RunOk(page, [](PLAT_WINDOW d) {
    headless_SelectorSetIndex(d, ITEMATTR_ID_TYPE, EntryOf(d, ITEMATTR_ID_TYPE, "PINE_TALL"));
    // Setting the index alone is not a user's choice; the notification tells the dialog that the
    // type was changed.
    headless_Command(d, ITEMATTR_ID_TYPE, PLAT_NOTIFY_SELCHANGE);
  });
  for (int i = 0; i < 3; ++i) {
    const MIS_ITEM& it = page.items[p[i]];
    // PINE_TALL itself is 2010. It stands for its three variants, so an item must end up with one
    // of 2011 to 2013 and not with 2010.
    EXPECT_GE(it.type_id, 2011) << i;
    EXPECT_LE(it.type_id, 2013) << i;
    // Type and catalogue index are stored separately and must point to the same definition.
    EXPECT_EQ(items_Get(it.def_index)->id, it.type_id);
    EXPECT_EQ(it.kind, ITEM_KIND_DECORATION);
  }
  // The selected person is of another kind and keeps its type.
  EXPECT_EQ(page.items[person].type_id, 3001);
}

TEST(ItemAttrDialog, ShowAllListsEveryTypeAndChangesOnlyTheTypeFields) {
  MISSION& page = Fresh();
  // With this option the list is no longer limited to the kind of the shown item, and the NoTool
  // types appear too.
  editors_Options().show_all = true;
  std::vector<int> p = Select(page, {2001});
  int count = 0, jeep_enabled_name = -1;
  RunOk(page, [&](PLAT_WINDOW d) {
    count = plat_SelectorCount(d, ITEMATTR_ID_TYPE);
    headless_SelectorSetIndex(d, ITEMATTR_ID_TYPE, EntryOf(d, ITEMATTR_ID_TYPE, "JEEP"));
    headless_Command(d, ITEMATTR_ID_TYPE, PLAT_NOTIFY_SELCHANGE);
    // The override type stands for the tree, which keeps its kind: still decoration controls.
    jeep_enabled_name = headless_IsItemEnabled(d, ITEMATTR_ID_NAME);
  });
  // The option is global, so it is put back before the checks.
  editors_Options().show_all = false;
  // All 13 definitions, including NO_ITEM and HIDDEN_ROCK.
  EXPECT_EQ(count, items_Count());
  EXPECT_EQ(jeep_enabled_name, 0);
  EXPECT_EQ(page.items[p[0]].type_id, 1001);
  EXPECT_EQ(page.items[p[0]].def_index, items_IndexById(1001));
  // The kind stays that of the tree although the type is now a vehicle; only type and catalogue
  // index follow the choice.
  EXPECT_EQ(page.items[p[0]].kind, ITEM_KIND_DECORATION);
}

TEST(ItemAttrDialog, ListsWithoutTextsAreNotWrittenBack) {
  MISSION& page = Fresh();
  // After Fresh(), which installs this table; the other way round the names would be back.
  text_SetTable(TEXT_WPN, nullptr);
  std::vector<int> p = Select(page, {3001});
  page.items[p[0]].name_index = 2;
  page.items[p[0]].ttoolindex = 1;
  int names = -1;
  RunOk(page, [&](PLAT_WINDOW d) { names = plat_SelectorCount(d, ITEMATTR_ID_NAME); });
  EXPECT_EQ(names, 0);
  // An empty list has no chosen entry. Writing its index back would replace the 2 with a
  // meaningless value.
  EXPECT_EQ(page.items[p[0]].name_index, 2);
  EXPECT_EQ(page.items[p[0]].ttoolindex, 1);
}

TEST(ItemAttrDialog, GoalsBlinkParentsAndRemoveIfBits) {
  MISSION& page = Fresh();
  // An effect uses all controls, so the goal boxes, blink parents and attribute boxes are enabled
  // together.
  std::vector<int> p = Select(page, {8001, 8001});
  page.items[p[0]].wpgoal[2] = 5;
  // The first item gets values of its own, but the boxes show the second, whose fields are still
  // 0.
  page.items[p[0]].blink_parent_a = 6;
  page.items[p[0]].bmsi_attributes = 0x10;
  RunOk(page, [](PLAT_WINDOW d) {
    headless_Click(d, ITEMATTR_ID_GOAL_1);
    headless_Click(d, ITEMATTR_ID_BLINK_PARENT_A);
    headless_Click(d, ITEMATTR_ID_MULTIPLAYER);
  });
  EXPECT_EQ(page.items[p[0]].wpgoal[0], 1);
  // Goal 3 shows unchecked, as the second item has 0 there, yet the 5 of the first item is not
  // overwritten.
  EXPECT_EQ(page.items[p[0]].wpgoal[2], 5);  // untouched box keeps its value
  EXPECT_EQ(page.items[p[1]].wpgoal[0], 1);
  // The box stands for the lowest bit only: 6 becomes 7, and 0 becomes 1.
  EXPECT_EQ(page.items[p[0]].blink_parent_a, 7);
  EXPECT_EQ(page.items[p[1]].blink_parent_a, 1);
  // The clicked box is bit 0x40, added to the 0x10 this item already had.
  EXPECT_EQ(page.items[p[0]].bmsi_attributes, 0x50);
  EXPECT_EQ(page.items[p[1]].bmsi_attributes, 0x40);
}

TEST(ItemAttrDialog, NothingOpensWithoutASelection) {
  MISSION& page = Fresh();
  // Without this, dialogs opened by earlier tests would still be in the list checked below.
  headless_ClearDialogs();
  EXPECT_EQ(itemattr_Run(nullptr, page), PLAT_IDCANCEL);
  // The result alone would not do: PLAT_IDCANCEL also comes back from a dialog that did open.
  EXPECT_TRUE(headless_DialogsOpened().empty());
}

// A type the list leaves out (NoTool, or missing from the catalogue) shows in an entry of its
// own; OK keeps it, and choosing it again after another type restores it.
TEST(ItemAttrDialog, ATypeNotInTheListShowsAsItsOwnEntry) {
  // An item of a listed type is inserted first and its type is then overwritten, so it keeps a
  // proper kind even if the new type has no definition.
  struct CASE {
    int inserted;
    int type;  // then stored as the item's type
    const char* shown;
    const char* other;  // a listed type of the same kind
  };
  // HIDDEN_ROCK is in the catalogue but left out of the list. 1999 is not in the catalogue at all,
  // so its number serves as its text.
  const CASE cases[] = {{2001, 2003, "HIDDEN_ROCK", "TREE"}, {1001, 1999, "1999", "JEEP"}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.shown);
    MISSION& page = Fresh();
    std::vector<int> p = Select(page, {c.inserted});
    page.items[p[0]].type_id = c.type;
    page.items[p[0]].def_index = items_IndexById(c.type);
    // Remembered rather than written as a number, since for 1999 it is whatever the lookup gives
    // for an unknown type.
    int def_index = page.items[p[0]].def_index;
    std::string text;
    RunOk(page, [&](PLAT_WINDOW d) {
      text = headless_SelectorText(d, ITEMATTR_ID_TYPE, plat_SelectorIndex(d, ITEMATTR_ID_TYPE));
    });
    EXPECT_EQ(text, c.shown);
    // OK with the box untouched must not replace the type by one from the list.
    EXPECT_EQ(page.items[p[0]].type_id, c.type);
    EXPECT_EQ(page.items[p[0]].def_index, def_index);

    RunOk(page, [&](PLAT_WINDOW d) {
      // Away to a listed type and back within one run: the extra entry has to stay in the list
      // after another choice and still carry the original type and index.
      headless_SelectorSetIndex(d, ITEMATTR_ID_TYPE, EntryOf(d, ITEMATTR_ID_TYPE, c.other));
      headless_Command(d, ITEMATTR_ID_TYPE, PLAT_NOTIFY_SELCHANGE);
      headless_SelectorSetIndex(d, ITEMATTR_ID_TYPE, EntryOf(d, ITEMATTR_ID_TYPE, c.shown));
      headless_Command(d, ITEMATTR_ID_TYPE, PLAT_NOTIFY_SELCHANGE);
    });
    EXPECT_EQ(page.items[p[0]].type_id, c.type);
    EXPECT_EQ(page.items[p[0]].def_index, def_index);
  }
}

// Labels go grey with their controls (a vehicle uses none of these fields).
TEST(ItemAttrDialog, LabelsAreEnabledWithTheirControls) {
  MISSION& page = Fresh();
  Select(page, {1001});
  // Ids of labels, not of the edits and boxes beside them; a vehicle must leave this whole group
  // grey.
  const int labels[] = {1260, 1261, 1262, 1263, 1264, 1265, 1266, 1267, 1268, 1269, 1270, 1012};
  std::vector<int> enabled;
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    for (int id : labels) enabled.push_back(headless_IsItemEnabled(d, id));
  });
  itemattr_Run(nullptr, page);
  // One 0 for each label, in the order of the ids above.
  EXPECT_EQ(enabled, std::vector<int>(std::size(labels), 0));
  EXPECT_TRUE(headless_UnknownControls().empty());
}

}  // namespace

namespace {

// A value that no entry carries shows as the first entry; OK without touching the box keeps
// the value, while choosing an entry, even the one shown, writes it (the NPC weapon list has
// no weapon 11).
TEST(ItemAttrDialog, AValueNoEntryCarriesStaysUntilAnEntryIsChosen) {
  MISSION& page = Fresh();
  std::vector<int> p = Select(page, {3001, 3001});
  // Both items hold the weapon that the list does not have, so neither can get it back from an
  // entry.
  page.items[p[0]].weapon_type = 11;
  page.items[p[1]].weapon_type = 11;
  // Team 9 has no entry either. The box then shows "Neutral", and OK must not turn the 9 into 0.
  page.items[p[1]].team = 9;
  int shown = -2;
  EXPECT_EQ(
      RunOk(page, [&](PLAT_WINDOW d) { shown = plat_SelectorValue(d, ITEMATTR_ID_NPC_WEAPON); }),
      PLAT_IDOK);
  // The first entry carries the value 0; it is only displayed and not stored, as the following
  // checks show.
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(page.items[p[0]].weapon_type, 11);
  EXPECT_EQ(page.items[p[1]].weapon_type, 11);
  EXPECT_EQ(page.items[p[1]].team, 9);

  // Sends no notification: the new value 4 differs from the 0 shown at opening, and that is enough
  // for it to be written.
  RunOk(page, [](PLAT_WINDOW d) { plat_SelectorSelectValue(d, ITEMATTR_ID_NPC_WEAPON, 4); });
  EXPECT_EQ(page.items[p[0]].weapon_type, 4);
  EXPECT_EQ(page.items[p[1]].weapon_type, 4);

  // Choosing the entry shown at opening writes it too: team 9 shows as "Neutral", and choosing
  // that entry (after another one) sets it on every selected item.
  page.items[p[0]].team = 2;
  // Layers 0 and 3 differ and their box is left alone, to show that writing the team does not take
  // the layer along.
  page.items[p[1]].layer = 3;
  // The team box ends on the entry it started with, so comparing the values at opening and at OK
  // would find no change. Here the notifications have to tell the dialog that a choice was made.
  RunOk(page, [](PLAT_WINDOW d) {
    headless_SelectorSetIndex(d, ITEMATTR_ID_TEAM, 3);
    headless_Command(d, ITEMATTR_ID_TEAM, PLAT_NOTIFY_SELCHANGE);
    headless_SelectorSetIndex(d, ITEMATTR_ID_TEAM, 0);
    headless_Command(d, ITEMATTR_ID_TEAM, PLAT_NOTIFY_SELCHANGE);
  });
  // The first item had team 2, the second 9; both now have the chosen 0.
  EXPECT_EQ(page.items[p[0]].team, 0);
  EXPECT_EQ(page.items[p[1]].team, 0);
  EXPECT_EQ(page.items[p[0]].layer, 0);  // not chosen: each keeps its own
  EXPECT_EQ(page.items[p[1]].layer, 3);
}

}  // namespace
