// scramble.cpp -- the two scrambles: the seeded state stream of catalogue files (stored with
// the SCR header, bytes reversed) and the rotating key of PFF entries.
#include "foundation/scramble.h"

#include <algorithm>
#include <bit>
#include <cstring>

// Both scrambles XOR the data in place with a key stream that depends on a byte's position and not
// on its neighbours. The file scramble draws one 32-bit state per byte from the seed, and because
// it also reverses the body, its two directions must run their steps in opposite order. The PFF
// key takes no seed and needs no reversal.
uint32_t scramble_NextState(uint32_t state) {
  state = state * SCRAMBLE_MIX_MUL + SCRAMBLE_MIX_ADD;
  state ^= state >> SCRAMBLE_MIX_SHIFT;
  state = std::rotl(state, SCRAMBLE_MIX_ROTATE);
  return state ^ SCRAMBLE_MIX_XOR;
}

bool scramble_HasHeader(std::span<const uint8_t> data) {
  return data.size() >= SCRAMBLE_HEADER_SIZE &&
         std::memcmp(data.data(), SCRAMBLE_HEADER, SCRAMBLE_HEADER_SIZE) == 0;
}

namespace {
void XorStream(std::span<uint8_t> data, uint32_t seed) {
  uint32_t state = seed;
  for (uint8_t& b : data) {
    state = scramble_NextState(state);
    b ^= static_cast<uint8_t>(state);
  }
}
}  // namespace

void scramble_Unscramble(std::span<uint8_t> body, uint32_t seed) {
  // The stream was laid over the plain order, so the reversal is undone first: A B is stored as
  // B^s2 A^s1, and turning it round lines A^s1 up with s1 again.
  std::reverse(body.begin(), body.end());
  XorStream(body, seed);
}

void scramble_Scramble(std::span<uint8_t> body, uint32_t seed) {
  XorStream(body, seed);
  std::reverse(body.begin(), body.end());
}

std::vector<uint8_t> scramble_MakeFile(std::span<const uint8_t> plain, uint32_t seed) {
  std::vector<uint8_t> out(SCRAMBLE_HEADER_SIZE + plain.size());
  std::copy_n(SCRAMBLE_HEADER, SCRAMBLE_HEADER_SIZE, out.begin());
  std::copy(plain.begin(), plain.end(), out.begin() + SCRAMBLE_HEADER_SIZE);
  scramble_Scramble(std::span<uint8_t>(out).subspan(SCRAMBLE_HEADER_SIZE), seed);
  return out;
}

void scramble_PffEntry(std::span<uint8_t> data) {
  uint32_t key = SCRAMBLE_PFF_KEY;
  for (uint8_t& b : data) {
    // The first byte already uses a rotated key; after 32 bytes (160 bits turned) the key repeats.
    key = std::rotl(key, SCRAMBLE_PFF_ROTATE);
    b ^= static_cast<uint8_t>(key);
  }
}
