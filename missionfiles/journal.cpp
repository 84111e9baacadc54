// journal.cpp -- the recovery journal.
//
// A record file is "<session>-p<page>.rec" in the recovery folder, where the session is this
// editor's "<pid>-<8 hex digits>"; the editor holds an exclusive flock on "<session>.lock" for
// its whole life. Another editor that can take that lock knows the session has ended (a crash,
// a kill, a power cut: the kernel drops the lock with the process), so its records are orphans.
//
// The record's first line is "missioned recovery <version> <length> <checksum>": the length and
// the FNV-1a checksum of everything after that line. A record cut short, grown or with one byte
// changed is refused whole. Records are written through the safe writer (a temporary file, fsync,
// rename, fsync of the folder), so after a power cut the folder holds the previous record or the
// new one; the checksum also refuses what a disk or a person damaged.
//
// The writer thread: journal_Submit copies the page's document into a pending snapshot under the
// mutex (about a millisecond for 5,000 items); the thread swaps it with its working snapshot, then
// formats the metafile text and writes the record outside the lock. A page has one pending
// snapshot, so a newer one replaces an older one not yet written.
#include "missionfiles/journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>

#include "foundation/savefile.h"
#include "gamedata/terrain.h"
#include "missionfiles/metawrite.h"

namespace {

namespace fs = std::filesystem;

// ==== encoding ====

void PutNumberLine(std::string& out, std::string_view key, int64_t v) {
  out += key;
  out += ' ';
  out += std::to_string(v);
  out += '\n';
}

void PutBytes(std::string& out, std::string_view key, std::string_view bytes) {
  PutNumberLine(out, key, static_cast<int64_t>(bytes.size()));
  out += bytes;
  out += '\n';
}

std::string Hex(uint64_t v) {
  char text[17];
  auto r = std::to_chars(text, text + 16, v, 16);
  std::string s(text, r.ptr);
  return std::string(16 - s.size(), '0') + s;
}

// A cursor over a record's body; every read checks what is left.
struct READER {
  std::string_view rest;
  bool ok = true;

  std::string_view Word() {
    size_t end = rest.find_first_of(" \n");
    if (end == std::string_view::npos) {
      ok = false;
      return {};
    }
    std::string_view w = rest.substr(0, end);
    rest.remove_prefix(end);
    return w;
  }
  void Expect(char c) {
    if (rest.empty() || rest[0] != c)
      ok = false;
    else
      rest.remove_prefix(1);
  }
  template <typename T>
  T Number(int base = 10) {
    std::string_view w = Word();
    T v{};
    auto r = std::from_chars(w.data(), w.data() + w.size(), v, base);
    if (!ok || w.empty() || r.ec != std::errc() || r.ptr != w.data() + w.size()) ok = false;
    return v;
  }
  void Key(std::string_view key) {
    if (Word() != key) ok = false;
    Expect(' ');
  }
  template <typename T>
  T NumberLine(std::string_view key) {
    Key(key);
    T v = Number<T>();
    Expect('\n');
    return v;
  }
  std::string_view Bytes(std::string_view key) {
    uint64_t n = NumberLine<uint64_t>(key);
    if (!ok || n > rest.size()) {
      ok = false;
      return {};
    }
    std::string_view b = rest.substr(0, n);
    rest.remove_prefix(n);
    Expect('\n');
    return b;
  }
};

// ==== the session ====

struct SLOT {
  MISSION_RECORD pending;  // the snapshot handed over, when has_pending
  MISSION_RECORD working;  // the writer's own
  std::vector<uint8_t> pending_charmap, working_charmap;
  std::string file;
  JOURNAL_STAMP stamp;
  bool has_pending = false;
  bool remove = false;
};

struct JOURNAL {
  bool open = false;
  std::string folder;
  std::string session;
  int lock_fd = -1;
  std::map<std::string, int> adopted;  // orphan sessions whose locks this editor holds

  std::mutex mutex;
  std::condition_variable wake;  // work for the writer, or the end
  std::condition_variable idle;  // the writer has nothing left
  std::thread writer;
  bool stopping = false;
  bool busy = false;
  SLOT slots[MIS_PAGE_COUNT];
  int failure = 0;
  int inject = 0;

