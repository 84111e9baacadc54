// The layer names dialog: the list and the colour selector it fills, descriptions stored as
// typed and when another layer is chosen, colours stored at once with a repaint of the map, and
// Escape and the close box doing what OK does.
#include "editors/layernamesdlg.h"

#include "mapview/colors.h"
#include "tests/shell/ui_fixture.h"
#include "mission/testing.h"

namespace {

using fixture::Text;

// Answers 0 to every message. The map window in the repaint test only has to exist and count its
// invalidations, so it needs no behaviour of its own.
intptr_t NoProc(PLAT_WINDOW, int, intptr_t, intptr_t, void*) { return 0; }

class LayerNames : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::Fresh();
    std::vector<TEXT_SOURCE_SECTION> s = fixture::Sections();
    fixture::AddTexts(
        s, "Dialog Message",
        {{"LAYER_NAMES", "Layer Names"}, {"COLOR", "Colour"}, {"LAYERNAME", "Layer %i"}});
    fixture::AddTexts(s, "Colors", {{"ORANGE", "Orange"}, {"RED", "Red"}});
    fixture::UseTexts(s);
    str_Copy(page().layers[0].description, "Base");
    str_Copy(page().layers[1].description, "Patrols");
  }
  void TearDown() override {
    // The map window made by the repaint test is already destroyed by now, so the map must drop
    // its handle before the next test runs.
    map_SetWindow(nullptr);
    EXPECT_TRUE(headless_UnknownControls().empty());
  }
  MISSION& page() { return testing_CurrentPage(); }

  // The script is queued before the dialog starts, because layernames_Run returns only once the
  // dialog has ended. An OK follows the script, so a script that never closes the dialog still
  // comes back, and the result is the dialog's own return value.
  int Run(const HEADLESS_DIALOG_SCRIPT& script) {
    fixture::PushScriptThenOk(script);
    return layernames_Run(nullptr, page());
  }
  // Picks a line as a user would: the selection moves first, then the notification goes out, so
  // the handler already finds the new line selected.
  static void Choose(PLAT_WINDOW d, int line) {
    plat_ListSetSelection(d, LAYERNAMES_ID_LIST, line);
    headless_Command(d, LAYERNAMES_ID_LIST, PLAT_NOTIFY_SELCHANGE);
  }
};

TEST_F(LayerNames, OpeningShowsLayerZero) {
  page().layers[0].color = 2;
  EXPECT_EQ(Run([&](PLAT_WINDOW d) {
              EXPECT_EQ(headless_WindowText(d), "Layer Names");
              EXPECT_EQ(Text(d, LAYERNAMES_ID_COLOR_LABEL), "Colour");
              ASSERT_EQ(plat_ListCount(d, LAYERNAMES_ID_LIST), MIS_MAX_LAYERS);
              EXPECT_EQ(headless_ListText(d, LAYERNAMES_ID_LIST, 0), " 1 - Base");
              // Numbers are the layer index plus one, padded to two places: index 0 reads " 1 -
              // Base", index 9 reads "10 - " with nothing after the dash, as its description is
              // empty.
              EXPECT_EQ(headless_ListText(d, LAYERNAMES_ID_LIST, 9), "10 - ");
              EXPECT_EQ(plat_ListSelection(d, LAYERNAMES_ID_LIST), 0);
              EXPECT_EQ(Text(d, LAYERNAMES_ID_NAME), "Base");
              ASSERT_EQ(plat_SelectorCount(d, LAYERNAMES_ID_COLOR), COLOR_NAMED_COUNT);
              EXPECT_EQ(headless_SelectorText(d, LAYERNAMES_ID_COLOR, 0), "Orange");
              EXPECT_EQ(headless_SelectorText(d, LAYERNAMES_ID_COLOR, 3), "Red");
              EXPECT_EQ(plat_SelectorValue(d, LAYERNAMES_ID_COLOR), 2);
            }),
            PLAT_IDOK);
  EXPECT_STREQ(page().layers[0].description, "Base");
}

