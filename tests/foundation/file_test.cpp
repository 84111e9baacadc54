// The file layer: search order disk-then-archives, archive name matching, reads and seeks of
// archive entries, whole-file loads, writing, damaged archives that must not mount, and the file
// finder over disk and archives.
#include "foundation/file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/mem.h"
#include "foundation/scramble.h"
#include "foundation/strlist.h"
#include "tests/support/test_support.h"

namespace {

// The terminating zero is not part of the result, so entry sizes equal the text lengths.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Writes the lowest byte first, as the archive format stores its numbers: 20 becomes 14 00 00 00
// in hex. The vector must already reach to at + 4, since nothing here grows it.
void PutLe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Runs each test inside a fresh temporary folder with nothing mounted.
class File : public ::testing::Test {
 protected:
  // Mounted archives live in state shared by the whole process, so they are cleared before a test
  // as well as after it.
  void SetUp() override { file_UnmountAll(); }
  void TearDown() override { file_UnmountAll(); }
  void WriteArchive(const std::string& name, const std::vector<PFF_SOURCE_ENTRY>& entries) {
    test::WriteFile(dir_ / name, file_BuildArchive(entries));
  }
  std::string Load(const char* path) {
    uint8_t* p = file_LoadFileEx(path);
    if (!p) return "<none>";
    // The length has to come from file_LastLoadedSize, which describes the latest load; read it
    // before loading anything else.
    std::string s(reinterpret_cast<char*>(p), file_LastLoadedSize());
    EXPECT_EQ(mem_FreeMem(p), 0);
    return s;
  }
  // Must stay declared before in_dir, whose initializer uses dir_.path. Members are destroyed in
  // reverse order, so in_dir also goes first.
  test::TempDir dir_;
  test::InDir in_dir{dir_.path};
};

TEST_F(File, ArchiveWriterBytesAreExact) {
  std::vector<uint8_t> a =
      file_BuildArchive(std::vector<PFF_SOURCE_ENTRY>{{"ab", Bytes("xyz"), false}});
  // A header of 20 bytes, 3 bytes of data and one directory entry of 36 bytes, 59 in total. Bytes
  // not set below must be zero.
  std::vector<uint8_t> expected(20 + 3 + 36, 0);
  // The header holds its own size at 0, the entry count at 8 and the directory's offset at 16,
  // here 20 + 3 = 23.
  PutLe32(expected, 0, 20);
  PutLe32(expected, 8, 1);
  PutLe32(expected, 16, 23);
  expected[20] = 'x';
  expected[21] = 'y';
  expected[22] = 'z';
  // Within a directory entry the data offset is at 4, the data size at 8 and the name at 16.
  PutLe32(expected, 23 + 4, 20);
  PutLe32(expected, 23 + 8, 3);
  expected[23 + 16] = 'a';
  expected[23 + 17] = 'b';
  EXPECT_EQ(a, expected);
}

TEST_F(File, LooseFileComesBeforeTheArchive) {
  WriteArchive("small.pff", {{"items.def", Bytes("from archive"), false}});
  test::WriteText(dir_ / "items.def", "loose");
  // The result counts the archives that did mount; the absent terrains.pff does not stop the
  // other.
  ASSERT_EQ(file_MountArchives("small.pff", "terrains.pff", nullptr), 1);
  EXPECT_EQ(Load("items.def"), "loose");
  // The disk is searched anew on each load, so removing the loose file uncovers the archive's
  // entry without a new mount.
  std::filesystem::remove(dir_ / "items.def");
  EXPECT_EQ(Load("items.def"), "from archive");
}

TEST_F(File, FirstArchiveInSlotOrderWins) {
  WriteArchive("small.pff", {{"both.txt", Bytes("small"), false}});
  WriteArchive("terrains.pff",
               {{"both.txt", Bytes("terrains"), false}, {"only.txt", Bytes("t-only"), false}});
  // The argument order sets the slot order, and the lower slot is searched first.
  ASSERT_EQ(file_MountArchives("small.pff", "terrains.pff", nullptr), 2);
  EXPECT_EQ(Load("both.txt"), "small");
  EXPECT_EQ(Load("only.txt"), "t-only");
  EXPECT_EQ(file_ArchiveCount(), 2);
}

TEST_F(File, ArchiveNamesMatchWholeNameIgnoringCase) {
  WriteArchive("small.pff", {{"items.def", Bytes("data"), false}});
  ASSERT_NE(file_Mount("small.pff"), nullptr);
  EXPECT_TRUE(file_Exists("ITEMS.DEF"));
  EXPECT_EQ(Load("Items.Def"), "data");
  // A folder in front of the name is not stripped for archives, so the path form finds nothing
  // although the entry exists.
  EXPECT_FALSE(file_Exists("data\\items.def"));
  // A name that is merely the beginning of an entry's name does not match.
  EXPECT_FALSE(file_Exists("items.de"));
  EXPECT_EQ(file_FileSizeEx("data\\items.def"), -1);
  EXPECT_EQ(file_OpenEx("data/items.def"), -1);
  EXPECT_EQ(file_LoadFileEx("missing.txt"), nullptr);
}

TEST_F(File, LoadedBlocksAreNamedAndScrambledEntriesAreDelivered) {
  WriteArchive("small.pff",
               {{"plain.bin", Bytes("plain"), false}, {"secret.bin", Bytes("hidden text"), true}});
  // The scrambled data starts after the header and "plain", at 20 + 5 = 25, and its 11 bytes end
  // at 36.
  std::vector<uint8_t> raw = test::ReadFile(dir_ / "small.pff");
  // the stored data of the scrambled entry is not the plain text
  EXPECT_EQ(std::string(raw.begin() + 25, raw.begin() + 36).find("hidden"), std::string::npos);
  ASSERT_NE(file_Mount("small.pff"), nullptr);
  test::WriteText(dir_ / "disk.txt", "on disk");

  uint8_t* p = file_LoadFileEx("secret.bin");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p), file_LastLoadedSize()), "hidden text");
  // The block name tells where a load came from: this one for archive entries, "LOADED FILE" for
  // the disk.
  EXPECT_STREQ(mem_BlockName(p), "PFF LOADED FILE");
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 4, 0u);
  mem_FreeMem(p);
  p = file_LoadFileEx("disk.txt");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(file_LastLoadedSize(), 7u);
  EXPECT_STREQ(mem_BlockName(p), "LOADED FILE");
  mem_FreeMem(p);
  EXPECT_EQ(Load("plain.bin"), "plain");
}

