// missiontool's catalogue and mission commands run as a user runs them on the sample data:
// items, check, convert and export, with their output files and exit statuses. What each
// command prints or writes is compared with what the same readers and writers give in this
// process on the same data.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/format.h"
#include "foundation/scramble.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "gamedata/sun.h"
#include "mission/mission.h"
#include "mission/testing.h"
#include "missionfiles/export.h"
#include "missionfiles/metaread.h"
#include "missionfiles/metawrite.h"
#include "platform/headless/headless.h"
#include "tests/missiontool/tool_run.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

using tool_run::RUN_RESULT;

constexpr const char* kValley = "missions/valley_patrol.mis";
constexpr const char* kDesert = "missions/desert_5000.mis";

// The text from the second line on: the header line of a metafile holds the time of the save.
std::string AfterFirstLine(const std::string& text) {
  size_t nl = text.find('\n');
  return nl == std::string::npos ? std::string() : text.substr(nl + 1);
}

// The headless message boxes shown so far, one "CAPTION: TEXT" line each, as missiontool
// prints them.
// The export warnings of report as missiontool prints them.
std::string WarningLines(const REPORT& report) {
  std::string all;
  for (const REPORT_WARNING& w : report.warnings)
    all += std::string(text_Get("Dialog Message", "WARNING")) + ": " + w.text + "\n";
  return all;
}

// Loads what missiontool's mission commands load: the UI texts, the catalogue and the sun
// settings of the sample data.
class MissionCommands : public tool_run::SampleData {
 protected:
  void SetUp() override {
    SampleData::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(text_SetUiTable(table_Load(Sample("text.bin").c_str())));
    ASSERT_TRUE(items_LoadDefs("items.def", SCRAMBLE_ITEMS_SEED));
    ASSERT_TRUE(sun_Load(nullptr));
    headless_SetEcho(false);
    headless_ClearMessages();
  }
  void TearDown() override {
    headless_SetEcho(true);
    headless_ClearMessages();
  }

  // The sample mission read in this process as the tool reads it (no terrain).
  std::unique_ptr<MISSION> Read(const std::string& name) {
    std::unique_ptr<MISSION> page = testing_NewRecord();
    EXPECT_TRUE(mission_ReadText(*page, Sample(name).c_str(), METAREAD_SKIP_TERRAIN)) << name;
    return page;
  }
  void WriteMission(const std::string& name, const std::string& text) {
    test::WriteText(work_ / name, text);
  }
};

TEST_F(MissionCommands, ItemsListsTheCatalogue) {
  std::string expected;
  std::span<const ITEM_DEF> defs = items_All();
  ASSERT_GT(defs.size(), 1u);
  for (size_t i = 0; i < defs.size(); ++i)
    expected +=
        fmt_String("%d\t%d\t%d\t0x%04X\t%s\n",
                   {static_cast<int>(i), defs[i].id, defs[i].kind, defs[i].attrib, defs[i].name});
  RUN_RESULT r = Run("items");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.err, "");
}

TEST_F(MissionCommands, CheckAcceptsTheSampleMissions) {
  for (const char* name : {kValley, kDesert}) {
    RUN_RESULT r = Run(std::string("check ") + name);
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    EXPECT_EQ(r.out, "") << name;
  }
}

TEST_F(MissionCommands, CheckListsItemsOfUnknownType) {
  WriteMission("unknown.mis",
               "begin general_information\n  num_items 2\nend\n"
               "begin item 0\n  type_id 1001\n  id 5\nend item\n"
               "begin item 1\n  type_id 9999\n  id 7\nend item\n");
  RUN_RESULT r = Run("check unknown.mis");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "item 1: unknown type 9999 (id 7)\n");
}

