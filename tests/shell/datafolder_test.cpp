// The game data folder: which folders are one (the files start-up needs, loose or in the
// archives), where the editor finds one when none is named, the chooser that explains a wrong
// choice and remembers a good one, and File > Game Data Folder.
#include "shell/datafolder.h"

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/file.h"
#include "shell/startup.h"
#include "tests/shell/ui_fixture.h"

namespace {

namespace fs = std::filesystem;

// A folder holding the named files loose and the named entries in small.pff.
void MakeFolder(const fs::path& dir, std::vector<std::string> loose,
                std::vector<std::string> archived) {
  fs::create_directories(dir);
  for (const std::string& f : loose) test::WriteText(dir / f, "x");
  if (archived.empty()) return;
  std::vector<PFF_SOURCE_ENTRY> entries;
  for (const std::string& a : archived) entries.push_back({a, {'x'}, false});
  test::WriteFile(dir / "small.pff", file_BuildArchive(entries));
}

TEST(DataFolder, AFolderIsOneWhenItHoldsTextAndWpnLooseOrArchived) {
  test::TempDir tmp;
  const struct {
    const char* name;
    std::vector<std::string> loose, archived;
    std::vector<std::string> missing;
  } cases[] = {
      {"empty", {}, {}, {"text.bin", "wpn.bin"}},
      {"loose", {"text.bin", "WPN.BIN"}, {}, {}},
      {"archived", {"wpn.bin"}, {"TEXT.BIN"}, {}},
      {"only items", {"items.bin", "items.def"}, {}, {"text.bin", "wpn.bin"}},
      {"no wpn", {"text.bin"}, {"items.def"}, {"wpn.bin"}},
  };
  for (const auto& c : cases) {
    MakeFolder(tmp / c.name, c.loose, c.archived);
    EXPECT_EQ(datafolder_Missing((tmp / c.name).string()), c.missing) << c.name;
  }
  // a file is not a folder, nor is a folder that is not there
  EXPECT_EQ(datafolder_Missing((tmp / "loose" / "text.bin").string()).size(), 2u);
  EXPECT_EQ(datafolder_Missing((tmp / "nowhere").string()).size(), 2u);
  // a broken archive holds nothing
  MakeFolder(tmp / "broken", {"wpn.bin"}, {});
  test::WriteText(tmp / "broken" / "small.pff", "text.bin");
  EXPECT_EQ(datafolder_Missing((tmp / "broken").string()),
            std::vector<std::string>{"text.bin"});
}

TEST(DataFolder, OneIsFoundBesideTheMissionOrAbove) {
  test::TempDir tmp;
  MakeFolder(tmp / "game", {"text.bin", "wpn.bin"}, {});
  fs::create_directories(tmp / "game" / "missions" / "mine");
  fs::create_directories(tmp / "elsewhere");
  EXPECT_EQ(datafolder_FindBeside({(tmp / "game" / "a.mis").string()}),
            (tmp / "game").string());
  EXPECT_EQ(datafolder_FindBeside({(tmp / "game" / "missions" / "mine" / "b.mis").string()}),
            (tmp / "game").string());
  EXPECT_EQ(datafolder_FindBeside({(tmp / "elsewhere" / "c.mis").string()}), "");
  EXPECT_EQ(datafolder_FindBeside({(tmp / "elsewhere" / "c.mis").string(),
                                   (tmp / "game" / "d.mis").string()}),
            (tmp / "game").string());
}

class Settle : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::Fresh();
    fixture::UseTexts({});  // as at start: no text table yet
    plat_SettingSet(DATAFOLDER_SETTING, nullptr);
    MakeFolder(tmp_ / "game", {"text.bin", "wpn.bin"}, {});
    fs::create_directories(tmp_ / "home");
    fs::create_directories(tmp_ / "wrong");
    in_ = std::make_unique<test::InDir>(tmp_ / "home");
  }
  void TearDown() override { in_.reset(); }
  static fs::path Here() { return fs::current_path(); }
  std::string Remembered() {
    std::string v;
    plat_SettingGet(DATAFOLDER_SETTING, &v);
    return v;
  }

  test::TempDir tmp_;
  std::unique_ptr<test::InDir> in_;
};

