// strlist.cpp -- directory lists, each head and entry a tagged block.
#include "foundation/strlist.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "foundation/format.h"
#include "foundation/mem.h"

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Bytes are compared unsigned, so those above 127 sort after ASCII. The ending NUL is the lowest
// value, which puts "ab" before "abc".
int CompareNames(const char* a, const char* b, bool nocase) {
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(nocase ? Lower(*a) : *a);
    unsigned char y = static_cast<unsigned char>(nocase ? Lower(*b) : *b);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

// A payload holding a record of type T followed by a copy of text; the record's name points at
// the copy.
template <typename T>
T* NewNamedRecord(const char* text, const char* tag) {
  size_t len = std::strlen(text);
  // One block holds the record, the text and its NUL, so a single tag_Free releases an entry
  // together with its name.
  void* p = tag_Alloc(sizeof(T) + len + 1, tag);
  if (!p) return nullptr;
  T* r = new (p) T{};
  r->name = static_cast<char*>(p) + sizeof(T);
  std::memcpy(r->name, text, len + 1);
  return r;
}

void ToDirTime(const struct timespec& ts, DIR_TIME* out) {
  *out = DIR_TIME{};
  struct tm tm;
  time_t t = ts.tv_sec;
  if (!gmtime_r(&t, &tm)) return;
  out->day = static_cast<uint8_t>(tm.tm_mday);
  // gmtime_r counts months from 0 and years from 1900, hence the two offsets.
  out->month = static_cast<uint8_t>(tm.tm_mon + 1);
  out->year = static_cast<uint16_t>(tm.tm_year + 1900);
  out->hour = static_cast<uint8_t>(tm.tm_hour);
  out->minute = static_cast<uint8_t>(tm.tm_min);
  out->second = static_cast<uint8_t>(tm.tm_sec);
  // The field holds one byte, so 999 ms is stored as 999 & 255 = 231.
  out->millisecond = static_cast<uint8_t>((ts.tv_nsec / 1000000) & 0xFF);
}

void InsertSorted(DIR_LIST* list, DIR_LIST_ENTRY* e, bool nocase) {
  e->list = list;
  // The scan stops at the first name not below the new one, so a name that compares equal goes in
  // front of the earlier one. The append branch relies on the new entry's links still being null.
  DIR_LIST_ENTRY* at = list->first;
  while (at && CompareNames(at->name, e->name, nocase) < 0) at = at->next;
  if (!at) {
    e->prev = list->last;
    if (list->last)
      list->last->next = e;
    else
      list->first = e;
    list->last = e;
  } else {
    e->next = at;
    e->prev = at->prev;
    if (at->prev)
      at->prev->next = e;
    else
      list->first = e;
    at->prev = e;
  }
  list->count++;
}

}  // namespace

// ==== directory lists ====

DIR_LIST* dirlist_Create(const char* pattern, int flags) {
  if (!pattern) return nullptr;
  std::string dir_part(pattern);
  path_StripFileName(dir_part.data());
  // The name was stripped in the character buffer, which leaves the string's own length unchanged;
  // it is cut here to match.
  dir_part.resize(std::strlen(dir_part.c_str()));
  // on this system '/' separates folders too
  std::string pat(pattern);
  size_t cut = pat.find_last_of("\\/");
  std::string name_pattern = cut == std::string::npos ? pat : pat.substr(cut + 1);
  std::string folder = cut == std::string::npos ? "." : pat.substr(0, cut);
  if (folder.empty()) folder.push_back('/');
  for (char& c : folder) {
    if (c == '\\') c = '/';
  }

  DIR* d = opendir(folder.c_str());
  if (!d) return nullptr;
  // Closes the directory on every return below, including the failure paths.
  struct CLOSER {
    DIR* d;
    ~CLOSER() { closedir(d); }
  } closer{d};

  auto* list = static_cast<DIR_LIST*>(tag_Alloc(sizeof(DIR_LIST), "_EDIRLIST"));
  if (!list) return nullptr;
  new (list) DIR_LIST{};
  const bool nocase = (flags & DIRLIST_SORT_NOCASE) != 0;
  while (struct dirent* de = readdir(d)) {
    const char* found = de->d_name;
    if (!name_Match(found, name_pattern.c_str())) continue;
    if (std::strcmp(found, ".") == 0) continue;
    if (std::strcmp(found, "..") == 0 && !(flags & DIRLIST_KEEP_PARENT)) continue;
    std::string name = found;
    if ((flags & DIRLIST_FULL_PATH) && !dir_part.empty()) name = dir_part + "\\" + found;
    auto* e = NewNamedRecord<DIR_LIST_ENTRY>(name.c_str(), "_EDIRLIST_ENTRY");
    if (!e) {
      // Entries made so far are already linked, so freeing the list releases them too.
      dirlist_Free(list);
      return nullptr;
    }
    struct stat st;
    std::string full = folder + "/" + found;
    // An entry whose stat fails, such as a dangling link, stays in the list with zero size and
    // times. stat follows links, so a link to a folder is marked as a directory.
    if (stat(full.c_str(), &st) == 0) {
      e->size = static_cast<uint32_t>(st.st_size);
      ToDirTime(st.st_ctim, &e->created);
      ToDirTime(st.st_atim, &e->accessed);
      ToDirTime(st.st_mtim, &e->written);
      if (S_ISDIR(st.st_mode)) e->attributes |= DIR_ATTR_DIRECTORY;
      if (!(st.st_mode & S_IWUSR)) e->attributes |= DIR_ATTR_READONLY;
    }
    if (found[0] == '.' && std::strcmp(found, "..") != 0) e->attributes |= DIR_ATTR_HIDDEN;
    // DIR_ATTR_NORMAL stands alone: it is set only when no other attribute applies.
    if (e->attributes == 0) e->attributes = DIR_ATTR_NORMAL;
    InsertSorted(list, e, nocase);
  }
  // An empty result is returned as null, so a list handed out starts with at least one entry.
  if (list->count == 0) {
    dirlist_Free(list);
    return nullptr;
  }
  return list;
}

void dirlist_Free(DIR_LIST* list) {
  if (!list) return;
  DIR_LIST_ENTRY* e = list->first;
  while (e) {
    // The link lives inside the block about to be freed, so it is read first.
    DIR_LIST_ENTRY* next = e->next;
    tag_Free(e);
    e = next;
  }
  tag_Free(list);
}

void dirlist_Remove(DIR_LIST_ENTRY* entry) {
  if (!entry) return;
  DIR_LIST* list = entry->list;
  // A null neighbour means the entry was at that end, so the head's pointer moves instead.
  // Removing the last entry leaves an empty head that still needs dirlist_Free, and a caller
  // walking the list must read next before this call.
  if (entry->prev)
    entry->prev->next = entry->next;
  else if (list)
    list->first = entry->next;
  if (entry->next)
    entry->next->prev = entry->prev;
  else if (list)
    list->last = entry->prev;
  if (list) list->count--;
  tag_Free(entry);
}
