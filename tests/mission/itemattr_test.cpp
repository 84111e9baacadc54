// An item attributes change writes exactly its masked fields, into every selected item and no
// other; bit masks keep each item's other bits; a type goes only to items of the change's kind.
// Which kind-dependent fields each kind and type uses, alone and over a selection.
#include "mission/itemattr.h"
#include "mission/testing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "gamedata/items.h"

namespace {

// Ground rising eastwards: x / 2.
int32_t Slope(const MISSION&, int32_t x, int32_t) { return x / 2; }

// Compares all bytes, so a stray write to any field shows up. This needs padding to be equal too,
// which is why the items are zeroed with memset and the expected ones copied with memcpy.
bool Same(const MIS_ITEM& a, const MIS_ITEM& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ItemAttr, OnlyTheMaskedFieldsChangeInEverySelectedItem) {
  // Each case gives the change and, separately, a model of its effect on one selected item; the
  // test applies the model to copies and compares them with what itemattr_Apply leaves.
  struct CASE {
    const char* name;
    std::function<void(ITEMATTR_CHANGE&)> change;  // on an empty change
    std::function<void(MIS_ITEM&)> expect;         // what it makes of each selected item
  } cases[] = {
      {"nothing masked", [](ITEMATTR_CHANGE& c) { c.after.team = 3; }, [](MIS_ITEM&) {}},
      {"team and the second engage distance",
       [](ITEMATTR_CHANGE& c) {
         c.after.team = 3;
         c.after.fov = 33;  // not masked
         c.after.edistances[0] = 7;
         c.after.edistances[1] = 8;
         // The first engage distance is given a value but not masked, so the 7 must not arrive;
         // each of the two distances has its own bit.
         c.fields = ITEMATTR_FIELD_TEAM | ITEMATTR_FIELD_EDIST_MAX;
       },
       [](MIS_ITEM& it) {
         it.team = 3;
         it.edistances[1] = 8;
       }},
      {"attribute bits",
       [](ITEMATTR_CHANGE& c) {
         c.after.bmsi_attributes = 0x2 | 0x4000;
         // The mask covers 0x1 and 0x2 only. Bit 0x1 is absent from the new value and is cleared,
         // 0x2 is set, and 0x4000 lies outside the mask and is ignored: item 0 goes from 0x801 to
         // 0x802, item 2 from 0x4000 to 0x4002.
         c.attribute_bits = 0x1 | 0x2;
       },
       [](MIS_ITEM& it) { it.bmsi_attributes = (it.bmsi_attributes & ~0x1) | 0x2; }},
      {"blink parent and the third goal",
       [](ITEMATTR_CHANGE& c) {
         c.after.blink_parent_a = 1;
         c.after.wpgoal[2] = 1;
         // The goals' bits follow one another, so shifting the first by 2 gives that of wpgoal[2].
         c.fields = ITEMATTR_FIELD_BLINK_PARENT_A | (ITEMATTR_FIELD_GOAL_1 << 2);
       },
       [](MIS_ITEM& it) {
         // Only the lowest bit is taken over and the others stay: 6 becomes 7 in item 0, and 8
         // becomes 9 in item 2.
         it.blink_parent_a = static_cast<int8_t>(it.blink_parent_a | 1);
         it.wpgoal[2] = 1;
       }},
      {"x and a height above zero",
       [](ITEMATTR_CHANGE& c) {
         c.after.position = {4000, 9, 5000};
         c.fields = ITEMATTR_FIELD_X | ITEMATTR_FIELD_Z_ABSOLUTE;
       },
       [](MIS_ITEM& it) {
         // The height above zero is turned into one above the ground at the new x: Slope gives
         // 4000 / 2 = 2000, leaving 3000. With the ground at the old x, item 2 would get 4000
         // instead. The y of 9 is not masked and is dropped.
         it.position = {4000, it.position.y, 5000 - 2000};
       }},
      {"y and z as they are",
       [](ITEMATTR_CHANGE& c) {
         c.after.position = {1, -300, -40};
         // Without the absolute bit, z is stored as given and the ground plays no part.
         c.fields = ITEMATTR_FIELD_Y | ITEMATTR_FIELD_Z;
       },
       [](MIS_ITEM& it) {
         it.position = {it.position.x, -300, -40};
       }},
      {"a type, for items of its kind",
       [](ITEMATTR_CHANGE& c) {
         c.after.kind = ITEM_KIND_DECORATION;
         c.after.type_id = 2222;
         c.after.def_index = 0;
         c.type_pick = -1;
         c.fields = ITEMATTR_FIELD_TYPE;
       },
       [](MIS_ITEM& it) {
         // Item 2 is a person and keeps its type although it is selected; only item 0 takes the
         // new one.
         if (it.kind != ITEM_KIND_DECORATION) return;
         it.type_id = 2222;
         it.def_index = 0;
       }},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    mission_InitRecords();
    MISSION& page = *testing_Page(0);
    // Items 0 and 2 selected, 1 not; each with values of its own.
    page.item_count = 3;
    // Values differ from item to item, so a value copied from one item to another would be
    // noticed.
    for (int i = 0; i < 3; ++i) {
      MIS_ITEM& it = page.items[i];
      std::memset(&it, 0, sizeof it);
      it.id = i + 1;
      it.type_id = 2001 + i;
      it.kind = i == 2 ? ITEM_KIND_PERSON : ITEM_KIND_DECORATION;
      it.team = i;
      it.fov = 100 + i;
      it.bmsi_attributes = i == 0 ? 0x801 : 0x4000;
      it.blink_parent_a = static_cast<int8_t>(6 + i);
      it.edistances[1] = 50 * i;
      it.position = {1000 * i, 10 * i, i};
    }
    page.selected[0] = 0;
    page.selected[1] = 2;
    page.selected_count = 2;
    MIS_ITEM want[3];
    // Taken before the change. Item 1 is not selected, so its copy stays untouched and proves that
    // it was left alone.
    std::memcpy(want, page.items, sizeof want);
    c.expect(want[0]);
    c.expect(want[2]);

    ITEMATTR_CHANGE change{};
    c.change(change);
    itemattr_Apply(page, change, Slope);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Same(page.items[i], want[i])) << "item " << i;
  }
  mission_InitRecords();
}

