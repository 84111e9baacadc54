// The habits of today's editors on the real window, by real input: Escape leaving the Move and
// Paste tools with the "MOVE MODE" caption shown while moving, Select All and Duplicate from the
// keys, the Edit menu and both map pop-ups, and "Mouse as in Other Editors" (View menu): clicks
// that select one item, Ctrl+click, dragging the selection (cancelled by Escape and the right
// button), a double click opening the attributes; off, a click still toggles.
#include <QLabel>
#include <QLineEdit>
#include <QWheelEvent>
#include <QListWidget>
#include <QRadioButton>
#include <filesystem>

#include "editors/eventsdlg.h"
#include "editors/recorddlg.h"
#include "editors/wavlistdlg.h"
#include "gamedata/items.h"
#include "mapview/colors.h"
#include "mapview/render.h"
#include "mapview/view.h"
#include "mission/check.h"
#include "mission/itemedit.h"
#include "mission/testing.h"
#include "mission/records.h"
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
    const MIS_POSITION& p = testing_CurrentPage().items[index].position;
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
  void PopUp(QPoint at, char letter) { e2e::PopUpLetter(map_, at, letter); }
  // Two visible items whose pixels lie well inside the map, 30 or more pixels apart, each the
  // one a click on its pixel picks.
  bool TwoItems(int* a, int* b) const {
    const MISSION& p = testing_CurrentPage();
    std::vector<int> found;
    for (int i = 0; i < p.item_count && found.size() < 2; ++i) {
      const QPoint at = At(i);
      if (at.x() < 80 || at.y() < 80 || at.x() > map_->width() - 80 ||
          at.y() > map_->height() - 80)
        continue;
      if (sel_PickNearest(p, at.x(), at.y(), view_IsItemVisible, view_WorldToScreen) != i) continue;
      if (!found.empty() && (At(found[0]) - at).manhattanLength() < 30) continue;
      found.push_back(i);
    }
    if (found.size() < 2) return false;
    *a = found[0];
    *b = found[1];
    return true;
  }
  // Turns "Mouse as in Other Editors" on or off through the View menu by its letters.
  void EditorMouse(bool on) {
    if (tools_EditorMouse() == on) return;
    std::string why;
    EXPECT_TRUE(e2e::ChooseInBar(CMD_VIEW_EDITOR_MOUSE, e2e::Route::MNEMONIC, &why)) << why;
    EXPECT_EQ(tools_EditorMouse(), on);
  }
  std::vector<int> Selection() const {
    const MISSION& p = testing_CurrentPage();
    return std::vector<int>(p.selected, p.selected + p.selected_count);
  }
  void Click(QPoint at, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseClick(map_, Qt::LeftButton, mods, at);
    qtfix::Pump();
  }
  QWidget* map_ = nullptr;
};

TEST_F(Hands, EscapeCancelsTheMoveAndPasteToolsAndMoveModeIsShown) {
  const MISSION& p = testing_CurrentPage();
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
  const MISSION& p = testing_CurrentPage();
  int n = 0;
  for (int i = 0; i < p.item_count; ++i) n += view_IsItemVisible(p, p.items[i]);
  return n;
}

TEST_F(Hands, SelectAllAndDuplicateByKeysMenuAndPopUp) {
  const MISSION& p = testing_CurrentPage();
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
  // The map pop-up's, with nothing selected.
  e2e::Key('U');
  ASSERT_EQ(p.selected_count, 0);
  PopUp(QPoint(100, 100), 'a');
  EXPECT_EQ(p.selected_count, VisibleCount());
  // Select All from the Edit menu by a click.
  e2e::Key('U');
  EXPECT_TRUE(e2e::ChooseInBar(CMD_EDIT_SELECTALL, e2e::Route::MOUSE, &why)) << why;
  EXPECT_EQ(p.selected_count, VisibleCount());
}

