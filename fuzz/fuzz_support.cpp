// fuzz_support.cpp -- set-up and checks shared by the fuzz targets and their replay programs.
#include "fuzz/fuzz_support.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/mem.h"
#include "platform/headless/headless.h"

namespace {

// Stays empty until fuzz_Init has made the folder; fuzz_Path builds on it, and RemoveFolder does
// nothing while it is empty.
std::string g_folder;

void RemoveFolder() {
  if (g_folder.empty()) return;
  // The error_code overload reports failure without throwing; an exception leaving an atexit
  // handler would end the process through std::terminate.
  std::error_code ec;
  std::filesystem::remove_all(g_folder, ec);
}

// Removes the working folders of processes that ended without removing theirs (a crash
// leaves it behind): md_fuzz_<pid>_... whose process no longer exists.
void RemoveStaleFolders(const char* base) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("md_fuzz_", 0) != 0) continue;
    // The prefix is 8 characters long and strtol stops at the next underscore, so
    // md_fuzz_4211_ab12cd gives 4211.
    long pid = std::strtol(name.c_str() + 8, nullptr, 10);
    // Signal 0 delivers nothing and only tests for the process. ESRCH alone means it is gone:
    // EPERM would mean a live process of another user, whose folder must stay.
    if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      std::error_code ignored;
      std::filesystem::remove_all(entry.path(), ignored);
    }
  }
}

}  // namespace

void fuzz_Init() {
  static bool done = false;
  if (done) return;
  done = true;
  mem_SetPoolSize(MEM_MAIN_POOL_SIZE);
  if (mem_Init() != 0 || mem_InitImagePool() != 0 || mem_InitDirectoryPool() != 0) {
    std::fprintf(stderr, "fuzz: the memory pools cannot be set up\n");
    std::abort();
  }
  headless_SetEcho(false);
  const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  RemoveStaleFolders(base);
  std::string pattern = std::string(base) + "/md_fuzz_" + std::to_string(getpid()) + "_XXXXXX";
  // mkdtemp replaces the XXXXXX inside pattern itself, so afterwards pattern holds the real path.
  if (!mkdtemp(pattern.data())) {
    std::fprintf(stderr, "fuzz: no working folder under %s\n", base);
    std::abort();
  }
  g_folder = pattern;
  std::atexit(RemoveFolder);
}

const char* fuzz_Path(const char* name) {
  static std::string path;
  path = g_folder + "/" + name;
  return path.c_str();
}

const char* fuzz_WriteFile(const char* name, const uint8_t* data, size_t size) {
  const char* path = fuzz_Path(name);
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return nullptr;
  // An empty input counts as written without calling fwrite, and leaves an empty file.
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  // fclose stands first so that the file is closed even after a short write; its result matters
  // because buffered bytes may fail only at this flush.
  ok = std::fclose(f) == 0 && ok;
  return ok ? path : nullptr;
}

// Being volatile, it makes each addition in fuzz_Use a real load and store, which keeps the summed
// reads alive.
volatile uint64_t g_used = 0;

void fuzz_Use(uint64_t value) { g_used = g_used + value; }

void fuzz_EndInput() { headless_ClearMessages(); }

int fuzz_PoolBlocks() {
  return mem_BlockCount(MEM_POOL_MAIN) + mem_BlockCount(MEM_POOL_IMAGE) +
         mem_BlockCount(MEM_POOL_DIRECTORY);
}

void fuzz_CheckPools(const char* target, int before) {
  int after = fuzz_PoolBlocks();
  if (after != before) {
    std::fprintf(stderr, "%s: the pools held %d blocks before the input and %d after\n", target,
                 before, after);
    std::abort();
  }
}
