// The general information editor: what it shows, what OK writes back (limits, bit masks, the
// equipment of every class), the terrain reload with its status window, and Cancel.
#include "editors/geninfodlg.h"

#include <cstring>
#include <filesystem>

#include "editors/status.h"
#include "foundation/file.h"
#include "gamedata/sun.h"
#include "mission/undo.h"
#include "mission/testing.h"
#include "tests/shell/ui_fixture.h"

namespace {

namespace fs = std::filesystem;

using KEYS = std::vector<TEXT_SOURCE_KEY>;

// The shell's texts plus the ones this dialog looks up.
std::vector<TEXT_SOURCE_SECTION> Texts(const char* nice_day) {
  // The dialog's texts are added on top of the shared fixture sections, so the shell's own lookups
  // keep working while the dialog runs.
  std::vector<TEXT_SOURCE_SECTION> s = fixture::Sections();
  // "Fog &Level:" carries an access key mark and a colon. The refusal test expects the field to be
  // called "Fog Level", so a message built from this label has to drop both.
  fixture::AddTexts(s, "Dialog Message",
                    {{"GENERAL_INFORMATION", "General Information"},
                     {"MISSION_NAME", "Mission Name"},
                     {"FLAGBALL", "Flagball"},
                     {"FOG_LEVEL", "Fog &Level:"},
                     {"SPEED_KPH", "Speed (kph)"},
                     {"LOADING...", "Loading %s..."}});
  fixture::AddTexts(s, "Med Resources", {{"NONE", "(none)"}});
  fixture::AddTexts(
      s, "Colors",
      {{"GREEN", "Green"}, {"BROWN", "Brown"}, {"WHITE", "White"}, {"ALPHA", "Alpha"}});
  // The first weather text is a parameter because the weather box is sorted by text. "Clear" sorts
  // before "Rain" and "Snow", so positions 0, 1, 2 equal the weather numbers; "Sunny" sorts last
  // and the two part ways.
  fixture::AddTexts(s, "Weather", {{"NICE_DAY", nice_day}, {"RAIN", "Rain"}, {"SNOW", "Snow"}});
  // "Sniper PSG" comes first here but last in the sorted primary list, and "Assault M16" the
  // reverse, so a list left in table order fails the opening test.
  fixture::AddTexts(s, "Weapons",
                    {{"PSG1S", "Sniper PSG"},
                     {"M16", "Assault M16"},
                     {"OICW", "Combat OICW"},
                     {"MP5", "MP5"},
                     {"MK23", "Mk 23"},
                     {"AT4", "AT4"},
                     {"DAMMO", "Ammo"}});
  fixture::AddTexts(s, "CHARACTERS", {{"NONE", "None"}, {"CIA", "CIA"}});
  return s;
}

// Three win and two lose conditions, numbered from 0 as stored in the page. With the leading
// "none" entry the boxes hold 4 and 3 entries, and condition n sits at index n + 1: "Win C" is
// number 2 at index 3.
const std::vector<TEXT_SOURCE_SECTION> kWpn = {
    {"WinConditions", KEYS{{"STRWINCOND000", "Win A", 0},
                           {"STRWINCOND001", "Win B", 0},
                           {"STRWINCOND002", "Win C", 0}}},
    {"LoseConditions", KEYS{{"STRLOSECOND000", "Lose A", 0}, {"STRLOSECOND001", "Lose B", 0}}},
};

// Each test runs in a temporary current directory with its own terrain and sun files. The usual
// course is FillPage to set known values, Run to drive the dialog through a script, then checks on
// the page that geninfo_Run edited in place.
class GenInfo : public ::testing::Test {
 protected:
  // Files go in by full path, but the sun file is loaded by its bare name, which works because
  // in_dir has already made the temporary directory current.
  void SetUp() override {
    fixture::Fresh();
    UseTexts("Clear");
    text_SetTable(TEXT_WPN, table_FromBytes(table_Build(kWpn)));
    test::WriteText(dir / "valley.trn", "terrain_name \"Valley\"\n");
    test::WriteText(dir / "marsh.trn", "terrain_name \"Marsh\"\n");
    // This name has 19 characters, too many for the terrain field, so the list must leave it out
    // and show two files, not three.
    test::WriteText(dir / "a_name_too_long.trn", "terrain_name \"Long\"\n");
    // Sun id 5 differs from both positions in a list of two, so a check on the selector's value
    // cannot pass by comparing a position.
    test::WriteText(dir / "sunsets.def",
                    "begin Dawn\r\n id 1\r\nend\r\nbegin Noon\r\n id 5\r\nend\r\n");
    // A failed ASSERT here ends SetUp, and the test framework then skips the test body but still
    // runs TearDown.
    ASSERT_TRUE(sun_LoadFile("sunsets.def", nullptr));
    ASSERT_EQ(sun_Count(), 2);
    // Cleared last, so that headless_DialogsOpened later lists just the windows the test itself
    // opened.
    headless_ClearDialogs();
  }
  // Suns, the condition texts and the page's terrain outlive the fixture object, so they are
  // dropped here; otherwise the next test would start with them.
  void TearDown() override {
    sun_Clear();
    text_SetTable(TEXT_WPN, nullptr);
    terrain_Release(page().terrain);
    // Checked after each test of this fixture, so a script or dialog that touches a control
    // unknown to the headless platform fails even when the values are right.
    EXPECT_TRUE(headless_UnknownControls().empty());
  }
  void UseTexts(const char* nice_day) { fixture::UseTexts(Texts(nice_day)); }
  MISSION& page() { return testing_CurrentPage(); }

