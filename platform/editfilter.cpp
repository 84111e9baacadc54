// editfilter.cpp -- the typing rules of edits shared by the Qt and headless backends.
#include "platform/editfilter.h"

#include <cstdint>

#include "platform/platform.h"

namespace {

constexpr uint64_t kSignedMax = 2147483647;    // a signed 32-bit field
constexpr uint64_t kUnsignedMax = 4294967295;  // an unsigned 32-bit field

bool digit(char c) { return c >= '0' && c <= '9'; }

// A number: [-]digits[.digits] as far as the flags allow, its whole part within the field.
bool number_fits(int flags, const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    if (!(flags & (PLAT_CTL_SIGNED | PLAT_CTL_REAL))) return false;
    negative = true;
    ++i;
  }
  uint64_t whole = 0;
  const uint64_t max =
      (flags & (PLAT_CTL_SIGNED | PLAT_CTL_REAL)) ? kSignedMax + (negative ? 1 : 0) : kUnsignedMax;
  for (; i < text.size() && digit(text[i]); ++i) {
    whole = whole * 10 + static_cast<uint64_t>(text[i] - '0');
    if (whole > max) return false;
  }
  if (i < text.size() && text[i] == '.' && (flags & PLAT_CTL_REAL))
    for (++i; i < text.size() && digit(text[i]);) ++i;
  return i == text.size();
}

}  // namespace

bool editfilter_Apply(int flags, std::string& text) {
  if (flags & PLAT_CTL_HISTORY) return true;  // a command line, never written to a metafile
  for (char& c : text)
    if (c == '"') c = '\'';
  if (!(flags & (PLAT_CTL_NUMBER | PLAT_CTL_SIGNED | PLAT_CTL_REAL))) return true;
  return number_fits(flags, text);
}
