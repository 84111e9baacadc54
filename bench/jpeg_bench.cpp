// jpeg_bench.cpp -- decoding a 1024 x 1024 4:2:0 baseline JPEG: the project's decoder side by
// side with libjpeg-turbo (accurate integer IDCT, no fancy upsampling, RGB output), with the
// ratio of the two times printed at the end. The image is made here from a procedural picture
// and encoded with libjpeg-turbo, so the benchmark needs no sample data.
//
// The whole process too: `missiontool decode` of the same picture (quality 90, written to a
// temporary folder) to a PPM file beside `djpeg` making the same PPM (accurate integer IDCT,
// no fancy upsampling), each started, run and waited for (fork and exec) per iteration.
#include "gamedata/jpeg.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

// Times two JPEG decoders on the same images and first proves that they give the same pixels. A
// computed picture is encoded once per quality and cached by Image, so the benchmarks and the
// check in main share the same bytes. main compares the project's output with libjpeg-turbo's
// pixel by pixel and stops with status 1 on a difference. RatioReporter then collects the times as
// the benchmarks run and prints the ratios after the usual table.
constexpr int kSize = 1024;

// mgr must stay the first member: libjpeg hands back a pointer to it, which TrapError casts to the
// whole struct to reach jump.
struct ERROR_TRAP {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, and its default one ends the process. Jumping
// back to the caller's setjmp lets the caller decide instead.
void TrapError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ERROR_TRAP*>(cinfo->err)->jump, 1);
}

// A terrain-like colour picture: smooth hills of colour, fine texture, a few hard edges and a
// little noise, so that the coefficients are those of a natural image rather than of flat areas.
std::vector<uint8_t> MakePicture() {
  std::vector<uint8_t> pic(size_t(kSize) * kSize * 3);
  // The fixed seed gives the same picture in each run, so times can be compared between runs. The
  // unsigned multiplication wraps by definition.
  uint32_t s = 12345;
  for (int y = 0; y < kSize; y++) {
    for (int x = 0; x < kSize; x++) {
      s = s * 1664525u + 1013904223u;
      double hills = std::sin(x * 0.011) * std::cos(y * 0.017) + 0.5 * std::sin((x + y) * 0.031);
      double texture = std::sin(x * 0.41 + std::sin(y * 0.23) * 3.0) * std::cos(y * 0.37);
      double noise = double(s >> 24) / 255.0 - 0.5;
      // Diagonal bands 11 pixels wide, repeated every 300 columns. At y = 30 the offset is 20, so
      // x = 15 to 25 is road, then 315 to 325; abs is needed because the remainder is negative
      // left of the centre.
      bool road = std::abs((x - 2 * y / 3) % 300) < 6;
      double r = 110 + 60 * hills + 20 * texture + 12 * noise;
      double g = 120 + 45 * hills - 25 * texture + 12 * noise;
      double b = 80 + 30 * std::sin(y * 0.005) + 15 * texture + 12 * noise;
      if (road) r = g = b = 200 + 10 * noise;
      uint8_t* p = &pic[(size_t(y) * kSize + size_t(x)) * 3];
      // Clamped before narrowing, since the formula can leave the byte range: red can approach 110
      // - 90 - 20 - 6 = -6, which would wrap to 250, a bright dot in a dark area.
      p[0] = uint8_t(std::lround(r < 0 ? 0 : r > 255 ? 255 : r));
      p[1] = uint8_t(std::lround(g < 0 ? 0 : g > 255 ? 255 : g));
      p[2] = uint8_t(std::lround(b < 0 ? 0 : b > 255 ? 255 : b));
    }
  }
  return pic;
}

std::vector<uint8_t> Encode(int quality) {
  static const std::vector<uint8_t> pic = MakePicture();
  jpeg_compress_struct cinfo;
  ERROR_TRAP trap;
  // jpeg_std_error fills in the default handlers, so error_exit has to be replaced after it.
  cinfo.err = jpeg_std_error(&trap.mgr);
  trap.mgr.error_exit = TrapError;
  // A null buffer of size 0 makes jpeg_mem_dest allocate and grow the memory itself; it is ours to
  // free afterwards.
  unsigned char* mem = nullptr;
  unsigned long mem_size = 0;
  // setjmp returns 0 when first called and 1 when TrapError jumps here. Without an image there is
  // nothing to measure, so the program ends.
  if (setjmp(trap.jump)) {
    std::fprintf(stderr, "libjpeg-turbo could not encode the test image\n");
    std::exit(1);
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &mem, &mem_size);
  cinfo.image_width = kSize;
  cinfo.image_height = kSize;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Needs in_color_space to be set already, and resets quality and sampling, so both are set after
  // it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  // Luma at 2 x 2 against chroma at 1 x 1 is 4:2:0: one Cb and one Cr sample for four pixels.
  cinfo.comp_info[0].h_samp_factor = cinfo.comp_info[0].v_samp_factor = 2;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&pic[size_t(cinfo.next_scanline) * kSize * 3]);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // Copied after jpeg_finish_compress, which flushes the data and settles mem and mem_size.
  std::vector<uint8_t> out(mem, mem + mem_size);
  std::free(mem);
  return out;
}

