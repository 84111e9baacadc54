// metaread_fuzz.cpp -- the mission metafile reader (metafile line handler) on any bytes. What it
// accepts is saved and reopened twice: the writer's text must always be read without a
// complaint, and from the second save on the text must not change (a saved page survives a
// reopen). The first save may differ from the second: a file can state what the writer leaves
// out and a new page fills in (an empty description of group 1 or 2 reads back as its default
// name). The binary export must build from every page read.
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "missionfiles/export.h"
#include "missionfiles/metaread.h"
#include "missionfiles/metawrite.h"

namespace {

std::tm FixedTime() {
  std::tm time{};
  time.tm_year = 126;
  time.tm_mday = 1;
  return time;
}

// Saves page as text, reopens it into page and returns the text saved.
std::string SaveAndReopen(MISSION& page) {
  std::string text = metawrite_Format(page, FixedTime());
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const char* written = fuzz_WriteFile("written.mis", bytes, text.size());
  if (!written) return text;
  if (!mission_ReadText(page, written, METAREAD_SKIP_TERRAIN)) {
    std::fprintf(stderr, "metaread_fuzz: the writer's text is refused:\n%s\n", text.c_str());
    __builtin_trap();
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_Init();
  static std::unique_ptr<MISSION> page = mission_NewRecord();
  if (!page) return 0;
  std::string input;
  if (const char* path = fuzz_WriteFile("input.mis", data, size)) input = path;
  if (input.empty()) return 0;
  if (mission_ReadText(*page, input.c_str(), METAREAD_SKIP_TERRAIN)) {
    export_Build(*page);
    SaveAndReopen(*page);
    std::string second = SaveAndReopen(*page);
    std::string third = metawrite_Format(*page, FixedTime());
    if (third != second) {
      std::fprintf(stderr,
                   "metaread_fuzz: the text changed on reopening\n--- saved\n%s\n"
                   "--- saved after reopening\n%s\n",
                   second.c_str(), third.c_str());
      __builtin_trap();
    }
  }
  mission_Clear(*page);
  fuzz_EndInput();
  return 0;
}
