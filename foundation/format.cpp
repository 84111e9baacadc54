// format.cpp -- the checked formatter. Each conversion is parsed here and handed to the C
// library with an argument of exactly the type its conversion expects, so a format text from a
// string table can never make the library read an argument that is not there. The library
// works in the C locale for the time of each call (uselocale, per thread), so the user's
// locale, which the window library sets, never turns a decimal point into a comma.
#include "foundation/format.h"

#include <locale.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kMaxField = 4095;  // widths and precisions are clamped to this

// The C locale, made once and kept to the end of the process.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// The C locale for the calling thread while it lives; the thread's own locale after.
struct C_NUMBERS_SCOPE {
  C_NUMBERS_SCOPE() : previous(CLocale() ? uselocale(CLocale()) : static_cast<locale_t>(nullptr)) {}
  ~C_NUMBERS_SCOPE() {
    if (previous) uselocale(previous);
  }
  C_NUMBERS_SCOPE(const C_NUMBERS_SCOPE&) = delete;
  C_NUMBERS_SCOPE& operator=(const C_NUMBERS_SCOPE&) = delete;
  locale_t previous;
};

// One parsed conversion, filled by FormatTo. In width and precision, -1 means not given, which
// differs from an explicit 0: "%.0f" drops the decimals while "%f" keeps the library's default
// six.
struct CONVERSION {
  std::string flags;
  int width = -1;
  int precision = -1;
  bool long_long = false;
  char conversion = 0;
};

int64_t ArgToInt(const FMT_ARG& a) {
  switch (a.kind) {
    case FMT_ARG::FMT_INT: return a.i;
    case FMT_ARG::FMT_UINT: return static_cast<int64_t>(a.u);
    case FMT_ARG::FMT_DOUBLE:
      // Casting a NaN or an out-of-range double to an integer is undefined, so NaN gives 0 and
      // values from 9.2e18 up, just below 2^63, are pinned to the limits.
      if (std::isnan(a.d)) return 0;
      if (a.d >= 9.2e18) return INT64_MAX;
      if (a.d <= -9.2e18) return INT64_MIN;
      return static_cast<int64_t>(a.d);
    case FMT_ARG::FMT_STRING: {
      // the leading decimal number of the text, as atoi reads it
      std::string t(a.s.substr(0, 64));
      return std::strtoll(t.c_str(), nullptr, 10);
    }
  }
  return 0;
}

double ArgToDouble(const FMT_ARG& a) {
  switch (a.kind) {
    case FMT_ARG::FMT_INT: return static_cast<double>(a.i);
    case FMT_ARG::FMT_UINT: return static_cast<double>(a.u);
    case FMT_ARG::FMT_DOUBLE: return a.d;
    case FMT_ARG::FMT_STRING: {
      std::string t(a.s.substr(0, 64));
      return fmt_ReadReal(t.c_str());
    }
  }
  return 0.0;
}

// The unsigned value a %u / %x of the argument prints: a negative 32-bit value wraps as the
// C library would wrap an int.
uint64_t ArgToUnsigned(const FMT_ARG& a, bool long_long) {
  if (a.kind == FMT_ARG::FMT_UINT) return a.u;
  int64_t v = ArgToInt(a);
  // With int -1, plain %u gives 4294967295 because the value is cut to 32 bits; %llu skips this
  // branch and gives 18446744073709551615.
  if (!long_long && v >= INT32_MIN && v <= INT32_MAX) return static_cast<uint32_t>(v);
  return static_cast<uint64_t>(v);
}

// Rebuilds a conversion from its parsed parts, with the length chosen by the caller to match the
// argument type. Flags "-", width 8, precision 3, "ll" and 'd' give "%-8.3lld".
std::string ConversionText(const CONVERSION& s, const char* length, char conversion) {
  std::string t = "%" + s.flags;
  if (s.width >= 0) t += std::to_string(s.width);
  if (s.precision >= 0) t += "." + std::to_string(s.precision);
  t += length;
  t += conversion;
  return t;
}

// T must be exactly the type conversion_text names, since snprintf cannot check it; Convert casts
// each argument to ensure this.
template <typename T>
void Append(std::string& out, const std::string& conversion_text, T value) {
  char small[256];
  int n = std::snprintf(small, sizeof small, conversion_text.c_str(), value);
  if (n < 0) return;
  // snprintf returns the length it needed without the NUL, so at most 255 characters fit here.
  // Longer results, such as a field of width 300, are printed again into a buffer of the exact
  // size.
  if (n < static_cast<int>(sizeof small)) {
    out.append(small, static_cast<size_t>(n));
    return;
  }
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), conversion_text.c_str(), value);
  out.append(big.data(), static_cast<size_t>(n));
}

