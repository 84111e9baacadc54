// exportorder.h -- the order the export leaves the items in: the order of the game's exchange
// sort (for each position i, for each later position j, swap when the key at i is greater than
// the key at j), computed in O(n log n + n sqrt n).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// ==== ordering ====

// The permutation the exchange sort applies to keys: entry p of the result is the original
// index of the element that ends at position p. Ties come out exactly as the exchange sort
// leaves them (it is not stable).
std::vector<int> exportorder_Permutation(std::span<const int64_t> keys);

// The same by running the exchange sort itself, O(n^2); the reference for tests.
std::vector<int> exportorder_PermutationSlow(std::span<const int64_t> keys);
