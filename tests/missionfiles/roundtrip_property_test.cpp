// roundtrip_property_test.cpp -- whatever sequence of editing operations made a page (insert,
// select, copy, paste, delete, cut, move, numeric move and copy, wrap, attribute changes, up
// to and against the 5,000-item capacity), the writer's metafile read back gives the same page.
//
// Random sequences from a fixed seed, so a failure repeats; the seed and the operation log of
// a failing sequence are printed. After each sequence the page is written, read into a second
// record and compared item by item and as the text the writer makes of it.
#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "mission/itemedit.h"
#include "mission/undo.h"
#include "mission/testing.h"
#include "missionfiles/metaread.h"
#include "missionfiles/metawrite.h"
#include "tests/missionfiles/item_fields.h"
#include "tests/missionfiles/mf_fixture.h"

namespace {

constexpr uint32_t kSeed = 20261222;
constexpr int kSequences = 24;
constexpr int kOperations = 40;
constexpr int kWorld = 1 << 22;  // positions of inserts and pastes: about 16 km around 0

const int kTypes[] = {mf::kSoldier,
                      mf::kJeep,
                      mf::kTree,
                      mf::kHut,
                      mf::kCrate,
                      ITEM_TYPE_WAYPOINT_MARKER,
                      ITEM_TYPE_CIRCLE_MARKER,
                      ITEM_TYPE_AREA_TRIGGER_MARKER};

class RoundTripProperty : public mf::MissionFilesTest {
 protected:
  void SetUp() override {
    mf::MissionFilesTest::SetUp();
    read_back = testing_NewRecord();
    ASSERT_TRUE(read_back);
  }

