// A designer's day through the real window and real input only: File > Open with a typed path,
// an item picked on the map and edited through its attributes dialog, the general information
// and an event edited through their controls, Save As and Export with typed names, reopening,
// and quitting with the closing question answered by a click. Then the mouse on the map (rubber
// band, move, the character strip), the editors' sessions undone and redone by key, and the bad
// files a designer meets, each an independent case.
#include <gtest/gtest.h>

#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "editors/briefingdlg.h"
#include "editors/eventsdlg.h"
#include "editors/geninfodlg.h"
#include "editors/groupsdlg.h"
#include "editors/itemattrdlg.h"
#include "editors/layerpanel.h"
#include "gamedata/terrain.h"
#include "mapview/charstrip.h"
#include "mapview/render.h"
#include "mapview/view.h"
#include "mission/itemedit.h"
#include "mission/mission.h"
#include "mission/testing.h"
#include "platform/qt/qt_internal.h"
#include "shell/commands.h"
#include "shell/filecmds.h"
#include "shell/mainwin.h"
#include "shell/tools.h"
#include "tests/qt/e2e_editor.h"

namespace {

namespace fs = std::filesystem;
using e2e::Route;

class Day : public e2e::Editor {
 protected:
  // Types text into the dialog's edit id.
  static void TypeIn(QWidget* d, int id, const std::string& text) {
    QWidget* edit = e2e::Control(d, id);
    ASSERT_NE(edit, nullptr) << "no control " << id;
    e2e::TypeInto(edit, text);
  }
  // Clicks the row of the dialog's list id.
  static void ClickRow(QWidget* d, int id, int row) {
    auto* list = qobject_cast<QListWidget*>(e2e::Control(d, id));
    ASSERT_NE(list, nullptr) << "no list " << id;
    ASSERT_LT(row, list->count());
    list->scrollToItem(list->item(row));
    e2e::Click(list->viewport(), list->visualItemRect(list->item(row)).center());
  }
  // Opens the dialog's selector id and clicks its first entry holding part.
  static void Pick(QWidget* d, int id, const QString& part) {
    auto* box = qobject_cast<QComboBox*>(e2e::Control(d, id));
    ASSERT_NE(box, nullptr) << "no selector " << id;
    int row = box->findText(part, Qt::MatchContains);
    ASSERT_GE(row, 0) << "no entry holding " << part.toStdString();
    e2e::Click(box);
    QAbstractItemView* view = box->view();
    ASSERT_TRUE(e2e::WaitFor([&] { return view->isVisible(); }));
    QModelIndex index = box->model()->index(row, 0);
    view->scrollTo(index);
    e2e::Click(view->viewport(), view->visualRect(index).center());
    ASSERT_TRUE(e2e::WaitFor([&] { return !view->isVisible(); }));
  }
  // Where an owned window of size w x h put at x, y of the main window's client area stands:
  // there, or moved as little as keeps it on the screen with a window manager's frame (8 pixels
  // on the sides and below, 40 above). The window fits the screen.
  QPoint OnScreen(int x, int y, QSize size) const {
    const QWidget* client = e2e::Client(plat_MainWindow());
    const QRect room = client->screen()->availableGeometry();
    EXPECT_LE(size.width() + 16, room.width());
    EXPECT_LE(size.height() + 48, room.height());
    QPoint at = client->mapToGlobal(QPoint(x, y));
    at.setX(std::max(room.left() + 8, std::min(at.x(), room.right() + 1 - 8 - size.width())));
    at.setY(std::max(room.top() + 40, std::min(at.y(), room.bottom() + 1 - 8 - size.height())));
    return client->mapFromGlobal(at);
  }
};

TEST_F(Day, OpenEditSaveExportQuit) {
  ASSERT_TRUE(OpenByMenu(Mission()));
  MISSION& page = testing_CurrentPage();
  int person = -1;
  for (int i = 0; i < page.item_count && person < 0; ++i)
    if (page.items[i].kind == 3) person = i;
  ASSERT_GE(person, 0);

  // Centre the map on the person (the centre the centre dialog would take), Space renders,
  // then a click on it selects it.
  view_SetCenterMetres(page.items[person].position.x >> 8, page.items[person].position.y >> 8);
  e2e::Key(Qt::Key_Space);
  QWidget* map = e2e::Client(shell_Window().map);
  int sx = 0, sy = 0;
  ASSERT_TRUE(view_WorldToScreen(page.items[person].position.x, page.items[person].position.y,
                                 &sx, &sy));
  e2e::Click(map, QPoint(sx, sy));
  ASSERT_EQ(page.selected_count, 1);
  ASSERT_EQ(page.selected[0], person);

  // Its attributes through the item menu: X 500, heading 90, OK.
  {
    e2e::OnModal dialog([&](QWidget* d) {
      e2e::Shot(d, "day-item.png");
      TypeIn(d, ITEMATTR_ID_X, "500");
      TypeIn(d, ITEMATTR_ID_HEADING, "90");
      EXPECT_TRUE(e2e::ClickButton(d, "OK"));
    });
    std::string why;
    ASSERT_TRUE(e2e::ChooseInPopup(map, QPoint(sx, sy), "Item", CMD_EDIT_ITEM_ATTRIBUTES,
                                   Route::MOUSE, &why))
        << why;
    ASSERT_TRUE(dialog.Wait());
  }
  EXPECT_EQ(page.items[person].position.x, 500 * 256);
  EXPECT_EQ(page.items[person].facing, 90);

  // The mission's name and terrain.
  const MIS_INFO before_info = page.info;
  Menu(CMD_EDIT_GENERALINFO, [&](QWidget* d) {
    TypeIn(d, GENINFO_ID_NAME, "Valley Patrol II");
    Pick(d, GENINFO_ID_TERRAIN, "desert");
    e2e::Shot(d, "day-geninfo.png");
    EXPECT_TRUE(e2e::ClickButton(d, "OK"));
  });
  EXPECT_STREQ(page.info.name, "Valley Patrol II");
  EXPECT_STREQ(page.info.terrain, "desert.trn");
  EXPECT_EQ(page.info.visible_if, before_info.visible_if);

  // The second event's name.
  Menu(CMD_EDIT_EVENTS, [&](QWidget* d) {
    ClickRow(d, EVENTS_ID_LIST, 1);
    TypeIn(d, EVENTS_ID_NAME, "Guards alerted early");
    e2e::Shot(d, "day-events.png");
    EXPECT_TRUE(e2e::ClickButton(d, "OK"));
  });
  EXPECT_STREQ(page.events[1].name, "Guards alerted early");

  std::string why;
  // Save As and Export with typed names; the saved mission reads back with the edits.
  const fs::path saved = tmp_ / "day1.mis", exported = tmp_ / "day1.bms";
  Menu(CMD_FILE_SAVEAS, [&](QWidget* d) { TypeFileName(d, saved.string()); });
  Menu(CMD_FILE_EXPORT, [&](QWidget* d) {
    TypeFileName(d, exported.string());
    AnswerNextBox();  // where the export went
  });
  ASSERT_TRUE(fs::exists(saved));
  EXPECT_GT(fs::file_size(exported), 0u);
  ASSERT_TRUE(e2e::ChooseInBar(CMD_FILE_CLEAR, Route::MOUSE, &why)) << why;
  ASSERT_EQ(page.item_count, 0);
  ASSERT_TRUE(OpenByMenu(saved));
  EXPECT_STREQ(page.info.name, "Valley Patrol II");
  EXPECT_EQ(page.items[person].facing, 90);
  EXPECT_STREQ(page.events[1].name, "Guards alerted early");

  // A last change, then File > Exit: Yes to saving page 1, which goes to its own file.
  fs::last_write_time(saved, fs::last_write_time(saved) - std::chrono::hours(1));
  const auto saved_time = fs::last_write_time(saved);
  e2e::Key(Qt::Key_Delete);  // nothing selected after the open: nothing goes, nothing asked
  e2e::Key(Qt::Key_F2);
  EXPECT_TRUE(file_OnClose(plat_MainWindow()));
  sel_Add(page, 0);
  e2e::Key(Qt::Key_Delete);
  std::string question;
  e2e::OnModal ask([&](QWidget* box) {
    question = box->windowTitle().toStdString();
    EXPECT_TRUE(e2e::ClickButton(box, "Yes"));
  });
  ASSERT_TRUE(e2e::ChooseInBar(CMD_FILE_EXIT, Route::MOUSE, &why)) << why;
  EXPECT_TRUE(ask.Wait());
  EXPECT_TRUE(e2e::WaitFor([] { return plat_MainWindow() == nullptr; }));
  EXPECT_GT(fs::last_write_time(saved), saved_time);
}

// The mouse on the map: a Shift rubber band over the whole map selects what it spans.
// Each editor's OK is one step: Ctrl+Z takes back the events editor's session, then the general
// information with its terrain (the earlier terrain is loaded again); Ctrl+Y does both again.
TEST_F(Day, DialogEditsUndoAndRedoByKey) {
  ASSERT_TRUE(OpenByMenu(Mission()));
  const MISSION& page = testing_CurrentPage();
  const std::string name = page.info.name, terrain = page.info.terrain, event = page.events[1].name;
  Menu(CMD_EDIT_GENERALINFO, [&](QWidget* d) {
    TypeIn(d, GENINFO_ID_NAME, "Valley Patrol II");
    Pick(d, GENINFO_ID_TERRAIN, "desert");
    EXPECT_TRUE(e2e::ClickButton(d, "OK"));
  });
  Menu(CMD_EDIT_EVENTS, [&](QWidget* d) {
    ClickRow(d, EVENTS_ID_LIST, 1);
    TypeIn(d, EVENTS_ID_NAME, "Guards alerted early");
    EXPECT_TRUE(e2e::ClickButton(d, "OK"));
  });
  ASSERT_STREQ(page.info.terrain, "desert.trn");
  const int desert_height = page.info.terrain_water_height;
  EXPECT_EQ(e2e::FindInBar(CMD_EDIT_UNDO).item->text(), "&Undo Events\tCtrl+Z");

  ASSERT_TRUE(e2e::WaitMainActive()) << "the main window did not get the keyboard back";
  e2e::Key(Qt::Key_Z, Qt::ControlModifier);
  qtfix::Pump();
  EXPECT_EQ(page.events[1].name, event);
  EXPECT_STREQ(page.info.name, "Valley Patrol II");
  EXPECT_EQ(e2e::FindInBar(CMD_EDIT_UNDO).item->text(), "&Undo General information\tCtrl+Z");
  e2e::Key(Qt::Key_Z, Qt::ControlModifier);
  qtfix::Pump();
  EXPECT_EQ(page.info.name, name);
  EXPECT_EQ(page.info.terrain, terrain);
  EXPECT_FALSE(main_->windowTitle().endsWith("*"));  // back at the state it was opened in

  e2e::Key(Qt::Key_Y, Qt::ControlModifier);
  e2e::Key(Qt::Key_Y, Qt::ControlModifier);
  qtfix::Pump();
  EXPECT_STREQ(page.info.terrain, "desert.trn");
  EXPECT_EQ(page.info.terrain_water_height, desert_height);
  EXPECT_STREQ(page.events[1].name, "Guards alerted early");
  EXPECT_TRUE(main_->windowTitle().endsWith("*"));
}

// The record editors store as the user types, yet their session is one step; the briefing's
// OK is one too. Ctrl+Z takes back the briefing, then the group's description.
TEST_F(Day, RecordAndBriefingEditsUndoByKey) {
  ASSERT_TRUE(OpenByMenu(Mission()));
  const MISSION& page = testing_CurrentPage();
  const std::string group = page.groups[5].description, briefing = page.briefing;
  Menu(CMD_EDIT_GROUPS, [&](QWidget* d) {
    ClickRow(d, GROUPS_ID_LIST, 4);  // group 5
    TypeIn(d, GROUPS_ID_DESCRIPTION, "Snipers");
    EXPECT_TRUE(e2e::ClickButton(d, "OK"));
  });
  EXPECT_STREQ(page.groups[5].description, "Snipers");
  EXPECT_EQ(e2e::FindInBar(CMD_EDIT_UNDO).item->text(), "&Undo Groups\tCtrl+Z");
  Menu(CMD_EDIT_BRIEFING, [&](QWidget* d) {
    TypeIn(d, BRIEFING_ID_TEXT, "Hold the bridge.");
    EXPECT_TRUE(e2e::ClickButton(d, "OK"));
  });
  EXPECT_STREQ(page.briefing, "Hold the bridge.");

  ASSERT_TRUE(e2e::WaitMainActive()) << "the main window did not get the keyboard back";
  e2e::Key(Qt::Key_Z, Qt::ControlModifier);
  qtfix::Pump();
  EXPECT_EQ(page.briefing, briefing);
  EXPECT_STREQ(page.groups[5].description, "Snipers");
  e2e::Key(Qt::Key_Z, Qt::ControlModifier);
  qtfix::Pump();
  EXPECT_EQ(page.groups[5].description, group);
}

// The layers panel stays beside the map (no modal): unticking a layer's box hides its items at
// once, and neither the Edit menu nor the title count it as an edit; the counts follow a delete
// made on the map, and the button closes the panel again.
TEST_F(Day, LayersPanelHidesALayerAndCountsItsItems) {
  ASSERT_TRUE(OpenByMenu(Mission()));  // its items lie on layers 0, 1 and 2, new ones go to 0
  MISSION& page = testing_CurrentPage();
  const QString undo = e2e::FindInBar(CMD_EDIT_UNDO).item->text();
  const std::vector<uint32_t> shown = map_Image().pixels;
  QWidget* button = e2e::Control(plat_MainWindow(), CTL_LAYER_BUTTON);  // "Layers..."
  e2e::Click(button);
  QWidget* panel = nullptr;
  ASSERT_TRUE(e2e::WaitFor([&] { return (panel = e2e::Widget(layerpanel_Window())) != nullptr; }));
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // the map stays usable
  auto count = [&](int n) {  // the count as the panel shows it
    char text[16];
    plat_GetItemText(layerpanel_Window(), LAYERPANEL_ID_FIRST_COUNT + n, text, sizeof text);
    return QString(text);
  };
  const int on_1 = layerpanel_ItemCount(page, 1), on_2 = layerpanel_ItemCount(page, 2);
  ASSERT_GT(on_1, 0);
  ASSERT_GT(on_2, 0);
  EXPECT_EQ(count(1), QString::number(on_1));
  EXPECT_EQ(count(2), QString::number(on_2));
  EXPECT_EQ(count(0), QString::number(layerpanel_ItemCount(page, 0)));

  for (int n : {1, 2}) {  // on the box itself (a box takes clicks on its mark and its text)
    QWidget* box = e2e::Control(panel, LAYERPANEL_ID_FIRST_BOX + n);
    e2e::Click(box, QPoint(6, box->height() / 2));
  }
  ASSERT_TRUE(e2e::WaitFor([&] { return page.info.hidden_layers == 6u; }));
  qtfix::Pump();
  EXPECT_NE(map_Image().pixels, shown);  // redrawn without the two layers' items
  for (int i = 0; i < page.item_count; ++i)
    EXPECT_EQ(view_IsItemVisible(page, page.items[i]), page.items[i].layer == 0) << i;
  int x = map_Image().width / 2, y = map_Image().height / 2;
  EXPECT_EQ(qt_SurfacePixel(shell_Window().map, x, y), map_Pixel(map_Image(), x, y) & 0xFFFFFF);
  EXPECT_EQ(e2e::FindInBar(CMD_EDIT_UNDO).item->text(), undo);
  EXPECT_FALSE(main_->windowTitle().endsWith("*"));
  EXPECT_TRUE(e2e::ClickButton(panel, "Show All"));
  EXPECT_TRUE(e2e::WaitFor([&] { return page.info.hidden_layers == 0u; }));
  qtfix::Pump();
  EXPECT_EQ(map_Image().pixels, shown);

  // an item of layer 1 deleted on the map: its count drops while the panel is open
  int first = 0;
  while (page.items[first].layer != 1) ++first;
  sel_Add(page, first);
  main_->activateWindow();
  ASSERT_TRUE(e2e::WaitMainActive()) << "the main window did not get the keyboard back";
  e2e::Key(Qt::Key_Delete);
  EXPECT_TRUE(e2e::WaitFor([&] { return count(1) == QString::number(on_1 - 1); }));

  e2e::Click(button);
  EXPECT_TRUE(e2e::WaitFor([] { return layerpanel_Window() == nullptr; }));
}

// The layers panel opens inside the map's top-right corner, clear of the map's edge, and wholly on
// the screen; moved by the user, it opens again where it was closed, in this run and the next
// (the setting).
TEST_F(Day, LayersPanelOpensBesideTheMapAndKeepsItsPlace) {
  QWidget* button = e2e::Control(plat_MainWindow(), CTL_LAYER_BUTTON);  // "Layers..."
  e2e::Click(button);
  ASSERT_TRUE(e2e::WaitFor([] { return e2e::Widget(layerpanel_Window()) != nullptr; }));
  int mx = 0, my = 0, mw = 0, mh = 0, px = 0, py = 0, pw = 0, ph = 0;
  ASSERT_TRUE(plat_GetWindowPos(shell_Window().map, &mx, &my));
  plat_GetClientSize(shell_Window().map, &mw, &mh);
  plat_GetClientSize(layerpanel_Window(), &pw, &ph);
  ASSERT_GT(pw, 0);
  QWidget* panel = e2e::Widget(layerpanel_Window());
  // its right edge inside the map's, unless the map is narrower than the panel
  const QPoint beside = OnScreen(std::max(mx, mx + mw - pw - LAYERPANEL_MAP_INSET),
                                 my + LAYERPANEL_MAP_INSET, panel->size());
  ASSERT_TRUE(e2e::WaitFor([&] {
    return plat_GetWindowPos(layerpanel_Window(), &px, &py) && QPoint(px, py) == beside;
  })) << px << "," << py << " map " << mx << "," << my << " " << mw << "x" << mh;
  EXPECT_TRUE(panel->screen()->availableGeometry().contains(panel->frameGeometry()));

  // the user moves it (as a drag of its title bar does) and closes it with its button
  QWindow* handle = panel->windowHandle();
  ASSERT_NE(handle, nullptr);
  const QPoint moved = handle->position() - QPoint(120, 0);
  handle->setPosition(moved);
  ASSERT_TRUE(e2e::WaitFor([&] { return handle->position() == moved; }));
  ASSERT_TRUE(plat_GetWindowPos(layerpanel_Window(), &px, &py));
  e2e::Click(button);
  ASSERT_TRUE(e2e::WaitFor([] { return layerpanel_Window() == nullptr; }));
  std::string kept;
  ASSERT_TRUE(plat_SettingGet(LAYERPANEL_PLACE_SETTING, &kept));
  EXPECT_EQ(kept, std::to_string(px) + "," + std::to_string(py));

  e2e::Click(button);
  ASSERT_TRUE(e2e::WaitFor([] { return e2e::Widget(layerpanel_Window()) != nullptr; }));
  int ax = 0, ay = 0;
  EXPECT_TRUE(e2e::WaitFor([&] {
    return plat_GetWindowPos(layerpanel_Window(), &ax, &ay) && ax == px && ay == py;
  })) << ax << "," << ay << " kept " << kept;
  e2e::Click(button);
  ASSERT_TRUE(e2e::WaitFor([] { return layerpanel_Window() == nullptr; }));
}

// A new run opens the panel where the last run left it (as much of it as the screen has room
// for).
TEST_F(Day, LayersPanelOpensWhereTheLastRunLeftIt) {
  plat_SettingSet(LAYERPANEL_PLACE_SETTING, "30,70");
  e2e::Click(e2e::Control(plat_MainWindow(), CTL_LAYER_BUTTON));
  ASSERT_TRUE(e2e::WaitFor([] { return e2e::Widget(layerpanel_Window()) != nullptr; }));
  const QPoint kept = OnScreen(30, 70, e2e::Widget(layerpanel_Window())->size());
  int x = 0, y = 0;
  EXPECT_TRUE(e2e::WaitFor([&] {
    return plat_GetWindowPos(layerpanel_Window(), &x, &y) && QPoint(x, y) == kept;
  })) << x << "," << y;
}

TEST_F(Day, ShiftBandSelects) {
  ASSERT_TRUE(OpenByMenu(Mission()));
  for (int i = 0; i < 25; ++i) e2e::Key(Qt::Key_PageDown);  // the whole mission in sight
  QWidget* map = e2e::Client(shell_Window().map);
  e2e::Drag(map, QPoint(2, 2), QPoint(map->width() - 3, map->height() - 3), Qt::ShiftModifier);
  EXPECT_TRUE(e2e::WaitFor([] { return testing_CurrentPage().selected_count > 0; }));
}

// Move from the item menu follows the pointer; a right click cancels it, nothing moved.
TEST_F(Day, MoveCancelledByRightClick) {
  ASSERT_TRUE(OpenByMenu(Mission()));
  MISSION& page = testing_CurrentPage();
  sel_Add(page, 0);
  const MIS_POSITION at = page.items[0].position;
  QWidget* map = e2e::Client(shell_Window().map);
  QPoint c = map->rect().center();
  std::string why;
  ASSERT_TRUE(e2e::ChooseInPopup(map, c, "Item", CMD_MOUSE_MOVE, Route::MOUSE, &why)) << why;
  ASSERT_EQ(tools_State().tool, TOOL_MOVE);
  QTest::mouseMove(map, c + QPoint(50, 20));
  e2e::Click(map, c + QPoint(50, 20), Qt::RightButton);
  EXPECT_EQ(tools_State().tool, TOOL_NONE);
  EXPECT_EQ(page.items[0].position.x, at.x);
  EXPECT_EQ(page.items[0].position.y, at.y);
}

// The character strip opened with its box: a click picks a character, a stroke on the map paints.
TEST_F(Day, StripPicksAndPaints) {
  ASSERT_TRUE(OpenByMenu(Mission()));
  e2e::Click(e2e::Control(plat_MainWindow(), CTL_CHAR_STRIP));
  ASSERT_TRUE(e2e::WaitFor([] { return strip_State(0).strip_window != nullptr; }));
  QWidget* strip = e2e::Client(strip_State(0).strip_window);
  ASSERT_TRUE(e2e::WaitFor([&] { return strip->isVisible(); }));
  e2e::Click(strip, QPoint(70, 130));
  EXPECT_EQ(strip_State(0).selected_char, 6);  // row 130 / 64, column 70 / 64, four a column
  QWidget* map = e2e::Client(shell_Window().map);
  QPoint c = map->rect().center();
  std::span<const uint8_t> cells = terrain_CharMap(testing_CurrentPage().terrain);
  const std::vector<uint8_t> before(cells.begin(), cells.end());
  e2e::Drag(map, c, c + QPoint(40, 0));
  EXPECT_EQ(testing_CurrentPage().char_map_modified, 1);
  // The stroke is one step: Ctrl+Z gives every cell back.
  cells = terrain_CharMap(testing_CurrentPage().terrain);
  ASSERT_EQ(cells.size(), before.size());
  EXPECT_FALSE(std::equal(cells.begin(), cells.end(), before.begin()));
  EXPECT_EQ(e2e::FindInBar(CMD_EDIT_UNDO).item->text(), "&Undo Paint characters\tCtrl+Z");
  ASSERT_TRUE(e2e::WaitMainActive()) << "the main window did not get the keyboard back";
  e2e::Key(Qt::Key_Z, Qt::ControlModifier);
  qtfix::Pump();
  cells = terrain_CharMap(testing_CurrentPage().terrain);
  EXPECT_TRUE(std::equal(cells.begin(), cells.end(), before.begin(), before.end()));
}

// A painted character map marks the page unsaved in the title at once; each page shows only
// its own strip: page 1's goes away while page 2 is current and comes back with page 1.
TEST_F(Day, PaintingMarksThePageAndEachPageShowsItsOwnStrip) {
  ASSERT_TRUE(OpenByMenu(Mission()));
  QAbstractButton* box =
      qobject_cast<QAbstractButton*>(e2e::Control(plat_MainWindow(), CTL_CHAR_STRIP));
  ASSERT_NE(box, nullptr);
  e2e::Click(box);
  ASSERT_TRUE(e2e::WaitFor([] { return strip_State(0).strip_window != nullptr; }));
  QWidget* strip = e2e::Widget(strip_State(0).strip_window);
  ASSERT_TRUE(e2e::WaitFor([&] { return strip->isVisible(); }));
  EXPECT_FALSE(main_->windowTitle().endsWith("*"));
  QWidget* map = e2e::Client(shell_Window().map);
  const QPoint c = map->rect().center();
  e2e::Drag(map, c, c + QPoint(30, 10));
  EXPECT_TRUE(e2e::WaitFor([&] { return main_->windowTitle().endsWith("*"); }))
      << main_->windowTitle().toStdString();

  ASSERT_TRUE(e2e::ClickButton(main_, "Page 2"));
  ASSERT_EQ(mission_CurrentPageIndex(), 1);
  EXPECT_TRUE(e2e::WaitFor([&] { return !strip->isVisible(); }));
  EXPECT_FALSE(box->isChecked());
  EXPECT_FALSE(main_->windowTitle().endsWith("*"));  // page 2 is new and unpainted
  ASSERT_TRUE(e2e::ClickButton(main_, "Page 1"));
  EXPECT_TRUE(e2e::WaitFor([&] { return strip->isVisible(); }));
  EXPECT_TRUE(box->isChecked());
  EXPECT_TRUE(main_->windowTitle().endsWith("*"));
}

// A damaged mission: how it is made from the sample's text, and what the box after File > Open
// must say (nullptr: no box comes).
struct BAD_FILE {
  const char* name;
  std::string (*make)(const std::string& sample);
  const char* says;
};
void PrintTo(const BAD_FILE& c, std::ostream* os) { *os << c.name; }

const BAD_FILE kBadFiles[] = {
    {"CutShort", [](const std::string& s) { return s.substr(0, 3000); }, "cut short"},
    {"Garbage",
     [](const std::string& s) {
       size_t at = s.find("begin item");
       return s.substr(0, at) + "garbage {{ here\n" + s.substr(at);
     },
     "garbage {{ here"},
    {"MissingTerrain",
     [](const std::string& s) {
       std::string t = s;
       return t.replace(t.find("valley.trn"), 10, "nosuch.trn");
     },
     "nosuch.trn"},
    {"Empty", [](const std::string&) { return std::string(); }, nullptr},
    {"Binary", [](const std::string&) { return std::string("\x01\x02\xff\xfe\0\0abc", 9); }, ""},
};

class BadFile : public Day, public ::testing::WithParamInterface<BAD_FILE> {};

TEST_P(BadFile, OpenSaysWhatIsWrong) {
  const BAD_FILE& c = GetParam();
  const fs::path bad = tmp_ / "bad.mis";
  test::WriteText(bad, c.make(test::ReadText(Mission())));
  std::string text;
  e2e::When box([] { return static_cast<QWidget*>(qobject_cast<QMessageBox*>(e2e::Modal())); },
               [&](QWidget* b) {
    text = static_cast<QMessageBox*>(b)->text().toStdString();
    e2e::Shot(b, std::string("bad-") + c.name + ".png");
    EXPECT_TRUE(e2e::ClickButton(b, "OK"));
  });
  ASSERT_TRUE(OpenByMenu(bad));
  if (c.says) {
    ASSERT_TRUE(box.Wait()) << "no message box";
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
  } else {
    EXPECT_FALSE(box.Wait(2000)) << "a box came: " << text;
  }
  EXPECT_NE(plat_MainWindow(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, BadFile, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BAD_FILE>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
