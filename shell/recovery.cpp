// recovery.cpp -- the shell's side of the recovery journal, the watch over the pages' files and
// the backups.
//
// Every tick (one second) each page that needs a record (unsaved changes, or a painted character
// map) and moved since its last record is handed to the journal, which copies it at once and
// writes it on its own thread; so at most the last second of work is lost, and a change costs the
// interface thread only that copy. A page in the middle of a step (a drag, a stroke, an editor's
// session) waits for the step's end. A page with nothing unsaved has no record.
//
// Recovering: the page is opened from its file as the record names it (or made new when the
// record is of an untitled page), then the recorded mission replaces it in one undo step, so
// Undo takes the page back to the file as saved. The recovered page's own record is written
// before the orphan goes, so a crash at any moment leaves one of the two.
#include "shell/recovery.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "editors/msglog.h"
#include "foundation/format.h"
#include "foundation/savefile.h"
#include "foundation/texttable.h"
#include "mission/mission.h"
#include "mission/undo.h"
#include "missionfiles/journal.h"
#include "missionfiles/metaread.h"
#include "missionfiles/metawrite.h"
#include "shell/filecmds.h"
#include "shell/mainwin.h"
#include "shell/tools.h"

namespace {

namespace fs = std::filesystem;

// What the shell knows of one page beside the page itself.
struct PAGE_WATCH {
  std::string path;          // the file the stamp belongs to
  JOURNAL_STAMP stamp;       // that file as it was opened or last saved
  int64_t stamped_at = 0;    // when (seconds since the epoch)
  bool recorded = false;     // a record was handed to the journal and not removed since
  uint64_t serial = 0;       // the page's state serial of that record
  int charmap_mark = 0;      // its char_map_modified
  std::string record_file;   // its file name
  bool disk_said = false;    // the change of the file on disk was said
};

PAGE_WATCH g_pages[MIS_PAGE_COUNT];
PLAT_WINDOW g_main = nullptr;
std::string g_off_reason;
bool g_write_failure_said = false;
bool g_backup_failure_said = false;
bool g_in_tick = false;
bool g_offering = false;

const char* Text(const char* key, const char* english) {
  return text_GetOr("Dialog Message", key, english);
}

// Said once: appended to the message log, which is shown.
void Say(const std::string& text) {
  log_Append(text.c_str());
  log_Show();
}

std::string When(int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::string Absolute(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  fs::path p = fs::absolute(path, ec);
  return ec ? path : p.lexically_normal().string();
}

void Remember(int page_index) {
  PAGE_REF page = mission_PageRef(page_index);
  if (!page) return;
  PAGE_WATCH& w = g_pages[page_index];
  w.path = page->info.file_path;
  w.stamp = journal_StampFile(w.path.c_str());
  w.stamped_at = static_cast<int64_t>(std::time(nullptr));
  w.disk_said = false;
  journal_Remove(page_index);
  w.recorded = false;
}

void SayWriteFailure() {
  std::string why;
  if (!journal_TakeFailure(&why) || g_write_failure_said) return;
  g_write_failure_said = true;
  g_off_reason = why;
  Say(fmt_String(Text("RECOVERY_WRITE_FAILED",
                      "Recovery is off: the record of unsaved work could not be written (%s). "
                      "The mission files are untouched; save often."),
                 {why}));
}

void Record(bool all_pages) {
  if (!journal_IsOpen()) return;
  for (int i = 0; i < MIS_PAGE_COUNT; ++i) {
    PAGE_REF page = mission_PageRef(i);
    if (!page || undo_IsStepOpen(*page)) continue;
    PAGE_WATCH& w = g_pages[i];
    const bool needed = undo_IsModified(*page) || page->char_map_modified;
    if (!needed) {
      if (w.recorded) journal_Remove(i);
      w.recorded = false;
      continue;
    }
    const uint64_t serial = undo_StateSerial(*page);
    const std::string file = Absolute(page->info.file_path);
    if (!all_pages && w.recorded && w.serial == serial &&
        w.charmap_mark == page->char_map_modified && w.record_file == file)
      continue;
    JOURNAL_STAMP stamp = file == Absolute(w.path) ? w.stamp : JOURNAL_STAMP{};
    journal_Submit(i, *page, file, stamp);
    w.recorded = true;
    w.serial = serial;
    w.charmap_mark = page->char_map_modified;
    w.record_file = file;
  }
}

// The page a record of page recorded_on is recovered into: that page when it holds nothing,
// else the other one; -1 when both hold work.
int FreePage(int recorded_on) {
  for (int i : {recorded_on, 1 - recorded_on}) {
    const MISSION* p = mission_Page(i);
    if (p && !undo_IsModified(*p) && !p->char_map_modified && p->item_count == 0 &&
        !p->info.file_path[0])
      return i;
  }
  return -1;
}

std::string FileName(const JOURNAL_RECORD& r) {
  return r.file.empty() ? Text("RECOVERY_UNTITLED", "an untitled mission") : r.file;
}

// The recorded mission over page_index, which holds the record's file as saved (or a new
// mission): one undo step. Then this editor's own record is written and the orphan goes.
bool Recover(PLAT_WINDOW owner, int page_index, const JOURNAL_ORPHAN& orphan) {
  PAGE_REF page = mission_PageRef(page_index);
  if (!page || !journal_IsOpen()) return false;
  // the recorded text goes through a file beside the records, which the reader reads
  const std::string text_path =
      fs::path(journal_RecordPath(page_index)).replace_extension(".restore.mis").string();
  if (!save_WriteAtomic(text_path.c_str(), orphan.record.mission)) {
    Say(fmt_String(Text("RECOVERY_CANT_RESTORE",
                        "The unsaved work on %s could not be recovered (%s); its record is kept."),
                   {FileName(orphan.record), save_ErrorText(save_LastError())}));
    return false;
  }
  mission_Recover(page, metaread_Reader(text_path.c_str(), METAREAD_LOAD_TERRAIN, nullptr, nullptr),
                  orphan.record.charmap);
  ::unlink(text_path.c_str());
  tools_LoadPlacedModels();
  if (page_index == mission_CurrentPageIndex()) file_SetTitle(page->info.file_path);
  if (owner) plat_InvalidateWindow(owner, 1);
  recovery_RecordNow();
  if (!g_write_failure_said) journal_DeleteOrphan(orphan.path);
  return true;
}

// Opens the record's file into page_index (a file that is gone gives a new page with its name),
// or makes the page new for an untitled record.
void OpenBase(PLAT_WINDOW owner, int page_index, const JOURNAL_RECORD& r) {
  g_offering = true;
  if (!r.file.empty())
    file_OpenPath(owner, page_index, r.file.c_str());
  else if (PAGE_REF page = mission_PageRef(page_index)) {
    mission_ClearAsNew(page);
    recovery_PageReplaced(page_index);
  }
  g_offering = false;
}

// Refused records are said and set aside, once each.
void SetAsideRefused(const std::vector<JOURNAL_ORPHAN>& orphans) {
  for (const JOURNAL_ORPHAN& o : orphans) {
    if (o.whole) continue;
    Say(fmt_String(Text("RECOVERY_REFUSED",
                        "A record of unsaved work was refused: %s (%s). It was set aside."),
                   {o.path, o.reason}));
    journal_SetAsideOrphan(o.path);
  }
}

std::string Describe(const JOURNAL_ORPHAN& o) {
  std::string text = FileName(o.record) + " - " + When(o.record.recorded);
  if (!o.record.file.empty() && journal_FileChanged(o.record.stamp, o.record.file.c_str()))
    text += Text("RECOVERY_LIST_CHANGED", " (the file has changed on disk)");
  return text;
}

struct LIST_STATE {
  std::vector<JOURNAL_ORPHAN> orphans;
};

void FillList(PLAT_WINDOW d, const LIST_STATE& s) {
  plat_ListClear(d, RECOVERY_ID_LIST);
  for (const JOURNAL_ORPHAN& o : s.orphans) plat_ListAdd(d, RECOVERY_ID_LIST, Describe(o).c_str());
  plat_ListSetSelection(d, RECOVERY_ID_LIST, s.orphans.empty() ? -1 : 0);
}

intptr_t ListProc(PLAT_WINDOW d, int msg, intptr_t a, intptr_t, void* user) {
  LIST_STATE& s = *static_cast<LIST_STATE*>(user);
  if (msg == PLAT_MSG_INITDIALOG) {
    plat_SetWindowText(d, Text("RECOVERY_CAPTION", "Recover unsaved work"));
    plat_SetItemText(d, RECOVERY_ID_LABEL,
                     Text("RECOVERY_LIST", "Unsaved work of editors that stopped:"));
    plat_SetItemText(d, RECOVERY_ID_RECOVER, Text("RECOVERY_RECOVER", "&Recover"));
    plat_SetItemText(d, RECOVERY_ID_DISCARD, Text("RECOVERY_DISCARD", "&Discard"));
    plat_SetItemText(d, PLAT_ID_CANCEL, Text("RECOVERY_CLOSE", "Close"));
    FillList(d, s);
    return 1;
  }
  if (msg != PLAT_MSG_COMMAND) return 0;
  const int id = static_cast<int>(a);
  if (id == PLAT_ID_CANCEL) {
    plat_EndDialog(d, 0);
    return 1;
  }
  if (id != RECOVERY_ID_RECOVER && id != RECOVERY_ID_DISCARD) return 0;
  const int at = plat_ListSelection(d, RECOVERY_ID_LIST);
  if (at < 0 || at >= static_cast<int>(s.orphans.size())) return 1;
  const JOURNAL_ORPHAN o = s.orphans[at];
  if (id == RECOVERY_ID_RECOVER) {
    const int page = FreePage(o.record.page);
    if (page < 0) {
      plat_MessageBox(d,
                      Text("RECOVERY_NO_PAGE",
                           "Both pages hold work: save or clear one to recover this record."),
                      Text("RECOVERY_CAPTION", "Recover unsaved work"),
                      PLAT_MB_OK | PLAT_MB_ICONWARNING);
      return 1;
    }
    OpenBase(plat_MainWindow(), page, o.record);
    if (!Recover(plat_MainWindow(), page, o)) return 1;
  } else {
    journal_DeleteOrphan(o.path);
  }
  s.orphans.erase(s.orphans.begin() + at);
  if (s.orphans.empty())
    plat_EndDialog(d, 1);
  else
    FillList(d, s);
  return 1;
}

}  // namespace

// ==== the journal ====

void recovery_Start(PLAT_WINDOW main) {
  g_main = main;
  for (PAGE_WATCH& w : g_pages) w = PAGE_WATCH{};
  g_off_reason.clear();
  g_write_failure_said = g_backup_failure_said = false;
  std::string why;
  if (!journal_Open(&why)) {
    g_off_reason = why;
    Say(fmt_String(Text("RECOVERY_OFF",
                        "Recovery is off: %s. Unsaved work is not recorded; save often."),
                   {why}));
  }
  plat_SetTimer(main, RECOVERY_TIMER, RECOVERY_PERIOD_MS);
}

void recovery_Stop() {
  if (g_main) plat_KillTimer(g_main, RECOVERY_TIMER);
  g_main = nullptr;
  journal_Close(true);
}

void recovery_OnTimer() {
  if (g_in_tick) return;
  g_in_tick = true;
  Record(false);
  SayWriteFailure();
  if (!shell_IsBusy() && !tools_IsBusy()) recovery_CheckFiles(g_main);
  g_in_tick = false;
}

void recovery_RecordNow() {
  Record(false);
  journal_Wait();
  SayWriteFailure();
}

const std::string& recovery_OffReason() { return g_off_reason; }

// ==== the pages' files ====

void recovery_PageReplaced(int page_index) { Remember(page_index); }
void recovery_PageSaved(int page_index) { Remember(page_index); }

bool recovery_ConfirmOverwrite(PLAT_WINDOW owner, int page_index) {
  const MISSION* page = mission_Page(page_index);
  if (!page || page_index < 0 || page_index >= MIS_PAGE_COUNT) return true;
  const PAGE_WATCH& w = g_pages[page_index];
  const std::string path = page->info.file_path;
  if (path.empty() || Absolute(path) != Absolute(w.path) || !w.stamp.exists) return true;
  if (!journal_FileExists(path.c_str()) || !journal_FileChanged(w.stamp, path.c_str())) return true;
  std::string text = fmt_String(
      Text("DISK_OVERWRITE?", "The file %s has changed on disk since %s; overwrite?"),
      {path, When(w.stamped_at)});
  return plat_MessageBox(owner, text.c_str(), text_Get("Dialog Message", "WARNING"),
                         PLAT_MB_YESNO | PLAT_MB_ICONWARNING) == PLAT_IDYES;
}

void recovery_CheckFiles(PLAT_WINDOW owner) {
  for (int i = 0; i < MIS_PAGE_COUNT; ++i) {
    PAGE_REF page = mission_PageRef(i);
    PAGE_WATCH& w = g_pages[i];
    if (!page || w.disk_said || !w.stamp.exists || w.path != page->info.file_path) continue;
    if (!journal_FileChanged(w.stamp, w.path.c_str())) continue;
    w.disk_said = true;
    const std::string path = w.path;
    if (!journal_FileExists(path.c_str())) {
      std::string text = fmt_String(
          Text("DISK_REMOVED",
               "The file %s was removed from the disk. The page keeps the mission; Save writes "
               "the file again."),
          {path});
      plat_MessageBox(owner, text.c_str(), text_Get("Dialog Message", "WARNING"),
                      PLAT_MB_OK | PLAT_MB_ICONWARNING);
      continue;
    }
    std::string text =
        undo_IsModified(*page)
            ? fmt_String(Text("DISK_CHANGED_UNSAVED?",
                              "The file %s has changed on disk. Reload it? The unsaved changes on "
                              "this page would be lost."),
                         {path})
            : fmt_String(Text("DISK_CHANGED?", "The file %s has changed on disk. Reload it?"),
                         {path});
    if (plat_MessageBox(owner, text.c_str(), text_Get("Dialog Message", "WARNING"),
                        PLAT_MB_YESNO | PLAT_MB_ICONQUESTION) == PLAT_IDYES &&
        file_OpenPath(owner, i, path.c_str()))
      tools_Reset();
  }
}

// ==== getting work back ====

bool recovery_OfferForFile(PLAT_WINDOW owner, int page_index) {
  const MISSION* page = mission_Page(page_index);
  if (g_offering || !page || !page->info.file_path[0] || !journal_IsOpen()) return false;
  const std::string file = Absolute(page->info.file_path);
  std::vector<JOURNAL_ORPHAN> orphans = journal_FindOrphans();
  SetAsideRefused(orphans);
  bool recovered = false;
  for (const JOURNAL_ORPHAN& o : orphans) {
    if (!o.whole || o.record.file != file) continue;
    if (recovered) {  // an older record of the same file: the newer one was taken
      journal_DeleteOrphan(o.path);
      continue;
    }
    std::string changed =
        journal_FileChanged(o.record.stamp, file.c_str())
            ? Text("RECOVERY_FILE_CHANGED", " The file has changed on disk since it was opened.")
            : "";
    std::string text = fmt_String(
        Text("RECOVERY_ASK?",
             "Unsaved work on %s was recorded at %s by an editor that stopped.%s\n\nRecover it? "
             "Yes recovers it (Undo takes the page back to the file); No discards the record."),
        {FileName(o.record), When(o.record.recorded), changed});
    const int answer = plat_MessageBox(owner, text.c_str(),
                                       Text("RECOVERY_CAPTION", "Recover unsaved work"),
                                       PLAT_MB_YESNO | PLAT_MB_ICONQUESTION);
    if (answer == PLAT_IDYES)
      recovered = Recover(owner, page_index, o);
    else
      journal_DeleteOrphan(o.path);
  }
  journal_ReleaseOrphans();
  return recovered;
}

void recovery_OfferAll(PLAT_WINDOW owner) {
  if (!journal_IsOpen()) return;
  LIST_STATE s;
  std::vector<JOURNAL_ORPHAN> all = journal_FindOrphans();
  SetAsideRefused(all);
  for (JOURNAL_ORPHAN& o : all)
    if (o.whole) s.orphans.push_back(std::move(o));
  if (!s.orphans.empty()) plat_DialogBox(owner, "RECOVERY", ListProc, &s);
  journal_ReleaseOrphans();
}

// ==== backups ====

namespace {

// The name this editor's untitled backups carry: its journal session, else its process.
std::string OwnSession() {
  const std::string& session = journal_Session();
  return session.empty() ? std::to_string(::getpid()) : session;
}

// The session an untitled backup's name carries ("page<n>-<session>.<g>.mis"), or "".
std::string UntitledSession(const std::string& name) {
  const std::string prefix = "page";
  if (name.rfind(prefix, 0) != 0) return "";
  const size_t dash = name.find('-', prefix.size());
  const size_t dot = name.find('.', dash == std::string::npos ? name.size() : dash);
  if (dash == std::string::npos || dot == std::string::npos || dot == dash + 1) return "";
  return name.substr(dash + 1, dot - dash - 1);
}

// Removes from folder (the untitled pages' backups) those of all but the
// RECOVERY_UNTITLED_SESSIONS sessions that backed up last; own (this editor's session) always
// stays. What cannot be read or removed stays as it is.
void PruneUntitledBackups(const fs::path& folder, const std::string& own) {
  struct SESSION {
    fs::file_time_type newest;
    std::vector<fs::path> files;
  };
  std::map<std::string, SESSION> sessions;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string session = UntitledSession(it->path().filename().string());
    std::error_code tec;
    if (session.empty() || session == own || !it->is_regular_file(tec)) continue;
    const fs::file_time_type when = it->last_write_time(tec);
    if (tec) continue;
    SESSION& s = sessions[session];
    if (s.files.empty() || when > s.newest) s.newest = when;
    s.files.push_back(it->path());
  }
  std::vector<const SESSION*> order;
  for (const auto& [name, s] : sessions) order.push_back(&s);
  std::sort(order.begin(), order.end(),
            [](const SESSION* a, const SESSION* b) { return a->newest > b->newest; });
  for (size_t i = RECOVERY_UNTITLED_SESSIONS - 1; i < order.size(); ++i)
    for (const fs::path& f : order[i]->files) fs::remove(f, ec);
}

}  // namespace

