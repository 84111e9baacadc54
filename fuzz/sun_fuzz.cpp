// sun_fuzz.cpp -- the sun settings reader (sunsets.def line handler) on any bytes, then the
// renaming from a table that names every setting read with an over-long text.
#include <cstring>
#include <string>
#include <vector>

#include "foundation/report.h"
#include "foundation/texttable.h"
#include "fuzz/fuzz_support.h"
#include "gamedata/sun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_Init();
  int before = fuzz_PoolBlocks();
  const char* path = fuzz_WriteFile("sunsets.def", data, size);
  if (!path) return 0;
  REPORT report;
  // The result is not looked at: whatever the reader makes of the input, the checks below must
  // hold.
  sun_LoadFile(path, &report);
  int count = sun_Count();
  if (count < 0 || count > SUN_MAX_SETTINGS || static_cast<int>(sun_All().size()) != count)
    __builtin_trap();
  TEXT_SOURCE_SECTION section{SUN_TEXT_SECTION, {}};
  for (int i = 0; i < count; ++i) {
    const SUN_SETTING* s = sun_Get(i);
    if (!s || !std::memchr(s->name, 0, SUN_NAME_SIZE) ||
        !std::memchr(s->skygrad, 0, SUN_FILE_SIZE) || !std::memchr(s->clouds, 0, SUN_FILE_SIZE))
      __builtin_trap();
    section.keys.push_back({s->name, std::string(100, 'n'), static_cast<uint16_t>(i)});
  }
  if (sun_Get(-1) || sun_Get(count)) __builtin_trap();
  std::vector<TEXT_SOURCE_SECTION> sections{section};
  {
    // The enclosing block ends the table's life before the pools are counted.
    TEXT_TABLE_PTR table = table_FromBytes(table_Build(sections));
    sun_RenameFromTable(table.get());
    sun_RenameFromTable(nullptr);
  }
  for (int i = 0; i < count; ++i) {
    // After the renaming, each name must still end inside its field, although the table offered
    // 100 letters for it.
    if (!std::memchr(sun_Get(i)->name, 0, SUN_NAME_SIZE)) __builtin_trap();
  }
  // The settings are cleared first, because fuzz_CheckPools is given the block count taken before
  // the load.
  sun_Clear();
  fuzz_CheckPools("sun_fuzz", before);
  fuzz_EndInput();
  return 0;
}
