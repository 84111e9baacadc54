// Figures of the editor on the Qt backend (offscreen), printed when MD_MEASURE is set: the
// 5,000-item sample mission opened into both pages, a full render and present of a 1920 x 1080
// map, and the peak resident memory. Nothing here asserts a time.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "mapview/render.h"
#include "mapview/view.h"
#include "mission/mission.h"
#include "platform/qt/qt_internal.h"
#include "shell/mainwin.h"
#include "shell/startup.h"
#include "tests/qt/qt_fixture.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

double ms_since(clock_type::time_point t) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - t).count();
}

TEST(Measure, FiveThousandItemsOnBothPages) {
  if (!std::getenv("MD_MEASURE")) GTEST_SKIP() << "set MD_MEASURE to print the figures";
  fs::path data = test::SampleDataDir();
  fs::path mission = data / "missions" / "desert_5000.mis";
  if (!fs::exists(mission)) GTEST_SKIP() << "no sample data";
  std::string error;
  ASSERT_TRUE(qtfix::Start("missioned", &error)) << error;
  fs::current_path(data);
  auto t0 = clock_type::now();
  ASSERT_TRUE(shell_Startup(""));
  qtfix::Pump();
  std::printf("start-up and first paint: %.1f ms\n", ms_since(t0));

  for (int p : {0, 1}) {
    shell_Command(p == 0 ? CMD_PAGE_1 : CMD_PAGE_2);
    auto t = clock_type::now();
    qt_AnswerNextFileDialog(mission.c_str());
    shell_Command(CMD_FILE_OPEN);
    qt_ProcessEvents();
    std::printf("open of %s into page %d: %.1f ms (%d items, terrain %s)\n",
                mission.filename().c_str(), p + 1, ms_since(t), mission_CurrentPage().item_count,
                mission_CurrentPage().info.terrain);
  }

  // A map client area of 1920 x 1080: the main window grows until the pane has that size.
  PLAT_WINDOW main = plat_MainWindow();
  int mw = 0, mh = 0;
  plat_GetClientSize(main, &mw, &mh);
  int pw = 0, ph = 0;
  plat_GetClientSize(shell_Window().map, &pw, &ph);
  shell_LayoutPanes(mw + (1920 - pw), mh + (1080 - ph));
  qtfix::Pump();
  plat_GetClientSize(shell_Window().map, &pw, &ph);
  std::printf("map client %d x %d, image %d x %d\n", pw, ph, map_Image().width, map_Image().height);

  MISSION& page = mission_CurrentPage();
  // The view over the mission's items, at a zoom that shows the terrain with detail.
  MAP_VIEW& v = view_State();
  if (page.item_count > 0) {
    v.center_x = page.items[0].position.x;
    v.center_y = page.items[0].position.y;
  }
  v.zoom = 0.01f;
  const int frames = 30;
  auto t = clock_type::now();
  for (int i = 0; i < frames; ++i) map_Render(page);
  double per_frame = ms_since(t) / frames;
  t = clock_type::now();
  for (int i = 0; i < frames; ++i) {
    map_Render(page);
    qt_ProcessEvents();  // the copy to the screen's backing store
  }
  double per_shown = ms_since(t) / frames;
  std::printf("render + present 1920 x 1080: %.2f ms a frame; with the paint on screen %.2f ms\n",
              per_frame, per_shown);
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("peak resident memory: %.1f MB\n", ru.ru_maxrss / 1024.0);
}

}  // namespace
