// The resource files: the reader's format, and every file of resources/ read cleanly.
#include "platform/resfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/platform.h"
#include "tests/support/test_support.h"

namespace {

// Checks the dialog and menu parsers on short texts and then on the project's own resource files.
// Both parsers take the text and a name, fill the given structure and return false with a message
// in error on bad input. Most messages are compared word for word, so rewording one in the parser
// means changing it here as well.
TEST(ResourceFiles, DialogLinesAndTheirFlags) {
  RES_DIALOG d;
  std::string error;
  ASSERT_TRUE(
      res_ParseDialog("# c\nDIALOG \"Say \\\"hi\\\"\" 100 50\n"
                      "EDIT 7 \"\" 1 2 3 4 MULTILINE readonly  # trailing comment\n"
                      "BUTTON 1 \"OK\" 5 6 7 8 DEFAULT\n",
                      "X", &d, &error))
      << error;
  EXPECT_EQ(d.caption, "Say \"hi\"");
  EXPECT_EQ(d.w, 100);
  ASSERT_EQ(d.controls.size(), 2u);
  EXPECT_EQ(d.controls[0].kind, PLAT_CTL_EDIT);
  // The flag was written as "readonly" in the text, so flag words are matched without regard to
  // case, and the comment after them is dropped.
  EXPECT_EQ(d.controls[0].flags, PLAT_CTL_MULTILINE | PLAT_CTL_READONLY);
  EXPECT_EQ(d.controls[1].h, 8);
  struct CASE {
    const char* text;
    const char* error;
  } bad[] = {
      {"BUTTON 1 \"OK\" 1 2 3 4\n", "no DIALOG line"},
      {"DIALOG \"x\" 1 1\nKNOB 1 \"\" 1 2 3 4\n", "line 2: unknown control kind"},
      {"DIALOG \"x\" 1 1\nEDIT 1 \"\" 1 2 3\n",
       "line 2: expected KIND id \"text\" x y w h [flags]"},
      {"DIALOG \"x\" 1 1\nEDIT 1 \"\" 1 2 3 4 SHINY\n", "line 2: unknown flag"},
      {"DIALOG \"x 1 1\n", "line 1: unterminated quote"},
  };
  // d and error are reused from case to case, so each failing parse must replace the previous
  // message, not add to it.
  for (const CASE& c : bad) {
    EXPECT_FALSE(res_ParseDialog(c.text, "X", &d, &error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(ResourceFiles, MenusNest) {
  RES_MENU m;
  std::string error;
  ASSERT_TRUE(
      res_ParseMenu("POPUP \"&File\"\n ITEM 1 \"A\"\n SEPARATOR\n POPUP \"Sub\"\n  ITEM 2 "
                    "\"B\"\n END\nEND\n",
                    "M", &m, &error))
      << error;
  ASSERT_EQ(m.items.size(), 1u);
  // A separator takes a place of its own, so "Sub" is at index 2 after "A" and the separator.
  ASSERT_EQ(m.items[0].items.size(), 3u);
  EXPECT_EQ(m.items[0].items[1].kind, RES_MENU_ITEM::SEPARATOR);
  EXPECT_EQ(m.items[0].items[2].items[0].command, 2);
  EXPECT_FALSE(res_ParseMenu("POPUP \"x\"\n", "M", &m, &error));
  EXPECT_EQ(error, "POPUP without END");
  // An item outside any POPUP is refused, and so is an END that closes nothing.
  EXPECT_FALSE(res_ParseMenu("ITEM 1 \"x\"\n", "M", &m, &error));
  EXPECT_FALSE(res_ParseMenu("END\n", "M", &m, &error));
}

TEST(ResourceFiles, EveryFileReadsAndNoTemplateRepeatsAnIdOrLeavesItsDialog) {
  namespace fs = std::filesystem;
  int dialogs = 0, menus = 0;
  // Every entry of the folder is parsed, so a file of another kind placed there fails the test.
  for (const fs::directory_entry& e :
       fs::directory_iterator(test::SourceDir() / "resources" / "dialogs")) {
    RES_DIALOG d;
    std::string error;
    ASSERT_TRUE(res_ParseDialog(test::ReadText(e.path()), e.path().stem().string(), &d, &error))
        << e.path() << ": " << error;
    std::set<int> ids;
    for (const RES_CONTROL& c : d.controls) {
      // Negative ids may repeat. The set is new for each file, so two dialogs may share an id.
      if (c.id >= 0) {
        EXPECT_TRUE(ids.insert(c.id).second) << d.name << " repeats " << c.id;
      }
      // A control may touch the right edge: x 90 with w 10 fits a width of 100, w 11 does not.
      EXPECT_LE(c.x + c.w, d.w) << d.name << " " << c.id;
      // A selector's height may reach below the dialog, so only its right edge is checked.
      if (c.kind != PLAT_CTL_SELECTOR) {
        EXPECT_LE(c.y + c.h, d.h) << d.name << " " << c.id;
      }
    }
    ++dialogs;
  }
  for (const fs::directory_entry& e :
       fs::directory_iterator(test::SourceDir() / "resources" / "menus")) {
    RES_MENU m;
    std::string error;
    ASSERT_TRUE(res_ParseMenu(test::ReadText(e.path()), e.path().stem().string(), &m, &error))
        << e.path() << ": " << error;
    ++menus;
  }
  // The counts keep the loops from passing on empty folders. The menu count is exact, so adding a
  // menu file means raising it.
  EXPECT_GE(dialogs, 22);
  EXPECT_EQ(menus, 3);
  EXPECT_TRUE(fs::exists(test::SourceDir() / "resources" / "icons" / "6034.xpm"));
}

}  // namespace
