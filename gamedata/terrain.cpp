// terrain.cpp -- the terrain description reader, the plane loader and the character map save.
//
// Memory: the planes of a TERRAIN are heap buffers owned by the record and allocated only when a
// load fills them (a plane that a load leaves zero stays unallocated and reads as the shared
// zero plane). Releasing a terrain is a handful of pointer resets, so clearing a page, the
// clipboard or the scratch record costs nothing in plane memory. A load reuses the buffers of
// the terrain it replaces (all 32-bit planes have the same size) and frees those it does not
// need. Planes that a load fills completely are not cleared first; partly filled ones are.
//
// Image sizes: the colour, elevation and character planes are 1024 × 1024. A larger image is cut
// to the plane and a smaller one fills the top-left corner of the plane, row by row; the rest of
// the plane stays zero. The tile planes take the image's cells in order (at most 4 Mi cells).
#include "gamedata/terrain.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/asciiparse.h"
#include "foundation/file.h"
#include "foundation/format.h"
#include "foundation/mem.h"
#include "gamedata/image.h"
#include "gamedata/jpeg.h"

namespace {

constexpr int kMask = TERRAIN_SIZE - 1;
constexpr int kPathSize = 128;

// Zero planes handed out (read-only) for planes a terrain does not hold. They are not const so
// that they are zero-initialised storage (.bss), which costs the program file nothing, rather
// than 5 MiB of zero bytes in its read-only data; they are never written, so their pages stay
// unbacked until something reads them.
uint32_t g_zero_plane[TERRAIN_TILES_CELLS];
uint8_t g_zero_bytes[TERRAIN_CELLS];
static_assert(TERRAIN_TILES_CELLS >= TERRAIN_CELLS && TERRAIN_TILES_CELLS >= TERRAIN_STRIP_CELLS);

template <typename T>
std::unique_ptr<T[]> NewPlane(size_t cells, bool zeroed) {
  return std::unique_ptr<T[]>(zeroed ? new (std::nothrow) T[cells]() : new (std::nothrow) T[cells]);
}

// The planes of the terrain a load replaces, kept for reuse by the planes of the new one, so
// that reloading a terrain touches no fresh memory. All 32-bit planes have the same size.
static_assert(TERRAIN_CELLS == TERRAIN_TILES_CELLS);
constexpr int kMaxSpares = 6;

struct SPARES {
  std::unique_ptr<uint32_t[]> planes[kMaxSpares];
  std::unique_ptr<uint8_t[]> bytes;

