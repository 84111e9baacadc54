// render_bench.cpp -- the map renderer against the floor any renderer pays: copying an image of
// the same size. Terrain fill of a 1920 x 1088 image in each display mode, with water, and with
// detail at a close zoom; full renders of the 5,000-item sample mission at the start-up view and
// zoomed in; undo and redo of a move of all its items and of their delete, each with the map drawn
// again. After the usual table each time is printed as a multiple of the copy.
//
// Runs in the sample data folder (built by datakit); pass --data DIR to use another one, and
// --threads N to draw on N threads (the calling one included; 1 draws everything on it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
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
#include "gamedata/model.h"
#include "mapview/render.h"
#include "mapview/view.h"
#include "mission/itemedit.h"
#include "mission/mission.h"
#include "mission/undo.h"
#include "mission/testing.h"
#include "missionfiles/metaread.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1088;
constexpr const char* kMission = "missions/desert_5000.mis";

MISSION* g_page = nullptr;

MAP_IMAGE& Image() {
  static MAP_IMAGE img;
  if (img.width == 0) map_InitImage(img, kWidth, kHeight);
  return img;
}

void SetView(int terrain_view, float zoom, int32_t cx, int32_t cy, uint32_t flags_off) {
  view_Init();
  view_State() = view_StartupValues();
  MAP_VIEW& v = view_State();
  v.terrain_view = terrain_view;
  v.zoom = zoom;
  v.center_x = cx;
  v.center_y = cy;
  v.flags &= ~flags_off;
}

void Pixels(benchmark::State& state) {
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

double MinOf(const std::vector<double>& v) { return bench_MinOf(v); }

// ---- the floor ----

void BM_CopyImage(benchmark::State& state) {
  MAP_IMAGE& dst = Image();
  static std::vector<uint32_t> src(size_t(kWidth) * kHeight, 0x123456);
  for (auto _ : state) {
    std::memcpy(dst.pixels.data(), src.data(), src.size() * sizeof(uint32_t));
    benchmark::ClobberMemory();
  }
  Pixels(state);
}
BENCHMARK(BM_CopyImage)->ComputeStatistics("min", MinOf);

// ---- terrain fill ----

// Centre of the desert mission's items (and a part of the terrain with water and detail).
constexpr int32_t kCx = 131072, kCy = 131072;
constexpr float kStartZoom = 0.001f;
constexpr float kCloseZoom = 0.05f;   // 12.8 pixels per metre: detail tiles blended
constexpr float kNearZoom = 0.25f;    // 64 pixels per metre: one texel per pixel
constexpr float kZoomedZoom = 0.01f;  // 2.56 pixels per metre: the zoomed render

void Fill(benchmark::State& state, int view, float zoom, uint32_t flags_off) {
  SetView(view, zoom, kCx, kCy, flags_off);
  MAP_IMAGE& img = Image();
  const MAP_TERRAIN_SOURCE src = map_TerrainOf(*g_page);
  view_BeginFrame(img.width, img.height);
  for (auto _ : state) {
    map_FillTerrain(img, src);
    benchmark::ClobberMemory();
  }
  Pixels(state);
}

void BM_FillColor(benchmark::State& s) { Fill(s, 0, kStartZoom, VIEW_SHOW_WATER); }
void BM_FillColorWater(benchmark::State& s) { Fill(s, 0, kStartZoom, 0); }
void BM_FillDepth(benchmark::State& s) { Fill(s, 1, kStartZoom, VIEW_SHOW_WATER); }
void BM_FillDepthWater(benchmark::State& s) { Fill(s, 1, kStartZoom, 0); }
void BM_FillFirstOrder(benchmark::State& s) { Fill(s, 2, kStartZoom, VIEW_SHOW_WATER); }
void BM_FillFirstOrderWater(benchmark::State& s) { Fill(s, 2, kStartZoom, 0); }
void BM_FillColorDetail(benchmark::State& s) { Fill(s, 0, kCloseZoom, VIEW_SHOW_WATER); }
void BM_FillColorDetailWater(benchmark::State& s) { Fill(s, 0, kCloseZoom, 0); }
void BM_FillColorDetailNear(benchmark::State& s) { Fill(s, 0, kNearZoom, VIEW_SHOW_WATER); }
// The fill of the zoomed render below: 2.56 pixels per cell, so the plane row changes every few
// image rows.
void BM_FillColorDetailWaterZoomed(benchmark::State& s) { Fill(s, 0, kZoomedZoom, 0); }
BENCHMARK(BM_FillColor)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_FillColorWater)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_FillDepth)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_FillDepthWater)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_FillFirstOrder)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_FillFirstOrderWater)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_FillColorDetail)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_FillColorDetailWater)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_FillColorDetailNear)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_FillColorDetailWaterZoomed)->ComputeStatistics("min", MinOf);