TEST_F(Hands, EditorMouseClicksSelectOneItemCtrlTogglesAndTheSettingIsKept) {
  int a = -1, b = -1;
  ASSERT_TRUE(TwoItems(&a, &b));
  // Off: the map's own rule, a click adds to the selection.
  Click(At(a));
  Click(At(b));
  EXPECT_EQ(Selection(), (std::vector<int>{a, b}));
  e2e::Key('U');

  EditorMouse(true);
  Click(At(a));
  Click(At(b));
  EXPECT_EQ(Selection(), (std::vector<int>{b}));
  Click(At(a), Qt::ControlModifier);
  EXPECT_EQ(Selection(), (std::vector<int>{b, a}));
  Click(At(b), Qt::ControlModifier);
  EXPECT_EQ(Selection(), (std::vector<int>{a}));
  // A Ctrl drag is still the rubber band that removes.
  QTest::mousePress(map_, Qt::LeftButton, Qt::ControlModifier, At(a) - QPoint(20, 20));
  QTest::mouseMove(map_, At(a) + QPoint(20, 20));
  qtfix::Pump();
  EXPECT_EQ(tools_State().tool, TOOL_BAND_REMOVE);
  QTest::mouseRelease(map_, Qt::LeftButton, Qt::ControlModifier, At(a) + QPoint(20, 20));
  qtfix::Pump();
  EXPECT_EQ(testing_CurrentPage().selected_count, 0);

  // A click on empty ground clears the selection: zoomed in until a pixel has no item near it.
  Click(At(a));
  ASSERT_EQ(Selection(), (std::vector<int>{a}));
  QPoint empty(-1, -1);
  for (int zoom = 0; zoom < 60 && empty.x() < 0; ++zoom) {
    e2e::Key(Qt::Key_PageUp);
    for (int y = 20; y < map_->height() && empty.x() < 0; y += 40)
      for (int x = 20; x < map_->width() && empty.x() < 0; x += 40)
        if (sel_PickNearest(testing_CurrentPage(), x, y, view_IsItemVisible,
                            view_WorldToScreen) < 0)
          empty = QPoint(x, y);
  }
  ASSERT_GE(empty.x(), 0);
  Click(empty);
  EXPECT_EQ(testing_CurrentPage().selected_count, 0);

  // Kept between runs: in the settings file once the event loop has turned.
  const std::filesystem::path conf = tmp_ / "config" / "missioned" / "missioned.conf";
  EXPECT_TRUE(e2e::WaitFor([&] {
    return std::filesystem::exists(conf) &&
           test::ReadText(conf).find("editor_mouse=1") != std::string::npos;
  }));
  EditorMouse(false);
  EXPECT_FALSE(tools_EditorMouse());
}

