// The editor on a scaled screen with a larger system font (QT_SCALE_FACTOR=2 on a 3840 x 2160
// screen, fonts at 120 dpi, which offscreen makes a scale of 2.5): every control of the main
// window and of its dialogs shows its whole caption inside its window, a dialog larger than the
// screen scrolls inside one that fits, and the map is drawn at the screen's own pixels, one
// image pixel to one screen pixel, not scaled up. The case runs on an offscreen screen of its own, so
// it shows the same under X.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <filesystem>
#include <string>

#include "editors/layerpanel.h"
#include "mapview/render.h"
#include "mission/mission.h"
#include "mission/testing.h"
#include "shell/commands.h"
#include "shell/mainwin.h"
#include "shell/startup.h"
#include "tests/qt/e2e.h"
#include "tests/qt/qt_fixture.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

class Scaled : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = test::SampleDataDir();
    if (!fs::exists(data_ / "text.bin")) GTEST_SKIP() << "no sample data";
    test::WriteText(tmp_ / "screen.json",
                    R"({"screens":[{"name":"s","x":0,"y":0,"width":3840,"height":2160}]})");
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + (tmp_ / "screen.json").string()).c_str(),
           1);
    setenv("QT_SCALE_FACTOR", "2", 1);
    setenv("QT_FONT_DPI", "120", 1);
    setenv("XDG_CONFIG_HOME", (tmp_ / "config").c_str(), 1);
    static char name[] = "missioned";
    static char* argv[] = {name, nullptr};
    std::string error;
    ASSERT_TRUE(plat_Init(1, argv, &error)) << error;
    old_ = fs::current_path();
    fs::current_path(data_);
    ASSERT_TRUE(shell_Startup(""));
    main_ = e2e::Widget(plat_MainWindow());
    ASSERT_TRUE(e2e::WaitFor([&] { return main_->isVisible() && main_->windowHandle()->isExposed(); }));
    // the font's larger dots per inch scale the offscreen screen further: 2 x 120 / 96
    scale_ = main_->devicePixelRatioF();
    ASSERT_GE(scale_, 2.0);
  }
  void TearDown() override {
    if (PLAT_WINDOW w = plat_MainWindow()) plat_DestroyWindow(w);
    qtfix::Pump();
    if (!old_.empty()) fs::current_path(old_);
  }

  // Every visible control inside window shows its whole caption and lies inside its parent.
  static void ExpectNothingCutOff(QWidget* window, const std::string& where) {
    for (QWidget* w : window->findChildren<QWidget*>()) {
      if (!w->isVisible() || !w->parentWidget()) continue;
      const QRect inside = w->parentWidget()->rect();
      // what scrolls is larger than its view by design, and is reached by scrolling
      const bool scrolled = qobject_cast<QScrollArea*>(w->parentWidget()->parentWidget());
      EXPECT_TRUE(scrolled || inside.contains(w->geometry()))
          << where << ": " << w->metaObject()->className() << " '" << Caption(w)
          << "' overflows its parent";
      const bool captioned = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w);
      if (!captioned || Caption(w).empty()) continue;
      if (auto* l = qobject_cast<QLabel*>(w); l && l->wordWrap()) {
        EXPECT_LE(l->heightForWidth(l->width()), l->height())
            << where << ": the text '" << Caption(w) << "' is cut off";
        continue;
      }
      EXPECT_LE(w->sizeHint().width(), w->width())
          << where << ": the caption '" << Caption(w) << "' is cut off";
    }
  }
  static std::string Caption(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text().toStdString();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title().toStdString();
    return "";
  }

  fs::path data_, old_;
  test::TempDir tmp_;
  QWidget* main_ = nullptr;
  double scale_ = 1.0;
};

TEST_F(Scaled, TheMapIsDrawnAtTheScreensPixels) {
  PLAT_WINDOW map = shell_Window().map;
  QWidget* surface = e2e::Client(map);
  int w = 0, h = 0;
  plat_GetClientSize(map, &w, &h);
  EXPECT_EQ(w, static_cast<int>(surface->width() * scale_ + 0.5));
  EXPECT_EQ(h, static_cast<int>(surface->height() * scale_ + 0.5));
  EXPECT_EQ(map_Image().height, h);
  EXPECT_GE(map_Image().width, w);

  // the picture on screen is the map image pixel for pixel
  map_Render(testing_CurrentPage());
  qtfix::Pump();
  const QImage shown = surface->grab().toImage();
  ASSERT_EQ(shown.width(), w);
  ASSERT_EQ(shown.height(), h);
  int differ = 0, points = 0;
  for (int y = 1; y < h; y += 37)
    for (int x = 1; x < w; x += 41) {
      ++points;
      const uint32_t want = map_Image().pixels[static_cast<size_t>(y) * map_Image().width + x] & 0xFFFFFFu;
      differ += (shown.pixel(x, y) & 0xFFFFFFu) != want;
    }
  EXPECT_EQ(differ, 0) << "of " << points << " points";
}

TEST_F(Scaled, NothingIsCutOffInTheWindowOrItsDialogs) {
  ExpectNothingCutOff(main_, "main window");
  const struct {
    int command;
    const char* name;
  } dialogs[] = {
      {CMD_EDIT_GENERALINFO, "general information"}, {CMD_INFO_ABOUTQZMED, "about"},
      {CMD_INFO_KEYS, "keys"},           {CMD_EDIT_EVENTS, "events"},
      {CMD_EDIT_WAYPOINTS, "waypoints"}, {CMD_EDIT_LAYERNAMES, "layer names"},
  };
  for (const auto& d : dialogs) {
    bool seen = false;
    e2e::OnModal check([&](QWidget* dialog) {
      seen = true;
      ExpectNothingCutOff(dialog, d.name);
      EXPECT_TRUE(dialog->screen()->availableGeometry().contains(dialog->frameGeometry()))
          << d.name << " reaches past the screen: " << dialog->frameGeometry().x() << ","
          << dialog->frameGeometry().y() << " " << dialog->frameGeometry().width() << "x"
          << dialog->frameGeometry().height() << " on " << dialog->screen()->availableGeometry().width()
          << "x" << dialog->screen()->availableGeometry().height();
      e2e::Key(Qt::Key_Escape);  // its buttons may lie in the part scrolled out of view
    });
    shell_Command(d.command);
    EXPECT_TRUE(check.Wait()) << d.name;
    e2e::WaitFor([] { return !e2e::Modal(); });
  }
  // the layers panel is a window of its own beside the map
  shell_Command(CMD_LAYER_VISIBILITY);
  QWidget* layers = e2e::Widget(layerpanel_Window());
  ASSERT_NE(layers, nullptr);
  ExpectNothingCutOff(layers, "layers");
  EXPECT_TRUE(layers->screen()->availableGeometry().contains(layers->frameGeometry()));
  shell_Command(CMD_LAYER_VISIBILITY);
  EXPECT_EQ(layerpanel_Window(), nullptr);
}

}  // namespace
