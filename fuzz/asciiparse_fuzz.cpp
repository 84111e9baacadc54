// asciiparse_fuzz.cpp -- the definition-file parser on any bytes: the tokenizer on the whole
// input, both file parsers (plain, scrambled, disk text) with a handler that reads every token
// and rejects lines starting with "reject", and the extension setter on short buffers.
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/asciiparse.h"
#include "foundation/scramble.h"
#include "fuzz/fuzz_support.h"

namespace {

// Reads every token to its end, as a line handler does; a token without its terminator or
// pointing outside the line buffer is caught by the address sanitizer.
int TouchTokens(const ASCII_TOKENS* tokens, int line_number) {
  if (!tokens) return line_number > 0 ? 0 : 1;
  if (tokens->count < 0 || tokens->count > ASCII_MAX_TOKENS) __builtin_trap();
  size_t total = 0;
  for (int i = 0; i < tokens->count; ++i) total += std::strlen(tokens->token[i]);
  if (total >= ASCII_LINE_SIZE) __builtin_trap();
  return tokens->count > 0 && std::strcmp(tokens->token[0], "reject") == 0 ? 1 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_Init();
  int before = fuzz_PoolBlocks();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ASCII_TOKENS tokens = ascii_Tokenize(text);
  TouchTokens(&tokens, 1);

  if (const char* path = fuzz_WriteFile("input.def", data, size)) {
    std::string name = path;
    REPORT report;  // a rejected line's warning quotes the line
    ascii_ParseFile(name.c_str(), TouchTokens, 0, &report);
    ascii_ParseFile(name.c_str(), TouchTokens, SCRAMBLE_ITEMS_SEED, &report);
    ascii_ParseDiskFile(name.c_str(), TouchTokens, &report);
  }
  fuzz_CheckPools("asciiparse_fuzz", before);

  char path[24];
  size_t room = size > 0 ? data[0] % sizeof path : 0;
  std::memset(path, 0, sizeof path);
  if (size > 1) std::memcpy(path, data + 1, std::min(size - 1, sizeof path));
  path_SetExtension(std::span<char>(path, room),
                    std::string_view(text.substr(size > 0 ? 1 : 0, 8)));
  if (room > 0 && std::memchr(path, 0, room) == nullptr) __builtin_trap();
  fuzz_EndInput();
  return 0;
}
