// A designer's day through the real window, offscreen: open a sample mission, save it under a
// new name and read it back, export it, and the bad cases a designer meets (a damaged file, a
// missing terrain, a folder that does not exist). With MD_E2E_SHOTS naming a folder every step
// leaves a picture there.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "editors/eventsdlg.h"
#include "editors/geninfodlg.h"
#include "editors/insertdlg.h"
#include "editors/itemattrdlg.h"
#include "editors/rotatedlg.h"
#include "editors/waypointsdlg.h"
#include "mapview/render.h"
#include "mapview/view.h"
#include "mission/itemedit.h"
#include "mission/mission.h"
#include "platform/platform.h"
#include "platform/qt/qt_internal.h"
#include "shell/mainwin.h"
#include "shell/startup.h"
#include "shell/tools.h"
#include "tests/qt/qt_fixture.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What the user types in each dialog, as Qt shows it.
void TypeItem(PLAT_WINDOW d, void* shot) {
  qtfix::Shot(d, static_cast<const char*>(shot));
  plat_SetItemText(d, ITEMATTR_ID_X, "500");
  plat_SetItemText(d, ITEMATTR_ID_HEADING, "90");
  plat_SendCommand(d, PLAT_ID_OK, PLAT_NOTIFY_CLICKED);
}

void TypeGenInfo(PLAT_WINDOW d, void* shot) {
  plat_SetItemText(d, GENINFO_ID_NAME, "Valley Patrol II");
  int n = plat_SelectorCount(d, GENINFO_ID_TERRAIN);
  char text[64] = {};
  for (int i = 0; i < n; ++i) {
    plat_SelectorSetIndex(d, GENINFO_ID_TERRAIN, i);
    plat_SendCommand(d, GENINFO_ID_TERRAIN, PLAT_NOTIFY_SELCHANGE);
    plat_GetItemText(d, GENINFO_ID_TERRAIN, text, sizeof text);
    if (std::string(text).find("desert") != std::string::npos) break;
  }
  qtfix::Shot(d, static_cast<const char*>(shot));
  plat_SendCommand(d, PLAT_ID_OK, PLAT_NOTIFY_CLICKED);
}

void TypeEvent(PLAT_WINDOW d, void* shot) {
  plat_ListSetSelection(d, EVENTS_ID_LIST, 1);
  plat_SendCommand(d, EVENTS_ID_LIST, PLAT_NOTIFY_SELCHANGE);
  plat_SetItemText(d, EVENTS_ID_NAME, "Guards alerted early");
  plat_SendCommand(d, EVENTS_ID_NAME, PLAT_NOTIFY_EDITCHANGE);
  qtfix::Shot(d, static_cast<const char*>(shot));
  plat_SendCommand(d, PLAT_ID_OK, PLAT_NOTIFY_CLICKED);
}

void TypeWaypoint(PLAT_WINDOW d, void* shot) {
  plat_ListSetSelection(d, WAYPOINTS_ID_LIST, 1);
  plat_SendCommand(d, WAYPOINTS_ID_LIST, PLAT_NOTIFY_SELCHANGE);
  plat_SetItemText(d, WAYPOINTS_ID_DESCRIPTION, "River road at dawn");
  plat_SendCommand(d, WAYPOINTS_ID_DESCRIPTION, PLAT_NOTIFY_EDITCHANGE);
  qtfix::Shot(d, static_cast<const char*>(shot));
  plat_SendCommand(d, PLAT_ID_OK, PLAT_NOTIFY_CLICKED);
}

void PickInsert(PLAT_WINDOW d, void* shot) {
  plat_SendCommand(d, INSERT_ID_FIRST_KIND + 1, PLAT_NOTIFY_CLICKED);
  plat_ListSetSelection(d, INSERT_ID_LIST, 0);
  plat_SendCommand(d, INSERT_ID_LIST, PLAT_NOTIFY_SELCHANGE);
  qtfix::Shot(d, static_cast<const char*>(shot));
  plat_SendCommand(d, PLAT_ID_OK, PLAT_NOTIFY_CLICKED);
}

