// scale_bench.cpp -- how the costs grow with the number of items: the same operations on pages
// of 500, 5,000 and 50,000 items (and an empty page, whose cost is the part that does not depend
// on the items). This program is built with a raised item limit (MD_ITEM_LIMIT, bench/
// CMakeLists.txt); the editor keeps the game's 5,000.
//
// The pages are the 5,000-item sample mission cut short or repeated (each repeat shifted a few
// metres), written as metafiles and read back with their terrain. Measured: read (without the
// terrain), the writer's text and the whole write with its flush, the binary export's bytes with
// its sort, the check, a find, the full render of the start-up view, undo of a move of all items
// and of every second one, select-all (one sel_Add per item), a Ctrl rubber band over every
// selected item, and paste of every item, beside the floor of one copy of the items. After the
// usual table each operation is printed with its cost per item (the empty page's time taken off)
// and flagged when that cost grows more than 1.5 times between 5,000 and 50,000 items, that is when
// the time grows more than 1.5 times faster than the work. A report for a person to read, not a
// timed test: nothing fails.
//
// Runs in the sample data folder (built by datakit); pass --data DIR to use another one.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_args.h"
#include "foundation/file.h"
#include "foundation/scramble.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "gamedata/model.h"
#include "mapview/render.h"
#include "mapview/view.h"
#include "mission/check.h"
#include "mission/find.h"
#include "mission/itemedit.h"
#include "mission/mission.h"
#include "mission/undo.h"
#include "mission/testing.h"
#include "missionfiles/export.h"
#include "missionfiles/metaread.h"
#include "missionfiles/metawrite.h"
#include "platform/headless/headless.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kMission = "missions/desert_5000.mis";
constexpr int kSizes[] = {0, 500, 5000, 50000};
constexpr int kWidth = 1920;
constexpr int kHeight = 1088;
constexpr double kFlagGrowth = 1.5;

static_assert(MIS_MAX_ITEMS >= 50000, "scale_bench needs the raised item limit");

struct SCALE_PAGE {
  std::unique_ptr<MISSION> page;
  std::string path;                // the page as a metafile
  std::vector<MIS_ITEM> pristine;  // the items in file order, before any export sort
};

fs::path g_dir;
std::map<int, SCALE_PAGE> g_pages;

std::tm Time() {
  std::tm t{};
  t.tm_year = 124;
  t.tm_mon = 5;
  t.tm_mday = 1;
  return t;
}

// A page of n items from the sample: its records as they are, its items cut short or repeated,
// each repeat shifted by 4 m east and north within the terrain.
void Build(const MISSION& sample, int n, MISSION& out) {
  out.info = sample.info;
  std::copy(std::begin(sample.waypoints), std::end(sample.waypoints), out.waypoints);
  std::copy(std::begin(sample.groups), std::end(sample.groups), out.groups);
  out.event_count = sample.event_count;
  std::copy(std::begin(sample.events), std::end(sample.events), out.events);
  std::copy(std::begin(sample.wav_lists), std::end(sample.wav_lists), out.wav_lists);
  std::copy(std::begin(sample.layers), std::end(sample.layers), out.layers);
  std::copy(std::begin(sample.area_triggers), std::end(sample.area_triggers), out.area_triggers);
  out.item_count = n;
  for (int i = 0; i < n; ++i) {
    const int repeat = i / sample.item_count;
    MIS_ITEM& item = out.items[i];
    item = sample.items[i % sample.item_count];
    item.id = i + 1;
    item.position.x = (item.position.x + repeat * 1024) & 0x3FFFF;
    item.position.y = (item.position.y + repeat * 1024) & 0x3FFFF;
  }
}

bool SetUp() {
  std::unique_ptr<MISSION> sample = testing_NewRecord();
  if (!sample || !mission_ReadText(*sample, kMission) || sample->item_count == 0) return false;
  g_dir = fs::temp_directory_path() / ("scale_bench_" + std::to_string(::getpid()));
  fs::create_directories(g_dir);
  std::vector<int> defs;
  for (int n : kSizes) {
    std::unique_ptr<MISSION> built = testing_NewRecord();
    Build(*sample, n, *built);
    SCALE_PAGE& p = g_pages[n];
    p.path = (g_dir / ("items_" + std::to_string(n) + ".mis")).string();
    if (!mission_WriteTextAt(*built, p.path.c_str(), Time())) return false;
    p.page = testing_NewRecord();
    if (!mission_ReadText(*p.page, p.path.c_str()) || p.page->item_count != n) return false;
    p.pristine.assign(p.page->items, p.page->items + n);
    for (int i = 0; i < n; ++i) defs.push_back(p.page->items[i].def_index);
  }
  model_LoadMissing(defs);
  return true;
}

