// missiontool's foundation commands run as a user runs them: strings, lookup, pff list and
// pff extract, with their output and exit statuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/file.h"
#include "foundation/texttable.h"
#include "tests/missiontool/tool_run.h"
#include "tests/support/test_support.h"

namespace {

using tool_run::RUN_RESULT;

class Commands : public ::testing::Test {
 protected:
  // Lays out one loose table and one archive, so the tests can reach a table both ways through the
  // same data folder.
  void SetUp() override {
    // The dump numbers entries across sections, so "other" becomes entry 2 although it is the
    // first of its own section. The last value of each entry is printed after that number, here 7,
    // 8 and 300.
    const std::vector<TEXT_SOURCE_SECTION> ui = {
        {"dialog message", {{"ok", "OK text", 7}, {"quote", "say \"hi\" 100%", 8}}},
        {"Other", {{"K", "other", 300}}}};
    test::WriteFile(data_ / "text.bin", table_Build(ui));
    const std::vector<TEXT_SOURCE_SECTION> wpn = {{"WPNames", {{"STRWPNAME000", "Alpha", 1}}}};
    std::vector<PFF_SOURCE_ENTRY> entries = {
        {"wpn.bin", table_Build(wpn), false},
        {"Secret.txt", {'p', 'l', 'a', 'i', 'n'}, true},
    };
    test::WriteFile(data_ / "small.pff", file_BuildArchive(entries));
  }

  // Runs missiontool in the folder `cwd` with the words given (already quoted).
  RUN_RESULT Run(const std::string& words, const std::filesystem::path& cwd) {
    return tool_run::Run(words, cwd, work_.path);
  }
  // Starts the tool in work_, which is apart from data_, so the tables of SetUp are found only
  // through --data.
  RUN_RESULT Run(const std::string& words) { return Run(words, work_.path); }
  // Ends in a space so that the command words can follow directly.
  std::string Data() { return "--data '" + data_.path.string() + "' "; }

  test::TempDir data_;
  test::TempDir work_;
};

TEST_F(Commands, StringsPrintsTheDumpLines) {
  RUN_RESULT r = Run(Data() + "strings text.bin");
  EXPECT_EQ(r.status, 0) << r.err;
  // Quotes and the percent sign inside a text are printed as they are, with no escaping.
  EXPECT_EQ(r.out, "0 7 \"OK text\"\n1 8 \"say \"hi\" 100%\"\n2 300 \"other\"\n");
  // a table inside an archive of the data folder
  r = Run(Data() + "strings WPN.BIN");
  // The table is stored as wpn.bin, so names in an archive match in any letter case.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "0 1 \"Alpha\"\n");
  // a file in the folder the tool is started in comes first
  test::WriteFile(work_ / "mine.bin",
                  table_Build(std::vector<TEXT_SOURCE_SECTION>{{"S", {{"k", "mine", 2}}}}));
  r = Run(Data() + "strings mine.bin");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "0 2 \"mine\"\n");
}

TEST_F(Commands, LookupAnswersAsTextGet) {
  // Section and key are stored in lower case, so both must match without regard to case.
  RUN_RESULT r = Run(Data() + "lookup text.bin 'Dialog Message' OK");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "OK text\n");
  // The key "ok" exists only in the other section. A failed lookup still prints the fallback text
  // and exits 0, so a script cannot tell it by the status.
  r = Run(Data() + "lookup text.bin Other ok");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Bad Texttool String\n");
}

TEST_F(Commands, PffListAndExtract) {
  RUN_RESULT r = Run(Data() + "pff list small.pff");
  EXPECT_EQ(r.status, 0) << r.err;
  // Builds the same table as SetUp to learn its size, so the expected listing does not depend on a
  // fixed byte count.
  const std::vector<uint8_t> wpn =
      table_Build(std::vector<TEXT_SOURCE_SECTION>{{"WPNames", {{"STRWPNAME000", "Alpha", 1}}}});
  // Each line holds name, size and the flag given to the archive builder; "plain" is the 5 bytes
  // of Secret.txt.
  EXPECT_EQ(r.out, "wpn.bin\t" + std::to_string(wpn.size()) + "\t0\nSecret.txt\t5\t1\n");
  // The output name is relative to the folder the tool starts in, so the file lands in work_.
  r = Run(Data() + "pff extract small.pff SECRET.TXT out.txt");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(test::ReadText(work_ / "out.txt"), "plain");
  r = Run(Data() + "pff extract small.pff nothing.txt out2.txt");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("missiontool: "), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(work_ / "out2.txt"));
}

TEST_F(Commands, FailuresAndWrongUsage) {
  struct CASE {
    std::string words;
    int status;
  };
  test::WriteFile(data_ / "bad.pff", {20, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0});
  // Status 1 is for well-formed words that fail on their data, status 2 for a wrong number of
  // words or an unknown pff action.
  const CASE cases[] = {
      {Data() + "strings missing.bin", 1},
      {Data() + "strings small.pff", 1},  // not a text table
      {"--data /no/such/folder strings text.bin", 1},
      {Data() + "pff list missing.pff", 1},
      {Data() + "pff list bad.pff", 1},
      {Data() + "strings", 2},
      {Data() + "strings a b", 2},
      {Data() + "lookup text.bin S", 2},
      {Data() + "pff", 2},
      {Data() + "pff list", 2},
      {Data() + "pff show small.pff", 2},
      {Data() + "pff extract small.pff x", 2},
  };
  for (const CASE& c : cases) {
    RUN_RESULT r = Run(c.words);
    EXPECT_EQ(r.status, c.status) << c.words << ": " << r.err;
    // Both kinds of failure must say something on standard error, but only wrong use has to show
    // the usage text.
    EXPECT_FALSE(r.err.empty()) << c.words;
    if (c.status == 2) {
      EXPECT_NE(r.err.find("usage"), std::string::npos) << c.words;
    }
  }
}

TEST_F(Commands, DataDefaultsToTheCurrentFolder) {
  // There is no --data here, so text.bin is found only because the tool starts in data_.
  RUN_RESULT r = Run("lookup text.bin 'dialog message' ok", data_.path);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "OK text\n");
}

}  // namespace
