// kit_terrain.cpp -- procedural sample terrains from a fixed seed: a tileable height field of
// integer value noise, water below the description's water height, a river and roads,
// vegetation, then the colour map (relief-shaded), the elevation map, the character map and
// the detail tiles in the file kinds the description names.
//
// Every plane is 1024 x 1024 and repeats at its edges, as the terrain does in the editor.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/datakit/kit.h"

namespace {

constexpr int N = 1024;
constexpr int MASK = N - 1;
constexpr int TILE = 64;
constexpr int TILE_COUNT = 256;
constexpr double PI = 3.14159265358979323846;

// Surface classes: the character of a cell is class * 16 + a variation 0-15.
enum CLASS : int {
  C_DEEP = 0,
  C_SHALLOW,
  C_SAND,
  C_GRASS,
  C_MEADOW,
  C_FOREST,
  C_ROCK,
  C_ROAD,
  C_FIELD,
  C_DIRT,
  C_SNOW,
  C_CLASS_COUNT
};

struct RGB {
  int r, g, b;
};

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Adds one octave of tileable value noise (lattice step period, amplitude amp) to field.
void AddNoise(std::vector<int>& field, int period, int amp, uint32_t seed) {
  const int g = N / period;
  std::vector<int> lattice(size_t(g) * g);
  for (int y = 0; y < g; ++y)
    for (int x = 0; x < g; ++x)
      lattice[size_t(y) * g + x] = int(Hash(x, y, seed) & 0xFFFF) - 0x8000;
  std::vector<int> weight(period);
  for (int i = 0; i < period; ++i) {
    const int t = i * 256 / period;             // 0..255
    weight[i] = t * t * (768 - 2 * t) / 65536;  // smoothstep, 0..256
  }
  for (int y = 0; y < N; ++y) {
    const int iy = y / period, wy = weight[y % period];
    const int* r0 = &lattice[size_t(iy) * g];
    const int* r1 = &lattice[size_t((iy + 1) % g) * g];
    int* out = &field[size_t(y) * N];
    for (int x = 0; x < N; ++x) {
      const int ix = x / period, ix1 = (ix + 1) % g, wx = weight[x % period];
      const int top = r0[ix] + (((r0[ix1] - r0[ix]) * wx) >> 8);
      const int bot = r1[ix] + (((r1[ix1] - r1[ix]) * wx) >> 8);
      const int v = top + (((bot - top) * wy) >> 8);  // -32768..32767
      out[x] += int((int64_t(v) * amp) >> 15);
    }
  }
}

// Fractal noise with octaves from period 512 (or start) down to 8; result roughly -amp..amp.
std::vector<int> Fractal(uint32_t seed, int amp, int start = 256, int stop = 8) {
  std::vector<int> f(size_t(N) * N, 0);
  int a = amp;
  for (int p = start; p >= stop; p /= 2, a = a * 55 / 100) AddNoise(f, p, a, seed + uint32_t(p));
  return f;
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Distance from row y to the meandering line y = centre(x), wrapped, in cells.
struct PATH {
  double base, a1, a2, p2;
  bool vertical;  // a line x = f(y) instead
  double At(int t) const {
    return base + a1 * std::sin(2 * PI * t / N) + a2 * std::sin(2 * PI * 3 * t / N + p2);
  }
  int Distance(int x, int y) const {
    const int along = vertical ? y : x, across = vertical ? x : y;
    int d = std::abs(across - int(std::lround(At(along)))) & MASK;
    return std::min(d, N - d);
  }
};

struct TERRAIN_GEN {
  std::vector<int> height;  // 0..65535
  std::vector<uint8_t> cls;
  std::vector<uint8_t> chr;
  int water = 0;  // elevation byte of the water line
};

RGB ClassColour(int c, bool desert) {
  static const RGB green[C_CLASS_COUNT] = {{28, 58, 92},    {52, 96, 118},   {196, 182, 140},
                                           {92, 128, 58},   {134, 150, 82},  {44, 78, 38},
                                           {128, 122, 112}, {150, 132, 104}, {160, 140, 70},
                                           {122, 100, 72},  {236, 238, 242}};
  static const RGB sand[C_CLASS_COUNT] = {{30, 70, 96},    {64, 118, 128},  {222, 196, 148},
                                          {120, 134, 70},  {176, 160, 104}, {64, 96, 48},
                                          {164, 118, 84},  {120, 110, 100}, {150, 150, 80},
                                          {192, 156, 110}, {236, 230, 220}};
  return desert ? sand[c] : green[c];
}

void Disk(TERRAIN_GEN& t, int cx, int cy, int r, uint8_t c) {
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx)
      if (dx * dx + dy * dy <= r * r) {
        const size_t i = size_t((cy + dy) & MASK) * N + ((cx + dx) & MASK);
        if (t.cls[i] != C_DEEP && t.cls[i] != C_SHALLOW && t.cls[i] != C_ROAD) t.cls[i] = c;
      }
}

// lift: the height of the mean ground above the water line, in elevation steps.
void Generate(TERRAIN_GEN& t, uint32_t seed, bool desert, int lift) {
  const int W = t.water;
  t.height = desert ? Fractal(seed, 20000, 256, 8) : Fractal(seed, 22000, 256, 4);
  std::vector<int>& h = t.height;
  std::vector<int> veg = Fractal(seed ^ 0x5EED, 20000, 128, 8);
  std::vector<int> detail = Fractal(seed ^ 0xD1E7, 6000, 32, 4);

  PATH river{desert ? 300.0 : 520.0, desert ? 90.0 : 140.0, 45.0, double(seed % 7), false};
  PATH road1{desert ? 640.0 : 300.0, 50.0, 20.0, double(seed % 5), true};
  PATH road2{desert ? 860.0 : 860.0, 30.0, 12.0, double(seed % 3), false};

  const int base = (W + lift) << 8;
  for (int y = 0; y < N; ++y) {
    for (int x = 0; x < N; ++x) {
      const size_t i = size_t(y) * N + x;
      int v = base + h[i];
      if (desert) {
        // dunes: ridges across the wind, plus flat-topped mesas where the noise is high
        const double ridge = std::fabs(std::sin(2 * PI * (x * 5 + y * 2 + detail[i] / 40) / N * 6));
        v += int(ridge * 2600) - 1300;
        if (h[i] > 9000) v = base + 9000 + (h[i] - 9000) / 6 + 9000;
        // an oasis lake in a wide hollow
        const int dx = ((x - 760) & MASK), dy = ((y - 200) & MASK);
        const int ddx = std::min(dx, N - dx), ddy = std::min(dy, N - dy);
        const int d2 = ddx * ddx + ddy * ddy;
        if (d2 < 130 * 130) v -= (130 * 130 - d2) * 3;
      }
      // the river valley: the ground falls toward the river bed below the water line
      const int d = river.Distance(x, y);
      const int valley = desert ? 40 : 150;
      if (d < valley) {
        const int bed = (W - (desert ? 1 : 6)) << 8;
        const int k = d * 256 / valley;  // 0 at the river, 256 at the valley edge
        const int kk = k * k / 256;
        v = bed + int((int64_t(v - bed) * kk) >> 8);
        if (!desert && d < 8) v = std::min(v, (W - 4) << 8);
      }
      h[i] = Clamp(v, 0, 65535);
    }
  }
  // roads: flattened to the mean of a neighbourhood along the road, never under water
  for (int pass = 0; pass < 2; ++pass) {
    const PATH& road = pass == 0 ? road1 : road2;
    for (int y = 0; y < N; ++y)
      for (int x = 0; x < N; ++x) {
        if (road.Distance(x, y) > 3) continue;
        const size_t i = size_t(y) * N + x;
        h[i] = std::max(h[i], (W + 2) << 8);
      }
  }

  // classes
  t.cls.assign(size_t(N) * N, C_GRASS);
  for (int y = 0; y < N; ++y) {
    for (int x = 0; x < N; ++x) {
      const size_t i = size_t(y) * N + x;
      const int e = h[i] >> 8;
      const int slope =
          std::abs(h[size_t(y) * N + ((x + 1) & MASK)] - h[size_t(y) * N + ((x - 1) & MASK)]) +
          std::abs(h[size_t((y + 1) & MASK) * N + x] - h[size_t((y - 1) & MASK) * N + x]);
      int c;
      if (e < W - 3)
        c = C_DEEP;
      else if (e < W)
        c = C_SHALLOW;
      else if (e < W + 2)
        c = C_SAND;
      else if (desert) {
        if (slope > 900 || e > W + 110)
          c = C_ROCK;
        else if (veg[i] > 9000 && e < W + 30)
          c = C_MEADOW;
        else if (veg[i] < -8000)
          c = C_DIRT;
        else
          c = C_SAND;
      } else {
        if (e > W + 150)
          c = C_SNOW;
        else if (slope > 1400 || e > W + 125)
          c = C_ROCK;
        else if (veg[i] > 4000)
          c = C_FOREST;
        else if (veg[i] < -9000 && slope < 300)
          c = C_FIELD;
        else if (veg[i] < -3000)
          c = C_MEADOW;
        else
          c = C_GRASS;
      }
      t.cls[i] = uint8_t(c);
    }
  }
  // single trees (or shrubs) scattered over open ground
  const int trees = desert ? 900 : 4000;
  for (int k = 0; k < trees; ++k) {
    const uint32_t r = Hash(uint32_t(k), 77, seed);
    const int x = int(r & MASK), y = int((r >> 10) & MASK);
    const uint8_t c = t.cls[size_t(y) * N + x];
    if (c == C_GRASS || c == C_MEADOW || (desert && c == C_SAND && k % 3 == 0))
      Disk(t, x, y, 1 + int((r >> 20) % 3), C_FOREST);
  }
  // roads on top
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const size_t i = size_t(y) * N + x;
      if (road1.Distance(x, y) <= 2 || road2.Distance(x, y) <= 2)
        t.cls[i] = C_ROAD;
      else if ((road1.Distance(x, y) == 3 || road2.Distance(x, y) == 3) && t.cls[i] != C_SHALLOW &&
               t.cls[i] != C_DEEP)
        t.cls[i] = C_DIRT;
    }
  // characters: class and a variation from fine noise
  t.chr.resize(size_t(N) * N);
  for (size_t i = 0; i < t.chr.size(); ++i)
    t.chr[i] = uint8_t(t.cls[i] * 16 + Clamp((detail[i] + 6000) * 16 / 12000, 0, 15));
}

