// make_seeds.cpp -- writes the seed corpora of the fuzz targets: small images, archives, tables
// and models made with the sample data kit's writers, and the text files, models and missions
// of the sample data folder. Seeds of up to 8 KiB go to the small folder (kept in the source
// tree, fuzz/corpus/<target>), larger ones to the large folder (the working corpus only).
//
//   fuzz_make_seeds SAMPLE_DATA_DIR SMALL_DIR LARGE_DIR
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/file.h"
#include "foundation/mem.h"
#include "foundation/scramble.h"
#include "foundation/texttable.h"
#include "mission/itemedit.h"
#include "mission/testing.h"
#include "missionfiles/metaread.h"
#include "missionfiles/metawrite.h"
#include "tools/datakit/kit.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kSmallSeed = 8192;

fs::path g_small;
fs::path g_large;
// Counts only the writes that succeeded; main prints the number but does not turn it into an exit
// status.
int g_written = 0;

void Seed(const std::string& target, const std::string& name, std::span<const uint8_t> bytes) {
  // A seed of exactly 8192 bytes still counts as small; one byte more sends it to the large
  // folder.
  fs::path folder = (bytes.size() <= kSmallSeed ? g_small : g_large) / target;
  if (kit_WriteFile(folder / name, bytes)) ++g_written;
}

