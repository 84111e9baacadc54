// metafile_bench.cpp -- reading and writing a metafile of 5,000 items against a baseline that
// only reads the same file and splits it into lines, and the binary export of 5,000 items with
// its sort. The mission is generated here, so the benchmark needs no sample data.
//
// The read and write benchmarks report "x_baseline": their time per file divided by the
// baseline's (targets: read within 8, write within 5). The export target is 20 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/asciiparse.h"
#include "foundation/format.h"
#include "gamedata/items.h"
#include "mission/mission.h"
#include "mission/testing.h"
#include "missionfiles/export.h"
#include "missionfiles/metaread.h"
#include "missionfiles/metawrite.h"
#include "platform/headless/headless.h"

namespace {

namespace fs = std::filesystem;

constexpr int kItems = 5000;

struct FIXTURE {
  fs::path dir;
  std::string mission_path;
  std::string write_path;
  std::string export_path;
  std::unique_ptr<MISSION> page;
  std::vector<MIS_ITEM> pristine;  // the generated item order, before any export sort
  double baseline_wall = 0;        // seconds per file, measured by BM_BaselineReadAndSplit
  double baseline_cpu = 0;
};

std::tm Time() {
  std::tm t{};
  t.tm_year = 124;
  t.tm_mon = 5;
  t.tm_mday = 1;
  t.tm_hour = 12;
  return t;
}

void WriteText(const fs::path& path, const std::string& text) {
  std::FILE* f = std::fopen(path.string().c_str(), "wb");
  if (!f) return;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

// A mission of 5,000 items of every kind: soldiers with full AI settings on waypoint lists,
// waypoint and area trigger markers, vehicles, and many trees and huts (with equal sort keys).
void Generate(MISSION& page) {
  std::mt19937 rng(2024);
  auto r = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
  str_Copy(page.info.name, "Benchmark");
  str_Copy(page.info.terrain, "desert");
  page.item_count = kItems;
  for (int i = 0; i < kItems; ++i) {
    MIS_ITEM& t = page.items[i];
    int pick = r(100);
    t.type_id = pick < 40   ? 2001
                : pick < 55 ? 5001
                : pick < 70 ? 3001
                : pick < 85 ? 6005
                : pick < 90 ? 6013
                            : 1001;
    t.id = i + 1;
    t.position = {r(262144), r(262144), r(64)};
    t.facing = r(360);
    t.layer = r(4);
    if (t.type_id == 3001) {
      t.team = 1 + r(2);
      t.name_index = r(100);
      t.weapon_type = r(20);
      t.sweapon_type = r(20);
      t.group_id = 1 + r(30);
      t.waypoint_id = 1 + r(100);
      t.fov = 90;
      t.alert_state = r(3);
      t.movetimer = r(50);
      t.crouchtimer = r(50);
      t.shoottimer = r(50);
      t.attention = r(50);
      t.waccuracy = r(100);
      t.perception = r(100);
      t.perfectionist = r(100);
      t.edistances[0] = r(500);
      t.edistances[1] = r(500);
      t.grenades = static_cast<int8_t>(r(4));
    } else if (t.type_id == 6005) {
      t.waypoint_id = 1 + r(100);
      t.wpnumber = r(40);
      t.wpdistance = r(20);
    } else if (t.type_id == 6013) {
      t.wpnumber = 1 + r(40);
    }
    mission_ResolveItemType(page, i);
  }
  for (int n = 1; n <= 40; ++n) str_Copy(page.groups[n].description, fmt_String("Group %i", {n}));
  page.event_count = 100;
  for (int n = 0; n < page.event_count; ++n) {
    MIS_EVENT& e = page.events[n];
    str_Copy(e.name, fmt_String("Event %i", {n}));
    e.trigger_count = 3;
    e.action_count = 2;
    for (int k = 0; k < 3; ++k) e.triggers[k].values[1] = 1 + r(5);
    for (int k = 0; k < 2; ++k) e.actions[k].values[1] = 1 + r(18);
  }
}

void SetUp(FIXTURE& x) {
  // MD_BENCH_DIR chooses the file system the files go to (default: the temporary folder)
  const char* base = std::getenv("MD_BENCH_DIR");
  x.dir = (base && *base ? fs::path(base) : fs::temp_directory_path()) /
          ("metafile_bench_" + std::to_string(::getpid()));
  fs::create_directories(x.dir);
  // a catalogue of 400 types, the ones the mission uses spread among them, so that lookups
  // by id cost what they cost with a full catalogue
  std::string defs = "begin NOTHING\r\nid 100000\r\nend\r\n";
  const char* used[][3] = {{"WAYPOINT", "106005", "marker"}, {"AREA_TRIGGER", "106013", "marker"},
                           {"SOLDIER", "103001", "person"},  {"JEEP", "101001", "vehicle"},
                           {"TREE", "102001", "decoration"}, {"HUT", "105001", "building"}};
  for (int k = 0; k < 400; ++k) {
    if (k % 60 == 59)
      defs += fmt_String("begin %s\r\nid %s\r\ntype %s\r\nend\r\n",
                         {used[k / 60][0], used[k / 60][1], used[k / 60][2]});
    else
      defs += fmt_String("begin FILLER_%i\r\nid %i\r\ntype object\r\nend\r\n", {k, 110000 + k});
  }
  WriteText(x.dir / "items.def", defs);
  items_LoadDefs((x.dir / "items.def").string().c_str(), 0);
  x.page = testing_NewRecord();
  Generate(*x.page);
  x.pristine.assign(x.page->items, x.page->items + kItems);
  x.mission_path = (x.dir / "bench.mis").string();
  x.write_path = (x.dir / "written.mis").string();
  x.export_path = (x.dir / "bench.bms").string();
  mission_WriteTextAt(*x.page, x.mission_path.c_str(), Time());
}

FIXTURE& Fixture() {
  static FIXTURE f;
  static bool ready = (SetUp(f), true);
  (void)ready;
  return f;
}

// Wall-clock and process CPU time since construction.
struct TIMING {
  std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
  std::clock_t cpu = std::clock();
  double Wall() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
  }
  double Cpu() const { return static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC; }
};

void BM_BaselineReadAndSplit(benchmark::State& state) {
  FIXTURE& f = Fixture();
  std::vector<std::string_view> lines;
  std::string text;
  TIMING timing;
  int64_t files = 0;
  for (auto _ : state) {
    std::FILE* in = std::fopen(f.mission_path.c_str(), "rb");
    std::fseek(in, 0, SEEK_END);
    text.resize(static_cast<size_t>(std::ftell(in)));
    std::fseek(in, 0, SEEK_SET);
    size_t got = std::fread(text.data(), 1, text.size(), in);
    std::fclose(in);
    lines.clear();
    std::string_view rest(text.data(), got);
    while (!rest.empty()) {
      size_t nl = rest.find('\n');
      lines.push_back(rest.substr(0, nl));
      rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    }
    benchmark::DoNotOptimize(lines.data());
    ++files;
  }
  f.baseline_wall = timing.Wall() / files;
  f.baseline_cpu = timing.Cpu() / files;
  state.counters["lines"] = static_cast<double>(lines.size());
  state.SetBytesProcessed(files * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_BaselineReadAndSplit)->Unit(benchmark::kMillisecond);

// x_baseline: wall-clock time per file over the baseline's; x_baseline_cpu: the same in
// process CPU time (without the time spent waiting for the file system).
void ReportRatio(benchmark::State& state, const TIMING& timing, int64_t files) {
  FIXTURE& f = Fixture();
  if (f.baseline_wall > 0) state.counters["x_baseline"] = timing.Wall() / files / f.baseline_wall;
  if (f.baseline_cpu > 0) state.counters["x_baseline_cpu"] = timing.Cpu() / files / f.baseline_cpu;
}

void BM_ReadMetafile(benchmark::State& state) {
  FIXTURE& f = Fixture();
  std::unique_ptr<MISSION> page = testing_NewRecord();
  TIMING timing;
  int64_t files = 0;
  for (auto _ : state) {
    bool ok = mission_ReadText(*page, f.mission_path.c_str(), METAREAD_SKIP_TERRAIN);
    if (!ok || page->item_count != kItems) state.SkipWithError("the read failed");
    ++files;
  }
  ReportRatio(state, timing, files);
}
BENCHMARK(BM_ReadMetafile)->Unit(benchmark::kMillisecond);

// The parser alone with a handler that accepts every line: the part of the read that the
// definition-file parser (line reading and tokenizing) takes.
void BM_ParseOnly(benchmark::State& state) {
  FIXTURE& f = Fixture();
  TIMING timing;
  int64_t files = 0;
  for (auto _ : state) {
    int tokens = 0;
    int result = ascii_ParseDiskFile(f.mission_path.c_str(), [&](const ASCII_TOKENS* t, int) {
      if (t) tokens += t->count;
      return 0;
    }, nullptr);
    if (result != 0) state.SkipWithError("the parse failed");
    benchmark::DoNotOptimize(tokens);
    ++files;
  }
  ReportRatio(state, timing, files);
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

// A mission of nothing but wind blocks: each segment is appended in constant time, so the read
// grows linearly with their number. Reports wind blocks per second.
void BM_ReadWindBlocks(benchmark::State& state) {
  FIXTURE& f = Fixture();
  const int blocks = static_cast<int>(state.range(0));
  std::string text;
  for (int i = 0; i < blocks; ++i)
    text += "begin wind " + std::to_string(i + 1) + "\r\nname gust\r\nstart " + std::to_string(i) +
            "\r\nstop " + std::to_string(i + 1) + "\r\nend\r\n";
  const fs::path path = f.dir / "winds.mis";
  WriteText(path, text);
  std::unique_ptr<MISSION> page = testing_NewRecord();
  for (auto _ : state) {
    if (!mission_ReadText(*page, path.string().c_str(), METAREAD_SKIP_TERRAIN) ||
        page->wind_count != blocks)
      state.SkipWithError("the read failed");
  }
  state.SetItemsProcessed(state.iterations() * blocks);
  mission_Clear(*page);
}
BENCHMARK(BM_ReadWindBlocks)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

// A file of nothing but line ends of one kind (CR alone, LF alone or CR LF), MiB as given: the
// line splitting looks at each byte a bounded number of times, so the read grows linearly with
// the size whatever the line ends. Reports bytes per second.
void BM_ReadLineEnds(benchmark::State& state) {
  FIXTURE& f = Fixture();
  static const char* const kEnds[] = {"\r", "\n", "\r\n"};
  const std::string end = kEnds[state.range(0)];
  const size_t bytes = static_cast<size_t>(state.range(1)) << 20;
  std::string text;
  while (text.size() + end.size() <= bytes) text += end;
  const fs::path path = f.dir / "line_ends.mis";
  WriteText(path, text);
  std::unique_ptr<MISSION> page = testing_NewRecord();
  for (auto _ : state) {
    if (!mission_ReadText(*page, path.string().c_str(), METAREAD_SKIP_TERRAIN))
      state.SkipWithError("the read failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  mission_Clear(*page);
}
BENCHMARK(BM_ReadLineEnds)
    ->ArgsProduct({{0, 1, 2}, {2, 16, 64}})
    ->ArgNames({"end", "MiB"})
    ->Unit(benchmark::kMillisecond);

void BM_WriteMetafile(benchmark::State& state) {
  FIXTURE& f = Fixture();
  TIMING timing;
  int64_t files = 0;
  for (auto _ : state) {
    if (!mission_WriteTextAt(*f.page, f.write_path.c_str(), Time()))
      state.SkipWithError("the write failed");
    ++files;
  }
  ReportRatio(state, timing, files);
}
BENCHMARK(BM_WriteMetafile)->Unit(benchmark::kMillisecond);

// The writer's text alone, without the file.
void BM_FormatMetafile(benchmark::State& state) {
  FIXTURE& f = Fixture();
  TIMING timing;
  int64_t files = 0;
  for (auto _ : state) {
    std::string text = metawrite_Format(*f.page, Time());
    benchmark::DoNotOptimize(text.data());
    ++files;
  }
  ReportRatio(state, timing, files);
}
BENCHMARK(BM_FormatMetafile)->Unit(benchmark::kMillisecond);

// The export with its sort, each time from the generated (unsorted) item order.
void BM_ExportBinary(benchmark::State& state) {
  FIXTURE& f = Fixture();
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(f.pristine.begin(), f.pristine.end(), f.page->items);
    state.ResumeTiming();
    export_SortItems(*f.page);
    if (!mission_ExportBinary(*f.page, f.export_path.c_str()))
      state.SkipWithError("the export failed");
  }
}
BENCHMARK(BM_ExportBinary)->Unit(benchmark::kMillisecond);

// The sort alone, for reference.
void BM_ExportSort(benchmark::State& state) {
  FIXTURE& f = Fixture();
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(f.pristine.begin(), f.pristine.end(), f.page->items);
    state.ResumeTiming();
    export_SortItems(*f.page);
  }
}
BENCHMARK(BM_ExportSort)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // message boxes (none are expected) stay quiet; this also links the headless backend in
  headless_SetEcho(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(Fixture().dir, ec);
  return 0;
}
