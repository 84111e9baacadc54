// The memory pools: first-fit placement, reuse of gaps, exact failure results and names; the
// tagged blocks outside them.
#include "foundation/mem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

uintptr_t Addr(const void* p) { return reinterpret_cast<uintptr_t>(p); }

class Mem : public ::testing::Test {
 protected:
  void SetUp() override {
    mem_Shutdown();
    mem_SetPoolSize(4096);
    ASSERT_EQ(mem_Init(), 0);
  }
  void TearDown() override {
    mem_Shutdown();
    mem_SetPoolSize(0);
  }
  uintptr_t Base() const { return Addr(mem_PoolBase(MEM_POOL_MAIN)); }
};

TEST_F(Mem, InitPutsTheNamedBaseBlockAtTheStart) {
  MEM_BLOCK base;
  std::memcpy(&base, mem_PoolBase(MEM_POOL_MAIN), sizeof base);
  EXPECT_EQ(base.size, 0u);
  EXPECT_EQ(base.serial, MEM_FIRST_SERIAL);
  EXPECT_EQ(base.next, 0u);
  EXPECT_EQ(mem_BlockCount(MEM_POOL_MAIN), 1);
}

TEST_F(Mem, FirstBlockLeavesRoomForBothHeaders) {
  void* p = mem_GetMemEx(100, 16, "FIRST");
  ASSERT_NE(p, nullptr);
  // the base header (16 bytes) and the new header (16 bytes), then the first multiple of 16
  uintptr_t expected = (Base() + 32 + 15) / 16 * 16;
  EXPECT_EQ(Addr(p), expected);
  MEM_BLOCK h;
  ASSERT_TRUE(mem_ReadHeader(p, &h));
  EXPECT_EQ(h.size, 100u);
  EXPECT_EQ(h.serial, MEM_FIRST_SERIAL + 1);
  EXPECT_STREQ(mem_BlockName(p), "FIRST");
  EXPECT_EQ(mem_GetMemEx(0, 4, nullptr) != nullptr, true);
}

TEST_F(Mem, AlignmentIsHonoured) {
  for (uint32_t align : {4u, 16u, 32u, 64u, 256u}) {
    void* p = mem_GetMemEx(3, align, nullptr);
    ASSERT_NE(p, nullptr) << align;
    EXPECT_EQ(Addr(p) % align, 0u) << align;
  }
}

TEST_F(Mem, FreedGapIsReusedByEqualOrSmallerBlocks) {
  void* a = mem_GetMemEx(256, 16, "A");
  void* b = mem_GetMemEx(256, 16, "B");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(mem_FreeMem(a), 0);
  void* c = mem_GetMemEx(256, 16, "C");
  EXPECT_EQ(c, a);
  EXPECT_EQ(mem_FreeMem(c), 0);
  void* d = mem_GetMemEx(100, 16, "D");
  EXPECT_EQ(d, a);
  // a larger block does not fit the gap and goes after b
  EXPECT_EQ(mem_FreeMem(d), 0);
  void* e = mem_GetMemEx(400, 16, "E");
  ASSERT_NE(e, nullptr);
  EXPECT_GT(Addr(e), Addr(b));
}

TEST_F(Mem, EndSpaceDecidesEvenWhenGapsWouldSuffice) {
  void* a = mem_GetMemEx(1500, 16, "A");
  void* b = mem_GetMemEx(1500, 16, "B");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(mem_FreeMem(a), 0);
  // about 1,500 bytes free in the gap and about 1,000 at the end: 2,000 fits neither
  EXPECT_EQ(mem_GetMemEx(2000, 16, nullptr), nullptr);
  // 1,200 fits the gap
  EXPECT_EQ(mem_GetMemEx(1200, 16, nullptr), a);
}

TEST_F(Mem, BlockThatDoesNotFitAGapSkipsThePassedBlocks) {
  void* a = mem_GetMemEx(64, 16, "A");
  void* b = mem_GetMemEx(64, 16, "B");
  void* c = mem_GetMemEx(64, 16, "C");
  void* d = mem_GetMemEx(64, 16, "D");
  ASSERT_TRUE(a && b && c && d);
  ASSERT_EQ(mem_FreeMem(b), 0);
  ASSERT_EQ(mem_FreeMem(c), 0);
  // b and c together form a gap of 2 * 80 bytes, enough for 140 bytes and a header
  void* e = mem_GetMemEx(140, 16, "E");
  EXPECT_EQ(e, b);
  void* f = mem_GetMemEx(64, 16, "F");
  EXPECT_GT(Addr(f), Addr(d));
  EXPECT_EQ(mem_BlockCount(MEM_POOL_MAIN), 5);
}

