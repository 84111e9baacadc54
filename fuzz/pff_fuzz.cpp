// pff_fuzz.cpp -- the PFF archive reader on any bytes: mount, list the directory, load every
// entry whole and through the current file (read, seek, tell), then unmount.
#include <cstring>
#include <vector>

#include "foundation/file.h"
#include "foundation/format.h"
#include "foundation/mem.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_Init();
  int before = fuzz_PoolBlocks();
  const char* path = fuzz_WriteFile("input.pff", data, size);
  if (!path) return 0;
  file_UnmountAll();
  if (file_Mount(path)) {
    std::span<const PFF_ENTRY> directory = file_ArchiveDirectory(0);
    std::vector<uint8_t> buffer(64);
    int loaded = 0;
    for (const PFF_ENTRY& entry : directory) {
      if (!std::memchr(entry.name, 0, PFF_NAME_SIZE)) __builtin_trap();
      if (loaded++ == 32) break;  // enough for one input; more only repeats the work
      // a load by name finds the first entry of that name
      const PFF_ENTRY* first = &entry;
      for (const PFF_ENTRY& other : directory) {
        if (str_EqualNoCase(other.name, entry.name)) {
          first = &other;
          break;
        }
      }
      if (uint8_t* whole = file_LoadArchiveEntry(0, entry.name)) {
        uint32_t n = file_LastLoadedSize();
        if (n != first->size) __builtin_trap();
        uint32_t sum = 0;
        for (uint32_t i = 0; i < n; ++i) sum += whole[i];
        fuzz_Use(sum);
        mem_FreeMem(whole);
      }
      if (uint8_t* found = file_LoadFileEx(entry.name)) mem_FreeMem(found);
      file_FileSizeEx(entry.name);
      if (file_OpenEx(entry.name) == 0) {
        file_Read(buffer.data(), static_cast<int>(buffer.size()));
        file_Seek(-4, FILE_SEEK_END);
        file_Read(buffer.data(), static_cast<int>(buffer.size()));
        file_Tell();
        file_Close();
      }
    }
    file_Exists("not-there");
  }
  file_UnmountAll();
  fuzz_CheckPools("pff_fuzz", before);
  fuzz_EndInput();
  return 0;
}
