// asciiparse.h -- the line-oriented definition-file parser: splits a file into CR LF lines and
// each line into at most 30 tokens, and hands every non-comment line to the caller's handler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "foundation/report.h"

// ==== tokens ====

constexpr int ASCII_MAX_TOKENS = 30;
constexpr int ASCII_LINE_SIZE = 1001;     // the shared line buffer, terminator included
constexpr int ASCII_DISK_LINE_MAX = 699;  // longest line read from a disk file
constexpr size_t ASCII_QUOTE_MAX = 80;    // characters of a rejected line its warning quotes

// The tokens of one line; they point into the tokenizer's shared line buffer and stay valid
// until the next line is tokenized.
struct ASCII_TOKENS {
  int count;
  const char* token[ASCII_MAX_TOKENS];
};

// Splits a line: spaces, tabs and commas separate tokens outside double quotes; quotes are
// never part of a token and end the token before them. At most 1,000 characters are looked at
// (up to the first NUL) and at most 30 tokens are kept.
ASCII_TOKENS ascii_Tokenize(std::string_view line);

// ==== values ====

// A decimal integer as definition files and metafiles hold it: leading white space, an optional
// sign, then digits up to the first other character. 0 for none or a text without digits;
// values that do not fit 32 bits wrap around (the low 32 bits are kept).
int32_t ascii_ReadInt(const char* text);
// True when the number ascii_ReadInt reads from text fits 32 bits, signed or not
// (-2,147,483,648 ... 4,294,967,295); a text without digits fits (it reads as 0).
bool ascii_FitsInt32Bits(const char* text);

// The low 8 bits of ascii_ReadInt.
uint8_t ascii_ReadByte(const char* text);

// A decimal real (as strtod reads it in the C locale, whatever the locale) times 65,536,
// truncated toward zero: 16.16 fixed point.
// Saturated at the 32-bit limits; 0 for none or a text that is not a number.
int32_t ascii_ReadFixed(const char* text);

// ==== parsing ====

// The caller's line handler: tokens of a line and its number (from 1); tokens is none for the
// end-of-file call (with the number one past the last line). 0 goes on; any other value stops.
using ASCII_LINE_HANDLER = std::function<int(const ASCII_TOKENS* tokens, int line_number)>;

// Parses a file found through the file layer. seed 0: plain text; otherwise a file that starts
// with the scramble header is unscrambled first (scramble.h). A missing file is parsed as an
// empty one. 0 when every line was accepted, 2 when memory for the file cannot be had,
// otherwise the handler's value. A rejected line goes into report as a warning (file, line and
// the BAD_LINE_NUMBER text with the line's printable characters, then a second line naming the
// file, "BAD_LINE_FILE"); the parser shows nothing, the caller decides what the user sees. None
// drops the warning (for a handler that rejects no line).
int ascii_ParseFile(const char* file_name, const ASCII_LINE_HANDLER& handler, uint32_t seed,
                    REPORT* report);

// Why a disk file was not parsed at all.
enum ASCII_DISK_FAULT_KIND : int {
  ASCII_DISK_PARSED = 0,  // it was read and handed to the handler
  ASCII_DISK_CANT_OPEN,   // it cannot be opened (error holds the system's reason)
  ASCII_DISK_NOT_A_FILE,  // a folder, a pipe or a device (error: EISDIR or EINVAL)
  ASCII_DISK_TOO_LARGE,   // larger than the most the caller's format can hold
  ASCII_DISK_NOT_TEXT,    // it holds NUL bytes: not a text file
};

struct ASCII_DISK_FAULT {
  ASCII_DISK_FAULT_KIND kind;
  int error;      // the system's error number for ASCII_DISK_CANT_OPEN and _NOT_A_FILE
  uint64_t size;  // the file's size when it was opened
};

// Parses a regular disk file read as text, lines of at most 699 characters (longer lines are
// cut and the rest of the line is skipped) ended by CR LF, LF or CR alone. 1 without a call of
// the handler (and nothing in report) when the file cannot be opened, is not a regular file, is
// larger than max_size bytes or holds a NUL byte, which *fault (when given) then names;
// otherwise as ascii_ParseFile (a rejected line goes into report).
int ascii_ParseDiskFile(const char* path, const ASCII_LINE_HANDLER& handler, REPORT* report,
                        uint64_t max_size = UINT32_MAX, ASCII_DISK_FAULT* fault = nullptr);

// True when text, written unquoted, would not be read back as one token whole (it holds a
// separator: a blank, a tab or a comma), so a writer must quote it.
bool ascii_NeedsQuotes(std::string_view text);

// ==== file names ====

// Replaces everything after the first '.' of the NUL-terminated path in the buffer by
// extension, or appends '.' and extension when there is none; truncated to the buffer.
void path_SetExtension(std::span<char> path, std::string_view extension);
