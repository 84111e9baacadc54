// The mission check and the find update on the 5,000-item sample mission: the whole check
// (target: under 20 ms), and one keystroke in the find dialog's text field, that is the search
// and the lines of the match list (target: within one frame, 16 ms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/file.h"
#include "foundation/format.h"
#include "foundation/scramble.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "mission/check.h"
#include "mission/find.h"
#include "mission/mission.h"
#include "mission/testing.h"
#include "missionfiles/metaread.h"

namespace {

constexpr const char* kMission = "missions/desert_5000.mis";
MISSION* g_page = nullptr;

void BM_CheckLargeMission(benchmark::State& state) {
  CHECK_REPORT report;
  for (auto _ : state) {
    check_Mission(*g_page, report);
    benchmark::DoNotOptimize(report.findings.data());
  }
  state.counters["findings"] = static_cast<double>(report.findings.size());
}
BENCHMARK(BM_CheckLargeMission)->Unit(benchmark::kMillisecond);

// The texts a user types one letter after the other; each is one update of the match list.
void BM_FindUpdate(benchmark::State& state) {
  const char* texts[] = {"t", "te", "ter", "terr", "terro", "terror", ""};
  std::vector<int> matches(MIS_MAX_ITEMS);
  std::vector<std::string> lines(MIS_MAX_ITEMS);
  size_t k = 0, shown = 0;
  for (auto _ : state) {
    FIND_QUERY q = find_AnyQuery();
    find_SetText(q, texts[k++ % std::size(texts)]);
    const int n = find_Items(*g_page, q, matches);
    for (int i = 0; i < n; ++i) {
      const MIS_ITEM& it = g_page->items[matches[i]];
      char name[FIND_NAME_SIZE];
      find_ItemName(it, name, sizeof name);
      lines[i] = fmt_String("%i\t%i\t%s\t%s\t%i\t%i, %i",
                            {matches[i], it.id, find_TypeName(it), name, it.team, it.position.x,
                             it.position.y});
    }
    shown += static_cast<size_t>(n);
  }
  state.counters["lines"] = benchmark::Counter(static_cast<double>(shown),
                                               benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FindUpdate)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::error_code ec;
  std::filesystem::current_path(MD_SAMPLE_DATA_DIR, ec);
  if (ec) {
    std::fprintf(stderr, "check_bench: no sample data in %s\n", MD_SAMPLE_DATA_DIR);
    return 1;
  }
  file_MountArchives("small.pff", "terrains.pff", nullptr);
  text_SetUiTable(table_Load("text.bin"));
  text_SetTable(TEXT_WPN, table_Load("wpn.bin"));
  items_LoadDefs("items.def", SCRAMBLE_ITEMS_SEED);
  std::unique_ptr<MISSION> page = testing_NewRecord();
  if (!page || !mission_ReadText(*page, kMission)) {
    std::fprintf(stderr, "check_bench: cannot read %s\n", kMission);
    return 1;
  }
  g_page = page.get();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
