// kit_files.cpp -- byte buffers and whole-file reads and writes of the kit.
#include <fstream>
#include <iterator>

#include "foundation/bytes.h"
#include "tools/datakit/kit.h"

// Gives the kit's writers their low-level support: in-place edits of a growing byte buffer and
// whole-file access that reports failure as false. Text written to disk takes the same path as
// binary data, so no line ends change on the way.
void KIT_BYTES::Fixed(std::string_view text, size_t size) {
  if (size == 0) return;
  const size_t n = text.size() < size - 1 ? text.size() : size - 1;
  data.insert(data.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
  Zeros(size - n);
}

// Overwrites bytes that are already there and never grows the buffer, so at + 4 must not pass the
// end; callers first make room with Zeros.
void KIT_BYTES::Put32(size_t at, uint32_t v) { bytes_PutU32(data.data() + at, v); }

void KIT_BYTES::Put16(size_t at, uint32_t v) { bytes_PutU16(data.data() + at, v); }

bool kit_ReadFile(const std::filesystem::path& path, std::string& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return !f.bad();
}

bool kit_WriteFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  std::error_code ec;
  // An error here is not checked, because a folder that could not be made shows up when the file
  // fails to open.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

bool kit_WriteText(const std::filesystem::path& path, std::string_view text) {
  return kit_WriteFile(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::string kit_ToCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Dropping this CR keeps CR LF from becoming CR CR LF, since the LF brings its own; a CR
    // elsewhere is kept.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}
