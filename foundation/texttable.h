// texttable.h -- sectioned string tables (text.bin, wpn.bin, items.bin): a text is found by a
// section name and a key, both compared without regard to case; text_Get never fails.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// ==== tables ====

constexpr const char* TEXT_BAD_STRING = "Bad Texttool String";
constexpr uint32_t TEXT_TABLE_HEADER_SIZE = 16;
constexpr uint32_t TEXT_TABLE_ENTRY_SIZE = 16;

struct TEXT_ENTRY {
  const char* text;  // into the table's data; never none after a successful load
  uint16_t number;   // the entry number field
};

struct TEXT_SECTION {
  const char* name;
  uint32_t first_entry;           // sum of the key counts of the sections before
  std::vector<const char*> keys;  // key k belongs to entry first_entry + k
};

struct TEXT_TABLE {
  uint8_t* data = nullptr;  // the loaded file, a main-pool block (freed with the table)
  uint32_t size = 0;
  std::vector<TEXT_ENTRY> entries;
  std::vector<TEXT_SECTION> sections;
  ~TEXT_TABLE();
};

using TEXT_TABLE_PTR = std::unique_ptr<TEXT_TABLE>;

// Loads a table through the file layer and resolves its offsets. None when the file cannot be
// loaded, or when it is damaged: shorter than its header, entries, texts, directory, section
// names or key lists (a count or an offset reaching past the end, or a text without its NUL).
TEXT_TABLE_PTR table_Load(const char* file_name);
// The same from bytes in memory (copied); none when damaged.
TEXT_TABLE_PTR table_FromBytes(std::span<const uint8_t> bytes);

// The entry with that index; none when table is none or index is not below the entry count.
const TEXT_ENTRY* table_Entry(const TEXT_TABLE* table, int index);
// The entry of key in the first section named section (both without regard to case); none
// when table, section or key is none, or the section or the key is missing.
const TEXT_ENTRY* table_Find(const TEXT_TABLE* table, const char* section, const char* key);

// ==== program-wide tables ====

enum TEXT_TABLE_ID : int { TEXT_UI = 0, TEXT_WPN = 1, TEXT_ITEMS = 2 };

// Makes table the program's table of that id (the UI table is the one text_Get uses), taking
// ownership; none removes it. Returns the table now kept.
const TEXT_TABLE* text_SetTable(TEXT_TABLE_ID id, TEXT_TABLE_PTR table);
// The program's table of that id, or none.
const TEXT_TABLE* text_Table(TEXT_TABLE_ID id);
// Shorthands for the UI table.
const TEXT_TABLE* text_SetUiTable(TEXT_TABLE_PTR table);
const TEXT_TABLE* text_UiTable();

// The text of key in section of the UI table; TEXT_BAD_STRING when there is no UI table,
// section or key is none, or the text is missing or empty. Valid while the table is kept.
const char* text_Get(const char* section, const char* key);
// The same with a built-in text for a key the UI table lacks (texts the program added later
// than the tables it may run with).
const char* text_GetOr(const char* section, const char* key, const char* fallback);

// ==== table writer (sample data kit, tests) ====

struct TEXT_SOURCE_KEY {
  std::string key;
  std::string text;
  uint16_t number;
};
struct TEXT_SOURCE_SECTION {
  std::string name;
  std::vector<TEXT_SOURCE_KEY> keys;
};

// The bytes of a table holding the sections in order, entries numbered in section order.
std::vector<uint8_t> table_Build(std::span<const TEXT_SOURCE_SECTION> sections);
