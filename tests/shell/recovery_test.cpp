// Nothing lost, on the headless backend: a record left by an editor that stopped is offered when
// its file is opened (Yes recovers the page exactly, as one undo step over the file as saved; No
// discards it), a running editor's record is left alone, a damaged record is refused and said;
// the page's record follows its edits and goes with Save, Clear and a normal quit; a failing disk
// and an unwritable state folder are said once and touch no mission file; a file changed or
// removed behind the editor's back is said, a changed one offered for reloading, and Save over
// it asks first; the start without a file lists every record; backups keep generations and a
// failed backup is said once; untitled backups of old runs are pruned.
#include "shell/recovery.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>

#include "editors/msglog.h"
#include "foundation/savefile.h"
#include "mission/undo.h"
#include "mission/testing.h"
#include "missionfiles/journal.h"
#include "missionfiles/metaread.h"
#include "missionfiles/metawrite.h"
#include "tests/shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string Body(const std::string& text) { return text.substr(text.find('\n') + 1); }

class Recovery : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::Shell();
    log_Reset();
    recovery_Start(plat_MainWindow());
    file = (tmp / "m.mis").string();
    // the file: two items; the unsaved work: three
    MISSION& p = testing_CurrentPage();
    fixture::AddItem(p, 2001, 100, 100);
    fixture::AddItem(p, 2001, 200, 200);
    ASSERT_TRUE(mission_WriteText(p, file.c_str()));
    saved = Body(metawrite_Format(p, std::tm{}));
    fixture::AddItem(p, 3001, 300, 300);
    work = metawrite_Format(p, std::tm{});
    mission_ClearAsNew(p);
    recovery_PageReplaced(0);
    folder = journal_StateFolder("recovery");
  }
  void TearDown() override {
    journal_InjectFailure(0);
    recovery_Stop();
    log_Reset();
  }
  MISSION& Page() { return testing_CurrentPage(); }
  std::string Text() { return Body(metawrite_Format(Page(), std::tm{})); }
  // A record of unsaved work left by another editor ("1-deadbeef"), of file ("" untitled).
  std::string Orphan(const std::string& of_file, const std::string& mission, int page = 0) {
    JOURNAL_RECORD r;
    r.page = page;
    r.recorded = 1767225600;
    r.file = of_file;
    r.stamp = journal_StampFile(of_file.c_str());
    r.mission = mission;
    const std::string path = folder + "/1-deadbeef-p" + std::to_string(page) + ".rec";
    test::WriteText(path, journal_Encode(r));
    return path;
  }
  bool Said(const std::string& part) { return log_Text().find(part) != std::string::npos; }
  size_t Times(const std::string& part) {
    size_t n = 0;
    for (size_t at = log_Text().find(part); at != std::string::npos;
         at = log_Text().find(part, at + 1))
      ++n;
    return n;
  }

  test::TempDir tmp;
  test::StateHome state;
  std::string file, saved, work, folder;
};

TEST_F(Recovery, OpeningOffersAStoppedEditorsWorkAndRecoveringIsOneUndoStep) {
  const std::string before = test::ReadText(file);
  const std::string record = Orphan(file, work);
  headless_PushAnswer(PLAT_IDYES);  // Recover, the default
  ASSERT_TRUE(file_OpenPath(plat_MainWindow(), 0, file.c_str()));
  ASSERT_EQ(headless_Messages().size(), 1u);
  const HEADLESS_MESSAGE& m = headless_Messages()[0];
  EXPECT_EQ(m.caption, "Recover unsaved work");
  EXPECT_NE(m.text.find("Unsaved work on " + file + " was recorded at "), std::string::npos);
  EXPECT_EQ(m.text.find("changed on disk"), std::string::npos);
  EXPECT_EQ(m.flags & PLAT_MB_BUTTONS, PLAT_MB_YESNO);
  EXPECT_EQ(Text(), Body(work));  // byte for byte through the writer
  EXPECT_TRUE(undo_IsModified(Page()));
  EXPECT_EQ(headless_WindowText(plat_MainWindow()).back(), '*');
  EXPECT_EQ(std::string(Page().info.file_path), file);
  EXPECT_FALSE(fs::exists(record));  // taken over: this editor's own record holds the work
  JOURNAL_RECORD own;
  ASSERT_TRUE(journal_ReadRecord(journal_RecordPath(0), &own, nullptr));
  EXPECT_EQ(Body(own.mission), Body(work));
  EXPECT_EQ(test::ReadText(file), before);  // the file is untouched until the user saves
  EXPECT_STREQ(undo_UndoName(Page()), "Recover unsaved work");
  ASSERT_TRUE(undo_Undo(Page()));
  EXPECT_EQ(Text(), saved);
  EXPECT_FALSE(undo_IsModified(Page()));
}

