// Start-up: the switches, the text dump, the missing tables, the whole sequence on the sample
// data.
#include "shell/startup.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editors/options.h"
#include "foundation/format.h"
#include "foundation/texttable.h"
#include "gamedata/image.h"
#include "gamedata/sun.h"
#include "tests/shell/shell_fixture.h"
#include "mission/testing.h"

namespace {

namespace fs = std::filesystem;

// The switches are searched as plain substrings, each on its own. So "/160" turns on the bands
// through its first three characters, and "x/DumpStringsy" counts despite the letters around it,
// while "/1 6 SHOWALL" holds no complete switch, as the slash belongs to the word.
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
  // With 509 spaces the switch takes positions 510 to 512, so its last character falls outside the
  // 511 searched. With 500 spaces it ends at 503 and is found.
  EXPECT_FALSE(shell_ParseSwitches(std::string(509, ' ') + "/16").option_16bit_bands);
}

// Each case gives the words after the program name and the data folder from the environment. That
// folder counts only when no --data is given, and of several --data options the last one wins.
TEST(Startup, ArgumentsSortIntoOptionsSwitchesAndPages) {
  struct CASE {
    std::vector<const char*> words;
    const char* env;
    int run;
    // The switches are expected in their original order, joined by one space, ready for
    // shell_ParseSwitches.
    std::string data, page1, page2, switches;
  } cases[] = {
      {{}, nullptr, SHELL_RUN_EDITOR, "", "", "", ""},
      {{"--help"}, nullptr, SHELL_RUN_HELP, "", "", "", ""},
      {{"--version"}, nullptr, SHELL_RUN_VERSION, "", "", "", ""},
      {{"a.mis", "sub/b.MIS"}, nullptr, SHELL_RUN_EDITOR, "", "a.mis", "sub/b.MIS", ""},
      {{"--data", "game", "a.mis"}, "env", SHELL_RUN_EDITOR, "game", "a.mis", "", ""},
      {{"a.mis"}, "env", SHELL_RUN_EDITOR, "env", "a.mis", "", ""},
      // a switch is a word starting with '/' unless it names a mission
      {{"/16", "/home/u/16/x.mis", "/showall"},
       nullptr,
       SHELL_RUN_EDITOR,
       "",
       "/home/u/16/x.mis",
       "",
       "/16 /showall"},
      {{"--data"}, nullptr, SHELL_RUN_USAGE, "", "", "", ""},
      {{"-x"}, nullptr, SHELL_RUN_USAGE, "", "", "", ""},
      {{"a.mis", "--help"}, nullptr, SHELL_RUN_HELP, "", "", "", ""},
      {{"-h"}, nullptr, SHELL_RUN_HELP, "", "", "", ""},
      {{"--data=game", "a.mis"}, "env", SHELL_RUN_EDITOR, "game", "a.mis", "", ""},
      {{"a.mis", "--data", "game", "b.mis"}, nullptr, SHELL_RUN_EDITOR, "game", "a.mis", "b.mis",
       ""},
      {{"--data", "a", "--data=b"}, nullptr, SHELL_RUN_EDITOR, "b", "", "", ""},
      // "--" ends the options: a mission whose name starts with '-'
      {{"--", "-odd.mis", "--data"}, nullptr, SHELL_RUN_EDITOR, "", "-odd.mis", "--data", ""},
      {{"--data="}, "env", SHELL_RUN_USAGE, "", "", "", ""},
      {{"--version=1"}, nullptr, SHELL_RUN_USAGE, "", "", "", ""},
      {{"-"}, nullptr, SHELL_RUN_USAGE, "", "", "", ""},
      {{"a.mis", "b.mis", "c.mis"}, nullptr, SHELL_RUN_USAGE, "", "", "", ""},
  };
  for (const CASE& c : cases) {
    // The first element is the program's name, which the parser passes over. No null pointer
    // closes this array, unlike the one main gets, so the parser has to stop by the count.
    std::vector<char*> argv{const_cast<char*>("missioned")};
    for (const char* w : c.words) argv.push_back(const_cast<char*>(w));
    SHELL_ARGS a = shell_ParseArgs(static_cast<int>(argv.size()), argv.data(), c.env);
    std::string what = c.words.empty() ? "(none)" : c.words[0];
    EXPECT_EQ(a.run, c.run) << what;
    // For help, version and usage only the kind of run is compared; the empty strings in those
    // rows are not checked. The row with "--data=" and "env" thus says nothing about the folder.
    if (c.run != SHELL_RUN_EDITOR) continue;
    EXPECT_EQ(a.data_dir, c.data) << what;
    EXPECT_EQ(a.pages[0], c.page1) << what;
    EXPECT_EQ(a.pages[1], c.page2) << what;
    EXPECT_EQ(a.switches, c.switches) << what;
  }
}