TEST_F(Hands, EditorMouseDragsTheSelectionAndEscapeOrTheRightButtonCancels) {
  int a = -1, b = -1;
  ASSERT_TRUE(TwoItems(&a, &b));
  EditorMouse(true);
  const MISSION& p = testing_CurrentPage();
  Click(At(a));
  Click(At(b), Qt::ControlModifier);
  ASSERT_EQ(p.selected_count, 2);
  const MIS_POSITION pa = p.items[a].position, pb = p.items[b].position;
  const QPoint from = At(a), to = from + QPoint(60, 40);
  int32_t wx0, wy0, wx1, wy1;
  view_ScreenToWorld(from.x(), from.y(), &wx0, &wy0, nullptr);
  view_ScreenToWorld(to.x(), to.y(), &wx1, &wy1, nullptr);

  // Escape, then the right button, during the drag: nothing moves, the selection stays.
  for (int way = 0; way < 2; ++way) {
    e2e::PressAndMove(map_, from, to);
    EXPECT_EQ(map_ToolPreview().tool, MAP_TOOL_MOVE);  // the live preview
    if (way == 0)
      e2e::Key(Qt::Key_Escape);
    else
      QTest::mouseClick(map_, Qt::RightButton, {}, to);
    qtfix::Pump();
    EXPECT_EQ(map_ToolPreview().tool, MAP_TOOL_NONE);
    QTest::mouseRelease(map_, Qt::LeftButton, {}, to);
    qtfix::Pump();
    EXPECT_FALSE(QApplication::activePopupWidget()) << "the cancelling click opened a menu";
    EXPECT_EQ(p.items[a].position.x, pa.x);
    EXPECT_EQ(p.items[b].position.y, pb.y);
    EXPECT_EQ(p.selected_count, 2);
  }

  // A drag to the end: both move by the pointer's offset, as one undo step.
  e2e::PressAndMove(map_, from, to);
  QTest::mouseRelease(map_, Qt::LeftButton, {}, to);
  qtfix::Pump();
  EXPECT_EQ(p.items[a].position.x, pa.x + (wx1 - wx0));
  EXPECT_EQ(p.items[a].position.y, pa.y + (wy1 - wy0));
  EXPECT_EQ(p.items[b].position.x, pb.x + (wx1 - wx0));
  EXPECT_EQ(p.items[b].position.y, pb.y + (wy1 - wy0));
  EXPECT_EQ(p.selected_count, 2);
  e2e::Key('Z', Qt::ControlModifier);
  EXPECT_EQ(p.items[a].position.x, pa.x);
  EXPECT_EQ(p.items[b].position.x, pb.x);
}

TEST_F(Hands, EditorMouseDoubleClickOpensTheAttributesOfThatItemAlone) {
  int a = -1, b = -1;
  ASSERT_TRUE(TwoItems(&a, &b));
  // Off: a double click toggles twice and opens nothing.
  Click(At(b));
  QTest::mouseDClick(map_, Qt::LeftButton, {}, At(a));
  qtfix::Pump();
  EXPECT_EQ(e2e::Modal(), nullptr);
  EXPECT_EQ(Selection(), (std::vector<int>{b}));

  EditorMouse(true);
  std::vector<int> selected;
  e2e::OnModal dialog([&](QWidget* d) {
    selected = Selection();
    EXPECT_TRUE(e2e::Dismiss(d));
  });
  QTest::mouseDClick(map_, Qt::LeftButton, {}, At(a));
  EXPECT_TRUE(dialog.Wait()) << "no attributes dialog";
  e2e::WaitModalsGone();
  EXPECT_EQ(selected, (std::vector<int>{a}));
}

// F frames the selection: both items on the picture, centred between them, closer than before;
// Find's show zooms the match to a working scale too, not only centring it.
TEST_F(Hands, ZoomToSelectionAndFindShowZoomToAWorkingScale) {
  int a = -1, b = -1;
  ASSERT_TRUE(TwoItems(&a, &b));
  const MISSION& p = testing_CurrentPage();
  Click(At(a));
  Click(At(b));
  ASSERT_EQ(p.selected_count, 2);
  const float before = view_State().zoom;
  e2e::Key(Qt::Key_F);
  const MIS_POSITION& pa = p.items[a].position;
  const MIS_POSITION& pb = p.items[b].position;
  EXPECT_NEAR(view_State().center_x, (static_cast<double>(pa.x) + pb.x) / 2, 1);
  EXPECT_NEAR(view_State().center_y, (static_cast<double>(pa.y) + pb.y) / 2, 1);
  EXPECT_GT(view_State().zoom, before);
  for (int i : {a, b}) {
    const QPoint at = At(i);
    EXPECT_TRUE(map_->rect().contains(at)) << i;
  }

  // Find: zoomed out far, a double click on a match shows it at a working scale.
  for (int i = 0; i < 40; ++i) e2e::Key(Qt::Key_PageDown);
  const float far = view_State().zoom;
  e2e::Key(Qt::Key_F, Qt::ControlModifier);
  QWidget* find = nullptr;
  ASSERT_TRUE(e2e::WaitFor([&] { return (find = e2e::FindWindow("Find")) != nullptr; }));
  QListWidget* list = find->findChild<QListWidget*>();
  ASSERT_NE(list, nullptr);
  ASSERT_GT(list->count(), 0);
  e2e::DoubleClick(list->viewport(), list->visualItemRect(list->item(0)).center());
  ASSERT_TRUE(e2e::WaitFor([&] { return p.selected_count == 1; }));
  const MIS_POSITION& shown = p.items[p.selected[0]].position;
  EXPECT_EQ(view_State().center_x, shown.x);
  EXPECT_EQ(view_State().center_y, shown.y);
  EXPECT_GT(view_State().zoom, far * 10);
  EXPECT_TRUE(e2e::Dismiss(find));
}

