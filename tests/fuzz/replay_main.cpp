// replay_main.cpp -- runs a fuzz target's LLVMFuzzerTestOneInput over saved inputs without
// libFuzzer: every file named, and every file of every folder named (a missing folder is
// empty). Each input is handed over in a buffer of exactly its size, so a read past its end is
// caught by the address sanitizer. Exit status 0 when every input ran.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

namespace {

bool RunFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
    return false;
  }
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // an exact-size heap copy: no slack behind the last byte
  auto copy = std::make_unique<uint8_t[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), copy.get());
  std::fprintf(stderr, "replay: %s (%zu bytes)\n", path.c_str(), bytes.size());
  LLVMFuzzerTestOneInput(copy.get(), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int inputs = 0;
  bool ok = true;
  for (int i = 1; i < argc; ++i) {
    fs::path arg = fs::absolute(argv[i]);  // the target may change the current folder
    std::error_code ec;
    if (fs::is_directory(arg, ec)) {
      std::vector<fs::path> files;
      for (const auto& entry : fs::directory_iterator(arg, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
      std::sort(files.begin(), files.end());
      for (const fs::path& f : files) ok = RunFile(f) && ok, ++inputs;
    } else if (fs::exists(arg, ec)) {
      ok = RunFile(arg) && ok;
      ++inputs;
    }
  }
  std::printf("replay: %d inputs\n", inputs);
  return ok ? 0 : 1;
}
