// mem.cpp -- the three memory pools.
//
// Memory map of a pool: the base block header sits at the pool's start (size 0, name
// "MemMgr Base"); every other block is a 16-byte MEM_BLOCK header immediately followed by its
// user data. The headers form one chain in ascending address order; `next` holds the offset of
// the next header from the pool start, so the header stays 16 bytes on every machine. An
// allocation walks the chain and takes the first place where a new header and its data fit
// between two blocks, or after the last block; a free only unlinks the header, so the space is
// found again by later searches. Names are kept in a small table of their own and the header
// holds the table index.
//
// Built with AddressSanitizer, a pool is poisoned but for its base header and the data of its
// live blocks: the space before the first block, between blocks and after the last, freed
// blocks and every block header. The 16-byte header before each block's data is the redzone
// that keeps blocks apart, so a read or write past a block's end (or before its start) is
// reported as it is between heap blocks. The sanitizer keeps 8-byte granules whose addressable
// bytes come first, so the end of every block is exact, and so is its start when it lies on
// 8 bytes; a block asked with a smaller alignment may leave up to 7 bytes of its header before
// it open. The pool itself reads and writes the headers past the poison.
#include "foundation/mem.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define MEM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MEM_ASAN 1
#endif
#endif

#ifdef MEM_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

#ifdef MEM_ASAN
constexpr bool kPoisoned = true;
// Byte by byte and not instrumented: a call of memcpy would be checked by the sanitizer's own.
__attribute__((no_sanitize_address)) void CopyHeader(void* to, const void* from) {
  auto* d = static_cast<volatile uint8_t*>(to);
  const auto* s = static_cast<const volatile uint8_t*>(from);
  for (uint32_t i = 0; i < MEM_HEADER_SIZE; ++i) d[i] = s[i];
}
void Poison(const void* at, size_t size) { ASAN_POISON_MEMORY_REGION(at, size); }
void Unpoison(const void* at, size_t size) { ASAN_UNPOISON_MEMORY_REGION(at, size); }
#else
constexpr bool kPoisoned = false;
void CopyHeader(void* to, const void* from) { std::memcpy(to, from, MEM_HEADER_SIZE); }
void Poison(const void*, size_t) {}
void Unpoison(const void*, size_t) {}
#endif

constexpr uint32_t kPoolMemoryAlignment = 64;

// The pool memory is released only by mem_Init (replacing it) and mem_Shutdown, never by a
// destructor at exit, so blocks freed by other modules' exit-time destructors stay valid.
struct MEM_POOL {
  uint8_t* base = nullptr;
  uint32_t size = 0;
  uint32_t first = 0;  // offset of the base block: always 0
  uint32_t next_serial = MEM_FIRST_SERIAL;
};

MEM_POOL g_pools[3];
MEM_POOL_ID g_current = MEM_POOL_MAIN;
uint32_t g_requested_size = 0;
std::deque<std::string> g_names;  // block names; a header's name is index + 1

MEM_BLOCK LoadHeader(const MEM_POOL& p, uint32_t offset) {
  MEM_BLOCK b;
  CopyHeader(&b, p.base + offset);
  return b;
}

void StoreHeader(MEM_POOL& p, uint32_t offset, const MEM_BLOCK& b) {
  CopyHeader(p.base + offset, &b);
}

uint32_t NameHandle(const char* name) {
  if (!name) return 0;
  for (size_t i = 0; i < g_names.size(); ++i) {
    if (g_names[i] == name) return static_cast<uint32_t>(i + 1);
  }
  g_names.emplace_back(name);
  return static_cast<uint32_t>(g_names.size());
}

// The bytes a pool of size takes from the heap.
size_t Reserve(uint32_t size) {
  return (static_cast<size_t>(size) + kPoolMemoryAlignment - 1) / kPoolMemoryAlignment *
         kPoolMemoryAlignment;
}

void ReleasePool(MEM_POOL& p) {
  if (p.base) Unpoison(p.base, Reserve(p.size));
  std::free(p.base);
  p = MEM_POOL{};
}

int InitPool(MEM_POOL_ID id, uint32_t size) {
  MEM_POOL& p = g_pools[id];
  if (size == 0) size = MEM_DEFAULT_POOL_SIZE;
  // a pool already set up with this size is kept with its blocks
  if (p.base && p.size == size) return 0;
  ReleasePool(p);
  p.next_serial = MEM_FIRST_SERIAL;
  if (size < MEM_HEADER_SIZE) return -1;
  const size_t reserve = Reserve(size);
  auto* raw = static_cast<uint8_t*>(std::aligned_alloc(kPoolMemoryAlignment, reserve));
  if (!raw) return -1;
  p.base = raw;
  p.size = size;
  Poison(p.base + MEM_HEADER_SIZE, reserve - MEM_HEADER_SIZE);
  MEM_BLOCK base_block{0, p.next_serial++, NameHandle("MemMgr Base"), 0};
  StoreHeader(p, 0, base_block);
  return 0;
}