// The status line under the window: the pointer's world point and its ground in metres, the
// zoom and the selection count, following the pointer, the keys and the commands.
TEST_F(Hands, TheStatusLineFollowsThePointerTheZoomAndTheSelection) {
  auto* status = main_->findChild<QLabel*>("md_status");
  ASSERT_NE(status, nullptr);
  const QPoint at(map_->width() / 3, map_->height() / 2);
  QTest::mouseMove(map_, at);
  qtfix::Pump();
  int32_t x, y;
  view_ScreenToWorld(at.x(), at.y(), &x, &y, nullptr);
  const MISSION& p = testing_CurrentPage();
  char expected[160];
  std::snprintf(expected, sizeof expected,
                "x %.1f m   y %.1f m   ground %.1f m   zoom %.3g px/m   0 selected", x / 256.0,
                y / 256.0, view_GroundHeight(p, x, y) / 256.0, view_State().zoom * 256.0);
  EXPECT_TRUE(e2e::WaitFor([&] { return status->text().toStdString() == expected; }))
      << status->text().toStdString() << " / " << expected;
  e2e::Key('A', Qt::ControlModifier);
  const std::string count = " " + std::to_string(p.selected_count) + " selected";
  EXPECT_NE(status->text().toStdString().find(count), std::string::npos);
  e2e::Key(Qt::Key_PageUp);
  char zoom[40];
  std::snprintf(zoom, sizeof zoom, "zoom %.3g px/m", view_State().zoom * 256.0);
  EXPECT_NE(status->text().toStdString().find(zoom), std::string::npos);
}

