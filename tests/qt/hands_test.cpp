// The habits of today's editors on the real window, by real input: Escape leaving the Move and
// Paste tools with the "MOVE MODE" caption shown while moving, Select All and Duplicate from the
// keys, the Edit menu and the item pop-up.
#include "mapview/render.h"
#include "mapview/view.h"
#include "mission/itemedit.h"
#include "shell/commands.h"
#include "shell/tools.h"
#include "tests/qt/e2e_editor.h"

namespace {

class Hands : public e2e::Editor {
 protected:
  void SetUp() override {
    e2e::Editor::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(OpenByMenu(Mission()));
    map_ = e2e::Client(shell_Window().map);
    ASSERT_NE(map_, nullptr);
  }
  // The pixel of item index on the last picture.
  static QPoint At(int index) {
    const MIS_POSITION& p = mission_CurrentPage().items[index].position;
    int sx = 0, sy = 0;
    view_WorldToScreen(p.x, p.y, &sx, &sy);
    return {sx, sy};
  }
  // Pixels of the map window's top-right corner (where the tool mode caption stands) that differ
  // from the map image under them.
  static int CaptionPixels() {
    PLAT_WINDOW w = shell_Window().map;
    const MAP_IMAGE& image = map_Image();
    int cw = 0, ch = 0;
    plat_GetClientSize(w, &cw, &ch);
    int n = 0;
    for (int y = 0; y < 40 && y < ch; ++y)
      for (int x = std::max(0, cw - 200); x < cw && x < image.width; ++x)
        n += qt_SurfacePixel(w, x, y) != map_Pixel(image, x, y);
    return n;
  }
  // A right click at at, then the pop-up menu's item by its letter.
  void PopUp(QPoint at, char letter) {
    QTimer timer;
    timer.setInterval(10);
    bool pressed = false;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (pressed || !QApplication::activePopupWidget()) return;
      pressed = true;
      e2e::Key(letter);
    });
    timer.start();
    QTest::mouseClick(map_, Qt::RightButton, {}, at);
    EXPECT_TRUE(e2e::WaitFor([&] { return pressed && !QApplication::activePopupWidget(); }))
        << (pressed ? "the pop-up menu stayed open" : "no pop-up menu came");
    qtfix::Pump();
  }
  QWidget* map_ = nullptr;
};

TEST_F(Hands, EscapeCancelsTheMoveAndPasteToolsAndMoveModeIsShown) {
  const MISSION& p = mission_CurrentPage();
  QTest::mouseClick(map_, Qt::LeftButton, {}, At(0));  // the item selected by a click
  qtfix::Pump();
  ASSERT_EQ(p.selected_count, 1);
  const MIS_POSITION before = p.items[0].position;
  const int plain = CaptionPixels();
  PopUp(At(0), 'm');  // the item menu's Move
  ASSERT_EQ(tools_State().tool, TOOL_MOVE);
  QTest::mouseMove(map_, At(0) + QPoint(60, 40));
  qtfix::Pump();
  EXPECT_GT(CaptionPixels(), plain + 20);  // "MOVE MODE"
  e2e::Key(Qt::Key_Escape);
  qtfix::Pump();
  EXPECT_EQ(tools_State().tool, TOOL_NONE);
  EXPECT_EQ(map_ToolPreview().tool, MAP_TOOL_NONE);
  EXPECT_TRUE(e2e::WaitFor([&] { return CaptionPixels() <= plain; }));
  EXPECT_EQ(p.items[0].position.x, before.x);
  EXPECT_EQ(p.items[0].position.y, before.y);

  // Paste: Ctrl+C, Ctrl+V, a move, Escape: nothing pasted.
  const int count = p.item_count;
  e2e::Key('C', Qt::ControlModifier);
  e2e::Key('V', Qt::ControlModifier);
  ASSERT_EQ(tools_State().tool, TOOL_PASTE);
  QTest::mouseMove(map_, QPoint(150, 150));
  qtfix::Pump();
  e2e::Key(Qt::Key_Escape);
  qtfix::Pump();
  EXPECT_EQ(tools_State().tool, TOOL_NONE);
  QTest::mouseClick(map_, Qt::LeftButton, {}, QPoint(150, 150));
  qtfix::Pump();
  EXPECT_EQ(p.item_count, count);
}

// Visible items of the page (what Select All takes).
int VisibleCount() {
  const MISSION& p = mission_CurrentPage();
  int n = 0;
  for (int i = 0; i < p.item_count; ++i) n += view_IsItemVisible(p, p.items[i]);
  return n;
}

TEST_F(Hands, SelectAllAndDuplicateByKeysMenuAndPopUp) {
  const MISSION& p = mission_CurrentPage();
  e2e::Key('A', Qt::ControlModifier);
  EXPECT_EQ(p.selected_count, VisibleCount());
  e2e::Key('U');
  ASSERT_EQ(p.selected_count, 0);

  // Ctrl+D: the clicked item's copy one grid step right and down, selected alone.
  QTest::mouseClick(map_, Qt::LeftButton, {}, At(0));
  qtfix::Pump();
  ASSERT_EQ(p.selected_count, 1);
  const int count = p.item_count;
  const MIS_POSITION from = p.items[0].position;
  const int32_t g = view_State().grid_size;
  e2e::Key('D', Qt::ControlModifier);
  ASSERT_EQ(p.item_count, count + 1);
  EXPECT_EQ(p.items[count].position.x, from.x + g);
  EXPECT_EQ(p.items[count].position.y, from.y - g);
  EXPECT_EQ(p.items[count].type_id, p.items[0].type_id);
  ASSERT_EQ(p.selected_count, 1);
  EXPECT_EQ(p.selected[0], count);

  // The Edit menu by its letters, then the item pop-up's letter: two more copies.
  std::string why;
  EXPECT_TRUE(e2e::ChooseInBar(CMD_EDIT_DUPLICATE, e2e::Route::MNEMONIC, &why)) << why;
  EXPECT_EQ(p.item_count, count + 2);
  PopUp(QPoint(100, 100), 'y');
  EXPECT_EQ(p.item_count, count + 3);
  // One step each: three undos take the copies away.
  for (int i = 0; i < 3; ++i) e2e::Key('Z', Qt::ControlModifier);
  EXPECT_EQ(p.item_count, count);

  // The item pop-up's Select All.
  e2e::Key('U');
  QTest::mouseClick(map_, Qt::LeftButton, {}, At(0));
  qtfix::Pump();
  PopUp(QPoint(100, 100), 'l');
  EXPECT_EQ(p.selected_count, VisibleCount());
  // Select All from the Edit menu by a click.
  e2e::Key('U');
  EXPECT_TRUE(e2e::ChooseInBar(CMD_EDIT_SELECTALL, e2e::Route::MOUSE, &why)) << why;
  EXPECT_EQ(p.selected_count, VisibleCount());
}

}  // namespace
