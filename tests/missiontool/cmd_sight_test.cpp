// missiontool sight and render --sight run as a user runs them on the sample data: the lines,
// the JSON and the mask against the same computation in this process, and each failure's exit
// status and message, with no mask file left behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/scramble.h"
#include "gamedata/items.h"
#include "gamedata/terrain.h"
#include "mission/mission.h"
#include "mission/sight.h"
#include "mission/testing.h"
#include "missionfiles/metaread.h"
#include "tests/missiontool/tool_run.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Runs missiontool's sight and render commands on the ridge mission and checks what they print and
// write. The fixture loads the same mission with its terrain into this process and prepares the
// elevation data once per test. The first test feeds that to the sight functions and demands the
// same list, JSON and mask from the tool, so it checks the command's options and formatting rather
// than the sight rule itself. The other tests compare the tool's results with fixed expectations
// or with each other.
constexpr const char* kRidge = "missions/valley_ridge.mis";

class SightCommand : public tool_run::SampleData {
 protected:
  void SetUp() override {
    tool_run::SampleData::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(items_LoadDefs("items.def", SCRAMBLE_ITEMS_SEED));
    page = testing_NewRecord();
    // The mission path is relative to the sample data folder, so the read takes place from there.
    test::InDir in(test::SampleDataDir());
    ASSERT_TRUE(mission_ReadText(*page, kRidge, METAREAD_LOAD_TERRAIN));
    // Stops here when the mission came without elevation, before the null plane reaches
    // sight_PrepareTerrain.
    ASSERT_NE(mission_ElevationPlane(*page), nullptr);
    sight_PrepareTerrain(mission_ElevationPlane(*page), terrain);
  }
  // The command line takes item ids, while the sight functions take positions in the item array;
  // this turns one into the other, with -1 for an unknown id.
  int IndexOf(int id) {
    for (int i = 0; i < page->item_count; ++i)
      if (page->items[i].id == id) return i;
    return -1;
  }
  std::unique_ptr<MISSION> page;
  SIGHT_TERRAIN terrain;
};

TEST_F(SightCommand, PrintsWhatTheRuleSeesNearestFirst) {
  // Each row pairs the options with the values they should lead to. The first row pins the
  // defaults, range 300 and target 435, and the second uses 511, the largest range accepted. The
  // target is not in metres, as 435 would exceed the option's limit of 100.
  struct CASE {
    const char* options;
    int id, range;
    int32_t target;
    bool all_around;
  } cases[] = {
      {"--from 1", 1, 300, 435, false},
      {"--from 2 --range 511", 2, 511, 435, false},
      {"--from 3 --all-around --target-height 0", 3, 300, 0, true},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.options);
    const int index = IndexOf(c.id);
    ASSERT_GE(index, 0);
    const SIGHT_OBSERVER o =
        sight_ObserverOf(*page, page->items[index], c.range, c.target, c.all_around);
    const std::vector<SIGHT_SEEN> seen = sight_SeenBy(terrain, *page, index, o);
    SIGHT_MASK mask;
    sight_ComputeMask(terrain, o, 1, mask);
    std::string want;
    // The lines are built in the order sight_SeenBy returns, so the text comparison checks the
    // order as well. Id 3 at 12.34 becomes "3", a tab and "12.3".
    for (const SIGHT_SEEN& s : seen) {
      char line[64];
      std::snprintf(line, sizeof line, "%d\t%.1f\n", s.id, s.distance);
      want += line;
    }
    const tool_run::RUN_RESULT r = Run(std::string("sight ") + kRidge + " " + c.options);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, want);

    // The second run asks for JSON and the mask together, so both are checked against one
    // observer.
    const tool_run::RUN_RESULT j =
        Run(std::string("sight ") + kRidge + " " + c.options + " --json --out mask.pgm");
    ASSERT_EQ(j.status, 0) << j.err;
    const nlohmann::json doc = nlohmann::json::parse(j.out);
    EXPECT_EQ(doc["observer"], c.id);
    EXPECT_EQ(doc["range"], c.range);
    EXPECT_EQ(doc["visible_cells"], mask.visible);
    // Must stop on a mismatch, since the loop below indexes the JSON array by the positions of
    // seen.
    ASSERT_EQ(doc["seen"].size(), seen.size());
    for (size_t k = 0; k < seen.size(); ++k) {
      EXPECT_EQ(doc["seen"][k]["id"], seen[k].id);
      // The tolerance is half of one tenth, enough for a distance rounded to one decimal: 12.34
      // may arrive as 12.3.
      EXPECT_NEAR(doc["seen"][k]["distance"].get<double>(), seen[k].distance, 0.05);
    }
    std::vector<uint8_t> pgm = test::ReadFile(work_ / "mask.pgm");
    // The header of a binary greymap is 17 bytes here, followed by one byte per terrain cell.
    const std::string head = "P5\n1024 1024\n255\n";
    ASSERT_EQ(pgm.size(), head.size() + TERRAIN_CELLS);
    EXPECT_EQ(std::string(pgm.begin(), pgm.begin() + head.size()), head);
    int differ = 0;
    // Pixels follow the order of the cells, 255 for a visible one and 0 otherwise. Counting the
    // differences gives one failure message instead of one for each wrong pixel.
    for (int i = 0; i < TERRAIN_CELLS; ++i)
      differ += pgm[head.size() + i] != (mask.cells[i] ? 255 : 0);
    EXPECT_EQ(differ, 0);
  }
}