// Pads and cuts by hand because the view may lack a terminator. Precision cuts before width pads,
// so "%5.2s" of "abc" gives three spaces and "ab". Padding is spaces even with the 0 flag.
void AppendString(std::string& out, const CONVERSION& s, std::string_view text) {
  size_t len = text.size();
  size_t nul = text.find('\0');
  if (nul != std::string_view::npos) len = nul;
  if (s.precision >= 0) len = std::min(len, static_cast<size_t>(s.precision));
  size_t pad = s.width > static_cast<int>(len) ? static_cast<size_t>(s.width) - len : 0;
  bool left = s.flags.find('-') != std::string::npos;
  if (!left) out.append(pad, ' ');
  out.append(text.data(), len);
  if (left) out.append(pad, ' ');
}

void Convert(std::string& out, CONVERSION& s, const FMT_ARG* arg) {
  char c = s.conversion;
  if (!arg) return;  // a missing argument gives an empty field
  switch (c) {
    case 'd':
    case 'i':
      if (arg->kind == FMT_ARG::FMT_UINT) {
        // An unsigned argument keeps its full range under %d: values above INT64_MAX print as
        // positive numbers instead of turning negative.
        Append(out, ConversionText(s, "ll", 'u'), static_cast<unsigned long long>(arg->u));
      } else {
        Append(out, ConversionText(s, "ll", 'd'), static_cast<long long>(ArgToInt(*arg)));
      }
      return;
    case 'u':
    case 'x':
    case 'X':
    case 'o':
      // The length is "ll" whatever the format text said, because the value passed is 64 bits
      // wide; the parsed length only decides how ArgToUnsigned wraps negatives.
      Append(out, ConversionText(s, "ll", c),
             static_cast<unsigned long long>(ArgToUnsigned(*arg, s.long_long)));
      return;
    case 'c': {
      int ch = 0;
      if (arg->kind == FMT_ARG::FMT_STRING) {
        ch = arg->s.empty() ? 0 : static_cast<unsigned char>(arg->s[0]);
      } else {
        ch = static_cast<unsigned char>(ArgToInt(*arg));
      }
      if (ch == 0) return;  // a NUL would end the text early
      // Precision does not apply to %c; left in place, "%.0c" would make AppendString cut the
      // character away.
      s.precision = -1;
      AppendString(out, s, std::string_view(reinterpret_cast<const char*>(&ch), 1));
      return;
    }
    case 's':
      switch (arg->kind) {
        case FMT_ARG::FMT_STRING: AppendString(out, s, arg->s); return;
        case FMT_ARG::FMT_INT: AppendString(out, s, std::to_string(arg->i)); return;
        case FMT_ARG::FMT_UINT: AppendString(out, s, std::to_string(arg->u)); return;
        case FMT_ARG::FMT_DOUBLE: {
          char t[64];
          std::snprintf(t, sizeof t, "%g", arg->d);
          AppendString(out, s, t);
          return;
        }
      }
      return;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A': Append(out, ConversionText(s, "", c), ArgToDouble(*arg)); return;
    default: return;
  }
}

// Reads a width or precision: digits, or '*' taking the next argument.
int ReadNumber(std::string_view f, size_t& pos, std::initializer_list<FMT_ARG> args,
               size_t& next_arg, bool& negative_star) {
  negative_star = false;
  if (pos < f.size() && f[pos] == '*') {
    ++pos;
    int64_t v = 0;
    if (next_arg < args.size()) v = ArgToInt(args.begin()[next_arg]);
    ++next_arg;
    if (v < 0) {
      negative_star = true;
      v = -v;
    }
    return static_cast<int>(std::min<int64_t>(v, kMaxField));
  }
  int v = 0;
  bool any = false;
  while (pos < f.size() && f[pos] >= '0' && f[pos] <= '9') {
    // Clamping at each digit keeps the sum from overflowing however long the number is: "99999"
    // goes 9, 99, 999, 4095, 4095, and all its digits are still consumed.
    v = std::min(v * 10 + (f[pos] - '0'), kMaxField);
    ++pos;
    any = true;
  }
  return any ? v : -1;
}