void SeedText(const std::string& target, const std::string& name, std::string_view text) {
  // The view carries its own length, so a leading zero byte, as some items seeds have, reaches the
  // file.
  Seed(target, name, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

// The first lines of text up to about limit bytes, ending after a line that is "end" (so a
// definition file stays whole blocks), or the whole text when it is shorter.
std::string FirstBlocks(std::string_view text, size_t limit) {
  if (text.size() <= limit) return std::string(text);
  // at walks line by line and cut remembers the end of the last whole block. With limit 100 and
  // blocks ending at 60 and 130, the walk stops at the first line ending past 100, say at 104, and
  // 60 bytes are returned. If the first block ends only at 130, the walk goes on and returns 130
  // bytes, more than the limit.
  size_t at = 0, cut = 0;
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    if (end == std::string_view::npos) break;
    std::string_view line = text.substr(at, end - at);
    at = end + 2;
    size_t first = line.find_first_not_of(" \t");
    if (first != std::string_view::npos && line.substr(first, 3) == "end") cut = at;
    if (at > limit && cut > 0) break;
  }
  // Without an end line the text is cut at limit bytes, which may fall inside a line.
  return std::string(text.substr(0, cut > 0 ? cut : std::min(limit, text.size())));
}

std::vector<uint8_t> Entry(int slot, const char* name) {
  uint8_t* data = file_LoadArchiveEntry(slot, name);
  if (!data) return {};
  // The size belongs to the latest load, so it is read before anything else is loaded; the copy
  // lets the block be freed at once.
  std::vector<uint8_t> out(data, data + file_LastLoadedSize());
  mem_FreeMem(data);
  return out;
}

std::string AsText(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Red rises with x, green with y, and blue follows the xor of the two, wrapping every 16 steps;
// alpha is full. In an 8 x 6 image, pixel (3, 5) gets red 3 * 255 / 8 = 95, green 5 * 255 / 6 =
// 212 and blue 6 * 16 = 96.
KIT_IMAGE32 Gradient(int width, int height) {
  KIT_IMAGE32 image{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.pixels.push_back(0xFF000000u | uint32_t(x * 255 / width) << 16 |
                             uint32_t(y * 255 / height) << 8 | uint32_t((x ^ y) * 16 & 0xFF));
  return image;
}

void MakeImages() {
  KIT_IMAGE32 small = Gradient(8, 6);
  Seed("tga", "rgb24.tga", kit_BuildTga(small, KIT_TGA_RGB24));
  Seed("tga", "rgba32.tga", kit_BuildTga(small, KIT_TGA_RGBA32));
  Seed("tga", "rle24.tga", kit_BuildTga(small, KIT_TGA_RLE24));
  Seed("tga", "rle32.tga", kit_BuildTga(Gradient(16, 16), KIT_TGA_RLE32));
  // type 3 (8-bit grey) and type 1 (24-bit colour map), stored top-down
  KIT_BYTES grey;
  // These eight bytes, the four 16-bit numbers and the two bytes after them form the 18-byte TGA
  // header: no ID field, no colour map, type 3, 4 x 4 pixels, 8 bits deep.
  for (uint32_t v : {0u, 0u, 3u, 0u, 0u, 0u, 0u, 0u}) grey.U8(v);
  grey.U16(0), grey.U16(0), grey.U16(4), grey.U16(4), grey.U8(8), grey.U8(0x20);
  for (int i = 0; i < 16; ++i) grey.U8(i * 16);
  Seed("tga", "grey8.tga", grey.data);
  KIT_BYTES mapped;
  mapped.U8(0), mapped.U8(1), mapped.U8(1);
  mapped.U16(0), mapped.U16(4), mapped.U8(24);
  mapped.U16(0), mapped.U16(0), mapped.U16(4), mapped.U16(2), mapped.U8(8), mapped.U8(0);
  // Map entries are stored blue, green, red: entry 1 is 60, 195, 30, which the reader turns into
  // 0x1EC33C.
  for (int i = 0; i < 4; ++i) mapped.U8(i * 60), mapped.U8(255 - i * 60), mapped.U8(i * 30);
  // Indices stay below the map length of 4, since the reader refuses a pixel that points past the
  // map.
  for (int i = 0; i < 8; ++i) mapped.U8(i % 4);
  Seed("tga", "mapped.tga", mapped.data);

  std::vector<uint8_t> palette(768);
  for (int i = 0; i < 256; ++i)
    palette[i * 3] = uint8_t(i), palette[i * 3 + 1] = uint8_t(255 - i),
                palette[i * 3 + 2] = uint8_t(i * 7);
  std::vector<uint8_t> indices(12 * 5);
  // The first 20 bytes share one value, filling row 0 and 8 pixels of row 1; the rest step by 13
  // and wrap at 256, so index 20 holds 260 - 256 = 4.
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t(i < 20 ? 7 : i * 13);
  Seed("pcx", "small.pcx", kit_BuildPcx(indices, 12, 5, palette));
  // A PCX run holds at most 63 pixels, so a row of 64 cannot be a single run.
  std::vector<uint8_t> flat(64 * 3, 0xC5);  // runs of bytes that need the run marker
  Seed("pcx", "runs.pcx", kit_BuildPcx(flat, 64, 3, palette));

  std::vector<uint16_t> samples(8 * 5);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = uint16_t(i * 1601);
  Seed("r16", "small.r16", kit_BuildR16(samples, 8, 5));
  Seed("r16", "one.r16", kit_BuildR16(std::vector<uint16_t>{0xBEEF}, 1, 1));

  Seed("jpeg", "small.jpg", kit_BuildJpeg(Gradient(16, 16), 75, 0));
  // Sides that are not multiples of 8 leave the last JPEG blocks partly outside the picture.
  Seed("jpeg", "odd.jpg", kit_BuildJpeg(Gradient(13, 7), 50, 0));
  Seed("jpeg", "restart.jpg", kit_BuildJpeg(Gradient(48, 16), 90, 2));
  Seed("jpeg", "wide.jpg", kit_BuildJpeg(Gradient(40, 8), 20, 1));
}

void MakeTables(const fs::path& sample) {
  std::vector<TEXT_SOURCE_SECTION> sections = {
      {"Dialog Message", {{"BAD_LINE_NUMBER", "Bad line %d: %s", 1}, {"ASCII_PARSE", "Parse", 2}}},
      {"SunSettings", {{"DAWN", "Dawn", 3}}},
      {"Empty", {}}};
  Seed("texttable", "built.bin", table_Build(sections));
  for (const char* name : {"items.bin", "wpn.bin", "text.bin"}) {
    std::string text;
    if (kit_ReadFile(sample / name, text))
      Seed("texttable", name, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  }
}

void MakeArchives() {
  std::vector<PFF_SOURCE_ENTRY> entries = {
      {"plain.txt", {'a', 'b', 'c', '\r', '\n'}, false},
      {"scrambled.def", {'b', 'e', 'g', 'i', 'n', ' ', 'x', '\r', '\n'}, true},
      {"empty", {}, false}};
  Seed("pff", "three.pff", file_BuildArchive(entries));
  // two entries of one name (in other cases) and other sizes: a load by name finds the first
  std::vector<PFF_SOURCE_ENTRY> twins = {{"twin.def", {'o', 'n', 'e'}, false},
                                         {"TWIN.DEF", {'s', 'e', 'c', 'o', 'n', 'd'}, true}};
  // pff_fuzz compares each loaded size with that of the first entry of the name; 3 against 6 bytes
  // makes a load of the wrong twin show.
  Seed("pff", "twins.pff", file_BuildArchive(twins));
  Seed("pff", "none.pff", file_BuildArchive({}));
}

void MakeModels() {
  struct SHAPE {
    const char* name;
    const char* shape;
    bool absolute;
  };
  for (SHAPE s : {SHAPE{"crate", "crate", false}, SHAPE{"tent", "tent", true},
                  SHAPE{"pole", "pole", false}, SHAPE{"mk", "marker", true}}) {
    KIT_MODEL model;
    if (kit_MakeModel(s.name, s.shape, 2.0, 1.5, 1.0, s.absolute, model))
      Seed("model", std::string(s.name) + ".3di", kit_Build3di(model));
  }
}

// Everything from the archives: definition files, descriptions and models.
void MakeFromArchives(const fs::path& sample) {
  // Slot 0 is used below for small.pff and slot 1 for terrains.pff, so both must mount; otherwise
  // this step writes nothing and main goes on with the missions.
  if (file_MountArchives((sample / "small.pff").c_str(), (sample / "terrains.pff").c_str(),
                         nullptr) != 2) {
    std::fprintf(stderr, "fuzz_make_seeds: the sample archives do not mount\n");
    return;
  }
  std::vector<uint8_t> items = Entry(0, "items.def");
  if (scramble_HasHeader(items)) {
    std::span<uint8_t> body(items.data() + SCRAMBLE_HEADER_SIZE,
                            items.size() - SCRAMBLE_HEADER_SIZE);
    // body is a view into items, so this decodes in place and the text may be copied only
    // afterwards.
    scramble_Unscramble(body, SCRAMBLE_ITEMS_SEED);
    std::string text(body.begin(), body.end());
    // items_fuzz: the first byte 0 keeps the rest plain, 1 stores it scrambled
    SeedText("items", "head.def", std::string(1, '\0') + FirstBlocks(text, 3000));
    // The seed itself stays plain text: items_fuzz sees the odd first byte and does the
    // scrambling.
    SeedText("items", "head_scrambled.def", std::string(1, '\1') + FirstBlocks(text, 1500));
    SeedText("items", "all.def", std::string(1, '\0') + text);
    SeedText("asciiparse", "items.def", FirstBlocks(text, 4000));
  }
  std::string sun = AsText(Entry(0, "sunsets.def"));
  SeedText("sun", "sunsets.def", sun);
  SeedText("asciiparse", "sunsets.def", sun);
  for (const char* name :
       {"tent.3di", "rock_a.3di", "mk_start.3di", "house_s.3di", "flag.3di", "m1a1.3di"})
    Seed("model", name, Entry(0, name));
  for (const PFF_ENTRY& e : file_ArchiveDirectory(1)) {
    std::string name = e.name;
    // The length test keeps size() - 4 from wrapping on short names; the match is case-sensitive.
    if (name.size() > 4 && name.substr(name.size() - 4) == ".trn") {
      std::string text = AsText(Entry(1, e.name));
      SeedText("trn", name, text);
      SeedText("asciiparse", name, text);
    }
  }
  file_UnmountAll();
}

// Missions: the sample missions cut to their first items, written by the writer.
void MakeMissions(const fs::path& sample) {
  std::unique_ptr<MISSION> page = testing_NewRecord();
  if (!page) return;
  // A fixed time, the same as in metaread_fuzz, keeps the written text independent of when the
  // tool runs.
  std::tm time{};
  time.tm_year = 126;
  time.tm_mday = 1;
  for (const char* name : {"valley_patrol.mis", "desert_5000.mis"}) {
    fs::path path = sample / "missions" / name;
    if (!mission_ReadText(*page, path.c_str(), METAREAD_SKIP_TERRAIN)) continue;
    // The larger count must come first, because the page is cut in place and its item count does
    // not grow back. With 4 before 40, both seeds would hold at most 4 items.
    for (int keep : {40, 4}) {
      if (page->item_count > keep) page->item_count = keep;
      sel_Clear(*page);
      std::string text = metawrite_Format(*page, time);
      SeedText("metaread", std::string(name) + "." + std::to_string(keep), text);
    }
  }
  mission_Clear(*page);
  std::string text = metawrite_Format(*page, time);
  SeedText("metaread", "new.mis", text);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: fuzz_make_seeds SAMPLE_DATA_DIR SMALL_DIR LARGE_DIR\n");
    return 2;
  }
  fs::path sample = argv[1];
  g_small = argv[2];
  g_large = argv[3];
  // The pool size is set before mem_Init, and the pools are set up before any Make function runs,
  // since archive entries arrive in blocks that go back through mem_FreeMem.
  mem_SetPoolSize(MEM_MAIN_POOL_SIZE);
  if (mem_Init() != 0 || mem_InitImagePool() != 0 || mem_InitDirectoryPool() != 0) return 1;
  MakeImages();
  MakeTables(sample);
  MakeArchives();
  MakeModels();
  MakeFromArchives(sample);
  MakeMissions(sample);
  std::printf("fuzz_make_seeds: %d seeds written\n", g_written);
  return 0;
}
