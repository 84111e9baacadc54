// format.h -- the one checked printf-style formatter and the one truncating string copy. Texts
// from string tables are used as formats only through fmt_Format / fmt_String.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// ==== arguments ====

// One formatter argument; built implicitly from the usual scalar and string types. A
// conversion that does not match the argument's kind converts it sensibly (numbers between
// integer and floating point, %s of a number prints the number) and never reads memory the
// argument does not own.
struct FMT_ARG {
  enum KIND : int { FMT_INT, FMT_UINT, FMT_DOUBLE, FMT_STRING };
  KIND kind;
  int64_t i = 0;
  uint64_t u = 0;
  double d = 0.0;
  std::string_view s;

  FMT_ARG(int v) : kind(FMT_INT), i(v) {}
  FMT_ARG(long v) : kind(FMT_INT), i(v) {}
  FMT_ARG(long long v) : kind(FMT_INT), i(v) {}
  FMT_ARG(unsigned v) : kind(FMT_UINT), u(v) {}
  FMT_ARG(unsigned long v) : kind(FMT_UINT), u(v) {}
  FMT_ARG(unsigned long long v) : kind(FMT_UINT), u(v) {}
  FMT_ARG(double v) : kind(FMT_DOUBLE), d(v) {}
  // A null pointer is treated as the empty text.
  FMT_ARG(const char* v) : kind(FMT_STRING), s(v ? std::string_view(v) : std::string_view()) {}
  FMT_ARG(std::string_view v) : kind(FMT_STRING), s(v) {}
  FMT_ARG(const std::string& v) : kind(FMT_STRING), s(v) {}
};

// ==== formatting ====

// Formats like printf (%d %i %u %x %X %c %s %f %g %e %%, flags - + space # 0, width,
// precision, * for either, l / ll / h / hh accepted and ignored) into out. Always terminates
// when out is not empty and truncates to fit; returns the length written (without the NUL).
// A conversion without an argument gives an empty field; %n and unknown conversions write
// nothing.
int fmt_Format(std::span<char> out, std::string_view format, std::initializer_list<FMT_ARG> args);

// As fmt_Format, but returns the whole result as a string (no truncation).
std::string fmt_String(std::string_view format, std::initializer_list<FMT_ARG> args);

// Numbers are printed in the C locale's form (a point before the fraction, no grouping)
// whatever locale the program runs in: the window library sets the user's locale.

// ==== reading numbers ====

// The leading decimal real of text as strtod reads it in the C locale (leading blanks, a sign,
// digits with a point before the fraction, an exponent, inf and nan), whatever locale the
// program runs in; 0 when text is none or starts with no number. *end, when given, is set after
// the last character read (text itself when nothing was read).
double fmt_ReadReal(const char* text, const char** end = nullptr);

// ==== fixed-size strings ====

// Copies src into dst, truncated to dst.size() - 1 characters and always terminated (an empty
// dst is left alone). Stops at a NUL inside src.
void str_Copy(std::span<char> dst, std::string_view src);

// ==== names and strings ====

// Wildcards: * any run (also empty), + a run of one or more, ? one character, # one digit,
// @ one letter A-Z/a-z; other characters match ignoring case. False when either is none.
bool name_Match(const char* name, const char* pattern);
// Same length and equal letters ignoring case; false when either is none.
bool str_EqualNoCase(const char* a, const char* b);
void str_ToLower(char* text);  // A-Z to a-z in place; none is ignored
// Cuts the path at its last backslash (removing it and the rest); without one it becomes "".
void path_StripFileName(char* path);
