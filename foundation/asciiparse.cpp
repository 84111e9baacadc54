// asciiparse.cpp -- the definition-file parser. The tokenizer owns one line buffer and one
// token array shared by every parse; one parse runs at a time.
#include "foundation/asciiparse.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/file.h"
#include "foundation/format.h"
#include "foundation/mem.h"
#include "foundation/scramble.h"
#include "foundation/texttable.h"

namespace {

char g_line[ASCII_LINE_SIZE];

// What a character means to the tokenizer; CHAR_END is the NUL that ends the line buffer.
enum CHAR_CLASS : uint8_t { CHAR_TEXT, CHAR_SEPARATOR, CHAR_QUOTE, CHAR_END };

constexpr auto kClass = [] {
  std::array<CHAR_CLASS, 256> table{};
  table[' '] = table['\t'] = table[','] = CHAR_SEPARATOR;
  table['"'] = CHAR_QUOTE;
  table['\0'] = CHAR_END;
  return table;
}();

CHAR_CLASS ClassOf(char c) { return kClass[static_cast<unsigned char>(c)]; }

// A main-pool buffer released when the parse ends, whatever way it ends.
struct POOL_BUFFER {
  uint8_t* data = nullptr;
  ~POOL_BUFFER() {
    if (data) mem_FreeMem(data);
  }
};

void Tokenize(std::string_view line, ASCII_TOKENS& t);

// The line as the warning quotes it: printable characters only (a tab shows as a space, other
// control bytes are left out, so a binary file shows no raw bytes), cut after
// ASCII_QUOTE_MAX characters with "...".
std::string QuotedLine(std::string_view line) {
  std::string out;
  for (char ch : line) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == '\0') break;
    if (c == '\t') c = ' ';
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) continue;
    if (out.size() == ASCII_QUOTE_MAX) {
      out += "...";
      break;
    }
    out += static_cast<char>(c);
  }
  return out;
}

// Tokenizes and dispatches one line; returns the handler's value (0 for a skipped line). A
// rejected line, with its number and the file's name, goes into report (none: it is dropped).
int HandleLine(const ASCII_LINE_HANDLER& handler, std::string_view line, int line_number,
               const char* file_name, REPORT* report) {
  ASCII_TOKENS tokens = ascii_Tokenize(line);
  if (tokens.count == 0 || tokens.token[0][0] == '/') return 0;
  int result = handler(&tokens, line_number);
  if (result != 0 && report) {
    std::string message =
        fmt_String(text_Get("Dialog Message", "BAD_LINE_NUMBER"), {line_number, QuotedLine(line)});
    message += '\n';
    message += fmt_String(text_GetOr("Dialog Message", "BAD_LINE_FILE", "File: %s"), {file_name});
    report_Warn(report, file_name, line_number, message.c_str());
  }
  return result;
}

}  // namespace

ASCII_TOKENS ascii_Tokenize(std::string_view line) {
  ASCII_TOKENS t;
  t.count = 0;
  Tokenize(line, t);
  // Entries past count are none, for handlers that look one token further.
  std::fill(t.token + t.count, t.token + ASCII_MAX_TOKENS, nullptr);
  return t;
}

namespace {

// Splits line into the shared buffer and fills t.token[0, t.count).
void Tokenize(std::string_view line, ASCII_TOKENS& t) {
  size_t start = 0;
  while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
  line.remove_prefix(start);
  size_t len = std::min(line.size(), static_cast<size_t>(ASCII_LINE_SIZE - 1));
  if (len == 0) return;
  // memmove rather than memcpy: GCC expands a memcpy of at most 1,000 bytes into a string
  // instruction that is slow to start, and most lines are short
  std::memmove(g_line, line.data(), len);
  g_line[len] = '\0';
  if (g_line[0] == '\0') return;
  // Each round replaces the delimiters before a token by NUL (a quote also toggles quoting),
  // then takes the token: up to the next quote, or outside quotes up to the next separator or
  // quote. The first NUL ends the line; right after a delimiter it is one more, empty, token.
  bool in_quote = false;
  char* p = g_line;
  for (;;) {
    for (CHAR_CLASS k = ClassOf(*p); k == CHAR_QUOTE || (k == CHAR_SEPARATOR && !in_quote);
         k = ClassOf(*p)) {
      if (k == CHAR_QUOTE) in_quote = !in_quote;
      *p++ = '\0';
    }
    if (t.count == ASCII_MAX_TOKENS) return;  // the rest of the line is ignored
    t.token[t.count++] = p;
    if (*p == '\0') return;
    if (in_quote)
      while (*p != '"' && *p != '\0') ++p;
    else
      while (ClassOf(*p) == CHAR_TEXT) ++p;
    if (*p == '\0') return;
  }
}

}  // namespace

int ascii_ParseFile(const char* file_name, const ASCII_LINE_HANDLER& handler, uint32_t seed,
                    REPORT* report) {
  POOL_BUFFER buffer;
  size_t size = 0;
  long found_size = file_FileSizeEx(file_name);
  if (found_size >= 0 && file_OpenEx(file_name) == 0) {
    size = static_cast<size_t>(found_size);
    if (size > static_cast<size_t>(INT32_MAX)) {
      file_Close();
      return 2;  // more than any pool holds
    }
    // one byte more than the file, so that even an empty file gets a block
    buffer.data = static_cast<uint8_t*>(mem_GetMemEx(size + 1, 16, nullptr));
    if (!buffer.data) {
      file_Close();
      return 2;
    }
    int got = file_Read(buffer.data, static_cast<int>(size));
    file_Close();
    size = got > 0 ? static_cast<size_t>(got) : 0;
  }
  std::string_view text;
  if (buffer.data) {
    text = std::string_view(reinterpret_cast<const char*>(buffer.data), size);
    if (seed != 0 && scramble_HasHeader({buffer.data, size})) {
      scramble_Unscramble({buffer.data + SCRAMBLE_HEADER_SIZE, size - SCRAMBLE_HEADER_SIZE}, seed);
      text.remove_prefix(SCRAMBLE_HEADER_SIZE);
    }
  }
  int line_number = 1;
  while (!text.empty()) {
    size_t end = text.find("\r\n");
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 2);
    int result = HandleLine(handler, line, line_number, file_name, report);
    if (result != 0) return result;
    ++line_number;
  }
  return handler(nullptr, line_number);
}