  void Keep(std::unique_ptr<uint32_t[]>& p) {
    for (auto& slot : planes)
      if (!slot) {
        slot = std::move(p);
        return;
      }
    p.reset();
  }
  // A 32-bit plane, cleared when zeroed; none when memory runs out.
  std::unique_ptr<uint32_t[]> Take(bool zeroed) {
    for (auto& slot : planes)
      if (slot) {
        std::unique_ptr<uint32_t[]> p = std::move(slot);
        if (zeroed) std::memset(p.get(), 0, size_t{TERRAIN_CELLS} * 4);
        return p;
      }
    return NewPlane<uint32_t>(TERRAIN_CELLS, zeroed);
  }
  std::unique_ptr<uint8_t[]> TakeBytes(bool zeroed) {
    if (!bytes) return NewPlane<uint8_t>(TERRAIN_CELLS, zeroed);
    if (zeroed) std::memset(bytes.get(), 0, TERRAIN_CELLS);
    return std::move(bytes);
  }
};

template <typename T>
T* PlaneMut(TERRAIN_PLANE<T>& plane, size_t cells) {
  if (!plane) plane = NewPlane<T>(cells, true);
  return plane.get();
}

// The extension of a file name: the text from its first '.' on (".tga"), "" when none.
const char* ExtensionOf(const char* name) {
  const char* dot = std::strchr(name, '.');
  return dot ? dot : "";
}

// ---- description values ----

// A real truncated toward zero, saturated to 32 bits.
int32_t TruncReal(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int32_t>(v);
}

int32_t ShiftLeft(int32_t v, int bits) {
  return static_cast<int32_t>(static_cast<uint32_t>(v) << bits);
}

// Copies a file-name value and appends '.' and the default extension when it has none.
void SetFileName(char (&field)[TERRAIN_FILE_SIZE], const char* value, std::string_view ext) {
  str_Copy(field, value);
  if (std::strchr(field, '.') == nullptr) path_SetExtension(field, ext);
}

// The file-name keywords; the field is reached through an offset table below.
struct FILE_FIELD {
  const char* keyword;
  size_t offset;
  const char* extension;
};

const FILE_FIELD kFileFields[] = {
    {"color_map", offsetof(TERRAIN_DESC, color_map), "tga"},
    {"elev_map", offsetof(TERRAIN_DESC, elev_map), "pcx"},
    {"detail_map", offsetof(TERRAIN_DESC, detail_map), "pcx"},
    {"detail_color", offsetof(TERRAIN_DESC, detail_color), "tga"},
    {"detail_elev", offsetof(TERRAIN_DESC, detail_elev), "pcx"},
    {"detail_shade", offsetof(TERRAIN_DESC, detail_shade), "pcx"},
    {"char_data", offsetof(TERRAIN_DESC, char_data), "txt"},
    {"sky_map", offsetof(TERRAIN_DESC, sky_map), "pcx"},
    {"sky_palette", offsetof(TERRAIN_DESC, sky_palette), "pcx"},
    {"water_map", offsetof(TERRAIN_DESC, water_map), "pcx"},
    {"water_palette", offsetof(TERRAIN_DESC, water_palette), "pcx"},
    {"moon_sun_object", offsetof(TERRAIN_DESC, moon_sun_object), "3do"},
    {"star_field", offsetof(TERRAIN_DESC, star_field), "sky"},
};

struct SURFACE_WORD {
  const char* word;
  uint8_t kind;
};

const SURFACE_WORD kSurfaces[] = {
    {"dirt", TERRAIN_SURFACE_DIRT}, {"grass", TERRAIN_SURFACE_GRASS},
    {"snow", TERRAIN_SURFACE_SNOW}, {"cement", TERRAIN_SURFACE_CEMENT},
    {"sand", TERRAIN_SURFACE_SAND}, {"packed_dirt", TERRAIN_SURFACE_PACKED_DIRT},
};

void SetDefaults(TERRAIN_DESC& d) {
  std::memset(&d, 0, sizeof d);
  d.sky_height = 1236;
  d.sun_slope = 60;
  d.horizon = 65536;
  d.turbidity[0] = 23;
  d.turbidity[1] = 8;
  d.turbidity[2] = 4;
  d.fog_color = static_cast<int32_t>(0xC0C0C0C0u);
}

// One line of a .trn file. Keywords are compared without regard to case; unknown keywords and
// lines with fewer values than their keyword takes are skipped. Never rejects a line.
void DescLine(TERRAIN_DESC& d, const ASCII_TOKENS& t) {
  if (t.count < 1) return;
  const char* key = t.token[0];
  const int values = t.count - 1;
  auto is = [key](const char* word) { return str_EqualNoCase(key, word); };

  for (const FILE_FIELD& f : kFileFields) {
    if (!is(f.keyword)) continue;
    if (values < 1) return;
    auto* field =
        reinterpret_cast<char(*)[TERRAIN_FILE_SIZE]>(reinterpret_cast<char*>(&d) + f.offset);
    SetFileName(*field, t.token[1], f.extension);
    return;
  }

  if (is("type")) {
    if (t.count != 5 || d.type_count >= TERRAIN_MAX_TYPES) return;
    TERRAIN_TYPE& e = d.types[d.type_count];
    for (int k = 0; k < 3; ++k) e.values[k] = ascii_ReadByte(t.token[1 + k]);
    e.surface = TERRAIN_SURFACE_NONE;
    for (const SURFACE_WORD& s : kSurfaces)
      if (str_EqualNoCase(t.token[4], s.word)) e.surface = s.kind;
    ++d.type_count;
    return;
  }
  if (values < 1) return;
  const char* v = t.token[1];
  if (is("terrain_name")) {
    str_Copy(d.terrain_name, v);
  } else if (is("terrain_creator")) {
    str_Copy(d.terrain_creator, v);
  } else if (is("camouflage")) {
    if (str_EqualNoCase(v, "green"))
      d.camouflage = 0;
    else if (str_EqualNoCase(v, "brown"))
      d.camouflage = 1;
    else if (str_EqualNoCase(v, "white"))
      d.camouflage = 2;
  } else if (is("sky_height")) {
    d.sky_height = ascii_ReadInt(v);
  } else if (is("sun_slope")) {
    d.sun_slope = ascii_ReadInt(v);
  } else if (is("water_height")) {
    d.water_height = ShiftLeft(ascii_ReadInt(v), 15);
  } else if (is("water_opacity")) {
    d.water_opacity = ascii_ReadFixed(v);
  } else if (is("filter")) {
    if (values < 3) return;
    for (int k = 0; k < 3; ++k) d.filter[k] = ascii_ReadInt(t.token[1 + k]);
  } else if (is("saturation")) {
    d.saturation = ascii_ReadInt(v);
  } else if (is("gamma")) {
    d.gamma = ascii_ReadInt(v);
  } else if (is("horizon")) {
    d.horizon = ascii_ReadFixed(v);
  } else if (is("turbidity")) {
    if (values < 3) return;
    d.turbidity[0] = TruncReal(fmt_ReadReal(t.token[1]));
    d.turbidity[1] = ascii_ReadInt(t.token[2]);
    d.turbidity[2] = ascii_ReadInt(t.token[3]);
  } else if (is("scale_bits")) {
    d.scale_bits = ascii_ReadInt(v);
  } else if (is("fog_color")) {
    if (values < 3) return;
    uint32_t r = static_cast<uint32_t>(ascii_ReadInt(t.token[1]));
    uint32_t g = static_cast<uint32_t>(ascii_ReadInt(t.token[2]));
    uint32_t b = static_cast<uint32_t>(ascii_ReadInt(t.token[3]));
    d.fog_color = static_cast<int32_t>((r << 16) + (g << 8) + b);
  } else if (is("fog_level")) {
    d.fog_level = ascii_ReadInt(v);
  }
}

// ---- planes ----

// Copies an image's cells into a 1024 × 1024 plane: the overlapping rectangle at the top left;
// the rest of the plane is zero. The plane comes from the spares; none when memory runs out.
template <typename T>
std::unique_ptr<T[]> PlaneFromImage(std::span<const T> cells, int width, int height,
                                    SPARES& spares) {
  const bool full = width >= TERRAIN_SIZE && height >= TERRAIN_SIZE;
  std::unique_ptr<T[]> plane;
  if constexpr (sizeof(T) == 4)
    plane = spares.Take(!full);
  else
    plane = spares.TakeBytes(!full);
  if (!plane) return plane;
  const int w = width < TERRAIN_SIZE ? width : TERRAIN_SIZE;
  const int h = height < TERRAIN_SIZE ? height : TERRAIN_SIZE;
  for (int r = 0; r < h; ++r)
    std::memcpy(plane.get() + static_cast<size_t>(r) * TERRAIN_SIZE,
                cells.data() + static_cast<size_t>(r) * width, static_cast<size_t>(w) * sizeof(T));
  return plane;
}

// Colour plane from name with its extension set to jpg, when that file exists, is 1024 × 1024
// and decodes. False otherwise (the plane stays as it was).
bool LoadJpegColor(const char* color_map, TERRAIN& t, SPARES& spares) {
  char jpg[kPathSize];
  str_Copy(jpg, color_map);
  path_SetExtension(jpg, "jpg");
  if (!file_Exists(jpg)) return false;
  uint8_t* data = file_LoadFileEx(jpg);
  if (!data) return false;
  std::span<const uint8_t> bytes(data, file_LastLoadedSize());
  int width = 0, height = 0;
  bool ok = jpeg_GetSize(bytes, &width, &height) && width == TERRAIN_SIZE && height == TERRAIN_SIZE;
  if (ok) {
    std::unique_ptr<uint32_t[]> plane = spares.Take(false);
    ok = plane && jpeg_Decode(bytes, TERRAIN_SIZE, TERRAIN_SIZE,
                              std::span<uint32_t>(plane.get(), TERRAIN_CELLS));
    if (ok)
      t.color = std::move(plane);
    else if (plane)
      spares.Keep(plane);
  }
  mem_FreeMem(data);
  return ok;
}

void LoadColor(const TERRAIN_DESC& d, TERRAIN& t, SPARES& spares) {
  if (!d.color_map[0]) return;
  if (LoadJpegColor(d.color_map, t, spares)) return;
  const char* ext = ExtensionOf(d.color_map);
  IMAGE image{};
  int r = -1;
  if (str_EqualNoCase(ext, ".tga"))
    r = image_LoadTga(image, d.color_map);
  else if (str_EqualNoCase(ext, ".pcx"))
    r = image_LoadPcxGreen(image, d.color_map);
  if (r == IMAGE_OK)
    t.color = PlaneFromImage(image_Pixels32(image), image.width, image.height, spares);
  image_Free(image);
}

void LoadElevation(const TERRAIN_DESC& d, TERRAIN& t, SPARES& spares) {
  const char* ext = ExtensionOf(d.elev_map);
  IMAGE image{};
  if (str_EqualNoCase(ext, ".r16")) {
    if (image_LoadR16(image, d.elev_map) == IMAGE_OK)
      t.elevation = PlaneFromImage(image_Pixels32(image), image.width, image.height, spares);
  } else if (str_EqualNoCase(ext, ".pcx")) {
    if (image_LoadPcx(image, d.elev_map) == IMAGE_OK) {
      std::unique_ptr<uint8_t[]> values =
          PlaneFromImage(image_Indices(image), image.width, image.height, spares);
      image_Free(image);
      std::unique_ptr<uint32_t[]> plane = spares.Take(false);
      if (values && plane) {
        terrain_SmoothElevation(std::span<const uint8_t>(values.get(), TERRAIN_CELLS),
                                std::span<uint32_t>(plane.get(), TERRAIN_CELLS));
        t.elevation = std::move(plane);
      } else if (plane) {
        spares.Keep(plane);
      }
      if (values) spares.bytes = std::move(values);
    }
  }
  image_Free(image);
}

void FillStripHeader(TERRAIN_STRIP_HEADER& h) {
  h.width = TERRAIN_STRIP_WIDTH;
  h.height = -TERRAIN_STRIP_HEIGHT;
  h.planes = 1;
  h.bit_count = 32;
  h.compression = 0;
  h.x_pels_per_meter = 1000;
  h.y_pels_per_meter = 1000;
}

void LoadDetail(const TERRAIN_DESC& d, TERRAIN& t, int& terrain_detail, SPARES& spares) {
  if (!str_EqualNoCase(ExtensionOf(d.detail_color), ".tga")) {
    terrain_detail = 0;
    return;
  }
  IMAGE image{};
  if (image_LoadTga(image, d.detail_color) == IMAGE_OK) {
    std::span<uint32_t> px = image_Pixels32Mut(image);
    const size_t n = px.size() < size_t{TERRAIN_TILES_CELLS} ? px.size() : TERRAIN_TILES_CELLS;
    const bool full = n == size_t{TERRAIN_TILES_CELLS};
    std::unique_ptr<uint32_t[]> chars = spares.Take(!full);
    std::unique_ptr<uint32_t[]> detail = spares.Take(!full);
    if (chars && detail) {
      std::memcpy(chars.get(), px.data(), n * 4);
      terrain_ConvertDetail(px.first(n));
      std::memcpy(detail.get(), px.data(), n * 4);
      t.char_tiles = std::move(chars);
      t.detail_tiles = std::move(detail);
      FillStripHeader(t.strip_header);
    } else {
      if (chars) spares.Keep(chars);
      if (detail) spares.Keep(detail);
    }
  }
  image_Free(image);
}

void LoadCharMap(const TERRAIN_DESC& d, TERRAIN& t, int& terrain_detail, int& char_map_modified,
                 SPARES& spares) {
  if (!str_EqualNoCase(ExtensionOf(d.detail_map), ".pcx")) {
    terrain_detail = 0;
    return;
  }
  IMAGE image{};
  if (image_LoadPcx(image, d.detail_map) == IMAGE_OK) {
    std::unique_ptr<uint8_t[]> map =
        PlaneFromImage(image_Indices(image), image.width, image.height, spares);
    if (map) {
      t.char_map = std::move(map);
      std::span<const uint32_t> pal = image_Palette(image);
      for (int i = 0; i < IMAGE_PALETTE_ENTRIES; ++i) {
        t.char_palette[i * 3] = static_cast<uint8_t>(pal[i] >> 16);
        t.char_palette[i * 3 + 1] = static_cast<uint8_t>(pal[i] >> 8);
        t.char_palette[i * 3 + 2] = static_cast<uint8_t>(pal[i]);
      }
      char_map_modified = 0;
    }
  }
  image_Free(image);
}

}  // namespace

