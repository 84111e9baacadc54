// terrain_bench.cpp -- loading a whole terrain (JPEG colour map, PCX elevation map, TGA detail
// tiles, PCX character map, the derived planes) and each of its steps on its own, with the share
// of each step in the sum of the steps printed at the end.
//
// The terrain is the sample data's "valley" (read from terrains.pff, as the editor reads it)
// when the sample data folder exists; otherwise a terrain of the same kinds and sizes is written
// to a temporary folder first (the colour map encoded with libjpeg-turbo, 4:2:0).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "foundation/asciiparse.h"
#include "foundation/file.h"
#include "foundation/format.h"
#include "foundation/mem.h"
#include "gamedata/image.h"
#include "gamedata/jpeg.h"
#include "gamedata/terrain.h"

namespace fs = std::filesystem;

namespace {

constexpr int N = TERRAIN_SIZE;

std::string g_name;  // the terrain loaded
// Filled once by SetUp; steps 2 to 5 take their file names from it, so it must not change while
// benchmarks run.
TERRAIN_DESC g_desc;

// ---- a terrain of our own ----

void WriteBytes(const fs::path& p, const std::vector<uint8_t>& b) {
  std::FILE* f = std::fopen(p.string().c_str(), "wb");
  if (!f) return;
  std::fwrite(b.data(), 1, b.size(), f);
  std::fclose(f);
}

// The result stays within -1.5 to 1.5, since the second sine is halved. The byte maps below scale
// it by that range.
double Hills(int x, int y) {
  return std::sin(x * 0.013) * std::cos(y * 0.011) + 0.5 * std::sin((x + 2 * y) * 0.027);
}

std::vector<uint8_t> JpegColourMap() {
  std::vector<uint8_t> rgb(size_t(N) * N * 3);
  uint32_t s = 99;
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      // Unsigned arithmetic wraps, so the noise repeats exactly from run to run. Only the top byte
      // is used, which puts n between -0.5 and 0.5.
      s = s * 1664525u + 1013904223u;
      const double h = Hills(x, y), n = double(s >> 24) / 255.0 - 0.5;
      uint8_t* p = &rgb[(size_t(y) * N + x) * 3];
      // With h within 1.5 of zero, red runs from 110 - 75 - 10 = 25 to 110 + 75 + 10 = 195. The
      // clamps matter only if these factors grow.
      p[0] = uint8_t(std::lround(std::fmin(255, std::fmax(0, 110 + 50 * h + 20 * n))));
      p[1] = uint8_t(std::lround(std::fmin(255, std::fmax(0, 130 + 40 * h + 20 * n))));
      p[2] = uint8_t(std::lround(std::fmin(255, std::fmax(0, 70 + 20 * h + 20 * n))));
    }
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  // The error handler has to be in place before jpeg_create_compress. The standard one prints a
  // message and exits the process, so the calls below return no errors to check.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  // Given a null buffer, libjpeg allocates one and enlarges it as needed. mem and size are final
  // only after jpeg_finish_compress, and the buffer is left to the caller to free.
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = N;
  c.image_height = N;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space and also reset the quality, so this call stands between
  // the two settings.
  jpeg_set_defaults(&c);  // 2 × 2 chroma sampling
  jpeg_set_quality(&c, 90, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = &rgb[size_t(c.next_scanline) * N * 3];
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  std::vector<uint8_t> out(mem, mem + size);
  jpeg_destroy_compress(&c);
  std::free(mem);
  return out;
}

std::vector<uint8_t> Pcx(const std::vector<uint8_t>& pixels, int w, int h) {
  std::vector<uint8_t> pal(768), out;
  // A grey ramp: entry v has v in all three channels (bytes 600 to 602 hold 200), so a pixel's
  // index and its grey level are the same number.
  for (int i = 0; i < 768; ++i) pal[i] = uint8_t(i / 3);
  image_EncodePcx(pixels, pal, w, h, out);
  return out;
}

std::vector<uint8_t> DetailTga() {
  const int w = 64, h = 64 * 256;
  std::vector<uint8_t> f(18, 0);
  // TGA header: type 2 is uncompressed true colour, and sizes are little-endian. The height 16384
  // is 0x4000, stored as 0x00, 0x40; the width 64 needs only its low byte.
  f[2] = 2;
  f[12] = w;
  f[14] = uint8_t(h & 0xFF);
  f[15] = uint8_t(h >> 8);
  f[16] = 32;
  uint32_t s = 7;
  for (int i = 0; i < w * h; ++i) {
    s = s * 1664525u + 1013904223u;
    for (int k = 0; k < 4; ++k) f.push_back(uint8_t(s >> (8 + 6 * k)));
  }
  return f;
}

bool WriteOwnTerrain(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  std::vector<uint8_t> elev(size_t(N) * N), chars(size_t(N) * N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const double h = Hills(x, y);
      // Elevations run from 20 to 220, so the byte never overflows.
      elev[size_t(y) * N + x] = uint8_t(std::lround(120 + 100 * h / 1.5));
      // The high four bits come from the height band, the low four from the 64-cell square. At h =
      // 0 in the first square this is 12 * 16 + 0 = 192. The cast keeps eight bits, so band 16
      // starts again at 0.
      chars[size_t(y) * N + x] = uint8_t(int(8 * (h + 1.5)) * 16 + ((x / 64 + y / 64) & 15));
    }
  WriteBytes(dir / "bench.jpg", JpegColourMap());
  WriteBytes(dir / "bench_e.pcx", Pcx(elev, N, N));
  WriteBytes(dir / "bench_c.pcx", Pcx(chars, N, N));
  WriteBytes(dir / "bench_d.tga", DetailTga());
  // The names carry no extensions. Despite the keywords, detail_map names the character map of
  // step 5 and detail_color the tiles of step 4.
  const char* trn =
      "color_map bench\r\nelev_map bench_e\r\ndetail_map bench_c\r\ndetail_color bench_d\r\n"
      "water_height 20\r\n";
  WriteBytes(dir / "bench.trn", std::vector<uint8_t>(trn, trn + std::strlen(trn)));
  // The terrain is opened by bare name, so its folder becomes the current one. This call also
  // overwrites ec, so the result tells whether the folder could be entered.
  fs::current_path(dir, ec);
  return !ec;
}

bool SetUp() {
  mem_SetPoolSize(MEM_MAIN_POOL_SIZE);
  // The pools come before any loading, as the steps hand file buffers back with mem_FreeMem.
  if (mem_Init() != 0 || mem_InitImagePool() != 0 || mem_InitDirectoryPool() != 0) return false;
  std::error_code ec;
  const fs::path sample(MD_SAMPLE_DATA_DIR);
  if (fs::exists(sample / "terrains.pff", ec)) {
    fs::current_path(sample, ec);
    if (!ec && file_MountArchives("small.pff", "terrains.pff", nullptr) >= 1 &&
        file_Exists("valley.trn")) {
      g_name = "valley";
      std::printf("terrain: the sample data's valley (%s)\n", sample.string().c_str());
    }
  }
  // An empty name means that some condition above failed: no archive, no mount, or no valley.trn
  // in it.
  if (g_name.empty()) {
    if (!WriteOwnTerrain(fs::temp_directory_path() / "missioned-terrain-bench")) return false;
    g_name = "bench";
    std::printf("terrain: written by the benchmark\n");
  }
  return terrain_LoadDesc(g_name.c_str(), g_desc) == 1 && g_desc.color_map[0];
}

// ---- the steps ----

struct PLANES {
  // Shared by the steps, which run in the order they are registered. Steps 3 and 3a both write
  // elevation and step 6 reads it; run alone through a filter, step 6 works on zeros.
  std::vector<uint32_t> color, elevation, first_order, detail, chars;
  std::vector<uint8_t> char_map;
  PLANES()
      : color(TERRAIN_CELLS),
        elevation(TERRAIN_CELLS),
        first_order(TERRAIN_CELLS),
        detail(TERRAIN_TILES_CELLS),
        chars(TERRAIN_TILES_CELLS),
        char_map(TERRAIN_CELLS) {}
};

PLANES& Planes() {
  static PLANES p;
  return p;
}

void BM_WholeTerrain(benchmark::State& state) {
  auto t = std::make_unique<TERRAIN>();
  for (auto _ : state) {
    int detail = 0, modified = 0, water = 0;
    if (!terrain_Load(g_name.c_str(), *t, detail, modified, water)) state.SkipWithError("load");
    benchmark::DoNotOptimize(t->first_order.get());
  }
  // Checked once after the loop, outside the timing, so that a load which reports success but
  // lacks a plane still counts as an error.
  if (!t->color || !t->elevation || !t->detail_tiles || !t->char_map)
    state.SkipWithError("a plane was not loaded");
  terrain_Release(*t);
}

void BM_Step1_Description(benchmark::State& state) {
  TERRAIN_DESC d;
  for (auto _ : state) {
    if (terrain_LoadDesc(g_name.c_str(), d) != 1) state.SkipWithError("description");
    benchmark::DoNotOptimize(d.type_count);
  }
}

void BM_Step2_JpegColourMap(benchmark::State& state) {
  char jpg[FILE_PATH_SIZE];
  // A copy, because the extension is changed in place and g_desc is shared.
  str_Copy(jpg, g_desc.color_map);
  path_SetExtension(jpg, "jpg");
  for (auto _ : state) {
    uint8_t* data = file_LoadFileEx(jpg);
    if (!data) {
      state.SkipWithError("no JPEG colour map");
      break;
    }
    std::span<const uint8_t> bytes(data, file_LastLoadedSize());
    int w = 0, h = 0;
    // The size is checked before decoding, since the target plane holds exactly N x N cells. After
    // an error the body still runs on to mem_FreeMem, so the buffer is released.
    if (!jpeg_GetSize(bytes, &w, &h) || w != N || h != N ||
        !jpeg_Decode(bytes, N, N, Planes().color))
      state.SkipWithError("JPEG");
    mem_FreeMem(data);
  }
}

void BM_Step3_PcxElevation(benchmark::State& state) {
  std::vector<uint8_t> values(TERRAIN_CELLS);
  for (auto _ : state) {
    IMAGE image{};
    // The size check guards the memcpy, which reads TERRAIN_CELLS bytes. The step times file
    // reading, decoding and smoothing together; step 3a isolates the smoothing.
    if (image_LoadPcx(image, g_desc.elev_map) != IMAGE_OK || image.width != N || image.height != N)
      state.SkipWithError("elevation PCX");
    else
      std::memcpy(values.data(), image.pixels, TERRAIN_CELLS);
    image_Free(image);
    terrain_SmoothElevation(values, Planes().elevation);
  }
}

void BM_Step3a_SmoothingOnly(benchmark::State& state) {
  std::vector<uint8_t> values(TERRAIN_CELLS);
  // Scatters the values without a random generator: i = 1 gives 0x9E3779B1 >> 24 = 158, and i = 2
  // gives 0x13C, cut to 60.
  for (size_t i = 0; i < values.size(); ++i) values[i] = uint8_t(i * 2654435761u >> 24);
  for (auto _ : state) terrain_SmoothElevation(values, Planes().elevation);
}

void BM_Step4_TgaDetailTiles(benchmark::State& state) {
  for (auto _ : state) {
    IMAGE image{};
    if (image_LoadTga(image, g_desc.detail_color) != IMAGE_OK) {
      state.SkipWithError("detail TGA");
    } else {
      std::span<uint32_t> px = image_Pixels32Mut(image);
      // The smaller of the two sizes bounds both copies, so an image of another size overruns
      // neither side.
      const size_t n = std::min(px.size(), size_t{TERRAIN_TILES_CELLS});
      // Taken before the conversion, which rewrites the pixels in place: chars keeps the raw
      // pixels, detail gets the converted ones.
      std::memcpy(Planes().chars.data(), px.data(), n * 4);
      terrain_ConvertDetail(px.first(n));
      std::memcpy(Planes().detail.data(), px.data(), n * 4);
    }
    image_Free(image);
  }
}

void BM_Step4a_DetailConversionOnly(benchmark::State& state) {
  std::vector<uint32_t> px(TERRAIN_TILES_CELLS);
  for (auto _ : state) {
    // The conversion consumes its input, so each iteration needs fresh pixels; the refill is kept
    // out of the time.
    state.PauseTiming();
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint32_t(i * 2654435761u);
    state.ResumeTiming();
    terrain_ConvertDetail(px);
  }
}

void BM_Step5_PcxCharacterMap(benchmark::State& state) {
  for (auto _ : state) {
    IMAGE image{};
    if (image_LoadPcx(image, g_desc.detail_map) != IMAGE_OK || image.width != N ||
        image.height != N)
      state.SkipWithError("character PCX");
    else
      std::memcpy(Planes().char_map.data(), image.pixels, TERRAIN_CELLS);
    image_Free(image);
  }
}

void BM_Step6_FirstOrder(benchmark::State& state) {
  for (auto _ : state) terrain_BuildFirstOrder(Planes().elevation, Planes().first_order);
}

// Keep the unit at milliseconds: ShareReporter prints the adjusted times as "ms" without
// converting, and looks them up by these function names.
BENCHMARK(BM_WholeTerrain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step1_Description)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step2_JpegColourMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step3_PcxElevation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step3a_SmoothingOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step4_TgaDetailTiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step4a_DetailConversionOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step5_PcxCharacterMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step6_FirstOrder)->Unit(benchmark::kMillisecond);