TEST_F(File, ArchiveEntryReadsAndSeeksAreEntryRelative) {
  std::vector<uint8_t> big(1000);
  // Below 256 each byte equals its own offset, so a value read back shows the position it came
  // from.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i);
  WriteArchive("small.pff", {{"first.bin", Bytes("0123456789"), false},
                             {"big.bin", big, false},
                             {"after.bin", Bytes("AFTER"), false}});
  ASSERT_NE(file_Mount("small.pff"), nullptr);
  EXPECT_EQ(file_FileSizeEx("big.bin"), 1000);
  ASSERT_EQ(file_OpenEx("big.bin"), 0);
  uint8_t buf[8];
  ASSERT_EQ(file_Read(buf, 4), 4);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(buf[3], 3);
  // Relative to the 4 bytes already read: 4 + 10 = 14.
  ASSERT_EQ(file_Seek(10, FILE_SEEK_CUR), 0);
  EXPECT_EQ(file_Tell(), 14);
  ASSERT_EQ(file_Read(buf, 1), 1);
  EXPECT_EQ(buf[0], 14);
  ASSERT_EQ(file_Seek(0, FILE_SEEK_END), 0);
  EXPECT_EQ(file_Tell(), 1000);
  // reads are not limited to the entry: the next entry's data follows
  ASSERT_EQ(file_Read(buf, 5), 5);
  EXPECT_EQ(std::string(buf, buf + 5), "AFTER");
  // 1000 - 2000 lies before the entry's start, so the seek is refused. The entry stays open, and
  // the next seek works.
  EXPECT_EQ(file_Seek(-2000, FILE_SEEK_END), -1);
  ASSERT_EQ(file_Seek(2, FILE_SEEK_SET), 0);
  ASSERT_EQ(file_Read(buf, 1), 1);
  EXPECT_EQ(buf[0], 2);
  file_Close();
  // After the close there is no current file, and a read reports -1 rather than 0.
  EXPECT_EQ(file_Read(buf, 1), -1);
}