// ==== lifetime ====

void terrain_Release(TERRAIN& t) {
  t.color.reset();
  t.elevation.reset();
  t.first_order.reset();
  t.char_map.reset();
  t.detail_tiles.reset();
  t.char_tiles.reset();
  t.strip_image.reset();
  std::memset(t.char_palette, 0, sizeof t.char_palette);
  t.strip_header = TERRAIN_STRIP_HEADER{};
  std::memset(&t.desc, 0, sizeof t.desc);
}

uint32_t* terrain_ColorMut(TERRAIN& t) { return PlaneMut(t.color, TERRAIN_CELLS); }
uint32_t* terrain_ElevationMut(TERRAIN& t) { return PlaneMut(t.elevation, TERRAIN_CELLS); }
uint32_t* terrain_FirstOrderMut(TERRAIN& t) { return PlaneMut(t.first_order, TERRAIN_CELLS); }
uint8_t* terrain_CharMapMut(TERRAIN& t) { return PlaneMut(t.char_map, TERRAIN_CELLS); }
uint32_t* terrain_DetailTilesMut(TERRAIN& t) {
  return PlaneMut(t.detail_tiles, TERRAIN_TILES_CELLS);
}
uint32_t* terrain_CharTilesMut(TERRAIN& t) { return PlaneMut(t.char_tiles, TERRAIN_TILES_CELLS); }
uint32_t* terrain_StripImageMut(TERRAIN& t) { return PlaneMut(t.strip_image, TERRAIN_STRIP_CELLS); }

