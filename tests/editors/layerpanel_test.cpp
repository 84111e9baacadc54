// The layers panel: names and item counts of the layers, the boxes against hidden_layers, the
// default layer that always stays shown, the render after every change, and the refresh.
#include "editors/layerpanel.h"

#include "tests/shell/ui_fixture.h"
#include "mission/testing.h"

namespace {

using fixture::Text;

// The panel stays open after layerpanel_Toggle returns, so tests can act on its window directly
// and it outlives a test that stops early. TearDown therefore closes it in every case, and the
// next test starts with none open.
class LayerPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::Fresh();
    std::vector<TEXT_SOURCE_SECTION> s = fixture::Sections();
    fixture::AddTexts(s, "Dialog Message",
                      {{"LAYERNAME", "Layer %i"},
                       {"VISIBLE_LAYERS", "Visible Layers"},
                       {"HIDE_ALL", "Hide All"}});
    fixture::UseTexts(s);
  }
  void TearDown() override {
    layerpanel_Close();
    EXPECT_EQ(layerpanel_Window(), nullptr);
    EXPECT_TRUE(headless_UnknownControls().empty());
  }
  MISSION& page() { return testing_CurrentPage(); }

  // Opens the panel, lets script act on it, closes it with its Close button.
  void Run(const HEADLESS_DIALOG_SCRIPT& script) {
    // Toggling opens a panel only if none is open; otherwise it closes the open one and returns
    // null. Run therefore needs the panel closed on entry, and leaves it closed for a second Run
    // in the same test.
    PLAT_WINDOW d = layerpanel_Toggle(nullptr);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(layerpanel_Window(), d);
    script(d);
    headless_Command(d, PLAT_ID_CANCEL);
    EXPECT_EQ(layerpanel_Window(), nullptr);
  }
  // Gives the indices of the checked boxes in ascending order. Box ids run consecutively from
  // LAYERPANEL_ID_FIRST_BOX, so id minus first id is the layer index.
  static std::vector<int> Checked(PLAT_WINDOW d) {
    std::vector<int> out;
    for (int n = 0; n < MIS_MAX_LAYERS; ++n)
      if (plat_IsItemChecked(d, LAYERPANEL_ID_FIRST_BOX + n)) out.push_back(n);
    return out;
  }
};

TEST_F(LayerPanel, LayersAreNamedByDescriptionOrByNumber) {
  str_Copy(page().layers[0].description, "Enemies");
  str_Copy(page().layers[11].description, "Convoy");
  page().info.default_layer = 11;
  Run([&](PLAT_WINDOW d) {
    EXPECT_EQ(headless_WindowText(d), "Visible Layers");
    EXPECT_EQ(Text(d, LAYERPANEL_ID_HIDE_ALL), "Hide All");
    EXPECT_EQ(Text(d, LAYERPANEL_ID_FIRST_BOX), " 1 - Enemies");
    // Without a description the LAYERNAME text is used with the index plus one, so index 4 becomes
    // "Layer 5" and not " 5 - ".
    EXPECT_EQ(Text(d, LAYERPANEL_ID_FIRST_BOX + 4), "Layer 5");
    EXPECT_EQ(Text(d, LAYERPANEL_ID_FIRST_BOX + 11), "12 - Convoy");
    ASSERT_EQ(plat_SelectorCount(d, LAYERPANEL_ID_DEFAULT), MIS_MAX_LAYERS);
    EXPECT_EQ(headless_SelectorText(d, LAYERPANEL_ID_DEFAULT, 4), "Layer 5");
    EXPECT_EQ(headless_SelectorText(d, LAYERPANEL_ID_DEFAULT, 11), "12 - Convoy");
    EXPECT_EQ(plat_SelectorIndex(d, LAYERPANEL_ID_DEFAULT), 11);
  });
  char name[300];
  layerpanel_LayerName(page(), 31, name);
  EXPECT_STREQ(name, "Layer 32");
}