  // A program that ends without journal_Close (its main loop ended otherwise than by the main
  // window's close) stops the writer as it leaves, its queued work done; the records stay for
  // the next editor, as after any end that is not a normal quit.
  ~JOURNAL() {
    if (!writer.joinable()) return;
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    writer.join();
  }
};

JOURNAL& State() {
  static JOURNAL j;
  return j;
}

std::string RecordName(const std::string& session, int page) {
  return session + "-p" + std::to_string(page) + JOURNAL_RECORD_EXT;
}

// The session of a record file name "<session>-p<page>.rec", or "" for any other name.
std::string SessionOf(const std::string& name) {
  const std::string ext = JOURNAL_RECORD_EXT;
  if (name.size() < ext.size() + 3 || name.compare(name.size() - ext.size(), ext.size(), ext))
    return "";
  size_t p = name.rfind("-p");
  if (p == std::string::npos || p == 0) return "";
  return name.substr(0, p);
}

int TakeLock(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A lock file left by an editor that stopped with no record (killed before its first change)
// is removed, so they do not pile up. Only one older than a minute: a starting editor creates its
// lock file and takes the lock at once, and a lock taken in between would be on a file removed.
void RemoveStaleLock(const JOURNAL& j, const fs::directory_entry& e) {
  constexpr std::string_view ext = ".lock";
  const std::string name = e.path().filename().string();
  if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext)) return;
  const std::string session = name.substr(0, name.size() - ext.size());
  if (session == j.session) return;
  for (int i = 0; i < MIS_PAGE_COUNT; ++i)
    if (::access((j.folder + "/" + RecordName(session, i)).c_str(), F_OK) == 0) return;
  std::error_code ec;
  const auto written = e.last_write_time(ec);
  if (ec || fs::file_time_type::clock::now() - written < std::chrono::minutes(1)) return;
  const int fd = TakeLock(e.path().string());
  if (fd < 0) return;  // its editor runs
  ::unlink(e.path().c_str());
  ::close(fd);
}

void Fail(JOURNAL& j, int error) {
  if (j.failure == 0) j.failure = error ? error : EIO;
}

// Writes one record; on the writer's thread, without the mutex.
int WriteRecord(const std::string& path, int page, const MISSION& snapshot,
                const std::vector<uint8_t>& charmap, const std::string& file,
                const JOURNAL_STAMP& stamp) {
  JOURNAL_RECORD r;
  r.page = page;
  r.recorded = static_cast<int64_t>(std::time(nullptr));
  r.file = file;
  r.stamp = stamp;
  std::tm local{};
  const std::time_t now = static_cast<std::time_t>(r.recorded);
  localtime_r(&now, &local);
  r.mission = metawrite_Format(snapshot, local);
  r.charmap = charmap;
  std::string bytes = journal_Encode(r);
  SAVE_FILE save;
  if (save_Begin(save, path.c_str()) && save_Write(save, bytes.data(), bytes.size()) &&
      save_Finish(save))
    return 0;
  return save.error ? save.error : EIO;
}

void WriterLoop() {
  JOURNAL& j = State();
  std::unique_lock lock(j.mutex);
  for (;;) {
    int page = -1;
    for (int i = 0; i < MIS_PAGE_COUNT && page < 0; ++i)
      if (j.slots[i].has_pending || j.slots[i].remove) page = i;
    if (page < 0) {
      j.busy = false;
      j.idle.notify_all();
      if (j.stopping) return;
      j.wake.wait(lock);
      continue;
    }
    j.busy = true;
    SLOT& s = j.slots[page];
    const std::string path = j.folder + "/" + RecordName(j.session, page);
    if (s.remove) {
      s.remove = false;
      lock.unlock();
      ::unlink(path.c_str());
      lock.lock();
      continue;
    }
    s.has_pending = false;
    std::swap(s.pending, s.working);
    std::swap(s.pending_charmap, s.working_charmap);
    const std::string file = s.file;
    const JOURNAL_STAMP stamp = s.stamp;
    const int inject = j.inject;
    lock.unlock();
    int error =
        inject ? inject : WriteRecord(path, page, *s.working, s.working_charmap, file, stamp);
    lock.lock();
    if (error) Fail(j, error);
  }
}

}  // namespace