// ==== read access ====

namespace {
std::span<const uint32_t> Plane32(const TERRAIN_PLANE<uint32_t>& p, size_t cells) {
  return {p ? p.get() : g_zero_plane, cells};
}
}  // namespace

std::span<const uint32_t> terrain_ColorPlane(const TERRAIN& t) {
  return Plane32(t.color, TERRAIN_CELLS);
}
std::span<const uint32_t> terrain_ElevationPlane(const TERRAIN& t) {
  return Plane32(t.elevation, TERRAIN_CELLS);
}
std::span<const uint32_t> terrain_FirstOrderPlane(const TERRAIN& t) {
  return Plane32(t.first_order, TERRAIN_CELLS);
}
std::span<const uint8_t> terrain_CharMap(const TERRAIN& t) {
  return {t.char_map ? t.char_map.get() : g_zero_bytes, TERRAIN_CELLS};
}
std::span<const uint32_t> terrain_DetailTiles(const TERRAIN& t) {
  return Plane32(t.detail_tiles, TERRAIN_TILES_CELLS);
}
std::span<const uint32_t> terrain_CharTiles(const TERRAIN& t) {
  return Plane32(t.char_tiles, TERRAIN_TILES_CELLS);
}
std::span<const uint32_t> terrain_StripImage(const TERRAIN& t) {
  return Plane32(t.strip_image, TERRAIN_STRIP_CELLS);
}
std::span<const uint32_t> terrain_Tile(std::span<const uint32_t> tiles, int n) {
  if (n < 0 || n >= TERRAIN_TILE_COUNT ||
      tiles.size() < static_cast<size_t>(n + 1) * TERRAIN_TILE_CELLS)
    return {};
  return tiles.subspan(static_cast<size_t>(n) * TERRAIN_TILE_CELLS, TERRAIN_TILE_CELLS);
}