void TypeRotate(PLAT_WINDOW d, void*) {
  plat_SetItemText(d, ROTATE_ID_AMOUNT, "45");
  plat_SendCommand(d, PLAT_ID_OK, PLAT_NOTIFY_CLICKED);
}

// Opens the first trigger and the first action of event 0 (each photographed and closed).
void OpenTriggerAndAction(PLAT_WINDOW d, void* shots) {
  const std::string* names = static_cast<const std::string*>(shots);
  plat_ListSetSelection(d, EVENTS_ID_LIST, 0);
  plat_SendCommand(d, EVENTS_ID_LIST, PLAT_NOTIFY_SELCHANGE);
  for (int k : {0, 1}) {
    int id = k == 0 ? EVENTS_ID_TRIGGERS : EVENTS_ID_ACTIONS;
    plat_ListSetSelection(d, id, 0);
    plat_SendCommand(d, id, PLAT_NOTIFY_SELCHANGE);
    qt_ShootAndCloseNextDialog(names[k].c_str());
    plat_SendCommand(d, id, PLAT_NOTIFY_DOUBLECLICK);
  }
  plat_SendCommand(d, PLAT_ID_OK, PLAT_NOTIFY_CLICKED);
}

TEST(Designer, ADay) {
  fs::path data = test::SampleDataDir();
  if (!fs::exists(data / "text.bin")) GTEST_SKIP() << "no sample data";
  std::string error;
  ASSERT_TRUE(qtfix::Start("missioned", &error)) << error;
  fs::path old = fs::current_path();
  fs::current_path(data);
  ASSERT_TRUE(shell_Startup(""));
  qtfix::Pump();
  PLAT_WINDOW main = plat_MainWindow();
  fs::path tmp = fs::temp_directory_path() / "md_designer";
  fs::remove_all(tmp);
  fs::create_directories(tmp);
  fs::path src = data / "missions" / "valley_patrol.mis";
  std::string text = read_all(src);

  // boxes: the message boxes the open is expected to show (each is answered OK).
  auto open = [&](const fs::path& p, int boxes = 0) {
    int before = qt_MessageBoxCount();
    for (int i = 0; i < boxes; ++i) qt_AnswerNextMessageBox(PLAT_IDOK);
    qt_AnswerNextFileDialog(p.c_str());
    shell_Command(CMD_FILE_OPEN);
    qtfix::Pump();
    int n = qt_MessageBoxCount() - before;
    return n;
  };

  open(src);
  qtfix::Shot(main, "d01-open.png");
  MISSION& page = mission_CurrentPage();
  std::string dir = std::getenv("MD_E2E_SHOTS") ? std::getenv("MD_E2E_SHOTS") : "";
  auto file = [&](const char* n) { return dir.empty() ? std::string() : dir + "/" + n; };
  std::string s1 = file("d10-item.png"), s2 = file("d11-geninfo.png"), s3 = file("d12-events.png"),
              s4 = file("d13-waypoints.png");
  // Item attributes of the first person.
  int person = -1;
  for (int i = 0; i < page.item_count && person < 0; ++i)
    if (page.items[i].kind == 3) person = i;
  ASSERT_GE(person, 0);
  sel_Add(page, person);
  int id = page.items[person].id;
  qt_ScriptNextDialog(TypeItem, s1.data());
  shell_Command(CMD_EDIT_ITEM_ATTRIBUTES);
  qtfix::Pump();
  EXPECT_EQ(page.items[person].position.x, 500 * 256);
  EXPECT_EQ(page.items[person].facing, 90);
  const MIS_ITEM before_item = page.items[person];
  const MIS_INFO before_info = page.info;
  qt_ScriptNextDialog(TypeGenInfo, s2.data());
  shell_Command(CMD_EDIT_GENERALINFO);
  qtfix::Pump();
  EXPECT_STREQ(page.info.name, "Valley Patrol II");
  EXPECT_STREQ(page.info.terrain, "desert.trn");
  EXPECT_NE(page.terrain.color, nullptr);
  // Nothing else changed: the campaign bits without a box, each class's equipment.
  EXPECT_EQ(page.info.visible_if, before_info.visible_if);
  EXPECT_EQ(std::memcmp(page.info.loadout_primary, before_info.loadout_primary,
                        sizeof before_info.loadout_primary),
            0);
  qtfix::Shot(main, "d14-desert.png");
  qt_ScriptNextDialog(TypeEvent, s3.data());
  shell_Command(CMD_EDIT_EVENTS);
  qtfix::Pump();
  EXPECT_STREQ(page.events[1].name, "Guards alerted early");
  std::string nested[2] = {file("d12a-trigger.png"), file("d12b-action.png")};
  qt_ScriptNextDialog(OpenTriggerAndAction, nested);
  shell_Command(CMD_EDIT_EVENTS);
  qtfix::Pump();
  qt_ScriptNextDialog(TypeWaypoint, s4.data());
  shell_Command(CMD_EDIT_WAYPOINTS);
  qtfix::Pump();
  EXPECT_STREQ(page.waypoints[2].description, "River road at dawn");
  EXPECT_EQ(page.items[person].weapon_type, before_item.weapon_type);
  (void)id;

  // Insert a new item with the insert mode and a click in the middle of the map.
  PLAT_WINDOW map = shell_Window().map;
  int w = 0, h = 0;
  plat_GetClientSize(map, &w, &h);
  view_SetCenterMetres(page.items[person].position.x >> 8, page.items[person].position.y >> 8);
  map_Render(page);
  int count = page.item_count;
  std::string s5 = file("d15-insert.png");
  shell_Command(CMD_EDIT_INSERTMODE);
  qt_ScriptNextDialog(PickInsert, s5.data());
  qt_SendMouse(map, PLAT_MSG_LBUTTONDOWN, w / 2, h / 2, 0);
  qt_SendMouse(map, PLAT_MSG_LBUTTONUP, w / 2, h / 2, 0);
  qtfix::Pump();
  shell_Command(CMD_EDIT_INSERTMODE);
  EXPECT_EQ(page.item_count, count + 1);
  qtfix::Shot(main, "d16-inserted.png");
  // Copy the person, paste it 40 pixels to the right.
  sel_Clear(page);
  sel_Add(page, person);
  shell_Command(CMD_EDIT_COPY);
  count = page.item_count;
  shell_Command(CMD_EDIT_PASTE);
  qt_SendMouse(map, PLAT_MSG_MOUSEMOVE, w / 2 + 40, h / 2, 0);
  qt_SendMouse(map, PLAT_MSG_LBUTTONDOWN, w / 2 + 40, h / 2, 0);
  qt_SendMouse(map, PLAT_MSG_LBUTTONUP, w / 2 + 40, h / 2, 0);
  qtfix::Pump();
  EXPECT_EQ(page.item_count, count + 1);
  EXPECT_EQ(tools_State().tool, TOOL_NONE);
  // Rotate two items by a typed 45 and OK.
  sel_Clear(page);
  sel_Add(page, person);
  sel_Add(page, page.item_count - 1);
  int f = page.items[person].facing;
  qt_ScriptNextDialog(TypeRotate, nullptr);
  shell_Command(CMD_GROUP_ROTATE);
  qtfix::Pump();
  EXPECT_EQ(page.items[person].facing, f + 45);  // typed and OK, without Apply
  qtfix::Shot(main, "d17-rotated.png");
  // Save as a new file.
  qt_AnswerNextFileDialog((tmp / "day1.mis").c_str());
  shell_Command(CMD_FILE_SAVEAS);
  qtfix::Pump();
  EXPECT_TRUE(fs::exists(tmp / "day1.mis"));
  // Save into a missing folder.
  {
    int before = qt_MessageBoxCount();
    qt_AnswerNextMessageBox(PLAT_IDOK);
    qt_AnswerNextFileDialog((tmp / "nofolder" / "x.mis").c_str());
    shell_Command(CMD_FILE_SAVEAS);
    qtfix::Pump();
    EXPECT_EQ(qt_MessageBoxCount() - before, 1);
    EXPECT_NE(std::string(qt_LastMessageBoxText()).find("nofolder"), std::string::npos);
  }
  // Export.
  qt_AnswerNextFileDialog((tmp / "day1.bms").c_str());
  shell_Command(CMD_FILE_EXPORT);
  qtfix::Pump();
  EXPECT_TRUE(fs::exists(tmp / "day1.bms"));

  // Damaged files.
  {
    std::ofstream(tmp / "trunc.mis") << text.substr(0, 3000);
    EXPECT_EQ(open(tmp / "trunc.mis", 1), 1);
    EXPECT_NE(std::string(qt_LastMessageBoxText()).find("cut short"), std::string::npos);
    qtfix::Shot(main, "d02-trunc.png");
    size_t at = text.find("begin item");
    std::ofstream(tmp / "garbage.mis") << text.substr(0, at) << "garbage {{ here\n"
                                       << text.substr(at);
    EXPECT_EQ(open(tmp / "garbage.mis", 1), 1);
    std::string t2 = text;
    t2.replace(t2.find("valley.trn"), 10, "nosuch.trn");
    std::ofstream(tmp / "noterrain.mis") << t2;
    EXPECT_EQ(open(tmp / "noterrain.mis", 1), 1);
    EXPECT_NE(std::string(qt_LastMessageBoxText()).find("nosuch.trn"), std::string::npos);
    qtfix::Shot(main, "d03-noterrain.png");
    std::ofstream(tmp / "empty.mis") << "";
    EXPECT_EQ(open(tmp / "empty.mis"), 0);
    EXPECT_EQ(open(tmp / "doesnotexist.mis"), 0);
    std::ofstream(tmp / "binary.mis") << std::string("\x01\x02\xff\xfe\0\0abc", 9);
    EXPECT_EQ(open(tmp / "binary.mis", 1), 1);
  }
  // Back to the edited mission; paint the character map, then quit: Yes to saving page 1 (a
  // new name) and Yes to the character map, which lands in the current folder.
  EXPECT_EQ(open(tmp / "day1.mis"), 0);
  EXPECT_STREQ(page.info.name, "Valley Patrol II");
  EXPECT_EQ(page.info.visible_if, before_info.visible_if);
  EXPECT_EQ(page.items[person].weapon_type, before_item.weapon_type);
  EXPECT_STREQ(page.events[1].name, "Guards alerted early");
  fs::current_path(tmp);
  shell_Command(CMD_CHAR_STRIP);
  qtfix::Pump();
  qt_SendMouse(map, PLAT_MSG_LBUTTONDOWN, w / 2, h / 2, 0);
  qt_SendMouse(map, PLAT_MSG_MOUSEMOVE, w / 2 + 40, h / 2, 0);
  qt_SendMouse(map, PLAT_MSG_LBUTTONUP, w / 2 + 40, h / 2, 0);
  qtfix::Pump();
  EXPECT_EQ(page.char_map_modified, 1);
  qtfix::Shot(main, "d18-painted.png");
  int boxes = qt_MessageBoxCount();
  // Yes to saving page 1 writes it to its own file, without a file dialog.
  fs::remove(tmp / "day1.mis");
  qt_AnswerNextMessageBox(PLAT_IDYES);
  qt_AnswerNextMessageBox(PLAT_IDYES);
  qt_AnswerNextMessageBox(PLAT_IDOK);  // where the character map went
  bool closed = shell_Close();
  qtfix::Pump();
  EXPECT_TRUE(closed);
  EXPECT_EQ(qt_MessageBoxCount() - boxes, 3);
  EXPECT_TRUE(fs::exists(tmp / "day1.mis"));
  EXPECT_TRUE(fs::exists(tmp / "desert_c.pcx"));
  fs::current_path(old);
  fs::remove_all(tmp);
}

}  // namespace
