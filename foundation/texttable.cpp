// texttable.cpp -- loading and searching string tables.
//
// File layout (little-endian): a 16-byte header (directory offset at 4, entry count N at 12),
// N entries of 16 bytes (text offset from the string area at 0, entry number at 8), the string
// area at 16 + N * 16, and the section directory: section count S, S records (key-list offset
// from directory + 4, key count), then S section names. Every offset, count and string is
// checked against the file when the table is loaded; a damaged table is not loaded at all.
#include "foundation/texttable.h"

#include <cstring>

#include "foundation/bytes.h"
#include "foundation/file.h"
#include "foundation/format.h"
#include "foundation/mem.h"

namespace {

TEXT_TABLE_PTR g_tables[3];

// The NUL-terminated string at offset, or none when it starts or ends outside the data.
const char* StringAt(const TEXT_TABLE& t, uint64_t offset) {
  if (offset >= t.size) return nullptr;
  const void* nul = std::memchr(t.data + offset, 0, t.size - offset);
  if (!nul) return nullptr;
  return reinterpret_cast<const char*>(t.data + offset);
}

// Resolves the offsets of a table whose data is loaded; false when it is damaged.
bool Resolve(TEXT_TABLE& t) {
  if (t.size < TEXT_TABLE_HEADER_SIZE) return false;
  const uint32_t directory = bytes_GetU32(t.data + 4);
  const uint32_t count = bytes_GetU32(t.data + 12);
  const uint64_t strings = TEXT_TABLE_HEADER_SIZE + uint64_t{count} * TEXT_TABLE_ENTRY_SIZE;
  if (strings > t.size) return false;
  t.entries.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = t.data + TEXT_TABLE_HEADER_SIZE + uint64_t{i} * TEXT_TABLE_ENTRY_SIZE;
    const char* text = StringAt(t, strings + bytes_GetU32(e));
    if (!text) return false;
    t.entries.push_back({text, static_cast<uint16_t>(e[8] | e[9] << 8)});
  }
  if (uint64_t{directory} + 4 > t.size) return false;
  const uint32_t sections = bytes_GetU32(t.data + directory);
  const uint64_t records = uint64_t{directory} + 4;
  uint64_t names = records + uint64_t{sections} * 8;
  if (names > t.size) return false;
  uint32_t first = 0;
  t.sections.reserve(sections);
  for (uint32_t s = 0; s < sections; ++s) {
    TEXT_SECTION sec;
    sec.name = StringAt(t, names);
    if (!sec.name) return false;
    names += std::strlen(sec.name) + 1;
    const uint8_t* r = t.data + records + uint64_t{s} * 8;
    uint64_t key = records + bytes_GetU32(r);
    const uint32_t keys = bytes_GetU32(r + 4);
    if (keys > t.size) return false;  // every key takes at least its NUL
    sec.first_entry = first;
    sec.keys.reserve(keys);
    for (uint32_t k = 0; k < keys; ++k) {
      const char* text = StringAt(t, key);
      if (!text) return false;
      sec.keys.push_back(text);
      key += std::strlen(text) + 1;
    }
    if (uint64_t{first} + keys > UINT32_MAX) return false;
    first += keys;
    t.sections.push_back(std::move(sec));
  }
  return true;
}

}  // namespace

TEXT_TABLE::~TEXT_TABLE() {
  if (data) mem_FreeMem(data);
}

TEXT_TABLE_PTR table_Load(const char* file_name) {
  uint8_t* data = file_LoadFileEx(file_name);
  if (!data) return nullptr;
  auto t = std::make_unique<TEXT_TABLE>();
  t->data = data;
  t->size = file_LastLoadedSize();
  if (!Resolve(*t)) return nullptr;
  return t;
}

TEXT_TABLE_PTR table_FromBytes(std::span<const uint8_t> bytes) {
  if (bytes.size() > UINT32_MAX) return nullptr;
  auto* data = static_cast<uint8_t*>(mem_GetMemEx(bytes.size(), 4, "TEXT TABLE"));
  if (!data) return nullptr;
  if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
  auto t = std::make_unique<TEXT_TABLE>();
  t->data = data;
  t->size = static_cast<uint32_t>(bytes.size());
  if (!Resolve(*t)) return nullptr;
  return t;
}