// ==== folders ====

std::string journal_StateFolder(const char* sub) {
  std::string base;
  const char* state = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  if (state && state[0] == '/')
    base = state;
  else if (home && home[0])
    base = std::string(home) + "/.local/state";
  else
    return "";
  return base + "/missioned/" + (sub ? sub : "");
}

bool journal_MakeFolder(const std::string& folder, int* error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!ec && fs::is_directory(folder, ec)) return true;
  if (error) *error = ec ? ec.value() : ENOTDIR;
  return false;
}

// ==== what a file looked like ====

uint64_t journal_Hash(std::span<const uint8_t> bytes, uint64_t start) {
  uint64_t h = start;
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

namespace {

bool StatFile(const char* path, JOURNAL_STAMP* stamp) {
  struct stat st;
  if (!path || !*path || ::stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  stamp->exists = true;
  stamp->size = static_cast<uint64_t>(st.st_size);
  stamp->mtime_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

uint64_t HashFile(const char* path) {
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  uint64_t h = journal_Hash({});
  uint8_t buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    h = journal_Hash(std::span<const uint8_t>(buffer, static_cast<size_t>(n)), h);
  }
  ::close(fd);
  return h;
}

}  // namespace

JOURNAL_STAMP journal_StampFile(const char* path) {
  JOURNAL_STAMP s;
  if (StatFile(path, &s)) s.hash = HashFile(path);
  return s;
}

bool journal_FileExists(const char* path) {
  JOURNAL_STAMP s;
  return StatFile(path, &s);
}

bool journal_FileChanged(const JOURNAL_STAMP& was, const char* path) {
  JOURNAL_STAMP now;
  if (!StatFile(path, &now)) return was.exists;
  if (!was.exists) return true;
  if (now.size != was.size) return true;
  if (now.mtime_ns == was.mtime_ns) return false;
  return HashFile(path) != was.hash;
}

// ==== records ====

std::string journal_Encode(const JOURNAL_RECORD& r) {
  std::string body;
  PutNumberLine(body, "page", r.page);
  PutNumberLine(body, "recorded", r.recorded);
  PutBytes(body, "file", r.file);
  body += "stamp " + std::to_string(r.stamp.exists ? 1 : 0) + " " + std::to_string(r.stamp.size) +
          " " + std::to_string(r.stamp.mtime_ns) + " " + Hex(r.stamp.hash) + "\n";
  PutBytes(body, "mission", r.mission);
  PutBytes(body, "charmap",
           std::string_view(reinterpret_cast<const char*>(r.charmap.data()), r.charmap.size()));
  body += "end\n";
  const uint64_t sum =
      journal_Hash(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(body.data()),
                                            body.size()));
  return std::string(JOURNAL_MAGIC) + " " + std::to_string(JOURNAL_VERSION) + " " +
         std::to_string(body.size()) + " " + Hex(sum) + "\n" + body;
}

bool journal_Decode(std::string_view bytes, JOURNAL_RECORD* record, std::string* reason) {
  auto refuse = [&](const char* why) {
    if (reason) *reason = why;
    return false;
  };
  const std::string_view magic = JOURNAL_MAGIC;
  if (bytes.substr(0, magic.size()) != magic || bytes.size() <= magic.size() ||
      bytes[magic.size()] != ' ')
    return refuse("it is not a recovery record");
  size_t eol = bytes.find('\n');
  if (eol == std::string_view::npos) return refuse("it is cut short");
  READER head{bytes.substr(magic.size() + 1, eol - magic.size())};
  const int version = head.Number<int>();
  head.Expect(' ');
  const uint64_t length = head.Number<uint64_t>();
  head.Expect(' ');
  const uint64_t sum = head.Number<uint64_t>(16);
  head.Expect('\n');
  if (!head.ok || !head.rest.empty()) return refuse("its header is damaged");
  if (version != JOURNAL_VERSION) return refuse("it was written by another version");
  std::string_view body = bytes.substr(eol + 1);
  if (body.size() < length) return refuse("it is cut short");
  if (body.size() > length) return refuse("it has bytes beyond its end");
  if (journal_Hash(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(body.data()),
                                            body.size())) != sum)
    return refuse("its checksum does not match (it is damaged)");
  READER in{body};
  JOURNAL_RECORD r;
  r.page = in.NumberLine<int>("page");
  r.recorded = in.NumberLine<int64_t>("recorded");
  r.file = std::string(in.Bytes("file"));
  in.Key("stamp");
  r.stamp.exists = in.Number<int>() != 0;
  in.Expect(' ');
  r.stamp.size = in.Number<uint64_t>();
  in.Expect(' ');
  r.stamp.mtime_ns = in.Number<int64_t>();
  in.Expect(' ');
  r.stamp.hash = in.Number<uint64_t>(16);
  in.Expect('\n');
  r.mission = std::string(in.Bytes("mission"));
  std::string_view map = in.Bytes("charmap");
  r.charmap.assign(map.begin(), map.end());
  if (in.Word() != "end") in.ok = false;
  in.Expect('\n');
  if (!in.ok || !in.rest.empty() || r.page < 0 || r.page >= MIS_PAGE_COUNT ||
      (!r.charmap.empty() && r.charmap.size() != static_cast<size_t>(TERRAIN_CELLS)))
    return refuse("its fields are damaged");
  if (record) *record = std::move(r);
  return true;
}

