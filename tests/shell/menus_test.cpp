// Menu texts from the table, resource texts where the table has none, and the check marks.
#include "shell/menus.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "shell/commands.h"
#include "shell/keyhelp.h"
#include "tests/shell/shell_fixture.h"
#include "mission/testing.h"

namespace {

// Loads the menus against a known text table and reads back their texts, order, shortcuts, visible
// entries and check marks. Tests of loading alone start from fixture::Fresh() and call the load
// functions themselves; tests that run commands start from fixture::Shell() and read the menus
// from shell_Menus(). The texts are looked up when a menu is loaded, so a changed table has to be
// in place first. Further helpers walk a whole menu tree to check its mnemonics, and the last test
// holds the key help against the same shortcuts.
std::string item(PLAT_MENU m, int command) {
  char buf[128];
  plat_MenuGetItemText(m, command, buf, sizeof buf);
  return buf;
}
// Reads an entry by its position instead of its command, which is the way to reach headings of
// drop-downs. It serves for a drop-down as well as for the menu bar.
std::string top(PLAT_MENU m, int pos) {
  char buf[128];
  plat_MenuGetTopText(m, pos, buf, sizeof buf);
  return buf;
}

// Pins the whole main menu: texts, order and shortcuts. An entry's shortcut is part of its text,
// after a tab, so these comparisons cover both.
TEST(Menus, KeyedTextsComeFromTheTableTheOthersStay) {
  fixture::Fresh();
  PLAT_MENU m = menu_LoadMain();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(top(m, 0), "&File");
  EXPECT_EQ(top(m, 2), "&View");  // resource texts in any language
  EXPECT_EQ(top(m, 3), "&Tools");
  EXPECT_EQ(top(m, 6), "&Character Map");
  EXPECT_EQ(item(m, CMD_FILE_OPEN), "Open\tCtrl+O");  // with its shortcut
  EXPECT_EQ(item(m, CMD_EDIT_WAYPOINTNAMES), "Player Waypoint &Names");
  EXPECT_EQ(item(m, CMD_EDIT_WAVFILES), "Wa&v File Dialog");
  EXPECT_EQ(item(m, CMD_EDIT_GENERATESHADOWS), "Generate &Shadows");
  EXPECT_EQ(item(m, CMD_VIEW_BY_LAYER), "View by &Layer");
  EXPECT_EQ(item(m, CMD_TOOLS_MEMORYSTACK), "&Memory Stack..");
  EXPECT_EQ(item(m, CMD_CHARMAP_SAVE), "&Save");
  // A command that is not in the menu gives -1. With a null buffer of size 0 the call just asks
  // whether the entry is there.
  EXPECT_EQ(plat_MenuGetItemText(m, CMD_FILE_PRINT, nullptr, 0), -1);  // no Print item
  // newer items keep their English texts where the table lacks their keys, shortcut included
  EXPECT_EQ(item(m, CMD_EDIT_FIND), "&Find...\tCtrl+F");
  EXPECT_EQ(item(m, CMD_TOOLS_CHECKMISSION), "&Check Mission...");
  // The order of the main menu.
  EXPECT_EQ(headless_MenuCommands(plat_SubMenu(m, 0)),
            (std::vector<int>{CMD_FILE_CLEAR, CMD_FILE_OPEN, CMD_FILE_SAVE, CMD_FILE_SAVEAS, 40100,
                              40101, 40102, 40103, 40104, 40105, 40106, 40107, 0, CMD_FILE_EXPORT,
                              0, CMD_FILE_DATAFOLDER, 0, CMD_FILE_EXIT}));
  // The lists hold the command ids from top to bottom, with 0 for a separator. The File list above
  // also contains the eight recent files in line, although they sit in a drop-down of their own.
  EXPECT_EQ(headless_MenuCommands(plat_SubMenu(m, 5)),
            (std::vector<int>{CMD_INFO_KEYS, 0, CMD_INFO_ABOUTQZMED}));
  // the desktop's keys: new, close the page (which clears it too), quit, the key list
  EXPECT_EQ(item(m, CMD_FILE_DATAFOLDER), "Game &Data Folder...");
  EXPECT_EQ(item(m, CMD_INFO_KEYS), "&Keys and Mouse...\tShift+F1");
  // Two shortcuts may run the same command; the menu text shows the first of them, Ctrl+N, as
  // checked below.
  EXPECT_EQ(menu_ShortcutCommand('N', PLAT_MOD_CTRL), CMD_FILE_CLEAR);
  EXPECT_EQ(menu_ShortcutCommand('W', PLAT_MOD_CTRL), CMD_FILE_CLEAR);
  EXPECT_EQ(menu_ShortcutCommand('Q', PLAT_MOD_CTRL), CMD_FILE_EXIT);
  EXPECT_EQ(menu_ShortcutCommand(PLAT_KEY_F1, PLAT_MOD_SHIFT), CMD_INFO_KEYS);
  // The modifiers have to match exactly: Shift+F1 opens the key list, and F1 without Shift is no
  // menu shortcut.
  EXPECT_EQ(menu_ShortcutCommand(PLAT_KEY_F1, 0), CMD_NONE);  // F1 stays the colour map
  EXPECT_NE(item(m, CMD_FILE_CLEAR).find("\tCtrl+N"), std::string::npos);
  EXPECT_NE(item(m, CMD_FILE_EXIT).find("\tCtrl+Q"), std::string::npos);
  EXPECT_EQ(headless_MenuCommands(plat_SubMenu(m, 1)),
            (std::vector<int>{CMD_EDIT_UNDO,
                              CMD_EDIT_REDO,
                              0,
                              CMD_EDIT_CUT,
                              CMD_EDIT_COPY,
                              CMD_EDIT_PASTE,
                              CMD_EDIT_DUPLICATE,
                              0,
                              CMD_EDIT_DELETE,
                              CMD_EDIT_SELECTALL,
                              CMD_EDIT_FIND,
                              0,
                              CMD_EDIT_INSERTMODE,
                              0,
                              CMD_EDIT_BRIEFING,
                              CMD_EDIT_GENERALINFO,
                              CMD_EDIT_GROUPS,
                              CMD_EDIT_AREATRIGGERS,
                              CMD_EDIT_WAYPOINTS,
                              CMD_EDIT_WAYPOINTNAMES,
                              CMD_EDIT_EVENTS,
                              CMD_EDIT_LAYERNAMES,
                              CMD_EDIT_WAVFILES,
                              CMD_EDIT_GENERATESHADOWS}));
}

TEST(Menus, AMissingKeyShowsTheMissingTextString) {
  fixture::Fresh();
  std::vector<TEXT_SOURCE_SECTION> s = fixture::Sections();
  // Takes a single key out of the test's own list of sections, so exactly one entry should lose
  // its text.
  for (TEXT_SOURCE_SECTION& sec : s)
    if (sec.name == "Menu Text")
      std::erase_if(sec.keys, [](const TEXT_SOURCE_KEY& k) { return k.key == "FILE_OPEN"; });
  // Must come before the menu is loaded, or the entry would still be given its normal text.
  fixture::UseTexts(s);
  PLAT_MENU m = menu_LoadMain();
  // The replacement stands in for the text alone; the shortcut is still added to it. Save, whose
  // key is still there, shows that the other entries are not affected.
  EXPECT_EQ(item(m, CMD_FILE_OPEN), "Bad Texttool String\tCtrl+O");
  EXPECT_EQ(item(m, CMD_FILE_SAVE), "Save\tCtrl+S");
  // newer items fall back to their English texts
  EXPECT_EQ(item(m, CMD_FILE_SAVEAS), "Save &As...\tCtrl+Shift+S");
  // Position 4 of the File menu, after Clear, Open, Save and Save As. Its empty list shows a
  // single placeholder.
  EXPECT_EQ(top(plat_SubMenu(m, 0), 4), "Recent &Files");
  EXPECT_EQ(item(m, CMD_FILE_RECENT_1), "(&none)");
}

TEST(Menus, PopUpMenusInTheirOrderWithTheirTexts) {
  fixture::Fresh();
  menu_LoadPopups();
  PLAT_MENU map = shell_Menus().map_popup, it = shell_Menus().item_popup;
  // As in the main menu, 0 marks a separator. The item menu has the commands that work on a
  // selection, such as moving, rotating and deleting, while the map menu has insert mode and the
  // choice of view.
  EXPECT_EQ(
      headless_MenuCommands(map),
      (std::vector<int>{CMD_EDIT_INSERTMODE, 0, CMD_EDIT_PASTE, CMD_EDIT_SELECTALL, 0,
                        CMD_MOUSE_UNHIDEALL, 0,
                        CMD_VIEW_BY_LAYER, CMD_VIEW_BY_TYPE, CMD_VIEW_BY_SIDE, 0, CMD_FILE_EXIT}));
  EXPECT_EQ(headless_MenuCommands(it),
            (std::vector<int>{CMD_EDIT_ITEM_ATTRIBUTES, 0, CMD_EDIT_CUT, CMD_EDIT_COPY,
                              CMD_EDIT_PASTE, CMD_EDIT_DUPLICATE, 0, CMD_MOUSE_MOVE,
                              CMD_NUMERIC_MOVE, CMD_GROUP_ROTATE, 0, CMD_MOUSE_HIDESELECTED,
                              CMD_MOUSE_HIDEUNSELECTED, CMD_MOUSE_UNHIDEALL, 0,
                              CMD_MOUSE_SELECTTYPE, CMD_EDIT_SELECTALL, 0, CMD_EDIT_DELETE}));
  EXPECT_EQ(item(map, CMD_FILE_EXIT), "Exit program\tCtrl+Q");
  EXPECT_EQ(item(it, CMD_NUMERIC_MOVE), "&Numeric Move...");
  EXPECT_EQ(item(it, CMD_GROUP_ROTATE), "Group rotate");
}

// Follows one list through opening, reopening, saving, opening from the menu and removal. Each
// step relies on the order the one before it left, so a new step in the middle shifts the expected
// slots after it.
TEST(Menus, RecentFilesListTheLastEightOpenedOrSaved) {
  fixture::Shell();
  test::TempDir tmp;
  PLAT_MENU m = shell_Menus().main;
  EXPECT_EQ(item(m, CMD_FILE_RECENT_1), "(&none)");
  // With no files yet the first entry carries the placeholder and the others are hidden.
  EXPECT_EQ(headless_MenuItemShown(m, CMD_FILE_RECENT_1), 1);
  EXPECT_EQ(headless_MenuItemShown(m, CMD_FILE_RECENT_1 + 1), 0);
  std::vector<std::string> paths;
  // Nine files for eight places, so the first, m0, must drop out. The name of m3 has an '&' in it
  // to test how the menu writes it.
  for (int i = 0; i < 9; ++i) {
    paths.push_back((tmp / ("m" + std::to_string(i) + (i == 3 ? "&co.mis" : ".mis"))).string());
    test::WriteText(paths.back(), "begin general_information\n  num_items 0\nend\n");
    ASSERT_TRUE(file_OpenPath(plat_MainWindow(), 0, paths.back().c_str()));
  }
  MISSION& page = testing_CurrentPage();
  // Before this the list runs from m8 down to m1. Opening m4 again moves it to the front without a
  // second entry, so m8 to m5 each go down by one and m3 to m1 stay where they are.
  ASSERT_TRUE(file_OpenPath(plat_MainWindow(), 0, paths[4].c_str()));  // again: moves up
  std::vector<std::string> expected = {paths[4], paths[8], paths[7], paths[6],
                                       paths[5], paths[3], paths[2], paths[1]};
  EXPECT_EQ(file_RecentList(), expected);
  EXPECT_EQ(item(m, CMD_FILE_RECENT_1), "&1 " + paths[4]);
  // The sixth entry is m3. The '&' in its name is doubled so that the menu shows it instead of
  // taking the next letter as a mnemonic; the single '&' before the 6 is the real one.
  EXPECT_EQ(item(m, CMD_FILE_RECENT_1 + 5), "&6 " + (tmp / "m3&&co.mis").string());
  EXPECT_EQ(headless_MenuItemShown(m, CMD_FILE_RECENT_8), 1);
  // a save puts its file first too; kept in the settings, shown by a menu made anew
  const std::string saved = (tmp / "saved.mis").string();
  // The answer to the file dialog is queued before the command that asks for it.
  headless_PushFileAnswer(saved);
  ASSERT_TRUE(file_CmdSaveAs(plat_MainWindow(), page));
  EXPECT_EQ(file_RecentList().front(), saved);
  EXPECT_EQ(item(menu_LoadMain(), CMD_FILE_RECENT_1), "&1 " + saved);
  // the second entry opens from the menu
  shell_Command(CMD_FILE_RECENT_1 + 1);
  EXPECT_EQ(std::string(page.info.file_path), paths[4]);
  EXPECT_EQ(file_RecentList().front(), paths[4]);
  // a file no longer there is offered for removal, not opened: No keeps it, Yes takes it out
  std::filesystem::remove(paths[8]);
  // Counted from 0. The save put saved.mis first, and opening the second entry then put m4 before
  // it, so the list now begins m4, saved.mis, m8.
  const size_t slot = 2;
  ASSERT_EQ(file_RecentList()[slot], paths[8]);
  // The answer No must change neither the list nor the open file; the same entry is then tried
  // again with Yes.
  headless_PushAnswer(PLAT_IDNO);
  shell_Command(CMD_FILE_RECENT_1 + slot);
  EXPECT_EQ(std::string(page.info.file_path), paths[4]);
  EXPECT_EQ(file_RecentList()[slot], paths[8]);
  headless_PushAnswer(PLAT_IDYES);
  shell_Command(CMD_FILE_RECENT_1 + slot);
  // One question for each of the two attempts, and the second must name the missing file.
  ASSERT_EQ(headless_Messages().size(), 2u);
  EXPECT_NE(headless_Messages()[1].text.find(paths[8]), std::string::npos);
  std::vector<std::string> left = file_RecentList();
  EXPECT_EQ(std::count(left.begin(), left.end(), paths[8]), 0);
  // Eight entries less the removed one. Nothing moves in from behind, so the last menu entry is
  // hidden again.
  EXPECT_EQ(left.size(), 7u);
  EXPECT_EQ(headless_MenuItemShown(shell_Menus().main, CMD_FILE_RECENT_8), 0);
}

TEST(Menus, CheckMarksFollowInsertModeAndViewBy) {
  fixture::Shell();
  SHELL_MENUS& m = shell_Menus();
  // Insert mode and the view choice appear in both menus, so each mark is checked in both; setting
  // it in just one would leave the other out of date.
  for (PLAT_MENU menu : {m.main, m.map_popup}) {
    EXPECT_EQ(plat_MenuIsItemChecked(menu, CMD_EDIT_INSERTMODE), 0);
    EXPECT_EQ(plat_MenuIsItemChecked(menu, CMD_VIEW_BY_TYPE), 1);
    EXPECT_EQ(plat_MenuIsItemChecked(menu, CMD_VIEW_BY_SIDE), 0);
    EXPECT_EQ(plat_MenuIsItemChecked(menu, CMD_VIEW_BY_LAYER), 0);
  }
  shell_Command(CMD_EDIT_INSERTMODE);
  shell_Command(CMD_VIEW_BY_SIDE);
  // The three view entries act as one choice: marking the side must clear the mark from the type.
  for (PLAT_MENU menu : {m.main, m.map_popup}) {
    EXPECT_EQ(plat_MenuIsItemChecked(menu, CMD_EDIT_INSERTMODE), 1);
    EXPECT_EQ(plat_MenuIsItemChecked(menu, CMD_VIEW_BY_TYPE), 0);
    EXPECT_EQ(plat_MenuIsItemChecked(menu, CMD_VIEW_BY_SIDE), 1);
  }
}

// The mnemonic of a menu text: the letter after a single '&' ("&&" shows an '&'), upper case;
// 0 when there is none.
char mnemonic(const std::string& text) {
  // The bound leaves room for the letter after the '&', so an '&' at the very end of a text is
  // passed over, and an empty text is never read.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    // The character is made unsigned before toupper, which is not defined for negative values such
    // as a plain char may hold for accented letters.
    if (text[i + 1] != '&')
      return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    // Steps over the second '&' of a pair as well. In "R&&D &Log" the answer is L; without this
    // step the second '&' would be read as marking the D.
    ++i;
  }
  return 0;
}

