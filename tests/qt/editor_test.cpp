// The editor end to end on the Qt backend, offscreen: start-up in the sample data folder, File
// Open of a sample mission through the real file dialog, a render shown in the map window, File
// Save, the closing question.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "mapview/charstrip.h"
#include "mapview/render.h"
#include "mission/mission.h"
#include "mission/testing.h"
#include "platform/platform.h"
#include "platform/qt/qt_internal.h"
#include "shell/mainwin.h"
#include "shell/startup.h"
#include "tests/qt/qt_fixture.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Pictures for a person to look at when MD_E2E_SHOTS names a folder.
void shot(const char* name) { qtfix::Shot(plat_MainWindow(), name); }

TEST(Editor, StartOpenRenderSaveClose) {
  fs::path data = test::SampleDataDir();
  if (!fs::exists(data / "text.bin")) GTEST_SKIP() << "no sample data in " << data;
  test::ConfigHome config;  // the strip's place and the recent files stay the case's own
  test::StateHome state;
  std::string error;
  ASSERT_TRUE(qtfix::Start("missioned", &error)) << error;

  fs::path old = fs::current_path();
  fs::current_path(data);
  ASSERT_TRUE(shell_Startup(""));
  qtfix::Pump();
  PLAT_WINDOW main = plat_MainWindow();
  ASSERT_NE(main, nullptr);
  char title[256];
  plat_GetWindowText(main, title, sizeof title);
  EXPECT_NE(std::string(title), "");

  // The map image follows the map window: a multiple of 16 wider than its client area.
  int cw = 0, ch = 0;
  plat_GetClientSize(shell_Window().map, &cw, &ch);
  EXPECT_GT(cw, 100);
  EXPECT_EQ(map_Image().width % 16, 0);
  EXPECT_GT(map_Image().width, cw);
  EXPECT_EQ(map_Image().height, ch);
  shot("01-start.png");

  // The pressed view and page buttons are plain at a glance: far darker than the others.
  auto brightness = [](uint32_t c) { return (c >> 16 & 255) + (c >> 8 & 255) + (c & 255); };
  for (auto [on, off] :
       {std::pair{CTL_COLOR_MAP, CTL_DEPTH_MAP}, std::pair{CTL_PAGE_1, CTL_PAGE_2}})
    EXPECT_GT(brightness(qt_ControlAverageColor(main, off)),
              brightness(qt_ControlAverageColor(main, on)) + 200)
        << on;

  // File Open through the dialog.
  fs::path mission = data / "missions" / "valley_patrol.mis";
  ASSERT_TRUE(fs::exists(mission));
  qt_AnswerNextFileDialog(mission.c_str());
  shell_Command(CMD_FILE_OPEN);
  qtfix::Pump();
  MISSION& page = testing_CurrentPage();
  EXPECT_GT(page.item_count, 0);
  EXPECT_EQ(std::string(page.info.file_path), mission.string());
  plat_GetWindowText(main, title, sizeof title);
  EXPECT_NE(std::string(title).find("valley_patrol.mis"), std::string::npos) << title;

  // A render lands in the map window as it is in the map image.
  map_Render(page);
  qtfix::Pump();
  int x = map_Image().width / 3, y = map_Image().height / 3;
  EXPECT_EQ(qt_SurfacePixel(shell_Window().map, x, y), map_Pixel(map_Image(), x, y) & 0xFFFFFF);
  shot("02-open.png");

  // The character strip is a tool window of the main window (it stays above it), opens inside
  // the map's top-left corner, clear of the controls, and opens again where it was.
  shell_Command(CMD_CHAR_STRIP);
  qtfix::Pump();
  PLAT_WINDOW strip = strip_State(0).strip_window;
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(qt_IsToolWindowOf(strip, main));
  int mx = 0, my = 0, sx = 0, sy = 0;
  ASSERT_TRUE(plat_GetWindowPos(shell_Window().map, &mx, &my));
  ASSERT_TRUE(plat_GetWindowPos(strip, &sx, &sy));
  EXPECT_EQ(sx, mx + STRIP_MAP_INSET);
  EXPECT_EQ(sy, my + STRIP_MAP_INSET);
  shell_Command(CMD_CHAR_STRIP);
  shell_Command(CMD_CHAR_STRIP);
  qtfix::Pump();
  int ax = 0, ay = 0;
  ASSERT_TRUE(plat_GetWindowPos(strip_State(0).strip_window, &ax, &ay));
  EXPECT_EQ(ax, sx);
  EXPECT_EQ(ay, sy);
  shell_Command(CMD_CHAR_STRIP);
  qtfix::Pump();

  // File Save As to a new name.
  test::TempDir tmp;
  fs::path saved = tmp / "saved.mis";
  qt_AnswerNextFileDialog(saved.c_str());
  shell_Command(CMD_FILE_SAVEAS);
  qtfix::Pump();
  EXPECT_TRUE(fs::exists(saved));
  EXPECT_GT(fs::file_size(saved), 1000u);
  plat_GetWindowText(main, title, sizeof title);
  EXPECT_NE(std::string(title).find("saved.mis"), std::string::npos) << title;

  // Closing right after the save asks nothing (a No is ready in case it asks).
  int boxes = qt_MessageBoxCount();
  qt_AnswerNextMessageBox(PLAT_IDNO);
  EXPECT_TRUE(shell_Close());
  EXPECT_EQ(qt_MessageBoxCount(), boxes);
  EXPECT_EQ(plat_MainWindow(), nullptr);
  qtfix::Pump();
  fs::current_path(old);
}

}  // namespace