KIT_IMAGE32 ColourMap(const TERRAIN_GEN& t, uint32_t seed, bool desert) {
  KIT_IMAGE32 img;
  img.width = img.height = N;
  img.pixels.resize(size_t(N) * N);
  const std::vector<int>& h = t.height;
  for (int y = 0; y < N; ++y) {
    for (int x = 0; x < N; ++x) {
      const size_t i = size_t(y) * N + x;
      const int c = t.cls[i];
      RGB col = ClassColour(c, desert);
      const int noise = int(Hash(uint32_t(x), uint32_t(y), seed ^ 0xC0C0) % 21) - 10;
      int shade;
      if (c == C_DEEP || c == C_SHALLOW) {
        const int depth = Clamp((t.water << 8) - h[i], 0, 2048);
        shade = 256 - depth / 16;
      } else {
        // light from the north-west
        const int gx = h[size_t(y) * N + ((x - 1) & MASK)] - h[size_t(y) * N + ((x + 1) & MASK)];
        const int gy = h[size_t((y - 1) & MASK) * N + x] - h[size_t((y + 1) & MASK) * N + x];
        shade = Clamp(256 + (gx + gy) / 6, 150, 340);
      }
      const int r = Clamp((col.r + noise) * shade / 256, 0, 255);
      const int g = Clamp((col.g + noise) * shade / 256, 0, 255);
      const int b = Clamp((col.b + noise / 2) * shade / 256, 0, 255);
      img.pixels[i] = uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
    }
  }
  return img;
}

