// Line of sight on the real window, by real input, on the sample with the sniper on the ridge:
// Ctrl+L, a click on the sniper, the move tool dragged and released (the overlay follows, and
// the picture once the exact masks are in is the one drawn from them), the ruler dragged from the
// sniper; none of it an undo step or an unsaved change.
#include <filesystem>

#include "mapview/render.h"
#include "mapview/sightview.h"
#include "mapview/view.h"
#include "mission/mission.h"
#include "mission/sight.h"
#include "mission/undo.h"
#include "mission/testing.h"
#include "platform/qt/qt_internal.h"
#include "shell/commands.h"
#include "shell/sightctl.h"
#include "shell/tools.h"
#include "tests/qt/e2e_editor.h"

namespace {

namespace fs = std::filesystem;
using e2e::Route;

class Sight : public e2e::Editor {
 protected:
  void SetUp() override {
    e2e::Editor::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    fs::copy_file(data_ / "missions" / "valley_ridge.mis", tmp_ / "valley_ridge.mis");
    ASSERT_TRUE(OpenByMenu(tmp_ / "valley_ridge.mis"));
    map_ = e2e::Client(shell_Window().map);
    ASSERT_NE(map_, nullptr);
    // The sniper in the middle of the map, 300 m about 400 pixels.
    const MIS_ITEM& sniper = page().items[0];
    view_State().center_x = sniper.position.x;
    view_State().center_y = sniper.position.y;
    view_State().zoom = 0.005f;
    e2e::Key(Qt::Key_Space);  // the map drawn again at that view
  }
  static const MISSION& page() { return testing_CurrentPage(); }
  QPoint PixelOf(const MIS_ITEM& it) {
    int sx = 0, sy = 0;
    view_WorldToScreen(it.position.x, it.position.y, &sx, &sy);
    return QPoint(sx, sy);
  }
  // The map as drawn with the exact overlay of the selection, into a picture of our own.
  MAP_IMAGE Expected() {
    SIGHT_TERRAIN t;
    sight_PrepareTerrain(mission_ElevationPlane(page()), t);
    MAP_SIGHT saved = map_Sight();
    map_Sight().observers.clear();
    for (int k = 0; k < page().selected_count; ++k)
      map_Sight().observers.push_back(map_SightObserver(t, page(), page().selected[k], 1));
    MAP_IMAGE img;
    map_InitImage(img, map_Image().width, map_Image().height);
    map_Draw(page(), img);
    map_Sight() = saved;
    return img;
  }
  bool ExactOnScreen() {
    return !sightctl_IsComputing() && Expected().pixels == map_Image().pixels;
  }
  QWidget* map_ = nullptr;
};

TEST_F(Sight, ToggleSelectAndDragFollowTheSniper) {
  e2e::Key('L', Qt::ControlModifier);
  ASSERT_TRUE(e2e::WaitFor([] { return sightctl_IsOn(); }));
  EXPECT_TRUE(e2e::FindInBar(CMD_VIEW_LINE_OF_SIGHT).item->isChecked());
  std::string kept;
  EXPECT_TRUE(plat_SettingGet(SIGHTCTL_SETTING, &kept) && kept == "1");

  QTest::mouseClick(map_, Qt::LeftButton, {}, PixelOf(page().items[0]));
  ASSERT_TRUE(e2e::WaitFor([] { return page().selected_count == 1; }));
  ASSERT_TRUE(e2e::WaitFor([&] { return ExactOnScreen(); })) << "the exact overlay never came";
  ASSERT_EQ(map_Sight().observers.size(), 1u);
  EXPECT_FALSE(map_Sight().observers[0].seen.empty());  // the patrol below the ridge
  // What the window shows is the picture: a tinted pixel of a seen cell, west of the sniper.
  const QPoint at = PixelOf(page().items[0]) + QPoint(-120, 0);
  EXPECT_EQ(qt_SurfacePixel(shell_Window().map, at.x(), at.y()) & 0xFFFFFF,
            map_Pixel(map_Image(), at.x(), at.y()) & 0xFFFFFF);
  EXPECT_FALSE(undo_IsModified(page()));
  EXPECT_FALSE(undo_CanUndo(page()));

  // The move tool from the item menu, dragged 40 m east: the overlay follows the pointer.
  std::string why;
  const QPoint from = PixelOf(page().items[0]);
  ASSERT_TRUE(e2e::ChooseInPopup(map_, from, "Item", CMD_MOUSE_MOVE, Route::MOUSE, &why)) << why;
  ASSERT_EQ(tools_State().tool, TOOL_MOVE);
  const QPoint to = from + QPoint(static_cast<int>(40 * 256 * view_State().zoom), 0);
  for (int i = 1; i <= 5; ++i) {
    QTest::mouseMove(map_, from + (to - from) * i / 5);
    qtfix::Pump();
  }
  ASSERT_TRUE(e2e::WaitFor([&] {
    return !map_Sight().observers.empty() && map_Sight().observers[0].o.x > page().items[0].position.x;
  })) << "the overlay stayed where the sniper was";
  const int32_t x0 = page().items[0].position.x;
  QTest::mouseClick(map_, Qt::LeftButton, {}, to);
  ASSERT_TRUE(e2e::WaitFor([&] { return page().items[0].position.x > x0; }));
  EXPECT_TRUE(e2e::WaitFor([&] { return ExactOnScreen(); })) << "no exact overlay after the move";
  EXPECT_EQ(map_Sight().observers[0].o.x, page().items[0].position.x);

  // Off again: the map is the map without it.
  e2e::Key('L', Qt::ControlModifier);
  ASSERT_TRUE(e2e::WaitFor([] { return !sightctl_IsOn(); }));
  EXPECT_TRUE(map_Sight().observers.empty());
}

TEST_F(Sight, TheRulerShowsTheLineFromTheSnipersEye) {
  e2e::Key('R', Qt::ControlModifier);
  ASSERT_TRUE(e2e::WaitFor([] { return tools_State().tool == TOOL_RULER; }));
  EXPECT_TRUE(e2e::FindInBar(CMD_VIEW_SIGHT_RULER).item->isChecked());
  const MIS_ITEM& sniper = page().items[0];
  const QPoint from = PixelOf(sniper), to = PixelOf(page().items[6]);  // the guard behind it
  e2e::PressAndMove(map_, from, to);
  QTest::mouseRelease(map_, Qt::LeftButton, {}, to);
  qtfix::Pump();
  const MAP_SIGHT_RULER& r = map_Sight().ruler;
  ASSERT_TRUE(r.on);
  EXPECT_EQ(r.ax, sniper.position.x);  // from the sniper's own eye
  EXPECT_EQ(r.eye, sight_EyeOf(mission_ElevationPlane(page()), sniper));
  EXPECT_GT(r.blocked, 0);  // the ridge is between them
  // The profile's blocking mark is on screen, red.
  bool red = false;
  const MAP_IMAGE& img = map_Image();
  for (int y = img.height - 90; y < img.height && !red; ++y)
    for (int x = 0; x < 260 && !red; ++x) red = (map_Pixel(img, x, y) & 0xFFFFFF) == 0xE00000;
  EXPECT_TRUE(red);
  EXPECT_FALSE(undo_IsModified(page()));
  // A right click puts the ruler away.
  QTest::mouseClick(map_, Qt::RightButton, {}, to);
  ASSERT_TRUE(e2e::WaitFor([] { return tools_State().tool == TOOL_NONE; }));
  EXPECT_FALSE(map_Sight().ruler.on);
}

}  // namespace
