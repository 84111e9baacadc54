// The one command-line parser: the conventions of each kind of word, the reasons of wrong use,
// and the usage and help made from the option table.
#include "foundation/cmdline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The table is chosen to cover the parser's cases. "data" and "dump" share their first letter, so
// --d is ambiguous while --da is not. "size" is the one entry with a short letter and with the
// last flag set, which makes the usage print it without brackets. The two entries without a value
// name take no value.
constexpr CMDLINE_OPTION kOptions[] = {
    {"data", 0, "DIR", "the data folder"},
    {"json", 0, nullptr, "one JSON document"},
    {"size", 's', "WxH", "the size", true},
    {"dump", 0, nullptr, "dump it"},
};
constexpr const char* kNotes[] = {"FILE may be '-'."};
constexpr CMDLINE_SYNTAX kSyntax = {"prog",    "cmd",   "[--data DIR]",
                                    "FILE...", nullptr, "Sums.",
                                    kOptions,  kNotes,  "  0  done\n  2  wrong usage"};

// The parse as one line: "operands | name=value ..." or "error: REASON" or "help".
std::string Parse(const CMDLINE_SYNTAX& syntax, const std::vector<std::string>& words) {
  CMDLINE_PARSED p = cmdline_Parse(syntax, words);
  // An error drops the operands and options collected so far, so a failing case compares the
  // reason alone.
  if (p.result == CMDLINE_ERROR) return "error: " + p.error;
  // The first operand gets a leading blank only after "help". No words at all therefore give " |",
  // and "-h" gives "help | help=", because help is also recorded among the given options.
  std::string line = p.result == CMDLINE_HELP ? "help" : "";
  for (const std::string& w : p.operands) line += (line.empty() ? "" : " ") + w;
  line += " |";
  // Options print in the order they were given, repeats included, so a case can tell "data=x
  // data=y" from the reverse.
  for (const auto& [name, value] : p.given) line += " " + name + "=" + value;
  return line;
}

// No row fails for want of --size, though the table flags it: the parse does not enforce that
// flag, and a caller has to check with cmdline_Has. Wrong words win over help, as -hq shows: h is
// accepted, then q makes the whole parse an error.
TEST(Cmdline, EachKindOfWord) {
  struct CASE {
    std::vector<std::string> words;
    const char* parsed;
  } cases[] = {
      {{}, " |"},
      {{"a", "--json", "b"}, "a b | json="},  // options before, between or after the operands
      {{"--data=x", "a"}, "a | data=x"},
      {{"--data", "x", "a"}, "a | data=x"},
      {{"a", "--data", "x", "--data=y"}, "a | data=x data=y"},
      {{"-s3x4", "-s", "5x6"}, " | size=3x4 size=5x6"},
      {{"--js"}, " | json="},                   // an unambiguous abbreviation
      {{"--", "--json", "-s"}, "--json -s |"},  // "--" ends the options
      {{"-", "a"}, "- a |"},                    // "-" is an operand
      {{"--data="}, " | data="},                // an empty value is the caller's matter
      {{"-h"}, "help | help="},
      {{"a", "--help", "--json"}, "help a | help= json="},
      {{"--json=1"}, "error: --json takes no value"},
      {{"--data"}, "error: --data needs a value (DIR)"},
      {{"a", "-s"}, "error: --size needs a value (WxH)"},
      {{"--bogus=3"}, "error: unknown option '--bogus'"},
      {{"-q"}, "error: unknown option '-q'"},
      {{"-hq"}, "error: unknown option '-q'"},
      {{"--da", "x"}, " | data=x"},
      {{"--d", "x"}, "error: option '--d' is ambiguous: --data --dump"},
  };
  for (const CASE& c : cases) {
    // The words are joined just to name the failing case in the message.
    std::string words;
    for (const std::string& w : c.words) words += w + " ";
    EXPECT_EQ(Parse(kSyntax, c.words), c.parsed) << words;
  }
}

TEST(Cmdline, AProgramLineStopsAtItsCommandWord) {
  CMDLINE_SYNTAX top = kSyntax;
  top.stop_at_operand = true;
  // "d" is taken as the value of --data, so "lint" is the first operand. From there on each word
  // is passed through unread, which keeps --json for the command's own parse.
  EXPECT_EQ(Parse(top, {"--data", "d", "lint", "--json", "x"}), "lint --json x | data=d");
  // An option unknown to this table is no error once the command word has been met.
  EXPECT_EQ(Parse(top, {"lint", "--bogus"}), "lint --bogus |");
  // each parse starts afresh: the same words give the same answer
  EXPECT_EQ(Parse(kSyntax, {"b", "--json", "a"}), "b a | json=");
  EXPECT_EQ(Parse(kSyntax, {"b", "--json", "a"}), "b a | json=");
}

TEST(Cmdline, ValuesTheLastUseWins) {
  CMDLINE_PARSED p = cmdline_Parse(kSyntax, std::vector<std::string>{"--data=a", "--data", "b"});
  EXPECT_TRUE(cmdline_Has(p, "data"));
  EXPECT_FALSE(cmdline_Has(p, "json"));
  // Both uses stay in p.given; the lookup picks the later one.
  EXPECT_EQ(cmdline_Value(p, "data"), "b");
  // The third argument is returned for an option that was not given.
  EXPECT_EQ(cmdline_Value(p, "size", "1x1"), "1x1");
}

TEST(Cmdline, UsageAndHelpFromTheTable) {
  // --data is printed once, in the program's part before "cmd", and is not repeated among the
  // command's options.
  EXPECT_EQ(cmdline_Usage(kSyntax),
            "usage: prog [--data DIR] cmd [--json] --size WxH [--dump] FILE...\n");
  CMDLINE_SYNTAX also = kSyntax;
  // The extra form gets its own line, indented by the seven characters of "usage: " so that both
  // program names line up.
  also.also = "--help | --version";
  EXPECT_EQ(cmdline_Usage(also),
            "usage: prog [--data DIR] cmd [--json] --size WxH [--dump] FILE...\n"
            "       prog --help | --version\n");
  // The -h line comes from the help maker, since kOptions has no such entry. The order is fixed:
  // usage, summary, options, notes, exit status.
  EXPECT_EQ(cmdline_Help(kSyntax),
            "usage: prog [--data DIR] cmd [--json] --size WxH [--dump] FILE...\n"
            "Sums.\n"
            "\n"
            "options:\n"
            "      --data DIR            the data folder\n"
            "      --json                one JSON document\n"
            "  -s, --size WxH            the size\n"
            "      --dump                dump it\n"
            "  -h, --help                print this help and exit\n"
            "\n"
            "FILE may be '-'.\n"
            "\n"
            "exit status:\n"
            "  0  done\n"
            "  2  wrong usage\n");
}

TEST(Cmdline, LongOptionHelpWrapsAtABlankUnderItsColumn) {
  constexpr CMDLINE_OPTION kLong[] = {
      {"kind", 0, "K",
       "vehicle, decoration, person, marker, building, object, effect or a number"}};
  CMDLINE_SYNTAX syntax = kSyntax;
  syntax.options = kLong;
  const std::string help = cmdline_Help(syntax);
  // The help text starts at column 28. Up to "building," it is 46 characters long, which ends the
  // line at 74; " object," would take it to 82, so the break falls before that word.
  EXPECT_NE(help.find("      --kind K              vehicle, decoration, person, marker, building,\n"
                      "                            object, effect or a number\n"),
            std::string::npos)
      << help;
}

}  // namespace