// Encodes on the first request for a quality. Later insertions into a std::map do not move its
// elements, so references already returned stay valid.
const std::vector<uint8_t>& Image(int quality) {
  static std::map<int, std::vector<uint8_t>> images;
  auto it = images.find(quality);
  if (it == images.end()) it = images.emplace(quality, Encode(quality)).first;
  return it->second;
}

// One decode with libjpeg-turbo into rows of out_bytes per pixel.
bool ReferenceDecode(const std::vector<uint8_t>& jpg, J_COLOR_SPACE space, uint8_t* out) {
  jpeg_decompress_struct cinfo;
  ERROR_TRAP trap;
  cinfo.err = jpeg_std_error(&trap.mgr);
  trap.mgr.error_exit = TrapError;
  if (setjmp(trap.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, jpg.data(), static_cast<unsigned long>(jpg.size()));
  jpeg_read_header(&cinfo, TRUE);
  // These settings go between reading the header, which sets defaults, and starting the decoder.
  // The exact comparison in main depends on the integer IDCT and plain chroma replication.
  cinfo.dct_method = JDCT_ISLOW;
  cinfo.do_fancy_upsampling = FALSE;
  cinfo.out_color_space = space;
  jpeg_start_decompress(&cinfo);
  size_t row_bytes = size_t(cinfo.output_width) * size_t(cinfo.output_components);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW rows[4];
    // A call may deliver fewer than four rows, so the pointers are worked out again from
    // output_scanline each time.
    for (int i = 0; i < 4; i++) rows[i] = out + (cinfo.output_scanline + size_t(i)) * row_bytes;
    jpeg_read_scanlines(&cinfo, rows, 4);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// The byte rate counts compressed input, whereas Mpx/s counts decoded output: 1.048576 megapixels
// per iteration, divided by the elapsed time.
void SetCounters(benchmark::State& state, const std::vector<uint8_t>& jpg) {
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(jpg.size()));
  state.counters["file_KiB"] = double(jpg.size()) / 1024.0;
  state.counters["Mpx/s"] = benchmark::Counter(double(state.iterations()) * kSize * kSize / 1e6,
                                               benchmark::Counter::kIsRate);
}

// The image is fetched and the output allocated before the loop, so neither encoding nor
// allocation is timed.
void BM_Ours(benchmark::State& state) {
  const std::vector<uint8_t>& jpg = Image(int(state.range(0)));
  std::vector<uint32_t> out(size_t(kSize) * kSize);
  for (auto _ : state) {
    if (!jpeg_Decode(jpg, kSize, kSize, out)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
  SetCounters(state, jpg);
}

void BM_LibjpegTurboRgb(benchmark::State& state) {
  const std::vector<uint8_t>& jpg = Image(int(state.range(0)));
  std::vector<uint8_t> out(size_t(kSize) * kSize * 3 + 64);
  for (auto _ : state) {
    if (!ReferenceDecode(jpg, JCS_RGB, out.data())) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
  SetCounters(state, jpg);
}

// The same memory layout as the project's output (blue, green, red, padding byte).
void BM_LibjpegTurboBgrx(benchmark::State& state) {
  const std::vector<uint8_t>& jpg = Image(int(state.range(0)));
  std::vector<uint8_t> out(size_t(kSize) * kSize * 4 + 64);
  for (auto _ : state) {
    if (!ReferenceDecode(jpg, JCS_EXT_BGRX, out.data())) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
  SetCounters(state, jpg);
}

// The SIMD switch is not tied to one decode, so it is turned on again after the loop; otherwise
// later decodes would run the portable path too.
void BM_OursPortable(benchmark::State& state) {
  const std::vector<uint8_t>& jpg = Image(int(state.range(0)));
  std::vector<uint32_t> out(size_t(kSize) * kSize);
  jpeg_UseSimd(false);
  for (auto _ : state) {
    if (!jpeg_Decode(jpg, kSize, kSize, out)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
  jpeg_UseSimd(true);
  SetCounters(state, jpg);
}

// ---- whole processes ----

extern "C" char** environ;

// Runs argv[0] (looked up on PATH) with its standard streams as they are; its exit status, or
// -1 when it cannot be started.
int RunProcess(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The quality-90 picture as a file in a temporary folder, made once; its path.
const std::string& PictureFile() {
  static const std::string path = [] {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "missioned-jpeg-bench";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string file = (dir / "picture.jpg").string();
    const std::vector<uint8_t>& jpg = Image(90);
    if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
      std::fwrite(jpg.data(), 1, jpg.size(), f);
      std::fclose(f);
    }
    return file;
  }();
  return path;
}

// Each run replaces the previous run's output, as a user running the command again does. (On a
// file system mounted with discard, freeing the blocks of a file that a save has flushed takes
// milliseconds, which the rename pays; djpeg truncates a file it never flushed, which frees at
// once.)
void Process(benchmark::State& state, const std::vector<std::string>& args) {
  for (auto _ : state) {
    if (RunProcess(args) != 0) {
      state.SkipWithError(("'" + args[0] + "' failed or is missing").c_str());
      break;
    }
  }
}

void BM_ProcessMissiontoolDecode(benchmark::State& state) {
  const std::string& in = PictureFile();
  Process(state, {MD_BIN_DIR "/missiontool", "decode", in, in + ".ours.ppm"});
}

void BM_ProcessDjpeg(benchmark::State& state) {
  const std::string& in = PictureFile();
  Process(state, {"djpeg", "-dct", "int", "-nosmooth", "-outfile", in + ".djpeg.ppm", in});
}

BENCHMARK(BM_Ours)->Arg(75)->Arg(90)->Arg(98)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibjpegTurboRgb)->Arg(75)->Arg(90)->Arg(98)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibjpegTurboBgrx)->Arg(75)->Arg(90)->Arg(98)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursPortable)->Arg(90)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessMissiontoolDecode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProcessDjpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the usual table, then ours / libjpeg-turbo per quality (medians with
// --benchmark_repetitions).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // The median of repetitions when there are any, otherwise the single run.
    for (const Run& r : runs) {
      if (r.error_occurred || r.iterations <= 0) continue;
      if (r.run_type == Run::RT_Iteration && r.repetitions <= 1) {
        times_[r.run_name.str()] = r.GetAdjustedRealTime();
      } else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        times_[r.run_name.str()] = r.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (int q : {75, 90, 98}) {
      std::string arg = "/" + std::to_string(q);
      auto ours = times_.find("BM_Ours" + arg);
      auto rgb = times_.find("BM_LibjpegTurboRgb" + arg);
      auto bgrx = times_.find("BM_LibjpegTurboBgrx" + arg);
      if (ours == times_.end() || rgb == times_.end()) continue;
      std::printf("quality %d: ours %.3f ms, libjpeg-turbo RGB %.3f ms, ratio %.2f", q,
                  ours->second, rgb->second, ours->second / rgb->second);
      if (bgrx != times_.end()) {
        std::printf(" (BGRX %.3f ms, ratio %.2f)", bgrx->second, ours->second / bgrx->second);
      }
      std::printf("\n");
    }
    auto ours = times_.find("BM_ProcessMissiontoolDecode/real_time");
    auto djpeg = times_.find("BM_ProcessDjpeg/real_time");
    if (ours != times_.end() && djpeg != times_.end())
      std::printf(
          "whole process to a file: missiontool decode %.3f ms, djpeg %.3f ms, ratio %.2f\n",
          ours->second, djpeg->second, ours->second / djpeg->second);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Both decoders must agree on the benchmark image before their times mean anything.
  for (int q : {75, 90, 98}) {
    const std::vector<uint8_t>& jpg = Image(q);
    std::vector<uint32_t> ours(size_t(kSize) * kSize);
    std::vector<uint8_t> rgb(size_t(kSize) * kSize * 3 + 64);
    if (!jpeg_Decode(jpg, kSize, kSize, ours) || !ReferenceDecode(jpg, JCS_RGB, rgb.data())) {
      std::fprintf(stderr, "quality %d: a decoder refused the benchmark image\n", q);
      return 1;
    }
    for (size_t i = 0; i < ours.size(); i++) {
      // Packs the three bytes as 0x00RRGGBB: 200, 16, 8 becomes 0xC81008. The whole word is
      // compared, so our decoder must also leave the top byte zero.
      uint32_t want = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
      if (ours[i] != want) {
        std::fprintf(stderr, "quality %d: pixel %zu differs from libjpeg-turbo\n", q, i);
        return 1;
      }
    }
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
