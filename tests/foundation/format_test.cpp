// The checked formatter and the truncating copy: printf results, truncation, and the defined
// results of conversions that do not match their arguments; name wildcards and the string and
// path helpers.
#include "foundation/format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks text formatting, bounded copying, wildcard matching and the small string and path
// helpers, mostly through tables of input and expected result. The formatting tables call
// fmt_String while they are being built, and the loop afterwards only compares the stored results.
// The buffer tests use very small arrays, so truncation, the terminating zero and the returned
// count can be checked exactly. Null pointers and empty buffers are passed on purpose where the
// helpers have a defined answer for them.
struct FORMAT_CASE {
  // Only a label for the failure message; some rows hold a description here, and the format really
  // used is in the call.
  const char* format;
  std::string expected;
  std::string got;
};

TEST(Format, MatchingConversionsPrintAsPrintf) {
  // A star takes its width or precision from the argument list ahead of the value: {4, 4, 2, 1.25}
  // prints 4 in width 4, then 1.25 with two decimals.
  const FORMAT_CASE cases[] = {
      {"%d|%i|%u", "-5|7|4000000000", fmt_String("%d|%i|%u", {-5, 7, 4000000000u})},
      {"%x %X %#x", "ff FF 0x1f", fmt_String("%x %X %#x", {255, 255, 31})},
      {"%x of -1", "ffffffff", fmt_String("%x", {-1})},
      {"%05d|%-4d|%+d", "00042|7   |+3", fmt_String("%05d|%-4d|%+d", {42, 7, 3})},
      {"%0.3i", "007", fmt_String("%0.3i", {7})},
      {"STRNAME%0.3i", "STRNAME012", fmt_String("STRNAME%0.3i", {12})},
      {"%c%c", "ok", fmt_String("%c%c", {'o', 'k'})},
      {"%s=%5s|%-5s|%.2s", "a=   bc|de   |xy",
       fmt_String("%s=%5s|%-5s|%.2s", {"a", "bc", "de", "xyz"})},
      {"%f %.1f %e %g", "1.500000 2.5 1.000000e+02 0.25",
       fmt_String("%f %.1f %e %g", {1.5, 2.5, 100.0, 0.25})},
      {"%ld %hd %lu", "9 8 7", fmt_String("%ld %hd %lu", {9L, 8, 7UL})},
      {"100%%", "100%", fmt_String("100%%", {})},
      {"%5%", "a%b", fmt_String("a%5%b", {1})},
      {"%*d|%.*f", "   4|1.25", fmt_String("%*d|%.*f", {4, 4, 2, 1.25})},
      {"%i of string_view", "x", fmt_String("%s", {std::string_view("x")})},
  };
  for (const FORMAT_CASE& c : cases) EXPECT_EQ(c.got, c.expected) << c.format;
}

TEST(Format, MismatchedConversionsGiveDefinedResults) {
  // The argument's own type decides how it is converted: "34abc" gives its leading number 34, and
  // 3.9 is cut to 3. A conversion with no argument left prints nothing, even %d. The clamped width
  // yields 4095 characters, 4094 spaces and the digit.
  const FORMAT_CASE cases[] = {
      {"%s of an int", "12", fmt_String("%s", {12})},
      {"%s of a double", "2.5", fmt_String("%s", {2.5})},
      {"%d of a string", "34", fmt_String("%d", {"34abc"})},
      {"%d of a word", "0", fmt_String("%d", {"abc"})},
      {"%d of a double", "3", fmt_String("%d", {3.9})},
      {"%f of an int", "2.000000", fmt_String("%f", {2})},
      {"%c of a string", "h", fmt_String("%c", {"hi"})},
      {"%s of a null pointer", "[]", fmt_String("[%s]", {static_cast<const char*>(nullptr)})},
      {"more conversions than arguments", "7 [] []", fmt_String("%d [%s] [%d]", {7})},
      {"%n writes nothing", "ab", fmt_String("a%nb", {1})},
      {"%n uses up its argument", "a2", fmt_String("a%n%d", {1, 2})},
      {"unknown conversion", "ab", fmt_String("a%yb", {1})},
      {"percent at the end", "a", fmt_String("a%", {1})},
      {"%p writes nothing", "[]", fmt_String("[%p]", {5})},
      {"%c of zero", "[]", fmt_String("[%c]", {0})},
      {"huge width is clamped", std::string(4094, ' ') + "1", fmt_String("%99999d", {1})},
  };
  for (const FORMAT_CASE& c : cases) EXPECT_EQ(c.got, c.expected) << c.format;
}

