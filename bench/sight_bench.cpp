// sight_bench.cpp -- line of sight against the floor any picture pays: copying a 1920 x 1088 map
// image. On the valley sample (valley_ridge.mis, the sniper on the ridge): the ground bounds of a
// terrain; the exact mask of one observer all around at 100, 200, 300 and 511 m, and the same
// walk without the bounds (every point looked at) at 300 m; the quick mask of the drag at 300 m
// for 1 and 32 observers (a test per 4 x 4 cells, per 16 x 16 for 32); the exact masks of 32
// observers; and a full render of the map with the overlay of 1 and 32 observers beside the
// render without it; and one frame of a drag of 1 and 32 observers (their quick masks made
// again, then the render). After the usual table each time is printed as a multiple of the copy.
//
// Runs in the sample data folder (built by datakit); pass --data DIR to use another one, and
// --threads N to compute on N threads (the calling one included).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_args.h"
#include "bench/bench_data.h"
#include "bench/bench_ratio.h"
#include "foundation/file.h"
#include "foundation/parallel.h"
#include "foundation/scramble.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "mapview/render.h"
#include "mapview/sightview.h"
#include "mapview/view.h"
#include "mission/mission.h"
#include "mission/sight.h"
#include "mission/testing.h"
#include "missionfiles/metaread.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1088;
constexpr const char* kMission = "missions/valley_ridge.mis";

MISSION* g_page = nullptr;
SIGHT_TERRAIN g_terrain;

double MinOf(const std::vector<double>& v) { return bench_MinOf(v); }

// The sniper (item 0) looking all around with range metres.
SIGHT_OBSERVER Sniper(int range) {
  return sight_ObserverOf(*g_page, g_page->items[0], range, SIGHT_TARGET_DEFAULT, true);
}

// count observers spread over the valley around the sniper, each with its own facing.
std::vector<SIGHT_OBSERVER> Crowd(int count) {
  std::vector<SIGHT_OBSERVER> out;
  for (int k = 0; k < count; ++k) {
    MIS_ITEM it = g_page->items[0];
    it.position.x += (k % 8) * 40 * 256 - 140 * 256;
    it.position.y += (k / 8) * 50 * 256 - 100 * 256;
    it.facing = k * 45 % 360;
    it.fov = k % 2 ? 120 : 0;
    out.push_back(sight_ObserverOf(*g_page, it, SIGHT_RANGE_DEFAULT, SIGHT_TARGET_DEFAULT, false));
  }
  return out;
}

void BM_CopyImage(benchmark::State& state) {
  static std::vector<uint32_t> src(size_t(kWidth) * kHeight, 0x123456);
  static std::vector<uint32_t> dst(src.size());
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), src.size() * sizeof(uint32_t));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyImage)->ComputeStatistics("min", MinOf);

void BM_PrepareTerrain(benchmark::State& state) {
  SIGHT_TERRAIN t;
  for (auto _ : state) sight_PrepareTerrain(mission_ElevationPlane(*g_page), t);
}
BENCHMARK(BM_PrepareTerrain)->ComputeStatistics("min", MinOf)->Unit(benchmark::kMillisecond);

void BM_ExactMask(benchmark::State& state) {
  const SIGHT_OBSERVER o = Sniper(static_cast<int>(state.range(0)));
  SIGHT_MASK mask;
  for (auto _ : state) sight_ComputeMask(g_terrain, o, 1, mask);
  state.counters["cells_seen"] = mask.visible;
}
BENCHMARK(BM_ExactMask)
    ->Arg(100)
    ->Arg(200)
    ->Arg(300)
    ->Arg(511)
    ->ComputeStatistics("min", MinOf)
    ->Unit(benchmark::kMillisecond);

// The same lines walked point by point: a terrain record without bounds.
void BM_ExactMaskUnbounded(benchmark::State& state) {
  SIGHT_TERRAIN plain;
  plain.elevation = mission_ElevationPlane(*g_page);
  const SIGHT_OBSERVER o = Sniper(static_cast<int>(state.range(0)));
  SIGHT_MASK mask;
  for (auto _ : state) sight_ComputeMask(plain, o, 1, mask);
}
BENCHMARK(BM_ExactMaskUnbounded)->Arg(300)->ComputeStatistics("min", MinOf)->Unit(benchmark::kMillisecond);