SCALE_PAGE& Page(const benchmark::State& state) {
  return g_pages[static_cast<int>(state.range(0))];
}

void PutBackItems(SCALE_PAGE& p) {
  std::copy(p.pristine.begin(), p.pristine.end(), p.page->items);
  p.page->item_count = static_cast<int>(p.pristine.size());
}

void SelectAll(MISSION& page) {
  sel_Clear(page);
  for (int i = 0; i < page.item_count; ++i) sel_Add(page, i);
}

// The floor: one copy of the page's items, whose cost per item grows by itself once the items
// no longer fit in the processor's caches. An operation that grows no faster than this between
// two sizes grows with the memory it touches, not with more work per item.
void BM_CopyItems(benchmark::State& state) {
  SCALE_PAGE& p = Page(state);
  std::vector<MIS_ITEM> copy(p.pristine.size());
  for (auto _ : state) {
    std::copy(p.page->items, p.page->items + p.page->item_count, copy.data());
    benchmark::ClobberMemory();
  }
}

void BM_Read(benchmark::State& state) {
  SCALE_PAGE& p = Page(state);
  std::unique_ptr<MISSION> page = testing_NewRecord();
  for (auto _ : state)
    if (!mission_ReadText(*page, p.path.c_str(), METAREAD_SKIP_TERRAIN))
      state.SkipWithError("the read failed");
}

// The writer's text without the file.
void BM_Format(benchmark::State& state) {
  SCALE_PAGE& p = Page(state);
  for (auto _ : state) {
    std::string text = metawrite_Format(*p.page, Time());
    benchmark::DoNotOptimize(text.data());
  }
}

// The whole save: the text, the file and its flush to the disk.
void BM_Write(benchmark::State& state) {
  SCALE_PAGE& p = Page(state);
  const std::string path = (g_dir / "written.mis").string();
  for (auto _ : state)
    if (!mission_WriteTextAt(*p.page, path.c_str(), Time())) state.SkipWithError("write failed");
}

// The binary mission with its sort, each time from the items in file order.
void BM_Export(benchmark::State& state) {
  SCALE_PAGE& p = Page(state);
  for (auto _ : state) {
    state.PauseTiming();
    PutBackItems(p);
    state.ResumeTiming();
    std::vector<uint8_t> bytes = export_Build(*p.page);
    benchmark::DoNotOptimize(bytes.data());
  }
  PutBackItems(p);
}

void BM_Check(benchmark::State& state) {
  SCALE_PAGE& p = Page(state);
  CHECK_REPORT report;
  for (auto _ : state) {
    check_Mission(*p.page, report);
    benchmark::DoNotOptimize(report.findings.data());
  }
}

// A text that matches part of the items by type name, and a filter by side.
void BM_Find(benchmark::State& state) {
  SCALE_PAGE& p = Page(state);
  std::vector<int> matches(MIS_MAX_ITEMS);
  FIND_QUERY q = find_AnyQuery();
  find_SetText(q, "te");
  q.team = 1;
  for (auto _ : state) benchmark::DoNotOptimize(find_Items(*p.page, q, matches));
}

// The start-up view over the whole terrain, where every item is drawn.
void BM_Render(benchmark::State& state) {
  SCALE_PAGE& p = Page(state);
  static MAP_IMAGE image;
  if (image.width == 0) map_InitImage(image, kWidth, kHeight);
  view_Init();
  view_State() = view_StartupValues();
  for (auto _ : state) {
    map_Draw(*p.page, image);
    benchmark::ClobberMemory();
  }
}

// Undo of one step that moved every item (every second one with spread), so that the step
// keeps one run of changed items or one run per moved item; the step is done again outside the
// timing.
void UndoMove(benchmark::State& state, bool spread) {
  SCALE_PAGE& p = Page(state);
  MISSION& page = *p.page;
  undo_Enable(page);
  sel_Clear(page);
  for (int i = 0; i < page.item_count; i += spread ? 2 : 1) sel_Add(page, i);
  edit_MoveSelection(page, 4096, -4096, 0, nullptr, false);
  for (auto _ : state) {
    if (!undo_Undo(page) && page.item_count > 0) state.SkipWithError("nothing to undo");
    state.PauseTiming();
    undo_Redo(page);
    state.ResumeTiming();
  }
  undo_Undo(page);
  undo_Reset(page);
  sel_Clear(page);
}

void BM_UndoMoveAll(benchmark::State& state) { UndoMove(state, false); }
void BM_UndoMoveSpread(benchmark::State& state) { UndoMove(state, true); }

// Selecting every item one after the other, as find's Select All and the dialogs do.
void BM_SelectAll(benchmark::State& state) {
  SCALE_PAGE& p = Page(state);
  for (auto _ : state) SelectAll(*p.page);
  sel_Clear(*p.page);
}

