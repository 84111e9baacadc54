// Start-up: the switches, the text dump, the missing tables, the whole sequence on the sample
// data.
#include "shell/startup.h"

#include <unistd.h>

#include <filesystem>

#include "editors/options.h"
#include "gamedata/image.h"
#include "tests/shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST(Startup, SwitchesAreFoundAnywhereInAnyCase) {
  struct CASE {
    const char* line;
    bool bands, show_all, dump;
  } cases[] = {
      {"", false, false, false},
      {"/16", true, false, false},
      {"/160", true, false, false},
      {"/showall", false, true, false},
      {"x/DumpStringsy", false, false, true},
      {"/SHOWALL/16/DUMPSTRINGS", true, true, true},
      {"/1 6 SHOWALL", false, false, false},
  };
  for (const CASE& c : cases) {
    SHELL_OPTIONS o = shell_ParseSwitches(c.line);
    EXPECT_EQ(o.option_16bit_bands, c.bands) << c.line;
    EXPECT_EQ(o.option_show_all, c.show_all) << c.line;
    EXPECT_EQ(o.option_dump_strings, c.dump) << c.line;
  }
  // Only the first 511 characters are searched.
  EXPECT_TRUE(shell_ParseSwitches(std::string(500, ' ') + "/16").option_16bit_bands);
  EXPECT_FALSE(shell_ParseSwitches(std::string(509, ' ') + "/16").option_16bit_bands);
}

TEST(Startup, CommandLineJoinsTheArguments) {
  char a0[] = "missioned", a1[] = "/16", a2[] = "/showall";
  char* argv[] = {a0, a1, a2, nullptr};
  EXPECT_EQ(shell_CommandLine(3, argv), "/16 /showall");
}

TEST(Startup, DumpWritesOneLinePerEntry) {
  test::TempDir tmp;
  std::vector<TEXT_SOURCE_SECTION> sections = {{"A", {{"K1", "one", 7}, {"K2", "two", 9}}}};
  TEXT_TABLE_PTR t = table_FromBytes(table_Build(sections));
  ASSERT_TRUE(shell_DumpStrings(t.get(), (tmp / "medtext.txt").c_str()));
  EXPECT_EQ(test::ReadText(tmp / "medtext.txt"), "0 7 \"one\"\n1 9 \"two\"\n");
  TEXT_TABLE_PTR empty = table_FromBytes(table_Build({}));
  ASSERT_NE(empty, nullptr);
  ASSERT_TRUE(shell_DumpStrings(empty.get(), (tmp / "empty.txt").c_str()));
  EXPECT_TRUE(fs::exists(tmp / "empty.txt"));
  EXPECT_EQ(fs::file_size(tmp / "empty.txt"), 0u);
  EXPECT_FALSE(shell_DumpStrings(t.get(), (tmp / "no" / "such" / "x.txt").c_str()));
}

struct CWD {
  fs::path old = fs::current_path();
  explicit CWD(const fs::path& p) { fs::current_path(p); }
  ~CWD() { fs::current_path(old); }
};

TEST(Startup, MissingTextTablesEndTheProgramWithAWarning) {
  headless_Reset();
  test::TempDir tmp;
  {
    CWD cwd(tmp.path);
    EXPECT_FALSE(shell_Startup(""));
    ASSERT_EQ(headless_Messages().size(), 1u);
    EXPECT_EQ(headless_Messages()[0].text, "Warning: Unable to load file text.bin");
    EXPECT_FALSE(headless_Messages()[0].has_caption);
    EXPECT_EQ(plat_MainWindow(), nullptr);
  }
  fs::path data = test::SampleDataDir();
  if (!fs::exists(data / "text.bin")) GTEST_SKIP() << "no sample data";
  fs::copy_file(data / "text.bin", tmp / "text.bin");
  headless_Reset();
  {
    CWD cwd(tmp.path);
    EXPECT_FALSE(shell_Startup(""));
    ASSERT_EQ(headless_Messages().size(), 1u);
    EXPECT_EQ(headless_Messages()[0].text, "Warning: Unable to load file qzhvwpn.bin");
    EXPECT_EQ(plat_MainWindow(), nullptr);
  }
}

TEST(Startup, TheWholeSequenceOnTheSampleData) {
  fs::path data = test::SampleDataDir();
  if (!fs::exists(data / "text.bin")) GTEST_SKIP() << "no sample data";
  headless_Reset();
  headless_LoadResources((test::SourceDir() / "resources").string());
  test::TempDir tmp;
  for (const char* f : {"text.bin", "wpn.bin", "items.bin", "small.pff", "terrains.pff"})
    fs::copy_file(data / f, tmp / f);
  CWD cwd(tmp.path);
  ASSERT_TRUE(shell_Startup("/dumpstrings /showall"));
  EXPECT_TRUE(fs::exists(tmp / "medtext.txt"));
  EXPECT_GT(fs::file_size(tmp / "medtext.txt"), 100u);
  EXPECT_TRUE(editors_Options().show_all);
  EXPECT_FALSE(image_Option16BitBands());
  SHELL_WINDOW& w = shell_Window();
  ASSERT_NE(w.main, nullptr);
  EXPECT_EQ(plat_MainWindow(), w.main);
  EXPECT_TRUE(headless_WindowFlags(w.main) & PLAT_WS_MAXIMIZED);
  EXPECT_NE(w.map, nullptr);
  EXPECT_NE(w.item_pane, nullptr);
  EXPECT_NE(w.centre_pane, nullptr);
  EXPECT_EQ(headless_TimerPeriod(w.main, SHELL_BACKUP_TIMER), 600000);
  EXPECT_NE(shell_Menus().main, nullptr);
  EXPECT_NE(shell_Menus().map_popup, nullptr);
  EXPECT_NE(shell_Menus().item_popup, nullptr);
  EXPECT_GT(items_Count(), 1);
  EXPECT_TRUE(shell_Options().app_ready);
  EXPECT_EQ(map_Window(), w.map);
  int cw, ch;
  plat_GetClientSize(w.map, &cw, &ch);
  EXPECT_EQ(map_Image().width, 16 * (cw / 16 + 1));
  EXPECT_EQ(map_Image().height, ch);
  EXPECT_TRUE(headless_Messages().empty());
  // The main loop ends when the main window goes away (an empty page 1 asks nothing).
  headless_PostMessage(w.main, PLAT_MSG_CLOSE);
  EXPECT_EQ(plat_RunMainLoop(), 0);
  EXPECT_EQ(plat_MainWindow(), nullptr);
  EXPECT_TRUE(headless_Messages().empty());
}

}  // namespace