// The sample's sniper on the ridge sees the patrol below, not the guard behind the ridge.
TEST_F(SightCommand, TheSniperOnTheRidgeSeesThePatrolNotTheGuardBehindIt) {
  const tool_run::RUN_RESULT r = Run(std::string("sight ") + kRidge + " --from 1 --all-around");
  ASSERT_EQ(r.status, 0) << r.err;
  // In a line the tab comes only after the id, so digits of a distance cannot match. The search
  // also hits longer ids with the same last digit, which matters when items are added to the
  // sample.
  EXPECT_NE(r.out.find("3\t"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("7\t"), std::string::npos) << r.out;
}

TEST_F(SightCommand, EachFailureNamesItsValueAndWritesNoMask) {
  // A copy of the mission that names no terrain.
  std::string text = test::ReadText(test::SampleDataDir() / kRidge);
  // The mission file ends its lines with CR LF, and the search needs the exact indent and ending
  // to remove the whole line.
  const std::string line = "  terrain valley.trn\r\n";
  const size_t at = text.find(line);
  // Erasing at npos would throw, so a changed sample has to stop the test here.
  ASSERT_NE(at, std::string::npos);
  test::WriteText(work_ / "flat.mis", text.erase(at, line.size()));
  // Status 1 is for a readable value that is refused, such as range 512, and status 2 for words
  // that cannot be used, such as range "far" or a missing --from. The numbers 0, 512 and 101 lie
  // one step outside their limits.
  struct CASE {
    std::string words;
    int status;
    const char* message;
  } cases[] = {
      {std::string(kRidge) + " --from 999", 1, "missiontool: no item has the id 999\n"},
      {"missions/valley_patrol.mis --from 27", 1,
       "missiontool: the item 27 (FARMHOUSE) is neither a person nor a vehicle\n"},
      {std::string(kRidge) + " --from 1 --range 512", 1,
       "missiontool: the range 512 m is outside 1 ... 511 m\n"},
      {std::string(kRidge) + " --from 1 --range 0", 1,
       "missiontool: the range 0 m is outside 1 ... 511 m\n"},
      {std::string(kRidge) + " --from 1 --target-height 101", 1,
       "missiontool: the target height 101 m is outside 0 ... 100 m\n"},
      {"flat.mis --from 1", 1,
       "missiontool: the mission 'flat.mis' has no terrain elevation (terrain '')\n"},
      {std::string(kRidge) + " --from one", 2, "missiontool: --from wants an item id, not 'one'\n"},
      {std::string(kRidge) + " --from 1 --range far", 2,
       "missiontool: --range wants whole metres, not 'far'\n"},
      {std::string(kRidge), 2, "missiontool: --from is needed\n"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.words);
    // Every case asks for a mask, as its absence would otherwise prove nothing.
    const tool_run::RUN_RESULT r = Run("sight " + c.words + " --out mask.pgm");
    EXPECT_EQ(r.status, c.status);
    // Compares the first line with its newline, leaving room for a usage hint after it. Without a
    // newline, npos + 1 wraps to 0 and the empty result fails the comparison.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.message);
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(fs::exists(work_ / "mask.pgm"));
  }
}

TEST_F(SightCommand, RenderDrawsTheOverlayOfTheIdsGiven) {
  // Both pictures share one view, so --sight is the only difference between the two commands.
  const std::string view = " --size 320x240 --center 117000,80000 --zoom 0.004";
  const tool_run::RUN_RESULT plain = Run(std::string("render ") + kRidge + " plain.png" + view);
  const tool_run::RUN_RESULT sight =
      Run(std::string("render ") + kRidge + " sight.png" + view + " --sight 1,2");
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(sight.status, 0) << sight.err;
  // Shows that the overlay changes the picture, not what it looks like.
  EXPECT_NE(test::ReadFile(work_ / "plain.png"), test::ReadFile(work_ / "sight.png"));
  // The bad id comes second in both lists, so a valid first id must not be enough to get a picture
  // written.
  struct CASE {
    const char* ids;
    int status;
    const char* message;
  } cases[] = {
      {"1,999", 1, "missiontool: no item has the id 999\n"},
      {"1,x", 2, "missiontool: --sight wants item ids, not 'x'\n"},
  };
  for (const CASE& c : cases) {
    const tool_run::RUN_RESULT r =
        Run(std::string("render ") + kRidge + " bad.png" + view + " --sight " + c.ids);
    EXPECT_EQ(r.status, c.status) << c.ids;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.message) << c.ids;
    EXPECT_FALSE(fs::exists(work_ / "bad.png")) << c.ids;
  }
}

}  // namespace
