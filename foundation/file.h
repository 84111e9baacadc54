// file.h -- the file layer: every game file is found as a loose file on disk or as an entry of
// a mounted PFF archive (disk first, then the archives in slot order), through one current file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>


// ==== PFF archive format ====

constexpr int FILE_MAX_ARCHIVES = 16;
constexpr uint32_t PFF_HEADER_SIZE = 20;
constexpr uint32_t PFF_ENTRY_SIZE = 36;
constexpr int PFF_NAME_SIZE = 20;
constexpr int FILE_PATH_SIZE = 128;

struct PFF_HEADER {
  uint32_t header_size;  // below 20: the archive is rejected
  uint32_t unknown_4;
  uint32_t entry_count;
  uint32_t unknown_12;
  uint32_t directory_offset;
};

struct PFF_ENTRY {
  uint32_t flags;  // PFF_FLAG_SCRAMBLED (scramble.h): the data is scrambled
  uint32_t offset;
  uint32_t size;
  uint32_t unknown_12;
  char name[PFF_NAME_SIZE];  // always NUL-terminated after a successful mount
};

// One mounted archive, a block "PFF STRUCT" of the directory pool; its directory is the block
// "PFF HEADERS". Kept open from mount until file_UnmountAll or exit.
struct PFF_ARCHIVE {
  std::FILE* handle;
  char path[FILE_PATH_SIZE];
  PFF_HEADER header;
  PFF_ENTRY* entries;  // header.entry_count entries
  PFF_ENTRY* current_entry;
  uint32_t position;
  uint32_t last_size;
  bool not_found;
};

// The number of mounted archives.
int file_ArchiveCount();

// ==== disk files ====

// Opens path for reading when it names a regular file, with its size taken from the open file
// in *size. A pipe or a device is opened without waiting for a writer and refused at once.
// None otherwise, with the system's reason in *error: ENOENT, EACCES, EISDIR for a folder,
// EINVAL for any other kind of file.
std::FILE* file_OpenRegular(const char* path, uint64_t* size, int* error);
// The whole of the regular file path into *text (a script, say); false with the reason in *error
// as file_OpenRegular gives it, or EIO when reading fails part-way.
bool file_ReadText(const char* path, std::string* text, int* error);

// ==== mounting ====

// Mounts an archive into the first free slot (sets up the directory pool when start-up has
// not). None when it cannot be opened, its header size is below 20, its directory or an
// entry's data reaches past the end of the file, an entry name has no NUL in its 20 bytes, no
// slot is free or the directory pool is full.
PFF_ARCHIVE* file_Mount(const char* path);
// Unmounts everything, then mounts each given name in order (third may be none). Returns the
// number mounted; a failed mount leaves no slot filled.
int file_MountArchives(const char* first, const char* second, const char* third);
// Closes and forgets every archive and the current file (tests, exit).
void file_UnmountAll();
// The directory of a mounted slot; empty for an empty or invalid slot.
std::span<const PFF_ENTRY> file_ArchiveDirectory(int slot);
// The directory of the archive at path, read without mounting it (the file layer is left as it
// is); false, entries empty, when the archive cannot be opened or would not mount.
bool file_ReadArchiveDirectory(const char* path, std::vector<PFF_ENTRY>* entries);

// ==== finding and reading ====

// Found on disk or in a mounted archive, by the search order.
bool file_Exists(const char* path);
// -1 when not found; otherwise 0 and the file becomes current (an archive entry at its start).
int file_OpenEx(const char* path);
// Reads up to count bytes of the current file; returns the number read, or -1 when there is no
// current file. Reads of an archive entry are not limited to the entry's size; the bytes of a
// scrambled entry are delivered unscrambled.
int file_Read(void* buffer, int count);

enum FILE_ORIGIN : int { FILE_SEEK_SET = 0, FILE_SEEK_CUR = 1, FILE_SEEK_END = 2 };
// Seeks the current file; for an archive entry offsets are relative to the entry (end = entry
// start + entry size). 0, or -1 when there is no current file or the seek fails.
int file_Seek(long offset, int origin);
// The read position within the current file (entry-relative for an archive), or -1.
long file_Tell();
// Closes the current file when it is a disk file; an archive stays open.
void file_Close();

// Size in bytes, or -1 when not found.
long file_FileSizeEx(const char* path);
// The whole file in a main-pool block (alignment 4) named "LOADED FILE" (disk) or
// "PFF LOADED FILE" (archive; unscrambled when flag bit 0 is set); none when not found,
// unreadable or out of pool memory. The caller frees it with mem_FreeMem. The size is
// file_LastLoadedSize().
uint8_t* file_LoadFileEx(const char* path);
uint32_t file_LastLoadedSize();
// The entry name of one mounted archive loaded whole as file_LoadFileEx loads it, without
// looking on disk or in other archives; none when the slot or the entry is missing.
uint8_t* file_LoadArchiveEntry(int slot, const char* name);

// Lower-case names of the files matching pattern that the file layer can open: the disk's in
// case-insensitive order, then names found only in the mounted archives in directory order.
// Empty when nothing matches (or pattern is none).
std::vector<std::string> file_ListFiles(const char* pattern);

// ==== writing ====

// -1 on failure; otherwise 0 and a new disk file becomes current for writing. The file is
// written as a save (savefile.h): it replaces the file at path only when file_Finish (or
// file_Close) ends it, so a failed write keeps the previous file.
int file_Create(const char* path);
// Writes to the file made by file_Create; the number written, or -1.
int file_Write(const void* buffer, int count);
// Ends the file made by file_Create: flushes it to the disk and puts it in place. 0, or -1
// when anything written failed (the previous file is kept then; the reason is in
// save_LastError).
int file_Finish();

// ==== archive writer (sample data kit, tests) ====

struct PFF_SOURCE_ENTRY {
  std::string name;           // at most 19 characters are kept
  std::vector<uint8_t> data;  // plain data
  bool scrambled;             // stored scrambled with flag bit 0
};

// The bytes of a PFF archive holding the entries in order: header, entry data, directory.
std::vector<uint8_t> file_BuildArchive(std::span<const PFF_SOURCE_ENTRY> entries);