// The wheel's zoom step chosen in View > Wheel Zoom Step by clicks, kept between runs.
TEST_F(Hands, TheWheelZoomStepIsASetting) {
  QMenuBar* bar = e2e::MenuBar();
  e2e::MENU_PLACE place = e2e::FindInBar(CMD_VIEW_WHEEL_STEP_1 + 2);  // 25%
  ASSERT_NE(place.item, nullptr);
  QMenu* view = place.top->menu();
  QAction* entry = nullptr;
  for (QAction* a : view->actions())
    if (a->menu()) entry = a;
  ASSERT_NE(entry, nullptr);
  e2e::Click(bar, bar->actionGeometry(place.top).center());
  ASSERT_TRUE(e2e::WaitDropDown(place.top));
  e2e::Click(view, view->actionGeometry(entry).center());
  ASSERT_TRUE(e2e::WaitFor([&] { return entry->menu()->isVisible(); }));
  e2e::Click(entry->menu(), entry->menu()->actionGeometry(place.item).center());
  qtfix::Pump();
  EXPECT_EQ(tools_WheelStep(), 25);
  EXPECT_TRUE(place.item->isChecked());

  const QPoint at(map_->width() / 2, map_->height() / 2);
  const float z0 = view_State().zoom;
  QWidget* top = map_->window();
  QWheelEvent e(QPointF(map_->mapTo(top, at)), map_->mapToGlobal(QPointF(at)), {}, {0, 120},
                Qt::NoButton, {}, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(top->windowHandle(), &e);
  qtfix::Pump();
  EXPECT_FLOAT_EQ(view_State().zoom, z0 * 1.25f);
  const std::filesystem::path conf = tmp_ / "config" / "missioned" / "missioned.conf";
  EXPECT_TRUE(e2e::WaitFor([&] {
    return std::filesystem::exists(conf) &&
           test::ReadText(conf).find("wheel_zoom_step=25") != std::string::npos;
  }));
}

// The waypoint order on the map: each marker's number beside it and an arrow head on each leg,
// in the list's colour; View > Waypoint Order takes them off again.
TEST_F(Hands, WaypointMarkersShowTheirNumbersAndTheLegsTheirDirection) {
  const MISSION& p = testing_CurrentPage();
  const MIS_WAYPOINT* list = nullptr;
  for (const MIS_WAYPOINT& wp : p.waypoints)
    if (wp.point_count >= 2 && map_->rect().contains(At(wp.points[0])) &&
        map_->rect().contains(At(wp.points[1]))) {
      list = &wp;
      break;
    }
  ASSERT_NE(list, nullptr) << "no waypoint list on the picture";
  const uint32_t color = color_ByIndex(list->color);
  // Pixels of the list's colour in the number's box beside the first marker.
  auto number_pixels = [&] {
    const QPoint at = At(list->points[0]);
    int n = 0;
    for (int y = at.y() - 16; y <= at.y() - 4; ++y)
      for (int x = at.x() + 5; x <= at.x() + 20; ++x)
        n += x >= 0 && y >= 0 && x < map_Image().width && y < map_Image().height &&
             map_Pixel(map_Image(), x, y) == color;
    return n;
  };
  const int shown = number_pixels();
  std::string why;
  EXPECT_TRUE(e2e::ChooseInBar(CMD_VIEW_WAYPOINT_ORDER, e2e::Route::MNEMONIC, &why)) << why;
  EXPECT_FALSE(view_State().flags & VIEW_SHOW_WAYPOINT_ORDER);
  EXPECT_GT(shown, number_pixels() + 4);  // the number's segments were there
}

// In insert mode a click opens the insert dialog; a double click on a type inserts it there,
// the new item is the selection, and insert mode stays on.
TEST_F(Hands, TheInsertDialogInsertsOnADoubleClickAndSelectsTheNewItem) {
  const MISSION& p = testing_CurrentPage();
  e2e::Key(Qt::Key_Insert);
  ASSERT_EQ(view_State().insert_mode, 1);
  const int count = p.item_count;
  bool played = false;
  e2e::OnModal dialog([&](QWidget* d) {
    QList<QRadioButton*> kinds = d->findChildren<QRadioButton*>();
    ASSERT_FALSE(kinds.isEmpty());
    e2e::Click(kinds.front());  // a kind fills the list
    QListWidget* list = d->findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(e2e::WaitFor([&] { return list->count() > 0; }));
    e2e::DoubleClick(list->viewport(), list->visualItemRect(list->item(0)).center());
    played = e2e::WaitFor([&] { return !d->isVisible(); });
  });
  QTest::mouseClick(map_, Qt::LeftButton, {}, QPoint(map_->width() / 2, map_->height() / 2));
  EXPECT_TRUE(dialog.Wait()) << "no insert dialog";
  e2e::WaitModalsGone();
  EXPECT_TRUE(played) << "the double click left the dialog open";
  ASSERT_EQ(p.item_count, count + 1);
  EXPECT_EQ(Selection(), (std::vector<int>{count}));
  EXPECT_EQ(view_State().insert_mode, 1);
}

// Findings about the pasted items (at or after first) that name something missing.
int MissingAfter(const MISSION& page, int first) {
  CHECK_REPORT report;
  check_Mission(page, report);
  int n = 0;
  for (const CHECK_FINDING& f : report.findings)
    n += f.item >= first &&
         (f.kind == CHECK_MISSING_WAYPOINT || f.kind == CHECK_MISSING_GROUP ||
          f.kind == CHECK_MISSING_AREATRIG);
  return n;
}

// Copy on page 1, paste on page 2 by the keys and a click: the waypoint list the item follows
// comes along with its markers, so the check finds nothing missing about the pasted items.
TEST_F(Hands, PastingIntoTheOtherPageBringsTheWaypointListAlong) {
  const MISSION& p1 = testing_CurrentPage();
  int follower = -1;
  for (int i = 0; i < p1.item_count && follower < 0; ++i) {
    const MIS_ITEM& it = p1.items[i];
    if (it.waypoint_id > 0 && it.type_id != ITEM_TYPE_WAYPOINT_MARKER &&
        p1.waypoints[it.waypoint_id].point_count > 0 && map_->rect().contains(At(i)) &&
        sel_PickNearest(p1, At(i).x(), At(i).y(), view_IsItemVisible, view_WorldToScreen) == i)
      follower = i;
  }
  ASSERT_GE(follower, 0) << "no item of the sample follows a waypoint list";
  const int markers = p1.waypoints[p1.items[follower].waypoint_id].point_count;
  Click(At(follower));
  ASSERT_EQ(Selection(), (std::vector<int>{follower}));
  e2e::Key('C', Qt::ControlModifier);
  ASSERT_TRUE(e2e::ClickButton(main_, "Page 2"));
  ASSERT_EQ(mission_CurrentPageIndex(), 1);
  const MISSION& p2 = testing_CurrentPage();
  const int first = p2.item_count;
  e2e::Key('V', Qt::ControlModifier);
  ASSERT_EQ(tools_State().tool, TOOL_PASTE);
  Click(QPoint(map_->width() / 2, map_->height() / 2));
  EXPECT_EQ(p2.item_count, first + 1 + markers);
  EXPECT_EQ(MissingAfter(p2, first), 0);
  EXPECT_EQ(p2.waypoints[p2.items[first].waypoint_id].point_count, markers);
}

// A new mission (Ctrl+N) opens with the terrain's own area filling the map, outlined in white;
// View > Terrain Area takes the outline off.
TEST_F(Hands, ANewMissionShowsTheTerrainAreaOutlined) {
  e2e::Key('N', Qt::ControlModifier);
  ASSERT_EQ(testing_CurrentPage().item_count, 0);
  constexpr int32_t e = VIEW_TERRAIN_REPEAT - 1;
  EXPECT_EQ(view_State().center_x, VIEW_TERRAIN_REPEAT / 2);
  EXPECT_EQ(view_State().center_y, VIEW_TERRAIN_REPEAT / 2);
  qtfix::Pump();
  auto edge = [&] {  // the map image's pixel on the west edge of the area, half way up
    int sx = 0, sy = 0;
    EXPECT_TRUE(view_WorldToScreen(0, e / 2, &sx, &sy));
    return map_Pixel(map_Image(), sx, sy);
  };
  int sx = 0, sy = 0;
  EXPECT_TRUE(view_WorldToScreen(e, e, &sx, &sy));  // the whole area is on the picture
  EXPECT_TRUE(view_WorldToScreen(0, 0, &sx, &sy));
  EXPECT_TRUE(e2e::WaitFor([&] { return edge() == 0xFFFFFFu; }));
  std::string why;
  EXPECT_TRUE(e2e::ChooseInBar(CMD_VIEW_TERRAIN_AREA, e2e::Route::MNEMONIC, &why)) << why;
  EXPECT_TRUE(e2e::WaitFor([&] { return edge() != 0xFFFFFFu; }));
}

// The list editors say how many records are used and empty; First Empty shows the first empty
// one (here in the waypoint lists and the groups, opened from the Edit menu).
TEST_F(Hands, TheListEditorsJumpToTheFirstEmptyRecord) {
  for (int command : {CMD_EDIT_WAYPOINTS, CMD_EDIT_GROUPS}) {
    int first = 0;
    for (int n = 1; n < (command == CMD_EDIT_GROUPS ? MIS_MAX_GROUPS : MIS_MAX_WAYPOINTS) && !first;
         ++n)
      if (!records_IsUsed(testing_CurrentPage(),
                          command == CMD_EDIT_GROUPS ? RECORD_GROUPS : RECORD_WAYPOINTS, n))
        first = n;
    ASSERT_GT(first, 0);
    int row = -1;
    std::string counts;
    e2e::OnModal dialog([&](QWidget* d) {
      auto* label = qobject_cast<QLabel*>(e2e::Control(d, RECORDDLG_ID_SLOTS));
      if (label) counts = label->text().toStdString();
      EXPECT_TRUE(e2e::ClickButton(d, "First Empty"));
      QListWidget* list = d->findChild<QListWidget*>();
      if (list) row = list->currentRow();
      EXPECT_TRUE(e2e::ClickButton(d, "OK"));
    });
    std::string why;
    EXPECT_TRUE(e2e::ChooseInBar(command, e2e::Route::MNEMONIC, &why)) << why;
    EXPECT_TRUE(dialog.Wait());
    e2e::WaitModalsGone();
    EXPECT_EQ(row, first - 1) << command;
    EXPECT_NE(counts.find("the first empty is " + std::to_string(first)), std::string::npos)
        << counts;
  }
}

// First Empty in the wav list editor shows the first empty entry the file keeps (its line's
// number in the count line); in the events editor it makes the next event and shows it.
TEST_F(Hands, TheWavListAndEventsEditorsJumpToTheirFirstEmptyEntry) {
  const MISSION& page = testing_CurrentPage();
  int first = 0;
  for (int n = WAVLIST_UNSAVED_ENTRY + 1; n < MIS_MAX_WAVLISTS && !first; ++n)
    if (!records_IsUsed(page, RECORD_WAV_LISTS, n)) first = n;
  ASSERT_GT(first, WAVLIST_FIRST_ENTRY);  // else the dialog would open on it already
  int events = -1;
  for (int command : {CMD_EDIT_WAVFILES, CMD_EDIT_EVENTS}) {
    const int list_id = command == CMD_EDIT_WAVFILES ? WAVLIST_ID_LIST : EVENTS_ID_LIST;
    const int slots_id = command == CMD_EDIT_WAVFILES ? WAVLIST_ID_SLOTS : EVENTS_ID_SLOTS;
    int row = -1;
    std::string counts;
    e2e::OnModal dialog([&](QWidget* d) {
      if (command == CMD_EDIT_EVENTS) events = page.event_count;  // one made when there is none
      if (auto* label = qobject_cast<QLabel*>(e2e::Control(d, slots_id)))
        counts = label->text().toStdString();
      EXPECT_TRUE(e2e::ClickButton(d, "First Empty"));
      if (auto* list = qobject_cast<QListWidget*>(e2e::Control(d, list_id)))
        row = list->currentRow();
      EXPECT_TRUE(e2e::ClickButton(d, "OK"));
    });
    std::string why;
    EXPECT_TRUE(e2e::ChooseInBar(command, e2e::Route::MNEMONIC, &why)) << why;
    EXPECT_TRUE(dialog.Wait());
    e2e::WaitModalsGone();
    const int expected = command == CMD_EDIT_WAVFILES ? first : events;
    EXPECT_EQ(row, expected) << command;
    EXPECT_NE(counts.find("the first empty is " +
                          std::to_string(command == CMD_EDIT_WAVFILES ? first + 1 : events)),
              std::string::npos)
        << counts;
  }
  EXPECT_EQ(page.event_count, events + 1);  // the event First Empty made stays
}

}  // namespace