TEST_F(File, ReadsOfAScrambledEntryDeliverPlainBytes) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += static_cast<char>('a' + i % 26);
  WriteArchive("small.pff", {{"s.txt", Bytes(text), true}, {"next.txt", Bytes("NEXT"), false}});
  ASSERT_NE(file_Mount("small.pff"), nullptr);
  ASSERT_EQ(file_OpenEx("s.txt"), 0);
  char buf[40] = {};
  ASSERT_EQ(file_Read(buf, 10), 10);
  EXPECT_EQ(std::string(buf, 10), text.substr(0, 10));
  // Starts in the middle of the entry, so unscrambling must go by the offset within the entry and
  // not by what was read before. 57 + 33 = 90 stays inside the 100 characters.
  ASSERT_EQ(file_Seek(57, FILE_SEEK_SET), 0);
  ASSERT_EQ(file_Read(buf, 33), 33);
  EXPECT_EQ(std::string(buf, 33), text.substr(57, 33));
  // past the entry's end the following data is delivered as stored
  ASSERT_EQ(file_Seek(-2, FILE_SEEK_END), 0);
  ASSERT_EQ(file_Read(buf, 6), 6);
  EXPECT_EQ(std::string(buf, 6), text.substr(98) + "NEXT");
  file_Close();
}

TEST_F(File, DiskFilesOpenReadSeekAndAreFoundIgnoringCase) {
  std::filesystem::create_directory(dir_ / "Maps");
  test::WriteText(dir_ / "Maps" / "Alps.TRN", "abcdef");
  EXPECT_TRUE(file_Exists("Maps/Alps.TRN"));
  // Backslashes count as folder separators, and case is ignored in the folder name as well as the
  // file name.
  EXPECT_TRUE(file_Exists("maps\\alps.trn"));
  EXPECT_EQ(file_FileSizeEx("MAPS\\ALPS.TRN"), 6);
  ASSERT_EQ(file_OpenEx("maps\\alps.trn"), 0);
  ASSERT_EQ(file_Seek(-2, FILE_SEEK_END), 0);
  char buf[4] = {};
  // Unlike an archive entry, a disk file ends the read: two bytes are left, so the count is short.
  // The zeroed buffer then terminates the text for the comparison.
  EXPECT_EQ(file_Read(buf, 4), 2);
  EXPECT_STREQ(buf, "ef");
  file_Close();
  EXPECT_FALSE(file_Exists("Maps"));  // a folder is not a file
  EXPECT_FALSE(file_Exists(""));
  EXPECT_FALSE(file_Exists(nullptr));
}

TEST_F(File, CreateWritesANewFile) {
  test::WriteText(dir_ / "out.bin", "old contents");
  // Creating over an existing file empties it first; otherwise the rest of "old contents" would
  // follow "abc".
  ASSERT_EQ(file_Create("out.bin"), 0);
  EXPECT_EQ(file_Write("ab", 2), 2);
  EXPECT_EQ(file_Write("c", 1), 1);
  file_Close();
  EXPECT_EQ(test::ReadText(dir_ / "out.bin"), "abc");
  EXPECT_EQ(file_Write("x", 1), -1);  // nothing is open for writing
  // A missing folder is not made on the way.
  EXPECT_EQ(file_Create("no-such-folder/out.bin"), -1);
  ASSERT_EQ(file_OpenEx("out.bin"), 0);
  EXPECT_EQ(file_Write("x", 1), -1);  // opened for reading
  file_Close();
}

TEST_F(File, OutOfPoolMemoryGivesNone) {
  // Ten bytes more than the entire main pool, so the load cannot fit whatever else is allocated.
  std::vector<uint8_t> big(MEM_MAIN_POOL_SIZE + 10, 'x');
  test::WriteFile(dir_ / "huge.bin", big);
  EXPECT_EQ(file_LoadFileEx("huge.bin"), nullptr);
}

TEST_F(File, FailedMountsLeaveNoSlotFilled) {
  WriteArchive("b.pff", {{"b.txt", Bytes("b"), false}});
  // The missing archive takes no slot, so b.pff lands in slot 0 and not in slot 1.
  ASSERT_EQ(file_MountArchives("missing.pff", "b.pff", nullptr), 1);
  EXPECT_EQ(file_ArchiveCount(), 1);
  EXPECT_EQ(file_ArchiveDirectory(0).size(), 1u);
  EXPECT_STREQ(file_ArchiveDirectory(0)[0].name, "b.txt");
  // An empty slot and indexes outside 0 to FILE_MAX_ARCHIVES - 1 give an empty directory, so
  // callers may ask without checking first.
  EXPECT_TRUE(file_ArchiveDirectory(1).empty());
  EXPECT_TRUE(file_ArchiveDirectory(-1).empty());
  EXPECT_TRUE(file_ArchiveDirectory(FILE_MAX_ARCHIVES).empty());
}

