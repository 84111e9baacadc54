// mem.h -- the three fixed memory pools (main, image scratch, archive directory) that hold the
// large long-lived buffers: first-fit blocks with a 16-byte header, a serial number and a name.
#pragma once

#include <cstddef>
#include <cstdint>

// ==== pools and block headers ====

constexpr uint32_t MEM_MAIN_POOL_SIZE = 41943040u;     // 40 MiB, set by start-up
constexpr uint32_t MEM_DEFAULT_POOL_SIZE = 15728640u;  // 15 MiB, when the setting is 0
constexpr uint32_t MEM_IMAGE_POOL_SIZE = 15728640u;
constexpr uint32_t MEM_DIRECTORY_POOL_SIZE = 15728640u;
constexpr uint32_t MEM_FIRST_SERIAL = 0x1000000u;  // serials start here; tags lie below
constexpr uint32_t MEM_HEADER_SIZE = 16u;
constexpr uint32_t MEM_IMAGE_ALIGNMENT = 32u;
constexpr uint32_t MEM_DIRECTORY_ALIGNMENT = 32u;

// The 16-byte header stored right before each block's user data. `name` is a handle of the
// block's name (0 = none, see mem_BlockName); `next` is the offset of the next header from the
// pool's start (0 = none: the base block at offset 0 is never anyone's next).
struct MEM_BLOCK {
  uint32_t size;
  uint32_t serial;
  uint32_t name;
  uint32_t next;
};
static_assert(sizeof(MEM_BLOCK) == MEM_HEADER_SIZE);

enum MEM_POOL_ID : int { MEM_POOL_MAIN = 0, MEM_POOL_IMAGE = 1, MEM_POOL_DIRECTORY = 2 };

// ==== main pool ====

// The requested size of the pool mem_Init sets up; 0 (the initial value) means
// MEM_DEFAULT_POOL_SIZE. Start-up sets MEM_MAIN_POOL_SIZE.
void mem_SetPoolSize(uint32_t size);
uint32_t mem_PoolSize();

// Sets up the current pool (the main pool outside the wrappers) with the requested size. A
// pool already set up with that size is kept as it is; one of another size is replaced (its
// blocks become invalid). 0 on success, -1 when the memory cannot be had.
int mem_Init();

// A block of size bytes whose address is a multiple of alignment (a power of two), by first
// fit; none when the pool is exhausted, too fragmented, the alignment is not a power of two or
// size would overflow. The data is not cleared. The main pool is set up with the requested
// size on first use when start-up has not done it. name may be none; it is copied.
void* mem_GetMemEx(size_t size, uint32_t alignment, const char* name);

// 0 on success; -1 when address is none or not the start of a block of the current pool.
int mem_FreeMem(void* address);

// Replaces the block's serial by tag when address is not none and tag < MEM_FIRST_SERIAL.
void mem_SetTag(void* address, uint32_t tag);

// ==== secondary pools ====

// Set up the image scratch and the archive directory pool (15 MiB each), kept when already
// set up. 0 or -1.
int mem_InitImagePool();
int mem_InitDirectoryPool();

// Alignment 32, no name, from the image pool; none when it was never set up or is full.
void* mem_GetImageMem(size_t size);
int mem_FreeImageMem(void* address);  // 0, or -1 as mem_FreeMem

// Alignment 32, named, from the directory pool; none when it was never set up or is full.
void* mem_GetDirectoryMem(size_t size, const char* name);
int mem_FreeDirectoryMem(void* address);  // 0, or -1 as mem_FreeMem

// ==== inspection (tests, diagnostics) ====

// True when the pool has been set up.
bool mem_PoolReady(MEM_POOL_ID pool);
// True when the build has AddressSanitizer: then everything of a pool but its base header and
// the data of its live blocks is poisoned, so an access past a block is reported.
bool mem_ChecksOverruns();
// The start of the pool's memory, or none.
const void* mem_PoolBase(MEM_POOL_ID pool);
// Copies the header of a live block of any pool, found by its user address; false when
// address is not the start of a live block of any pool.
bool mem_ReadHeader(const void* address, MEM_BLOCK* header);
// The name of a live block ("" when it has none), or none when address is not a block.
const char* mem_BlockName(const void* address);
// The number of blocks in a pool's chain, the base block included (0 when not set up).
int mem_BlockCount(MEM_POOL_ID pool);
// Releases every pool (tests: start from scratch). Every block address becomes invalid.
void mem_Shutdown();

// ==== tagged blocks ====

// Blocks outside the pools, each a malloc of its own on one registry, for the lists of strlist.h.

// Allocates a zero-filled payload of size bytes tagged with tag (copied); none when memory runs
// out. Freed payloads are overwritten with 0xDD before release.
void* tag_Alloc(size_t size, const char* tag);
void tag_Free(void* payload);              // none is ignored
int tag_LiveCount();                       // live tagged blocks
size_t tag_LiveBytes();                    // sum of their payload sizes
const char* tag_Tag(const void* payload);  // the block's tag, or none
