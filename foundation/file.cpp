// file.cpp -- the file layer.
//
// Search order of file_Exists, file_OpenEx, file_FileSizeEx and file_LoadFileEx:
//   1. the path as a regular file on disk (relative to the current folder); when the exact
//      path is missing, backslashes are read as folder separators and each part of the path
//      is matched without regard to case, as the game's own file system would;
//   2. each mounted archive in slot order: the first entry whose name equals the whole path
//      without regard to case; the first archive holding it wins;
//   3. not found.
// Reads of an archive entry stored scrambled deliver the unscrambled bytes, as whole-file
// loads do, so a parser reading through file_Read sees the same text.
// Exactly one file is current: a disk file (opened or created) or an archive entry. Whole-file
// loads use a handle of their own and leave the current file alone.
#include "foundation/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

#include "foundation/bytes.h"
#include "foundation/format.h"
#include "foundation/mem.h"
#include "foundation/savefile.h"
#include "foundation/scramble.h"
#include "foundation/strlist.h"

namespace fs = std::filesystem;

namespace {

// The program-wide state of the layer.
struct FILE_LAYER {
  PFF_ARCHIVE* archives[FILE_MAX_ARCHIVES];  // by slot; empty slots are none
  int archive_count;
  std::FILE* current_disk;  // the current file when it is a disk file being read
  int current_slot;         // the current file's archive slot, or -1
  SAVE_FILE writing;        // the file made by file_Create while it is current
  bool current_writing;     // file_Create made the current file
  bool last_failed;
  uint32_t last_loaded_size;  // size of the last file loaded whole
};

FILE_LAYER g_layer = {{}, 0, nullptr, -1, {}, false, false, 0};

// Appends v as a little-endian 32-bit field.
void Append32(std::vector<uint8_t>& out, uint32_t v) {
  out.resize(out.size() + 4);
  bytes_PutU32(out.data() + out.size() - 4, v);
}

struct FILE_CLOSER {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FILE_PTR = std::unique_ptr<std::FILE, FILE_CLOSER>;

bool IsRegular(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// The disk path of a file, or empty when there is no such regular file.
std::string FindOnDisk(const char* path) {
  if (!path || !*path) return {};
  if (IsRegular(path)) return path;
  std::string p(path);
  std::replace(p.begin(), p.end(), '\\', '/');
  if (IsRegular(p)) return p;
  // match each part without regard to case
  fs::path wanted(p);
  fs::path found = wanted.is_absolute() ? wanted.root_path() : fs::path(".");
  for (const fs::path& part : wanted.relative_path()) {
    std::string name = part.string();
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      found /= "..";
      continue;
    }
    std::error_code ec;
    fs::path next;
    for (fs::directory_iterator it(found, ec), end; !ec && it != end; it.increment(ec)) {
      if (str_EqualNoCase(it->path().filename().string().c_str(), name.c_str())) {
        next = it->path();
        break;
      }
    }
    if (next.empty()) return {};
    found = next;
  }
  if (!IsRegular(found)) return {};
  return found.string();
}

// The archive slot and entry holding path, or false.
bool FindInArchives(const char* path, int* slot, PFF_ENTRY** entry) {
  if (!path) return false;
  for (int s = 0; s < FILE_MAX_ARCHIVES; ++s) {
    PFF_ARCHIVE* a = g_layer.archives[s];
    if (!a) continue;
    a->not_found = true;
    for (uint32_t i = 0; i < a->header.entry_count; ++i) {
      if (str_EqualNoCase(a->entries[i].name, path)) {
        a->not_found = false;
        *slot = s;
        *entry = &a->entries[i];
        return true;
      }
    }
  }
  return false;
}

void CloseCurrent() {
  if (g_layer.current_disk) std::fclose(g_layer.current_disk);
  if (g_layer.current_writing) save_Abandon(g_layer.writing);
  g_layer.current_disk = nullptr;
  g_layer.current_writing = false;
  g_layer.current_slot = -1;
}

void ReleaseArchive(PFF_ARCHIVE* a) {
  if (!a) return;
  if (a->handle) std::fclose(a->handle);
  if (a->entries) mem_FreeDirectoryMem(a->entries);
  mem_FreeDirectoryMem(a);
}

bool ReadAt(std::FILE* f, uint64_t offset, void* buffer, size_t count) {
  if (offset > static_cast<uint64_t>(INT64_MAX)) return false;
  if (fseeko(f, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
  return std::fread(buffer, 1, count, f) == count;
}

// Loads one archive entry into a "PFF LOADED FILE" block, unscrambled; none on failure.
uint8_t* LoadEntry(PFF_ARCHIVE* a, PFF_ENTRY* entry) {
  auto* block = static_cast<uint8_t*>(mem_GetMemEx(entry->size, 4, "PFF LOADED FILE"));
  if (!block) return nullptr;
  if (!ReadAt(a->handle, entry->offset, block, entry->size)) {
    mem_FreeMem(block);
    return nullptr;
  }
  if (entry->flags & PFF_FLAG_SCRAMBLED) scramble_PffEntry({block, entry->size});
  a->last_size = entry->size;
  a->not_found = false;
  g_layer.last_loaded_size = entry->size;
  return block;
}

}  // namespace

int file_ArchiveCount() { return g_layer.archive_count; }

// ==== disk files ====

std::FILE* file_OpenRegular(const char* path, uint64_t* size, int* error) {
  *size = 0;
  *error = 0;
  if (!path || !*path) {
    *error = ENOENT;
    return nullptr;
  }
  // O_NONBLOCK: opening a pipe must not wait for a writer; it is refused below in any case
  int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    *error = errno;
    return nullptr;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return nullptr;
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    *error = errno;
    ::close(fd);
    return nullptr;
  }
  *size = static_cast<uint64_t>(st.st_size);
  return f;
}

bool file_ReadText(const char* path, std::string* text, int* error) {
  text->clear();
  uint64_t size = 0;
  std::FILE* f = file_OpenRegular(path, &size, error);
  if (!f) return false;
  char buf[65536];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text->append(buf, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) *error = EIO;
  return ok;
}

// ==== mounting ====

namespace {

// The header and directory of the archive open as f (file_size bytes long); false when its
// header size is below 20, its directory or an entry's data reaches past the end of the file,
// or an entry name has no NUL in its 20 bytes.
bool ReadDirectory(std::FILE* f, uint64_t file_size, PFF_HEADER* header,
                   std::vector<PFF_ENTRY>* entries) {
  uint8_t head[PFF_HEADER_SIZE];
  if (!f || !ReadAt(f, 0, head, sizeof head)) return false;
  *header = {bytes_GetU32(head), bytes_GetU32(head + 4), bytes_GetU32(head + 8),
             bytes_GetU32(head + 12), bytes_GetU32(head + 16)};
  if (header->header_size < PFF_HEADER_SIZE ||
      static_cast<uint64_t>(header->directory_offset) +
              static_cast<uint64_t>(header->entry_count) * PFF_ENTRY_SIZE >
          file_size)
    return false;
  std::vector<uint8_t> raw(static_cast<size_t>(header->entry_count) * PFF_ENTRY_SIZE);
  if (!ReadAt(f, header->directory_offset, raw.data(), raw.size())) return false;
  entries->assign(header->entry_count, PFF_ENTRY{});
  for (uint32_t i = 0; i < header->entry_count; ++i) {
    const uint8_t* r = raw.data() + static_cast<size_t>(i) * PFF_ENTRY_SIZE;
    PFF_ENTRY& e = (*entries)[i];
    e.flags = bytes_GetU32(r);
    e.offset = bytes_GetU32(r + 4);
    e.size = bytes_GetU32(r + 8);
    e.unknown_12 = bytes_GetU32(r + 12);
    std::memcpy(e.name, r + 16, PFF_NAME_SIZE);
    if (!std::memchr(e.name, 0, PFF_NAME_SIZE) ||
        static_cast<uint64_t>(e.offset) + e.size > file_size)
      return false;
  }
  return true;
}

}  // namespace

PFF_ARCHIVE* file_Mount(const char* path) {
  if (!path) return nullptr;
  int slot = -1;
  for (int s = 0; s < FILE_MAX_ARCHIVES; ++s) {
    if (!g_layer.archives[s]) {
      slot = s;
      break;
    }
  }
  if (slot < 0) return nullptr;
  if (!mem_PoolReady(MEM_POOL_DIRECTORY) && mem_InitDirectoryPool() != 0) return nullptr;

  void* record = mem_GetDirectoryMem(sizeof(PFF_ARCHIVE), "PFF STRUCT");
  if (!record) return nullptr;
  auto* a = new (record) PFF_ARCHIVE{};
  str_Copy(a->path, path);
  uint64_t file_size = 0;
  int error = 0;
  a->handle = file_OpenRegular(path, &file_size, &error);
  std::vector<PFF_ENTRY> entries;
  bool ok = ReadDirectory(a->handle, file_size, &a->header, &entries);
  if (ok) {
    a->entries = static_cast<PFF_ENTRY*>(mem_GetDirectoryMem(
        sizeof(PFF_ENTRY) * std::max<uint32_t>(a->header.entry_count, 1), "PFF HEADERS"));
    ok = a->entries != nullptr;
  }
  if (!ok) {
    ReleaseArchive(a);
    return nullptr;
  }
  std::copy(entries.begin(), entries.end(), a->entries);
  g_layer.archives[slot] = a;
  g_layer.archive_count++;
  return a;
}

bool file_ReadArchiveDirectory(const char* path, std::vector<PFF_ENTRY>* entries) {
  if (!path || !entries) return false;
  uint64_t file_size = 0;
  int error = 0;
  std::FILE* f = file_OpenRegular(path, &file_size, &error);
  PFF_HEADER header{};
  bool ok = ReadDirectory(f, file_size, &header, entries);
  if (f) std::fclose(f);
  if (!ok) entries->clear();
  return ok;
}

int file_MountArchives(const char* first, const char* second, const char* third) {
  file_UnmountAll();
  int n = 0;
  for (const char* name : {first, second, third}) {
    if (name && file_Mount(name)) ++n;
  }
  return n;
}

void file_UnmountAll() {
  CloseCurrent();
  for (PFF_ARCHIVE*& a : g_layer.archives) {
    ReleaseArchive(a);
    a = nullptr;
  }
  g_layer.archive_count = 0;
}

std::span<const PFF_ENTRY> file_ArchiveDirectory(int slot) {
  if (slot < 0 || slot >= FILE_MAX_ARCHIVES || !g_layer.archives[slot]) return {};
  const PFF_ARCHIVE* a = g_layer.archives[slot];
  return {a->entries, a->header.entry_count};
}

// ==== finding and reading ====

bool file_Exists(const char* path) {
  int slot;
  PFF_ENTRY* entry;
  return !FindOnDisk(path).empty() || FindInArchives(path, &slot, &entry);
}

int file_OpenEx(const char* path) {
  CloseCurrent();
  std::string disk = FindOnDisk(path);
  if (!disk.empty()) {
    uint64_t size = 0;
    int error = 0;
    g_layer.current_disk = file_OpenRegular(disk.c_str(), &size, &error);
    g_layer.last_failed = g_layer.current_disk == nullptr;
    return g_layer.current_disk ? 0 : -1;
  }
  int slot;
  PFF_ENTRY* entry;
  if (!FindInArchives(path, &slot, &entry)) return -1;
  PFF_ARCHIVE* a = g_layer.archives[slot];
  a->current_entry = entry;
  a->position = 0;
  if (fseeko(a->handle, entry->offset, SEEK_SET) != 0) return -1;
  g_layer.current_slot = slot;
  return 0;
}

int file_Read(void* buffer, int count) {
  if (!buffer || count < 0) return -1;
  if (g_layer.current_disk) {
    size_t n = std::fread(buffer, 1, static_cast<size_t>(count), g_layer.current_disk);
    g_layer.last_failed = n != static_cast<size_t>(count);
    return static_cast<int>(n);
  }
  if (g_layer.current_slot < 0) return -1;
  PFF_ARCHIVE* a = g_layer.archives[g_layer.current_slot];
  if (!a || !a->current_entry) return -1;
  uint64_t at = static_cast<uint64_t>(a->current_entry->offset) + a->position;
  if (fseeko(a->handle, static_cast<off_t>(at), SEEK_SET) != 0) return -1;
  size_t n = std::fread(buffer, 1, static_cast<size_t>(count), a->handle);
  if (a->current_entry->flags & PFF_FLAG_SCRAMBLED) {
    // deliver the same bytes a whole-file load gives: the key of byte p is the start key
    // rotated p + 1 times; bytes past the entry's end belong to other data and stay as read
    auto* bytes = static_cast<uint8_t*>(buffer);
    for (size_t i = 0; i < n; ++i) {
      uint64_t p = uint64_t{a->position} + i;
      if (p >= a->current_entry->size) break;
      uint32_t key =
          std::rotl(SCRAMBLE_PFF_KEY, static_cast<int>((SCRAMBLE_PFF_ROTATE * (p + 1)) % 32));
      bytes[i] ^= static_cast<uint8_t>(key);
    }
  }
  a->position += static_cast<uint32_t>(n);
  return static_cast<int>(n);
}

int file_Seek(long offset, int origin) {
  if (g_layer.current_disk) {
    int whence = origin == FILE_SEEK_CUR ? SEEK_CUR : origin == FILE_SEEK_END ? SEEK_END : SEEK_SET;
    int r = fseeko(g_layer.current_disk, offset, whence);
    g_layer.last_failed = r != 0;
    return r == 0 ? 0 : -1;
  }
  if (g_layer.current_slot < 0) return -1;
  PFF_ARCHIVE* a = g_layer.archives[g_layer.current_slot];
  if (!a || !a->current_entry) return -1;
  int64_t from = origin == FILE_SEEK_CUR   ? a->position
                 : origin == FILE_SEEK_END ? a->current_entry->size
                                           : 0;
  int64_t to = from + offset;
  if (to < 0 || to > UINT32_MAX) return -1;
  a->position = static_cast<uint32_t>(to);
  return 0;
}

long file_Tell() {
  if (g_layer.current_disk) return static_cast<long>(ftello(g_layer.current_disk));
  if (g_layer.current_slot < 0) return -1;
  PFF_ARCHIVE* a = g_layer.archives[g_layer.current_slot];
  if (!a || !a->current_entry) return -1;
  return static_cast<long>(a->position);
}

void file_Close() {
  if (g_layer.current_writing) {
    file_Finish();
    return;
  }
  if (g_layer.current_disk) {
    std::fclose(g_layer.current_disk);
    g_layer.current_disk = nullptr;
  }
  g_layer.current_slot = -1;
}

long file_FileSizeEx(const char* path) {
  std::string disk = FindOnDisk(path);
  if (!disk.empty()) {
    std::error_code ec;
    auto size = fs::file_size(disk, ec);
    return ec ? -1 : static_cast<long>(size);
  }
  int slot;
  PFF_ENTRY* entry;
  if (!FindInArchives(path, &slot, &entry)) return -1;
  g_layer.archives[slot]->last_size = entry->size;
  return static_cast<long>(entry->size);
}

uint8_t* file_LoadFileEx(const char* path) {
  std::string disk = FindOnDisk(path);
  if (!disk.empty()) {
    uint64_t size = 0;
    int error = 0;
    FILE_PTR f(file_OpenRegular(disk.c_str(), &size, &error));
    if (!f || size > UINT32_MAX) return nullptr;
    auto* block = static_cast<uint8_t*>(mem_GetMemEx(static_cast<size_t>(size), 4, "LOADED FILE"));
    if (!block) return nullptr;
    if (!ReadAt(f.get(), 0, block, static_cast<size_t>(size))) {
      mem_FreeMem(block);
      g_layer.last_failed = true;
      return nullptr;
    }
    g_layer.last_loaded_size = static_cast<uint32_t>(size);
    return block;
  }
  int slot;
  PFF_ENTRY* entry;
  if (!FindInArchives(path, &slot, &entry)) return nullptr;
  return LoadEntry(g_layer.archives[slot], entry);
}

uint8_t* file_LoadArchiveEntry(int slot, const char* name) {
  if (slot < 0 || slot >= FILE_MAX_ARCHIVES || !g_layer.archives[slot] || !name) return nullptr;
  PFF_ARCHIVE* a = g_layer.archives[slot];
  for (uint32_t i = 0; i < a->header.entry_count; ++i) {
    if (str_EqualNoCase(a->entries[i].name, name)) return LoadEntry(a, &a->entries[i]);
  }
  a->not_found = true;
  return nullptr;
}

uint32_t file_LastLoadedSize() { return g_layer.last_loaded_size; }

// ==== writing ====

int file_Create(const char* path) {
  CloseCurrent();
  g_layer.last_failed = !save_Begin(g_layer.writing, path);
  if (g_layer.last_failed) {
    save_Abandon(g_layer.writing);
    return -1;
  }
  g_layer.current_writing = true;
  return 0;
}

int file_Write(const void* buffer, int count) {
  if (!g_layer.current_writing || !buffer || count < 0) return -1;
  g_layer.last_failed = !save_Write(g_layer.writing, buffer, static_cast<size_t>(count));
  return g_layer.last_failed ? -1 : count;
}

int file_Finish() {
  if (!g_layer.current_writing) return -1;
  g_layer.current_writing = false;
  g_layer.last_failed = !save_Finish(g_layer.writing);
  return g_layer.last_failed ? -1 : 0;
}

// ==== archive writer ====

std::vector<uint8_t> file_BuildArchive(std::span<const PFF_SOURCE_ENTRY> entries) {
  std::vector<uint8_t> out(PFF_HEADER_SIZE, 0);
  std::vector<uint32_t> offsets;
  for (const PFF_SOURCE_ENTRY& e : entries) {
    offsets.push_back(static_cast<uint32_t>(out.size()));
    size_t at = out.size();
    out.insert(out.end(), e.data.begin(), e.data.end());
    if (e.scrambled) scramble_PffEntry(std::span<uint8_t>(out).subspan(at, e.data.size()));
  }
  uint32_t directory = static_cast<uint32_t>(out.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    const PFF_SOURCE_ENTRY& e = entries[i];
    Append32(out, e.scrambled ? PFF_FLAG_SCRAMBLED : 0);
    Append32(out, offsets[i]);
    Append32(out, static_cast<uint32_t>(e.data.size()));
    Append32(out, 0);
    char name[PFF_NAME_SIZE] = {};
    str_Copy(name, e.name);
    out.insert(out.end(), name, name + PFF_NAME_SIZE);
  }
  std::vector<uint8_t> head;
  Append32(head, PFF_HEADER_SIZE);
  Append32(head, 0);
  Append32(head, static_cast<uint32_t>(entries.size()));
  Append32(head, 0);
  Append32(head, directory);
  std::copy(head.begin(), head.end(), out.begin());
  return out;
}

// ==== the file finder ====

namespace {

// Appends name (lowered) unless the list has it.
void AddLowered(std::vector<std::string>& names, const char* name) {
  std::string lowered(name);
  str_ToLower(lowered.data());
  if (std::find(names.begin(), names.end(), lowered) == names.end())
    names.push_back(std::move(lowered));
}

}  // namespace

std::vector<std::string> file_ListFiles(const char* pattern) {
  std::vector<std::string> names;
  if (!pattern) return names;
  // loose files first (the layer always looks on disk before the archives), then the archives
  DIR_LIST* dir = dirlist_Create(pattern, DIRLIST_SORT_NOCASE);
  for (DIR_LIST_ENTRY* e = dir ? dir->first : nullptr; e; e = e->next) AddLowered(names, e->name);
  dirlist_Free(dir);
  if (file_ArchiveCount() == 0) return names;
  for (int slot = 0; slot < FILE_MAX_ARCHIVES; ++slot)
    for (const PFF_ENTRY& e : file_ArchiveDirectory(slot))
      if (name_Match(e.name, pattern)) AddLowered(names, e.name);
  return names;
}
