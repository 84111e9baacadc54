// asciiparse.h -- the line-oriented definition-file parser: splits a file into CR LF lines and
// each line into at most 30 tokens, and hands every non-comment line to the caller's handler.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

// ==== tokens ====

constexpr int ASCII_MAX_TOKENS = 30;
constexpr int ASCII_LINE_SIZE = 1001;     // the shared line buffer, terminator included
constexpr int ASCII_DISK_LINE_MAX = 699;  // longest line read from a disk file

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

// The low 8 bits of ascii_ReadInt.
uint8_t ascii_ReadByte(const char* text);

// A decimal real (as strtod reads it) times 65,536, truncated toward zero: 16.16 fixed point.
// Saturated at the 32-bit limits; 0 for none or a text that is not a number.
int32_t ascii_ReadFixed(const char* text);

// ==== parsing ====

// The caller's line handler: tokens of a line and its number (from 1); tokens is none for the
// end-of-file call (with the number one past the last line). 0 goes on; any other value stops.
using ASCII_LINE_HANDLER = std::function<int(const ASCII_TOKENS* tokens, int line_number)>;

// Parses a file found through the file layer. seed 0: plain text; otherwise a file that starts
// with the scramble header is unscrambled first (scramble.h). A missing file is parsed as an
// empty one. 0 when every line was accepted, 2 when memory for the file cannot be had,
// otherwise the handler's value (a rejected line shows the BAD_LINE_NUMBER box first).
int ascii_ParseFile(const char* file_name, const ASCII_LINE_HANDLER& handler, uint32_t seed);

// Parses a disk file read as text, lines of at most 699 characters (longer lines are cut and
// the rest of the line is skipped). 1 when the file cannot be opened (no message); otherwise
// as ascii_ParseFile.
int ascii_ParseDiskFile(const char* path, const ASCII_LINE_HANDLER& handler);

// ==== file names ====

// Replaces everything after the first '.' of the NUL-terminated path in the buffer by
// extension, or appends '.' and extension when there is none; truncated to the buffer.
void path_SetExtension(std::span<char> path, std::string_view extension);