std::vector<uint8_t> CharPalette(bool desert) {
  std::vector<uint8_t> pal(768);
  for (int n = 0; n < 256; ++n) {
    const int c = n / 16;
    const RGB col = c < C_CLASS_COUNT ? ClassColour(c, desert) : RGB{255, 0, 255};
    const int k = 232 + (n % 16) * 3;  // variations get slightly brighter
    pal[size_t(n) * 3 + 0] = uint8_t(Clamp(col.r * k / 256, 0, 255));
    pal[size_t(n) * 3 + 1] = uint8_t(Clamp(col.g * k / 256, 0, 255));
    pal[size_t(n) * 3 + 2] = uint8_t(Clamp(col.b * k / 256, 0, 255));
  }
  return pal;
}

// The detail tiles: 256 tiles of 64 x 64 stacked from top to bottom; tile n belongs to the
// character n. Texture and alpha follow the surface: grass blades, pebbles, ripples, stones.
KIT_IMAGE32 DetailTiles(uint32_t seed, bool desert) {
  KIT_IMAGE32 img;
  img.width = TILE;
  img.height = TILE * TILE_COUNT;
  img.pixels.resize(size_t(img.width) * img.height);
  for (int n = 0; n < TILE_COUNT; ++n) {
    const int c = n / 16;
    const RGB col = c < C_CLASS_COUNT ? ClassColour(c, desert) : RGB{128, 128, 128};
    for (int y = 0; y < TILE; ++y) {
      for (int x = 0; x < TILE; ++x) {
        const uint32_t r = Hash(uint32_t(x + n * 131), uint32_t(y), seed ^ 0x7115);
        // tileable pattern: 8-pixel blobs with wrap-around
        const uint32_t blob = Hash(uint32_t(x / 8 + n * 17), uint32_t(y / 8), seed) & 0xFF;
        int v = int(r & 0x3F) - 32;
        int alpha;
        switch (c) {
          case C_GRASS:
          case C_MEADOW:
          case C_FOREST:
            v += (x + (r >> 8) % 3) % 4 == 0 ? 30 : 0;
            alpha = 140 + int(blob % 100);
            break;
          case C_ROCK:
          case C_ROAD:
          case C_DIRT:
            v += blob > 200 ? 40 : 0;
            alpha = 200 + int(blob % 56);
            break;
          case C_SAND:
            v += int(24 * std::sin(2 * PI * (x + 2 * y) / 16));
            alpha = 180;
            break;
          case C_DEEP:
          case C_SHALLOW:
            v /= 2;
            alpha = 64 + int(blob % 64);
            break;
          default: alpha = 128 + int(blob % 128); break;
        }
        const uint32_t rr = uint32_t(Clamp(col.r + v, 0, 255));
        const uint32_t gg = uint32_t(Clamp(col.g + v, 0, 255));
        const uint32_t bb = uint32_t(Clamp(col.b + v, 0, 255));
        img.pixels[size_t(n * TILE + y) * TILE + x] =
            uint32_t(Clamp(alpha, 0, 255)) << 24 | rr << 16 | gg << 8 | bb;
      }
    }
  }
  return img;
}

