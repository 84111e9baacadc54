// parallel_test.cpp -- the pool of threads: every part of a job runs exactly once, on any number
// of threads, job after job, and the call returns only when all of them have run.
#include "foundation/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(Parallel, EveryPartRunsOnceBeforeTheCallReturns) {
  const int before = parallel_Threads();
  for (int threads : {1, 2, 3, 8}) {
    parallel_SetThreads(threads);
    EXPECT_EQ(parallel_Threads(), threads);
    for (int parts : {0, 1, 2, 5, 64}) {
      for (int round = 0; round < 20; ++round) {  // jobs back to back
        std::vector<std::atomic<int>> runs(static_cast<size_t>(parts));
        parallel_Run(parts, [&](int k) {
          if (k % 3 == 0) std::this_thread::yield();  // parts that end in another order
          runs[static_cast<size_t>(k)].fetch_add(1);
        });
        for (int k = 0; k < parts; ++k)
          ASSERT_EQ(runs[static_cast<size_t>(k)].load(), 1)
              << threads << " threads, part " << k << " of " << parts;
      }
    }
  }
  parallel_SetThreads(before);
}

TEST(Parallel, ThreadsAreKeptWithinTheirLimits) {
  const int before = parallel_Threads();
  parallel_SetThreads(0);
  EXPECT_EQ(parallel_Threads(), 1);
  parallel_SetThreads(1000);
  EXPECT_EQ(parallel_Threads(), 64);
  parallel_SetThreads(before);
}

TEST(Parallel, JobsFromSeveralThreadsTakeTurns) {
  std::atomic<int> total{0};
  std::vector<std::thread> callers;
  for (int c = 0; c < 3; ++c)
    callers.emplace_back([&] {
      for (int round = 0; round < 50; ++round) parallel_Run(4, [&](int) { total.fetch_add(1); });
    });
  for (std::thread& t : callers) t.join();
  EXPECT_EQ(total.load(), 3 * 50 * 4);
}

}  // namespace