// ==== description ====

int terrain_LoadDesc(const char* name, TERRAIN_DESC& desc) {
  SetDefaults(desc);
  char path[kPathSize];
  str_Copy(path, name ? name : "");
  path_SetExtension(path, "trn");
  if (!file_Exists(path)) return 1;
  int r = ascii_ParseFile(
      path,
      [&desc](const ASCII_TOKENS* tokens, int) {
        if (tokens) DescLine(desc, *tokens);
        return 0;
      },
      0, nullptr);  // no line is rejected
  return r == 0 ? 1 : 0;
}

// ==== loading ====

int terrain_Load(const char* name, TERRAIN& t, int& terrain_detail, int& char_map_modified,
                 int& terrain_water_height) {
  // 1. every plane zero: the old planes leave the record (kept aside for reuse by the new
  // planes, and freed at the end when the new terrain has no use for them)
  SPARES spares;
  spares.Keep(t.color.owned());
  spares.Keep(t.elevation.owned());
  spares.Keep(t.first_order.owned());
  spares.Keep(t.detail_tiles.owned());
  spares.Keep(t.char_tiles.owned());
  spares.bytes = std::move(t.char_map.owned());
  t.strip_image.reset();
  terrain_detail = 1;
  // 2. no terrain: no description either, so that a character map save cannot write over the
  // previous terrain's file
  if (!name || !name[0]) {
    std::memset(&t.desc, 0, sizeof t.desc);
    return 1;
  }
  // 3. the description
  if (!terrain_LoadDesc(name, t.desc)) return 0;
  const TERRAIN_DESC& d = t.desc;
  LoadColor(d, t, spares);                                       // 4.
  LoadElevation(d, t, spares);                                   // 5.
  LoadDetail(d, t, terrain_detail, spares);                      // 6.
  LoadCharMap(d, t, terrain_detail, char_map_modified, spares);  // 7.
  if (t.elevation) {                                             // 8. (all zero without elevation)
    std::unique_ptr<uint32_t[]> fo = spares.Take(false);
    if (fo) {
      terrain_BuildFirstOrder(std::span<const uint32_t>(t.elevation.get(), TERRAIN_CELLS),
                              std::span<uint32_t>(fo.get(), TERRAIN_CELLS));
      t.first_order = std::move(fo);
    }
  }
  terrain_water_height = d.water_height >> 15;  // 9.
  return 1;
}

