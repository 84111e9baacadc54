// The definition-file parser: tokenizing rules, the line loop of both drivers, the rejected-line
// warning of the report (the parser shows nothing), scrambled catalogue files, path_SetExtension
// and the value readers.
#include "foundation/asciiparse.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <utility>
#include <string>
#include <vector>

#include "foundation/file.h"
#include "foundation/format.h"
#include "foundation/mem.h"
#include "foundation/scramble.h"
#include "foundation/texttable.h"
#include "platform/headless/headless.h"
#include "tests/support/test_support.h"

namespace {

// The tokens are copied into strings, so the result does not depend on the token record, which
// ends with this function.
std::vector<std::string> Tokens(std::string_view line) {
  ASCII_TOKENS t = ascii_Tokenize(line);
  return std::vector<std::string>(t.token, t.token + t.count);
}

// Records every call of the handler: the tokens (or "<eof>") and the line number.
struct RECORDER {
  std::vector<std::vector<std::string>> lines;
  std::vector<int> numbers;
  // Line numbers start at 1, so -1 matches no line and nothing is rejected unless a test sets it.
  int reject_line = -1;
  int reject_value = 5;
  int eof_value = 0;
  // The handler keeps a pointer to this recorder, so the recorder must stay in place and outlive
  // the parse.
  ASCII_LINE_HANDLER Handler() {
    return [this](const ASCII_TOKENS* t, int n) {
      numbers.push_back(n);
      // Null tokens mark the end call. Its number is recorded as well, so the last entry of
      // numbers is one more than the count of lines read.
      if (!t) {
        lines.push_back({"<eof>"});
        return eof_value;
      }
      lines.push_back(std::vector<std::string>(t->token, t->token + t->count));
      return n == reject_line ? reject_value : 0;
    };
  }
};

class Parse : public ::testing::Test {
 protected:
  void SetUp() override {
    headless_Reset();
    file_UnmountAll();
    const std::vector<TEXT_SOURCE_SECTION> ui = {
        {"Dialog Message",
         {{"BAD_LINE_NUMBER", "Bad line %d: %s", 1}, {"ASCII_PARSE", "Parse Error", 2}}}};
    // The parser takes the wording of its warning from this table; the tests compare with "Bad
    // line %d: %s" filled in.
    text_SetUiTable(table_FromBytes(table_Build(ui)));
  }
  void TearDown() override {
    text_SetUiTable(nullptr);
    file_UnmountAll();
    headless_Reset();
  }
  std::string Path(const std::string& name) { return (dir_ / name).string(); }
  // The texts of the warnings the parses put into report_.
  std::vector<std::string> Warnings() const {
    std::vector<std::string> texts;
    for (const REPORT_WARNING& w : report_.warnings) texts.push_back(w.text);
    return texts;
  }
  test::TempDir dir_;
  // Warnings add up over the parses of one test, so a test that checks a second parse resets the
  // report first. The framework builds a new fixture object for each test.
  REPORT report_;
};

struct TOKEN_CASE {
  const char* line;
  std::vector<std::string> tokens;
};

TEST_F(Parse, TokenizerRules) {
  // Spaces, tabs and commas separate, and a run of them counts as one. A separator or closing
  // quote at the end of the line leaves one empty last token, so "word " gives two tokens. An
  // empty quoted string in the middle disappears, and a line of separators alone gives no tokens.
  const TOKEN_CASE cases[] = {
      {"position 10,20 ,30", {"position", "10", "20", "30"}},
      {"description \"a, b\"", {"description", "a, b", ""}},
      {"name \"Big Hill\"", {"name", "Big Hill", ""}},
      {"1,2,3", {"1", "2", "3"}},
      {"word ", {"word", ""}},
      {"word,", {"word", ""}},
      {"a \"\" b", {"a", "b"}},
      {"a \"\"", {"a", ""}},
      {"x\"y\"z", {"x", "y", "z"}},
      {"\t key\tvalue", {"key", "value"}},
      {"", {}},
      {" \t ", {}},
      {"// comment", {"//", "comment"}},
  };
  for (const TOKEN_CASE& c : cases) EXPECT_EQ(Tokens(c.line), c.tokens) << c.line;
}

TEST_F(Parse, TokenizerKeepsThirtyTokensAndAThousandCharacters) {
  std::string line;
  // Forty words go in; w0 to w29 are kept and the rest are dropped.
  for (int i = 0; i < 40; ++i) line += "w" + std::to_string(i) + " ";
  std::vector<std::string> t = Tokens(line);
  ASSERT_EQ(t.size(), 30u);
  EXPECT_EQ(t[29], "w29");

  // The line has 4 + 1200 = 1204 characters and is cut at 1000, so "key " leaves 996 for the
  // second token.
  std::string long_line = "key " + std::string(1200, 'x');
  t = Tokens(long_line);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[1].size(), 1000u - 4);
  // The length 7 takes in the zero byte and the text behind it; tokenizing stops at the zero, so c
  // and d do not appear.
  EXPECT_EQ(Tokens(std::string_view("a b\0c d", 7)), (std::vector<std::string>{"a", "b"}));
}

