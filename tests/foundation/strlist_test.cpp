// Directory lists: sorted directory listings and the tagged blocks each list owns.
#include "foundation/strlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/mem.h"
#include "tests/support/test_support.h"

namespace {

// Fixture that works inside a fresh temporary folder, so the relative patterns below see just what
// a test puts there. dir_ must stay declared before in_dir: members are built in declaration
// order, and in_dir takes its path from dir_.
class Dir : public ::testing::Test {
 protected:
  test::TempDir dir_;
  test::InDir in_dir{dir_.path};
};

TEST_F(Dir, ListingIsSortedAndSkipsDotEntries) {
  for (const char* n : {"b.trn", "A.trn", "c.TRN", "B2.trn", "x.pcx"})
    test::WriteText(dir_ / n, "1234");
  std::filesystem::create_directory(dir_ / "sub.trn");
  const int live = tag_LiveCount();
  DIR_LIST* nocase = dirlist_Create("*.trn", DIRLIST_SORT_NOCASE);
  // The pattern matches without regard to case (c.TRN), and folders are listed too. With case
  // ignored, b.trn comes before B2.trn because '.' (0x2E) is below '2' (0x32).
  EXPECT_EQ(test::ListNames(nocase),
            (std::vector<std::string>{"A.trn", "b.trn", "B2.trn", "c.TRN", "sub.trn"}));
  ASSERT_NE(nocase, nullptr);
  EXPECT_EQ(nocase->count, 5);
  const DIR_LIST_ENTRY* first = nocase->first;
  EXPECT_EQ(first->size, 4u);
  EXPECT_EQ(first->attributes, static_cast<uint32_t>(DIR_ATTR_NORMAL));
  EXPECT_EQ(first->list, nocase);
  EXPECT_GE(first->written.year, 2020);
  EXPECT_EQ(nocase->last->attributes & DIR_ATTR_DIRECTORY,
            static_cast<uint32_t>(DIR_ATTR_DIRECTORY));
  dirlist_Remove(nocase->first->next);
  EXPECT_EQ(test::ListNames(nocase),
            (std::vector<std::string>{"A.trn", "B2.trn", "c.TRN", "sub.trn"}));
  EXPECT_EQ(nocase->count, 4);
  dirlist_Free(nocase);

  // By byte value 'B' (0x42) is below 'b' (0x62), so B2.trn moves ahead of b.trn.
  DIR_LIST* bytes = dirlist_Create("*.trn", 0);
  EXPECT_EQ(test::ListNames(bytes),
            (std::vector<std::string>{"A.trn", "B2.trn", "b.trn", "c.TRN", "sub.trn"}));
  dirlist_Free(bytes);

  DIR_LIST* all = dirlist_Create("*", DIRLIST_KEEP_PARENT);
  std::vector<std::string> names = test::ListNames(all);
  EXPECT_EQ(names.front(), "..");
  EXPECT_EQ(std::count(names.begin(), names.end(), "."), 0);
  dirlist_Free(all);
  DIR_LIST* no_parent = dirlist_Create("*", 0);
  names = test::ListNames(no_parent);
  EXPECT_EQ(std::count(names.begin(), names.end(), ".."), 0);
  dirlist_Free(no_parent);

  // No match, a missing folder and a null pattern give a null pointer, not an empty list, so a
  // caller must test for it.
  EXPECT_EQ(dirlist_Create("*.none", 0), nullptr);
  EXPECT_EQ(dirlist_Create("nofolder\\*.trn", 0), nullptr);
  EXPECT_EQ(dirlist_Create(nullptr, 0), nullptr);
  // The entry taken out by dirlist_Remove, the freed lists and the failed calls must leave no
  // tagged block behind.
  EXPECT_EQ(tag_LiveCount(), live);
}

TEST_F(Dir, FullPathNamesCarryTheDirectoryPart) {
  std::filesystem::create_directory(dir_ / "maps");
  test::WriteText(dir_ / "maps" / "alps.trn", "x");
  test::WriteText(dir_ / "top.trn", "x");
  // The prefix is the directory part as the pattern spells it, backslash included, not an absolute
  // path.
  DIR_LIST* in_maps = dirlist_Create("maps\\*.trn", DIRLIST_FULL_PATH);
  EXPECT_EQ(test::ListNames(in_maps), std::vector<std::string>{"maps\\alps.trn"});
  dirlist_Free(in_maps);
  DIR_LIST* bare = dirlist_Create("maps\\*.trn", 0);
  EXPECT_EQ(test::ListNames(bare), std::vector<std::string>{"alps.trn"});
  dirlist_Free(bare);
  DIR_LIST* here = dirlist_Create("*.trn", DIRLIST_FULL_PATH);
  EXPECT_EQ(test::ListNames(here), std::vector<std::string>{"top.trn"});
  dirlist_Free(here);
}

}  // namespace
