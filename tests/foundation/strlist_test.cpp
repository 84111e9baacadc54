// Directory and string lists: wildcard matching, sorted directory listings, string lists and
// the combined file finder over disk and archives.
#include "foundation/strlist.h"
#include "foundation/format.h"
#include "foundation/mem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/file.h"
#include "tests/support/test_support.h"

namespace {

std::vector<std::string> Names(const STRING_LIST* list) {
  std::vector<std::string> out;
  for (const STRING_LIST_ENTRY* e = list ? list->first : nullptr; e; e = e->next)
    out.push_back(e->name);
  return out;
}

std::vector<std::string> Names(const DIR_LIST* list) {
  std::vector<std::string> out;
  for (const DIR_LIST_ENTRY* e = list ? list->first : nullptr; e; e = e->next)
    out.push_back(e->name);
  return out;
}

struct MATCH_CASE {
  const char* name;
  const char* pattern;
  bool expected;
};

TEST(NameMatch, Wildcards) {
  const MATCH_CASE cases[] = {
      {"MAP12", "map##", true},
      {"map1a", "map##", false},
      {"x", "+", true},
      {"", "+", false},
      {"", "*", true},
      {"abc", "a*c", true},
      {"a1", "@#", true},
      {"1a", "@#", false},
      {"alps.trn", "*.trn", true},
      {"Alps.TRN", "*.trn", true},
      {"alps.trnx", "*.trn", false},
      {"ac", "a+c", false},
      {"abbc", "a+c", true},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"abc", "ab", false},
      {"ab", "abc", false},
      {"", "", true},
      {"a", "", false},
      {"abc", "***", true},
      {"x.y.z", "*.*.*", true},
      {"aXbXc", "*x*x*", true},
      {"desert.trn", "d*t.trn", true},
  };
  for (const MATCH_CASE& c : cases) {
    EXPECT_EQ(name_Match(c.name, c.pattern), c.expected) << c.name << " ~ " << c.pattern;
  }
  EXPECT_FALSE(name_Match(nullptr, "*"));
  EXPECT_FALSE(name_Match("a", nullptr));
  // many stars against a long name: answered without backtracking blow-up
  EXPECT_FALSE(name_Match(std::string(200, 'a').c_str(), "*a*a*a*a*a*a*a*a*a*a*a*a*b"));
}

TEST(StringHelpers, CompareLowerStrip) {
  EXPECT_TRUE(str_EqualNoCase("Dialog Message", "DIALOG message"));
  EXPECT_FALSE(str_EqualNoCase("abc", "abcd"));
  EXPECT_FALSE(str_EqualNoCase("abc", nullptr));
  EXPECT_FALSE(str_EqualNoCase(nullptr, nullptr));
  EXPECT_TRUE(str_EqualNoCase("", ""));
  char text[] = "MiXeD 1\xC4";
  str_ToLower(text);
  EXPECT_STREQ(text, "mixed 1\xC4");
  str_ToLower(nullptr);
  char a[] = "maps\\*.trn";
  path_StripFileName(a);
  EXPECT_STREQ(a, "maps");
  char b[] = "*.trn";
  path_StripFileName(b);
  EXPECT_STREQ(b, "");
  char c[] = "a\\b\\c";
  path_StripFileName(c);
  EXPECT_STREQ(c, "a\\b");
}

TEST(StringList, AppendFindClearFree) {
  const int live = tag_LiveCount();
  STRING_LIST* list = strlist_Create();
  ASSERT_NE(list, nullptr);
  EXPECT_STREQ(tag_Tag(list), "_STRINGLIST");
  STRING_LIST_ENTRY* a = strlist_Append(list, "Alpha");
  STRING_LIST_ENTRY* b = strlist_Append(list, "beta");
  ASSERT_TRUE(a && b);
  EXPECT_STREQ(tag_Tag(a), "_STRINGLIST_ENTRY");
  EXPECT_EQ(list->count, 2);
  EXPECT_EQ(list->first, a);
  EXPECT_EQ(list->last, b);
  EXPECT_EQ(a->next, b);
  EXPECT_EQ(b->prev, a);
  EXPECT_EQ(b->list, list);
  EXPECT_EQ(strlist_Find(list, "ALPHA"), a);
  EXPECT_EQ(strlist_Find(list, "gamma"), nullptr);
  EXPECT_EQ(strlist_Find(nullptr, "a"), nullptr);
  EXPECT_EQ(strlist_Append(nullptr, "x"), nullptr);
  EXPECT_EQ(strlist_Append(list, nullptr), nullptr);
  EXPECT_EQ(tag_LiveCount(), live + 3);
  strlist_Clear(list);
  EXPECT_EQ(list->count, 0);
  EXPECT_EQ(list->first, nullptr);
  EXPECT_EQ(tag_LiveCount(), live + 1);
  strlist_Append(list, "again");
  strlist_Free(list);
  EXPECT_EQ(tag_LiveCount(), live);
  strlist_Free(nullptr);
}

