// mf_fixture.h -- shared set-up of the mission file tests: the catalogue and UI text table of
// mf_data.h loaded, a page and a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "foundation/format.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "gamedata/sun.h"
#include "mission/door.h"
#include "mission/mission.h"
#include "mission/testing.h"
#include "missionfiles/export.h"
#include "missionfiles/metawrite.h"
#include "platform/headless/headless.h"
#include "tests/missionfiles/mf_data.h"
#include "tests/support/test_support.h"

namespace mf {

// A fixed local time for headers: 9:05 on 3 February 2024.
inline std::tm FixedTime() {
  // Zeroed first, so the fields not set below, such as the seconds, have a known value.
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so 124 is 2024 and 1 is February.
  t.tm_year = 124;
  t.tm_mon = 1;
  t.tm_mday = 3;
  t.tm_hour = 9;
  t.tm_min = 5;
  return t;
}

// The writer on a page whose fields the test set directly: first the derived tables, which the
// mission layer keeps current for every change it makes.
inline std::string Format(MISSION& page, const std::tm& time) {
  mission_RebuildDerived(page);
  return metawrite_Format(page, time);
}
// The export as the shell runs it: the sort (whose step rebuilds the derived tables), the bytes.
inline std::vector<uint8_t> Export(MISSION& page, REPORT* report = nullptr) {
  export_SortItems(page);
  return export_Build(page, report);
}

class MissionFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless_Reset();
    text_SetUiTable(table_FromBytes(table_Build(TextSections())));
    test::WriteText(dir / "items.def", kItemsDef);
    ASSERT_TRUE(items_LoadDefs((dir / "items.def").string().c_str(), 0));
    ASSERT_EQ(items_Count(), 9);
    page = testing_NewRecord();
    ASSERT_TRUE(page);
  }
  void TearDown() override {
    items_Free();
    sun_Clear();
    text_SetUiTable(nullptr);
    headless_Reset();
  }

  // Joins the names without creating anything, so a path such as missing/m.mis can point into a
  // folder that does not exist.
  std::string Path(const std::string& name) const { return (dir / name).string(); }

  test::TempDir dir;
  std::unique_ptr<MISSION> page;
};

}  // namespace mf