std::string recovery_BackupPath(int page_index, int generation) {
  const MISSION* page = mission_Page(page_index);
  const std::string folder = journal_StateFolder("backups");
  if (!page || folder.empty()) return "";
  std::string name;
  const std::string file = Absolute(page->info.file_path);
  if (!file.empty()) {
    const fs::path p(file);
    const std::string where = p.parent_path().string();
    const uint64_t h = journal_Hash(std::span<const uint8_t>(
        reinterpret_cast<const uint8_t*>(where.data()), where.size()));
    char tag[9];
    fmt_Format(tag, "%08x", {static_cast<unsigned>(h & 0xFFFFFFFFu)});
    name = p.stem().string() + "-" + tag;
  } else {
    name = "untitled/page" + std::to_string(page_index + 1) + "-" + OwnSession();
  }
  return folder + "/" + name + "." + std::to_string(generation) + ".mis";
}

void recovery_Backup() {
  for (int i = 0; i < MIS_PAGE_COUNT; ++i) {
    PAGE_REF page = mission_PageRef(i);
    if (!page || page->item_count <= 0 || !undo_ChangedSinceBackup(*page)) continue;
    int error = 0;
    const std::string newest = recovery_BackupPath(i, 1);
    bool ok = !newest.empty() && journal_MakeFolder(fs::path(newest).parent_path(), &error);
    if (ok) {
      for (int g = RECOVERY_BACKUP_GENERATIONS - 1; g >= 1; --g)
        ::rename(recovery_BackupPath(i, g).c_str(), recovery_BackupPath(i, g + 1).c_str());
      ok = mission_WriteText(*page, newest.c_str());
      if (!ok) error = save_LastError();
    }
    if (ok) {
      undo_MarkBackedUp(page);
      if (Absolute(page->info.file_path).empty())
        PruneUntitledBackups(fs::path(newest).parent_path(), OwnSession());
      continue;
    }
    if (g_backup_failure_said) continue;
    g_backup_failure_said = true;
    Say(fmt_String(Text("BACKUP_FAILED", "The backup of page %d could not be written to %s (%s)."),
                   {i + 1, newest.empty() ? std::string("?") : newest,
                    save_ErrorText(error ? error : ENOENT)}));
  }
}
