// charset.cpp -- Latin-1 and UTF-8 are converted by hand (every Latin-1 character is one code
// point below 256); any other codeset goes through iconv one character at a time, so that one
// unshowable character costs one replacement and the rest of the text still comes through.
#include "foundation/charset.h"

#include <iconv.h>
#include <langinfo.h>
#include <strings.h>

#include <cerrno>

namespace {

bool same(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// Converts in (one character) with cd; false when it cannot be converted.
bool convert_one(iconv_t cd, const char* in, size_t in_size, std::string& out) {
  char buf[16];
  char* src = const_cast<char*>(in);
  char* dst = buf;
  size_t src_left = in_size, dst_left = sizeof buf;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1)) return false;
  if (iconv(cd, nullptr, nullptr, &dst, &dst_left) == static_cast<size_t>(-1)) return false;
  if (dst == buf) return false;
  out.append(buf, dst - buf);
  return true;
}

// The length of the UTF-8 sequence starting at s[i] and its code point; 0 when it is not a
// valid sequence.
size_t utf8_sequence(std::string_view s, size_t i, unsigned* cp) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  unsigned v = n == 1 ? c : c & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    unsigned char t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xC0) != 0x80) return 0;
    v = (v << 6) | (t & 0x3F);
  }
  constexpr unsigned kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (v < kMin[n] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
  *cp = v;
  return n;
}

}  // namespace

CHARSET charset_ForCodeset(const char* codeset) {
  CHARSET cs;
  if (!codeset || !*codeset || same(codeset, "ANSI_X3.4-1968") || same(codeset, "ASCII") ||
      same(codeset, "ISO-8859-1") || same(codeset, "ISO8859-1") || same(codeset, "LATIN1"))
    return cs;
  if (same(codeset, "UTF-8") || same(codeset, "UTF8")) {
    cs.kind = CHARSET_UTF8;
    return cs;
  }
  cs.kind = CHARSET_OTHER;
  cs.codeset = codeset;
  return cs;
}

CHARSET charset_OfLocale() { return charset_ForCodeset(nl_langinfo(CODESET)); }

std::string charset_FromLatin1(const CHARSET& cs, std::string_view latin1) {
  if (cs.kind == CHARSET_LATIN1) return std::string(latin1);
  std::string out;
  out.reserve(latin1.size() * 2);
  if (cs.kind == CHARSET_UTF8) {
    for (char ch : latin1) {
      unsigned char c = static_cast<unsigned char>(ch);
      if (c < 0x80) {
        out.push_back(ch);
      } else {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
      }
    }
    return out;
  }
  // a codeset iconv does not know still shows the ASCII characters
  iconv_t cd = iconv_open(cs.codeset.c_str(), "ISO-8859-1");
  bool known = cd != reinterpret_cast<iconv_t>(-1);
  for (char ch : latin1) {
    if (known ? !convert_one(cd, &ch, 1, out) : static_cast<unsigned char>(ch) >= 0x80)
      out.push_back(CHARSET_REPLACEMENT);
    else if (!known)
      out.push_back(ch);
  }
  if (known) iconv_close(cd);
  return out;
}

std::string charset_ToLatin1(const CHARSET& cs, std::string_view text) {
  if (cs.kind == CHARSET_LATIN1) return std::string(text);
  std::string out;
  out.reserve(text.size());
  if (cs.kind == CHARSET_UTF8) {
    for (size_t i = 0; i < text.size();) {
      unsigned cp = 0;
      size_t n = utf8_sequence(text, i, &cp);
      if (n == 0) {
        out.push_back(text[i++]);
        continue;
      }
      out.push_back(cp < 0x100 ? static_cast<char>(cp) : CHARSET_REPLACEMENT);
      i += n;
    }
    return out;
  }
  // glibc's transliteration writes '?' for a character Latin-1 lacks; a byte that is not valid
  // in the codeset is kept as it is
  iconv_t cd = iconv_open("ISO-8859-1//TRANSLIT", cs.codeset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(text);
  char* src = const_cast<char*>(text.data());
  size_t src_left = text.size();
  while (src_left > 0) {
    char buf[256];
    char* dst = buf;
    size_t dst_left = sizeof buf;
    size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    out.append(buf, dst - buf);
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      out.push_back(*src);
      ++src;
      --src_left;
    }
  }
  iconv_close(cd);
  return out;
}