TEST_F(Parse, EmptyDiskFileGivesOnlyTheEndCall) {
  test::WriteText(dir_ / "empty.mis", "");
  RECORDER r;
  EXPECT_EQ(ascii_ParseDiskFile(Path("empty.mis").c_str(), r.Handler(), &report_), 0);
  // The end call carries the number after the last line, so a file without lines gives 1.
  EXPECT_EQ(r.numbers, std::vector<int>{1});
  EXPECT_EQ(r.lines[0][0], "<eof>");
}

TEST_F(Parse, CommentAndBlankLinesAreCountedButSkipped) {
  // Five lines are passed over, so the end call has number 6. A single slash at the start, as in
  // "/x", is enough to make a line a comment.
  test::WriteText(dir_ / "c.mis", "// one\n\n   \n/x\n//five");
  RECORDER r;
  EXPECT_EQ(ascii_ParseDiskFile(Path("c.mis").c_str(), r.Handler(), &report_), 0);
  EXPECT_EQ(r.numbers, std::vector<int>{6});
  test::WriteText(dir_ / "c.def", "// one\r\n\r\n  \r\n/x");
  RECORDER p;
  EXPECT_EQ(ascii_ParseFile(Path("c.def").c_str(), p.Handler(), 0, &report_), 0);
  EXPECT_EQ(p.numbers, std::vector<int>{5});
}

