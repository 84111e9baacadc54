// terrain.h -- a page's terrain: the .trn description, the planes read from its image files
// (colour, elevation, character map, detail and character tiles), the derived first-order plane,
// and the character map save.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

// ==== sizes ====

constexpr int TERRAIN_SIZE = 1024;                          // cells per row and per column
constexpr int TERRAIN_CELLS = TERRAIN_SIZE * TERRAIN_SIZE;  // cells of one plane
constexpr int TERRAIN_TILE_SIZE = 64;                       // pixels per row of one tile
constexpr int TERRAIN_TILE_CELLS = TERRAIN_TILE_SIZE * TERRAIN_TILE_SIZE;
constexpr int TERRAIN_TILE_COUNT = 256;  // one tile per terrain character
constexpr int TERRAIN_TILES_CELLS = TERRAIN_TILE_COUNT * TERRAIN_TILE_CELLS;  // 4 MiB of uint32
constexpr int TERRAIN_PALETTE_SIZE = 768;                                     // 256 × (r, g, b)
constexpr int TERRAIN_STRIP_WIDTH = 768;   // character strip image (12 columns of 64 pixels)
constexpr int TERRAIN_STRIP_HEIGHT = 256;  // 4 rows of 64 pixels
constexpr int TERRAIN_STRIP_CELLS = TERRAIN_STRIP_WIDTH * TERRAIN_STRIP_HEIGHT;
constexpr uint32_t TERRAIN_FIRST_ORDER_EDGE = 0x404040u;  // first-order cell of a slope

// ==== description (.trn) ====

constexpr int TERRAIN_MAX_TYPES = 100;
constexpr int TERRAIN_NAME_SIZE = 80;
constexpr int TERRAIN_CREATOR_SIZE = 36;
constexpr int TERRAIN_FILE_SIZE = 16;  // every file-name field, terminator and extension included

// Surface kind of a terrain type entry.
enum TERRAIN_SURFACE : uint8_t {
  TERRAIN_SURFACE_NONE = 0,
  TERRAIN_SURFACE_DIRT = 1,
  TERRAIN_SURFACE_GRASS = 2,
  TERRAIN_SURFACE_SNOW = 3,
  TERRAIN_SURFACE_CEMENT = 4,
  TERRAIN_SURFACE_SAND = 5,
  TERRAIN_SURFACE_PACKED_DIRT = 6,
};

// One "type" line: three numbers (each kept as its low byte) and a surface kind.
struct TERRAIN_TYPE {
  uint8_t values[3];
  uint8_t surface;  // TERRAIN_SURFACE
};
static_assert(sizeof(TERRAIN_TYPE) == 4);

// The contents of one .trn file. Fields marked "stored only" are read and kept, not used.
struct TERRAIN_DESC {
  TERRAIN_TYPE types[TERRAIN_MAX_TYPES];  // filled in order of appearance, type_count entries
  char terrain_name[TERRAIN_NAME_SIZE];
  char terrain_creator[TERRAIN_CREATOR_SIZE];
  char color_map[TERRAIN_FILE_SIZE];        // colour plane (jpg tried first, then tga or pcx)
  char elev_map[TERRAIN_FILE_SIZE];         // elevation plane (pcx or r16)
  char detail_map[TERRAIN_FILE_SIZE];       // character map (8-bit pcx); the file a save writes
  char detail_color[TERRAIN_FILE_SIZE];     // detail tiles (tga)
  char detail_elev[TERRAIN_FILE_SIZE];      // stored only
  char detail_shade[TERRAIN_FILE_SIZE];     // stored only
  char char_data[TERRAIN_FILE_SIZE];        // stored only
  char sky_map[TERRAIN_FILE_SIZE];          // stored only
  char sky_palette[TERRAIN_FILE_SIZE];      // stored only
  char water_map[TERRAIN_FILE_SIZE];        // stored only
  char water_palette[TERRAIN_FILE_SIZE];    // stored only
  char moon_sun_object[TERRAIN_FILE_SIZE];  // stored only
  char star_field[TERRAIN_FILE_SIZE];       // stored only
  int camouflage;                           // green 0, brown 1, white 2; stored only
  int sky_height;                           // default 1236; stored only
  int sun_slope;                            // default 60; stored only
  int water_height;                         // the file's integer shifted left by 15
  int water_opacity;                        // 16.16; stored only
  int filter[3];                            // stored only
  int saturation;                           // stored only
  int gamma;                                // stored only
  int horizon;                              // 16.16, default 65536; stored only
  int turbidity[3];                         // defaults 23, 8, 4; stored only
  int type_count;                           // entries in types, at most TERRAIN_MAX_TYPES
  int scale_bits;                           // stored only
  int fog_color;  // (r << 16) + (g << 8) + b, default 0xC0C0C0C0; stored only
  int fog_level;  // stored only
};

