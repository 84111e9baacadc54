// exportorder.cpp -- the exchange sort's result without its quadratic running time.
//
// Pass i of the exchange sort carries the value at position i along the rest of the array:
// whenever a strictly smaller value is met, the carried value is left in its place and the
// smaller one is carried on; at the end of the pass the carried value (the first minimum) is
// put at position i. Distinct keys therefore end in ascending order; only the order within a
// run of equal keys v needs working out.
//
// Restricted to the elements with keys <= v, each pass acts as a pass of the same sort on that
// subsequence (larger values only fill the slots that smaller ones leave), and only the slots
// of the smaller elements matter, not which smaller element sits where. Writing V for an
// element of key v and L for a smaller one, a pass does this: a leading L is removed; a leading
// V moves to the place of the first L, which is removed. So once the first V has been met, the
// V elements form a queue at the front: every later L moves the queue's front to its back, and
// every later V joins the back. The final order of the run is that queue after the last
// element. Between two V elements, c smaller elements rotate the queue by c modulo its length,
// and the counts c come from a Fenwick tree of the positions of the smaller keys. A rotation
// costs at most half the queue and never more than c, so a run of g equal keys costs at most
// min(g * g, n) steps. The tests compare this with the exchange sort itself on every key
// sequence up to length 9 over four values and on random sequences.
#include "missionfiles/exportorder.h"

#include <algorithm>
#include <deque>
#include <numeric>

namespace {

struct FENWICK {
  std::vector<int> tree;
  explicit FENWICK(size_t n) : tree(n + 1, 0) {}
  void Add(int position) {
    for (size_t p = static_cast<size_t>(position) + 1; p < tree.size(); p += p & (~p + 1))
      ++tree[p];
  }
  // The number of marked positions below end.
  int CountBelow(int end) const {
    int sum = 0;
    for (size_t p = static_cast<size_t>(end); p > 0; p -= p & (~p + 1)) sum += tree[p];
    return sum;
  }
};

// Moves the queue's front to its back r times, taking the shorter way round.
void Rotate(std::deque<int>& queue, int r) {
  int size = static_cast<int>(queue.size());
  if (size < 2) return;
  r %= size;
  if (r <= size / 2) {
    for (int k = 0; k < r; ++k) {
      queue.push_back(queue.front());
      queue.pop_front();
    }
  } else {
    for (int k = r; k < size; ++k) {
      queue.push_front(queue.back());
      queue.pop_back();
    }
  }
}

}  // namespace

std::vector<int> exportorder_Permutation(std::span<const int64_t> keys) {
  const int n = static_cast<int>(keys.size());
  std::vector<int> by_key(keys.size());
  std::iota(by_key.begin(), by_key.end(), 0);
  std::stable_sort(by_key.begin(), by_key.end(), [&](int a, int b) { return keys[a] < keys[b]; });

  std::vector<int> order;
  order.reserve(keys.size());
  FENWICK smaller(keys.size());
  std::deque<int> queue;
  for (int first = 0; first < n;) {
    int last = first;
    while (last < n && keys[by_key[last]] == keys[by_key[first]]) ++last;
    if (last - first == 1) {
      order.push_back(by_key[first]);
    } else {
      // by_key[first..last) are the run's elements in position order (the sort is stable)
      queue.clear();
      for (int t = first; t < last; ++t) {
        if (t > first)
          Rotate(queue, smaller.CountBelow(by_key[t]) - smaller.CountBelow(by_key[t - 1] + 1));
        queue.push_back(by_key[t]);
      }
      Rotate(queue, smaller.CountBelow(n) - smaller.CountBelow(by_key[last - 1] + 1));
      order.insert(order.end(), queue.begin(), queue.end());
    }
    for (int t = first; t < last; ++t) smaller.Add(by_key[t]);
    first = last;
  }
  return order;
}

std::vector<int> exportorder_PermutationSlow(std::span<const int64_t> keys) {
  std::vector<int64_t> k(keys.begin(), keys.end());
  std::vector<int> order(keys.size());
  std::iota(order.begin(), order.end(), 0);
  for (size_t i = 0; i + 1 < k.size(); ++i) {
    for (size_t j = i + 1; j < k.size(); ++j) {
      if (k[i] > k[j]) {
        std::swap(k[i], k[j]);
        std::swap(order[i], order[j]);
      }
    }
  }
  return order;
}
