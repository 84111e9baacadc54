// journal.h -- the recovery journal: a record of each page's unsaved work under
// $XDG_STATE_HOME/missioned/recovery (~/.local/state/... when unset), written whole through the
// safe writer on a thread of its own (the interface thread only hands over a snapshot), read back
// whole or refused with a reason, and locked while the editor that writes it runs, so that no
// other editor offers or removes it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mission/mission.h"

// ==== settings ====

constexpr int JOURNAL_VERSION = 1;
constexpr char JOURNAL_MAGIC[] = "missioned recovery";  // the first word pair of every record
constexpr char JOURNAL_RECORD_EXT[] = ".rec";
constexpr char JOURNAL_DAMAGED_EXT[] = ".damaged";  // a refused record, kept aside for a person
constexpr uint64_t JOURNAL_MAX_RECORD = uint64_t{64} << 20;  // larger files are no record

// ==== folders ====

// $XDG_STATE_HOME/missioned/sub, or $HOME/.local/state/missioned/sub when XDG_STATE_HOME is unset
// or not absolute; "" when neither gives a folder.
std::string journal_StateFolder(const char* sub);
// Makes folder and its parents; false with the system error in *error.
bool journal_MakeFolder(const std::string& folder, int* error);

// ==== what a file looked like ====

struct JOURNAL_STAMP {
  bool exists = false;
  uint64_t size = 0;
  int64_t mtime_ns = 0;  // last change, nanoseconds since the epoch
  uint64_t hash = 0;     // journal_Hash of the bytes
};

// FNV-1a, 64 bits.
uint64_t journal_Hash(std::span<const uint8_t> bytes, uint64_t start = 14695981039346656037ull);
// The stamp of the file at path now (not existing: exists false).
JOURNAL_STAMP journal_StampFile(const char* path);
// True when path names a regular file now (a stat, the bytes unread).
bool journal_FileExists(const char* path);
// True when the file at path is no longer what was describes: removed, made, or other bytes (a
// new time over the same bytes is no change). Reads the file only when its size or time moved.
bool journal_FileChanged(const JOURNAL_STAMP& was, const char* path);

// ==== records ====

struct JOURNAL_RECORD {
  int page = 0;               // 0 or 1
  int64_t recorded = 0;       // when it was written, seconds since the epoch
  std::string file;           // the page's file, "" for an untitled page
  JOURNAL_STAMP stamp;        // the file as it was opened or last saved
  std::string mission;        // the metafile writer's text of the page
  std::vector<uint8_t> charmap;  // the painted character map (TERRAIN_CELLS cells), or empty
};

// The bytes of a record: a header line with the magic, the version, the length of the rest and
// its checksum, then the fields, each string with its length.
std::string journal_Encode(const JOURNAL_RECORD& record);
// Reads a record from bytes; false with the reason in *reason (not a record, another version,
// cut short, damaged) and *record untouched when anything is wrong.
bool journal_Decode(std::string_view bytes, JOURNAL_RECORD* record, std::string* reason);
// journal_Decode of the file at path.
bool journal_ReadRecord(const std::string& path, JOURNAL_RECORD* record, std::string* reason);

// ==== this editor's session ====

// Makes the recovery folder, takes this editor's lock there and starts the writer. false with
// the reason in *reason when the folder cannot be made or written; the journal is then off.
bool journal_Open(std::string* reason);
bool journal_IsOpen();
// Finishes the queued work and stops the writer; with remove_records this editor's records and
// its lock go too (a normal quit). Its records otherwise stay for the next editor.
void journal_Close(bool remove_records);
// This editor's session name ("<pid>-<8 hex digits>"; "" while the journal is off).
const std::string& journal_Session();
// Where page_index's record of this editor lives ("" while the journal is off).
std::string journal_RecordPath(int page_index);

// ==== writing ====

// Takes a snapshot of page (the document and, when painted, its character map) on the calling
// thread and has the writer store it as page_index's record, with the page's file and stamp.
void journal_Submit(int page_index, const MISSION& page, const std::string& file,
                    const JOURNAL_STAMP& stamp);
// Has the writer remove page_index's record (after a write queued before).
void journal_Remove(int page_index);
// Waits until the writer has done everything handed to it.
void journal_Wait();
// The first failure of the writer since the last call: 0 when none, else the system error, with
// its text in *reason.
int journal_TakeFailure(std::string* reason);
// Tests: every write from now on fails with error before touching the disk (0: writes work).
void journal_InjectFailure(int error);

// ==== records of other editors ====

struct JOURNAL_ORPHAN {
  std::string path;       // the record file
  bool whole = false;     // it was read whole; otherwise reason says why it was refused
  std::string reason;
  JOURNAL_RECORD record;  // when whole
};

// The records whose editor no longer runs, oldest first; their editors' locks are taken, so no
// other editor offers them at the same time, until journal_ReleaseOrphans or journal_Close.
// Records of running editors (this one included) are never listed. Lock files of stopped
// editors that left no record, older than a minute, are removed on the way.
std::vector<JOURNAL_ORPHAN> journal_FindOrphans();
// Removes an orphan record (recovered or discarded), with its editor's lock file once it was
// that editor's last record.
void journal_DeleteOrphan(const std::string& path);
// Moves a refused record aside (JOURNAL_DAMAGED_EXT), so it is refused once and kept for a
// person to look at.
void journal_SetAsideOrphan(const std::string& path);
// Gives back the locks journal_FindOrphans took.
void journal_ReleaseOrphans();