bool journal_ReadRecord(const std::string& path, JOURNAL_RECORD* record, std::string* reason) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec || size > JOURNAL_MAX_RECORD) {
    if (reason) *reason = ec ? ec.message() : "it is far too large to be a record";
    return false;
  }
  std::string bytes(static_cast<size_t>(size), '\0');
  std::FILE* f = std::fopen(path.c_str(), "rb");
  const bool read = f && std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (f) std::fclose(f);
  if (!read) {
    if (reason) *reason = "it cannot be read";
    return false;
  }
  return journal_Decode(bytes, record, reason);
}

// ==== this editor's session ====

bool journal_Open(std::string* reason) {
  JOURNAL& j = State();
  if (j.open) return true;
  const std::string folder = journal_StateFolder("recovery");
  if (folder.empty()) {
    if (reason) *reason = "neither XDG_STATE_HOME nor HOME names a folder";
    return false;
  }
  int error = 0;
  if (!journal_MakeFolder(folder, &error)) {
    if (reason) *reason = folder + ": " + save_ErrorText(error);
    return false;
  }
  std::mt19937 random(std::random_device{}());
  const std::string session = std::to_string(::getpid()) + "-" + Hex(random()).substr(8);
  const std::string lock = folder + "/" + session + ".lock";
  int fd = TakeLock(lock);
  if (fd < 0) {
    if (reason) *reason = folder + ": " + save_ErrorText(errno ? errno : EACCES);
    return false;
  }
  j.folder = folder;
  j.session = session;
  j.lock_fd = fd;
  j.stopping = false;
  j.failure = 0;
  j.open = true;
  j.writer = std::thread(WriterLoop);
  return true;
}

bool journal_IsOpen() { return State().open; }

void journal_Close(bool remove_records) {
  JOURNAL& j = State();
  if (!j.open) return;
  {
    std::lock_guard lock(j.mutex);
    j.stopping = true;
  }
  j.wake.notify_all();
  j.writer.join();
  for (int i = 0; i < MIS_PAGE_COUNT; ++i) {
    if (remove_records) ::unlink((j.folder + "/" + RecordName(j.session, i)).c_str());
    j.slots[i] = SLOT{};
  }
  journal_ReleaseOrphans();
  if (remove_records) ::unlink((j.folder + "/" + j.session + ".lock").c_str());
  ::close(j.lock_fd);
  j.lock_fd = -1;
  j.open = false;
}

const std::string& journal_Session() {
  static const std::string none;
  return State().open ? State().session : none;
}

std::string journal_RecordPath(int page_index) {
  const JOURNAL& j = State();
  return j.open ? j.folder + "/" + RecordName(j.session, page_index) : "";
}

// ==== writing ====