// Every entry of a menu has a mnemonic and no two share one.
void expect_unique(const std::string& where, const std::vector<std::string>& texts) {
  // Holds upper-case letters, so "&Save" and "un&select" clash. Expectations are used instead of
  // assertions, so one run reports every bad entry of the menu.
  std::set<char> seen;
  for (const std::string& t : texts) {
    char c = mnemonic(t);
    EXPECT_NE(c, 0) << where << ": \"" << t << "\" has no mnemonic";
    // A missing mnemonic has been reported already; entering 0 in the set would report the second
    // such entry as a repeat too.
    if (c) {
      EXPECT_TRUE(seen.insert(c).second) << where << ": \"" << t << "\" repeats &" << c;
    }
  }
}

// Checks menu and each drop-down inside it (entries by position; separators have no text).
void expect_unique_menu(const std::string& where, PLAT_MENU m) {
  std::vector<std::string> texts;
  // There is no count to ask for: the walk ends at the first position for which the call gives a
  // negative result. A separator gives an empty text, not a negative result, so it does not end
  // the walk.
  for (int pos = 0; plat_MenuGetTopText(m, pos, nullptr, 0) >= 0; ++pos) {
    std::string t = top(m, pos);
    if (t.empty()) continue;
    texts.push_back(t);
    // A drop-down is checked as a menu of its own, so the same letter may be used again inside it.
    // The path in where grows with each level, as in "menu bar > &File", to say which menu failed.
    if (PLAT_MENU sub = plat_SubMenu(m, pos)) expect_unique_menu(where + " > " + t, sub);
  }
  // Without this a menu that failed to load its entries would pass, as nothing in it could repeat.
  EXPECT_FALSE(texts.empty()) << where;
  expect_unique(where, texts);
}