// A few kinds and types: what they use of the kind-dependent fields and attribute bits.
TEST(ItemAttr, EachKindUsesItsFields) {
  // Kind alone does not settle the answer: decoration 1041 uses a name while 1040 does not, and a
  // waypoint marker uses goals and a move timer. Kind NONE uses every kind-dependent field and
  // attribute.
  struct CASE {
    int kind, type;
    uint64_t uses, not_uses;  // ITEMATTR_FIELD bits
    int attributes_used, attributes_not;
  } cases[] = {
      {ITEM_KIND_VEHICLE, 1, ITEMATTR_FIELD_FACING | ITEMATTR_FIELD_WPDISTANCE,
       ITEMATTR_FIELD_GOAL_1 | ITEMATTR_FIELD_NOLESSTHAN, ITEMATTR_AI_HOVERING,
       ITEMATTR_AI_PRONE | ITEMATTR_REMOVE_LESS_THAN},
      {ITEM_KIND_PERSON, 1, ITEMATTR_FIELD_NOLESSTHAN | ITEMATTR_FIELD_GRENADES,
       ITEMATTR_FIELD_GOAL_1 << 3, ITEMATTR_AI_PRONE | ITEMATTR_REMOVE_MULTIPLAYER,
       ITEMATTR_AI_HOVERING},
      {ITEM_KIND_MARKER, 0, ITEMATTR_FIELD_TEAM, ITEMATTR_FIELD_FACING, 0, ITEMATTR_AI_BLIND},
      {ITEM_KIND_MARKER, ITEM_TYPE_WAYPOINT_MARKER,
       (ITEMATTR_FIELD_GOAL_1 << 3) | ITEMATTR_FIELD_MOVETIMER, ITEMATTR_FIELD_PITCH, 0,
       ITEMATTR_AI_BLIND},
      {ITEM_KIND_DECORATION, 1041, ITEMATTR_FIELD_NAME, ITEMATTR_FIELD_FOV, 0, ITEMATTR_AI_DEAF},
      {ITEM_KIND_DECORATION, 1040, ITEMATTR_FIELD_PITCH, ITEMATTR_FIELD_NAME, 0, 0},
      {ITEM_KIND_OBJECT, 4047, ITEMATTR_FIELD_WAYPOINT_LIST, ITEMATTR_FIELD_NAME, ITEMATTR_AI_BLIND,
       ITEMATTR_AI_DEAF},
      {ITEM_KIND_NONE, 0, ITEMATTR_KIND_FIELDS, 0, ITEMATTR_KIND_ATTRIBUTES, 0},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " type " << c.type);
    const ITEMATTR_USE use = itemattr_Uses(c.kind, c.type);
    // Comparing with the whole mask requires all the listed bits; a test for nonzero would pass
    // with just one of them.
    EXPECT_EQ(use.fields & c.uses, c.uses);
    EXPECT_EQ(use.fields & c.not_uses, 0u);
    EXPECT_EQ(use.attributes & c.attributes_used, c.attributes_used);
    EXPECT_EQ(use.attributes & c.attributes_not, 0);
    // Fields that do not depend on the kind must not be reported here.
    EXPECT_EQ(use.fields & ~ITEMATTR_KIND_FIELDS, 0u);
  }
}