// Every item 1/256 of its world position away from the origin: a band over all of them.
bool Project(int32_t x, int32_t y, int* sx, int* sy) {
  *sx = x >> 8;
  *sy = y >> 8;
  return true;
}

// A Ctrl rubber band over every item of a full selection: each is removed from it.
void BM_BandRemoveAll(benchmark::State& state) {
  SCALE_PAGE& p = Page(state);
  MISSION& page = *p.page;
  for (auto _ : state) {
    state.PauseTiming();
    SelectAll(page);
    state.ResumeTiming();
    sel_Rectangle(page, 0, 0, 1 << 20, 1 << 20, false, nullptr, Project);
  }
  sel_Clear(page);
}

// Paste of a clipboard holding every item into an empty page.
void BM_PasteAll(benchmark::State& state) {
  SCALE_PAGE& p = Page(state);
  SelectAll(*p.page);
  edit_Copy(*p.page);
  sel_Clear(*p.page);
  std::unique_ptr<MISSION> target = testing_NewRecord();
  for (auto _ : state) {
    state.PauseTiming();
    target->item_count = 0;
    sel_Clear(*target);
    state.ResumeTiming();
    edit_Paste(*target, 0, 0, 0);
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : kSizes) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_CopyItems)->Apply(Sizes);
BENCHMARK(BM_Read)->Apply(Sizes);
BENCHMARK(BM_Format)->Apply(Sizes);
BENCHMARK(BM_Write)->Apply(Sizes);
BENCHMARK(BM_Export)->Apply(Sizes);
BENCHMARK(BM_Check)->Apply(Sizes);
BENCHMARK(BM_Find)->Apply(Sizes);
BENCHMARK(BM_Render)->Apply(Sizes);
BENCHMARK(BM_UndoMoveAll)->Apply(Sizes);
BENCHMARK(BM_UndoMoveSpread)->Apply(Sizes);
BENCHMARK(BM_SelectAll)->Apply(Sizes);
BENCHMARK(BM_BandRemoveAll)->Apply(Sizes);
BENCHMARK(BM_PasteAll)->Apply(Sizes);

// Prints the usual table, then per operation the cost per item at each size beyond the empty
// page's cost, and the growth of that cost from 5,000 to 50,000 items.
class ScaleReporter : public benchmark::ConsoleReporter {
 public:
  // colours only on a terminal, so that the report can be kept in a file
  ScaleReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred || r.iterations <= 0 || r.run_type != Run::RT_Iteration) continue;
      const std::string name = r.run_name.function_name;
      const int n = std::stoi(r.run_name.args);
      if (times_.find(name) == times_.end()) order_.push_back(name);
      // with --benchmark_repetitions the fastest: on a shared machine the least disturbed run
      const double seconds =
          r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
      auto [at, fresh] = times_[name].emplace(n, seconds);
      if (!fresh) at->second = std::min(at->second, seconds);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-18s %12s %12s %12s %12s %8s\n", "cost per item", "empty (ms)", "500 (us)",
                "5000 (us)", "50000 (us)", "growth");
    for (const std::string& name : order_) {
      std::map<int, double>& t = times_[name];
      const double base = t.count(0) ? t[0] : 0;
      auto per_item = [&](int n) { return t.count(n) ? (t[n] - base) / n * 1e6 : 0; };
      const double growth = per_item(5000) > 0 ? per_item(50000) / per_item(5000) : 0;
      std::printf("%-18s %12.3f %12.4f %12.4f %12.4f %8.2f%s\n", name.c_str() + 3, base * 1e3,
                  per_item(500), per_item(5000), per_item(50000), growth,
                  growth > kFlagGrowth ? "  GROWS FASTER THAN THE WORK" : "");
    }
  }

 private:
  std::map<std::string, std::map<int, double>> times_;
  std::vector<std::string> order_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string data = bench_TakeDataArg(&argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::error_code ec;
  fs::current_path(data, ec);
  if (ec) {
    std::fprintf(stderr, "scale_bench: no sample data in %s\n", data.c_str());
    return 1;
  }
  headless_SetEcho(false);
  file_MountArchives("small.pff", "terrains.pff", nullptr);
  text_SetUiTable(table_Load("text.bin"));
  text_SetTable(TEXT_WPN, table_Load("wpn.bin"));
  model_Reset();
  items_LoadDefs("items.def", SCRAMBLE_ITEMS_SEED);
  if (!SetUp()) {
    std::fprintf(stderr, "scale_bench: cannot build the pages from %s\n", kMission);
    return 1;
  }
  ScaleReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  g_pages.clear();
  fs::remove_all(g_dir, ec);
  return 0;
}