TEST_F(LayerPanel, OpeningShowsTheDefaultLayerEvenWhenItWasHidden) {
  // A set bit hides its layer: 0xFFFFFFF0 leaves layers 0 to 3 shown and hides 4 to 31, the
  // default layer 5 among them.
  page().info.hidden_layers = 0xFFFFFFF0u;
  page().info.default_layer = 5;
  Run([&](PLAT_WINDOW d) { EXPECT_EQ(Checked(d), (std::vector<int>{0, 1, 2, 3, 5})); });
  // Opening cleared bit 5 in the page itself, not just in the box: 0xF0 without 0x20 is 0xD0.
  EXPECT_EQ(page().info.hidden_layers, 0xFFFFFFD0u);
}

TEST_F(LayerPanel, HideAllLeavesOnlyTheDefaultLayerShown) {
  page().info.default_layer = 3;
  // Both items lie in or near the middle of the view, so that their layers, 3 and 4, decide which
  // one is visible.
  const int a = fixture::AddItem(page(), 2001, view_State().center_x, view_State().center_y);
  const int b = fixture::AddItem(page(), 2001, view_State().center_x + 256, view_State().center_y);
  page().items[a].layer = 3;
  page().items[b].layer = 4;
  Run([&](PLAT_WINDOW d) {
    headless_Click(d, LAYERPANEL_ID_HIDE_ALL);
    EXPECT_EQ(Checked(d), std::vector<int>{3});
  });
  // Every bit is set except bit 3, the default layer's: 0xFFFFFFFF without 0x8.
  EXPECT_EQ(page().info.hidden_layers, 0xFFFFFFF7u);
  EXPECT_TRUE(view_IsItemVisible(page(), page().items[a]));
  EXPECT_FALSE(view_IsItemVisible(page(), page().items[b]));
  Run([&](PLAT_WINDOW d) {
    headless_Click(d, LAYERPANEL_ID_SHOW_ALL);
    EXPECT_EQ(Checked(d).size(), 32u);
  });
  EXPECT_EQ(page().info.hidden_layers, 0u);
}

TEST_F(LayerPanel, ClickingABoxHidesOrShowsItsLayerButNotTheDefaultOne) {
  page().info.default_layer = 2;
  Run([&](PLAT_WINDOW d) {
    headless_Click(d, LAYERPANEL_ID_FIRST_BOX + 7);  // hide layer 7
    EXPECT_EQ(page().info.hidden_layers, 1u << 7);
    EXPECT_FALSE(plat_IsItemChecked(d, LAYERPANEL_ID_FIRST_BOX + 7));
    headless_Click(d, LAYERPANEL_ID_FIRST_BOX + 2);  // the default layer: checked again at once
    EXPECT_TRUE(plat_IsItemChecked(d, LAYERPANEL_ID_FIRST_BOX + 2));
    // The refused click must leave the mask alone too: only bit 7 from the first click is set.
    EXPECT_EQ(page().info.hidden_layers, 1u << 7);
    headless_Click(d, LAYERPANEL_ID_FIRST_BOX + 7);  // show it again
    EXPECT_EQ(page().info.hidden_layers, 0u);
  });
}

TEST_F(LayerPanel, ChoosingAHiddenLayerAsDefaultShowsIt) {
  page().info.default_layer = 0;
  page().info.hidden_layers = 1u << 5;
  Run([&](PLAT_WINDOW d) {
    plat_SelectorSetIndex(d, LAYERPANEL_ID_DEFAULT, 5);
    headless_Command(d, LAYERPANEL_ID_DEFAULT, PLAT_NOTIFY_SELCHANGE);
    EXPECT_TRUE(plat_IsItemChecked(d, LAYERPANEL_ID_FIRST_BOX + 5));
    // The old default keeps its bit: still shown, until it is unchecked.
    EXPECT_TRUE(plat_IsItemChecked(d, LAYERPANEL_ID_FIRST_BOX));
    // Layer 0 can be hidden now because it is no longer the default; before the choice this click
    // would have been undone.
    headless_Click(d, LAYERPANEL_ID_FIRST_BOX);
    EXPECT_FALSE(plat_IsItemChecked(d, LAYERPANEL_ID_FIRST_BOX));
  });
  EXPECT_EQ(page().info.default_layer, 5);
  // Bit 5 was cleared when layer 5 became the default, and bit 0 was set by the last click, which
  // leaves 1.
  EXPECT_EQ(page().info.hidden_layers, 1u);
}

