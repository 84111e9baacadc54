// metaread_fuzz.cpp -- the mission metafile reader (metafile line handler) on any bytes. What it
// accepts is then written, read back and written again: the writer's text must be read without
// a complaint and give the same text (a page survives a save and a reopen), and the binary
// export must build from it.
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "missionfiles/export.h"
#include "missionfiles/metaread.h"
#include "missionfiles/metawrite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_Init();
  static std::unique_ptr<MISSION> page = mission_NewRecord();
  if (!page) return 0;
  std::string input;
  if (const char* path = fuzz_WriteFile("input.mis", data, size)) input = path;
  if (input.empty()) return 0;
  std::tm time{};
  time.tm_year = 126;
  time.tm_mday = 1;
  if (mission_ReadText(*page, input.c_str(), METAREAD_SKIP_TERRAIN)) {
    std::string first = metawrite_Format(*page, time);
    const auto* bytes = reinterpret_cast<const uint8_t*>(first.data());
    const char* written = fuzz_WriteFile("written.mis", bytes, first.size());
    if (!written) return 0;
    if (!mission_ReadText(*page, written, METAREAD_SKIP_TERRAIN)) {
      std::fprintf(stderr, "metaread_fuzz: the writer's text is refused:\n%s\n", first.c_str());
      __builtin_trap();
    }
    std::string second = metawrite_Format(*page, time);
    if (second != first) {
      std::fprintf(stderr,
                   "metaread_fuzz: the text changed on reading back\n--- first\n%s\n"
                   "--- second\n%s\n",
                   first.c_str(), second.c_str());
      __builtin_trap();
    }
    export_Build(*page);
  }
  mission_Clear(*page);
  fuzz_EndInput();
  return 0;
}
