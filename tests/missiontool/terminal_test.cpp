// missiontool at a terminal and in scripts: --help, --version and wrong use with their exit
// statuses; the tables' Latin-1 texts in the locale's encoding and the words typed converted
// back; --json of strings, items and check.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/texttable.h"
#include "tests/support/test_support.h"
#include "tests/missiontool/tool_run.h"

namespace {

using tool_run::RUN_RESULT;
using json = nlohmann::json;

// Each setting goes to env in front of the tool's own command, so it picks the locale of that one
// run and leaves the test process's locale alone.
constexpr const char* kUtf8 = "LC_ALL=C.UTF-8";
constexpr const char* kC = "LC_ALL=C";

// The table lies in data_ while the tool runs in work_, so a bare text.bin in the words is found
// through --data and not through the current folder.
class Terminal : public ::testing::Test {
 protected:
  // The last e of the text stands in a literal of its own because e is a hex digit: written
  // straight after \xE9 it would be read as part of the escape. The expected outputs below are
  // split for the same reason.
  void SetUp() override {
    // a key and a text with accents, as the tables hold them: Latin-1
    const std::vector<TEXT_SOURCE_SECTION> ui = {{"Caf\xE9",
                                                  {{"CL\xC9",
                                                    "Cr\xE8me br\xFBl\xE9"
                                                    "e",
                                                    4},
                                                   {"PLAIN", "plain", 5}}}};
    test::WriteFile(data_ / "text.bin", table_Build(ui));
  }
  // Only the data path is quoted here; words goes to the shell as it is, so it can hold several
  // arguments and must bring its own quotes.
  RUN_RESULT Run(const std::string& words, const std::string& env = kUtf8) {
    return tool_run::Run("--data '" + data_.path.string() + "' " + words, work_.path, work_.path,
                         env);
  }
  test::TempDir data_;
  test::TempDir work_;
};

TEST_F(Terminal, HelpVersionAndWrongUse) {
  // A null out_has or err_has means that the stream must stay empty, so each case also checks that
  // nothing comes out on the other stream.
  struct CASE {
    const char* words;
    int status;
    const char* out_has;
    const char* err_has;
  } cases[] = {
      {"--help", 0, "usage: missiontool", nullptr},
      {"--version", 0, "missiontool " MD_VERSION "\n", nullptr},
      {"", 2, nullptr, "usage: missiontool"},
      {"nothing", 2, nullptr, "unknown command 'nothing'"},
      {"--help strings", 0, "usage: missiontool", nullptr},
      {"strings", 2, nullptr, "usage: missiontool [--data DIR] strings [--json] FILE"},
  };
  for (const CASE& c : cases) {
    // This is the free function, not the fixture's Run: no --data is put in front, so the empty
    // case really starts the tool with no arguments.
    RUN_RESULT r = tool_run::Run(c.words, work_.path, work_.path);
    EXPECT_EQ(r.status, c.status) << c.words;
    const std::string out_has = c.out_has ? c.out_has : "", err_has = c.err_has ? c.err_has : "";
    EXPECT_EQ(r.out.empty(), out_has.empty()) << c.words << r.out;
    // Searching for an empty string succeeds at position 0, so for a null expectation only the
    // emptiness check above decides.
    EXPECT_NE(r.out.find(out_has), std::string::npos) << c.words << r.out;
    EXPECT_EQ(r.err.empty(), err_has.empty()) << c.words << r.err;
    EXPECT_NE(r.err.find(err_has), std::string::npos) << c.words << r.err;
  }
}

TEST_F(Terminal, TextsInTheLocalesEncodingBothWays) {
  // UTF-8 terminal: shown as UTF-8, and the key typed in UTF-8 is found
  RUN_RESULT r = Run("strings text.bin");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "0 4 \"Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
            "e\"\n1 5 \"plain\"\n");
  // C3 89 is the UTF-8 form of the table's C9. The key is typed with a small cl, so the lookup
  // must also match CL whatever the case of these letters.
  r = Run("lookup text.bin 'Caf\xC3\xA9' 'cl\xC3\x89'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
            "e\n");
  // C locale: the bytes as the table holds them, both ways
  r = Run("strings text.bin", kC);
  EXPECT_EQ(r.out,
            "0 4 \"Cr\xE8me br\xFBl\xE9"
            "e\"\n1 5 \"plain\"\n");
  r = Run("lookup text.bin 'Caf\xE9' 'CL\xC9'", kC);
  EXPECT_EQ(r.out,
            "Cr\xE8me br\xFBl\xE9"
            "e\n");
}

TEST_F(Terminal, StringsAsJson) {
  RUN_RESULT r = Run("strings text.bin --json", kC);  // JSON is UTF-8 whatever the locale
  ASSERT_EQ(r.status, 0) << r.err;
  json j = json::parse(r.out);
  // The parsed values are compared, so spacing and the order of an object's members do not matter.
  EXPECT_EQ(j, json::parse(R"([{"index":0,"number":4,"text":"Crème brûlée"},
                               {"index":1,"number":5,"text":"plain"}])"));
  // With the option alone there is no FILE, which counts as wrong use.
  EXPECT_EQ(Run("strings --json").status, 2);
}

class TerminalSample : public tool_run::SampleData {};

TEST_F(TerminalSample, ItemsAndCheckAsJson) {
  RUN_RESULT plain = Run("items");
  RUN_RESULT r = Run("items --json");
  ASSERT_EQ(r.status, 0) << r.err;
  json items = json::parse(r.out);
  ASSERT_TRUE(items.is_array());
  // one record per line of the plain listing, with the same fields
  std::vector<std::string> lines;
  // Text after the last newline is dropped, so "a\nb\n" gives two lines and no empty third one.
  for (size_t at = 0, end; (end = plain.out.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(plain.out.substr(at, end - at));
  // This has to stop the test on a mismatch, since the loop indexes lines by the number of items.
  ASSERT_EQ(items.size(), lines.size());
  for (size_t i = 0; i < items.size(); ++i) {
    const json& e = items[i];
    char attrib[16];
    // The plain listing pads to at least four hex digits: 10 becomes 0x000A.
    std::snprintf(attrib, sizeof attrib, "0x%04X", e["attrib"].get<int>());
    EXPECT_EQ(lines[i], std::to_string(e["index"].get<int>()) + "\t" +
                            std::to_string(e["id"].get<int>()) + "\t" +
                            std::to_string(e["kind"].get<int>()) + "\t" + attrib + "\t" +
                            e["name"].get<std::string>());
  }

  test::WriteText(work_ / "unknown.mis",
                  std::string("begin general_information\n  num_items 1\nend\n"
                              "begin item 0\n  type_id 9999\n  id 7\nend item\n"));
  // The mission is accepted, yet its one item has a type that the tool reports as unknown, and
  // that alone makes the status 1, apart from the 2 of wrong use.
  r = Run("check unknown.mis --json");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(json::parse(r.out), json::parse(R"({"mission":"unknown.mis","accepted":true,
      "messages":[],"unknown_items":[{"item":0,"type":9999,"id":7}]})"));
  // Here the mission itself is refused; the test fixes the number of messages, not their wording.
  test::WriteText(work_ / "bad.mis", std::string("begin general_information\n  nonsense\n"));
  r = Run("check bad.mis --json");
  EXPECT_EQ(r.status, 1);
  json bad = json::parse(r.out);
  EXPECT_FALSE(bad["accepted"].get<bool>());
  EXPECT_EQ(bad["messages"].size(), 1u) << r.out;
}

}  // namespace