TEST(Menus, EveryEntryHasAMnemonicUniqueWithinItsMenu) {
  // Needs the sample text table: the fixture's own texts include entries without a mnemonic, such
  // as "Exit program" and "Group rotate". Without the sample data the test is skipped, not failed.
  const auto bin = test::SampleDataDir() / "text.bin";
  if (!std::filesystem::exists(bin)) GTEST_SKIP() << "no sample data (MD_SAMPLE_DATA off)";
  fixture::Fresh();
  // Replaces the fixture's table before either load, since both the main menu and the pop-ups take
  // their texts from it.
  text_SetUiTable(table_FromBytes(test::ReadFile(bin)));
  PLAT_MENU m = menu_LoadMain();
  menu_LoadPopups();
  ASSERT_NE(m, nullptr);
  expect_unique_menu("menu bar", m);
  expect_unique_menu("map pop-up", shell_Menus().map_popup);
  expect_unique_menu("item pop-up", shell_Menus().item_popup);
}

// The Page menu checks the page that is current, whichever way it became current.
TEST(Menus, ThePageMenuChecksTheCurrentPage) {
  fixture::Shell();
  PLAT_MENU main = shell_Menus().main;
  EXPECT_EQ(plat_MenuIsItemChecked(main, CMD_PAGE_1), 1);
  EXPECT_EQ(plat_MenuIsItemChecked(main, CMD_PAGE_2), 0);
  shell_Command(CMD_PAGE_2);
  EXPECT_EQ(plat_MenuIsItemChecked(main, CMD_PAGE_1), 0);
  EXPECT_EQ(plat_MenuIsItemChecked(main, CMD_PAGE_2), 1);
  // Goes back by the button in the window instead of the command, and the menu must follow all the
  // same. Both marks are read after each switch, so a mark left on the old page is caught.
  headless_Click(shell_Window().main, CTL_PAGE_1);
  EXPECT_EQ(plat_MenuIsItemChecked(main, CMD_PAGE_1), 1);
  EXPECT_EQ(plat_MenuIsItemChecked(main, CMD_PAGE_2), 0);
}

}  // namespace

// The keys list names every shortcut the key handler runs, by the same table, then the map's
// keys and the mouse; the texts the table lacks are English.
TEST(Menus, TheKeysListNamesEveryShortcutAndGesture) {
  fixture::Fresh();
  menu_LoadMain();
  const std::vector<std::string> lines = keyhelp_Lines();
  // Tells whether some line begins with start; rfind from position 0 can match nowhere else. So
  // "F1: " is not satisfied by the line for Shift+F1.
  auto has = [&](const std::string& start) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.rfind(start, 0) == 0; });
  };
  // Shortcuts that run the same command share one line, as Ctrl+N and Ctrl+W do. The later
  // entries, such as the wheel and the left drag, are not menu shortcuts, so they show that the
  // map's keys and the mouse are listed too.
  for (const char* start :
       {"Ctrl+N, Ctrl+W: ", "Ctrl+O: Open", "Ctrl+Q: ", "Ctrl+Y, Ctrl+Shift+Z: Redo",
        "Shift+F1: Keys and Mouse", "F1: the colour map", "Shift+left drag: ", "Wheel: "})
    EXPECT_TRUE(has(start)) << start;
  // each shortcut once, before the map's keys
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("Ctrl+S:") == 0; }),
            1);
}
