// missiontool find and lint run as a user runs them: the sample missions check without an
// error, a small mission with known faults gives its lines and exit statuses (--json and
// --warnings-as-errors included), find prints the matches of combined filters, and wrong use
// exits 2.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "tests/missiontool/tool_run.h"

namespace {

using tool_run::RUN_RESULT;

constexpr const char* kValley = "missions/valley_patrol.mis";
constexpr const char* kDesert = "missions/desert_5000.mis";

// Two rangers sharing id 5 and a waypoint list of one marker.
constexpr const char* kFaulty =
    "begin general_information\n"
    "  file_version 2\n"
    "  name \"Faulty\"\n"
    "  terrain valley.trn\n"
    "  num_items 3\n"
    "end general_information\n"
    "begin item 0\n  type_id 3001\n  id 5\n  position 25600 25600 0\n  team 1\nend item\n"
    "begin item 1\n  type_id 3001\n  id 5\n  position 30000 25600 0\n  team 2\nend item\n"
    "begin item 2\n  type_id 6005\n  id 7\n  position 28000 28000 0\n  waypoint_id 3\n"
    "  wpnumber 1\nend item\n";

// std::getline drops the newline and gives no extra empty line after a final one, so "a\nb\n"
// gives two entries and an empty text gives none. The size of the result is therefore the number
// of lines printed.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class CheckCommands : public tool_run::SampleData {
 protected:
  // Each call writes the same file again with the same text, so a test may call this several
  // times. The path comes back unquoted; callers put it in single quotes because Run takes one
  // line of words.
  std::string Faulty() {
    test::WriteText(work_ / "faulty.mis", kFaulty);
    return (work_ / "faulty.mis").string();
  }
};

// The sample missions hold no error; their warnings are people the sample kit scattered into
// water and the large mission's full page.
TEST_F(CheckCommands, SampleMissionsHaveNoError) {
  for (const char* mission : {kValley, kDesert}) {
    RUN_RESULT r = Run(std::string("lint ") + mission);
    EXPECT_EQ(r.status, 0) << mission << "\n" << r.out << r.err;
    for (const std::string& line : Lines(r.out)) {
      // rfind with start position 0 can match only at the beginning, so this is a "starts with"
      // test. The tabs in the prefix fix the severity and kind columns exactly, and any other
      // finding fails the test.
      const bool expected = line.rfind("warning\tunder-water\titem ", 0) == 0 ||
                            line.rfind("warning\tat-capacity\tgeneral\t", 0) == 0;
      EXPECT_TRUE(expected) << mission << ": " << line;
    }
  }
}

TEST_F(CheckCommands, LintPrintsFindingsAndExitsOneOnErrors) {
  RUN_RESULT r = Run("lint '" + Faulty() + "'");
  EXPECT_EQ(r.status, 1);
  // The whole output is compared, so the order counts too: the error comes before the warning. The
  // duplicate is reported once, at the later item, and its text names the earlier one.
  EXPECT_EQ(r.out,
            "error\tduplicate-id\titem 1 (id 5)\tid 5 is also the id of item 0\n"
            "warning\tlone-waypoint\twaypoint 3\tthe list has one waypoint marker only\n");
}

TEST_F(CheckCommands, WarningsCountOnlyWhenAsked) {
  std::string text = kFaulty;
  // The search text runs into the position of item 1, because item 0 has the same id line and
  // would be found first. The 7 characters replaced are the id line with its newline. The ids are
  // then 5, 6 and 7, which leaves only the lone waypoint warning.
  text.replace(text.find("  id 5\n  position 30000"), 7, "  id 6\n");
  test::WriteText(work_ / "warned.mis", text);
  const std::string path = "'" + (work_ / "warned.mis").string() + "'";
  // Both runs read the same file, so only the option can turn status 0 into 1.
  EXPECT_EQ(Run("lint " + path).status, 0);
  EXPECT_EQ(Run("lint " + path + " --warnings-as-errors").status, 1);
}

