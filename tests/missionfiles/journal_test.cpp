// The recovery journal: a record is read back whole or refused with a reason (cut short as a power
// cut leaves an unsynced file, a byte changed, foreign, another version, bytes beyond its end),
// never half-used; the writer thread's record is the writer's text of the page and its painted
// character map; a record of a running editor is never offered, one of a stopped editor is, and
// goes with its lock once taken; a failing disk and an unwritable state folder are reported and
// touch no mission file.
#include "missionfiles/journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "foundation/savefile.h"
#include "mission/charmap.h"
#include "mission/itemedit.h"
#include "mission/undo.h"
#include "mission/testing.h"
#include "missionfiles/metaread.h"
#include "missionfiles/metawrite.h"
#include "tests/missionfiles/mf_fixture.h"

namespace {

namespace fs = std::filesystem;

// The text after the writer's header line (its time).
std::string Body(const std::string& text) { return text.substr(text.find('\n') + 1); }

JOURNAL_RECORD Sample() {
  JOURNAL_RECORD r;
  r.page = 1;
  r.recorded = 1767225600;
  r.file = "/home/designer/missions/a b\nc.mis";
  r.stamp = {true, 1234, 1767225000123456789, 0x0123456789abcdefull};
  r.mission = "// mission metafile\r\nbegin general_information\r\nend general_information\r\n";
  r.charmap.assign(TERRAIN_CELLS, 7);
  return r;
}

TEST(Journal, ARecordReadsBackFieldForField) {
  const JOURNAL_RECORD r = Sample();
  JOURNAL_RECORD back;
  std::string why;
  ASSERT_TRUE(journal_Decode(journal_Encode(r), &back, &why)) << why;
  EXPECT_EQ(back.page, r.page);
  EXPECT_EQ(back.recorded, r.recorded);
  EXPECT_EQ(back.file, r.file);
  EXPECT_EQ(back.stamp.exists, r.stamp.exists);
  EXPECT_EQ(back.stamp.size, r.stamp.size);
  EXPECT_EQ(back.stamp.mtime_ns, r.stamp.mtime_ns);
  EXPECT_EQ(back.stamp.hash, r.stamp.hash);
  EXPECT_EQ(back.mission, r.mission);
  EXPECT_EQ(back.charmap, r.charmap);
}

// A record is whole or refused: every cut (a write the power cut stopped before it reached the
// disk), a changed byte anywhere, a foreign file, another version, bytes beyond the end.
TEST(Journal, ADamagedRecordIsRefusedWholeWithAReason) {
  JOURNAL_RECORD small = Sample();
  small.charmap.clear();
  const std::string good = journal_Encode(small);
  struct CASE {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  std::vector<CASE> cases = {
      {"empty", "", "it is not a recovery record"},
      {"foreign", "begin general_information\r\n", "it is not a recovery record"},
      {"header only", good.substr(0, good.find('\n')), "it is cut short"},
      {"another version", "missioned recovery 2" + good.substr(20), "another version"},
      {"bytes beyond", good + "x", "it has bytes beyond its end"},
      {"garbled header", "missioned recovery 1 x y\n", "its header is damaged"},
  };
  for (size_t cut = good.find('\n') + 1; cut < good.size(); cut += 7)
    cases.push_back({"cut short", good.substr(0, cut), "it is cut short"});
  for (size_t at = good.find('\n') + 1; at < good.size(); at += 5) {
    std::string bytes = good;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
    cases.push_back({"a byte changed", bytes, "its checksum does not match"});
  }
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    JOURNAL_RECORD out;
    out.mission = "untouched";
    std::string why;
    EXPECT_FALSE(journal_Decode(c.bytes, &out, &why));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_EQ(out.mission, "untouched");  // never half-used
  }
}

class JournalSession : public mf::MissionFilesTest {
 protected:
  void SetUp() override {
    mf::MissionFilesTest::SetUp();
    undo_Enable(*page);
    folder = journal_StateFolder("recovery");
  }
  void TearDown() override {
    journal_InjectFailure(0);
    journal_Close(true);
    mf::MissionFilesTest::TearDown();
  }
  // A record of an editor that is not this one: session "1-deadbeef", locked when held.
  std::string OtherRecord(int page_index, const std::string& file) {
    JOURNAL_RECORD r;
    r.page = page_index;
    r.file = file;
    r.recorded = 1;
    r.mission = "x";
    const std::string path = folder + "/1-deadbeef-p" + std::to_string(page_index) + ".rec";
    test::WriteText(path, journal_Encode(r));
    return path;
  }
  test::StateHome state;
  std::string folder;
};

// The record the writer leaves is the writer's text of the page as it was handed over, whatever
// the page does afterwards, with its painted character map; removing it takes it away.
TEST_F(JournalSession, TheWriterStoresThePageAsHandedOver) {
  std::string why;
  ASSERT_TRUE(journal_Open(&why)) << why;
  for (int i = 0; i < 20; ++i) edit_InsertItem(*page, mf::kSoldier, i * 100, i * 50, 0);
  for (int i = 0; i < 2; ++i) {  // the wind segments are part of what the writer writes
    MIS_WIND* w = mission_AppendWind(*page, false);
    ASSERT_NE(w, nullptr);
    str_Copy(w->name, i ? "Gust" : "Calm");
    w->start = 10u * i;
    w->stop = 10u * i + 5;
    w->heading = static_cast<int16_t>(64 * i);
    w->speed = static_cast<int16_t>(3 + i);
  }
  const std::string handed = metawrite_Format(*page, mf::FixedTime());
  ASSERT_NE(handed.find("begin wind 2"), std::string::npos);
  journal_Submit(0, *page, "/m/x.mis", JOURNAL_STAMP{});
  edit_InsertItem(*page, mf::kTree, 5, 5, 0);  // after the snapshot: not in the record
  journal_Wait();
  EXPECT_EQ(journal_TakeFailure(nullptr), 0);
  JOURNAL_RECORD r;
  ASSERT_TRUE(journal_ReadRecord(journal_RecordPath(0), &r, &why)) << why;
  EXPECT_EQ(Body(r.mission), Body(handed));
  EXPECT_EQ(r.file, "/m/x.mis");
  EXPECT_TRUE(r.charmap.empty());  // not painted
  journal_Remove(0);
  journal_Wait();
  EXPECT_FALSE(fs::exists(journal_RecordPath(0)));
}

// A painted character map is recorded with the page, and recovering puts both back as one undo
// step: the writer's text byte for byte, the map cell for cell, the map marked as painted; Undo
// gives the page as it was before.
TEST_F(JournalSession, ThePaintedMapIsRecordedAndRecoveredInOneStep) {
  std::string why;
  ASSERT_TRUE(journal_Open(&why)) << why;
  ASSERT_TRUE(terrain_CharMapMut(page->terrain));
  for (int i = 0; i < 5; ++i) edit_InsertItem(*page, mf::kJeep, i * 300, 0, 0);
  charmap_BeginStroke(*page);
  charmap_PaintLine(*page, 10, 10, 40, 20, 9, 3);
  charmap_EndStroke(*page);
  journal_Submit(0, *page, "", JOURNAL_STAMP{});
  journal_Wait();
  JOURNAL_RECORD r;
  ASSERT_TRUE(journal_ReadRecord(journal_RecordPath(0), &r, &why)) << why;
  const std::span<const uint8_t> painted = terrain_CharMap(page->terrain);
  ASSERT_EQ(r.charmap.size(), static_cast<size_t>(TERRAIN_CELLS));
  EXPECT_TRUE(std::equal(r.charmap.begin(), r.charmap.end(), painted.begin()));

  std::unique_ptr<MISSION> back = testing_NewRecord();
  undo_Enable(*back);
  const std::string text = Path("restore.mis");
  test::WriteText(text, r.mission);
  mission_Recover(*back, metaread_Reader(text.c_str(), METAREAD_LOAD_TERRAIN, nullptr, nullptr),
                  r.charmap);
  EXPECT_EQ(Body(metawrite_Format(*back, mf::FixedTime())), Body(r.mission));
  const std::span<const uint8_t> map = terrain_CharMap(back->terrain);
  EXPECT_TRUE(std::equal(map.begin(), map.end(), painted.begin()));
  EXPECT_EQ(back->char_map_modified, 1);
  EXPECT_TRUE(undo_IsModified(*back));
  EXPECT_STREQ(undo_UndoName(*back), "Recover unsaved work");
  ASSERT_TRUE(undo_Undo(*back));
  EXPECT_EQ(back->item_count, 0);
  EXPECT_FALSE(undo_IsModified(*back));
}

// A running editor's record (its lock held) is never offered nor removed; a stopped editor's is
// offered, and once it is dealt with its record and lock go.
TEST_F(JournalSession, OnlyRecordsOfStoppedEditorsAreOffered) {
  std::string why;
  ASSERT_TRUE(journal_Open(&why)) << why;
  const std::string record = OtherRecord(0, "/m/a.mis");
  const std::string lock = folder + "/1-deadbeef.lock";
  int held = ::open(lock.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);  // the other editor runs
  EXPECT_TRUE(journal_FindOrphans().empty());
  journal_ReleaseOrphans();
  EXPECT_TRUE(fs::exists(record));
  ::close(held);  // the other editor stops (the kernel drops its lock)
  std::vector<JOURNAL_ORPHAN> found = journal_FindOrphans();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(found[0].whole);
  EXPECT_EQ(found[0].record.file, "/m/a.mis");
  int other = ::open(lock.c_str(), O_RDWR);  // a third editor looking at the same time
  EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "taken by this editor while it decides";
  ::close(other);
  journal_DeleteOrphan(found[0].path);
  EXPECT_FALSE(fs::exists(record));
  EXPECT_FALSE(fs::exists(lock));
  // this editor's own records are never its orphans
  journal_Submit(0, *page, "", JOURNAL_STAMP{});
  journal_Wait();
  EXPECT_TRUE(journal_FindOrphans().empty());
}

// Lock files of editors that stopped before their first record go once they are a minute old;
// a held one, a fresh one and this editor's own stay.
TEST_F(JournalSession, LockFilesOfStoppedEditorsWithoutRecordsGo) {
  std::string why;
  ASSERT_TRUE(journal_Open(&why)) << why;
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
  const std::string stale = folder + "/7-0badf00d.lock", held = folder + "/8-0badf00d.lock",
                    fresh = folder + "/9-0badf00d.lock";
  const std::string own = folder + "/" + journal_Session() + ".lock";
  for (const std::string& lock : {stale, held, fresh}) test::WriteText(lock, "");
  int holder = ::open(held.c_str(), O_RDWR);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);  // that editor runs
  for (const std::string& lock : {stale, held, own}) fs::last_write_time(lock, old);
  EXPECT_TRUE(journal_FindOrphans().empty());
  journal_ReleaseOrphans();
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(held));
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_TRUE(fs::exists(own));
  ::close(holder);
}