TEST_F(MissionCommands, ConvertWritesTheMetafileAsTheWriterDoes) {
  std::unique_ptr<MISSION> page = Read(kValley);
  const std::string expected = metawrite_Format(*page, std::tm{});

  RUN_RESULT r = Run(std::string("convert ") + kValley + " out.mis");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string written = test::ReadText(work_ / "out.mis");
  EXPECT_EQ(written.rfind("// mission metafile, saved on ", 0), 0u) << written.substr(0, 80);
  EXPECT_EQ(AfterFirstLine(written), AfterFirstLine(expected));

  // the converted file converts to itself, and checks clean
  r = Run("convert out.mis again.mis");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(AfterFirstLine(test::ReadText(work_ / "again.mis")), AfterFirstLine(written));
  EXPECT_EQ(Run("check out.mis").status, 0);
}

// OUT may be a pipe: with a program reading from it the text goes in; with none the command
// fails at once and says so, instead of waiting for a reader for good (the alarm in the child
// ends such a wait).
TEST_F(MissionCommands, ConvertIntoAPipeWritesToItsReaderAndRefusesAPipeWithout) {
  const fs::path pipe = work_ / "pipe.mis";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const fs::path err = work_ / "stderr.txt";
  auto run_bounded = [&] {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      alarm(60);
      int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (e < 0 || dup2(e, STDERR_FILENO) < 0) _exit(126);
      execl((test::BinDir() / "missiontool").c_str(), "missiontool", "--data",
            test::SampleDataDir().c_str(), "convert", kValley, pipe.c_str(), nullptr);
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  };
  int status = run_bounded();
  ASSERT_TRUE(WIFEXITED(status)) << "convert waited for a reader (ended by the alarm)";
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(test::ReadText(err),
            "missiontool: cannot write '" + pipe.string() + "': no program is reading from the pipe\n");

  // a reader that is there first (its open does not wait), reading until convert closes
  int fd = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK), 0);
  std::string got;
  std::thread reader([&] {
    pollfd wait{fd, POLLIN, 0};
    if (poll(&wait, 1, 60000) != 1) return;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) got.append(buffer, static_cast<size_t>(n));
  });
  status = run_bounded();
  reader.join();
  close(fd);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::unique_ptr<MISSION> page = Read(kValley);
  EXPECT_EQ(AfterFirstLine(got), AfterFirstLine(metawrite_Format(*page, std::tm{})));
  EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST_F(MissionCommands, ExportWritesTheBinaryMissionAndItsWarnings) {
  std::string last_warnings;
  for (const char* name : {kValley, kDesert}) {
    std::unique_ptr<MISSION> page = Read(name);
    REPORT report;
    const std::string mine = (work_ / "mine.bin").string();
    export_SortItems(*page);
    ASSERT_TRUE(mission_ExportBinary(*page, mine.c_str(), &report));
    const std::string warnings = WarningLines(report);
    last_warnings = warnings;

    RUN_RESULT r = Run(std::string("export ") + name + " out.bin");
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    EXPECT_EQ(test::ReadFile(work_ / "out.bin"), test::ReadFile(mine)) << name;
    EXPECT_EQ(r.err, warnings) << name;
  }
  // the 5,000 items of the desert mission overflow a category
  EXPECT_NE(last_warnings, "");
}

TEST_F(MissionCommands, ABadMissionGivesTheParserMessageAndNoOutput) {
  WriteMission("bad.mis", "begin general_information\n  bogus_key 1\nend\n");
  const std::string message =
      std::string(text_Get("Dialog Message", "ASCII_PARSE")) + ": " +
      fmt_String(text_Get("Dialog Message", "BAD_LINE_NUMBER"), {2, "  bogus_key 1"}) +
      "\nFile: " + (work_ / "bad.mis").string() + "\n";

  RUN_RESULT r = Run("check bad.mis");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, message);  // the check prints the message as its own output

  for (const char* command : {"convert", "export"}) {
    r = Run(std::string(command) + " bad.mis out.file");
    EXPECT_EQ(r.status, 1) << command;
    EXPECT_EQ(r.err, message) << command;
    EXPECT_FALSE(fs::exists(work_ / "out.file")) << command;
  }
}

