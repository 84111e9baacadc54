// editor_bench.cpp -- the editor on the Qt backend (offscreen unless a display is there), as a
// user meets it: start-up to the first painted map, File Open of the 5,000-item sample mission
// into each page, a full render and present of a 1920 x 1080 map with and without the paint on
// the screen's backing store, what recording a change in the recovery journal costs, and the
// peak resident memory at the end.
//
// Runs in the sample data folder (built by datakit); pass --data DIR to use another one.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_args.h"
#include "mapview/render.h"
#include "mapview/view.h"
#include "mission/itemedit.h"
#include "mission/mission.h"
#include "mission/testing.h"
#include "missionfiles/journal.h"
#include "platform/qt/qt_internal.h"
#include "shell/commands.h"
#include "shell/mainwin.h"
#include "shell/recovery.h"
#include "shell/startup.h"
#include "tests/qt/qt_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMapWidth = 1920;
constexpr int kMapHeight = 1080;
constexpr const char* kMission = "missions/desert_5000.mis";

// File Open of the sample mission into page 1 or 2, through the File menu's command with the
// file dialog answered.
void BM_OpenIntoPage(benchmark::State& state) {
  std::string path = (fs::current_path() / kMission).string();
  shell_Command(state.range(0) == 0 ? CMD_PAGE_1 : CMD_PAGE_2);
  for (auto _ : state) {
    qt_AnswerNextFileDialog(path.c_str());
    shell_Command(CMD_FILE_OPEN);
    qt_ProcessEvents();
  }
  state.counters["items"] = testing_CurrentPage().item_count;
}
BENCHMARK(BM_OpenIntoPage)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

// The view over the page's items, at a zoom that shows the terrain with detail.
void ViewOverItems() {
  MISSION& page = testing_CurrentPage();
  MAP_VIEW& v = view_State();
  if (page.item_count > 0) {
    v.center_x = page.items[0].position.x;
    v.center_y = page.items[0].position.y;
  }
  v.zoom = 0.01f;
}

void BM_RenderAndPresent(benchmark::State& state) {
  ViewOverItems();
  for (auto _ : state) map_Render(testing_CurrentPage());
}
BENCHMARK(BM_RenderAndPresent)->Unit(benchmark::kMillisecond);

void BM_RenderAndPaintOnScreen(benchmark::State& state) {
  ViewOverItems();
  for (auto _ : state) {
    map_Render(testing_CurrentPage());
    qt_ProcessEvents();  // the copy to the screen's backing store
  }
}
BENCHMARK(BM_RenderAndPaintOnScreen)->Unit(benchmark::kMillisecond);

// ---- the recovery journal ----
// A change of the 5,000-item page (a key nudge of three items, through the main window's key
// handler, with the render it asks for) without and with the journal's tick that records it: the
// difference is what recording costs the interface thread per change (the snapshot; the text and
// the disk are the writer thread's). The writer's own time per record (the metafile text, the
// checksum, the save with its fsyncs) and the record's size are measured apart.

void SelectThree() {
  MISSION& page = testing_CurrentPage();
  sel_Clear(page);
  for (int i = 2; i >= 0; --i) sel_Add(page, i);
}

void BM_NudgeToday(benchmark::State& state) {
  SelectThree();
  for (auto _ : state) shell_Key(PLAT_KEY_RIGHT, 0);
}
BENCHMARK(BM_NudgeToday)->Unit(benchmark::kMillisecond);

void BM_NudgeAndRecord(benchmark::State& state) {
  SelectThree();
  for (auto _ : state) {
    shell_Key(PLAT_KEY_RIGHT, 0);
    recovery_OnTimer();
  }
  journal_Wait();
}
BENCHMARK(BM_NudgeAndRecord)->Unit(benchmark::kMillisecond);

void BM_RecordTickOnly(benchmark::State& state) {
  SelectThree();
  for (auto _ : state) {
    state.PauseTiming();
    shell_Key(PLAT_KEY_RIGHT, 0);
    journal_Wait();
    state.ResumeTiming();
    recovery_OnTimer();
  }
  journal_Wait();
}
BENCHMARK(BM_RecordTickOnly)->Iterations(100)->Unit(benchmark::kMillisecond);

// From the change to the record on disk: the tick's hand-over and the writer's whole work.
void BM_RecordOnDisk(benchmark::State& state) {
  SelectThree();
  for (auto _ : state) {
    state.PauseTiming();
    shell_Key(PLAT_KEY_RIGHT, 0);
    state.ResumeTiming();
    recovery_RecordNow();
  }
  std::error_code ec;
  state.counters["record_bytes"] =
      static_cast<double>(fs::file_size(journal_RecordPath(mission_CurrentPageIndex()), ec));
}
BENCHMARK(BM_RecordOnDisk)->Iterations(30)->Unit(benchmark::kMillisecond);

// Grows the main window until the map pane's client area is kMapWidth x kMapHeight.
void SizeTheMap() {
  int mw = 0, mh = 0, pw = 0, ph = 0;
  plat_GetClientSize(plat_MainWindow(), &mw, &mh);
  plat_GetClientSize(shell_Window().map, &pw, &ph);
  shell_LayoutPanes(mw + (kMapWidth - pw), mh + (kMapHeight - ph));
  qtfix::Pump();
  plat_GetClientSize(shell_Window().map, &pw, &ph);
  std::printf("map client %d x %d, image %d x %d\n", pw, ph, map_Image().width, map_Image().height);
}

}  // namespace

int main(int argc, char** argv) {
  std::string data = bench_TakeDataArg(&argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  std::error_code ec;
  fs::current_path(data, ec);
  if (ec || !fs::exists(kMission)) {
    std::fprintf(stderr, "editor_bench: no sample data in %s\n", data.c_str());
    return 1;
  }
  // The settings, the recovery records and the backups go to folders of the run's own, never
  // to the user's.
  char own_folder[] = "/tmp/editor_bench_XXXXXX";
  if (!mkdtemp(own_folder)) return 1;
  setenv("XDG_STATE_HOME", (std::string(own_folder) + "/state").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (std::string(own_folder) + "/config").c_str(), 1);
  std::string error;
  if (!qtfix::Start("missioned", &error)) {
    std::fprintf(stderr, "editor_bench: %s\n", error.c_str());
    return 1;
  }
  // Start-up happens once in a process, so it is timed once.
  auto t0 = std::chrono::steady_clock::now();
  if (!shell_Startup("")) {
    std::fprintf(stderr, "editor_bench: the editor did not start\n");
    return 1;
  }
  qtfix::Pump();
  std::printf(
      "start-up and first paint: %.1f ms\n",
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  SizeTheMap();

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  plat_DestroyWindow(plat_MainWindow());  // a normal quit: the records go
  fs::remove_all(own_folder, ec);
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("peak resident memory: %.1f MB\n", ru.ru_maxrss / 1024.0);
  return 0;
}
