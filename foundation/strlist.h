// strlist.h -- directory listings sorted by name, ordered string lists, and the file finder
// that combines the disk with the mounted archives; plus the wildcard test and small string
// helpers. Every list head and entry is its own tagged block, owned by its list.
#pragma once

#include <cstdint>
#include <span>

// ==== tagged blocks ====

// Allocates a zero-filled payload of size bytes tagged with tag (copied); none when memory runs
// out. Freed payloads are overwritten with 0xDD before release.
void* tag_Alloc(size_t size, const char* tag);
void tag_Free(void* payload);              // none is ignored
int tag_LiveCount();                       // live tagged blocks
size_t tag_LiveBytes();                    // sum of their payload sizes
const char* tag_Tag(const void* payload);  // the block's tag, or none

// ==== directory lists ====

// Seconds are universal time; all zero when the time cannot be converted.
struct DIR_TIME {
  uint8_t day;
  uint8_t month;
  uint16_t year;
  uint8_t hour;
  uint8_t minute;
  uint8_t second;
  uint8_t millisecond;  // low 8 bits
};

enum DIR_ATTRIBUTE : uint32_t {
  DIR_ATTR_ARCHIVE = 1,
  DIR_ATTR_COMPRESSED = 2,
  DIR_ATTR_DIRECTORY = 4,
  DIR_ATTR_HIDDEN = 8,
  DIR_ATTR_NORMAL = 16,
  DIR_ATTR_READONLY = 32,
  DIR_ATTR_SYSTEM = 64,
  DIR_ATTR_TEMPORARY = 128,
};

enum DIRLIST_FLAGS : int {
  DIRLIST_FULL_PATH = 0x100,    // names carry the pattern's directory part and a backslash
  DIRLIST_KEEP_PARENT = 0x200,  // keep ".."
  DIRLIST_SORT_NOCASE = 0x400,  // sort ignoring case; otherwise byte by byte
};

struct _EDIRLIST_ENTRY;

struct _EDIRLIST {
  _EDIRLIST_ENTRY* first;
  _EDIRLIST_ENTRY* last;
  int count;
};

struct _EDIRLIST_ENTRY {
  _EDIRLIST_ENTRY* prev;
  _EDIRLIST_ENTRY* next;
  _EDIRLIST* list;
  char* name;  // stored at the end of the same block
  uint32_t size;
  DIR_TIME created;
  DIR_TIME accessed;
  DIR_TIME written;
  uint32_t attributes;
};

// Every disk file matching pattern (a directory part with '\' or '/' separators, then a file
// name pattern of name_Match), sorted; none when nothing matches or memory runs out.
_EDIRLIST* dirlist_Create(const char* pattern, int flags);
void dirlist_Free(_EDIRLIST* list);           // every entry first to last, then the head
void dirlist_Remove(_EDIRLIST_ENTRY* entry);  // unlink, lower the count, free

// ==== string lists ====

struct _STRINGLIST_ENTRY;

struct _STRINGLIST {
  _STRINGLIST_ENTRY* first;
  _STRINGLIST_ENTRY* last;
  int count;
};

struct _STRINGLIST_ENTRY {
  _STRINGLIST_ENTRY* prev;
  _STRINGLIST_ENTRY* next;
  _STRINGLIST* list;
  char* name;  // stored at the end of the same block
};

_STRINGLIST* strlist_Create();  // an empty list, or none when memory runs out
// Appends a copy of text at the end; none when list or text is none or memory runs out.
_STRINGLIST_ENTRY* strlist_Append(_STRINGLIST* list, const char* text);
// The first entry equal to text ignoring case, or none.
_STRINGLIST_ENTRY* strlist_Find(const _STRINGLIST* list, const char* text);
void strlist_Clear(_STRINGLIST* list);  // remove every entry, last to first
void strlist_Free(_STRINGLIST* list);   // clear, then free the head

// Lower-case names of the files matching pattern that the file layer can open: the disk's in
// case-insensitive order, then names found only in the mounted archives in directory order.
// None when nothing matches or memory runs out; the caller frees it with strlist_Free.
_STRINGLIST* strlist_ListFiles(const char* pattern);

// ==== names and strings ====

// Wildcards: * any run (also empty), + a run of one or more, ? one character, # one digit,
// @ one letter A-Z/a-z; other characters match ignoring case. False when either is none.
bool name_Match(const char* name, const char* pattern);
// Same length and equal letters ignoring case; false when either is none.
bool str_EqualNoCase(const char* a, const char* b);
void str_ToLower(char* text);  // A-Z to a-z in place; none is ignored
// Cuts the path at its last backslash (removing it and the rest); without one it becomes "".
void path_StripFileName(char* path);
