// The general information and layer view edits: another terrain is loaded and undo loads the
// earlier one again; the same terrain in other letters is kept as it is; the fields the editor
// does not decide stay; the layer view shows its default layer and is no step.
#include "mission/info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "foundation/format.h"
#include "mission/undo.h"
#include "mission/testing.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

class Info : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteText(dir / "valley.trn", "terrain_name \"Valley\"\r\nwater_height 3\r\n");
    test::WriteText(dir / "marsh.trn", "terrain_name \"Marsh\"\r\nwater_height 7\r\n");
    page = testing_NewRecord();
    ASSERT_TRUE(page);
    undo_Enable(*page);
  }
  void TearDown() override { page.reset(); }

  // The page on the valley terrain, with a history that starts there.
  void OnValley() {
    INFO_EDIT edit = info_EditOf(*page);
    str_Copy(edit.info.terrain, "valley.trn");
    ASSERT_TRUE(info_Apply(*page, edit));
    undo_Reset(*page);
  }

  test::TempDir dir;
  test::InDir in_dir{dir.path};
  std::unique_ptr<MISSION> page;
};

TEST_F(Info, AnotherTerrainIsLoadedAndUndoLoadsTheEarlierOne) {
  OnValley();
  ASSERT_STREQ(page->terrain.desc.terrain_name, "Valley");
  EXPECT_EQ(page->info.terrain_water_height, 3);
  INFO_EDIT edit = info_EditOf(*page);
  str_Copy(edit.info.terrain, "marsh.trn");
  undo_DrainChanges(*page);
  EXPECT_TRUE(info_Apply(*page, edit));
  EXPECT_STREQ(page->info.terrain, "marsh.trn");
  EXPECT_STREQ(page->terrain.desc.terrain_name, "Marsh");
  EXPECT_EQ(page->info.terrain_water_height, 7);
  EXPECT_TRUE(undo_DrainChanges(*page) & MIS_PART_TERRAIN);
  EXPECT_EQ(undo_StepCount(*page), 1);
  ASSERT_TRUE(undo_Undo(*page));
  EXPECT_STREQ(page->info.terrain, "valley.trn");
  EXPECT_STREQ(page->terrain.desc.terrain_name, "Valley");
  EXPECT_EQ(page->info.terrain_water_height, 3);
  ASSERT_TRUE(undo_Redo(*page));
  EXPECT_STREQ(page->terrain.desc.terrain_name, "Marsh");
}

TEST_F(Info, TheSameTerrainInOtherLettersIsNeitherRenamedNorReloaded) {
  OnValley();
  str_Copy(page->terrain.desc.terrain_name, "loaded before");
  INFO_EDIT edit = info_EditOf(*page);
  str_Copy(edit.info.terrain, "VALLEY.TRN");
  str_Copy(edit.info.name, "Renamed");
  EXPECT_TRUE(info_Apply(*page, edit));
  EXPECT_STREQ(page->info.terrain, "valley.trn");
  EXPECT_STREQ(page->terrain.desc.terrain_name, "loaded before");
  EXPECT_STREQ(page->info.name, "Renamed");
}

TEST_F(Info, FieldsTheEditorDoesNotDecideStay) {
  OnValley();
  str_Copy(page->info.file_path, "/missions/raid.mis");
  page->info.hidden_layers = 0x30u;
  page->info.default_layer = 2;
  INFO_EDIT edit = info_EditOf(*page);
  str_Copy(edit.info.file_path, "elsewhere.mis");
  edit.info.hidden_layers = 0;
  edit.info.default_layer = 9;
  edit.info.terrain_water_height = 99;
  edit.info.arty = 4;
  edit.subgoals_lose[3] = 2;
  info_Apply(*page, edit);
  EXPECT_STREQ(page->info.file_path, "/missions/raid.mis");
  EXPECT_EQ(page->info.hidden_layers, 0x30u);
  EXPECT_EQ(page->info.default_layer, 2);
  EXPECT_EQ(page->info.terrain_water_height, 3);
  EXPECT_EQ(page->info.arty, 4);
  EXPECT_EQ(page->subgoals_lose[3], 2);
}

TEST_F(Info, TheLayerViewShowsItsDefaultLayerAndIsNoStep) {
  undo_DrainChanges(*page);
  info_SetLayerView(*page, 0xFFFFFFFFu, 4);
  EXPECT_EQ(page->info.hidden_layers, 0xFFFFFFEFu);
  EXPECT_EQ(page->info.default_layer, 4);
  EXPECT_EQ(undo_DrainChanges(*page), uint32_t{MIS_CHANGE_VIEW});
  info_SetLayerView(*page, 0xFFFFFFFFu, 4);  // the same view again: nothing to redraw
  EXPECT_EQ(undo_DrainChanges(*page), 0u);
  info_SetLayerView(*page, 1u << 31, 40);  // a default outside the layers shows none of them
  EXPECT_EQ(page->info.hidden_layers, 1u << 31);
  EXPECT_EQ(undo_StepCount(*page), 0);
  EXPECT_FALSE(undo_IsModified(*page));
}

}  // namespace
