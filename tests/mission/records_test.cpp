// Record changes: each alone is one undo step named after its kind; a text is cut to its
// field; a record number outside the kind's records, or a field the kind does not have,
// changes nothing and records no step.
#include "mission/records.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "mission/undo.h"
#include "mission/testing.h"

namespace {

// Each test gets its own record with undo recording switched on.
class Records : public ::testing::Test {
 protected:
  void SetUp() override {
    page = testing_NewRecord();
    // The record is cleared before undo is enabled, so that this preparation is not itself a step
    // and the tests can count from zero.
    mission_Clear(*page);
    undo_Enable(*page);
  }
  std::unique_ptr<MISSION> page;
};

// Each case gives the expected step name, a change and a check that the value arrived. Four of
// them use the last valid number of their kind (127, 63, 99, 31), the wav list uses the first, so
// both ends of the ranges are touched.
TEST_F(Records, EachChangeIsOneStepOfItsKind) {
  struct CASE {
    const char* step;
    std::function<bool(MISSION&)> change;
    std::function<bool(const MISSION&)> stored;
  } cases[] = {
      {"Waypoint lists", [](MISSION& p) { return records_SetAttrib(p, RECORD_WAYPOINTS, 127, 6); },
       [](const MISSION& p) { return p.waypoints[127].attrib == 6; }},
      {"Groups", [](MISSION& p) { return records_SetColor(p, RECORD_GROUPS, 63, 3); },
       [](const MISSION& p) { return p.groups[63].color == 3; }},
      {"Area triggers",
       [](MISSION& p) { return records_SetDescription(p, RECORD_AREA_TRIGGERS, 99, "Gate"); },
       [](const MISSION& p) { return std::string(p.area_triggers[99].description) == "Gate"; }},
      {"Layer names", [](MISSION& p) { return records_SetColor(p, RECORD_LAYERS, 31, 12); },
       [](const MISSION& p) { return p.layers[31].color == 12; }},
      {"Wav lists", [](MISSION& p) { return records_SetWavFile(p, 0, "alarm.wav"); },
       [](const MISSION& p) { return std::string(p.wav_lists[0].file_name) == "alarm.wav"; }},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.step);
    // Dropping the earlier steps makes the count of 1 below belong to this case alone.
    undo_Reset(*page);
    EXPECT_TRUE(c.change(*page));
    EXPECT_TRUE(c.stored(*page));
    EXPECT_EQ(undo_StepCount(*page), 1);
    EXPECT_STREQ(undo_UndoName(*page), c.step);
    ASSERT_TRUE(undo_Undo(*page));
    // The undo has to bring the old value back. The check works only because each case stores
    // something other than the field's default.
    EXPECT_FALSE(c.stored(*page));
  }
}

// A text that is too long is accepted and shortened, not refused: both calls return true. One byte
// of each field is kept for the terminator, hence the size less one. The two fields belong to the
// same record and are checked after both writes, so an overrun from one into the other would be
// noticed.
TEST_F(Records, TextsAreCutToTheirFields) {
  const std::string long_text(400, 'w');
  EXPECT_TRUE(records_SetDescription(*page, RECORD_WAV_LISTS, 5, long_text));
  EXPECT_TRUE(records_SetWavFile(*page, 5, long_text));
  EXPECT_EQ(std::string(page->wav_lists[5].description), long_text.substr(0, MIS_DESC_SIZE - 1));
  EXPECT_EQ(std::string(page->wav_lists[5].file_name), long_text.substr(0, MIS_WAV_FILE_SIZE - 1));
  EXPECT_EQ(std::string(records_Description(*page, RECORD_WAV_LISTS, 5)),
            long_text.substr(0, MIS_DESC_SIZE - 1));
}

// The numbers are the first ones beyond each range, plus a negative one. The last three cases use
// number 1, so only the kind or the missing field can be the reason for refusal.
TEST_F(Records, ChangesOutsideTheRecordsOrTheirFieldsAreRefused) {
  struct CASE {
    const char* name;
    std::function<bool(MISSION&)> change;
  } cases[] = {
      {"waypoint list past the last",
       [](MISSION& p) { return records_SetDescription(p, RECORD_WAYPOINTS, 128, "x"); }},
      {"negative group", [](MISSION& p) { return records_SetAttrib(p, RECORD_GROUPS, -1, 1); }},
      {"area trigger past the last",
       [](MISSION& p) { return records_SetColor(p, RECORD_AREA_TRIGGERS, 100, 1); }},
      {"layer past the last",
       [](MISSION& p) { return records_SetDescription(p, RECORD_LAYERS, 32, "x"); }},
      {"wav list past the last", [](MISSION& p) { return records_SetWavFile(p, 32, "a.wav"); }},
      {"unknown kind",
       [](MISSION& p) { return records_SetColor(p, static_cast<RECORD_KIND>(9), 1, 1); }},
      {"layers have no attrib",
       [](MISSION& p) { return records_SetAttrib(p, RECORD_LAYERS, 1, 1); }},
      {"wav lists have no colour",
       [](MISSION& p) { return records_SetColor(p, RECORD_WAV_LISTS, 1, 1); }},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.change(*page));
    // Undo is not reset between cases, so a step left by any of them would make every later check
    // fail as well.
    EXPECT_EQ(undo_StepCount(*page), 0);
  }
  // Reading past the last group gives an empty string, so a caller can use the result without a
  // null check.
  EXPECT_STREQ(records_Description(*page, RECORD_GROUPS, 64), "");
}

}  // namespace