int terrain_SaveCharMap(const TERRAIN& t) {
  if (!t.desc.detail_map[0]) return 0;
  return image_SavePcx(terrain_CharMap(t), t.char_palette, t.desc.detail_map, TERRAIN_SIZE,
                       TERRAIN_SIZE);
}

// ==== algorithms ====

// The interior columns 1 ... 1022 need no wrapping, so that loop is plain enough for the
// compiler to vectorize; the two edge columns take their neighbours modulo 1024.
void terrain_SmoothElevation(std::span<const uint8_t> v, std::span<uint32_t> out) {
  if (v.size() < size_t{TERRAIN_CELLS} || out.size() < size_t{TERRAIN_CELLS}) return;
  auto cell = [](uint32_t corners, uint32_t sides, uint32_t center) {
    const uint64_t s = 2u * corners + 3u * sides + 9u * center;
    return static_cast<uint32_t>(((s * 256u * 2259u) >> 16) & 0xFFFFu);
  };
  for (int r = 0; r < TERRAIN_SIZE; ++r) {
    const uint8_t* up = v.data() + static_cast<size_t>((r - 1) & kMask) * TERRAIN_SIZE;
    const uint8_t* mid = v.data() + static_cast<size_t>(r) * TERRAIN_SIZE;
    const uint8_t* down = v.data() + static_cast<size_t>((r + 1) & kMask) * TERRAIN_SIZE;
    uint32_t* dst = out.data() + static_cast<size_t>(r) * TERRAIN_SIZE;
    for (int c : {0, TERRAIN_SIZE - 1}) {
      const int l = (c - 1) & kMask, rt = (c + 1) & kMask;
      dst[c] = cell(uint32_t{up[l]} + up[rt] + down[l] + down[rt],
                    uint32_t{mid[l]} + mid[rt] + up[c] + down[c], mid[c]);
    }
    for (int c = 1; c < TERRAIN_SIZE - 1; ++c) {
      // (S × 256 × 2259) >> 16 is (S × 2259) >> 8, which stays within 32 bits (S ≤ 29 × 255)
      const uint32_t s = 2u * (uint32_t{up[c - 1]} + up[c + 1] + down[c - 1] + down[c + 1]) +
                         3u * (uint32_t{mid[c - 1]} + mid[c + 1] + up[c] + down[c]) + 9u * mid[c];
      dst[c] = ((s * 2259u) >> 8) & 0xFFFFu;
    }
  }
}

