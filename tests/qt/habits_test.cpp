// The desktop habits on the real window, by real input: the wheel zooming about the pointer
// (also a touchpad's small turns) and panning with Ctrl and Shift, middle-button drags and
// clicks, paint strokes with a brush, the outlined rubber band, the pop-up menus' letters, and
// Escape and the close box on the dialogs that store as the user works.
#include <QCloseEvent>
#include <QWheelEvent>

#include "mapview/charstrip.h"
#include "mapview/render.h"
#include "mapview/view.h"
#include "mission/itemedit.h"
#include "mission/testing.h"
#include "shell/commands.h"
#include "shell/tools.h"
#include "tests/qt/e2e_editor.h"

namespace {

using e2e::Route;

class Habits : public e2e::Editor {
 protected:
  void SetUp() override {
    e2e::Editor::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(OpenByMenu(Mission()));
    map_ = e2e::Client(shell_Window().map);
    ASSERT_NE(map_, nullptr);
  }
  // A turn of the wheel over pixel at of the map, through its window as the display server's
  // would come: angle in eighths of a degree, or a touchpad's pixels.
  void Wheel(QPoint at, QPoint angle, QPoint pixels = {}, Qt::KeyboardModifiers mods = {}) {
    QWidget* top = map_->window();
    QWheelEvent e(QPointF(map_->mapTo(top, at)), map_->mapToGlobal(QPointF(at)), pixels, angle,
                  Qt::NoButton, mods, pixels.isNull() ? Qt::NoScrollPhase : Qt::ScrollUpdate,
                  false);
    QCoreApplication::sendEvent(top->windowHandle(), &e);
    qtfix::Pump();
  }
  // A press of button at from, moves in steps to to, and the release there.
  void Drag(Qt::MouseButton button, QPoint from, QPoint to, int steps,
            Qt::KeyboardModifiers mods = {}) {
    QTest::mousePress(map_, button, mods, from);
    for (int i = 1; i <= steps; ++i) {
      QTest::mouseMove(map_, from + (to - from) * i / steps);
      qtfix::Pump();
    }
    QTest::mouseRelease(map_, button, mods, to);
    qtfix::Pump();
  }
  static void World(QPoint p, int32_t* x, int32_t* y) {
    view_ScreenToWorld(p.x(), p.y(), x, y, nullptr);
  }
  QWidget* map_ = nullptr;
};

TEST_F(Habits, TheWheelZoomsAboutThePointerAndPansWithCtrlAndShift) {
  const QPoint p(map_->width() * 3 / 4, map_->height() / 5);
  int32_t x0, y0, x1, y1;
  World(p, &x0, &y0);
  const float z0 = view_State().zoom;
  Wheel(p, {0, 120});
  EXPECT_FLOAT_EQ(view_State().zoom, z0 * 1.1f);
  World(p, &x1, &y1);  // the picture rendered: the point under the pointer stayed
  EXPECT_NEAR(x1, x0, 1);
  EXPECT_NEAR(y1, y0, 1);
  Wheel(p, {0, -240});
  EXPECT_FLOAT_EQ(view_State().zoom, z0 * 1.1f * 0.9f * 0.9f);
  World(p, &x1, &y1);
  EXPECT_NEAR(x1, x0, 1);
  EXPECT_NEAR(y1, y0, 1);

  // A touchpad's pixel deltas add up to a whole step.
  const float z = view_State().zoom;
  for (int i = 0; i < 4; ++i) Wheel(p, {}, {0, 12});
  EXPECT_FLOAT_EQ(view_State().zoom, z);
  Wheel(p, {}, {0, 12});
  EXPECT_FLOAT_EQ(view_State().zoom, z * 1.1f);

  // Ctrl: the picture moves down a notch's pixels (north comes into view); Shift: right.
  const float units = TOOLS_WHEEL_PAN_PIXELS / view_State().zoom;
  const int32_t cx = view_State().center_x, cy = view_State().center_y;
  Wheel(p, {0, 120}, {}, Qt::ControlModifier);
  EXPECT_NEAR(view_State().center_y, cy + units, 1);
  EXPECT_EQ(view_State().center_x, cx);
  Wheel(p, {0, 120}, {}, Qt::ShiftModifier);
  EXPECT_NEAR(view_State().center_x, cx - units, 1);
  EXPECT_FLOAT_EQ(view_State().zoom, z * 1.1f);
}

TEST_F(Habits, AMiddleDragPansAndAMiddleClickCentres) {
  const QPoint from(200, 220), to(290, 160);
  int32_t wx, wy;
  World(from, &wx, &wy);
  Drag(Qt::MiddleButton, from, to, 6);
  int sx, sy;
  view_WorldToScreen(wx, wy, &sx, &sy);  // the pressed point followed the pointer
  EXPECT_NEAR(sx, to.x(), 1);
  EXPECT_NEAR(sy, to.y(), 1);
  EXPECT_EQ(tools_State().drag, DRAG_NONE);

  const QPoint at(map_->width() / 3, map_->height() / 3);
  World(at, &wx, &wy);
  QTest::mouseClick(map_, Qt::MiddleButton, {}, at);
  qtfix::Pump();
  EXPECT_EQ(view_State().center_x, wx);
  EXPECT_EQ(view_State().center_y, wy);
}

TEST_F(Habits, APaintStrokeWithTheBrushLeavesNoGaps) {
  QAbstractButton* box = e2e::Find<QAbstractButton>(main_, "Character Strip");
  ASSERT_NE(box, nullptr);
  e2e::Click(box);
  PLAT_WINDOW strip = nullptr;
  ASSERT_TRUE(e2e::WaitFor([&] {
    strip = strip_State(mission_CurrentPageIndex()).strip_window;
    return strip && e2e::Widget(strip)->isVisible();
  }));
  QAbstractButton* three = e2e::Find<QAbstractButton>(e2e::Widget(strip), "3 x 3");
  ASSERT_NE(three, nullptr);
  e2e::Click(three);
  const MISSION& p = testing_CurrentPage();
  EXPECT_EQ(strip_BrushSize(p), 3);
  e2e::Click(e2e::Client(strip), QPoint(2 * STRIP_TILE + 10, STRIP_TILE + 10));  // character 9
  EXPECT_EQ(strip_SelectedChar(p), 9);

  // One fast move across the map: every cell between the two ends, three rows deep.
  const QPoint a(100, map_->height() / 2), b(map_->width() - 100, map_->height() / 2);
  int32_t ax, ay, bx, by;
  World(a, &ax, &ay);
  World(b, &bx, &by);
  Drag(Qt::LeftButton, a, b, 1);
  std::span<const uint8_t> cells = terrain_CharMap(p.terrain);
  const int row = view_CellRow(ay);
  int missing = 0;
  for (int32_t c = ax >> 8; c <= bx >> 8; ++c)
    for (int r = row - 1; r <= row + 1; ++r)
      missing += cells[(r & (TERRAIN_SIZE - 1)) * TERRAIN_SIZE + (c & (TERRAIN_SIZE - 1))] != 9;
  EXPECT_GT(bx >> 8, (ax >> 8) + 10);  // the stroke spans many cells
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(p.char_map_modified, 1);
}

TEST_F(Habits, TheRubberBandHasADarkRingOutsideItsExclusiveOrLine) {
  PLAT_WINDOW w = shell_Window().map;
  const MAP_IMAGE& image = map_Image();
  const QPoint a(300, 200), b(420, 290), c(360, 250);
  QTest::mousePress(map_, Qt::LeftButton, Qt::ShiftModifier, a);
  QTest::mouseMove(map_, b);
  qtfix::Pump();
  EXPECT_EQ(tools_State().tool, TOOL_BAND_ADD);
  for (QPoint ring : {a - QPoint(1, 1), b + QPoint(1, 1), QPoint(360, a.y() - 1)})
    EXPECT_EQ(qt_SurfacePixel(w, ring.x(), ring.y()), TOOLS_BAND_OUTLINE_COLOR);
  for (QPoint line : {a, b, QPoint(360, a.y()), QPoint(b.x(), 250)})
    EXPECT_EQ(qt_SurfacePixel(w, line.x(), line.y()),
              map_Pixel(image, line.x(), line.y()) ^ TOOLS_BAND_COLOR);
  QTest::mouseMove(map_, c);  // the old ring and line go: the picture is back under them
  qtfix::Pump();
  for (QPoint old : {b + QPoint(1, 1), b})
    EXPECT_EQ(qt_SurfacePixel(w, old.x(), old.y()), map_Pixel(image, old.x(), old.y()));
  EXPECT_EQ(qt_SurfacePixel(w, c.x() + 1, c.y() + 1), TOOLS_BAND_OUTLINE_COLOR);
  QTest::mouseRelease(map_, Qt::LeftButton, Qt::ShiftModifier, c);
  qtfix::Pump();
  EXPECT_EQ(tools_State().tool, TOOL_NONE);
}

TEST_F(Habits, PopUpMenusAnswerTheirLetters) {
  MISSION& p = testing_CurrentPage();
  e2e::PopUpLetter(map_, QPoint(200, 200), 'l');  // the map's menu: View by Layer
  EXPECT_EQ(view_State().view_by, VIEW_BY_LAYER);
  sel_Add(p, 0);
  e2e::PopUpLetter(map_, QPoint(200, 200), 'h');  // the item menu: Hide Selected
  EXPECT_NE(p.items[0].hidden, 0);
}

// The dialog that the bar's item for command opens by its letters: text typed into its first
// edit, then closed by Escape or its close box. Whether it closed by that.
bool TypeAndClose(int command, const std::string& text, bool close_box) {
  bool closed = false;
  e2e::OnModal dialog([&](QWidget* d) {
    QList<QLineEdit*> edits = d->findChildren<QLineEdit*>();
    ASSERT_FALSE(edits.isEmpty());
    e2e::TypeInto(edits.front(), text);
    if (close_box) {
      QCloseEvent e;  // what the window manager's close box sends
      QCoreApplication::sendEvent(d->windowHandle(), &e);
    } else {
      e2e::Key(Qt::Key_Escape);
    }
    closed = e2e::WaitFor([&] { return !d->isVisible(); }, 3000);
  });
  std::string why;
  EXPECT_TRUE(e2e::ChooseInBar(command, Route::MNEMONIC, &why)) << why;
  EXPECT_TRUE(dialog.Wait());
  e2e::WaitModalsGone();
  return closed;
}

TEST_F(Habits, EscapeAndTheCloseBoxDoWhatOkDoesInTheStoreAsYouGoDialogs) {
  MISSION& p = testing_CurrentPage();
  // The wav list dialog opens on wav list entry 1 (entry 0 is not kept by the mission file).
  EXPECT_TRUE(TypeAndClose(CMD_EDIT_WAVFILES, "By Escape", false));
  EXPECT_STREQ(p.wav_lists[1].description, "By Escape");
  EXPECT_TRUE(TypeAndClose(CMD_EDIT_WAVFILES, "By the box", true));
  EXPECT_STREQ(p.wav_lists[1].description, "By the box");
  EXPECT_TRUE(TypeAndClose(CMD_EDIT_LAYERNAMES, "Escaped", false));
  EXPECT_STREQ(p.layers[0].description, "Escaped");
  EXPECT_TRUE(TypeAndClose(CMD_EDIT_LAYERNAMES, "Boxed", true));
  EXPECT_STREQ(p.layers[0].description, "Boxed");
  auto count = [&](int v) {
    int n = 0;
    for (int r = 0; r < MIS_WP_NAMES; ++r) n += (p.info.wp_names_blue[r] == v) + (p.info.wp_names_red[r] == v);
    return n;
  };
  ASSERT_EQ(count(777), 0);
  EXPECT_TRUE(TypeAndClose(CMD_EDIT_WAYPOINTNAMES, "777", true));
  EXPECT_EQ(count(777), 1);
}

}  // namespace