const TEXT_ENTRY* table_Entry(const TEXT_TABLE* table, int index) {
  if (!table || index < 0 || static_cast<size_t>(index) >= table->entries.size()) return nullptr;
  return &table->entries[static_cast<size_t>(index)];
}

const TEXT_ENTRY* table_Find(const TEXT_TABLE* table, const char* section, const char* key) {
  if (!table || !section || !key) return nullptr;
  for (const TEXT_SECTION& s : table->sections) {
    if (!str_EqualNoCase(s.name, section)) continue;
    for (size_t k = 0; k < s.keys.size(); ++k) {
      if (str_EqualNoCase(s.keys[k], key)) {
        uint64_t index = uint64_t{s.first_entry} + k;
        if (index > INT32_MAX) return nullptr;
        return table_Entry(table, static_cast<int>(index));
      }
    }
    return nullptr;  // later sections of the same name are not searched
  }
  return nullptr;
}

const TEXT_TABLE* text_SetTable(TEXT_TABLE_ID id, TEXT_TABLE_PTR table) {
  g_tables[id] = std::move(table);
  return g_tables[id].get();
}

const TEXT_TABLE* text_Table(TEXT_TABLE_ID id) { return g_tables[id].get(); }
const TEXT_TABLE* text_SetUiTable(TEXT_TABLE_PTR table) {
  return text_SetTable(TEXT_UI, std::move(table));
}
const TEXT_TABLE* text_UiTable() { return g_tables[TEXT_UI].get(); }

const char* text_Get(const char* section, const char* key) {
  return text_GetOr(section, key, TEXT_BAD_STRING);
}

const char* text_GetOr(const char* section, const char* key, const char* fallback) {
  const TEXT_ENTRY* e = table_Find(g_tables[TEXT_UI].get(), section, key);
  if (!e || !e->text || !e->text[0]) return fallback;
  return e->text;
}

std::vector<uint8_t> table_Build(std::span<const TEXT_SOURCE_SECTION> sections) {
  uint32_t count = 0;
  for (const TEXT_SOURCE_SECTION& s : sections) count += static_cast<uint32_t>(s.keys.size());
  std::vector<uint8_t> out(TEXT_TABLE_HEADER_SIZE + size_t{count} * TEXT_TABLE_ENTRY_SIZE, 0);
  const size_t strings = out.size();
  size_t entry = 0;
  for (const TEXT_SOURCE_SECTION& s : sections) {
    for (const TEXT_SOURCE_KEY& k : s.keys) {
      size_t at = TEXT_TABLE_HEADER_SIZE + entry * TEXT_TABLE_ENTRY_SIZE;
      bytes_PutU32(out.data() + at, static_cast<uint32_t>(out.size() - strings));
      out[at + 8] = static_cast<uint8_t>(k.number);
      out[at + 9] = static_cast<uint8_t>(k.number >> 8);
      out.insert(out.end(), k.text.begin(), k.text.end());
      out.push_back(0);
      ++entry;
    }
  }
  const size_t directory = out.size();
  bytes_PutU32(out.data() + 4, static_cast<uint32_t>(directory));
  bytes_PutU32(out.data() + 12, count);
  out.resize(directory + 4 + sections.size() * 8, 0);
  bytes_PutU32(out.data() + directory, static_cast<uint32_t>(sections.size()));
  for (const TEXT_SOURCE_SECTION& s : sections) {
    out.insert(out.end(), s.name.begin(), s.name.end());
    out.push_back(0);
  }
  for (size_t i = 0; i < sections.size(); ++i) {
    size_t record = directory + 4 + i * 8;
    bytes_PutU32(out.data() + record, static_cast<uint32_t>(out.size() - (directory + 4)));
    bytes_PutU32(out.data() + record + 4, static_cast<uint32_t>(sections[i].keys.size()));
    for (const TEXT_SOURCE_KEY& k : sections[i].keys) {
      out.insert(out.end(), k.key.begin(), k.key.end());
      out.push_back(0);
    }
  }
  return out;
}