namespace {

uint32_t ConvertTexel(uint32_t p) {
  const uint32_t w0 = ((p & 0xFFu) * 257u) >> 1;
  const uint32_t w1 = (((p >> 8) & 0xFFu) * 257u) >> 1;
  const uint32_t w2 = (((p >> 16) & 0xFFu) * 257u) >> 1;
  const uint32_t w3 = (((p >> 24) & 0xFFu) * 257u) >> 1;
  const uint32_t b0 = ((w0 * w3) >> 16) >> 7;
  const uint32_t b1 = ((w1 * w3) >> 16) >> 7;
  const uint32_t b2 = ((w2 * w3) >> 16) >> 7;
  const uint32_t b3 = (((w3 * (w3 | 0x7F7Fu)) >> 16) >> 7) ^ 0x7Fu;
  return b0 | (b1 << 8) | (b2 << 16) | (b3 << 24);
}

}  // namespace

// Each pixel is four 16-bit lanes: a byte b widened with itself is b × 257, the high half of a
// 16 × 16-bit product is the product >> 16. Four pixels per SSE2 step where available.
void terrain_ConvertDetail(std::span<uint32_t> pixels) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i alpha_or = _mm_set_epi16(0x7F7F, 0, 0, 0, 0x7F7F, 0, 0, 0);
  const __m128i alpha_xor = _mm_set_epi16(0x7F, 0, 0, 0, 0x7F, 0, 0, 0);
  auto half = [&](__m128i bytes) {
    const __m128i w = _mm_srli_epi16(bytes, 1);  // (b × 257) >> 1 per lane
    __m128i a = _mm_shufflelo_epi16(w, _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i r = _mm_srli_epi16(_mm_mulhi_epu16(w, _mm_or_si128(a, alpha_or)), 7);
    return _mm_xor_si128(r, alpha_xor);
  };
  for (; i + 4 <= pixels.size(); i += 4) {
    __m128i* at = reinterpret_cast<__m128i*>(pixels.data() + i);
    const __m128i v = _mm_loadu_si128(at);
    const __m128i lo = half(_mm_unpacklo_epi8(v, v));
    const __m128i hi = half(_mm_unpackhi_epi8(v, v));
    _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < pixels.size(); ++i) pixels[i] = ConvertTexel(pixels[i]);
}

void terrain_BuildFirstOrder(std::span<const uint32_t> e, std::span<uint32_t> out) {
  if (e.size() < size_t{TERRAIN_CELLS} || out.size() < size_t{TERRAIN_CELLS}) return;
  for (int r = 0; r < TERRAIN_SIZE; ++r) {
    const uint32_t* up = e.data() + static_cast<size_t>((r - 1) & kMask) * TERRAIN_SIZE;
    const uint32_t* mid = e.data() + static_cast<size_t>(r) * TERRAIN_SIZE;
    const uint32_t* down = e.data() + static_cast<size_t>((r + 1) & kMask) * TERRAIN_SIZE;
    uint32_t* dst = out.data() + static_cast<size_t>(r) * TERRAIN_SIZE;
    for (int c : {0, TERRAIN_SIZE - 1}) {
      const uint32_t x = mid[c];
      const bool flat =
          x == down[c] && x == up[c] && x == mid[(c + 1) & kMask] && x == mid[(c - 1) & kMask];
      dst[c] = flat ? 0u : TERRAIN_FIRST_ORDER_EDGE;
    }
    for (int c = 1; c < TERRAIN_SIZE - 1; ++c) {
      const uint32_t x = mid[c];
      const uint32_t diff = (x ^ down[c]) | (x ^ up[c]) | (x ^ mid[c + 1]) | (x ^ mid[c - 1]);
      dst[c] = diff ? TERRAIN_FIRST_ORDER_EDGE : 0u;
    }
  }
}