// A bad line of the data folder's sun settings is printed as the parser's message, and the
// export goes on with the settings read before it.
TEST_F(MissionCommands, ABadSunSettingsLineIsPrintedAndTheExportGoesOn) {
  test::TempDir data;
  for (const char* f : {"text.bin", "wpn.bin", "items.bin", "small.pff", "terrains.pff"})
    fs::copy_file(Sample(f), data / f);
  test::WriteText(data / "sunsets.def", "begin DAWN\r\n id 1\r\nend\r\n glow 2\r\n");
  test::WriteText(work_ / "in.mis", test::ReadText(Sample(kValley)));
  RUN_RESULT r = tool_run::Run("--data '" + data.path.string() + "' export in.mis out.bin",
                               work_.path, work_.path);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.rfind(std::string(text_Get("Dialog Message", "ASCII_PARSE")) + ": " +
                            fmt_String(text_Get("Dialog Message", "BAD_LINE_NUMBER"),
                                       {4, " glow 2"}) +
                            "\nFile: sunsets.def\n",
                        0),
            0u)
      << r.err;
  EXPECT_TRUE(fs::exists(work_ / "out.bin"));
}

// What a file puts into a message is shown as the terminal can show it: a Latin-1 byte of a bad
// line converted under a UTF-8 locale (valid UTF-8, such as a file name, kept), control bytes
// of a name escaped, in every command's messages.
TEST_F(MissionCommands, MessagesShowTheBytesOfFilesEscapedOrConverted) {
  WriteMission("latin.mis", "begin general_information\n  b\xe9gus 1\nend\n");
  WriteMission("caf\xc3\xa9.mis", "begin general_information\n  b\xe9gus 1\nend\n");
  struct CASE {
    std::string words;
    std::string shown;  // a part of stderr
  };
  const CASE cases[] = {
      {"convert latin.mis out.file", "  b\xc3\xa9gus 1"},
      {"export latin.mis out.file", "  b\xc3\xa9gus 1"},
      {"convert caf\xc3\xa9.mis out.file", "caf\xc3\xa9.mis"},
      {"convert 'a\x1b[31m.mis' out.file", "'a\\x1B[31m.mis'"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.words);
    RUN_RESULT r = tool_run::Run("--data '" + test::SampleDataDir().string() + "' " + c.words,
                                 work_.path, work_.path, "LC_ALL=C.UTF-8");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err;
    for (char ch : r.err)
      EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 && ch != '\n') << r.err;
    EXPECT_FALSE(fs::exists(work_ / "out.file"));
  }
}

TEST_F(MissionCommands, MissionsThatCannotBeReadGiveOneReason) {
  struct CASE {
    std::string words;
    std::string err;
  };
  WriteMission("open.mis", "begin item 0\n  type_id 1001\n");
  const CASE cases[] = {
      {"check open.mis", "missiontool: the mission 'open.mis' ends inside an open block\n"},
      {"convert open.mis out.file",
       "missiontool: the mission 'open.mis' ends inside an open block\n"},
      {"export nothing.mis out.file", "missiontool: cannot read the mission 'nothing.mis': No such file or directory\n"},
      {"check nothing.mis", "missiontool: cannot read the mission 'nothing.mis': No such file or directory\n"},
  };
  for (const CASE& c : cases) {
    RUN_RESULT r = Run(c.words);
    EXPECT_EQ(r.status, 1) << c.words;
    EXPECT_EQ(r.err, c.err) << c.words;
    EXPECT_FALSE(fs::exists(work_ / "out.file")) << c.words;
  }
}

TEST_F(MissionCommands, WrongUsageAndAMissingDataFolder) {
  const char* const usage[] = {
      "items extra",   "check",  "check a.mis b.mis", "convert a.mis",
      "convert a b c", "export", "export a.mis",
  };
  for (const char* words : usage) {
    RUN_RESULT r = Run(words);
    EXPECT_EQ(r.status, 2) << words;
    EXPECT_NE(r.err.find("\nusage: missiontool"), std::string::npos) << words << ": " << r.err;
  }
  RUN_RESULT r = tool_run::Run("--data /no/such/folder check x.mis", work_.path, work_.path);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "missiontool: the data folder '/no/such/folder' does not exist\n");
}