  // Draws are made one statement at a time, so the sequence does not depend on the compiler's
  // order of evaluating arguments.
  int Random(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  MIS_POSITION Point(int z_max) {
    MIS_POSITION at;
    at.x = Random(-kWorld, kWorld);
    at.y = Random(-kWorld, kWorld);
    at.z = Random(0, z_max);
    return at;
  }

  // A new selection of about percent of the items (at least one when there are any).
  void SelectSome(int percent) {
    sel_Clear(*page);
    for (int i = 0; i < page->item_count; ++i)
      if (Random(0, 99) < percent) sel_Add(*page, i);
    if (page->selected_count == 0 && page->item_count > 0)
      sel_Add(*page, Random(0, page->item_count - 1));
  }

  // Sets the fields the item attributes editor sets, within the ranges it offers.
  void EditAttributes(MIS_ITEM& item) {
    item.facing = Random(0, 359);
    item.pitch = Random(-90, 90);
    item.team = Random(0, 4);
    item.map_symbol = Random(0, 8);
    item.group_id = Random(0, MIS_MAX_GROUPS - 1);
    item.waypoint_id = Random(0, MIS_MAX_WAYPOINTS - 1);
    item.wpnumber = Random(0, 200);
    item.wpdistance = Random(0, 500);
    item.layer = Random(0, MIS_MAX_LAYERS - 1);
    item.blink_group_a = static_cast<int8_t>(Random(0, 126));
    item.blink_group_b = static_cast<int8_t>(Random(0, 126));
    item.grenades = static_cast<int8_t>(Random(0, 9));
    item.waccuracy = Random(0, 100);
    item.perception = Random(0, 100);
    item.attributes = Random(0, 0xFFFF);
    item.nolessthan = Random(0, 10);
    item.nomorethan = Random(item.nolessthan, 20);
  }

  // One random operation; its name goes to the log.
  void Step() {
    MISSION& p = *page;
    int op = Random(0, 13);
    switch (op) {
      case 0:
      case 1: {  // a burst of inserts, sometimes far past the capacity
        int n = Random(1, Random(0, 3) == 0 ? max_burst : 40);
        int added = 0;
        for (int i = 0; i < n; ++i) {
          int type = kTypes[Random(0, std::size(kTypes) - 1)];
          int before = p.item_count;
          MIS_POSITION at = Point(5000);
          int index = edit_InsertItem(p, type, at.x, at.y, at.z);
          if (before == MIS_MAX_ITEMS) {
            EXPECT_EQ(index, -1);
            EXPECT_EQ(p.item_count, MIS_MAX_ITEMS);
          } else {
            ++added;
          }
        }
        log << "insert " << n << " (+" << added << "); ";
        break;
      }
      case 2:
        SelectSome(Random(1, 60));
        log << "select " << p.selected_count << "; ";
        break;
      case 3:
        edit_Copy(p);
        log << "copy; ";
        break;
      case 4: {
        int before = p.item_count;
        MIS_POSITION at = Point(0);
        int pasted = edit_Paste(p, at.x, at.y, at.z);
        // a clipboard of an earlier sequence (the page was cleared since) brings the markers of
        // the lists its items follow, after the pasted items
        EXPECT_GE(p.item_count, before + pasted);
        for (int i = before + pasted; i < p.item_count; ++i)
          EXPECT_EQ(p.items[i].type_id, ITEM_TYPE_WAYPOINT_MARKER) << i;
        EXPECT_LE(p.item_count, MIS_MAX_ITEMS);
        log << "paste " << pasted << "; ";
        break;
      }
      case 5: {
        int before = p.item_count;
        std::set<int> selected(p.selected, p.selected + p.selected_count);
        edit_Delete(p);
        EXPECT_EQ(p.item_count, before - static_cast<int>(selected.size()));
        log << "delete; ";
        break;
      }
      case 6:
        edit_Cut(p);
        log << "cut; ";
        break;
      case 7: {
        int dx = Random(-65536, 65536);
        int dy = Random(-65536, 65536);
        int dz = Random(-512, 512);
        bool absolute = Random(0, 1) == 1;
        edit_MoveSelection(p, dx, dy, dz, nullptr, absolute);
        log << "move; ";
        break;
      }
      case 8: {
        int dx = Random(-256, 256);
        int dy = Random(-256, 256);
        edit_NudgeSelection(p, dx, dy);
        log << "nudge; ";
        break;
      }
      case 9: {
        int dx = Random(-100000, 100000);
        int dy = Random(-100000, 100000);
        int dz = Random(-100, 100);
        edit_NumericMove(p, dx, dy, dz, nullptr, false);
        log << "numeric move; ";
        break;
      }
      case 10: {
        int dx = Random(-5000, 5000);
        int dy = Random(-5000, 5000);
        log << "numeric copy " << edit_NumericCopy(p, dx, dy, 0) << "; ";
        break;
      }
      case 11:
        edit_WrapPositions(p);
        for (int i = 0; i < p.item_count; ++i) {
          EXPECT_GE(p.items[i].position.x, 0);
          EXPECT_LT(p.items[i].position.x, 262144);
        }
        log << "wrap; ";
        break;
      case 12: {
        UNDO_SESSION session(p, UNDO_ITEM_ATTRIBUTES);  // as the editor's OK
        for (int s = 0; s < p.selected_count; ++s) EditAttributes(p.items[p.selected[s]]);
        log << "edit " << p.selected_count << "; ";
        break;
      }
      case 13:
        if (Random(0, 1) == 1)
          edit_HideSelected(p);
        else
          edit_UnhideAll(p);
        log << "hide; ";
        break;
    }
    ASSERT_GE(p.item_count, 0);
    ASSERT_LE(p.item_count, MIS_MAX_ITEMS);
    ASSERT_LE(p.selected_count, p.item_count);
    for (int s = 0; s < p.selected_count; ++s) {
      ASSERT_GE(p.selected[s], 0);
      ASSERT_LT(p.selected[s], p.item_count);
    }
  }

  // Writes the page, reads it back and compares.
  void ExpectRoundTrip() {
    std::string path = Path("page.mis");
    ASSERT_TRUE(mission_WriteTextAt(*page, path.c_str(), mf::FixedTime())) << log.str();
    std::string written = metawrite_Format(*page, mf::FixedTime());
    ASSERT_EQ(test::ReadText(path), written);
    ASSERT_TRUE(mission_ReadText(*read_back, path.c_str(), METAREAD_SKIP_TERRAIN)) << log.str();
    ASSERT_EQ(read_back->item_count, page->item_count) << log.str();
    for (int i = 0; i < page->item_count; ++i) {
      const MIS_ITEM& a = page->items[i];
      const MIS_ITEM& b = read_back->items[i];
      SCOPED_TRACE("item " + std::to_string(i));
      for (const mf::ITEM_FIELD& f : mf::kItemFields) {
        // hiding is a view setting, not saved
        std::string expected = f.use == mf::FIELD_UNSAVED ? "0" : mf::FieldValue(a, f);
        ASSERT_EQ(mf::FieldValue(b, f), expected) << f.name;
      }
    }
    // everything else the file holds: the writer makes the same text of both records
    ASSERT_EQ(metawrite_Format(*read_back, mf::FixedTime()), written) << log.str();
  }

  std::mt19937 rng{kSeed};
  int max_burst = 2500;  // the longest burst of inserts
  std::ostringstream log;
  std::unique_ptr<MISSION> read_back;
};

TEST_F(RoundTripProperty, EditedPagesSurviveSaveAndOpen) {
  int full = 0;
  for (int sequence = 0; sequence < kSequences; ++sequence) {
    SCOPED_TRACE("sequence " + std::to_string(sequence) + " of seed " + std::to_string(kSeed));
    mission_Clear(*page);
    log.str("");
    for (int k = 0; k < kOperations; ++k) {
      ASSERT_NO_FATAL_FAILURE(Step()) << log.str();
      if (page->item_count == MIS_MAX_ITEMS) ++full;
    }
    ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip());
  }
  EXPECT_GT(full, 0) << "no sequence reached the capacity";
}

TEST_F(RoundTripProperty, FullPageSurvivesSaveAndOpen) {
  for (int i = 0; i < MIS_MAX_ITEMS; ++i)
    ASSERT_GE(edit_InsertItem(*page, kTypes[i % std::size(kTypes)], i * 521, i * 311, i % 7), 0);
  EXPECT_EQ(edit_InsertItem(*page, mf::kTree, 0, 0, 0), -1);
  SelectSome(10);
  edit_Copy(*page);
  EXPECT_EQ(edit_Paste(*page, 1000, 1000, 0), 0);  // nothing fits
  EXPECT_EQ(page->item_count, MIS_MAX_ITEMS);
  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip());
}

