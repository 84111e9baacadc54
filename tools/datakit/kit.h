// kit.h -- the sample data kit: small writers for the game formats the product only reads
// (PFF archives, text tables, TGA, R16, PCX, JPEG, 3DI, definition files) and the generators
// of the sample terrains, models and missions built from the sources in data/.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// ==== bytes ====

// A growing little-endian byte buffer.
struct KIT_BYTES {
  std::vector<uint8_t> data;
  void U8(uint32_t v) { data.push_back(static_cast<uint8_t>(v)); }
  void U16(uint32_t v) {
    U8(v);
    U8(v >> 8);
  }
  void U32(uint32_t v) {
    U16(v);
    U16(v >> 16);
  }
  void Bytes(std::span<const uint8_t> b) { data.insert(data.end(), b.begin(), b.end()); }
  // Exactly size bytes: the text cut to size - 1 characters, then NUL bytes.
  void Fixed(std::string_view text, size_t size);
  void Zeros(size_t count) { data.insert(data.end(), count, 0); }
  void Put32(size_t at, uint32_t v);
  void Put16(size_t at, uint32_t v);
};

// Reads a whole file; false when it cannot be read.
bool kit_ReadFile(const std::filesystem::path& path, std::string& out);
// Writes a whole file, creating its folder; false on failure.
bool kit_WriteFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);
bool kit_WriteText(const std::filesystem::path& path, std::string_view text);
// The text with every line ended by CR LF (LF and CR LF line ends accepted).
std::string kit_ToCrLf(std::string_view text);

// ==== PFF archives (kit_pff.cpp) ====

struct KIT_PFF_ENTRY {
  std::string name;  // at most 19 characters
  std::vector<uint8_t> data;
  bool scrambled;  // stored with flag bit 0 and the rotating-key scramble
};

// Header (20 bytes), the entries' data in order, then the directory of 36-byte entries.
std::vector<uint8_t> kit_BuildPff(std::span<const KIT_PFF_ENTRY> entries);

// ==== text tables (kit_texttable.cpp) ====

struct KIT_TEXT_KEY {
  std::string key;
  std::string text;
};
struct KIT_TEXT_SECTION {
  std::string name;
  std::vector<KIT_TEXT_KEY> keys;
};

// Parses a text source: "[Section]" lines open a section, "KEY = text" lines add a key; lines
// starting with "//" and blank lines are skipped. In a text, \n is a line feed, \t a tab, \\ a
// backslash; a text in double quotes keeps its outer blanks. On a bad line, error names it and
// the result is false.
bool kit_ParseTextSource(std::string_view source, std::vector<KIT_TEXT_SECTION>& out,
                         std::string& error);
// The bytes of a table: header, entries numbered in order, string area, section directory.
std::vector<uint8_t> kit_BuildTextTable(std::span<const KIT_TEXT_SECTION> sections);

// ==== images (kit_tga.cpp, kit_r16.cpp, kit_pcx.cpp, kit_jpeg.cpp) ====

// 32-bit pixels as 0xAARRGGBB, top row first.
struct KIT_IMAGE32 {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

enum KIT_TGA_KIND { KIT_TGA_RGB24, KIT_TGA_RGBA32, KIT_TGA_RLE24, KIT_TGA_RLE32 };
// A TGA stored bottom-up (origin at the lower left), without an ID field or a colour map.
std::vector<uint8_t> kit_BuildTga(const KIT_IMAGE32& image, KIT_TGA_KIND kind);
// An R16 file: "R16a", width and height (32-bit), then the 16-bit samples top row first.
std::vector<uint8_t> kit_BuildR16(std::span<const uint16_t> samples, int width, int height);
// An 8-bit, one-plane, run-length encoded PCX with its 256-colour palette (768 bytes RGB).
std::vector<uint8_t> kit_BuildPcx(std::span<const uint8_t> pixels, int width, int height,
                                  std::span<const uint8_t> palette);
// A baseline JFIF JPEG of the RGB pixels (alpha ignored), 2x2 chroma subsampling, with a
// restart marker every restart_mcus MCUs (0: none).
std::vector<uint8_t> kit_BuildJpeg(const KIT_IMAGE32& image, int quality, int restart_mcus);

// ==== 3DI models (kit_3di.cpp) ====

constexpr int KIT_3DI_VERSION = 11;
constexpr int KIT_3DI_MAX_MESHES = 4;

struct KIT_VERTEX {
  int x, y, z;  // model units (1/256 m), model space
};
struct KIT_TRIANGLE {
  int v[3];    // indices into the part's vertices
  int hidden;  // bits 1, 2, 3: edges 0-1, 1-2, 2-0 are not drawn
};
struct KIT_PART {
  int parent = 0;              // index of the parent part (the root names itself)
  int px = 0, py = 0, pz = 0;  // position in model units
  std::vector<KIT_VERTEX> vertices;
  std::vector<KIT_TRIANGLE> triangles;
};
struct KIT_MESH {
  bool absolute = false;  // flag bit 0: vertices stored absolute, made part-relative at load
  std::vector<KIT_PART> parts;
};
struct KIT_MODEL {
  std::string name;              // the cache key, at most 15 characters
  std::vector<KIT_MESH> meshes;  // 1 to 4 levels of detail
};

// The bytes of a 3DI file: header, two 20-byte records, one texture entry, then each mesh.
std::vector<uint8_t> kit_Build3di(const KIT_MODEL& model);

// ==== generators (kit_models.cpp, kit_terrain.cpp, kit_missions.cpp) ====

// A model of one of the kit's shapes ("tank", "house", "pine" ... see kit_models.cpp) with the
// given size in metres; false for an unknown shape.
bool kit_MakeModel(std::string_view name, std::string_view shape, double length_m, double width_m,
                   double height_m, bool absolute, KIT_MODEL& out);

struct KIT_FILE {
  std::string name;
  std::vector<uint8_t> data;
};

// Generates the image files a terrain description names from a seed and a style ("valley",
// "marsh" or "desert"): the colour map as JPEG (color_map without extension), TGA or PCX, the
// elevation map as 8-bit PCX or R16, the character map as PCX and the detail tiles as TGA (a
// detail_color of another kind is not made: the terrain is drawn without detail). False with
// error set when the description names a kind of file the kit cannot make.
bool kit_MakeTerrain(std::string_view trn_text, uint32_t seed, std::string_view style,
                     std::vector<KIT_FILE>& out, std::string& error);

// One catalogue type, as the mission generator needs it.
struct KIT_TYPE {
  std::string name;
  int id;
  int kind;
  int attrib;
  bool placeable;  // a kind and no NoTool
};
// The types of an items.def text (first pass over its blocks).
std::vector<KIT_TYPE> kit_ReadCatalogue(std::string_view items_def);

// The fixed save time in the header of every sample mission: 22 December 2026, 9:05.
constexpr int KIT_MISSION_YEAR = 2026, KIT_MISSION_MONTH = 12, KIT_MISSION_DAY = 22;
constexpr int KIT_MISSION_HOUR = 9, KIT_MISSION_MINUTE = 5;

// The metafile text of a sample mission described by a mission source (see data/missions).
bool kit_MakeMission(std::string_view source, std::span<const KIT_TYPE> types, std::string& out,
                     std::string& error);
