// script_bench.cpp -- scripts on the 5,000-item sample mission: a run that changes one field of
// every item (target: under 50 ms, the engine's start included), and the undo of that run with
// the map drawn again (target: within one frame, 16 ms).
//
// Runs in the sample data folder (built by datakit); pass --data DIR to use another one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_args.h"
#include "bench/bench_data.h"
#include "foundation/file.h"
#include "foundation/scramble.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "mapview/colors.h"
#include "mapview/render.h"
#include "mapview/view.h"
#include "mission/mission.h"
#include "mission/undo.h"
#include "mission/testing.h"
#include "missionfiles/metaread.h"
#include "script/script.h"

namespace {

constexpr const char* kMission = "missions/desert_5000.mis";
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
MISSION* g_page = nullptr;

SCRIPT_ENV Env() {
  SCRIPT_ENV env;
  env.ground = view_GroundHeight;
  env.color_count = COLOR_NAMED_COUNT;
  return env;
}

// layer is a field every kind uses, so the run writes all 5,000 items
const char* kEveryLayer = "for (const it of mission.items) it.layer = 3;";

void BM_ScriptChangesEveryItem(benchmark::State& state) {
  MISSION& page = *g_page;
  for (auto _ : state) {
    SCRIPT_RESULT r = script_RunOnce(page, "every_layer.js", kEveryLayer, Env());
    if (r.status != SCRIPT_DONE) state.SkipWithError(r.message.c_str());
    state.PauseTiming();
    undo_Undo(page);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ScriptChangesEveryItem)->Unit(benchmark::kMillisecond);

void BM_UndoScriptAndDraw(benchmark::State& state) {
  MISSION& page = *g_page;
  MAP_IMAGE img;
  map_InitImage(img, kWidth, kHeight);
  view_Init();
  view_State() = view_StartupValues();
  SCRIPT_RESULT r = script_RunOnce(page, "every_layer.js", kEveryLayer, Env());
  if (r.status != SCRIPT_DONE) state.SkipWithError(r.message.c_str());
  for (auto _ : state) {
    undo_Undo(page);
    map_Draw(page, img);
    benchmark::ClobberMemory();
    state.PauseTiming();
    undo_Redo(page);
    state.ResumeTiming();
  }
  undo_Undo(page);
}
BENCHMARK(BM_UndoScriptAndDraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::string data = bench_TakeDataArg(&argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!bench_EnterSampleData(data, "script_bench")) return 1;
  std::unique_ptr<MISSION> page = testing_NewRecord();
  if (!page || !mission_ReadText(*page, kMission)) {
    std::fprintf(stderr, "script_bench: cannot read %s\n", kMission);
    return 1;
  }
  undo_Enable(*page);
  g_page = page.get();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
