// Text tables: the section/key lookup rules, the text_Get fallback, exact bytes of the writer,
// and damaged tables that must not load.
#include "foundation/texttable.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/file.h"
#include "foundation/mem.h"
#include "tests/support/test_support.h"

namespace {

// Builds small text tables in memory, loads them with table_FromBytes and checks lookup by key and
// by index, and the refusal of inconsistent bytes. One test fixes the writer's exact layout, and
// the damage tests overwrite fields at the same offsets, so a layout change must be carried into
// both. The text_Get tests install a shared UI table, which the fixture takes out again after each
// test.
void PutLe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Entries are numbered across sections: A holds 0 to 2, B holds 3 and 4, the dialog section 5 and
// the second A 6. The second A shows that a repeated section name hides its keys from table_Find,
// though table_Entry still reaches them.
std::vector<uint8_t> SampleBytes() {
  const std::vector<TEXT_SOURCE_SECTION> sections = {
      {"A", {{"a0", "zero", 10}, {"a1", "one", 11}, {"a2", "", 12}}},
      {"B", {{"b0", "three", 13}, {"b1", "four", 14}}},
      {"dialog message", {{"ok", "OK text", 15}}},
      {"A", {{"late", "never found", 16}}},
  };
  return table_Build(sections);
}

class Table : public ::testing::Test {
 protected:
  // The UI table outlives a test, so it is removed here even when an assertion ended the test
  // early.
  void TearDown() override { text_SetUiTable(nullptr); }
};

TEST_F(Table, WriterBytesAreExact) {
  const std::vector<TEXT_SOURCE_SECTION> sections = {{"S", {{"k", "t", 5}}}};
  // A 16-byte header and one 16-byte entry put the strings at 32. "t" and its zero take 2 bytes,
  // so the directory starts at 34; the key list is at 38 + 10 = 48, and "k" with its zero ends at
  // 50.
  std::vector<uint8_t> expected(50, 0);
  PutLe32(expected, 4, 34);  // directory offset
  PutLe32(expected, 12, 1);  // entry count
  expected[24] = 5;          // entry number
  expected[32] = 't';
  PutLe32(expected, 34, 1);   // section count
  PutLe32(expected, 38, 10);  // key list from directory + 4
  PutLe32(expected, 42, 1);   // key count
  expected[46] = 'S';
  expected[48] = 'k';
  EXPECT_EQ(table_Build(sections), expected);
}

TEST_F(Table, EntriesFollowTheSectionsInOrder) {
  TEXT_TABLE_PTR t = table_FromBytes(SampleBytes());
  ASSERT_NE(t, nullptr);
  const TEXT_ENTRY* e = table_Find(t.get(), "B", "b1");
  ASSERT_NE(e, nullptr);
  // B starts after the three entries of A, so its second key is entry 3 + 1 = 4.
  EXPECT_EQ(e, table_Entry(t.get(), 4));
  EXPECT_STREQ(e->text, "four");
  EXPECT_EQ(e->number, 14);
  EXPECT_EQ(table_Find(t.get(), "a", "A1"), table_Entry(t.get(), 1));
  EXPECT_EQ(table_Find(t.get(), "A", "b0"), nullptr);    // only in B
  EXPECT_EQ(table_Find(t.get(), "A", "late"), nullptr);  // a later section of the same name
  EXPECT_EQ(table_Find(t.get(), "C", "a0"), nullptr);
  EXPECT_EQ(table_Find(t.get(), nullptr, "a0"), nullptr);
  EXPECT_EQ(table_Find(t.get(), "A", nullptr), nullptr);
  EXPECT_EQ(table_Find(nullptr, "A", "a0"), nullptr);
}

TEST_F(Table, EntryIndexBounds) {
  TEXT_TABLE_PTR t = table_FromBytes(SampleBytes());
  ASSERT_NE(t, nullptr);
  const int n = static_cast<int>(t->entries.size());
  EXPECT_EQ(n, 7);
  EXPECT_EQ(table_Entry(t.get(), n), nullptr);
  ASSERT_NE(table_Entry(t.get(), n - 1), nullptr);
  EXPECT_STREQ(table_Entry(t.get(), n - 1)->text, "never found");
  EXPECT_EQ(table_Entry(t.get(), -1), nullptr);
  EXPECT_EQ(table_Entry(nullptr, 0), nullptr);
}

TEST_F(Table, TextGetIgnoresCaseAndFallsBack) {
  EXPECT_STREQ(text_Get("Dialog Message", "OK"), "Bad Texttool String");  // no UI table
  ASSERT_NE(text_SetUiTable(table_FromBytes(SampleBytes())), nullptr);
  EXPECT_STREQ(text_Get("Dialog Message", "OK"), "OK text");
  EXPECT_STREQ(text_Get("A", "b0"), "Bad Texttool String");
  EXPECT_STREQ(text_Get("A", "a2"), "Bad Texttool String");  // empty text
  EXPECT_STREQ(text_Get(nullptr, "ok"), "Bad Texttool String");
  EXPECT_STREQ(text_Get("Dialog Message", nullptr), "Bad Texttool String");
  EXPECT_STREQ(text_Get("A", "a0"), "zero");
}

TEST_F(Table, ProgramTablesAreKeptById) {
  text_SetTable(TEXT_WPN, table_FromBytes(SampleBytes()));
  EXPECT_NE(text_Table(TEXT_WPN), nullptr);
  EXPECT_EQ(text_Table(TEXT_ITEMS), nullptr);
  EXPECT_EQ(text_UiTable(), nullptr);
  EXPECT_STREQ(text_Get("A", "a0"), "Bad Texttool String");  // the UI table is another one
  // TearDown clears the UI table alone, so this slot has to be emptied here.
  text_SetTable(TEXT_WPN, nullptr);
  EXPECT_EQ(text_Table(TEXT_WPN), nullptr);
}

TEST_F(Table, LoadsThroughTheFileLayerAndFreesItsBlock) {
  test::TempDir dir;
  test::WriteFile(dir / "text.bin", SampleBytes());
  const std::string path = (dir / "text.bin").string();
  const int blocks = mem_BlockCount(MEM_POOL_MAIN);
  {
    TEXT_TABLE_PTR t = table_Load(path.c_str());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->size, SampleBytes().size());
    EXPECT_STREQ(mem_BlockName(t->data), "LOADED FILE");
    // A pool that held 0 blocks is expected at 2 while the table lives and at 1 after the scope
    // frees it; one that held 5 goes to 6 and back to 5.
    EXPECT_EQ(mem_BlockCount(MEM_POOL_MAIN), std::max(blocks, 1) + 1);
  }
  EXPECT_EQ(mem_BlockCount(MEM_POOL_MAIN), std::max(blocks, 1));
  EXPECT_EQ(table_Load((dir / "missing.bin").string().c_str()), nullptr);
}