// Header of the character strip image (a top-down 32-bit bitmap header).
struct TERRAIN_STRIP_HEADER {
  int32_t width;   // 768
  int32_t height;  // -256: top-down rows
  uint16_t planes;
  uint16_t bit_count;
  uint32_t compression;  // 0: none
  int32_t x_pels_per_meter;
  int32_t y_pels_per_meter;
};

// ==== the terrain of a page ====

// An owned plane buffer whose cells can be changed only through a terrain that can be changed:
// a read-only terrain (a read-only page) gives read-only cells.
template <typename T>
class TERRAIN_PLANE {
 public:
  TERRAIN_PLANE() = default;
  TERRAIN_PLANE& operator=(std::unique_ptr<T[]> cells) {
    cells_ = std::move(cells);
    return *this;
  }
  const T* get() const { return cells_.get(); }
  T* get() { return cells_.get(); }
  const T& operator[](size_t cell) const { return cells_[cell]; }
  T& operator[](size_t cell) { return cells_[cell]; }
  explicit operator bool() const { return cells_ != nullptr; }
  bool operator==(std::nullptr_t) const { return cells_ == nullptr; }
  void reset() { cells_.reset(); }
  // The buffer itself, which a load hands on for reuse.
  std::unique_ptr<T[]>& owned() { return cells_; }

 private:
  std::unique_ptr<T[]> cells_;
};

// The planes are owned buffers allocated only while a terrain is loaded: a page without terrain
// (and the clipboard and scratch records) holds none, and releasing them is a few pointer resets.
// A missing plane reads as all zero: use the terrain_*Plane accessors, which return a zero plane
// for a missing buffer. Every plane is indexed [row * TERRAIN_SIZE + column], row 0 at the top.
struct TERRAIN {
  TERRAIN_PLANE<uint32_t> color;           // TERRAIN_CELLS, 0x00RRGGBB
  TERRAIN_PLANE<uint32_t> elevation;       // TERRAIN_CELLS, height step in byte 1
  TERRAIN_PLANE<uint32_t> first_order;     // TERRAIN_CELLS, 0 or TERRAIN_FIRST_ORDER_EDGE
  TERRAIN_PLANE<uint8_t> char_map;         // TERRAIN_CELLS, terrain character of each cell
  uint8_t char_palette[TERRAIN_PALETTE_SIZE];  // the character map file's palette
  TERRAIN_PLANE<uint32_t> detail_tiles;    // TERRAIN_TILES_CELLS, converted for blending
  TERRAIN_PLANE<uint32_t> char_tiles;      // TERRAIN_TILES_CELLS, unconverted
  TERRAIN_PLANE<uint32_t> strip_image;     // TERRAIN_STRIP_CELLS, built by the strip window
  TERRAIN_STRIP_HEADER strip_header;           // filled when detail tiles are loaded
  TERRAIN_DESC desc;                           // the description as last loaded
};

// ==== lifetime ====

// Frees every plane and clears the palette, the strip header and the description. Cheap: no
// plane memory is touched.
void terrain_Release(TERRAIN& terrain);

// The plane's buffer, allocated zeroed when missing. None when memory runs out. Used by the
// loader and by painting (the character map) and the strip window (the strip image).
uint32_t* terrain_ColorMut(TERRAIN& terrain);
uint32_t* terrain_ElevationMut(TERRAIN& terrain);
uint32_t* terrain_FirstOrderMut(TERRAIN& terrain);
uint8_t* terrain_CharMapMut(TERRAIN& terrain);
uint32_t* terrain_DetailTilesMut(TERRAIN& terrain);
uint32_t* terrain_CharTilesMut(TERRAIN& terrain);
uint32_t* terrain_StripImageMut(TERRAIN& terrain);

// ==== read access (renderer, strip window, tools) ====