TEST_F(CheckCommands, LintJsonHoldsTheSameFindings) {
  RUN_RESULT text = Run("lint '" + Faulty() + "'");
  RUN_RESULT json = Run("lint '" + Faulty() + "' --json");
  EXPECT_EQ(json.status, 1);
  nlohmann::json doc = nlohmann::json::parse(json.out);
  EXPECT_EQ(doc["errors"], 1);
  EXPECT_EQ(doc["warnings"], 1);
  // The text form is put together again from the JSON fields, four columns parted by tabs.
  // Comparing it with the text run proves that both forms hold the same findings in the same
  // order.
  std::string rebuilt;
  for (const auto& f : doc["findings"])
    rebuilt += f["severity"].get<std::string>() + "\t" + f["kind"].get<std::string>() + "\t" +
               f["where"].get<std::string>() + "\t" + f["text"].get<std::string>() + "\n";
  EXPECT_EQ(rebuilt, text.out);
}

TEST_F(CheckCommands, WrongUseExitsTwo) {
  // The first element is an explicit std::string because all elements of a braced list in a
  // range-for must have one type. The cases are a missing operand, an unknown option, a missing
  // option value, an id that is not a number and an unknown kind.
  for (const std::string& words : {std::string("lint"), "lint '" + Faulty() + "' --strict",
                                   std::string("find"), "find '" + Faulty() + "' --id",
                                   "find '" + Faulty() + "' --id x",
                                   "find '" + Faulty() + "' --kind tree"}) {
    RUN_RESULT r = Run(words);
    EXPECT_EQ(r.status, 2) << words;
    EXPECT_NE(r.err.find("usage: missiontool"), std::string::npos) << words;
  }
  // A type name or a mission that does not exist is a failure of a well-formed command, so it
  // gives 1 and not 2.
  EXPECT_EQ(Run("find '" + Faulty() + "' --type NO_SUCH_TYPE").status, 1);
  EXPECT_EQ(Run("lint no_such_mission.mis").status, 1);
}

TEST_F(CheckCommands, FindPrintsMatchesOfAllFilters) {
  struct CASE {
    std::string words;
    std::string out;
  };
  // The columns are index, id, type, name, side and the three coordinates. The text filter ignores
  // case and matches the type name or part of a name ("adam" finds Adams). A side may be a word or
  // a number, and a type its name or its number. The waypoint states no team and prints side 0.
  const CASE cases[] = {
      {"--id 5", "0\t5\tRANGER\tAdams\t1\t25600\t25600\t0\n1\t5\tRANGER\tAdams\t2\t30000\t25600\t0\n"},
      {"--text rAnGeR --side red", "1\t5\tRANGER\tAdams\t2\t30000\t25600\t0\n"},
      {"--text adam --kind person --side 1", "0\t5\tRANGER\tAdams\t1\t25600\t25600\t0\n"},
      {"--type WAYPOINT --waypoint 3", "2\t7\tWAYPOINT\t\t0\t28000\t28000\t0\n"},
      {"--type 6005 --kind vehicle", ""},
      {"--hidden", ""},
  };
  for (const CASE& c : cases) {
    RUN_RESULT r = Run("find '" + Faulty() + "' " + c.words);
    // The status is 0 even for the two cases that match nothing; an empty result is not a failure.
    EXPECT_EQ(r.status, 0) << c.words << r.err;
    EXPECT_EQ(r.out, c.out) << c.words;
  }
  RUN_RESULT json = Run("find '" + Faulty() + "' --id 5 --json");
  nlohmann::json list = nlohmann::json::parse(json.out);
  // The size is asserted first, since the checks below read the second element.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1]["index"], 1);
  EXPECT_EQ(list[1]["type"], "RANGER");
  EXPECT_EQ(list[1]["side"], 2);
  EXPECT_EQ(list[1]["x"], 30000);
}

TEST_F(CheckCommands, FindOnTheLargeSampleCombinesFilters) {
  RUN_RESULT all = Run(std::string("find ") + kDesert);
  EXPECT_EQ(Lines(all.out).size(), 5000u);
  // layers are numbered as the windows number them, from 1: the BMP2s are stored on layer 1,
  // shown as layer 2
  const std::pair<const char*, size_t> layers[] = {{"2", 30u}, {"1", 0u}, {"0", 0u}};
  // A layer without matches still exits with 0 and prints nothing, so the BMP2 check below has
  // lines to look at only for layer "2".
  for (const auto& [layer, count] : layers) {
    SCOPED_TRACE(layer);
    RUN_RESULT group = Run(std::string("find ") + kDesert + " --group 16 --layer " + layer);
    EXPECT_EQ(group.status, 0);
    EXPECT_EQ(Lines(group.out).size(), count);
    for (const std::string& line : Lines(group.out))
      EXPECT_NE(line.find("\tBMP2\t"), std::string::npos) << line;
  }
}

}  // namespace