bool Ready(const MEM_POOL& p) { return p.base != nullptr; }

void* GetMem(MEM_POOL& p, size_t size, uint32_t alignment, const char* name) {
  if (!Ready(p)) return nullptr;
  if (alignment == 0 || !std::has_single_bit(alignment)) return nullptr;
  if (size > p.size) return nullptr;  // also keeps the sums below far from overflowing
  const uint64_t base = reinterpret_cast<uintptr_t>(p.base);
  const uint64_t pool_end = base + p.size;
  const uint64_t mask = ~static_cast<uint64_t>(alignment - 1);
  uint32_t cur = p.first;
  for (;;) {
    MEM_BLOCK c = LoadHeader(p, cur);
    uint64_t candidate = (base + cur + c.size + 31 + alignment) & mask;
    uint64_t end = candidate + size;
    bool fits;
    if (c.next == 0) {
      fits = end <= pool_end;
      if (!fits) return nullptr;
    } else {
      fits = end <= base + c.next;
    }
    if (fits) {
      uint32_t offset = static_cast<uint32_t>(candidate - MEM_HEADER_SIZE - base);
      MEM_BLOCK b{static_cast<uint32_t>(size), p.next_serial++, NameHandle(name), c.next};
      StoreHeader(p, offset, b);
      c.next = offset;
      StoreHeader(p, cur, c);
      Unpoison(p.base + offset + MEM_HEADER_SIZE, size);
      return p.base + offset + MEM_HEADER_SIZE;
    }
    // go on from the block that holds the end of the proposed block, or the last one
    cur = c.next;
    for (;;) {
      MEM_BLOCK n = LoadHeader(p, cur);
      if (n.next == 0 || base + n.next >= end) break;
      cur = n.next;
    }
  }
}

// The offset of the header of the block whose data starts at address, and of its
// predecessor; false when address is not a block start of p.
bool FindBlock(const MEM_POOL& p, const void* address, uint32_t* header, uint32_t* prev) {
  if (!Ready(p) || !address) return false;
  auto a = reinterpret_cast<uintptr_t>(address);
  auto base = reinterpret_cast<uintptr_t>(p.base);
  if (a < base + 2 * MEM_HEADER_SIZE || a > base + p.size) return false;
  uint32_t target = static_cast<uint32_t>(a - base - MEM_HEADER_SIZE);
  uint32_t cur = p.first;
  for (;;) {
    MEM_BLOCK c = LoadHeader(p, cur);
    if (c.next == 0) return false;
    if (c.next == target) {
      *header = target;
      *prev = cur;
      return true;
    }
    if (c.next > target) return false;  // the chain is in address order
    cur = c.next;
  }
}

int FreeMem(MEM_POOL& p, void* address) {
  uint32_t header, prev;
  if (!FindBlock(p, address, &header, &prev)) return -1;
  MEM_BLOCK b = LoadHeader(p, header);
  MEM_BLOCK before = LoadHeader(p, prev);
  before.next = b.next;
  StoreHeader(p, prev, before);
  Poison(p.base + header + MEM_HEADER_SIZE, b.size);
  return 0;
}

// Finds the pool holding a live block at address; none when there is none.
MEM_POOL* PoolOf(const void* address, uint32_t* header) {
  for (MEM_POOL& p : g_pools) {
    uint32_t prev;
    if (FindBlock(p, address, header, &prev)) return &p;
  }
  return nullptr;
}

// Makes a secondary pool current for one call, then the main pool again.
struct CURRENT_POOL_SCOPE {
  explicit CURRENT_POOL_SCOPE(MEM_POOL_ID id) { g_current = id; }
  ~CURRENT_POOL_SCOPE() { g_current = MEM_POOL_MAIN; }
};

}  // namespace

void mem_SetPoolSize(uint32_t size) { g_requested_size = size; }
uint32_t mem_PoolSize() { return g_requested_size; }

int mem_Init() { return InitPool(g_current, g_requested_size); }

void* mem_GetMemEx(size_t size, uint32_t alignment, const char* name) {
  if (g_current == MEM_POOL_MAIN && !Ready(g_pools[MEM_POOL_MAIN])) {
    if (mem_Init() != 0) return nullptr;
  }
  return GetMem(g_pools[g_current], size, alignment, name);
}

int mem_FreeMem(void* address) { return FreeMem(g_pools[g_current], address); }

void mem_SetTag(void* address, uint32_t tag) {
  if (!address || tag >= MEM_FIRST_SERIAL) return;
  uint32_t header;
  MEM_POOL* p = PoolOf(address, &header);
  if (!p) return;
  MEM_BLOCK b = LoadHeader(*p, header);
  b.serial = tag;
  StoreHeader(*p, header, b);
}

int mem_InitImagePool() {
  CURRENT_POOL_SCOPE scope(MEM_POOL_IMAGE);
  return InitPool(MEM_POOL_IMAGE, MEM_IMAGE_POOL_SIZE);
}