// The parser shows nothing: a rejected line is the report's warning, for the caller to show.
TEST_F(Parse, RejectedLineIsOneWarningAndStops) {
  std::string text;
  // The lines end in CR LF because ascii_ParseFile splits at nothing else.
  for (int i = 1; i <= 9; ++i)
    text += (i == 7 ? "bad line seven" : "ok " + std::to_string(i)) + "\r\n";
  test::WriteText(dir_ / "r.def", text);
  RECORDER r;
  r.reject_line = 7;
  // The handler's own value, 5, is returned unchanged. The numbers stop at 7: after a rejection
  // neither the remaining lines nor the end call reach the handler.
  EXPECT_EQ(ascii_ParseFile(Path("r.def").c_str(), r.Handler(), 0, &report_), 5);
  EXPECT_EQ(r.numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(headless_Messages().empty());
  ASSERT_EQ(report_.warnings.size(), 1u);
  const REPORT_WARNING& w = report_.warnings[0];
  EXPECT_EQ(w.text, "Bad line 7: bad line seven\nFile: " + Path("r.def"));
  EXPECT_EQ(w.file, Path("r.def"));
  EXPECT_EQ(w.line, 7);

  // the disk driver behaves the same
  report_ = REPORT{};
  test::WriteText(dir_ / "r.mis", "a\nb\nc d\ne\n");
  RECORDER d;
  d.reject_line = 3;
  // A negative value rejects just as a positive one does; what counts is that it is not 0.
  d.reject_value = -4;
  EXPECT_EQ(ascii_ParseDiskFile(Path("r.mis").c_str(), d.Handler(), &report_), -4);
  EXPECT_EQ(d.numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(headless_Messages().empty());
  EXPECT_EQ(Warnings(), std::vector<std::string>{"Bad line 3: c d\nFile: " + Path("r.mis")});

  // without a report the line is dropped: still nothing is shown
  RECORDER n;
  n.reject_line = 7;
  EXPECT_EQ(ascii_ParseFile(Path("r.def").c_str(), n.Handler(), 0, nullptr), 5);
  EXPECT_TRUE(headless_Messages().empty());
}

// The warning quotes a rejected line by its printable characters (a binary file shows no raw
// bytes), a tab as a space, and cuts a long line after 80 characters.
TEST_F(Parse, TheWarningQuotesPrintableCharactersOfAtMost80) {
  struct CASE {
    std::string line;
    std::string quoted;
  };
  // In the first case the bytes 01, 7f and 9b are dropped while e9 counts as printable. In the
  // second, 102 characters are cut to 80, "x " and 78 z, and "..." is added. Exactly 80 characters
  // are quoted whole, without the dots.
  const CASE cases[] = {
      {std::string("a\x01\x7f\x9b\tb\xe9", 7), "a b\xe9"},
      {"x " + std::string(100, 'z'), "x " + std::string(78, 'z') + "..."},
      {std::string(80, 'q'), std::string(80, 'q')},
  };
  for (const CASE& c : cases) {
    report_ = REPORT{};
    test::WriteText(dir_ / "b.mis", c.line + "\n");
    RECORDER r;
    r.reject_line = 1;
    ascii_ParseDiskFile(Path("b.mis").c_str(), r.Handler(), &report_);
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Bad line 1: " + c.quoted + "\nFile: " +
                                                   Path("b.mis")});
  }
}

TEST_F(Parse, EndCallResultIsReturnedWithoutAMessage) {
  test::WriteText(dir_ / "open.def", "begin");
  RECORDER r;
  // The end call can report an error of its own, such as a block left open. Its value is returned,
  // but no line was rejected, so no warning is made.
  r.eof_value = 9;
  EXPECT_EQ(ascii_ParseFile(Path("open.def").c_str(), r.Handler(), 0, &report_), 9);
  EXPECT_EQ(r.numbers, (std::vector<int>{1, 2}));
  EXPECT_TRUE(report_.warnings.empty());
}

TEST_F(Parse, FileLinesEndAtCrLfOnly) {
  test::WriteText(dir_ / "l.def", "a 1\r\nb\n2\r\n\r\nlast x");
  RECORDER r;
  EXPECT_EQ(ascii_ParseFile(Path("l.def").c_str(), r.Handler(), 0, &report_), 0);
  EXPECT_EQ(r.numbers, (std::vector<int>{1, 2, 4, 5}));
  // A lone LF neither ends the line nor separates tokens here, so it stays inside the token.
  EXPECT_EQ(r.lines[1], (std::vector<std::string>{"b\n2"}));
  EXPECT_EQ(r.lines[2], (std::vector<std::string>{"last", "x"}));
  test::WriteText(dir_ / "m.def", "a\r\nb\r\n");
  RECORDER m;
  ascii_ParseFile(Path("m.def").c_str(), m.Handler(), 0, &report_);
  // The CR LF at the end of the text does not open a further line: two lines, then the end call
  // with 3.
  EXPECT_EQ(m.numbers, (std::vector<int>{1, 2, 3}));
}

TEST_F(Parse, MissingFiles) {
  RECORDER r;
  r.eof_value = 3;
  // ascii_ParseFile treats a missing file like an empty one, so the end call is made and its 3
  // comes back. ascii_ParseDiskFile returns 1 without calling the handler.
  EXPECT_EQ(ascii_ParseFile(Path("none.def").c_str(), r.Handler(), 0, &report_), 3);
  EXPECT_EQ(r.numbers, std::vector<int>{1});
  RECORDER d;
  EXPECT_EQ(ascii_ParseDiskFile(Path("none.mis").c_str(), d.Handler(), &report_), 1);
  EXPECT_TRUE(d.numbers.empty());
  EXPECT_TRUE(report_.warnings.empty());
}