// ---- full renders ----

void Render(benchmark::State& state, float zoom, int32_t cx, int32_t cy) {
  SetView(0, zoom, cx, cy, 0);
  MAP_IMAGE& img = Image();
  for (auto _ : state) {
    map_Draw(*g_page, img);
    benchmark::ClobberMemory();
  }
  Pixels(state);
}

void BM_RenderStartup(benchmark::State& s) { Render(s, kStartZoom, 0, 0); }
void BM_RenderZoomed(benchmark::State& s) { Render(s, kZoomedZoom, kCx, kCy); }
void BM_RenderClose(benchmark::State& s) { Render(s, kCloseZoom, kCx, kCy); }
BENCHMARK(BM_RenderStartup)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_RenderZoomed)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_RenderClose)->ComputeStatistics("min", MinOf);

// ---- undo and redo of the whole mission, with the map drawn again ----

// One step over every item of the page (a move of all, or their delete); each iteration undoes
// it (or, with redo, does it again) and draws the start-up view, the way Ctrl+Z ends in a render.
// The step is taken back afterwards, so the page is as it was for the other benchmarks.
void UndoRedo(benchmark::State& state, bool remove, bool redo) {
  SetView(0, kStartZoom, 0, 0, 0);
  MAP_IMAGE& img = Image();
  MISSION& page = *g_page;
  undo_Enable(page);
  sel_Clear(page);
  for (int i = 0; i < page.item_count; ++i) sel_Add(page, i);
  if (remove)
    edit_Delete(page);
  else
    edit_MoveSelection(page, 4096, -4096, 0, nullptr, false);
  if (redo) undo_Undo(page);
  for (auto _ : state) {
    if (redo)
      undo_Redo(page);
    else
      undo_Undo(page);
    map_Draw(page, img);
    benchmark::ClobberMemory();
    state.PauseTiming();
    if (redo)
      undo_Undo(page);
    else
      undo_Redo(page);
    state.ResumeTiming();
  }
  if (!redo) undo_Undo(page);
  sel_Clear(page);
  undo_Reset(page);
}

void BM_UndoMoveAll(benchmark::State& s) { UndoRedo(s, false, false); }
void BM_RedoMoveAll(benchmark::State& s) { UndoRedo(s, false, true); }
void BM_UndoDeleteAll(benchmark::State& s) { UndoRedo(s, true, false); }
void BM_RedoDeleteAll(benchmark::State& s) { UndoRedo(s, true, true); }
BENCHMARK(BM_UndoMoveAll)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_RedoMoveAll)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_UndoDeleteAll)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_RedoDeleteAll)->ComputeStatistics("min", MinOf);

}  // namespace

int main(int argc, char** argv) {
  std::string data = bench_TakeDataArg(&argc, argv);
  bench_TakeThreadsArg(&argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  if (!bench_EnterSampleData(data, "render_bench")) return 1;
  model_Reset();
  std::unique_ptr<MISSION> page = testing_NewRecord();
  if (!page || !mission_ReadText(*page, kMission)) {
    std::fprintf(stderr, "render_bench: cannot read %s\n", kMission);
    return 1;
  }
  std::vector<int> defs;
  for (int i = 0; i < page->item_count; ++i) defs.push_back(page->items[i].def_index);
  model_LoadMissing(defs);
  g_page = page.get();
  std::printf("%s: %d items, terrain %s, detail %d, %d threads\n", kMission, page->item_count,
              page->info.terrain, page->terrain_detail, parallel_Threads());

  BENCH_RATIO_REPORTER reporter("1920 x 1088", "BM_CopyImage");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