// Prints the usual table, then each step's share of the sum of the steps (medians with
// --benchmark_repetitions) and the whole load beside that sum.
class ShareReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred || r.iterations <= 0) continue;
      // A single run counts directly. With repetitions the individual runs are passed over and
      // only their median is kept, so one benchmark has one entry.
      if ((r.run_type == Run::RT_Iteration && r.repetitions <= 1) ||
          (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median"))
        times_[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // Steps 3a and 4a are left out because their work is already inside steps 3 and 4 and would be
    // counted twice.
    const char* steps[] = {"BM_Step1_Description",     "BM_Step2_JpegColourMap",
                           "BM_Step3_PcxElevation",    "BM_Step4_TgaDetailTiles",
                           "BM_Step5_PcxCharacterMap", "BM_Step6_FirstOrder"};
    double sum = 0;
    for (const char* s : steps) sum += times_.count(s) ? times_[s] : 0;
    // With every step filtered out or failed there is nothing to divide by.
    if (sum <= 0) return;
    std::printf("\nshare of each step (sum of steps %.2f ms", sum);
    if (times_.count("BM_WholeTerrain"))
      std::printf(", whole load %.2f ms", times_["BM_WholeTerrain"]);
    std::printf("):\n");
    // The count test keeps operator[] from inserting a zero entry for a step that did not run; s +
    // 3 drops the "BM_" prefix.
    for (const char* s : steps)
      if (times_.count(s))
        std::printf("  %-26s %8.2f ms  %5.1f %%\n", s + 3, times_[s], 100.0 * times_[s] / sum);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  // Initialize removes the flags it knows from argv, so whatever remains is an error, reported
  // before SetUp writes any files.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!SetUp()) {
    std::fprintf(stderr, "the benchmark terrain cannot be set up\n");
    return 1;
  }
  ShareReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