TEST_F(Parse, ScrambledCatalogue) {
  const std::string plain = "begin item\r\nname \"Big Hill\"\r\nend";
  test::WriteFile(
      dir_ / "items.def",
      scramble_MakeFile(std::vector<uint8_t>(plain.begin(), plain.end()), SCRAMBLE_ITEMS_SEED));
  RECORDER r;
  EXPECT_EQ(ascii_ParseFile(Path("items.def").c_str(), r.Handler(), SCRAMBLE_ITEMS_SEED, &report_), 0);
  // Three lines and the end call.
  ASSERT_EQ(r.lines.size(), 4u);
  EXPECT_EQ(r.lines[0], (std::vector<std::string>{"begin", "item"}));
  EXPECT_EQ(r.lines[1], (std::vector<std::string>{"name", "Big Hill", ""}));
  EXPECT_EQ(r.lines[2], (std::vector<std::string>{"end"}));

  // seed 0: the file as it is, header included
  RECORDER z;
  ascii_ParseFile(Path("items.def").c_str(), z.Handler(), 0, &report_);
  ASSERT_FALSE(z.lines.empty());
  // With seed 0 nothing is unscrambled, so the first token begins with the four header bytes.
  EXPECT_EQ(z.lines[0][0].substr(0, 4), std::string("SCR\x01"));

  // a plain file with a seed is read as plain text
  test::WriteText(dir_ / "plain.def", "a b");
  RECORDER p;
  ascii_ParseFile(Path("plain.def").c_str(), p.Handler(), SCRAMBLE_ITEMS_SEED, &report_);
  EXPECT_EQ(p.lines[0], (std::vector<std::string>{"a", "b"}));

  // just the header: an empty text
  test::WriteFile(dir_ / "hdr.def", {'S', 'C', 'R', 1});
  RECORDER h;
  ascii_ParseFile(Path("hdr.def").c_str(), h.Handler(), SCRAMBLE_ITEMS_SEED, &report_);
  EXPECT_EQ(h.numbers, std::vector<int>{1});
}

TEST_F(Parse, FileFromAnArchive) {
  std::vector<PFF_SOURCE_ENTRY> entries = {{"sun.def", {'k', ' ', 'v', '\r', '\n', 'w'}, true}};
  test::WriteFile(dir_ / "a.pff", file_BuildArchive(entries));
  ASSERT_NE(file_Mount(Path("a.pff").c_str()), nullptr);
  RECORDER r;
  // The entry was stored as "sun.def": names in an archive are found whatever their case.
  EXPECT_EQ(ascii_ParseFile("SUN.DEF", r.Handler(), 0, &report_), 0);
  EXPECT_EQ(r.lines[0], (std::vector<std::string>{"k", "v"}));
  EXPECT_EQ(r.lines[1], (std::vector<std::string>{"w"}));
}

TEST_F(Parse, OutOfMemoryGivesTwoAndReleasesNothingTwice) {
  mem_Shutdown();
  // The pool has to be shut down, sized and started again in this order. With 1024 bytes the 2000
  // characters of big.def do not fit, so the parse gives 2 before the handler is called.
  mem_SetPoolSize(1024);
  ASSERT_EQ(mem_Init(), 0);
  test::WriteText(dir_ / "big.def", std::string(2000, 'x'));
  RECORDER r;
  EXPECT_EQ(ascii_ParseFile(Path("big.def").c_str(), r.Handler(), 0, &report_), 2);
  EXPECT_TRUE(r.numbers.empty());
  // the buffer of a successful parse is released
  test::WriteText(dir_ / "small.def", "a");
  EXPECT_EQ(ascii_ParseFile(Path("small.def").c_str(), r.Handler(), 0, &report_), 0);
  EXPECT_EQ(mem_BlockCount(MEM_POOL_MAIN), 1);
  // The small pool is taken down again so that it does not outlast this test.
  mem_Shutdown();
  mem_SetPoolSize(0);
  text_SetUiTable(nullptr);  // its block belonged to the old pool
}