// A damaged record is listed as refused with its reason, and set aside once.
TEST_F(JournalSession, ADamagedRecordIsListedAsRefusedAndSetAside) {
  std::string why;
  ASSERT_TRUE(journal_Open(&why)) << why;
  const std::string record = OtherRecord(1, "/m/b.mis");
  std::string bytes = test::ReadText(record);
  test::WriteText(record, bytes.substr(0, bytes.size() / 2));  // cut short by a power cut
  std::vector<JOURNAL_ORPHAN> found = journal_FindOrphans();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_FALSE(found[0].whole);
  EXPECT_EQ(found[0].reason, "it is cut short");
  journal_SetAsideOrphan(found[0].path);
  EXPECT_FALSE(fs::exists(record));
  EXPECT_TRUE(fs::exists(record + JOURNAL_DAMAGED_EXT));
  EXPECT_TRUE(journal_FindOrphans().empty());
}

// A full disk: the write fails, the failure is told once with its reason, no record is left
// half-written and the mission file is not touched.
TEST_F(JournalSession, AFailingDiskIsToldAndTouchesNoMissionFile) {
  std::string why;
  ASSERT_TRUE(journal_Open(&why)) << why;
  const std::string mission = Path("m.mis");
  test::WriteText(mission, "begin general_information\nend general_information\n");
  const std::string before = test::ReadText(mission);
  journal_InjectFailure(ENOSPC);
  journal_Submit(0, *page, mission, journal_StampFile(mission.c_str()));
  journal_Wait();
  EXPECT_EQ(journal_TakeFailure(&why), ENOSPC);
  EXPECT_EQ(why, save_ErrorText(ENOSPC));
  EXPECT_EQ(journal_TakeFailure(nullptr), 0);
  EXPECT_FALSE(fs::exists(journal_RecordPath(0)));
  EXPECT_EQ(test::ReadText(mission), before);
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    EXPECT_EQ(e.path().extension(), ".lock") << e.path();
}