void BM_QuickMasks(benchmark::State& state) {
  const std::vector<SIGHT_OBSERVER> crowd = Crowd(static_cast<int>(state.range(0)));
  std::vector<SIGHT_MASK> masks(crowd.size());
  for (auto _ : state)
    sight_ComputeMasks(g_terrain, crowd, sight_QuickStride(static_cast<int>(crowd.size())), masks);
}
BENCHMARK(BM_QuickMasks)->Arg(1)->Arg(32)->ComputeStatistics("min", MinOf)->Unit(benchmark::kMillisecond);

void BM_ExactMasks(benchmark::State& state) {
  const std::vector<SIGHT_OBSERVER> crowd = Crowd(static_cast<int>(state.range(0)));
  std::vector<SIGHT_MASK> masks(crowd.size());
  for (auto _ : state)
    for (size_t k = 0; k < crowd.size(); ++k) sight_ComputeMask(g_terrain, crowd[k], 1, masks[k]);
}
BENCHMARK(BM_ExactMasks)->Arg(32)->ComputeStatistics("min", MinOf)->Unit(benchmark::kMillisecond);

// The map at 0.01 pixels per unit (300 m is 768 pixels) around the sniper, into img.
void CenterView(MAP_IMAGE& img) {
  if (img.width == 0) map_InitImage(img, kWidth, kHeight);
  view_Init();
  view_State() = view_StartupValues();
  view_State().zoom = 0.01f;
  view_State().center_x = g_page->items[0].position.x;
  view_State().center_y = g_page->items[0].position.y;
}

// A full render with the overlay of n observers (0: none), their masks made beforehand.
void BM_RenderWithSight(benchmark::State& state) {
  static MAP_IMAGE img;
  CenterView(img);
  MAP_SIGHT& sight = map_Sight();
  sight = MAP_SIGHT{};
  for (const SIGHT_OBSERVER& o : Crowd(static_cast<int>(state.range(0)))) {
    MAP_SIGHT_OBSERVER ob;
    ob.index = 0;
    ob.o = o;
    ob.color = map_SightColor(1);
    sight_ComputeMask(g_terrain, o, sight_QuickStride(static_cast<int>(state.range(0))), ob.mask);
    sight.observers.push_back(std::move(ob));
  }
  for (auto _ : state) map_Draw(*g_page, img);
  sight = MAP_SIGHT{};
}
BENCHMARK(BM_RenderWithSight)
    ->Arg(0)
    ->Arg(1)
    ->Arg(32)
    ->ComputeStatistics("min", MinOf)
    ->Unit(benchmark::kMillisecond);

// One frame of a drag of n observers: each has entered another cell (every frame moves the
// crowd a cell east or back), so each quick mask is made again, then the map is rendered.
void BM_DragFrame(benchmark::State& state) {
  static MAP_IMAGE img;
  CenterView(img);
  const int n = static_cast<int>(state.range(0));
  std::vector<SIGHT_OBSERVER> crowd = Crowd(n);
  std::vector<SIGHT_MASK> masks(crowd.size());
  MAP_SIGHT& sight = map_Sight();
  sight = MAP_SIGHT{};
  sight.observers.resize(crowd.size());
  int frame = 0;
  for (auto _ : state) {
    const int32_t step = (frame++ % 2 ? -1 : 1) * 256;
    for (SIGHT_OBSERVER& o : crowd) o.x += step;
    sight_ComputeMasks(g_terrain, crowd, sight_QuickStride(n), masks);
    for (size_t k = 0; k < crowd.size(); ++k) {
      MAP_SIGHT_OBSERVER& ob = sight.observers[k];
      ob.index = 0;
      ob.o = crowd[k];
      ob.color = map_SightColor(1 + static_cast<int>(k % 2));
      std::swap(ob.mask, masks[k]);
    }
    map_Draw(*g_page, img);
  }
  sight = MAP_SIGHT{};
}
BENCHMARK(BM_DragFrame)->Arg(1)->Arg(32)->ComputeStatistics("min", MinOf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::string data = bench_TakeDataArg(&argc, argv);
  bench_TakeThreadsArg(&argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  if (!bench_EnterSampleData(data, "sight_bench")) return 1;
  std::unique_ptr<MISSION> page = testing_NewRecord();
  if (!page || !mission_ReadText(*page, kMission) || !mission_ElevationPlane(*page)) {
    std::fprintf(stderr, "sight_bench: cannot read %s with its terrain\n", kMission);
    return 1;
  }
  g_page = page.get();
  sight_PrepareTerrain(mission_ElevationPlane(*page), g_terrain);
  std::printf("%s: observer at %d, %d, %d threads\n", kMission, page->items[0].position.x,
              page->items[0].position.y, parallel_Threads());

  BENCH_RATIO_REPORTER reporter("1920 x 1088 copy baseline", "BM_CopyImage");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