TEST_F(Parse, DiskLinesAreCutAt699Characters) {
  std::string text = "k " + std::string(800, 'y') + "\nnext\r\nlast";
  test::WriteText(dir_ / "long.mis", text);
  RECORDER r;
  EXPECT_EQ(ascii_ParseDiskFile(Path("long.mis").c_str(), r.Handler(), &report_), 0);
  ASSERT_EQ(r.lines.size(), 4u);
  // The first line has 802 characters; of the 699 kept, "k " takes 2 and leaves 697.
  EXPECT_EQ(r.lines[0][1].size(), 697u);
  EXPECT_EQ(r.lines[1], (std::vector<std::string>{"next"}));
  EXPECT_EQ(r.lines[2], (std::vector<std::string>{"last"}));
  EXPECT_EQ(r.numbers, (std::vector<int>{1, 2, 3, 4}));
}

struct EXT_CASE {
  const char* path;
  const char* expected;
};

TEST_F(Parse, SetExtension) {
  // The name is cut at its first dot, not its last: "a.b.c" becomes "a.pcx". A name without a dot
  // gets one.
  const EXT_CASE cases[] = {
      {"desert.trn", "desert.pcx"},
      {"desert", "desert.pcx"},
      {"a.b.c", "a.pcx"},
      {"", ".pcx"},
      {".trn", ".pcx"},
  };
  for (const EXT_CASE& c : cases) {
    char buf[64];
    str_Copy(buf, c.path);
    path_SetExtension(buf, "pcx");
    EXPECT_STREQ(buf, c.expected) << c.path;
  }
  // Eight bytes hold the six letters, the dot and the closing zero, so nothing of "pcx" fits and
  // the result is cut, not written past the end.
  char small[8] = "abcdef";
  path_SetExtension(small, "pcx");
  EXPECT_STREQ(small, "abcdef.");
}

// What is not a text file is refused before the handler is called: nothing blocks on a pipe,
// nothing grows without end on a device, and each refusal names its reason.
TEST_F(Parse, DiskFilesThatAreNotTextAreRefusedWithTheirReason) {
  // Opening a pipe that nobody writes to would normally wait, so this case would hang the test if
  // the file kind were not checked.
  ASSERT_EQ(mkfifo(Path("pipe.mis").c_str(), 0600), 0);
  std::filesystem::create_directory(dir_ / "folder.mis");
  test::WriteFile(dir_ / "nul.mis", std::vector<uint8_t>(64, 0));
  // One character over the limit of 100 passed below, and one file of exactly 100, pin the border:
  // the limit itself is still accepted.
  test::WriteText(dir_ / "big.mis", std::string(101, '/'));
  // The slashes make the whole file one comment line, so it is parsed with the end call as the
  // handler's single call.
  test::WriteText(dir_ / "fits.mis", std::string(100, '/'));
  struct CASE {
    std::string path;
    ASCII_DISK_FAULT_KIND kind;
    int error;
  };
  const CASE cases[] = {
      {"", ASCII_DISK_CANT_OPEN, ENOENT},
      {Path("none.mis"), ASCII_DISK_CANT_OPEN, ENOENT},
      {Path("folder.mis"), ASCII_DISK_NOT_A_FILE, EISDIR},
      {Path("pipe.mis"), ASCII_DISK_NOT_A_FILE, EINVAL},
      {"/dev/zero", ASCII_DISK_NOT_A_FILE, EINVAL},
      {Path("nul.mis"), ASCII_DISK_NOT_TEXT, 0},
      {Path("big.mis"), ASCII_DISK_TOO_LARGE, 0},
      {Path("fits.mis"), ASCII_DISK_PARSED, 0},
  };
  for (const CASE& c : cases) {
    RECORDER r;
    ASCII_DISK_FAULT fault{};
    int result = ascii_ParseDiskFile(c.path.c_str(), r.Handler(), &report_, 100, &fault);
    EXPECT_EQ(fault.kind, c.kind) << c.path;
    // The error is an errno value where the file could not be opened or is of the wrong kind, and
    // 0 where its contents or size are the reason.
    EXPECT_EQ(fault.error, c.error) << c.path;
    EXPECT_EQ(result, c.kind == ASCII_DISK_PARSED ? 0 : 1) << c.path;
    // A refused file must not reach the handler at all, not even with the end call.
    EXPECT_EQ(r.numbers.empty(), c.kind != ASCII_DISK_PARSED) << c.path;
  }
  EXPECT_TRUE(report_.warnings.empty());
}