TEST_F(File, ArchiveRecordsAreNamedDirectoryBlocks) {
  WriteArchive("a.pff", {{"a.txt", Bytes("a"), false}});
  PFF_ARCHIVE* a = file_Mount("a.pff");
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(mem_BlockName(a), "PFF STRUCT");
  EXPECT_STREQ(mem_BlockName(a->entries), "PFF HEADERS");
  EXPECT_STREQ(a->path, "a.pff");
  EXPECT_EQ(a->header.header_size, 20u);
  EXPECT_EQ(a->current_entry, nullptr);
  // Counted while mounted: each archive holds two blocks in the directory pool, its record and its
  // entries, and unmounting must give both back.
  const int blocks = mem_BlockCount(MEM_POOL_DIRECTORY);
  file_UnmountAll();
  EXPECT_EQ(mem_BlockCount(MEM_POOL_DIRECTORY), blocks - 2);
}

TEST_F(File, AtMostSixteenArchives) {
  WriteArchive("a.pff", {{"a.txt", Bytes("a"), false}});
  // The same archive may be mounted repeatedly, and each mount takes a slot of its own.
  for (int i = 0; i < FILE_MAX_ARCHIVES; ++i) ASSERT_NE(file_Mount("a.pff"), nullptr) << i;
  // One more than the limit is refused and leaves the count as it was.
  EXPECT_EQ(file_Mount("a.pff"), nullptr);
  EXPECT_EQ(file_ArchiveCount(), FILE_MAX_ARCHIVES);
}

// One way to damage a good archive: overwrite a number, cut the file short, or both. SIZE_MAX in a
// position field switches that step off.
struct DAMAGE_CASE {
  const char* what;
  size_t at;  // where a 32-bit value is written, or SIZE_MAX
  uint32_t value;
  size_t truncate;  // bytes kept, or SIZE_MAX
};

TEST_F(File, DamagedArchivesAreNotMounted) {
  // two entries of 4 bytes each: data at 20 and 24, the directory at 28, names at 28+16, 64+16
  const std::vector<uint8_t> good = file_BuildArchive(std::vector<PFF_SOURCE_ENTRY>{
      {"one.txt", Bytes("1111"), false}, {"two.txt", Bytes("2222"), false}});
  // 20 + 8 + 2 * 36 = 100 bytes. The cases depend on these offsets: a count of 3 would need 28 +
  // 108 = 136 bytes, and a directory at 30 would end at 102.
  ASSERT_EQ(good.size(), 20u + 8 + 72);
  const DAMAGE_CASE cases[] = {
      {"header size 12", 0, 12, SIZE_MAX},
      {"header size 0", 0, 0, SIZE_MAX},
      {"shorter than the header", SIZE_MAX, 0, 15},
      {"directory cut short", SIZE_MAX, 0, good.size() - 1},
      {"entry count past the end", 8, 3, SIZE_MAX},
      {"entry count enormous", 8, 0xFFFFFFFFu, SIZE_MAX},
      {"directory offset past the end", 16, 0xFFFFFFF0u, SIZE_MAX},
      {"directory offset overlapping the end", 16, 30, SIZE_MAX},
      {"entry data offset past the end", 28 + 36 + 4, 200, SIZE_MAX},
      {"entry data size past the end", 28 + 8, 0xFFFFFFFFu, SIZE_MAX},
      {"entry offset + size wrapping", 28 + 4, 0xFFFFFFFFu, SIZE_MAX},
  };
  // The wrapping case matters most for a changed check: 0xFFFFFFFF + 4 is 3 in 32 bits, which
  // looks like a valid end, so the sum must not be trusted at that width.
  for (const DAMAGE_CASE& c : cases) {
    // A fresh copy each time, so one case's damage does not carry over to the next.
    std::vector<uint8_t> bad = good;
    if (c.at != SIZE_MAX) PutLe32(bad, c.at, c.value);
    if (c.truncate != SIZE_MAX) bad.resize(c.truncate);
    test::WriteFile(dir_ / "bad.pff", bad);
    EXPECT_EQ(file_Mount("bad.pff"), nullptr) << c.what;
    // A refused mount must not leave a slot in use either.
    EXPECT_EQ(file_ArchiveCount(), 0) << c.what;
  }
  // a name that fills all 20 bytes without its terminating zero
  std::vector<uint8_t> bad = good;
  // The second entry's name is at 28 + 36 + 16 = 80 and fills the file's last 20 bytes, so reading
  // it as a string would run past the end.
  std::memset(bad.data() + 28 + 36 + 16, 'n', PFF_NAME_SIZE);
  test::WriteFile(dir_ / "bad.pff", bad);
  EXPECT_EQ(file_Mount("bad.pff"), nullptr);
  // a 19-character name with its zero is fine, as is an empty archive
  test::WriteFile(dir_ / "good.pff", good);
  EXPECT_NE(file_Mount("good.pff"), nullptr);
  WriteArchive("empty.pff", {});
  EXPECT_NE(file_Mount("empty.pff"), nullptr);
  EXPECT_EQ(file_ArchiveCount(), 2);
}