  // A page with a value in every field the dialog edits.
  void FillPage() {
    MIS_INFO& i = page().info;
    str_Copy(i.name, "Night Raid");
    str_Copy(i.designer, "Someone");
    // Upper case on purpose of the checks: the file is "valley.trn". The box must still select it,
    // and OK must not take the difference in letters for a new terrain.
    str_Copy(i.terrain, "VALLEY.TRN");
    str_Copy(i.cnv_file, "raid.cnv");
    str_Copy(i.tt_file, "raid.tt");
    i.terrain_color = 2;
    i.attrib = MIS_ATTR_MAP_FLAGBALL | MIS_ATTR_FOG_LEVEL | MIS_ATTR_NIGHT | 0x00000100u;
    // The boxes cover bits 1 to 30. Bits 4 and 30 give two ticked boxes, one at the upper edge,
    // while bits 0 and 31 have no box and must survive OK.
    i.visible_if = 0x80000001u | (1u << 4) | (1u << 30);
    i.arty = 3;
    i.water_level = -12;
    i.fog_level = 5;
    i.fog_color = 0x102030;
    i.weather_type = 2;
    i.sunset = 5;
    // Class 0 gets a primary and a sidearm unlike the other classes. The boxes show class 0, so an
    // OK that copied unchanged boxes to all classes would overwrite the 2 and 99 of the others.
    for (int c = 0; c < MIS_LOADOUT_CLASSES; ++c) {
      i.loadout_primary[c] = c == 0 ? 13 : 2;
      i.loadout_secondary[c] = 16;
      i.loadout_sidearm[c] = c == 0 ? 24 : 99;
      i.loadout_explosives[c] = 30;
      i.loadout_auxiliary[c] = 37;
    }
    i.teammate_primary = 5;
    i.teammate_secondary = 0;
    i.wind_speed = 20;
    i.wind_direction = 270;
    // -1 means no sub goal, while 0 is a real condition, the first one. Both occur in the win and
    // the lose list so that they cannot be confused unnoticed.
    page().subgoals_win[0] = 2;
    page().subgoals_win[1] = -1;
    page().subgoals_win[2] = 0;
    page().subgoals_win[3] = -1;
    page().subgoals_lose[0] = 1;
    page().subgoals_lose[1] = -1;
    page().subgoals_lose[2] = -1;
    page().subgoals_lose[3] = 0;
  }

  // Runs the dialog: script sets controls, then the button is pressed.
  int Run(const HEADLESS_DIALOG_SCRIPT& script, int button = PLAT_ID_OK) {
    // The script is queued before the dialog opens, because geninfo_Run returns only after the
    // dialog has ended. The captured references stay valid for the same reason: script and button
    // outlive the call.
    headless_PushDialogScript([&](PLAT_WINDOW d) {
      // Run(nullptr) passes an empty script, which means just pressing the button; calling an
      // empty function would throw.
      if (script) script(d);
      headless_Command(d, button);
    });
    return geninfo_Run(nullptr, page());
  }