class Dir : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path);
    file_UnmountAll();
  }
  void TearDown() override {
    file_UnmountAll();
    std::filesystem::current_path(old_dir_);
  }
  test::TempDir dir_;
  std::filesystem::path old_dir_;
};

TEST_F(Dir, ListingIsSortedAndSkipsDotEntries) {
  for (const char* n : {"b.trn", "A.trn", "c.TRN", "B2.trn", "x.pcx"})
    test::WriteText(dir_ / n, "1234");
  std::filesystem::create_directory(dir_ / "sub.trn");
  const int live = tag_LiveCount();
  DIR_LIST* nocase = dirlist_Create("*.trn", DIRLIST_SORT_NOCASE);
  EXPECT_EQ(Names(nocase),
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
  EXPECT_EQ(Names(nocase), (std::vector<std::string>{"A.trn", "B2.trn", "c.TRN", "sub.trn"}));
  EXPECT_EQ(nocase->count, 4);
  dirlist_Free(nocase);

  DIR_LIST* bytes = dirlist_Create("*.trn", 0);
  EXPECT_EQ(Names(bytes),
            (std::vector<std::string>{"A.trn", "B2.trn", "b.trn", "c.TRN", "sub.trn"}));
  dirlist_Free(bytes);

  DIR_LIST* all = dirlist_Create("*", DIRLIST_KEEP_PARENT);
  std::vector<std::string> names = Names(all);
  EXPECT_EQ(names.front(), "..");
  EXPECT_EQ(std::count(names.begin(), names.end(), "."), 0);
  dirlist_Free(all);
  DIR_LIST* no_parent = dirlist_Create("*", 0);
  names = Names(no_parent);
  EXPECT_EQ(std::count(names.begin(), names.end(), ".."), 0);
  dirlist_Free(no_parent);

  EXPECT_EQ(dirlist_Create("*.none", 0), nullptr);
  EXPECT_EQ(dirlist_Create("nofolder\\*.trn", 0), nullptr);
  EXPECT_EQ(dirlist_Create(nullptr, 0), nullptr);
  EXPECT_EQ(tag_LiveCount(), live);
}

TEST_F(Dir, FullPathNamesCarryTheDirectoryPart) {
  std::filesystem::create_directory(dir_ / "maps");
  test::WriteText(dir_ / "maps" / "alps.trn", "x");
  test::WriteText(dir_ / "top.trn", "x");
  DIR_LIST* in_maps = dirlist_Create("maps\\*.trn", DIRLIST_FULL_PATH);
  EXPECT_EQ(Names(in_maps), std::vector<std::string>{"maps\\alps.trn"});
  dirlist_Free(in_maps);
  DIR_LIST* bare = dirlist_Create("maps\\*.trn", 0);
  EXPECT_EQ(Names(bare), std::vector<std::string>{"alps.trn"});
  dirlist_Free(bare);
  DIR_LIST* here = dirlist_Create("*.trn", DIRLIST_FULL_PATH);
  EXPECT_EQ(Names(here), std::vector<std::string>{"top.trn"});
  dirlist_Free(here);
}

TEST_F(Dir, ListFilesCombinesDiskAndArchives) {
  for (const char* n : {"b.trn", "A.trn", "c.TRN", "Alps.TRN"}) test::WriteText(dir_ / n, "x");
  std::vector<PFF_SOURCE_ENTRY> entries = {{"alps.trn", {'x'}, false},
                                           {"0only.trn", {'x'}, false},
                                           {"a.pcx", {'x'}, false},
                                           {"B.TRN", {'x'}, false}};
  test::WriteFile(dir_ / "small.pff", file_BuildArchive(entries));
  std::vector<PFF_SOURCE_ENTRY> more = {{"zz.trn", {'x'}, false}};
  test::WriteFile(dir_ / "terrains.pff", file_BuildArchive(more));

  STRING_LIST* disk_only = file_ListFiles("*.trn");
  EXPECT_EQ(Names(disk_only), (std::vector<std::string>{"a.trn", "alps.trn", "b.trn", "c.trn"}));
  strlist_Free(disk_only);

  ASSERT_EQ(file_MountArchives("small.pff", "terrains.pff", nullptr), 2);
  STRING_LIST* both = file_ListFiles("*.trn");
  EXPECT_EQ(Names(both), (std::vector<std::string>{"a.trn", "alps.trn", "b.trn", "c.trn",
                                                   "0only.trn", "zz.trn"}));
  strlist_Free(both);
  EXPECT_EQ(file_ListFiles("*.none"), nullptr);
  EXPECT_EQ(file_ListFiles(nullptr), nullptr);
}

}  // namespace