// The same random sequences on a page with an undo history, with undo and redo mixed in at
// random points: each undo and redo gives back the writer's text of the state it reaches; at the
// end undoing everything gives the first text byte for byte and redoing everything the last.
TEST_F(RoundTripProperty, UndoAndRedoGiveBackEveryState) {
  max_burst = 60;  // every insert is a step: keep the sequences quick
  for (int sequence = 0; sequence < 12; ++sequence) {
    SCOPED_TRACE("sequence " + std::to_string(sequence) + " of seed " + std::to_string(kSeed));
    mission_Clear(*page);
    undo_Enable(*page);
    log.str("");
    auto text = [&] { return metawrite_Format(*page, mf::FixedTime()); };
    // texts[k]: the text after k steps; "" for the inner states of a burst of inserts (one step
    // per insert), which the test does not see
    std::vector<std::string> texts{text()};
    int done = 0;
    for (int k = 0; k < 80; ++k) {
      int r = Random(0, 9);
      if (r < 2 && undo_CanUndo(*page)) {
        ASSERT_TRUE(undo_Undo(*page));
        log << "undo; ";
        if (!texts[--done].empty()) {
          ASSERT_TRUE(text() == texts[done]) << log.str();
        }
      } else if (r < 3 && undo_CanRedo(*page)) {
        ASSERT_TRUE(undo_Redo(*page));
        log << "redo; ";
        if (!texts[++done].empty()) {
          ASSERT_TRUE(text() == texts[done]) << log.str();
        }
      } else {
        int steps = undo_StepCount(*page);
        ASSERT_NO_FATAL_FAILURE(Step()) << log.str();
        std::string now = text();
        int now_done = undo_DoneCount(*page);
        if (undo_StepCount(*page) == steps && now_done == done && !undo_CanRedo(*page)) {
          texts[done] = now;  // nothing new, or a nudge merged into the last step
        } else if (undo_StepCount(*page) == steps && now_done == done) {
          if (texts[done].empty()) texts[done] = now;  // an inner state, seen now
          ASSERT_TRUE(now == texts[done]) << "a change without a step: " << log.str();
        } else {
          // new steps: the redo steps are gone, the inner states of a burst are not seen
          ASSERT_EQ(undo_StepCount(*page), now_done) << log.str();
          texts.resize(std::min(done, now_done) + 1);
          texts.resize(now_done);
          texts.push_back(now);
          done = now_done;
        }
      }
      ASSERT_EQ(static_cast<int>(texts.size()), undo_StepCount(*page) + 1) << log.str();
      for (int s = 0; s < page->selected_count; ++s)
        ASSERT_LT(page->selected[s], page->item_count) << log.str();
    }
    while (undo_Undo(*page)) {
    }
    ASSERT_TRUE(text() == texts.front()) << log.str();
    while (undo_Redo(*page)) {
    }
    ASSERT_TRUE(text() == texts.back()) << log.str();
  }
}

}  // namespace