  // Gives the first entry whose text matches exactly, or -1. Passed on to plat_SelectorSetIndex,
  // -1 means "no entry", so a misspelt text clears the box instead of raising an error.
  static int IndexOfText(PLAT_WINDOW d, int id, const std::string& text) {
    for (int i = 0; i < plat_SelectorCount(d, id); ++i)
      if (headless_SelectorText(d, id, i) == text) return i;
    return -1;
  }

  // The order of these two members matters: in_dir is built from dir.path, so dir must be
  // constructed first. Destruction runs the other way, and in_dir ends while dir still exists.
  test::TempDir dir;
  test::InDir in_dir{dir.path};
};

TEST_F(GenInfo, OpeningShowsThePage) {
  FillPage();
  // The checks sit inside the script because the controls exist only while the dialog is open. An
  // ASSERT that fails there leaves the script alone, not Run, so Cancel is still pressed and the
  // dialog ends.
  Run(
      [&](PLAT_WINDOW d) {
        EXPECT_EQ(headless_WindowText(d), "General Information");
        EXPECT_EQ(headless_Template(d), "GENERALINFO");
        char text[100];
        plat_GetItemText(d, 1182, text, sizeof text);
        EXPECT_STREQ(text, "Mission Name");
        plat_GetItemText(d, GENINFO_ID_NAME, text, sizeof text);
        EXPECT_STREQ(text, "Night Raid");
        EXPECT_EQ(headless_EditLimit(d, GENINFO_ID_NAME), GENINFO_TEXT_CHARS);
        EXPECT_EQ(headless_EditLimit(d, GENINFO_ID_TT_FILE), GENINFO_FILE_CHARS);
        // Terrain: the listed files that fit the field, sorted; the page's one selected.
        ASSERT_EQ(plat_SelectorCount(d, GENINFO_ID_TERRAIN), 2);
        EXPECT_EQ(headless_SelectorText(d, GENINFO_ID_TERRAIN, 0), "marsh.trn");
        // "valley.trn" follows "marsh.trn" in the sorted list, and the page's "VALLEY.TRN" has to
        // match it regardless of case.
        EXPECT_EQ(plat_SelectorIndex(d, GENINFO_ID_TERRAIN), 1);
        // The sub goal boxes: "none" (MIS_SUBGOAL_NONE), then the conditions.
        EXPECT_EQ(plat_SelectorCount(d, GENINFO_ID_WIN_FIRST), 4);
        EXPECT_EQ(plat_SelectorCount(d, GENINFO_ID_LOSE_FIRST + 3), 3);
        EXPECT_EQ(headless_SelectorText(d, GENINFO_ID_WIN_FIRST, 1), "Win A");
        // The value is the condition number, not the position: number 2 is "Win C", the fourth
        // entry.
        EXPECT_EQ(plat_SelectorValue(d, GENINFO_ID_WIN_FIRST), 2);
        EXPECT_EQ(plat_SelectorIndex(d, GENINFO_ID_WIN_FIRST + 1), 0);
        EXPECT_EQ(plat_SelectorValue(d, GENINFO_ID_WIN_FIRST + 1), MIS_SUBGOAL_NONE);
        EXPECT_EQ(plat_SelectorValue(d, GENINFO_ID_LOSE_FIRST), 1);
        EXPECT_EQ(plat_SelectorIndex(d, GENINFO_ID_ITEM_COLORS), 2);
        EXPECT_EQ(headless_SelectorText(d, GENINFO_ID_ITEM_COLORS, 3), "Alpha");
        // The box for campaign variable n has the id base + n and stands for bit n of visible_if.
        EXPECT_TRUE(plat_IsItemChecked(d, GENINFO_ID_CAMP_VAR_BASE + 4));
        EXPECT_TRUE(plat_IsItemChecked(d, GENINFO_ID_CAMP_VAR_BASE + 30));
        EXPECT_FALSE(plat_IsItemChecked(d, GENINFO_ID_CAMP_VAR_BASE + 1));
        EXPECT_TRUE(plat_IsItemChecked(d, GENINFO_ID_FLAGBALL));
        EXPECT_TRUE(plat_IsItemChecked(d, GENINFO_ID_FOG_LEVEL_OVERRIDE));
        EXPECT_TRUE(plat_IsItemChecked(d, GENINFO_ID_NIGHT));
        EXPECT_FALSE(plat_IsItemChecked(d, GENINFO_ID_COOPERATIVE));
        // The stored fog colour 0x102030 splits into red 0x10 = 16, green 0x20 = 32 and blue 0x30
        // = 48.
        const std::pair<int, const char*> numbers[] = {
            {GENINFO_ID_ARTY, "3"},        {GENINFO_ID_WATER_LEVEL, "-12"},
            {GENINFO_ID_FOG_LEVEL, "5"},   {GENINFO_ID_FOG_RED, "16"},
            {GENINFO_ID_FOG_GREEN, "32"},  {GENINFO_ID_FOG_BLUE, "48"},
            {GENINFO_ID_WIND_SPEED, "20"}, {GENINFO_ID_WIND_DIRECTION, "270"}};
        for (const auto& [id, want] : numbers) {
          plat_GetItemText(d, id, text, sizeof text);
          EXPECT_STREQ(text, want) << id;
        }
        EXPECT_EQ(plat_SelectorIndex(d, GENINFO_ID_WEATHER),
                  IndexOfText(d, GENINFO_ID_WEATHER, "Snow"));
        EXPECT_EQ(plat_SelectorValue(d, GENINFO_ID_SUN), 5);
        EXPECT_EQ(plat_SelectorCount(d, GENINFO_ID_CLASS), 0);
        EXPECT_EQ(headless_IsItemEnabled(d, GENINFO_ID_CLASS), 0);
        // The primary list is sorted by text; the others keep their order.
        ASSERT_EQ(plat_SelectorCount(d, GENINFO_ID_PRIMARY), 16);
        EXPECT_EQ(headless_SelectorText(d, GENINFO_ID_PRIMARY, 0), "Assault M16");
        EXPECT_EQ(headless_SelectorText(d, GENINFO_ID_PRIMARY, 15), "Sniper PSG");
        // 13 here and 24 for the sidearm are class 0's values; the other classes hold 2 and 99, so
        // the check tells which class is shown.
        EXPECT_EQ(plat_SelectorValue(d, GENINFO_ID_PRIMARY), 13);
        EXPECT_EQ(plat_SelectorValue(d, GENINFO_ID_SIDEARM), 24);
        EXPECT_EQ(headless_SelectorText(d, GENINFO_ID_TEAMMATE_PRIMARY, 0), "None");
        EXPECT_EQ(plat_SelectorCount(d, GENINFO_ID_TEAMMATE_PRIMARY), 11);
        EXPECT_EQ(plat_SelectorValue(d, GENINFO_ID_TEAMMATE_PRIMARY), 5);
      },
      PLAT_ID_CANCEL);
}

TEST_F(GenInfo, OkWithoutChangesRewritesEveryFieldWithItsOwnValue) {
  FillPage();
  // The copy is compared as a whole afterwards, which also covers fields that have no control in
  // the dialog.
  const MIS_INFO before = page().info;
  int8_t win[MIS_SUBGOALS], lose[MIS_SUBGOALS];
  std::memcpy(win, page().subgoals_win, sizeof win);
  std::memcpy(lose, page().subgoals_lose, sizeof lose);

  EXPECT_EQ(Run(nullptr), PLAT_IDOK);

  // Nothing is lost: bits 0 and 31 of visible_if (no box shows them) and each class's own
  // equipment (the boxes show class 0's) stay as they were.
  EXPECT_EQ(std::memcmp(&page().info, &before, sizeof before), 0);
  EXPECT_EQ(page().info.visible_if, 0x80000001u | (1u << 4) | (1u << 30));
  EXPECT_EQ(page().info.loadout_sidearm[4], 99);
  EXPECT_EQ(page().info.loadout_primary[3], 2);
  EXPECT_EQ(std::memcmp(page().subgoals_win, win, sizeof win), 0);
  EXPECT_EQ(std::memcmp(page().subgoals_lose, lose, sizeof lose), 0);
  // The terrain was already set (in other letters): not reloaded.
  EXPECT_STREQ(page().terrain.desc.terrain_name, "");
  // The status window was shown while OK ran, and is gone.
  const std::vector<std::string> opened = {"GENERALINFO", "STATUSDIALOG"};
  EXPECT_EQ(headless_DialogsOpened(), opened);
}

TEST_F(GenInfo, OkLimitsAndMasksTheTypedNumbers) {
  // Each case types one text and names, by member pointer, the field to check. The edit drops
  // characters it does not take: "12 shots" leaves 12, "calm" leaves nothing and stores 0. The
  // water level does accept a minus, so -40 arrives whole.
  struct CASE {
    int id;
    const char* typed;
    int MIS_INFO::*field;
    int want;
  } cases[] = {
      {GENINFO_ID_FOG_LEVEL, "7", &MIS_INFO::fog_level, 7},
      {GENINFO_ID_FOG_LEVEL, "0", &MIS_INFO::fog_level, 0},
      {GENINFO_ID_FOG_LEVEL, "4", &MIS_INFO::fog_level, 4},
      {GENINFO_ID_WIND_SPEED, "45", &MIS_INFO::wind_speed, 45},
      {GENINFO_ID_WIND_SPEED, "44", &MIS_INFO::wind_speed, 44},
      {GENINFO_ID_WIND_SPEED, "-3", &MIS_INFO::wind_speed, 3},  // the edit takes no minus
      {GENINFO_ID_WIND_DIRECTION, "359", &MIS_INFO::wind_direction, 359},
      {GENINFO_ID_WIND_DIRECTION, "calm", &MIS_INFO::wind_direction, 0},
      {GENINFO_ID_ARTY, "12 shots", &MIS_INFO::arty, 12},
      {GENINFO_ID_ARTY, "many", &MIS_INFO::arty, 0},
      {GENINFO_ID_WATER_LEVEL, "-40", &MIS_INFO::water_level, -40},
  };
  for (const CASE& c : cases) {
    // The page is refilled for each case, so a value stored by one case cannot make the next one
    // pass.
    FillPage();
    Run([&](PLAT_WINDOW d) { headless_TypeText(d, c.id, c.typed); });
    EXPECT_EQ(page().info.*c.field, c.want) << c.typed;
  }
}

TEST_F(GenInfo, FogColourKeepsTheLowByteOfEachComponent) {
  FillPage();
  Run([&](PLAT_WINDOW d) {
    headless_TypeText(d, GENINFO_ID_FOG_RED, "300");
    headless_TypeText(d, GENINFO_ID_FOG_GREEN, "128");
    headless_TypeText(d, GENINFO_ID_FOG_BLUE, "0");
  });
  // 300 is 0x12C and keeps 0x2C, 128 is 0x80, and 0 stays 0. Without the mask the extra bit of the
  // red value would land above the 24 colour bits.
  EXPECT_EQ(page().info.fog_color, 0x2C8000u);
}

TEST_F(GenInfo, BoxesSetAndClearTheirBitsOnly) {
  FillPage();
  Run([&](PLAT_WINDOW d) {
    // The loop starts at 1 because bit 0 has no box; an id of base + 0 would name no campaign
    // variable.
    for (int n = 1; n <= GENINFO_CAMP_VARS; ++n) plat_CheckItem(d, GENINFO_ID_CAMP_VAR_BASE + n, 1);
    plat_CheckItem(d, GENINFO_ID_FLAGBALL, 0);
    plat_CheckItem(d, GENINFO_ID_NIGHT, 0);
    plat_CheckItem(d, GENINFO_ID_COOPERATIVE, 1);
    plat_CheckItem(d, GENINFO_ID_SEARCH_AND_DESTROY, 1);
    plat_CheckItem(d, GENINFO_ID_WEATHER_OVERRIDE, 1);
    plat_CheckItem(d, GENINFO_ID_NO_SHADOWS, 1);
  });
  EXPECT_EQ(page().info.visible_if, 0xFFFFFFFFu);  // bits 0 and 31 were set and stay
  // Flagball and night are gone and the four newly ticked flags are in. The fog level flag and
  // 0x100 were not touched by the script and must come through.
  EXPECT_EQ(page().info.attrib, MIS_ATTR_MAP_COOPERATIVE | MIS_ATTR_MAP_SEARCH_AND_DESTROY |
                                    MIS_ATTR_WEATHER | MIS_ATTR_NO_SHADOWS | MIS_ATTR_FOG_LEVEL |
                                    0x00000100u);
}

TEST_F(GenInfo, ClearedCampaignBoxesClearOnlyTheirBits) {
  FillPage();
  Run([&](PLAT_WINDOW d) {
    for (int n = 1; n <= GENINFO_CAMP_VARS; ++n) plat_CheckItem(d, GENINFO_ID_CAMP_VAR_BASE + n, 0);
  });
  // Bits 4 and 30 are cleared through their boxes, which leaves the two bits without a box.
  EXPECT_EQ(page().info.visible_if, 0x80000001u);
}

TEST_F(GenInfo, ChosenEquipmentGoesToEveryClassAndEmptyChoicesStoreMinusOne) {
  FillPage();
  Run([&](PLAT_WINDOW d) {
    plat_SelectorSelectValue(d, GENINFO_ID_PRIMARY, 2);
    plat_SelectorSelectValue(d, GENINFO_ID_TEAMMATE_SECONDARY, 5);
    // Index 1 is the first condition after "none", so the stored number is 0.
    plat_SelectorSetIndex(d, GENINFO_ID_WIN_FIRST, 1);
    // Index -1 leaves the box without any choice. That differs from what was shown at opening, so
    // OK stores -1 for it, as for the sun and the explosives below.
    plat_SelectorSetIndex(d, GENINFO_ID_LOSE_FIRST, -1);
    plat_SelectorSetIndex(d, GENINFO_ID_LOSE_FIRST + 1, 2);  // "none" before: now "Lose B"
    plat_SelectorSetIndex(d, GENINFO_ID_SUN, -1);
    plat_SelectorSetIndex(d, GENINFO_ID_EXPLOSIVES, -1);
  });
  for (int c = 0; c < MIS_LOADOUT_CLASSES; ++c) {
    EXPECT_EQ(page().info.loadout_primary[c], 2);
    EXPECT_EQ(page().info.loadout_explosives[c], -1);
    EXPECT_EQ(page().info.loadout_sidearm[c], c == 0 ? 24 : 99);  // unchanged box: per class
  }
  EXPECT_EQ(page().info.teammate_secondary, 5);
  EXPECT_EQ(page().subgoals_win[0], 0);
  EXPECT_EQ(page().subgoals_lose[0], -1);
  EXPECT_EQ(page().subgoals_lose[1], 1);
  EXPECT_EQ(page().info.sunset, -1);
}

TEST_F(GenInfo, WeatherStoresTheNumberOfTheChosenEntry) {
  // "Sunny" sorts after "Rain" and "Snow": positions and weather numbers differ.
  UseTexts("Sunny");
  FillPage();
  // Weather 0 is "Sunny", at index 2 of the sorted list. OK has to store 0 again; storing the
  // position would give 2.
  page().info.weather_type = 0;
  Run([&](PLAT_WINDOW d) { EXPECT_EQ(plat_SelectorIndex(d, GENINFO_ID_WEATHER), 2); });
  EXPECT_EQ(page().info.weather_type, 0);
  Run([&](PLAT_WINDOW d) { plat_SelectorSetIndex(d, GENINFO_ID_WEATHER, 0); });
  EXPECT_EQ(page().info.weather_type, 1);  // "Rain"
}

// A new mission has no sub goals: every win and lose box shows "none", and OK keeps that.
TEST_F(GenInfo, ANewMissionShowsNoSubGoals) {
  Run([&](PLAT_WINDOW d) {
    for (int k = 0; k < MIS_SUBGOALS; ++k)
      for (int id : {GENINFO_ID_WIN_FIRST + k, GENINFO_ID_LOSE_FIRST + k}) {
        EXPECT_EQ(plat_SelectorIndex(d, id), 0) << id;
        EXPECT_EQ(headless_SelectorText(d, id, 0), "(none)") << id;
      }
  });
  for (int k = 0; k < MIS_SUBGOALS; ++k) {
    EXPECT_EQ(page().subgoals_win[k], MIS_SUBGOAL_NONE);
    EXPECT_EQ(page().subgoals_lose[k], MIS_SUBGOAL_NONE);
  }
}

// A value no entry of its selector carries shows no entry and is kept, and so is a typed value
// beyond its limit that was stored before: OK without a change is no undo step and leaves the
// page saved. Choosing an entry stores it.
TEST_F(GenInfo, ValuesTheDialogCannotShowAreKeptUnlessChanged) {
  FillPage();
  MIS_INFO& i = page().info;
  // Each of these values lies outside what its control offers: no entry carries it, or it exceeds
  // the limits of 7 for fog and 45 for wind. The top byte 0x7F of the fog colour has no box
  // either.
  i.terrain_color = 5;
  i.weather_type = 3;
  i.sunset = 9;
  i.teammate_primary = 77;
  i.fog_level = 9;
  i.wind_speed = 60;
  i.fog_color = 0x7F102030u;
  page().subgoals_win[2] = 40;
  // The fields were written directly, so the undo state is reset only after the last of them.
  // Otherwise those edits could count as changes and hide whether OK made one.
  undo_Reset(page());
  const MIS_INFO before = i;
  const int steps = undo_StepCount(page());
  Run([&](PLAT_WINDOW d) {
    for (int id : {GENINFO_ID_ITEM_COLORS, GENINFO_ID_WEATHER, GENINFO_ID_SUN,
                   GENINFO_ID_TEAMMATE_PRIMARY, GENINFO_ID_WIN_FIRST + 2})
      EXPECT_EQ(plat_SelectorIndex(d, id), -1) << id;
  });
  EXPECT_EQ(std::memcmp(&page().info, &before, sizeof before), 0);
  EXPECT_EQ(page().subgoals_win[2], 40);
  EXPECT_EQ(undo_StepCount(page()), steps);
  EXPECT_FALSE(undo_IsModified(page()));
  // A choice made through the selector (its notification) is stored, even of the entry shown.
  Run([&](PLAT_WINDOW d) {
    // Setting the index moves the selection, and the command after it delivers the notification a
    // user's choice would send. The weather box below gets no notification and is stored because
    // its entry differs from the one at opening.
    plat_SelectorSetIndex(d, GENINFO_ID_ITEM_COLORS, 1);
    headless_Command(d, GENINFO_ID_ITEM_COLORS, PLAT_NOTIFY_SELCHANGE);
    plat_SelectorSetIndex(d, GENINFO_ID_WEATHER, IndexOfText(d, GENINFO_ID_WEATHER, "Rain"));
  });
  EXPECT_EQ(page().info.terrain_color, 1);
  EXPECT_EQ(page().info.weather_type, 1);
  EXPECT_EQ(page().info.sunset, 9);
  // Only the notification is sent and the selection stays at entry 1, so storing the shown entry
  // must leave the colour at 1.
  Run([&](PLAT_WINDOW d) { headless_Command(d, GENINFO_ID_ITEM_COLORS, PLAT_NOTIFY_SELCHANGE); });
  EXPECT_EQ(page().info.terrain_color, 1);
}

// A fog level or wind speed typed beyond its limit is refused with the limits; the dialog stays
// open and nothing is stored.
TEST_F(GenInfo, TypedValuesBeyondTheirLimitsAreRefused) {
  struct CASE {
    int id;
    const char* typed;
    const char* text;
  } cases[] = {
      {GENINFO_ID_WIND_SPEED, "60", "Speed (kph) takes a number from 0 to 45."},
      {GENINFO_ID_FOG_LEVEL, "9", "Fog Level takes a number from 0 to 7."},
      {GENINFO_ID_FOG_LEVEL, "-1", "Fog Level takes a number from 0 to 7."},
  };
  for (const CASE& c : cases) {
    FillPage();
    // Messages pile up across the cases, so they are cleared to let the count of one below speak
    // for this case.
    headless_ClearMessages();
    const MIS_INFO before = page().info;
    // Run presses a single button, and after a refused OK the dialog would never end. This script
    // presses OK and then Cancel.
    headless_PushDialogScript([&](PLAT_WINDOW d) {
      headless_TypeText(d, c.id, c.typed);
      headless_Command(d, PLAT_ID_OK);      // refused: the dialog stays open
      headless_Command(d, PLAT_ID_CANCEL);  // so Cancel ends it
    });
    // The result tells which button ended the dialog: had the refused OK closed it, this would be
    // PLAT_IDOK.
    EXPECT_EQ(geninfo_Run(nullptr, page()), PLAT_IDCANCEL) << c.typed;
    ASSERT_EQ(headless_Messages().size(), 1u) << c.typed;
    EXPECT_EQ(headless_Messages()[0].text, c.text);
    EXPECT_EQ(std::memcmp(&page().info, &before, sizeof before), 0) << c.typed;
  }
}

TEST_F(GenInfo, AnotherTerrainIsLoadedWhileTheStatusWindowShows) {
  FillPage();
  Run([&](PLAT_WINDOW d) {
    plat_SelectorSetIndex(d, GENINFO_ID_TERRAIN, IndexOfText(d, GENINFO_ID_TERRAIN, "marsh.trn"));
  });
  EXPECT_STREQ(page().info.terrain, "marsh.trn");
  // "Marsh" stands inside the file, not in its name, so this shows that the file was read and not
  // merely chosen.
  EXPECT_STREQ(page().terrain.desc.terrain_name, "Marsh");
  const std::vector<std::string> opened = {"GENERALINFO", "STATUSDIALOG"};
  EXPECT_EQ(headless_DialogsOpened(), opened);
}

TEST_F(GenInfo, AnUnlistedTerrainIsKept) {
  FillPage();
  str_Copy(page().info.terrain, "gone.trn");
  // A terrain without a file selects no entry. OK takes the untouched box as no change, keeps the
  // name and does not try to load it.
  Run([&](PLAT_WINDOW d) { EXPECT_EQ(plat_SelectorIndex(d, GENINFO_ID_TERRAIN), -1); });
  EXPECT_STREQ(page().info.terrain, "gone.trn");
  EXPECT_STREQ(page().terrain.desc.terrain_name, "");
}

TEST_F(GenInfo, SampleTerrainsComeFromTheArchive) {
  const fs::path data = test::SampleDataDir();
  if (!fs::exists(data / "terrains.pff")) GTEST_SKIP() << "no sample data";
  // The archives are mounted by bare names, so the current directory moves from the temporary one
  // to the sample data first.
  fs::current_path(data);
  ASSERT_EQ(file_MountArchives("small.pff", "terrains.pff", nullptr), 2);
  FillPage();
  Run([&](PLAT_WINDOW d) {
    EXPECT_GE(IndexOfText(d, GENINFO_ID_TERRAIN, "marsh.trn"), 0);
    const int desert = IndexOfText(d, GENINFO_ID_TERRAIN, "desert.trn");
    ASSERT_GE(desert, 0);
    EXPECT_EQ(plat_SelectorIndex(d, GENINFO_ID_TERRAIN),
              IndexOfText(d, GENINFO_ID_TERRAIN, "valley.trn"));
    plat_SelectorSetIndex(d, GENINFO_ID_TERRAIN, desert);
  });
  // Unmounted only after Run, because OK reads the chosen terrain from the archive while the
  // dialog closes.
  file_UnmountAll();
  EXPECT_STREQ(page().info.terrain, "desert.trn");
  EXPECT_NE(page().terrain.desc.terrain_name[0], '\0');
  EXPECT_NE(page().terrain.color, nullptr);
  EXPECT_NE(page().terrain.elevation, nullptr);
}

TEST_F(GenInfo, TextsAreCutOnlyWhenTyped) {
  FillPage();
  // 79 characters exceed the edit's limit. The limit acts on typing, so a longer stored name must
  // survive an OK that leaves its box alone.
  const std::string long_name(79, 'n');
  str_Copy(page().info.name, long_name);
  Run([&](PLAT_WINDOW d) { headless_TypeText(d, GENINFO_ID_DESIGNER, std::string(90, 'd')); });
  EXPECT_EQ(std::string(page().info.name), long_name);  // untouched: kept whole
  EXPECT_EQ(std::string(page().info.designer), std::string(GENINFO_TEXT_CHARS, 'd'));
  Run([&](PLAT_WINDOW d) { headless_TypeText(d, GENINFO_ID_CNV_FILE, "verylongname.cnv"); });
  // Of the 16 characters typed the file field keeps the first 12, which cuts off the extension.
  EXPECT_STREQ(page().info.cnv_file, "verylongname");
}

TEST_F(GenInfo, CancelChangesNothing) {
  FillPage();
  const MIS_INFO before = page().info;
  EXPECT_EQ(Run(
                [&](PLAT_WINDOW d) {
                  headless_TypeText(d, GENINFO_ID_NAME, "Other");
                  // Index 0 is "marsh.trn", a real change of terrain, so an OK here would load it
                  // and open the status window. Cancel must do neither.
                  plat_SelectorSetIndex(d, GENINFO_ID_TERRAIN, 0);
                  plat_CheckItem(d, GENINFO_ID_COOPERATIVE, 1);
                },
                PLAT_ID_CANCEL),
            PLAT_IDCANCEL);
  EXPECT_EQ(std::memcmp(&page().info, &before, sizeof before), 0);
  EXPECT_STREQ(page().terrain.desc.terrain_name, "");
  const std::vector<std::string> opened = {"GENERALINFO"};
  EXPECT_EQ(headless_DialogsOpened(), opened);
}

}  // namespace