TEST_F(Mem, FreeResults) {
  void* a = mem_GetMemEx(10, 16, nullptr);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(mem_FreeMem(nullptr), -1);
  EXPECT_EQ(mem_FreeMem(static_cast<char*>(a) + 4), -1);  // not a block start
  int local = 0;
  EXPECT_EQ(mem_FreeMem(&local), -1);  // not in the pool at all
  EXPECT_EQ(mem_FreeMem(const_cast<void*>(mem_PoolBase(MEM_POOL_MAIN))), -1);
  EXPECT_EQ(mem_FreeMem(a), 0);
  EXPECT_EQ(mem_FreeMem(a), -1);
}

TEST_F(Mem, SetTagOnlyBelowTheFirstSerial) {
  void* a = mem_GetMemEx(10, 16, nullptr);
  MEM_BLOCK h;
  ASSERT_TRUE(mem_ReadHeader(a, &h));
  const uint32_t serial = h.serial;
  mem_SetTag(a, MEM_FIRST_SERIAL);
  ASSERT_TRUE(mem_ReadHeader(a, &h));
  EXPECT_EQ(h.serial, serial);
  mem_SetTag(a, 0xFFFFFFFFu);
  ASSERT_TRUE(mem_ReadHeader(a, &h));
  EXPECT_EQ(h.serial, serial);
  mem_SetTag(a, 77);
  ASSERT_TRUE(mem_ReadHeader(a, &h));
  EXPECT_EQ(h.serial, 77u);
  mem_SetTag(nullptr, 5);  // ignored
}

TEST_F(Mem, ImpossibleRequestsGiveNone) {
  EXPECT_EQ(mem_GetMemEx(SIZE_MAX, 16, nullptr), nullptr);
  EXPECT_EQ(mem_GetMemEx(SIZE_MAX - 8, 4, nullptr), nullptr);
  EXPECT_EQ(mem_GetMemEx(0xFFFFFFF0u, 16, nullptr), nullptr);
  EXPECT_EQ(mem_GetMemEx(5000, 16, nullptr), nullptr);  // larger than the pool
  EXPECT_EQ(mem_GetMemEx(10, 0, nullptr), nullptr);
  EXPECT_EQ(mem_GetMemEx(10, 24, nullptr), nullptr);  // not a power of two
  EXPECT_EQ(mem_BlockCount(MEM_POOL_MAIN), 1);
  // the pool is unharmed
  EXPECT_NE(mem_GetMemEx(100, 16, nullptr), nullptr);
}

TEST_F(Mem, ZeroSettingGivesTheDefaultSize) {
  mem_SetPoolSize(0);
  ASSERT_EQ(mem_Init(), 0);
  EXPECT_NE(mem_GetMemEx(MEM_DEFAULT_POOL_SIZE - 64, 16, nullptr), nullptr);
  EXPECT_EQ(mem_GetMemEx(64, 16, nullptr), nullptr);
}

TEST_F(Mem, SecondaryPoolsNeedSetUpAndKeepTheirOwnBlocks) {
  EXPECT_EQ(mem_GetImageMem(10), nullptr);
  EXPECT_EQ(mem_GetDirectoryMem(10, "PFF STRUCT"), nullptr);
  ASSERT_EQ(mem_InitImagePool(), 0);
  ASSERT_EQ(mem_InitDirectoryPool(), 0);
  void* img = mem_GetImageMem(1000);
  void* dir = mem_GetDirectoryMem(36, "PFF HEADERS");
  void* main_block = mem_GetMemEx(10, 4, nullptr);
  ASSERT_TRUE(img && dir && main_block);
  EXPECT_EQ(Addr(img) % 32, 0u);
  EXPECT_EQ(Addr(dir) % 32, 0u);
  EXPECT_STREQ(mem_BlockName(dir), "PFF HEADERS");
  EXPECT_STREQ(mem_BlockName(img), "");
  // each free works on its own pool only, and the main pool is current again afterwards
  EXPECT_EQ(mem_FreeMem(img), -1);
  EXPECT_EQ(mem_FreeImageMem(main_block), -1);
  EXPECT_EQ(mem_FreeImageMem(img), 0);
  EXPECT_EQ(mem_FreeDirectoryMem(dir), 0);
  EXPECT_EQ(mem_FreeMem(main_block), 0);
  EXPECT_EQ(mem_GetImageMem(MEM_IMAGE_POOL_SIZE), nullptr);
}