// The first value of keyword in a description, or empty.
std::string TrnValue(std::string_view trn, std::string_view keyword) {
  size_t pos = 0;
  while (pos < trn.size()) {
    size_t end = trn.find('\n', pos);
    if (end == std::string_view::npos) end = trn.size();
    std::string_view line = trn.substr(pos, end - pos);
    pos = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.size() <= keyword.size() || line.substr(0, keyword.size()) != keyword) continue;
    const char sep = line[keyword.size()];
    if (sep != ' ' && sep != '\t') continue;
    line.remove_prefix(keyword.size());
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t' || line.front() == '"'))
      line.remove_prefix(1);
    size_t stop = 0;
    while (stop < line.size() && line[stop] != ' ' && line[stop] != '\t' && line[stop] != '"' &&
           line[stop] != '\r')
      ++stop;
    return std::string(line.substr(0, stop));
  }
  return {};
}

std::string WithExtension(const std::string& name, const char* ext) {
  return name.find('.') == std::string::npos ? name + "." + ext : name;
}

std::string Extension(const std::string& name) {
  const size_t dot = name.rfind('.');
  std::string e = dot == std::string::npos ? "" : name.substr(dot + 1);
  for (char& c : e) c = char(std::tolower(static_cast<unsigned char>(c)));
  return e;
}