TEST_F(LayerPanel, EveryChangeRendersTheMap) {
  // A person (drawn as a symbol) on layer 1, in the middle of the map image.
  const int i = fixture::AddItem(page(), 3001, view_State().center_x, view_State().center_y);
  page().items[i].layer = 1;
  map_Render(page());
  // A copy, not a reference, because each later render changes the image it is compared with.
  const std::vector<uint32_t> shown = map_Image().pixels;
  Run([&](PLAT_WINDOW d) {
    // This works only while layer 1 is not the default layer, whose box would be checked again at
    // once.
    headless_Click(d, LAYERPANEL_ID_FIRST_BOX + 1);
    EXPECT_NE(map_Image().pixels, shown);  // rendered without the item
    headless_Click(d, LAYERPANEL_ID_FIRST_BOX + 1);
    // Showing the layer again must bring back the same picture, pixel for pixel.
    EXPECT_EQ(map_Image().pixels, shown);
  });
}

// The panel stays open while the page changes: the counts and names follow the items and the
// layers, a page switch shows the other page's layers; the button's command closes it again.
TEST_F(LayerPanel, CountsFollowTheItemsAndThePageAndTheToggleCloses) {
  const int a = fixture::AddItem(page(), 2001, view_State().center_x, view_State().center_y);
  const int b = fixture::AddItem(page(), 2001, view_State().center_x + 256, view_State().center_y);
  page().items[a].layer = 3;
  page().items[b].layer = 3;
  PLAT_WINDOW d = layerpanel_Toggle(nullptr);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Text(d, LAYERPANEL_ID_FIRST_COUNT + 3), "2");
  EXPECT_EQ(Text(d, LAYERPANEL_ID_FIRST_COUNT + 4), "0");
  // These edits go straight into the page, past the panel, so layerpanel_Refresh has to bring them
  // in. Moving one item from layer 3 to layer 4 turns the counts 2 and 0 into 1 and 1.
  page().items[b].layer = 4;
  str_Copy(page().layers[4].description, "Convoy");
  page().info.hidden_layers = 1u << 3;
  layerpanel_Refresh();
  EXPECT_EQ(Text(d, LAYERPANEL_ID_FIRST_COUNT + 3), "1");
  EXPECT_EQ(Text(d, LAYERPANEL_ID_FIRST_COUNT + 4), "1");
  EXPECT_EQ(Text(d, LAYERPANEL_ID_FIRST_BOX + 4), " 5 - Convoy");
  EXPECT_FALSE(plat_IsItemChecked(d, LAYERPANEL_ID_FIRST_BOX + 3));
  // Switches between pages 0 and 1. page() looks up the current page on each call, so from here on
  // it means the other one.
  mission_SetCurrentPageIndex(1 - mission_CurrentPageIndex());
  layerpanel_Refresh();
  // The expected count is worked out from the page, so the test does not depend on which items the
  // other page holds.
  EXPECT_EQ(Text(d, LAYERPANEL_ID_FIRST_COUNT + 3), std::to_string(layerpanel_ItemCount(page(), 3)));
  EXPECT_EQ(Text(d, LAYERPANEL_ID_FIRST_BOX + 4), "Layer 5");
  EXPECT_TRUE(plat_IsItemChecked(d, LAYERPANEL_ID_FIRST_BOX + 3));
  headless_Click(d, LAYERPANEL_ID_FIRST_BOX + 6);  // acts on the page shown
  // Exactly bit 6: the hidden layer 3 of the first page must not be carried over into this one.
  EXPECT_EQ(page().info.hidden_layers, 1u << 6);
  EXPECT_EQ(layerpanel_Toggle(nullptr), nullptr);
  EXPECT_EQ(layerpanel_Window(), nullptr);
  // Indices just outside 0 to 31 count as empty layers.
  EXPECT_EQ(layerpanel_ItemCount(page(), -1), 0);
  EXPECT_EQ(layerpanel_ItemCount(page(), 32), 0);
}

TEST_F(LayerPanel, TheCloseBoxCloses) {
  PLAT_WINDOW d = layerpanel_Toggle(nullptr);
  ASSERT_NE(d, nullptr);
  // Sends the window's close message instead of the Close button's command that Run uses, so both
  // ways out are covered.
  headless_Send(d, PLAT_MSG_CLOSE, 0, 0);
  EXPECT_EQ(layerpanel_Window(), nullptr);
}

}  // namespace