TEST_F(Table, EmptyTableLoads) {
  TEXT_TABLE_PTR t = table_FromBytes(table_Build({}));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(table_Entry(t.get(), 0), nullptr);
  EXPECT_EQ(table_Find(t.get(), "A", "a"), nullptr);
}

// One edit of a good table: a field overwritten or the tail cut, where SIZE_MAX switches that half
// off.
struct DAMAGE_CASE {
  const char* what;
  size_t at;  // where a 32-bit value is written, or SIZE_MAX
  uint32_t value;
  size_t keep;  // bytes kept, or SIZE_MAX
};

TEST_F(Table, DamagedTablesDoNotLoad) {
  // one section "S" with key "k" and text "t": see WriterBytesAreExact for the offsets
  const std::vector<uint8_t> good =
      table_Build(std::vector<TEXT_SOURCE_SECTION>{{"S", {{"k", "t", 5}}}});
  ASSERT_NE(table_FromBytes(good), nullptr);
  // In this 50-byte table an entry count of 4 would need 16 + 4 * 16 = 80 bytes. Text offset
  // 0xFFFFFFF0 added to the string area at 32 wraps to 16 in 32 bits, where it would look in
  // range. Keeping 49 bytes removes just the zero after "k".
  const DAMAGE_CASE cases[] = {
      {"shorter than the header", SIZE_MAX, 0, 12},
      {"entry count past the end", 12, 4, SIZE_MAX},
      {"entry count enormous", 12, 0xFFFFFFFFu, SIZE_MAX},
      {"text offset past the end", 16, 100, SIZE_MAX},
      {"text offset wrapping", 16, 0xFFFFFFF0u, SIZE_MAX},
      {"directory offset past the end", 4, 1000, SIZE_MAX},
      {"directory offset enormous", 4, 0xFFFFFFFEu, SIZE_MAX},
      {"section count past the end", 34, 3, SIZE_MAX},
      {"section count enormous", 34, 0x7FFFFFFFu, SIZE_MAX},
      {"key list offset past the end", 38, 500, SIZE_MAX},
      {"key count past the end", 42, 40, SIZE_MAX},
      {"key count enormous", 42, 0xFFFFFFFFu, SIZE_MAX},
      {"last key without its zero", SIZE_MAX, 0, 49},
      {"cut inside the directory", SIZE_MAX, 0, 40},
  };
  for (const DAMAGE_CASE& c : cases) {
    std::vector<uint8_t> bad = good;
    if (c.at != SIZE_MAX) PutLe32(bad, c.at, c.value);
    if (c.keep != SIZE_MAX) bad.resize(c.keep);
    EXPECT_EQ(table_FromBytes(bad), nullptr) << c.what;
  }
  // a section name running to the end without its zero
  std::vector<uint8_t> bad = good;
  bad.resize(47);
  bad[46] = 'S';
  // Moves the key list to 38 + 8 = 46, inside the 47 bytes left, so the offset is in range and the
  // unterminated string is what remains wrong.
  PutLe32(bad, 38, 8);
  EXPECT_EQ(table_FromBytes(bad), nullptr);
}

TEST_F(Table, KeysBeyondTheEntriesAreNotFound) {
  // a section claiming more keys than there are entries: the extra keys find nothing
  std::vector<uint8_t> b =
      table_Build(std::vector<TEXT_SOURCE_SECTION>{{"S", {{"k", "t", 5}, {"j", "u", 6}}}});
  PutLe32(b, 12, 1);  // only one entry; the string area now starts 16 bytes earlier
  TEXT_TABLE_PTR t = table_FromBytes(b);
  ASSERT_NE(t, nullptr);
  EXPECT_NE(table_Find(t.get(), "S", "k"), nullptr);
  EXPECT_EQ(table_Find(t.get(), "S", "j"), nullptr);
}

}  // namespace
