// bench_args.h -- what the benchmark programs share on their command line: the game data folder.
#pragma once

#include <string>

// Takes "--data DIR" out of argv (so Google Benchmark does not see it) and returns DIR, or the
// sample data folder of the build when it is not given.
inline std::string bench_TakeDataArg(int* argc, char** argv) {
  for (int i = 1; i + 1 < *argc; ++i)
    if (std::string(argv[i]) == "--data") {
      std::string data = argv[i + 1];
      for (int k = i; k + 2 < *argc + 1; ++k) argv[k] = argv[k + 2];
      *argc -= 2;
      return data;
    }
  return MD_SAMPLE_DATA_DIR;
}