// The plane, or a shared all-zero plane of the same size when the terrain has none.
std::span<const uint32_t> terrain_ColorPlane(const TERRAIN& terrain);
std::span<const uint32_t> terrain_ElevationPlane(const TERRAIN& terrain);
std::span<const uint32_t> terrain_FirstOrderPlane(const TERRAIN& terrain);
std::span<const uint8_t> terrain_CharMap(const TERRAIN& terrain);
std::span<const uint32_t> terrain_DetailTiles(const TERRAIN& terrain);
std::span<const uint32_t> terrain_CharTiles(const TERRAIN& terrain);
std::span<const uint32_t> terrain_StripImage(const TERRAIN& terrain);
// Tile n (0 ... 255) of a tile plane: TERRAIN_TILE_CELLS cells, rows of 64.
std::span<const uint32_t> terrain_Tile(std::span<const uint32_t> tiles, int n);

// ==== description ====

// Reads name.trn (the extension of name set to trn) into desc after filling it with its
// defaults. 1 loaded or no such file (defaults kept); 0 when the parser fails.
int terrain_LoadDesc(const char* name, TERRAIN_DESC& desc);

// ==== loading and saving ====

// Loads the terrain named name (a page's MIS_INFO terrain; empty = none) into terrain and the
// page fields given by reference, in this order: every plane becomes zero (the old buffers are
// reused for the new planes or freed) and terrain_detail 1; an empty name stops here with 1 (the
// description is cleared too); reads the description (0 when it cannot be parsed: the planes stay
// zero); reads the colour (JPEG first, then TGA or PCX), elevation (R16 or smoothed PCX), detail
// tiles (TGA) and character map (PCX) planes; derives the first-order plane; sets
// terrain_water_height. A detail file of the wrong kind sets terrain_detail 0; a character map read
// sets char_map_modified 0. A missing or unreadable image leaves its plane zero. Result 1.
int terrain_Load(const char* name, TERRAIN& terrain, int& terrain_detail, int& char_map_modified,
                 int& terrain_water_height);

// Writes the character map and char_palette as a 1024 × 1024 8-bit PCX to desc.detail_map,
// through a temporary file renamed over the target (a map never read or painted is all zero).
// 1 written; 0 when desc.detail_map is empty or the write failed (the previous file is then
// untouched). The caller clears char_map_modified on success and reports a failure.
int terrain_SaveCharMap(const TERRAIN& terrain);

// ==== ground height ====

// Ground height in world units (1/256 m) at world point (x, y) from a TERRAIN_CELLS elevation
// plane (0 for none): the bilinear blend of the cell at column (x >> 8) & 1023, row
// -(y >> 8) & 1023 with its neighbours east and north, all in integers (each value doubled,
// 16-bit fractions, products cut to their low 32 bits before the shift). The one rule of the map
// panes, the dialogs and the line of sight.
inline int32_t terrain_GroundHeight(const uint32_t* e, int32_t x, int32_t y) {
  if (!e) return 0;
  constexpr int kMask = TERRAIN_SIZE - 1;
  auto mul16 = [](int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(a) * b)) >> 16;
  };
  const int c0 = (x >> 8) & kMask;
  const int c1 = (c0 + 1) & kMask;
  const int r0 = static_cast<int>(-(static_cast<int64_t>(y >> 8))) & kMask;
  const int r1 = (r0 - 1) & kMask;
  const int32_t fx = (x & 255) << 8;
  const int32_t fy = (y & 255) << 8;
  auto at = [&](int r, int c) { return static_cast<int32_t>(e[r * TERRAIN_SIZE + c] * 2u); };
  const int32_t e00 = at(r0, c0), e10 = at(r1, c0), e01 = at(r0, c1), e11 = at(r1, c1);
  const int32_t left = static_cast<int32_t>(static_cast<uint32_t>(e00) +
                                            static_cast<uint32_t>(mul16(fy, e10 - e00)));
  const int32_t right = static_cast<int32_t>(static_cast<uint32_t>(e01) +
                                             static_cast<uint32_t>(mul16(fy, e11 - e01)));
  const int32_t sum = static_cast<int32_t>(static_cast<uint32_t>(left) +
                                           static_cast<uint32_t>(mul16(fx, right - left)));
  return sum >> 2;
}

// ==== algorithms (exposed for tests and benchmarks) ====

// Smooths 8-bit elevation values (TERRAIN_CELLS, wrapping) into elevation cells.
void terrain_SmoothElevation(std::span<const uint8_t> values, std::span<uint32_t> cells);
// Converts tile pixels in place into blend-ready texels (each byte 0 ... 127).
void terrain_ConvertDetail(std::span<uint32_t> pixels);
// Derives the first-order plane from an elevation plane (both TERRAIN_CELLS, wrapping).
void terrain_BuildFirstOrder(std::span<const uint32_t> elevation, std::span<uint32_t> first_order);
