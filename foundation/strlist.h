// strlist.h -- directory listings sorted by name. Every list head and entry is its own tagged
// block (mem.h), owned by its list.
#pragma once

#include <cstdint>
#include <span>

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

struct DIR_LIST_ENTRY;

struct DIR_LIST {
  DIR_LIST_ENTRY* first;
  DIR_LIST_ENTRY* last;
  int count;
};

struct DIR_LIST_ENTRY {
  DIR_LIST_ENTRY* prev;
  DIR_LIST_ENTRY* next;
  DIR_LIST* list;
  char* name;  // stored at the end of the same block
  uint32_t size;
  DIR_TIME created;
  DIR_TIME accessed;
  DIR_TIME written;
  uint32_t attributes;
};

// Every disk file matching pattern (a directory part with '\' or '/' separators, then a file
// name pattern of name_Match), sorted; none when nothing matches or memory runs out.
DIR_LIST* dirlist_Create(const char* pattern, int flags);
void dirlist_Free(DIR_LIST* list);           // every entry first to last, then the head
void dirlist_Remove(DIR_LIST_ENTRY* entry);  // unlink, lower the count, free
