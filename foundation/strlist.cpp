// strlist.cpp -- tagged blocks, directory lists, string lists and the file finder.
//
// Every tagged block is one allocation: a header (registry links, payload size, serial, tag),
// the zero-filled payload, then a copy of the tag. All live blocks stay on one registry list
// with their count and payload total. A freed payload is overwritten with 0xDD first, so a use
// after free shows up as a recognisable pattern.
#include "foundation/strlist.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "foundation/file.h"

namespace {

struct alignas(16) TAG_HEADER {
  TAG_HEADER* prev;
  TAG_HEADER* next;
  size_t size;
  uint64_t serial;
  const char* tag;
};

TAG_HEADER* g_registry = nullptr;
int g_live_count = 0;
size_t g_live_bytes = 0;
uint64_t g_next_serial = 0;

TAG_HEADER* HeaderOf(const void* payload) {
  return reinterpret_cast<TAG_HEADER*>(const_cast<char*>(static_cast<const char*>(payload)) -
                                       sizeof(TAG_HEADER));
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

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
  out->month = static_cast<uint8_t>(tm.tm_mon + 1);
  out->year = static_cast<uint16_t>(tm.tm_year + 1900);
  out->hour = static_cast<uint8_t>(tm.tm_hour);
  out->minute = static_cast<uint8_t>(tm.tm_min);
  out->second = static_cast<uint8_t>(tm.tm_sec);
  out->millisecond = static_cast<uint8_t>((ts.tv_nsec / 1000000) & 0xFF);
}

void InsertSorted(_EDIRLIST* list, _EDIRLIST_ENTRY* e, bool nocase) {
  e->list = list;
  _EDIRLIST_ENTRY* at = list->first;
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

// Appends name (lowered) unless the list has it; false when memory runs out.
bool AddLowered(_STRINGLIST* list, const char* name) {
  std::string lowered(name);
  str_ToLower(lowered.data());
  if (strlist_Find(list, lowered.c_str())) return true;
  return strlist_Append(list, lowered.c_str()) != nullptr;
}

}  // namespace

// ==== tagged blocks ====

void* tag_Alloc(size_t size, const char* tag) {
  if (!tag) tag = "";
  size_t tag_len = std::strlen(tag) + 1;
  if (size > SIZE_MAX / 2) return nullptr;
  auto* h = static_cast<TAG_HEADER*>(std::malloc(sizeof(TAG_HEADER) + size + tag_len));
  if (!h) return nullptr;
  char* payload = reinterpret_cast<char*>(h) + sizeof(TAG_HEADER);
  std::memset(payload, 0, size);
  char* tag_copy = payload + size;
  std::memcpy(tag_copy, tag, tag_len);
  *h = TAG_HEADER{nullptr, g_registry, size, g_next_serial++, tag_copy};
  if (g_registry) g_registry->prev = h;
  g_registry = h;
  g_live_count++;
  g_live_bytes += size;
  return payload;
}

void tag_Free(void* payload) {
  if (!payload) return;
  TAG_HEADER* h = HeaderOf(payload);
  std::memset(payload, 0xDD, h->size);
  if (h->prev)
    h->prev->next = h->next;
  else
    g_registry = h->next;
  if (h->next) h->next->prev = h->prev;
  g_live_count--;
  g_live_bytes -= h->size;
  std::free(h);
}

int tag_LiveCount() { return g_live_count; }
size_t tag_LiveBytes() { return g_live_bytes; }
const char* tag_Tag(const void* payload) { return payload ? HeaderOf(payload)->tag : nullptr; }

// ==== directory lists ====

_EDIRLIST* dirlist_Create(const char* pattern, int flags) {
  if (!pattern) return nullptr;
  std::string dir_part(pattern);
  path_StripFileName(dir_part.data());
  dir_part.resize(std::strlen(dir_part.c_str()));
  // on this system '/' separates folders too
  std::string pat(pattern);
  size_t cut = pat.find_last_of("\\/");
  std::string name_pattern = cut == std::string::npos ? pat : pat.substr(cut + 1);
  std::string folder = cut == std::string::npos ? "." : pat.substr(0, cut);
  if (folder.empty()) folder = "/";
  for (char& c : folder) {
    if (c == '\\') c = '/';
  }

  DIR* d = opendir(folder.c_str());
  if (!d) return nullptr;
  struct CLOSER {
    DIR* d;
    ~CLOSER() { closedir(d); }
  } closer{d};

  auto* list = static_cast<_EDIRLIST*>(tag_Alloc(sizeof(_EDIRLIST), "_EDIRLIST"));
  if (!list) return nullptr;
  new (list) _EDIRLIST{};
  const bool nocase = (flags & DIRLIST_SORT_NOCASE) != 0;
  while (struct dirent* de = readdir(d)) {
    const char* found = de->d_name;
    if (!name_Match(found, name_pattern.c_str())) continue;
    if (std::strcmp(found, ".") == 0) continue;
    if (std::strcmp(found, "..") == 0 && !(flags & DIRLIST_KEEP_PARENT)) continue;
    std::string name = found;
    if ((flags & DIRLIST_FULL_PATH) && !dir_part.empty()) name = dir_part + "\\" + found;
    auto* e = NewNamedRecord<_EDIRLIST_ENTRY>(name.c_str(), "_EDIRLIST_ENTRY");
    if (!e) {
      dirlist_Free(list);
      return nullptr;
    }
    struct stat st;
    std::string full = folder + "/" + found;
    if (stat(full.c_str(), &st) == 0) {
      e->size = static_cast<uint32_t>(st.st_size);
      ToDirTime(st.st_ctim, &e->created);
      ToDirTime(st.st_atim, &e->accessed);
      ToDirTime(st.st_mtim, &e->written);
      if (S_ISDIR(st.st_mode)) e->attributes |= DIR_ATTR_DIRECTORY;
      if (!(st.st_mode & S_IWUSR)) e->attributes |= DIR_ATTR_READONLY;
    }
    if (found[0] == '.' && std::strcmp(found, "..") != 0) e->attributes |= DIR_ATTR_HIDDEN;
    if (e->attributes == 0) e->attributes = DIR_ATTR_NORMAL;
    InsertSorted(list, e, nocase);
  }
  if (list->count == 0) {
    dirlist_Free(list);
    return nullptr;
  }
  return list;
}

void dirlist_Free(_EDIRLIST* list) {
  if (!list) return;
  _EDIRLIST_ENTRY* e = list->first;
  while (e) {
    _EDIRLIST_ENTRY* next = e->next;
    tag_Free(e);
    e = next;
  }
  tag_Free(list);
}

void dirlist_Remove(_EDIRLIST_ENTRY* entry) {
  if (!entry) return;
  _EDIRLIST* list = entry->list;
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

// ==== string lists ====

_STRINGLIST* strlist_Create() {
  void* p = tag_Alloc(sizeof(_STRINGLIST), "_STRINGLIST");
  return p ? new (p) _STRINGLIST{} : nullptr;
}

_STRINGLIST_ENTRY* strlist_Append(_STRINGLIST* list, const char* text) {
  if (!list || !text) return nullptr;
  auto* e = NewNamedRecord<_STRINGLIST_ENTRY>(text, "_STRINGLIST_ENTRY");
  if (!e) return nullptr;
  e->list = list;
  e->prev = list->last;
  if (list->last)
    list->last->next = e;
  else
    list->first = e;
  list->last = e;
  list->count++;
  return e;
}

_STRINGLIST_ENTRY* strlist_Find(const _STRINGLIST* list, const char* text) {
  if (!list || !text) return nullptr;
  for (_STRINGLIST_ENTRY* e = list->first; e; e = e->next) {
    if (str_EqualNoCase(e->name, text)) return e;
  }
  return nullptr;
}

void strlist_Clear(_STRINGLIST* list) {
  if (!list) return;
  _STRINGLIST_ENTRY* e = list->last;
  while (e) {
    _STRINGLIST_ENTRY* prev = e->prev;
    tag_Free(e);
    e = prev;
  }
  list->first = list->last = nullptr;
  list->count = 0;
}

void strlist_Free(_STRINGLIST* list) {
  if (!list) return;
  strlist_Clear(list);
  tag_Free(list);
}

_STRINGLIST* strlist_ListFiles(const char* pattern) {
  if (!pattern) return nullptr;
  _STRINGLIST* list = strlist_Create();
  if (!list) return nullptr;
  // loose files first (the layer always looks on disk before the archives), then the archives
  const bool use_archives = file_ArchiveCount() != 0;
  bool ok = true;
  _EDIRLIST* dir = dirlist_Create(pattern, DIRLIST_SORT_NOCASE);
  for (_EDIRLIST_ENTRY* e = dir ? dir->first : nullptr; ok && e; e = e->next) {
    ok = AddLowered(list, e->name);
  }
  dirlist_Free(dir);
  for (int slot = 0; ok && use_archives && slot < FILE_MAX_ARCHIVES; ++slot) {
    for (const PFF_ENTRY& e : file_ArchiveDirectory(slot)) {
      if (!name_Match(e.name, pattern)) continue;
      ok = AddLowered(list, e.name);
      if (!ok) break;
    }
  }
  if (!ok || list->count == 0) {
    strlist_Free(list);
    return nullptr;
  }
  return list;
}

// ==== names and strings ====

bool name_Match(const char* name, const char* pattern) {
  if (!name || !pattern) return false;
  // '+' is one character followed by any run; then a table over (pattern, name) positions.
  std::string p;
  for (const char* c = pattern; *c; ++c) p += (*c == '+') ? std::string("?*") : std::string(1, *c);
  const size_t n = std::strlen(name);
  const size_t m = p.size();
  // match[j] : pattern suffix from i matches name suffix from j; computed from i = m down
  std::vector<char> next(n + 1, 0), cur(n + 1, 0);
  next[n] = 1;
  for (size_t i = m; i-- > 0;) {
    char pc = p[i];
    cur[n] = pc == '*' ? next[n] : 0;
    for (size_t j = n; j-- > 0;) {
      char c = name[j];
      bool one;
      switch (pc) {
        case '*': cur[j] = next[j] || cur[j + 1]; continue;
        case '?': one = true; break;
        case '#': one = c >= '0' && c <= '9'; break;
        case '@': one = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); break;
        default: one = Lower(c) == Lower(pc); break;
      }
      cur[j] = one && next[j + 1];
    }
    std::swap(cur, next);
  }
  return next[0] != 0;
}

bool str_EqualNoCase(const char* a, const char* b) {
  if (!a || !b) return false;
  for (; *a && *b; ++a, ++b) {
    if (Lower(*a) != Lower(*b)) return false;
  }
  return *a == *b;
}

void str_ToLower(char* text) {
  if (!text) return;
  for (; *text; ++text) *text = Lower(*text);
}

void path_StripFileName(char* path) {
  if (!path) return;
  char* cut = std::strrchr(path, '\\');
  if (cut)
    *cut = '\0';
  else
    path[0] = '\0';
}
