// Menu texts from the table, resource texts where the table has none, and the check marks.
#include "shell/menus.h"

#include "tests/shell/shell_fixture.h"

namespace {

std::string item(PLAT_MENU m, int command) {
  char buf[128];
  plat_MenuGetItemText(m, command, buf, sizeof buf);
  return buf;
}
std::string top(PLAT_MENU m, int pos) {
  char buf[128];
  plat_MenuGetTopText(m, pos, buf, sizeof buf);
  return buf;
}

TEST(Menus, KeyedTextsComeFromTheTableTheOthersStay) {
  fixture::Fresh();
  PLAT_MENU m = menu_LoadMain();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(top(m, 0), "&File");
  EXPECT_EQ(top(m, 2), "&View");  // resource texts in any language
  EXPECT_EQ(top(m, 3), "Tools");
  EXPECT_EQ(top(m, 6), "Character Map");
  EXPECT_EQ(item(m, 135), "Open");
  EXPECT_EQ(item(m, 232), "Player Waypoint Names");
  EXPECT_EQ(item(m, 227), "Wav File Dialog");
  EXPECT_EQ(item(m, 40015), "Generate Shadows");
  EXPECT_EQ(item(m, 40010), "View by Layer");
  EXPECT_EQ(item(m, 131), "Memory Stack..");
  EXPECT_EQ(item(m, 40003), "&Save");
  EXPECT_EQ(plat_MenuGetItemText(m, 124, nullptr, 0), -1);  // no Print item
  // The order of the main menu.
  EXPECT_EQ(headless_MenuCommands(plat_SubMenu(m, 0)),
            (std::vector<int>{134, 135, 136, 0, 207, 0, 137}));
  EXPECT_EQ(headless_MenuCommands(plat_SubMenu(m, 1)),
            (std::vector<int>{160, 107, 161, 0, 162, 0, 163, 0, 40007, 185, 225, 40004, 223, 232,
                              224, 231, 227, 40015}));
}

TEST(Menus, AMissingKeyShowsTheMissingTextString) {
  fixture::Fresh();
  std::vector<TEXT_SOURCE_SECTION> s = fixture::Sections();
  for (TEXT_SOURCE_SECTION& sec : s)
    if (sec.name == "Menu Text")
      std::erase_if(sec.keys, [](const TEXT_SOURCE_KEY& k) { return k.key == "FILE_OPEN"; });
  fixture::UseTexts(s);
  PLAT_MENU m = menu_LoadMain();
  EXPECT_EQ(item(m, 135), "Bad Texttool String");
  EXPECT_EQ(item(m, 136), "Save");
}

TEST(Menus, PopUpMenusInTheirOrderWithTheirTexts) {
  fixture::Fresh();
  menu_LoadPopups();
  PLAT_MENU map = shell_Menus().map_popup, it = shell_Menus().item_popup;
  EXPECT_EQ(headless_MenuCommands(map),
            (std::vector<int>{163, 0, 161, 0, 186, 0, 40010, 218, 219, 0, 137}));
  EXPECT_EQ(headless_MenuCommands(it), (std::vector<int>{170, 0, 160, 107, 161, 0, 184, 125, 40008,
                                                         0, 187, 188, 186, 0, 226, 0, 162}));
  EXPECT_EQ(item(map, 137), "Exit program");
  EXPECT_EQ(item(it, 125), "Numeric Move...");
  EXPECT_EQ(item(it, 40008), "Group rotate");
}

TEST(Menus, CheckMarksFollowInsertModeAndViewBy) {
  fixture::Shell();
  SHELL_MENUS& m = shell_Menus();
  for (PLAT_MENU menu : {m.main, m.map_popup}) {
    EXPECT_EQ(plat_MenuIsItemChecked(menu, 163), 0);
    EXPECT_EQ(plat_MenuIsItemChecked(menu, 218), 1);
    EXPECT_EQ(plat_MenuIsItemChecked(menu, 219), 0);
    EXPECT_EQ(plat_MenuIsItemChecked(menu, 40010), 0);
  }
  shell_Command(163);
  shell_Command(219);
  for (PLAT_MENU menu : {m.main, m.map_popup}) {
    EXPECT_EQ(plat_MenuIsItemChecked(menu, 163), 1);
    EXPECT_EQ(plat_MenuIsItemChecked(menu, 218), 0);
    EXPECT_EQ(plat_MenuIsItemChecked(menu, 219), 1);
  }
}

}  // namespace