int ascii_ParseDiskFile(const char* path, const ASCII_LINE_HANDLER& handler, REPORT* report,
                        uint64_t max_size, ASCII_DISK_FAULT* fault) {
  ASCII_DISK_FAULT why{ASCII_DISK_PARSED, 0, 0};
  auto refuse = [&](ASCII_DISK_FAULT_KIND kind) {
    why.kind = kind;
    if (fault) *fault = why;
    return 1;
  };
  // The whole file is read at once, exactly the size the open file has (a file that grows
  // meanwhile is cut there), and split at line ends; a line keeps at most ASCII_DISK_LINE_MAX
  // characters, the rest of a longer line is skipped.
  std::FILE* f = file_OpenRegular(path, &why.size, &why.error);
  if (!f)
    return refuse(why.error == EISDIR || why.error == EINVAL ? ASCII_DISK_NOT_A_FILE
                                                             : ASCII_DISK_CANT_OPEN);
  if (why.size > max_size || why.size > SIZE_MAX / 2) {
    std::fclose(f);
    return refuse(ASCII_DISK_TOO_LARGE);
  }
  std::string text(static_cast<size_t>(why.size), '\0');
  text.resize(std::fread(text.data(), 1, text.size(), f));
  std::fclose(f);
  if (std::memchr(text.data(), '\0', text.size())) return refuse(ASCII_DISK_NOT_TEXT);
  if (fault) *fault = why;
  // The next LF and the next CR at or after pos, each searched again only once pos has passed
  // it, so every byte is looked at a bounded number of times whatever the line ends are (a
  // search for the one kind that is missing must not run to the end of the file per line).
  const size_t size = text.size();
  auto next = [&](char c, size_t from) {
    const void* at = std::memchr(text.data() + from, c, size - from);
    return at ? static_cast<size_t>(static_cast<const char*>(at) - text.data()) : size;
  };
  size_t next_lf = next('\n', 0);
  size_t next_cr = next('\r', 0);
  int line_number = 1;
  size_t pos = 0;
  while (pos < size) {
    if (next_lf < pos) next_lf = next('\n', pos);
    if (next_cr < pos) next_cr = next('\r', pos);
    const size_t end = std::min(next_lf, next_cr);
    const size_t raw = end - pos;
    const char* begin = text.data() + pos;
    // CR LF, a CR alone as the files of some systems end their lines, or LF
    if (end == size)
      pos = size;
    else if (text[end] == '\r' && end + 1 < size && text[end + 1] == '\n')
      pos = end + 2;
    else
      pos = end + 1;
    size_t len = std::min(raw, static_cast<size_t>(ASCII_DISK_LINE_MAX));
    int result = HandleLine(handler, std::string_view(begin, len), line_number, path, report);
    if (result != 0) return result;
    ++line_number;
  }
  return handler(nullptr, line_number);
}

int32_t ascii_ReadInt(const char* text) {
  if (!text) return 0;
  const char* s = text;
  while (*s == ' ' || (*s >= '\t' && *s <= '\r')) ++s;  // the white space of isspace
  const bool negative = *s == '-';
  if (*s == '-' || *s == '+') ++s;
  uint32_t v = 0;
  for (; *s >= '0' && *s <= '9'; ++s) v = v * 10u + static_cast<uint32_t>(*s - '0');
  return static_cast<int32_t>(negative ? 0u - v : v);
}

bool ascii_NeedsQuotes(std::string_view text) {
  for (char c : text)
    if (ClassOf(c) == CHAR_SEPARATOR) return true;
  return false;
}

bool ascii_FitsInt32Bits(const char* text) {
  if (!text) return true;
  const char* s = text;
  while (*s == ' ' || (*s >= '\t' && *s <= '\r')) ++s;
  const bool negative = *s == '-';
  if (*s == '-' || *s == '+') ++s;
  const uint64_t most = negative ? uint64_t{1} << 31 : UINT32_MAX;
  uint64_t v = 0;
  for (; *s >= '0' && *s <= '9'; ++s) {
    v = v * 10u + static_cast<uint64_t>(*s - '0');
    if (v > most) return false;
  }
  return true;
}

uint8_t ascii_ReadByte(const char* text) { return static_cast<uint8_t>(ascii_ReadInt(text)); }

int32_t ascii_ReadFixed(const char* text) {
  if (!text) return 0;
  const double v = fmt_ReadReal(text) * 65536.0;
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

void path_SetExtension(std::span<char> path, std::string_view extension) {
  if (path.empty()) return;
  size_t len = 0;
  while (len < path.size() && path[len] != '\0') ++len;
  if (len == path.size()) len = path.size() - 1;  // an unterminated buffer is cut
  std::string p(path.data(), len);
  size_t dot = p.find('.');
  if (dot != std::string::npos) p.resize(dot);
  p += '.';
  p += extension;
  str_Copy(path, p);
}
