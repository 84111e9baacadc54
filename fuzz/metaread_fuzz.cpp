// metaread_fuzz.cpp -- the mission metafile reader (metafile line handler) on any bytes. What it
// accepts is saved and reopened twice: the writer's text must always be read without a
// complaint, and from the second save on the text must not change (a saved page survives a
// reopen). The first save may differ from the second: a file can state what the writer leaves
// out and a new page fills in (an empty description of group 1 or 2 reads back as its default
// name). The binary export and the listings must build from every page read. The mission file
// tests' small catalogue and UI table (tests/missionfiles/mf_data.h) are set up once, so type
// resolution and the formatted listings run on what the reader keeps.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "foundation/texttable.h"
#include "fuzz/fuzz_support.h"
#include "gamedata/items.h"
#include "missionfiles/export.h"
#include "mission/listings.h"
#include "missionfiles/metaread.h"
#include "missionfiles/metawrite.h"
#include "tests/missionfiles/mf_data.h"
#include "mission/testing.h"

namespace {

std::tm FixedTime() {
  std::tm time{};
  time.tm_year = 126;
  time.tm_mday = 1;
  return time;
}

void SetUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  const auto* def = reinterpret_cast<const uint8_t*>(mf::kItemsDef);
  if (const char* path = fuzz_WriteFile("items.def", def, std::strlen(mf::kItemsDef)))
    items_LoadDefs(path, 0);
  text_SetUiTable(table_FromBytes(table_Build(mf::TextSections())));
}

void Listings(const MISSION& page) {
  std::tm time = FixedTime();
  size_t total =
      listing_GroupsText(page, time).size() + listing_AreaTriggersText(page, time).size() +
      listing_WaypointsText(page, time).size() + listing_AllEventsText(page, time).size();
  for (int e : {-1, 0, page.event_count - 1, page.event_count})
    total += listing_EventText(page, e, time).size();
  fuzz_Use(total);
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
  SetUpOnce();
  static std::unique_ptr<MISSION> page = testing_NewRecord();
  if (!page) return 0;
  std::string input;
  if (const char* path = fuzz_WriteFile("input.mis", data, size)) input = path;
  if (input.empty()) return 0;
  if (mission_ReadText(*page, input.c_str(), METAREAD_SKIP_TERRAIN)) {
    Listings(*page);  // on the page as read: values the writer never makes included
    export_SortItems(*page);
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