// Entering the data folder changes the current folder, which would make a relative page name point
// to the wrong place. The names are therefore made absolute against the start folder, while names
// that are absolute already stay as they are.
TEST(Startup, PagesAreFoundFromTheStartFolderOnceTheDataFolderIsCurrent) {
  test::TempDir start, data;
  test::InDir in_start(start.path);
  SHELL_ARGS a;
  a.data_dir = data.path.string();
  a.pages[0] = "m/a.mis";
  a.pages[1] = "/abs/b.mis";
  a.page_count = 2;
  std::string error;
  EXPECT_TRUE(shell_EnterDataFolder(a, &error)) << error;
  // The canonical form is compared because the path of the temporary folder may run through a
  // symbolic link.
  EXPECT_EQ(fs::current_path(), fs::canonical(data.path));
  EXPECT_EQ(a.pages[0], (fs::absolute(start.path) / "m" / "a.mis").lexically_normal().string());
  EXPECT_EQ(a.pages[1], "/abs/b.mis");
  // This folder was never created, so entering it fails, and the error text has to name it.
  a.data_dir = (start / "missing").string();
  EXPECT_FALSE(shell_EnterDataFolder(a, &error));
  EXPECT_NE(error.find("missing"), std::string::npos);
}

// Opens one complete mission and one without its closing "end". The second is still loaded and
// keeps its path, so a file cut short brings a warning and no refusal.
TEST(Startup, PageArgumentsOpenIntoPage1And2AsFileOpenDoes) {
  fixture::Shell();
  test::TempDir tmp;
  const std::string one = (tmp / "one.mis").string(), two = (tmp / "two.mis").string();
  test::WriteText(one, "begin general_information\n  num_items 0\nend\n");
  test::WriteText(two, "begin general_information\n  num_items 0\n");  // cut short
  SHELL_ARGS a;
  a.pages[0] = one;
  a.pages[1] = two;
  a.page_count = 2;
  shell_OpenPageArgs(a);
  EXPECT_EQ(std::string(testing_Page(0)->info.file_path), one);
  EXPECT_EQ(std::string(testing_Page(1)->info.file_path), two);
  // Both pages are filled, yet the first one is current afterwards, and the title shows its path.
  EXPECT_EQ(mission_CurrentPageIndex(), 0);
  EXPECT_EQ(headless_WindowText(plat_MainWindow()), "Sample Mission Editor 1.93a - " + one);
  // File Open's warning about the cut-short file
  ASSERT_EQ(headless_Messages().size(), 1u);
  // The single message names the second file, so the complete one was opened without any.
  EXPECT_NE(headless_Messages()[0].text.find("two.mis"), std::string::npos);
}

TEST(Startup, HelpAndVersionToStdoutUsageToStderr) {
  test::TempDir tmp;
  struct CASE {
    // The code is the exit status of the program; -1 means that there is nothing to answer and the
    // editor should run.
    int run, code;
    bool on_out;
  } cases[] = {{SHELL_RUN_HELP, 0, true},
               {SHELL_RUN_VERSION, 0, true},
               {SHELL_RUN_USAGE, 2, false},
               {SHELL_RUN_EDITOR, -1, false}};
  for (const CASE& c : cases) {
    // Opening with "w+" empties the file, so the output of the case before does not count in this
    // one.
    std::FILE* out = std::fopen((tmp / "out").c_str(), "w+");
    std::FILE* err = std::fopen((tmp / "err").c_str(), "w+");
    SHELL_ARGS a;
    a.run = c.run;
    // Set in every case, so the help and version rows also show that a leftover error text does
    // not reach stderr.
    a.error = "what went wrong";
    EXPECT_EQ(shell_AnswerArgs(a, out, err), c.code);
    // Closing flushes the buffered output; reading the files earlier could find them empty.
    std::fclose(out);
    std::fclose(err);
    std::string o = test::ReadText(tmp / "out"), e = test::ReadText(tmp / "err");
    if (c.run == SHELL_RUN_EDITOR) {
      EXPECT_EQ(o + e, "");
      continue;
    }
    // Exactly one of the two streams may hold text. For usage, on_out is false, so stdout has to
    // be empty and stderr filled.
    EXPECT_EQ(o.empty(), !c.on_out) << c.run;
    EXPECT_EQ(e.empty(), c.on_out) << c.run;
  }
}

