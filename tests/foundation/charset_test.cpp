// Texts between the tables' Latin-1 and a terminal's encoding: UTF-8 by hand, Latin-1 and the C
// locale unchanged, other codesets through iconv with a replacement, never cut.
#include "foundation/charset.h"

#include <gtest/gtest.h>

namespace {

TEST(Charset, CodesetNamesGiveTheirKind) {
  struct CASE {
    const char* codeset;
    int kind;
  } cases[] = {
      {nullptr, CHARSET_LATIN1},      {"", CHARSET_LATIN1},      {"ANSI_X3.4-1968", CHARSET_LATIN1},
      {"ISO-8859-1", CHARSET_LATIN1}, {"utf8", CHARSET_UTF8},    {"UTF-8", CHARSET_UTF8},
      {"ISO-8859-15", CHARSET_OTHER}, {"KOI8-R", CHARSET_OTHER},
  };
  for (const CASE& c : cases) EXPECT_EQ(charset_ForCodeset(c.codeset).kind, c.kind) << c.codeset;
}

TEST(Charset, TableTextsAsEachTerminalShowsThem) {
  const std::string latin1 = "Caf\xE9 \xA4 na\xEFve \xFF!";
  struct CASE {
    const char* codeset;
    std::string shown;
  } cases[] = {
      {"ANSI_X3.4-1968", latin1},  // the C locale: unchanged
      {"ISO-8859-1", latin1},
      {"UTF-8", "Caf\xC3\xA9 \xC2\xA4 na\xC3\xAFve \xC3\xBF!"},
      // Latin-9 has e-acute and i-diaeresis at the same places; its 0xA4 is the euro sign, so
      // the currency sign has no place and is replaced
      {"ISO-8859-15", "Caf\xE9 ? na\xEFve \xFF!"},
      {"KOI8-R", "Caf? ? na?ve ?!"},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(charset_FromLatin1(charset_ForCodeset(c.codeset), latin1), c.shown) << c.codeset;
  }
}

TEST(Charset, CommandLineTextsMadeLatin1) {
  CHARSET utf8 = charset_ForCodeset("UTF-8");
  EXPECT_EQ(charset_ToLatin1(utf8, "Caf\xC3\xA9"), "Caf\xE9");
  // beyond Latin-1: one replacement per character, the rest kept
  EXPECT_EQ(charset_ToLatin1(utf8,
                             "a\xE2\x82\xAC"
                             "b\xF0\x9F\x98\x80"
                             "c"),
            "a?b?c");
  // a byte that is no UTF-8 (typed in Latin-1 already) stays as it is
  EXPECT_EQ(charset_ToLatin1(utf8, "Caf\xE9"), "Caf\xE9");
  EXPECT_EQ(charset_ToLatin1(utf8, "\xC3"), "\xC3");  // a sequence cut short
  EXPECT_EQ(charset_ToLatin1(charset_ForCodeset("C"), "Caf\xE9"), "Caf\xE9");
  EXPECT_EQ(charset_ToLatin1(charset_ForCodeset("ISO-8859-15"), "Caf\xE9 \xA4"), "Caf\xE9 EUR");
}

}  // namespace
