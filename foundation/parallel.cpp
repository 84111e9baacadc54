// parallel.cpp -- the pool behind parallel_Run: threads started on the first job that wants
// them, each waiting for the next job; the parts of a job are handed out one at a time under
// the pool's lock (jobs have a few parts, each of them large), so a thread that wakes late only
// takes what is left, and the caller works through the parts too. After a job a thread watches
// for the next one for a short while before it sleeps: jobs often follow each other (the bands of
// one frame, then the next frame while dragging), and waking a sleeping thread takes longer than
// a band of a frame.
#include "foundation/parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kMaxThreads = 64;
// The default: a few threads, not the whole machine (the editor shares it, and the jobs are
// memory-bound well before every core is busy).
constexpr int kDefaultThreads = 4;
constexpr auto kWatch = std::chrono::microseconds(500);  // watching for the next job

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

struct POOL {
  std::mutex one_job;  // held by the caller of a job: jobs from several threads take turns
  std::mutex lock;
  std::condition_variable wake;  // a new job, or the end
  std::condition_variable done;  // a job's last part has run
  std::vector<std::thread> threads;
  uint64_t job = 0;                 // the number of the job under way, or of the last one
  std::atomic<uint64_t> posted{0};  // job, for watching without the lock
  bool stop = false;
  PARALLEL_PART part = nullptr;
  void* context = nullptr;
  int parts = 0;
  int next = 0;      // the next part to hand out
  int finished = 0;  // parts that have run
  int wanted = 0;    // threads per job, the caller included

  ~POOL() {
    {
      std::lock_guard<std::mutex> g(lock);
      stop = true;
    }
    wake.notify_all();
    for (std::thread& t : threads) t.join();
  }

  // Runs parts of job number j until none is left; called with the lock held.
  void Work(std::unique_lock<std::mutex>& held, uint64_t j) {
    while (job == j && next < parts) {
      const int k = next++;
      PARALLEL_PART fn = part;
      void* ctx = context;
      held.unlock();
      fn(ctx, k);
      held.lock();
      if (++finished == parts) done.notify_all();
    }
  }

  // The pool's thread number index (0, 1, ...) takes part in the jobs that want it.
  // seen: the last job before the thread was started.
  void Loop(int index, uint64_t seen) {
    std::unique_lock<std::mutex> held(lock);
    for (;;) {
      held.unlock();
      const auto until = std::chrono::steady_clock::now() + kWatch;
      for (int k = 1; posted.load(std::memory_order_acquire) == seen; ++k) {
        Pause();
        if (k % 64 == 0 && std::chrono::steady_clock::now() > until) break;
      }
      held.lock();
      wake.wait(held, [&] { return stop || job != seen; });
      if (stop) return;
      seen = job;
      if (index < wanted - 1) Work(held, seen);
    }
  }
};

POOL& Pool() {
  static POOL pool;
  return pool;
}

int DefaultThreads() {
  const int hw = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(hw, 1, kDefaultThreads);
}

}  // namespace

int parallel_Threads() {
  POOL& p = Pool();
  std::lock_guard<std::mutex> g(p.lock);
  if (p.wanted == 0) p.wanted = DefaultThreads();
  return p.wanted;
}

void parallel_SetThreads(int threads) {
  POOL& p = Pool();
  std::lock_guard<std::mutex> g(p.lock);
  p.wanted = std::clamp(threads, 1, kMaxThreads);
}

void parallel_RunParts(int parts, PARALLEL_PART part, void* context) {
  if (parts <= 0) return;
  POOL& p = Pool();
  std::lock_guard<std::mutex> turn(p.one_job);
  std::unique_lock<std::mutex> held(p.lock);
  if (p.wanted == 0) p.wanted = DefaultThreads();
  if (parts == 1 || p.wanted == 1) {
    held.unlock();
    for (int k = 0; k < parts; ++k) part(context, k);
    return;
  }
  while (static_cast<int>(p.threads.size()) < p.wanted - 1) {
    const int index = static_cast<int>(p.threads.size());
    const uint64_t seen = p.job;
    p.threads.emplace_back([&p, index, seen] { p.Loop(index, seen); });
  }
  const uint64_t j = ++p.job;
  p.posted.store(j, std::memory_order_release);
  p.part = part;
  p.context = context;
  p.parts = parts;
  p.next = 0;
  p.finished = 0;
  p.wake.notify_all();
  p.Work(held, j);
  p.done.wait(held, [&] { return p.finished == p.parts; });
}