TEST_F(Parse, DiskLinesEndAtCrLfLfOrCrAlone) {
  test::WriteText(dir_ / "ends.mis", "a 1\rb 2\r\nc 3\nd 4\r\re 5");
  RECORDER r;
  EXPECT_EQ(ascii_ParseDiskFile(Path("ends.mis").c_str(), r.Handler(), &report_), 0);
  const std::vector<std::vector<std::string>> lines = {
      {"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}, {"<eof>"}};
  EXPECT_EQ(r.lines, lines);
  EXPECT_EQ(r.numbers, (std::vector<int>{1, 2, 3, 4, 6, 7}));
}

TEST(Values, NumbersThatFit32Bits) {
  // A number fits if it can be held as signed or unsigned 32 bits, so the range runs from
  // -2147483648 to 4294967295. Text without digits, and null, count as fitting.
  const std::pair<const char*, bool> cases[] = {
      {"4294967295", true},  {"4294967296", false}, {"-2147483648", true},
      {"-2147483649", false}, {"99999999999999999999", false}, {"  +12x", true},
      {"abc", true},         {"", true},
  };
  for (const auto& [text, fits] : cases) EXPECT_EQ(ascii_FitsInt32Bits(text), fits) << text;
  EXPECT_TRUE(ascii_FitsInt32Bits(nullptr));
}

struct NUMBER_CASE {
  const char* text;
  int32_t as_int;
  int32_t as_fixed;
};

TEST(Values, IntegersAndFixedPoint) {
  // Fixed-point values have 16 fraction bits: 1.75 * 65536 = 114688. The integer reader stops at
  // the dot, so the same text gives 1.
  const NUMBER_CASE cases[] = {
      {"42", 42, 42 << 16},
      {"-7", -7, -7 * 65536},
      {"+3x", 3, 3 << 16},
      {" \t\r\v 5", 5, 5 << 16},  // leading white space is skipped
      {"1.75", 1, 114688},
      {"-0.5", 0, -32768},
      {"abc", 0, 0},
      {"", 0, 0},
      {"-", 0, 0},
      {"4294967297", 1, INT32_MAX},  // integers wrap around at 32 bits, reals saturate
      {"-2147483649", 2147483647, INT32_MIN},
      {"99999999999999999999", 1661992959, INT32_MAX},  // 10^20 - 1 modulo 2^32
      {"nan", 0, 0},
  };
  for (const NUMBER_CASE& c : cases) {
    EXPECT_EQ(ascii_ReadInt(c.text), c.as_int) << c.text;
    EXPECT_EQ(ascii_ReadFixed(c.text), c.as_fixed) << c.text;
  }
  EXPECT_EQ(ascii_ReadInt(nullptr), 0);
  EXPECT_EQ(ascii_ReadFixed(nullptr), 0);
  // Bytes keep the low 8 bits: 300 - 256 = 44, and -1 becomes 255.
  EXPECT_EQ(ascii_ReadByte("300"), 44);
  EXPECT_EQ(ascii_ReadByte("-1"), 255);
  EXPECT_EQ(ascii_ReadByte(nullptr), 0);
}

}  // namespace