void FormatTo(std::string& out, std::string_view f, std::initializer_list<FMT_ARG> args) {
  const C_NUMBERS_SCOPE c_numbers;
  size_t next_arg = 0;
  size_t pos = 0;
  while (pos < f.size()) {
    char ch = f[pos];
    if (ch == '\0') break;
    if (ch != '%') {
      out += ch;
      ++pos;
      continue;
    }
    ++pos;
    if (pos >= f.size()) break;
    if (f[pos] == '%') {
      out += '%';
      ++pos;
      continue;
    }
    CONVERSION s;
    while (pos < f.size() && std::strchr("-+ #0", f[pos]) && f[pos] != '\0') {
      if (s.flags.find(f[pos]) == std::string::npos) s.flags += f[pos];
      ++pos;
    }
    bool neg = false;
    s.width = ReadNumber(f, pos, args, next_arg, neg);
    if (neg && s.flags.find('-') == std::string::npos) s.flags += '-';
    if (pos < f.size() && f[pos] == '.') {
      ++pos;
      s.precision = ReadNumber(f, pos, args, next_arg, neg);
      if (neg)
        s.precision = -1;  // a negative precision is taken as none
      else if (s.precision < 0)
        s.precision = 0;
    }
    while (pos < f.size() && std::strchr("hlLqjzt", f[pos]) && f[pos] != '\0') {
      if (f[pos] == 'l' || f[pos] == 'L' || f[pos] == 'q' || f[pos] == 'j') s.long_long = true;
      ++pos;
    }
    if (pos >= f.size()) break;
    s.conversion = f[pos++];
    if (s.conversion == '%') {
      out += '%';  // "%5%" and the like print one percent sign
      continue;
    }
    if (!std::strchr("diuxXocsfFeEgGaAnp", s.conversion) || s.conversion == '\0') continue;
    const FMT_ARG* arg = next_arg < args.size() ? &args.begin()[next_arg] : nullptr;
    ++next_arg;
    if (s.conversion == 'n' || s.conversion == 'p') continue;  // write nothing
    Convert(out, s, arg);
  }
}

}  // namespace

int fmt_Format(std::span<char> out, std::string_view format, std::initializer_list<FMT_ARG> args) {
  if (out.empty()) return 0;
  std::string text;
  FormatTo(text, format, args);
  // One byte is kept for the NUL: a 10-character text in an 8-byte buffer stores and returns 7.
  size_t n = std::min(text.size(), out.size() - 1);
  std::memcpy(out.data(), text.data(), n);
  out[n] = '\0';
  return static_cast<int>(n);
}

std::string fmt_String(std::string_view format, std::initializer_list<FMT_ARG> args) {
  std::string text;
  FormatTo(text, format, args);
  return text;
}

double fmt_ReadReal(const char* text, const char** end) {
  if (end) *end = text;
  if (!text) return 0.0;
  char* stop = nullptr;
  const double v = CLocale() ? strtod_l(text, &stop, CLocale()) : std::strtod(text, &stop);
  if (end) *end = stop;
  return v;
}

void str_Copy(std::span<char> dst, std::string_view src) {
  if (dst.empty()) return;
  size_t n = src.size();
  size_t nul = src.find('\0');
  if (nul != std::string_view::npos) n = nul;
  n = std::min(n, dst.size() - 1);
  // memmove allows src to overlap dst, as when a buffer is shortened in place.
  if (n) std::memmove(dst.data(), src.data(), n);
  dst[n] = '\0';
}

// ==== names and strings ====

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool name_Match(const char* name, const char* pattern) {
  if (!name || !pattern) return false;
  // '+' is one character followed by any run; then a table over (pattern, name) positions.
  std::string p;
  // Rewriting '+' as "?*" leaves the table only single-character tests and '*': "a+" becomes
  // "a?*", which matches "ab" but not "a".
  for (const char* c = pattern; *c; ++c) p += (*c == '+') ? std::string("?*") : std::string(1, *c);
  const size_t n = std::strlen(name);
  const size_t m = p.size();
  // match[j] : pattern suffix from i matches name suffix from j; computed from i = m down
  std::vector<char> next(n + 1, 0), cur(n + 1, 0);
  // The empty pattern suffix matches only the empty name suffix.
  next[n] = 1;
  for (size_t i = m; i-- > 0;) {
    char pc = p[i];
    cur[n] = pc == '*' ? next[n] : 0;
    for (size_t j = n; j-- > 0;) {
      char c = name[j];
      bool one;
      switch (pc) {
        // A star matches either nothing (next[j]) or name[j] with the star still active (cur[j +
        // 1]). The latter is why j runs from right to left.
        case '*': cur[j] = next[j] || cur[j + 1]; continue;
        case '?': one = true; break;
        case '#': one = c >= '0' && c <= '9'; break;
        case '@': one = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); break;
        default: one = Lower(c) == Lower(pc); break;
      }
      cur[j] = one && next[j + 1];
    }
    std::swap(cur, next);
  }
  return next[0] != 0;
}

bool str_EqualNoCase(const char* a, const char* b) {
  if (!a || !b) return false;
  for (; *a && *b; ++a, ++b) {
    if (Lower(*a) != Lower(*b)) return false;
  }
  // At least one text has ended here, so the characters are equal only if both have: "ab" against
  // "abc" compares NUL with 'c' and fails.
  return *a == *b;
}

void str_ToLower(char* text) {
  if (!text) return;
  for (; *text; ++text) *text = Lower(*text);
}

void path_StripFileName(char* path) {
  if (!path) return;
  // Only backslashes count as separators: "a\b\c.txt" becomes "a\b", while "a/c.txt" becomes "".
  char* cut = std::strrchr(path, '\\');
  if (cut)
    *cut = '\0';
  else
    path[0] = '\0';
}