// A line holds the entry's index from 0, its number and its quoted text; section and key names are
// left out. The entry K1 with "one" and 7 becomes 0 7 "one".
TEST(Startup, DumpWritesOneLinePerEntry) {
  test::TempDir tmp;
  std::vector<TEXT_SOURCE_SECTION> sections = {{"A", {{"K1", "one", 7}, {"K2", "two", 9}}}};
  TEXT_TABLE_PTR t = table_FromBytes(table_Build(sections));
  ASSERT_TRUE(shell_DumpStrings(t.get(), (tmp / "medtext.txt").c_str()));
  EXPECT_EQ(test::ReadText(tmp / "medtext.txt"), "0 7 \"one\"\n1 9 \"two\"\n");
  // A table without entries is still a valid table, and its dump is an existing file of zero
  // bytes, not a failure.
  TEXT_TABLE_PTR empty = table_FromBytes(table_Build({}));
  ASSERT_NE(empty, nullptr);
  ASSERT_TRUE(shell_DumpStrings(empty.get(), (tmp / "empty.txt").c_str()));
  EXPECT_TRUE(fs::exists(tmp / "empty.txt"));
  EXPECT_EQ(fs::file_size(tmp / "empty.txt"), 0u);
  // The dump does not create folders, so a path through missing ones returns false.
  EXPECT_FALSE(shell_DumpStrings(t.get(), (tmp / "no" / "such" / "x.txt").c_str()));
}

TEST(Startup, MissingTextTablesEndTheProgramWithAWarning) {
  headless_Reset();
  test::TempDir tmp;
  {
    // Start-up looks for its files in the current folder, and this one is empty. The scope ends
    // before the second half copies a file into it.
    test::InDir cwd(tmp.path);
    EXPECT_FALSE(shell_Startup(""));
    ASSERT_EQ(headless_Messages().size(), 1u);
    EXPECT_EQ(headless_Messages()[0].text, "Warning: Unable to load file text.bin");
    EXPECT_FALSE(headless_Messages()[0].has_caption);
    // Start-up gives up before it creates the main window.
    EXPECT_EQ(plat_MainWindow(), nullptr);
  }
  fs::path data = test::SampleDataDir();
  // Skips only the second half; the checks above need no sample data and have already run.
  if (!fs::exists(data / "text.bin")) GTEST_SKIP() << "no sample data";
  fs::copy_file(data / "text.bin", tmp / "text.bin");
  // Clears the message of the first half, so that the count of one below covers this start alone.
  headless_Reset();
  {
    test::InDir cwd(tmp.path);
    EXPECT_FALSE(shell_Startup(""));
    ASSERT_EQ(headless_Messages().size(), 1u);
    EXPECT_EQ(headless_Messages()[0].text, "Warning: Unable to load file qzhvwpn.bin");
    EXPECT_EQ(plat_MainWindow(), nullptr);
  }
}

// A fresh headless backend with the resources, and the sample game files copied into folder.
void FreshWithSampleData(const fs::path& folder) {
  // The folder must not hold these files yet, because copy_file throws when its target exists.
  headless_Reset();
  headless_LoadResources((test::SourceDir() / "resources").string());
  for (const char* f : {"text.bin", "wpn.bin", "items.bin", "small.pff", "terrains.pff"})
    fs::copy_file(test::SampleDataDir() / f, folder / f);
}