// No (and Escape, which answers No) discards the record; the page is the file as saved. A record
// of the file changed on disk since says so.
TEST_F(Recovery, NoDiscardsTheRecordAndAChangedFileIsSaid) {
  const std::string record = Orphan(file, work);
  test::WriteText(file, test::ReadText(file) + "\r\n");
  ASSERT_TRUE(file_OpenPath(plat_MainWindow(), 0, file.c_str()));  // default answer: No
  ASSERT_EQ(headless_Messages().size(), 1u);
  EXPECT_NE(headless_Messages()[0].text.find("The file has changed on disk since it was opened."),
            std::string::npos);
  EXPECT_FALSE(fs::exists(record));
  EXPECT_EQ(Text(), saved);
  EXPECT_FALSE(undo_IsModified(Page()));
}

// A second editor on the same file: its record (its lock held) is neither offered nor removed.
TEST_F(Recovery, ARunningEditorsRecordIsNeitherOfferedNorRemoved) {
  const std::string record = Orphan(file, work);
  int held = ::open((folder + "/1-deadbeef.lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  ASSERT_TRUE(file_OpenPath(plat_MainWindow(), 0, file.c_str()));
  EXPECT_TRUE(headless_Messages().empty());
  EXPECT_TRUE(fs::exists(record));
  EXPECT_EQ(Text(), saved);
  ::close(held);
}

// A damaged record (cut short, as a power cut may leave a record never synced) is refused with
// its reason, said, set aside, and the file opens as it is.
TEST_F(Recovery, ADamagedRecordIsRefusedAndSaid) {
  const std::string record = Orphan(file, work);
  const std::string bytes = test::ReadText(record);
  test::WriteText(record, bytes.substr(0, bytes.size() - 10));
  ASSERT_TRUE(file_OpenPath(plat_MainWindow(), 0, file.c_str()));
  EXPECT_TRUE(headless_Messages().empty());
  EXPECT_TRUE(Said("A record of unsaved work was refused: " + record + " (it is cut short)"));
  EXPECT_TRUE(fs::exists(record + JOURNAL_DAMAGED_EXT));
  EXPECT_EQ(Text(), saved);
}

// The page's record follows its edits; Save, Clear (after No to "save first?") and a normal quit
// remove it.
TEST_F(Recovery, TheRecordFollowsEditsAndGoesWithSaveClearAndQuit) {
  ASSERT_TRUE(file_OpenPath(plat_MainWindow(), 0, file.c_str()));
  const std::string own = journal_RecordPath(0);
  recovery_RecordNow();
  EXPECT_FALSE(fs::exists(own)) << "nothing unsaved, no record";
  struct CASE {
    const char* what;
    void (*end)();
  } cases[] = {
      {"save", [] { file_CmdSave(plat_MainWindow(), testing_CurrentPage()); }},
      {"clear",
       [] {
         headless_PushAnswer(PLAT_IDNO);  // "save first?": No discards
         file_CmdClear(plat_MainWindow());
       }},
      {"quit", [] { recovery_Stop(); }},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::AddItem(Page(), 2001, 400, 400);
    recovery_RecordNow();
    JOURNAL_RECORD r;
    ASSERT_TRUE(journal_ReadRecord(own, &r, nullptr));
    EXPECT_EQ(Body(r.mission), Text());
    c.end();
    recovery_RecordNow();
    journal_Wait();
    EXPECT_FALSE(fs::exists(own));
  }
}

// A full disk: recording fails, which is said once in the message log; the editor works on and no
// mission file changes.
TEST_F(Recovery, AFullDiskIsSaidOnceAndTouchesNoMissionFile) {
  ASSERT_TRUE(file_OpenPath(plat_MainWindow(), 0, file.c_str()));
  const std::string before = test::ReadText(file);
  journal_InjectFailure(ENOSPC);
  for (int i = 0; i < 3; ++i) {
    fixture::AddItem(Page(), 2001, 500 + i, 500);
    recovery_RecordNow();
  }
  EXPECT_EQ(Times("Recovery is off: the record of unsaved work could not be written (" +
                  save_ErrorText(ENOSPC) + ")"),
            1u);
  EXPECT_EQ(recovery_OffReason(), save_ErrorText(ENOSPC));
  EXPECT_EQ(test::ReadText(file), before);
  EXPECT_EQ(Page().item_count, 5);
  journal_InjectFailure(0);
  EXPECT_TRUE(file_CmdSave(plat_MainWindow(), Page()));  // saving still works
}

// A state folder that cannot be made: recovery is off, said once at start, and the editor works.
TEST_F(Recovery, AnUnwritableStateFolderIsSaidOnceAtStart) {
  recovery_Stop();
  log_Reset();
  fs::remove_all(state.dir / "missioned");
  test::WriteText(state.dir / "missioned", "not a folder");
  recovery_Start(plat_MainWindow());
  EXPECT_EQ(Times("Recovery is off: "), 1u);
  EXPECT_TRUE(Said("missioned/recovery"));
  ASSERT_TRUE(file_OpenPath(plat_MainWindow(), 0, file.c_str()));
  fixture::AddItem(Page(), 2001, 600, 600);
  recovery_OnTimer();
  EXPECT_EQ(Times("Recovery is off: "), 1u);
  EXPECT_TRUE(file_CmdSave(plat_MainWindow(), Page()));
}

// The page's file changed behind the editor's back: the watch says so once and offers to reload
// (Yes reloads); Save over it asks first, and No writes nothing.
TEST_F(Recovery, AFileChangedOnDiskIsSaidReloadedAndNotOverwrittenUnasked) {
  ASSERT_TRUE(file_OpenPath(plat_MainWindow(), 0, file.c_str()));
  std::unique_ptr<MISSION> other = testing_NewRecord();
  fixture::AddItem(*other, 2001, 1, 1);
  ASSERT_TRUE(mission_WriteText(*other, file.c_str()));  // another editor's save
  headless_PushAnswer(PLAT_IDYES);
  recovery_CheckFiles(plat_MainWindow());
  ASSERT_EQ(headless_Messages().size(), 1u);
  EXPECT_EQ(headless_Messages()[0].text, "The file " + file + " has changed on disk. Reload it?");
  EXPECT_EQ(Page().item_count, 1);
  recovery_CheckFiles(plat_MainWindow());
  EXPECT_EQ(headless_Messages().size(), 1u) << "reloaded: nothing more to say";

  fixture::AddItem(Page(), 2001, 2, 2);
  const std::string theirs = "begin general_information\r\nend general_information\r\n";
  test::WriteText(file, theirs);
  headless_ClearMessages();
  EXPECT_FALSE(file_CmdSave(plat_MainWindow(), Page()));  // default answer: No
  ASSERT_EQ(headless_Messages().size(), 1u);
  EXPECT_NE(headless_Messages()[0].text.find("The file " + file + " has changed on disk since "),
            std::string::npos);
  EXPECT_NE(headless_Messages()[0].text.find("; overwrite?"), std::string::npos);
  EXPECT_EQ(test::ReadText(file), theirs);
  EXPECT_TRUE(undo_IsModified(Page()));
  headless_PushAnswer(PLAT_IDYES);
  EXPECT_TRUE(file_CmdSave(plat_MainWindow(), Page()));
  EXPECT_NE(test::ReadText(file), theirs);
}

// The page's file removed behind the editor's back: said once; the page keeps its mission.
TEST_F(Recovery, AFileRemovedOnDiskIsSaidAndThePageKeepsItsMission) {
  ASSERT_TRUE(file_OpenPath(plat_MainWindow(), 0, file.c_str()));
  fs::remove(file);
  recovery_CheckFiles(plat_MainWindow());
  recovery_CheckFiles(plat_MainWindow());
  ASSERT_EQ(headless_Messages().size(), 1u);
  EXPECT_EQ(headless_Messages()[0].text, "The file " + file +
                                             " was removed from the disk. The page keeps the "
                                             "mission; Save writes the file again.");
  EXPECT_EQ(Text(), saved);
  EXPECT_TRUE(file_CmdSave(plat_MainWindow(), Page()));  // nothing to overwrite: no question
  EXPECT_TRUE(fs::exists(file));
}

// A start without a file lists every record of stopped editors; each is recovered (into a page
// that holds nothing) or discarded.
TEST_F(Recovery, AStartWithoutAFileListsEveryRecord) {
  const std::string untitled = Orphan("", work, 1);
  const std::string of_file = Orphan(file, work, 0);
  std::vector<std::string> listed;
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    for (int i = 0; i < plat_ListCount(d, RECOVERY_ID_LIST); ++i)
      listed.push_back(headless_ListText(d, RECOVERY_ID_LIST, i));
    plat_ListSetSelection(d, RECOVERY_ID_LIST, 0);
    headless_Command(d, RECOVERY_ID_RECOVER);
    plat_ListSetSelection(d, RECOVERY_ID_LIST, 0);
    headless_Command(d, RECOVERY_ID_DISCARD);
  });
  recovery_OfferAll(plat_MainWindow());
  ASSERT_EQ(headless_DialogsOpened().size(), 1u);
  EXPECT_EQ(headless_DialogsOpened()[0], "RECOVERY");
  ASSERT_EQ(listed.size(), 2u);
  int recovered_page = -1;
  for (int i = 0; i < MIS_PAGE_COUNT; ++i)
    if (undo_IsModified(*testing_Page(i))) recovered_page = i;
  ASSERT_GE(recovered_page, 0);
  EXPECT_EQ(Body(metawrite_Format(*testing_Page(recovered_page), std::tm{})), Body(work));
  EXPECT_FALSE(fs::exists(untitled));
  EXPECT_FALSE(fs::exists(of_file));
  EXPECT_TRUE(listed[0].find("an untitled mission") != std::string::npos ||
              listed[1].find("an untitled mission") != std::string::npos);
  EXPECT_TRUE(headless_UnknownControls().empty());
}