TEST(Format, FormatTruncatesAndAlwaysTerminates) {
  char buf[6];
  // Filled with a visible character so that a missing terminating zero would show.
  std::memset(buf, 'X', sizeof buf);
  // Returns the characters actually stored, 5 in a 6-byte buffer, and not the full length as
  // snprintf would.
  EXPECT_EQ(fmt_Format(buf, "line %d of %s", {7, "text"}), 5);
  EXPECT_STREQ(buf, "line ");
  EXPECT_EQ(fmt_Format(buf, "%d", {42}), 2);
  EXPECT_STREQ(buf, "42");
  char one[1] = {'X'};
  EXPECT_EQ(fmt_Format(one, "abc", {}), 0);
  EXPECT_EQ(one[0], '\0');
  // With no room even for the zero, nothing is written and the count is 0.
  EXPECT_EQ(fmt_Format(std::span<char>(), "abc", {}), 0);
}

TEST(Format, FormatStopsAtANulInTheFormat) {
  // The explicit length 5 carries the zero and "cd" into the call; a plain literal would already
  // end at the zero.
  EXPECT_EQ(fmt_String(std::string_view("ab\0cd", 5), {}), "ab");
}

TEST(StrCopy, TruncatesAndTerminates) {
  char buf[4];
  str_Copy(buf, "abcdef");
  EXPECT_STREQ(buf, "abc");
  str_Copy(buf, "x");
  EXPECT_STREQ(buf, "x");
  // An embedded zero ends the copy, although the view is three characters long.
  str_Copy(buf, std::string_view("a\0b", 3));
  EXPECT_STREQ(buf, "a");
  str_Copy(buf, "");
  EXPECT_STREQ(buf, "");
  str_Copy(std::span<char>(), "abc");  // nothing to write into: no effect
}

struct MATCH_CASE {
  const char* name;
  const char* pattern;
  bool expected;
};

// As the rows show, # takes a digit, @ a letter, ? one character, + at least one and * any number
// including none. The pattern must cover the whole name, and case is ignored.
TEST(NameMatch, Wildcards) {
  const MATCH_CASE cases[] = {
      {"MAP12", "map##", true},
      {"map1a", "map##", false},
      {"x", "+", true},
      {"", "+", false},
      {"", "*", true},
      {"abc", "a*c", true},
      {"a1", "@#", true},
      {"1a", "@#", false},
      {"alps.trn", "*.trn", true},
      {"Alps.TRN", "*.trn", true},
      {"alps.trnx", "*.trn", false},
      {"ac", "a+c", false},
      {"abbc", "a+c", true},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"abc", "ab", false},
      {"ab", "abc", false},
      {"", "", true},
      {"a", "", false},
      {"abc", "***", true},
      {"x.y.z", "*.*.*", true},
      {"aXbXc", "*x*x*", true},
      {"desert.trn", "d*t.trn", true},
  };
  for (const MATCH_CASE& c : cases) {
    EXPECT_EQ(name_Match(c.name, c.pattern), c.expected) << c.name << " ~ " << c.pattern;
  }
  EXPECT_FALSE(name_Match(nullptr, "*"));
  EXPECT_FALSE(name_Match("a", nullptr));
  // many stars against a long name: answered without backtracking blow-up
  EXPECT_FALSE(name_Match(std::string(200, 'a').c_str(), "*a*a*a*a*a*a*a*a*a*a*a*a*b"));
}

TEST(StringHelpers, CompareLowerStrip) {
  EXPECT_TRUE(str_EqualNoCase("Dialog Message", "DIALOG message"));
  EXPECT_FALSE(str_EqualNoCase("abc", "abcd"));
  EXPECT_FALSE(str_EqualNoCase("abc", nullptr));
  // Null equals nothing, not even another null, whereas two empty strings are equal.
  EXPECT_FALSE(str_EqualNoCase(nullptr, nullptr));
  EXPECT_TRUE(str_EqualNoCase("", ""));
  // An array because the change is made in place; the byte 0xC4, a capital letter in Latin-1, must
  // stay as it is.
  char text[] = "MiXeD 1\xC4";
  str_ToLower(text);
  EXPECT_STREQ(text, "mixed 1\xC4");
  str_ToLower(nullptr);
  char a[] = "maps\\*.trn";
  // Cuts at the last backslash and drops it too, so "a\b\c" becomes "a\b"; without a backslash the
  // whole text goes.
  path_StripFileName(a);
  EXPECT_STREQ(a, "maps");
  char b[] = "*.trn";
  path_StripFileName(b);
  EXPECT_STREQ(b, "");
  char c[] = "a\\b\\c";
  path_StripFileName(c);
  EXPECT_STREQ(c, "a\\b");
}

}  // namespace