int mem_InitDirectoryPool() {
  CURRENT_POOL_SCOPE scope(MEM_POOL_DIRECTORY);
  return InitPool(MEM_POOL_DIRECTORY, MEM_DIRECTORY_POOL_SIZE);
}

void* mem_GetImageMem(size_t size) {
  CURRENT_POOL_SCOPE scope(MEM_POOL_IMAGE);
  return mem_GetMemEx(size, MEM_IMAGE_ALIGNMENT, nullptr);
}

int mem_FreeImageMem(void* address) {
  CURRENT_POOL_SCOPE scope(MEM_POOL_IMAGE);
  return mem_FreeMem(address);
}

void* mem_GetDirectoryMem(size_t size, const char* name) {
  CURRENT_POOL_SCOPE scope(MEM_POOL_DIRECTORY);
  return mem_GetMemEx(size, MEM_DIRECTORY_ALIGNMENT, name);
}

int mem_FreeDirectoryMem(void* address) {
  CURRENT_POOL_SCOPE scope(MEM_POOL_DIRECTORY);
  return mem_FreeMem(address);
}

bool mem_PoolReady(MEM_POOL_ID pool) { return Ready(g_pools[pool]); }
bool mem_ChecksOverruns() { return kPoisoned; }
const void* mem_PoolBase(MEM_POOL_ID pool) { return g_pools[pool].base; }

bool mem_ReadHeader(const void* address, MEM_BLOCK* out) {
  uint32_t header;
  MEM_POOL* p = PoolOf(address, &header);
  if (!p || !out) return false;
  *out = LoadHeader(*p, header);
  return true;
}

const char* mem_BlockName(const void* address) {
  uint32_t header;
  MEM_POOL* p = PoolOf(address, &header);
  if (!p) return nullptr;
  MEM_BLOCK b = LoadHeader(*p, header);
  if (b.name == 0 || b.name > g_names.size()) return "";
  return g_names[b.name - 1].c_str();
}

int mem_BlockCount(MEM_POOL_ID pool) {
  const MEM_POOL& p = g_pools[pool];
  if (!Ready(p)) return 0;
  int n = 1;
  for (uint32_t cur = LoadHeader(p, p.first).next; cur != 0; cur = LoadHeader(p, cur).next) ++n;
  return n;
}

void mem_Shutdown() {
  for (MEM_POOL& p : g_pools) ReleasePool(p);
  g_current = MEM_POOL_MAIN;
}

// ==== tagged blocks ====
//
// Every tagged block is one allocation: a header (registry links, payload size, serial, tag),
// the zero-filled payload, then a copy of the tag. All live blocks stay on one registry list
// with their count and payload total. A freed payload is overwritten with 0xDD first, so a use
// after free shows up as a recognisable pattern.

namespace {

struct alignas(16) TAG_HEADER {
  TAG_HEADER* prev;
  TAG_HEADER* next;
  size_t size;
  uint64_t serial;
  const char* tag;
};

TAG_HEADER* g_registry = nullptr;
int g_live_count = 0;
size_t g_live_bytes = 0;
uint64_t g_next_serial = 0;

TAG_HEADER* HeaderOf(const void* payload) {
  return reinterpret_cast<TAG_HEADER*>(const_cast<char*>(static_cast<const char*>(payload)) -
                                       sizeof(TAG_HEADER));
}

}  // namespace

void* tag_Alloc(size_t size, const char* tag) {
  if (!tag) tag = "";
  size_t tag_len = std::strlen(tag) + 1;
  if (size > SIZE_MAX / 2) return nullptr;
  auto* h = static_cast<TAG_HEADER*>(std::malloc(sizeof(TAG_HEADER) + size + tag_len));
  if (!h) return nullptr;
  char* payload = reinterpret_cast<char*>(h) + sizeof(TAG_HEADER);
  std::memset(payload, 0, size);
  char* tag_copy = payload + size;
  std::memcpy(tag_copy, tag, tag_len);
  *h = TAG_HEADER{nullptr, g_registry, size, g_next_serial++, tag_copy};
  if (g_registry) g_registry->prev = h;
  g_registry = h;
  g_live_count++;
  g_live_bytes += size;
  return payload;
}

void tag_Free(void* payload) {
  if (!payload) return;
  TAG_HEADER* h = HeaderOf(payload);
  std::memset(payload, 0xDD, h->size);
  if (h->prev)
    h->prev->next = h->next;
  else
    g_registry = h->next;
  if (h->next) h->next->prev = h->prev;
  g_live_count--;
  g_live_bytes -= h->size;
  std::free(h);
}

int tag_LiveCount() { return g_live_count; }
size_t tag_LiveBytes() { return g_live_bytes; }
const char* tag_Tag(const void* payload) { return payload ? HeaderOf(payload)->tag : nullptr; }
