// Numbers do not depend on the locale: under a comma-decimal locale (de_DE.UTF-8, which the
// window library would set from the user's environment) the editor's core reads the decimals of
// the game files and of the dialogs, and prints its decimals, as in the C locale. The locale is
// made for the test with localedef into a folder of its own (LOCPATH), so no system locale is
// needed beyond the locale sources of the `locales` package.
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "editors/itemattrdlg.h"
#include "editors/options.h"
#include "foundation/asciiparse.h"
#include "foundation/file.h"
#include "foundation/mem.h"
#include "foundation/report.h"
#include "gamedata/items.h"
#include "gamedata/sun.h"
#include "gamedata/terrain.h"
#include "shell/mainwin.h"
#include "tests/shell/ui_fixture.h"
#include "mission/testing.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLocale = "de_DE.UTF-8";

class CommaLocale : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new test::TempDir;
    const std::string made = (folder_->path / kLocale).string();
    const std::string command =
        "localedef -c -i de_DE -f UTF-8 '" + made + "' >/dev/null 2>&1";
    made_ = std::system(command.c_str()) >= 0 && fs::exists(fs::path(made) / "LC_NUMERIC");
    setenv("LOCPATH", folder_->path.c_str(), 1);
  }
  static void TearDownTestSuite() {
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    delete folder_;
    folder_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(made_) << "localedef could not make " << kLocale
                       << " (the locales package holds its sources)";
    ASSERT_NE(std::setlocale(LC_ALL, kLocale), nullptr);
    // The locale in force reads a decimal point as the end of the number.
    ASSERT_EQ(std::strtod("0.65", nullptr), 0.0);
  }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }

  static inline test::TempDir* folder_ = nullptr;
  static inline bool made_ = false;
};

TEST_F(CommaLocale, DecimalsAreReadAndPrintedWithAPoint) {
  const struct {
    const char* text;
    int32_t fixed;
  } reads[] = {{"0.65", 42598}, {"1.5", 98304}, {"-2.25", -147456}, {"3.25", 212992}};
  for (const auto& r : reads) EXPECT_EQ(ascii_ReadFixed(r.text), r.fixed) << r.text;
  const char* end = nullptr;
  EXPECT_EQ(fmt_ReadReal("18.5 8", &end), 18.5);
  EXPECT_STREQ(end, " 8");

  const struct {
    const char* format;
    FMT_ARG arg;
    const char* printed;
  } prints[] = {
      {"%.1f cm", 0.390625 * 128, "50.0 cm"},
      {"%.2f m", 1234.5, "1234.50 m"},
      {"%g", 0.65, "0.65"},
      {"%e", 1.5, "1.500000e+00"},
      {"%s", 2.5, "2.5"},
      {"%.1f", "7.25", "7.2"},
      {"%d", 1234567, "1234567"},
  };
  for (const auto& p : prints) EXPECT_EQ(fmt_String(p.format, {p.arg}), p.printed) << p.format;
}

// The sample game files that hold decimals: the catalogue (scale, axle distance), a terrain
// description (water opacity, horizon, turbidity) and the sun settings (horizon).
TEST_F(CommaLocale, TheGameFilesDecimalsReadAsTheyAreWritten) {
  const fs::path data = test::SampleDataDir();
  if (!fs::exists(data / "text.bin")) GTEST_SKIP() << "no sample data in " << data;
  test::InDir in(data);
  mem_Init();
  file_MountArchives("small.pff", "terrains.pff", nullptr);
  ASSERT_TRUE(items_LoadDefs("items.def", SCRAMBLE_ITEMS_SEED));
  bool scaled = false, axled = false;
  for (const ITEM_DEF& d : items_All()) {
    scaled = scaled || d.scale == 72089;  // 1.1
    axled = axled || d.axle_dist == 212992;  // 3.25
  }
  EXPECT_TRUE(scaled) << "no type of scale 1.1";
  EXPECT_TRUE(axled) << "no type of axle distance 3.25";

  TERRAIN_DESC desc{};
  ASSERT_EQ(terrain_LoadDesc("valley", desc), 1);
  EXPECT_EQ(desc.water_opacity, 42598);  // 0.65
  EXPECT_EQ(desc.horizon, 65536);        // 1.0
  EXPECT_EQ(desc.turbidity[0], 18);      // 18.5, truncated

  REPORT report;
  ASSERT_TRUE(sun_Load(&report));
  EXPECT_TRUE(report.warnings.empty());
  ASSERT_GT(sun_Count(), 0);
  EXPECT_EQ(sun_Get(0)->horizon, 55705);  // 0.85
  file_UnmountAll();
}

// A decimal typed in the item attributes editor: with two items selected, 1.5 typed over the
// anchor's 1 is a change (it is not 1), so both items get 1; read as 1 it would be no change
// and the other item would keep its 3.
TEST_F(CommaLocale, ADecimalTypedInTheItemAttributesIsReadWhole) {
  fixture::Fresh();
  editors_Options().show_all = false;
  MISSION& page = testing_CurrentPage();
  const int other = fixture::AddItem(page, 103001, 0, 0);
  const int anchor = fixture::AddItem(page, 103001, 2560, 0);
  sel_Add(page, other);
  sel_Add(page, anchor);
  page.items[other].waccuracy = 3;
  page.items[anchor].waccuracy = 1;
  page.items[other].perception = 9;
  page.items[anchor].perception = 9;
  fixture::PushScriptThenOk([](PLAT_WINDOW d) {
    headless_TypeText(d, ITEMATTR_ID_WACCURACY, "1.5");
    headless_TypeText(d, ITEMATTR_ID_PERCEPTION, "9.75");
  });
  EXPECT_EQ(itemattr_Run(nullptr, page), PLAT_IDOK);
  EXPECT_EQ(page.items[other].waccuracy, 1);
  EXPECT_EQ(page.items[anchor].waccuracy, 1);
  EXPECT_EQ(page.items[other].perception, 9);

  // and the grid caption in centimetres prints its decimal with a point
  char caption[SHELL_GRID_CAPTION_MAX + 1];
  shell_GridCaption(128, caption, sizeof caption);
  EXPECT_STREQ(caption, "50.00 cm");
}

}  // namespace