TEST_F(Settle, WithoutAFolderTheChooserAsksExplainsAWrongOneAndRemembers) {
  SHELL_ARGS args;
  headless_PushFileAnswer((tmp_ / "wrong").string());
  headless_PushFileAnswer((tmp_ / "game").string());
  ASSERT_TRUE(datafolder_Settle(args));
  EXPECT_EQ(Here(), tmp_ / "game");
  EXPECT_EQ(Remembered(), (tmp_ / "game").string());
  // two choosers with the sentence, one explanation naming the folder and what it lacks
  ASSERT_EQ(headless_FileRequests().size(), 2u);
  EXPECT_TRUE(headless_FileRequests()[0].chooser);
  EXPECT_EQ(headless_FileRequests()[0].title, "Game Data Folder");
  EXPECT_NE(headless_FileRequests()[0].description.find("text.bin"), std::string::npos);
  EXPECT_EQ(headless_FileRequests()[1].start, (tmp_ / "wrong").string());
  ASSERT_EQ(headless_Messages().size(), 1u);
  const std::string& why = headless_Messages()[0].text;
  EXPECT_NE(why.find((tmp_ / "wrong").string()), std::string::npos) << why;
  EXPECT_NE(why.find("text.bin, wpn.bin"), std::string::npos) << why;
}

TEST_F(Settle, CancelEndsAndRemembersNothing) {
  SHELL_ARGS args;
  headless_PushFileAnswer("");
  EXPECT_FALSE(datafolder_Settle(args));
  EXPECT_EQ(Here(), tmp_ / "home");
  EXPECT_EQ(Remembered(), "");
  EXPECT_EQ(headless_FileRequests().size(), 1u);
}

TEST_F(Settle, TheNamedCurrentRememberedAndBesideFoldersComeBeforeTheChooser) {
  const struct {
    const char* name;
    const char* data_dir;  // as entered already from --data or MISSIONED_DATA
    const char* cwd;       // the folder started in, under tmp
    const char* remembered;
    const char* page;
    const char* expected;  // the folder made current, under tmp
  } cases[] = {
      {"named", "x", "home", "", "", "home"},
      {"current is one", "", "game", "", "", "game"},
      {"remembered", "", "home", "game", "", "game"},
      {"beside the mission", "", "home", "", "game/missions/a.mis", "game"},
      {"remembered one gone", "", "home", "gone", "game/a.mis", "game"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::current_path(tmp_ / c.cwd);
    plat_SettingSet(DATAFOLDER_SETTING,
                    *c.remembered ? (tmp_ / c.remembered).c_str() : nullptr);
    SHELL_ARGS args;
    args.data_dir = c.data_dir;
    if (*c.page) args.pages[args.page_count++] = (tmp_ / c.page).string();
    size_t asked = headless_FileRequests().size();
    ASSERT_TRUE(datafolder_Settle(args));
    EXPECT_EQ(Here(), tmp_ / c.expected);
    EXPECT_EQ(headless_FileRequests().size(), asked);  // no chooser
  }
}

TEST_F(Settle, TheMenuEntryRemembersAChoiceForTheNextStart) {
  fs::current_path(tmp_ / "game");
  headless_PushFileAnswer((tmp_ / "other").string());
  MakeFolder(tmp_ / "other", {"text.bin", "wpn.bin"}, {});
  datafolder_CmdChange(nullptr);
  EXPECT_EQ(Remembered(), (tmp_ / "other").string());
  EXPECT_EQ(Here(), tmp_ / "game");  // what is loaded stays
  ASSERT_EQ(headless_FileRequests().size(), 1u);
  EXPECT_EQ(headless_FileRequests()[0].start, (tmp_ / "game").string());
  ASSERT_EQ(headless_Messages().size(), 1u);
  EXPECT_NE(headless_Messages()[0].text.find("next start"), std::string::npos);
  // cancelled: nothing changes, nothing is said
  headless_PushFileAnswer("");
  datafolder_CmdChange(nullptr);
  EXPECT_EQ(Remembered(), (tmp_ / "other").string());
  EXPECT_EQ(headless_Messages().size(), 1u);
}

}  // namespace