// A selection uses what all its items use; a type override stands for each item's type.
TEST(ItemAttr, ASelectionUsesWhatAllItsItemsUse) {
  mission_InitRecords();
  MISSION& page = *testing_Page(0);
  page.item_count = 2;
  page.items[0].kind = ITEM_KIND_VEHICLE;
  page.items[0].type_id = 1;
  page.items[1].kind = ITEM_KIND_DECORATION;
  page.items[1].type_id = 1041;
  page.selected_count = 0;
  // With nothing selected no item rules a field out, so the full set remains. The -1 means no type
  // override.
  EXPECT_EQ(itemattr_SelectionUses(page, -1).fields, ITEMATTR_KIND_FIELDS);
  page.selected[0] = 0;
  page.selected[1] = 1;
  page.selected_count = 2;
  ITEMATTR_USE both = itemattr_SelectionUses(page, -1);
  EXPECT_EQ(both.fields & ITEMATTR_FIELD_NAME, ITEMATTR_FIELD_NAME);
  EXPECT_EQ(both.fields & ITEMATTR_FIELD_FOV, 0u);  // the decoration has none
  // The vehicle has attributes of its own, but the decoration shares none of them, so nothing is
  // left in common.
  EXPECT_EQ(both.attributes, 0);
  // as type 1040 the decoration has no name
  EXPECT_EQ(itemattr_SelectionUses(page, 1040).fields & ITEMATTR_FIELD_NAME, 0u);
  mission_InitRecords();
}

}  // namespace

// The field table: each field's check, as the dialog and the script binding apply it.
TEST(ItemAttrFields, ValuesFitTheirField) {
  // Pairs of values sit on either side of a limit, which is itself allowed: fov takes 360, while
  // facing ends at 359. The type matters only for wpnumber, whose top is 31 for a waypoint marker
  // and 99 for an area trigger marker, while type 0 accepts 5000. For weapon_type 72 fits and 1
  // does not, so it is no plain range from zero.
  struct CASE {
    const char* field;
    int type_id;
    int64_t value;
    bool fits;
  } cases[] = {
      {"fov", 0, 0, true},           {"fov", 0, 360, true},
      {"fov", 0, 361, false},        {"fov", 0, -1, false},
      {"facing", 0, 359, true},      {"facing", 0, 360, false},
      {"grenades", 0, 50, true},     {"grenades", 0, 51, false},
      {"team", 0, 4, true},          {"team", 0, 5, false},
      {"layer", 0, 31, true},        {"layer", 0, 32, false},
      {"blink_group_a", 0, 127, true}, {"blink_group_a", 0, 128, false},
      {"movetimer", 0, -255, true},  {"movetimer", 0, 256, false},
      {"wpnumber", ITEM_TYPE_WAYPOINT_MARKER, 31, true},
      {"wpnumber", ITEM_TYPE_WAYPOINT_MARKER, 32, false},
      {"wpnumber", ITEM_TYPE_AREA_TRIGGER_MARKER, 99, true},
      {"wpnumber", ITEM_TYPE_AREA_TRIGGER_MARKER, 100, false},
      {"wpnumber", 0, 5000, true},   {"weapon_type", 0, 72, true},
      {"weapon_type", 0, 1, false},  {"deaf", 0, 1, true},
      {"deaf", 0, 2, false},         {"pitch", 0, -90, true},
  };
  for (const CASE& c : cases) {
    const ITEMATTR_FIELD_DEF* def = itemattr_FieldByName(c.field);
    // Stops the test at an unknown name, before the null result is dereferenced below.
    ASSERT_NE(def, nullptr) << c.field;
    EXPECT_EQ(itemattr_ValueFits(*def, c.type_id, c.value), c.fits) << c.field << " " << c.value;
  }
  EXPECT_EQ(itemattr_FieldByName("no_such_field"), nullptr);
}

// Sets one field to 1 in a zeroed item and reads that item back through every row. Exactly one row
// may then differ from a zeroed item: two would mean that rows share a field, such as a row copied
// without changing its getter. A new row in the table is covered without a change here.
TEST(ItemAttrFields, EachRowReadsAndWritesItsOwnField) {
  for (const ITEMATTR_FIELD_DEF& def : itemattr_Fields()) {
    MIS_ITEM it{};
    def.set(it, 1);
    EXPECT_EQ(def.get(it), 1) << def.name;
    MIS_ITEM zero{};
    int changed = 0;
    for (const ITEMATTR_FIELD_DEF& other : itemattr_Fields())
      if (other.get(it) != other.get(zero)) ++changed;
    EXPECT_EQ(changed, 1) << def.name;
  }
}
