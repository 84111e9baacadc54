// bench_args.h -- what the benchmark programs share on their command line: the game data folder
// and the number of threads.
#pragma once

#include <cstdlib>
#include <string>

#include "foundation/parallel.h"

// Takes "NAME VALUE" out of argv (so Google Benchmark does not see it) and returns VALUE, or
// fallback when it is not given.
inline std::string bench_TakeArg(int* argc, char** argv, const std::string& name,
                                 const std::string& fallback) {
  for (int i = 1; i + 1 < *argc; ++i)
    if (argv[i] == name) {
      std::string value = argv[i + 1];
      for (int k = i; k + 2 < *argc + 1; ++k) argv[k] = argv[k + 2];
      *argc -= 2;
      return value;
    }
  return fallback;
}

// Takes "--data DIR" out of argv (so Google Benchmark does not see it) and returns DIR, or the
// sample data folder of the build when it is not given.
inline std::string bench_TakeDataArg(int* argc, char** argv) {
  return bench_TakeArg(argc, argv, "--data", MD_SAMPLE_DATA_DIR);
}

// Takes "--threads N" out of argv and, when it is given, runs the pool on N threads.
inline void bench_TakeThreadsArg(int* argc, char** argv) {
  const std::string threads = bench_TakeArg(argc, argv, "--threads", "");
  if (!threads.empty()) parallel_SetThreads(std::atoi(threads.c_str()));
}
