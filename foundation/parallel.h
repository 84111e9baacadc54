// parallel.h -- a small pool of threads that runs the parts of one job at once: parts 0 ... n - 1
// of a job are handed out to the pool's threads and the calling thread, and the call returns when
// every part has run. Parts must write disjoint data; then the result does not depend on which
// thread ran which part, nor on how many threads there are.
#pragma once

// The threads a job runs on, the calling thread included (1: every part runs on the caller).
int parallel_Threads();
// Sets the threads of later jobs, 1 ... 64 (tests compare one thread with several); the pool
// grows when needed and keeps its threads until the program ends.
void parallel_SetThreads(int threads);

using PARALLEL_PART = void (*)(void* context, int part);
// Runs part(context, k) for every k in 0 ... parts - 1 and returns when all have run. A part
// must not start another job; jobs started from several threads take turns.
void parallel_RunParts(int parts, PARALLEL_PART part, void* context);

// The same with any callable taking the part's number.
template <class FN>
void parallel_Run(int parts, FN&& fn) {
  parallel_RunParts(
      parts, [](void* c, int k) { (*static_cast<decltype(&fn)>(c))(k); }, &fn);
}