TEST_F(File, LongNamesAreCutToNineteenCharacters) {
  WriteArchive("a.pff", {{"abcdefghijklmnopqrstuvwxyz.txt", Bytes("x"), false}});
  ASSERT_NE(file_Mount("a.pff"), nullptr);
  // The 20-byte name field keeps its last byte for the zero, so 'a' to 's' remain and the
  // extension is lost.
  EXPECT_STREQ(file_ArchiveDirectory(0)[0].name, "abcdefghijklmnopqrs");
}

TEST_F(File, LoadArchiveEntryLooksInOneArchiveOnly) {
  WriteArchive("a.pff", {{"x.txt", Bytes("from a"), true}});
  WriteArchive("b.pff", {{"x.txt", Bytes("from b"), false}});
  test::WriteText(dir_ / "x.txt", "disk");
  ASSERT_EQ(file_MountArchives("a.pff", "b.pff", nullptr), 2);
  // The slot is given, so neither the loose x.txt nor slot 0 is consulted. Case is ignored here
  // too.
  uint8_t* p = file_LoadArchiveEntry(1, "X.TXT");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p), file_LastLoadedSize()), "from b");
  mem_FreeMem(p);
  // This entry is stored scrambled, and the direct load delivers it plain as well.
  p = file_LoadArchiveEntry(0, "x.txt");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p), file_LastLoadedSize()), "from a");
  mem_FreeMem(p);
  EXPECT_EQ(file_LoadArchiveEntry(0, "y.txt"), nullptr);
  // A slot with nothing mounted gives null, like a name that is not found.
  EXPECT_EQ(file_LoadArchiveEntry(5, "x.txt"), nullptr);
}

TEST_F(File, ListFilesCombinesDiskAndArchives) {
  // Mixed case on purpose: the list returns lower-case names, and the same names in the archive
  // must count as duplicates.
  for (const char* n : {"b.trn", "A.trn", "c.TRN", "Alps.TRN"}) test::WriteText(dir_ / n, "x");
  std::vector<PFF_SOURCE_ENTRY> entries = {{"alps.trn", {'x'}, false},
                                           {"0only.trn", {'x'}, false},
                                           {"a.pcx", {'x'}, false},
                                           {"B.TRN", {'x'}, false}};
  WriteArchive("small.pff", entries);
  std::vector<PFF_SOURCE_ENTRY> more = {{"zz.trn", {'x'}, false}};
  WriteArchive("terrains.pff", more);

  // With nothing mounted the list is the disk's alone, in lower case and sorted.
  EXPECT_EQ(file_ListFiles("*.trn"),
            (std::vector<std::string>{"a.trn", "alps.trn", "b.trn", "c.trn"}));

  ASSERT_EQ(file_MountArchives("small.pff", "terrains.pff", nullptr), 2);
  // Archive names are added after the disk's in slot order and not sorted among them, or 0only.trn
  // would come first. alps.trn and B.TRN are already listed and are skipped; a.pcx does not match
  // the pattern.
  EXPECT_EQ(file_ListFiles("*.trn"), (std::vector<std::string>{"a.trn", "alps.trn", "b.trn",
                                                               "c.trn", "0only.trn", "zz.trn"}));
  EXPECT_TRUE(file_ListFiles("*.none").empty());
  EXPECT_TRUE(file_ListFiles(nullptr).empty());
}

}  // namespace
