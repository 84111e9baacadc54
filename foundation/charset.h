// charset.h -- texts between the tables' Latin-1 and the encoding of a terminal's locale: what
// the command-line tool prints and what it is given. A text is never cut: a character the other
// side cannot show becomes a replacement.
#pragma once

#include <string>
#include <string_view>

// ==== encodings ====

enum CHARSET_KIND : int {
  CHARSET_LATIN1 = 0,  // Latin-1 or the C locale's ASCII: bytes pass unchanged
  CHARSET_UTF8 = 1,
  CHARSET_OTHER = 2,  // any other codeset, converted through iconv
};

constexpr char CHARSET_REPLACEMENT = '?';  // in Latin-1 and encodings without U+FFFD

struct CHARSET {
  int kind = CHARSET_LATIN1;
  std::string codeset;  // the name nl_langinfo gave, for CHARSET_OTHER
};

// The charset of a codeset name as nl_langinfo(CODESET) gives it; none or "" is the C locale.
CHARSET charset_ForCodeset(const char* codeset);
// The charset of the current LC_CTYPE locale (the caller has run setlocale(LC_CTYPE, "")).
CHARSET charset_OfLocale();

// ==== conversions ====

// A Latin-1 text in charset cs. A character cs cannot show becomes CHARSET_REPLACEMENT (UTF-8
// shows every one).
std::string charset_FromLatin1(const CHARSET& cs, std::string_view latin1);
// A text in charset cs made Latin-1. A character beyond Latin-1 becomes CHARSET_REPLACEMENT
// (or its transliteration); bytes not valid in cs are kept as they are (they may be Latin-1
// already).
std::string charset_ToLatin1(const CHARSET& cs, std::string_view text);