// A write the pool's owner did not ask for.
void Touch(char* at) { *static_cast<volatile char*>(at) = 1; }

using MemDeathTest = Mem;

// Built with AddressSanitizer, a pool is poisoned outside its live blocks, and a block's header
// is the redzone before it even where blocks are packed tightly: a stray write is reported as
// it is between heap blocks.
TEST_F(MemDeathTest, StrayWritesAreReported) {
  if (!mem_ChecksOverruns()) GTEST_SKIP() << "not built with AddressSanitizer";
  auto* a = static_cast<char*>(mem_GetMemEx(12, 4, "A"));
  auto* b = static_cast<char*>(mem_GetMemEx(12, 4, "B"));
  auto* c = static_cast<char*>(mem_GetMemEx(12, 16, "C"));
  auto* freed = static_cast<char*>(mem_GetMemEx(12, 4, "FREED"));
  ASSERT_TRUE(a && b && c && freed);
  ASSERT_EQ(b, a + 12 + MEM_HEADER_SIZE);  // nothing but b's header between the two
  ASSERT_EQ(mem_FreeMem(freed), 0);
  for (char* at : {a, a + 11, b, b + 11, c, c + 11}) Touch(at);  // the blocks' own bytes
  const std::pair<const char*, char*> strays[] = {
      {"one byte past a block, on the next block's header", a + 12},
      {"one byte before a block, on its own header", c - 1},
      {"a freed block", freed},
      {"space no block has used", freed + 64},
  };
  for (const auto& [what, at] : strays) EXPECT_DEATH(Touch(at), "use-after-poison") << what;
}

TEST(MemLazy, MainPoolIsSetUpOnFirstUse) {
  mem_Shutdown();
  mem_SetPoolSize(8192);
  void* p = mem_GetMemEx(100, 4, "LOADED FILE");
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(mem_PoolReady(MEM_POOL_MAIN));
  EXPECT_EQ(mem_FreeMem(p), 0);
  mem_Shutdown();
  mem_SetPoolSize(0);
}

}  // namespace

// Tagged blocks: zero-filled payloads with a copy of their tag, counted while they live, in any
// order of release; impossible sizes give none.
TEST(TaggedBlocks, AllocateCountAndFreeInAnyOrder) {
  const int live = tag_LiveCount();
  const size_t bytes = tag_LiveBytes();
  char tag[] = "_LIST";
  void* blocks[3] = {tag_Alloc(10, tag), tag_Alloc(0, nullptr), tag_Alloc(100, "_ENTRY")};
  tag[1] = 'X';  // the block keeps its own copy
  for (void* b : blocks) ASSERT_NE(b, nullptr);
  EXPECT_STREQ(tag_Tag(blocks[0]), "_LIST");
  EXPECT_STREQ(tag_Tag(blocks[1]), "");
  const auto* payload = static_cast<const unsigned char*>(blocks[2]);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(payload[i], 0) << i;
  EXPECT_EQ(tag_LiveCount(), live + 3);
  EXPECT_EQ(tag_LiveBytes(), bytes + 110);
  tag_Free(blocks[1]);  // the middle of the registry, then its newest and its oldest
  tag_Free(blocks[2]);
  tag_Free(nullptr);
  EXPECT_EQ(tag_LiveCount(), live + 1);
  EXPECT_STREQ(tag_Tag(blocks[0]), "_LIST");
  tag_Free(blocks[0]);
  EXPECT_EQ(tag_LiveCount(), live);
  EXPECT_EQ(tag_LiveBytes(), bytes);
  EXPECT_EQ(tag_Alloc(SIZE_MAX - 8, "_HUGE"), nullptr);
  EXPECT_EQ(tag_LiveCount(), live);
}