// Backups: the newest generation first, older ones moved down, at most three; a backup that
// cannot be written is said once.
TEST_F(Recovery, BackupsKeepGenerationsAndAFailureIsSaidOnce) {
  ASSERT_TRUE(file_OpenPath(plat_MainWindow(), 0, file.c_str()));
  for (int i = 0; i < 4; ++i) {
    fixture::AddItem(Page(), 2001, 700 + i, 700);
    recovery_Backup();
  }
  for (int g = 1; g <= RECOVERY_BACKUP_GENERATIONS; ++g)
    EXPECT_TRUE(fs::exists(recovery_BackupPath(0, g))) << g;
  EXPECT_FALSE(fs::exists(recovery_BackupPath(0, RECOVERY_BACKUP_GENERATIONS + 1)));
  EXPECT_NE(fs::path(recovery_BackupPath(0, 1)).filename().string().find("m-"), std::string::npos);
  EXPECT_NE(test::ReadText(recovery_BackupPath(0, 1)), test::ReadText(recovery_BackupPath(0, 2)));
  fs::remove_all(state.dir / "missioned" / "backups");
  test::WriteText(state.dir / "missioned" / "backups", "not a folder");
  for (int i = 0; i < 2; ++i) {
    fixture::AddItem(Page(), 2001, 800 + i, 800);
    recovery_Backup();
  }
  EXPECT_EQ(Times("The backup of page 1 could not be written to "), 1u);
}