// Every command that writes a file saves it through the atomic writer: a link is saved
// through, "-" is standard output, a device that refuses the bytes fails the command with the
// system's reason, and a failed write keeps the previous file.
TEST_F(MissionCommands, EveryWritingCommandSavesThroughTheWriter) {
  const std::string commands[] = {
      std::string("convert ") + kValley + " OUT",
      std::string("export ") + kValley + " OUT",
      std::string("render ") + kValley + " OUT --size 64x64",
      "decode valley_e.pcx OUT",
      "terrain valley OUT --plane color",
      "pff extract small.pff items.def OUT",
  };
  auto with = [](std::string words, const std::string& out) {
    return words.replace(words.find("OUT"), 3, out);
  };
  fs::create_directory(work_ / "real");
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    test::WriteText(work_ / "real" / "file", "previous");
    fs::permissions(work_ / "real" / "file", fs::perms::owner_read | fs::perms::owner_write);
    fs::remove(work_ / "link");
    fs::create_symlink("real/file", work_ / "link");
    RUN_RESULT r = Run(with(command, "link"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(work_ / "link"));
    const std::string saved = test::ReadText(work_ / "real" / "file");
    EXPECT_GT(saved.size(), 8u);
    EXPECT_EQ(fs::status(work_ / "real" / "file").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);

    r = Run(with(command, "-"));
    EXPECT_EQ(r.status, 0) << r.err;
    if (command.rfind("convert", 0) == 0)
      EXPECT_EQ(AfterFirstLine(r.out), AfterFirstLine(saved));
    else
      EXPECT_EQ(r.out, saved);

    r = Run(with(command, "/dev/full"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write '/dev/full': No space left on device"), std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::is_character_file("/dev/full"));

    r = Run(with(command, "missing/out"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write 'missing/out': No such file or directory"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(test::CountSaveTemporaries(work_.path), 0);
  }
}

// Input that is not a mission is refused at once with its reason and exit status 1: nothing
// blocks on a pipe or reads a device without end, nothing is written.
TEST_F(MissionCommands, InputsThatAreNotMissionsAreRefusedWithTheirReason) {
  ASSERT_EQ(mkfifo((work_ / "pipe.mis").c_str(), 0600), 0);
  fs::create_directory(work_ / "folder.mis");
  test::WriteFile(work_ / "nul.mis", std::vector<uint8_t>(4096, 0));
  {
    // a sparse file one byte beyond the largest mission
    std::FILE* f = std::fopen((work_ / "huge.mis").c_str(), "wb");
    ASSERT_TRUE(f);
    ASSERT_EQ(ftruncate(fileno(f), static_cast<off_t>(METAREAD_MAX_FILE_SIZE + 1)), 0);
    std::fclose(f);
  }
  struct CASE {
    const char* input;
    std::string reason;
  };
  const CASE cases[] = {
      {"", "No such file or directory"},
      {"folder.mis", "it is a folder"},
      {"pipe.mis", "it is not a regular file"},
      {"/dev/zero", "it is not a regular file"},
      {"nul.mis", "it holds NUL bytes, so it is not a mission metafile"},
      {"huge.mis", "it holds " + std::to_string(METAREAD_MAX_FILE_SIZE + 1) + " bytes, more than the " +
                       std::to_string(METAREAD_MAX_FILE_SIZE) + " a mission can take"},
  };
  for (const CASE& c : cases) {
    for (const char* command : {"check", "convert", "export", "render"}) {
      std::string words = std::string(command) + " '" + c.input + "'";
      if (std::string(command) != "check") words += " out.file";
      SCOPED_TRACE(words);
      RUN_RESULT r = Run(words);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, std::string("missiontool: cannot read the mission '") + c.input +
                           "': " + c.reason + "\n");
      EXPECT_FALSE(fs::exists(work_ / "out.file"));
    }
  }
  for (const char* input : {"folder.mis", "pipe.mis", "/dev/zero", "nul.mis"}) {
    RUN_RESULT r = Run(std::string("pff list '") + input + "'");
    EXPECT_EQ(r.status, 1) << input;
    EXPECT_EQ(r.err.rfind("missiontool: cannot read the archive", 0), 0u) << input << r.err;
  }
}

// A mission saved with CR-only line ends reads as the same mission.
TEST_F(MissionCommands, CrOnlyLineEndsAreLineEnds) {
  std::string text = test::ReadText(Sample(kValley));
  std::string cr_only;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\n' && i > 0 && text[i - 1] == '\r')) cr_only += text[i] == '\n' ? '\r' : text[i];
  ASSERT_EQ(cr_only.find('\n'), std::string::npos);
  WriteMission("cr.mis", cr_only);
  RUN_RESULT mine = Run(std::string("convert ") + kValley + " a.mis");
  RUN_RESULT r = Run("convert cr.mis b.mis");
  EXPECT_EQ(mine.status, 0) << mine.err;
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(AfterFirstLine(test::ReadText(work_ / "b.mis")),
            AfterFirstLine(test::ReadText(work_ / "a.mis")));
}

// The commands that need the item catalogue fail without one instead of guessing items.
TEST_F(MissionCommands, CommandsNeedingTheCatalogueFailWithoutOne) {
  const fs::path data = work_ / "data";
  fs::create_directory(data);
  fs::copy_file(Sample("text.bin"), data / "text.bin");
  fs::copy_file(Sample(kValley), work_ / "m.mis");
  const std::string reason =
      "missiontool: there is no item catalogue: items.def is missing, empty or unreadable in the "
      "data folder and its archives\n";
  for (const char* items_def : {"", "none", "// only a comment\r\n"}) {
    fs::remove(data / "items.def");
    if (std::string(items_def) != "none") test::WriteText(data / "items.def", items_def);
    for (const char* words : {"items", "check m.mis", "convert m.mis out.file",
                              "export m.mis out.file", "render m.mis out.file"}) {
      SCOPED_TRACE(std::string(words) + " / " + items_def);
      RUN_RESULT r = tool_run::Run("--data data " + std::string(words), work_.path, work_.path);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, reason);
      EXPECT_FALSE(fs::exists(work_ / "out.file"));
    }
  }
}

// A damaged catalogue (a line whose keyword the catalogue does not know, as a garbled or cut
// file has) fails every command that needs it with one line naming the file, its bytes shown as
// the terminal can show them: control bytes escaped, Latin-1 converted under a UTF-8 locale.
TEST_F(MissionCommands, CommandsNeedingTheCatalogueFailOnADamagedOne) {
  const fs::path data = work_ / "data";
  fs::create_directory(data);
  fs::copy_file(Sample("text.bin"), data / "text.bin");
  fs::copy_file(Sample(kValley), work_ / "m.mis");
  struct CASE {
    const char* items_def;
    const char* env;
    const char* reason;
  };
  const CASE cases[] = {
      {"begin\r\n  \x01\xff\x1bjunk 3\r\nend\r\n", "LC_ALL=C.UTF-8",
       "line 2 holds the unknown keyword '\\x01\xc3\xbf\\x1Bjunk'"},
      {"begin\r\n  \xe9t\xe9 1\r\n  \x7f 2\r\n  zz\r\nend\r\n", "LC_ALL=C.UTF-8",
       "line 2 holds the unknown keyword '\xc3\xa9t\xc3\xa9' (and 2 more lines like it)"},
      {"begin\r\n  \x01\xff 3\r\nend\r\n", "LC_ALL=C", "line 2 holds the unknown keyword '\\x01\xff'"},
  };
  for (const CASE& c : cases) {
    test::WriteText(data / "items.def", c.items_def);
    for (const char* words : {"items", "check m.mis", "convert m.mis out.file",
                              "export m.mis out.file", "render m.mis out.file", "lint m.mis",
                              "find m.mis"}) {
      SCOPED_TRACE(std::string(words) + " / " + c.env);
      RUN_RESULT r =
          tool_run::Run("--data data " + std::string(words), work_.path, work_.path, c.env);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, std::string("missiontool: the item catalogue items.def is damaged: ") +
                           c.reason + "\n");
      EXPECT_FALSE(fs::exists(work_ / "out.file"));
    }
  }
}

// A terrain the mission names but the data does not give (terrains.pff gone, or a .trn whose
// images are missing) is an error for the commands that need it: check and render fail with one
// line naming the file, lint reports it as a finding (and its under-water test cannot run).
TEST_F(MissionCommands, ATerrainThatCannotBeReadFailsCheckRenderAndLint) {
  struct CASE {
    const char* what;
    bool archive;           // terrains.pff is there
    const char* loose_trn;  // a loose valley.trn of the data folder (found first), or none
    const char* reason;
  };
  const CASE cases[] = {
      {"terrains.pff gone", false, nullptr,
       "valley.trn is not in the data folder or its archives"},
      {"images gone", true, "color_map gone_c.tga\r\nelev_map gone_e.pcx\r\n",
       "its colour image 'gone_c.tga' is missing or cannot be read"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path data = work_ / "data";
    fs::remove_all(data);
    fs::create_directory(data);
    for (const char* f : {"text.bin", "wpn.bin", "items.bin", "small.pff"})
      fs::copy_file(Sample(f), data / f);
    if (c.archive) fs::copy_file(Sample("terrains.pff"), data / "terrains.pff");
    if (c.loose_trn) test::WriteText(data / "valley.trn", c.loose_trn);
    fs::copy_file(Sample(kValley), work_ / "m.mis", fs::copy_options::overwrite_existing);
    const std::string line =
        "missiontool: the terrain 'valley.trn' of the mission cannot be read: " +
        std::string(c.reason) + "\n";
    for (const char* words : {"check m.mis", "render m.mis out.png"}) {
      SCOPED_TRACE(words);
      RUN_RESULT r = tool_run::Run("--data data " + std::string(words), work_.path, work_.path);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, line);
      EXPECT_FALSE(fs::exists(work_ / "out.png"));
    }
    RUN_RESULT lint = tool_run::Run("--data data lint m.mis", work_.path, work_.path);
    EXPECT_EQ(lint.status, 1);
    EXPECT_NE(lint.out.find("error\tmissing-terrain\tgeneral\tthe terrain the mission names "
                            "could not be read"),
              std::string::npos)
        << lint.out;
  }
}

// A mission that states more items than it holds is refused, saying both counts, and nothing
// is written: the missing items would be invented empty at the origin.
TEST_F(MissionCommands, MissionsStatingMoreItemsThanTheyHoldAreRefused) {
  std::string ten = "begin general_information\n  num_items 100000\nend\n";
  for (int i = 0; i < 10; ++i)
    ten += "begin item " + std::to_string(i) + "\n  type_id 2001\nend item\n";
  WriteMission("stated.mis", ten);
  // a real mission cut at a block boundary: its general information states every item
  const std::string whole = test::ReadText(Sample(kValley));
  const size_t cut = whole.rfind("begin item");
  WriteMission("cut.mis", whole.substr(0, cut));
  const int cut_holds = Read(kValley)->item_count - 1;
  struct CASE {
    const char* file;
    std::string counts;
  };
  const CASE cases[] = {
      {"stated.mis", "states 100000 items but holds 10"},
      {"cut.mis", "states " + std::to_string(cut_holds + 1) + " items but holds " +
                      std::to_string(cut_holds)},
  };
  for (const CASE& c : cases) {
    for (const char* command : {"check", "convert", "export", "render"}) {
      std::string words = std::string(command) + " " + c.file;
      if (std::string(command) != "check") words += " out.file";
      SCOPED_TRACE(words);
      RUN_RESULT r = Run(words);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, std::string("missiontool: the mission '") + c.file + "' " + c.counts + "\n");
      EXPECT_FALSE(fs::exists(work_ / "out.file"));
    }
  }
}

}  // namespace