// A state folder that cannot be made (its place is taken by a file): the journal stays off and
// says why.
TEST_F(JournalSession, AnUnwritableStateFolderKeepsTheJournalOff) {
  test::WriteText(state.dir / "missioned", "a file where the folder would go");
  std::string why;
  EXPECT_FALSE(journal_Open(&why));
  EXPECT_FALSE(journal_IsOpen());
  EXPECT_NE(why.find("missioned/recovery"), std::string::npos) << why;
  journal_Submit(0, *page, "", JOURNAL_STAMP{});  // nothing happens, nothing breaks
  EXPECT_EQ(journal_RecordPath(0), "");
}

// What a file looked like: a new time over the same bytes is no change; other bytes, a removal
// or a file made where there was none are.
TEST_F(JournalSession, AFileChangesWhenItsBytesOrItsPresenceChange) {
  const std::string path = Path("f.mis");
  test::WriteText(path, "one");
  const JOURNAL_STAMP was = journal_StampFile(path.c_str());
  EXPECT_TRUE(was.exists);
  EXPECT_FALSE(journal_FileChanged(was, path.c_str()));
  fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
  EXPECT_FALSE(journal_FileChanged(was, path.c_str()));
  test::WriteText(path, "two");
  EXPECT_TRUE(journal_FileChanged(was, path.c_str()));
  fs::remove(path);
  EXPECT_TRUE(journal_FileChanged(was, path.c_str()));
  EXPECT_FALSE(journal_FileChanged(JOURNAL_STAMP{}, path.c_str()));
  test::WriteText(path, "three");
  EXPECT_TRUE(journal_FileChanged(JOURNAL_STAMP{}, path.c_str()));
}

}  // namespace