// Untitled pages' backups are named by their run, so the runs before are pruned: those of the
// sessions that backed up last stay, with this run's; files that are not such backups stay.
TEST_F(Recovery, UntitledBackupsOfOldRunsArePruned) {
  fixture::AddItem(Page(), 2001, 700, 700);
  const fs::path untitled = fs::path(recovery_BackupPath(0, 1)).parent_path();
  ASSERT_EQ(untitled.filename(), "untitled");
  fs::create_directories(untitled);
  const auto now = fs::file_time_type::clock::now();
  const int others = RECOVERY_UNTITLED_SESSIONS + 2;
  auto name = [](int run, int g) {
    return "page1-" + std::to_string(100 + run) + "-0000abcd." + std::to_string(g) + ".mis";
  };
  for (int run = 0; run < others; ++run)  // run 0 backed up last
    for (int g = 1; g <= 2; ++g) {
      test::WriteText(untitled / name(run, g), "old");
      fs::last_write_time(untitled / name(run, g), now - std::chrono::hours(run + 1));
    }
  test::WriteText(untitled / "notes.txt", "mine");
  const fs::path named = untitled.parent_path() / "page1-0000abcd.1.mis";  // a file's backup
  test::WriteText(named, "a file's");
  recovery_Backup();
  EXPECT_TRUE(fs::exists(recovery_BackupPath(0, 1)));
  for (int run = 0; run < others; ++run)
    for (int g = 1; g <= 2; ++g)
      EXPECT_EQ(fs::exists(untitled / name(run, g)), run < RECOVERY_UNTITLED_SESSIONS - 1)
          << name(run, g);
  EXPECT_TRUE(fs::exists(untitled / "notes.txt"));
  EXPECT_TRUE(fs::exists(named));
}

}  // namespace