// What a reader of the start-up's data files reports is shown in a box each: an unknown keyword
// of the item catalogue in the catalogue's own box without owner, a bad line of the sun settings
// in the parser's error box owned by the main window. What was read before stays.
TEST(Startup, TheDataFilesWarningsShowABoxEach) {
  if (!fs::exists(test::SampleDataDir() / "text.bin")) GTEST_SKIP() << "no sample data";
  struct CASE {
    const char* file;
    const char* text;
    bool owned;  // by the main window; otherwise without owner
    // For an owned box this is a key into the "Dialog Message" section of the text table;
    // otherwise it is the caption itself.
    std::string caption;
    // For an owned box only the faulty line, which is put into the parser's message; otherwise the
    // whole text.
    std::string message;
    int flags_mask, flags;
    std::function<int()> count;  // what was read
    int read;
  };
  // Each text holds one entry that can be read. The unknown word in the first leaves its entry
  // valid, and in the second DAWN is complete before DUSK fails, so both counts are 1.
  const CASE cases[] = {
      {"items.def", "begin A\r\n wheels 4\r\n id 100003\r\nend\r\n", false,
       "Unrecognized Token in ITEMS.DEF.  Notify Tools Programmer", "wheels", PLAT_MB_BUTTONS,
       PLAT_MB_OK, items_Count, 1},
      {"sunsets.def", "begin DAWN\r\n id 1\r\nend\r\nbegin DUSK\r\n glow 2\r\n", true,
       "ASCII_PARSE", " glow 2", PLAT_MB_ICONS, PLAT_MB_ICONERROR, sun_Count, 1},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.file);
    test::TempDir tmp;
    FreshWithSampleData(tmp.path);
    // Only one of the two definition files exists in each round, so the one message can be tied to
    // it.
    test::WriteText(tmp / c.file, c.text);
    test::InDir cwd(tmp.path);
    // A warning from a data file does not stop start-up, unlike a missing text table.
    ASSERT_TRUE(shell_Startup(""));
    ASSERT_EQ(headless_Messages().size(), 1u);
    const HEADLESS_MESSAGE& m = headless_Messages()[0];
    EXPECT_EQ(m.owner, c.owned ? shell_Window().main : nullptr);
    if (c.owned) {  // the parser's box: its caption and its text of the line, from the table
      EXPECT_EQ(m.caption, text_Get("Dialog Message", c.caption.c_str()));
      // The faulty line is the fifth: three lines for DAWN, then "begin DUSK", then " glow 2". Its
      // leading blank is kept in the message.
      EXPECT_EQ(m.text, fmt_String(text_Get("Dialog Message", "BAD_LINE_NUMBER"),
                                   {5, c.message}) +
                            "\nFile: " + c.file);
    } else {
      EXPECT_EQ(m.caption, c.caption);
      EXPECT_EQ(m.text, c.message);
    }
    // The flags combine several groups of bits, so each case masks out the group it is about: the
    // buttons for the catalogue, the icon for the parser.
    EXPECT_EQ(m.flags & c.flags_mask, c.flags);
    EXPECT_EQ(c.count(), c.read);
    // Takes the window down before the next round starts the shell again.
    plat_DestroyWindow(shell_Window().main);
  }
}

TEST(Startup, TheWholeSequenceOnTheSampleData) {
  if (!fs::exists(test::SampleDataDir() / "text.bin")) GTEST_SKIP() << "no sample data";
  test::TempDir tmp;
  FreshWithSampleData(tmp.path);
  test::InDir cwd(tmp.path);
  ASSERT_TRUE(shell_Startup("/dumpstrings /showall"));
  EXPECT_TRUE(fs::exists(tmp / "medtext.txt"));
  EXPECT_GT(fs::file_size(tmp / "medtext.txt"), 100u);
  EXPECT_TRUE(editors_Options().show_all);
  // The bands switch was not on the command line, so its option has to stay off.
  EXPECT_FALSE(image_Option16BitBands());
  SHELL_WINDOW& w = shell_Window();
  ASSERT_NE(w.main, nullptr);
  EXPECT_EQ(plat_MainWindow(), w.main);
  EXPECT_TRUE(headless_WindowFlags(w.main) & PLAT_WS_MAXIMIZED);
  EXPECT_NE(w.map, nullptr);
  EXPECT_NE(w.item_pane, nullptr);
  EXPECT_NE(w.centre_pane, nullptr);
  // The period is in milliseconds: 600000 is ten minutes.
  EXPECT_EQ(headless_TimerPeriod(w.main, SHELL_BACKUP_TIMER), 600000);
  EXPECT_NE(shell_Menus().main, nullptr);
  EXPECT_NE(shell_Menus().map_popup, nullptr);
  EXPECT_NE(shell_Menus().item_popup, nullptr);
  EXPECT_GT(items_Count(), 1);
  EXPECT_TRUE(shell_Options().app_ready);
  // the window system's own texts come from the table, else in English
  EXPECT_STREQ(plat_Text("PLAT_PATH_TOO_LONG", "?"), "The path is too long.");
  EXPECT_STREQ(plat_Text("PLAT_NO_SUCH_TEXT", "English"), "English");
  EXPECT_EQ(map_Window(), w.map);
  int cw, ch;
  plat_GetClientSize(w.map, &cw, &ch);
  // The width is the next multiple of 16 above the client width, even when that is a multiple
  // already: 1004 gives 1008 and 1024 gives 1040. The height is taken as it is.
  EXPECT_EQ(map_Image().width, 16 * (cw / 16 + 1));
  EXPECT_EQ(map_Image().height, ch);
  // Neither items.def nor sunsets.def was copied here, so their absence passes without a message.
  EXPECT_TRUE(headless_Messages().empty());
  // The main loop ends when the main window goes away (an empty page 1 asks nothing).
  headless_PostMessage(w.main, PLAT_MSG_CLOSE);
  // The close message is already queued, so the loop handles it, the main window goes away and the
  // loop returns 0 instead of waiting for input.
  EXPECT_EQ(plat_RunMainLoop(), 0);
  EXPECT_EQ(plat_MainWindow(), nullptr);
  EXPECT_TRUE(headless_Messages().empty());
}

}  // namespace