std::string Stem(const std::string& name) { return name.substr(0, name.find('.')); }

}  // namespace

bool kit_MakeTerrain(std::string_view trn_text, uint32_t seed, std::string_view style,
                     std::vector<KIT_FILE>& out, std::string& error) {
  const bool desert = style == "desert";
  if (!desert && style != "valley" && style != "marsh") {
    error = "unknown terrain style " + std::string(style);
    return false;
  }
  TERRAIN_GEN t;
  t.water = std::atoi(TrnValue(trn_text, "water_height").c_str());
  if (t.water < 8 || t.water > 200) {
    error = "water_height must lie in 8..200";
    return false;
  }
  Generate(t, seed, desert, desert ? 95 : style == "marsh" ? 14 : 40);

  const std::string color = WithExtension(TrnValue(trn_text, "color_map"), "tga");
  const std::string elev = WithExtension(TrnValue(trn_text, "elev_map"), "pcx");
  const std::string chars = WithExtension(TrnValue(trn_text, "detail_map"), "pcx");
  const std::string tiles = WithExtension(TrnValue(trn_text, "detail_color"), "tga");

  // colour map: a JPEG beside a name without extension wins in the loader, so a color_map
  // without extension is written as JPEG; one naming a .tga is written as TGA
  KIT_IMAGE32 colour = ColourMap(t, seed, desert);
  if (TrnValue(trn_text, "color_map").find('.') == std::string::npos) {
    out.push_back({Stem(color) + ".jpg", kit_BuildJpeg(colour, 88, 64)});
  } else if (Extension(color) == "tga") {
    out.push_back({color, kit_BuildTga(colour, KIT_TGA_RLE24)});
  } else if (Extension(color) == "pcx") {
    // the loader shows a PCX colour map by the green of its palette: index = green
    std::vector<uint8_t> green(colour.pixels.size());
    for (size_t i = 0; i < green.size(); ++i) green[i] = uint8_t(colour.pixels[i] >> 8);
    std::vector<uint8_t> palette(768);
    for (int i = 0; i < 256; ++i) {
      palette[size_t(i) * 3 + 0] = uint8_t(i * 3 / 5);
      palette[size_t(i) * 3 + 1] = uint8_t(i);
      palette[size_t(i) * 3 + 2] = uint8_t(i / 2);
    }
    out.push_back({color, kit_BuildPcx(green, N, N, palette)});
  } else {
    error = "color_map must be a .tga or .pcx or have no extension";
    return false;
  }

  if (Extension(elev) == "r16") {
    std::vector<uint16_t> samples(t.height.begin(), t.height.end());
    out.push_back({elev, kit_BuildR16(samples, N, N)});
  } else if (Extension(elev) == "pcx") {
    std::vector<uint8_t> v(t.height.size());
    for (size_t i = 0; i < v.size(); ++i) v[i] = uint8_t(t.height[i] >> 8);
    std::vector<uint8_t> grey(768);
    for (int i = 0; i < 768; ++i) grey[size_t(i)] = uint8_t(i / 3);
    out.push_back({elev, kit_BuildPcx(v, N, N, grey)});
  } else {
    error = "elev_map must be .pcx or .r16";
    return false;
  }

  // a detail_color that is no TGA is left out: the terrain is then drawn without detail
  if (Extension(chars) != "pcx") {
    error = "detail_map must be .pcx";
    return false;
  }
  out.push_back({chars, kit_BuildPcx(t.chr, N, N, CharPalette(desert))});
  if (Extension(tiles) != "tga") return true;
  out.push_back(
      {tiles, kit_BuildTga(DetailTiles(seed, desert), desert ? KIT_TGA_RLE32 : KIT_TGA_RGBA32)});
  return true;
}
