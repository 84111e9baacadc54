// fuzz_support.h -- what every fuzz target shares: the memory pools, a private working folder
// for inputs that readers find by name through the file layer, and the per-input checks.
#pragma once

#include <cstddef>
#include <cstdint>

// ==== set-up ====

// Sets up the three pools and makes a fresh working folder of this process (under /dev/shm
// when it is there; its path has no '.', so readers that set an extension keep it whole).
// The current folder stays as it is: libFuzzer reads relative corpus paths after the first
// input. Safe to call on every input: only the first call does anything.
void fuzz_Init();

// ==== inputs ====

// The path of name in the working folder; valid until the next call.
const char* fuzz_Path(const char* name);
// Writes the input as the file name in the working folder and returns its path (as
// fuzz_Path); none when the file cannot be written (the target then skips the input).
const char* fuzz_WriteFile(const char* name, const uint8_t* data, size_t size);

// Forgets the message boxes the headless backend recorded for the input, so that a long run
// does not grow them without bound.
void fuzz_EndInput();

// ==== checks ====

// Keeps a value the target computed from every byte it read, so the reads are not optimised
// away.
void fuzz_Use(uint64_t value);

// The live blocks of all three pools together; a reader that gives back what it took leaves
// the count as it found it.
int fuzz_PoolBlocks();
// Aborts (a finding) with the target's name when the pools hold another number of blocks than
// before.
void fuzz_CheckPools(const char* target, int before);