TEST_F(LayerNames, ChoosingAnotherLayerStoresTheTypedDescription) {
  Run([&](PLAT_WINDOW d) {
    // No edit notification is sent here, so the text can reach layer 0 only through the change of
    // selection on the next line.
    headless_TypeText(d, LAYERNAMES_ID_NAME, "Headquarters");
    Choose(d, 1);
    EXPECT_EQ(Text(d, LAYERNAMES_ID_NAME), "Patrols");
    headless_TypeText(d, LAYERNAMES_ID_NAME, std::string(100, 'p'));
  });
  EXPECT_STREQ(page().layers[0].description, "Headquarters");
  // Layer 1 was still chosen at OK, which stores its text too, cut from 100 characters to
  // LAYERNAMES_DESC_CHARS.
  EXPECT_EQ(std::string(page().layers[1].description), std::string(LAYERNAMES_DESC_CHARS, 'p'));
}

TEST_F(LayerNames, TypingUpdatesTheLineAtOnce) {
  Run([&](PLAT_WINDOW d) {
    Choose(d, 4);
    headless_TypeText(d, LAYERNAMES_ID_NAME, "Snipers");
    headless_Command(d, LAYERNAMES_ID_NAME, PLAT_NOTIFY_EDITCHANGE);
    EXPECT_STREQ(page().layers[4].description, "Snipers");
    EXPECT_EQ(headless_ListText(d, LAYERNAMES_ID_LIST, 4), " 5 - Snipers");
    // Renaming the line must neither lose the selection nor add or drop a line.
    EXPECT_EQ(plat_ListSelection(d, LAYERNAMES_ID_LIST), 4);
    EXPECT_EQ(plat_ListCount(d, LAYERNAMES_ID_LIST), MIS_MAX_LAYERS);
  });
}

TEST_F(LayerNames, AColourIsStoredAtOnceAndTheMapRepainted) {
  PLAT_WINDOW map = plat_CreateWindow(nullptr, "map", "", 0, 0, 100, 100, 0, NoProc, nullptr);
  map_SetWindow(map);
  const int before = headless_InvalidateCount(map);
  const int layer0 = page().layers[0].color;
  Run([&](PLAT_WINDOW d) {
    Choose(d, 6);
    plat_SelectorSetIndex(d, LAYERNAMES_ID_COLOR, 9);
    headless_Command(d, LAYERNAMES_ID_COLOR, PLAT_NOTIFY_SELCHANGE);
    // Checked inside the script, before OK is pressed, so the colour cannot have been stored by
    // the closing of the dialog.
    EXPECT_EQ(page().layers[6].color, 9);
    EXPECT_GT(headless_InvalidateCount(map), before);
  });
  EXPECT_EQ(page().layers[0].color, layer0);
  plat_DestroyWindow(map);
}

TEST_F(LayerNames, ALongDescriptionSurvivesBeingLookedAt) {
  const std::string long_text(200, 'x');
  str_Copy(page().layers[0].description, long_text);
  // Layer 0 is left without typing. Its 200 characters exceed LAYERNAMES_DESC_CHARS, so writing
  // the field back unasked would shorten them.
  Run([&](PLAT_WINDOW d) { Choose(d, 1); });
  EXPECT_EQ(std::string(page().layers[0].description), long_text);
}

TEST_F(LayerNames, EscapeAndTheCloseBoxDoWhatOkDoes) {
  for (bool close_box : {false, true}) {
    // Pushed without the extra OK that Run adds, since this script ends the dialog itself.
    headless_PushDialogScript([&](PLAT_WINDOW d) {
      headless_TypeText(d, LAYERNAMES_ID_NAME, close_box ? "Box" : "Escape");
      if (close_box)
        headless_Send(d, PLAT_MSG_CLOSE);
      else
        headless_Command(d, PLAT_ID_CANCEL);
      headless_TypeText(d, LAYERNAMES_ID_NAME, "Late");  // too late: the dialog has ended
    });
    EXPECT_EQ(layernames_Run(nullptr, page()), PLAT_IDOK);
    // The page is kept between the two rounds, so the second must replace "Escape" with "Box";
    // "Late" must appear in neither.
    EXPECT_STREQ(page().layers[0].description, close_box ? "Box" : "Escape");
  }
}

}  // namespace
