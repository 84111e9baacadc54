// scramble.h -- the project's scrambling of catalogue files and PFF archive entries: the
// constants are defined here once and shared by the readers and the sample data kit.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// ==== constants ====

// Seed of the item catalogue items.def (given to ascii_ParseFile).
constexpr uint32_t SCRAMBLE_ITEMS_SEED = 0x4D445046u;

// State update of the file scramble, applied before each byte:
//   state = state * MUL + ADD;  state ^= state >> SHIFT;  state = rotl(state, ROTATE);
//   state ^= XOR.  The byte is XORed with the low byte of the new state.
constexpr uint32_t SCRAMBLE_MIX_MUL = 1664525u;
constexpr uint32_t SCRAMBLE_MIX_ADD = 1013904223u;
constexpr int SCRAMBLE_MIX_SHIFT = 13;
constexpr int SCRAMBLE_MIX_ROTATE = 7;
constexpr uint32_t SCRAMBLE_MIX_XOR = 0xA5C3E1F7u;

// The four header bytes that mark a scrambled file: "SCR" and the byte 1.
constexpr uint8_t SCRAMBLE_HEADER[4] = {'S', 'C', 'R', 1};
constexpr int SCRAMBLE_HEADER_SIZE = 4;

// PFF entries with flag bit 0: the key starts at PFF_KEY and is rotated left by PFF_ROTATE
// bits before each byte; its low byte is XORed into the data byte.
constexpr uint32_t SCRAMBLE_PFF_KEY = 0x6D697373u;
constexpr int SCRAMBLE_PFF_ROTATE = 5;
constexpr uint32_t PFF_FLAG_SCRAMBLED = 1u;

// ==== file scramble ====

// One step of the state update above; returns the new state.
uint32_t scramble_NextState(uint32_t state);

// True when data starts with the four header bytes.
bool scramble_HasHeader(std::span<const uint8_t> data);

// Turns a scrambled body (the bytes after the header) back into plain text in place: reverses
// the bytes, then XORs each, first to last, with the state stream started at seed.
void scramble_Unscramble(std::span<uint8_t> body, uint32_t seed);

// The inverse of scramble_Unscramble, in place.
void scramble_Scramble(std::span<uint8_t> body, uint32_t seed);

// A whole scrambled file: the header followed by the scrambled plain text.
std::vector<uint8_t> scramble_MakeFile(std::span<const uint8_t> plain, uint32_t seed);

// ==== PFF entries ====

// XORs data with the rotating PFF key in place; scrambling and unscrambling are the same.
void scramble_PffEntry(std::span<uint8_t> data);
