// texttable_fuzz.cpp -- the string table reader on any bytes: load from memory and through the
// file layer, then look up every entry and every section's keys by name, plus names that are
// not there, and text_Get with the table installed as the UI table.
#include <cstring>
#include <string>

#include "foundation/texttable.h"
#include "fuzz/fuzz_support.h"

namespace {

void Walk(const TEXT_TABLE* table) {
  if (!table) return;
  size_t total = 0;
  for (int i = 0; table_Entry(table, i); ++i) total += std::strlen(table_Entry(table, i)->text);
  if (table_Entry(table, -1)) __builtin_trap();
  int lookups = 0;
  for (const TEXT_SECTION& section : table->sections) {
    total += std::strlen(section.name);
    for (const char* key : section.keys) {
      if (++lookups > 256) return;
      const TEXT_ENTRY* e = table_Find(table, section.name, key);
      if (e) total += std::strlen(e->text);
    }
    table_Find(table, section.name, "no such key");
  }
  table_Find(table, "no such section", "KEY");
  table_Find(table, nullptr, "KEY");
  fuzz_Use(total);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_Init();
  int before = fuzz_PoolBlocks();
  {
    TEXT_TABLE_PTR table = table_FromBytes({data, size});
    Walk(table.get());
    if (table && !table->sections.empty() && !table->sections[0].keys.empty()) {
      std::string section = table->sections[0].name;
      std::string key = table->sections[0].keys[0];
      text_SetUiTable(std::move(table));
      fuzz_Use(std::strlen(text_Get(section.c_str(), key.c_str())));
      text_SetUiTable(nullptr);
    }
  }
  if (const char* path = fuzz_WriteFile("input.bin", data, size)) {
    TEXT_TABLE_PTR table = table_Load(path);
    Walk(table.get());
  }
  fuzz_CheckPools("texttable_fuzz", before);
  fuzz_EndInput();
  return 0;
}