void journal_Submit(int page_index, const MISSION& page, const std::string& file,
                    const JOURNAL_STAMP& stamp) {
  JOURNAL& j = State();
  if (!j.open || page_index < 0 || page_index >= MIS_PAGE_COUNT) return;
  {
    std::lock_guard lock(j.mutex);
    SLOT& s = j.slots[page_index];
    if (!s.pending) s.pending = mission_NewRecord();
    if (!s.working) s.working = mission_NewRecord();
    if (!s.pending || !s.working) {
      Fail(j, ENOMEM);
      return;
    }
    mission_CopyDocument(page, s.pending);
    std::span<const uint8_t> map = terrain_CharMap(page.terrain);
    if (page.char_map_modified && page.terrain.char_map)
      s.pending_charmap.assign(map.begin(), map.end());
    else
      s.pending_charmap.clear();
    s.file = file;
    s.stamp = stamp;
    s.has_pending = true;
    s.remove = false;
  }
  j.wake.notify_all();
}

void journal_Remove(int page_index) {
  JOURNAL& j = State();
  if (!j.open || page_index < 0 || page_index >= MIS_PAGE_COUNT) return;
  {
    std::lock_guard lock(j.mutex);
    j.slots[page_index].has_pending = false;
    j.slots[page_index].remove = true;
  }
  j.wake.notify_all();
}

void journal_Wait() {
  JOURNAL& j = State();
  if (!j.open) return;
  std::unique_lock lock(j.mutex);
  j.idle.wait(lock, [&] {
    if (j.busy) return false;
    for (const SLOT& s : j.slots)
      if (s.has_pending || s.remove) return false;
    return true;
  });
}

int journal_TakeFailure(std::string* reason) {
  JOURNAL& j = State();
  std::lock_guard lock(j.mutex);
  int error = j.failure;
  j.failure = 0;
  if (error && reason) *reason = save_ErrorText(error);
  return error;
}

void journal_InjectFailure(int error) {
  JOURNAL& j = State();
  std::lock_guard lock(j.mutex);
  j.inject = error;
}

// ==== records of other editors ====

std::vector<JOURNAL_ORPHAN> journal_FindOrphans() {
  JOURNAL& j = State();
  std::vector<JOURNAL_ORPHAN> found;
  if (!j.open) return found;
  std::error_code ec;
  std::vector<std::pair<fs::file_time_type, std::string>> names;
  for (const fs::directory_entry& e : fs::directory_iterator(j.folder, ec)) {
    const std::string name = e.path().filename().string();
    RemoveStaleLock(j, e);
    const std::string session = SessionOf(name);
    if (session.empty() || session == j.session) continue;
    if (!j.adopted.count(session)) {
      int fd = TakeLock(j.folder + "/" + session + ".lock");
      if (fd < 0) continue;  // its editor runs (or another editor is offering it now)
      j.adopted[session] = fd;
    }
    std::error_code tec;
    names.emplace_back(e.last_write_time(tec), e.path().string());
  }
  std::sort(names.begin(), names.end());
  for (const auto& [time, path] : names) {
    JOURNAL_ORPHAN o;
    o.path = path;
    o.whole = journal_ReadRecord(path, &o.record, &o.reason);
    found.push_back(std::move(o));
  }
  return found;
}

void journal_DeleteOrphan(const std::string& path) {
  JOURNAL& j = State();
  ::unlink(path.c_str());
  const std::string session = SessionOf(fs::path(path).filename().string());
  auto at = j.adopted.find(session);
  if (at == j.adopted.end()) return;
  for (int i = 0; i < MIS_PAGE_COUNT; ++i)
    if (::access((j.folder + "/" + RecordName(session, i)).c_str(), F_OK) == 0) return;
  ::unlink((j.folder + "/" + session + ".lock").c_str());
  ::close(at->second);
  j.adopted.erase(at);
}

void journal_SetAsideOrphan(const std::string& path) {
  const std::string aside = path + JOURNAL_DAMAGED_EXT;
  if (::rename(path.c_str(), aside.c_str()) != 0) ::unlink(path.c_str());
  journal_DeleteOrphan(path);
}

void journal_ReleaseOrphans() {
  JOURNAL& j = State();
  for (auto& [session, fd] : j.adopted) ::close(fd);
  j.adopted.clear();
}
