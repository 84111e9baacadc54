// Sun settings: blocks in file order, the byte and fixed-point conversions, the line error that
// stops the parse, keeps what was read and goes into the report (nothing is shown), the
// 64-setting limit, and the renaming by items.bin.
#include "gamedata/sun.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/report.h"
#include "foundation/texttable.h"
#include "platform/headless/headless.h"
#include "tests/support/test_support.h"

namespace {

// Settings, interface texts and headless messages are shared by the whole program, so each test
// sets them up and clears them. The text table supplies the wording of the line error that the
// tests compare.
class Sun : public ::testing::Test {
 protected:
  void SetUp() override {
    headless_ClearMessages();
    const std::vector<TEXT_SOURCE_SECTION> ui = {
        {"Dialog Message",
         {{"BAD_LINE_NUMBER", "Bad line %d: %s", 1}, {"ASCII_PARSE", "Parse Error", 2}}}};
    text_SetUiTable(table_FromBytes(table_Build(ui)));
  }
  void TearDown() override {
    sun_Clear();
    text_SetUiTable(nullptr);
    headless_ClearMessages();
  }

  // Turns each newline into CR LF before writing, so tests can use plain "\n"; line numbers stay
  // the same. The report is emptied each time, so its warnings belong to this load alone.
  bool Load(const std::string& text) {
    std::string crlf;
    for (char c : text) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    test::WriteText(dir / "sunsets.def", crlf);
    report = REPORT{};
    return sun_LoadFile((dir / "sunsets.def").string().c_str(), &report);
  }

  test::TempDir dir;
  REPORT report;
};

TEST_F(Sun, ThreeBlocksInFileOrderWithEveryField) {
  ASSERT_TRUE(
      Load("// suns\n"
           "begin DAWN\n id 3\n skygrad dawn.pcx\n clouds cl1.pcx\n skyheight 1200\n horizon 0.5\n"
           " gamma 10\n sat 20\n r 255\n g 128\n b 7\nend\n"
           "begin NOON\n id 300\nend\n"
           "begin DUSK\n ID 5\n HORIZON -1.25\nend\n"));
  ASSERT_EQ(sun_Count(), 3);
  const SUN_SETTING& dawn = *sun_Get(0);
  EXPECT_STREQ(dawn.name, "DAWN");
  EXPECT_EQ(dawn.id, 3);
  EXPECT_STREQ(dawn.skygrad, "dawn.pcx");
  EXPECT_STREQ(dawn.clouds, "cl1.pcx");
  EXPECT_EQ(dawn.skyheight, 1200);
  // Fixed point with 16 fractional bits: 0.5 * 65536 = 32768, and DUSK's -1.25 gives -81920. DUSK
  // also shows that keywords may be in capitals.
  EXPECT_EQ(dawn.horizon, 32768);
  EXPECT_EQ(dawn.gamma, 10);
  EXPECT_EQ(dawn.sat, 20);
  EXPECT_EQ(dawn.r, 255);
  EXPECT_EQ(dawn.g, 128);
  EXPECT_EQ(dawn.b, 7);
  EXPECT_STREQ(sun_Get(1)->name, "NOON");
  EXPECT_EQ(sun_Get(1)->id, 44);  // 300 - 256
  EXPECT_EQ(sun_Get(2)->id, 5);
  EXPECT_EQ(sun_Get(2)->horizon, -81920);
  EXPECT_EQ(sun_Get(3), nullptr);
  EXPECT_EQ(sun_All().size(), 3u);
  EXPECT_TRUE(headless_Messages().empty());
}

TEST_F(Sun, LongNameKeepsItsFirst63Characters) {
  ASSERT_TRUE(Load("begin " + std::string(70, 'S') + "\nend\n"));
  EXPECT_EQ(std::string(sun_Get(0)->name), std::string(63, 'S'));
}

TEST_F(Sun, MissingFileFailsWithNoSettings) {
  ASSERT_TRUE(Load("begin A\nend\n"));
  // A load drops the old settings even when it fails: A was there before this call and is gone
  // after it.
  EXPECT_FALSE(sun_LoadFile((dir / "nothere.def").string().c_str(), &report));
  EXPECT_EQ(sun_Count(), 0);
  EXPECT_TRUE(headless_Messages().empty());
}

TEST_F(Sun, UnknownKeywordStopsWithTheLineErrorAndKeepsEarlierSettings) {
  EXPECT_FALSE(Load("begin A\n id 1\nend\nbegin B\n glow 3\n id 2\nend\nbegin C\nend\n"));
  EXPECT_EQ(sun_Count(), 1);
  EXPECT_STREQ(sun_Get(0)->name, "A");
  EXPECT_TRUE(headless_Messages().empty());  // the caller shows the report
  ASSERT_EQ(report.warnings.size(), 1u);
  EXPECT_EQ(report.warnings[0].line, 5);
  EXPECT_EQ(report.warnings[0].text,
            "Bad line 5:  glow 3\nFile: " + (dir / "sunsets.def").string());
}

TEST_F(Sun, A65thBlockIsAnErrorAndTheFirst64Stay) {
  std::string text;
  for (int i = 0; i < 65; ++i)
    text += "begin S" + std::to_string(i) + "\nid " + std::to_string(i) + "\nend\n";
  EXPECT_FALSE(Load(text));
  EXPECT_EQ(sun_Count(), SUN_MAX_SETTINGS);
  EXPECT_STREQ(sun_Get(63)->name, "S63");
  ASSERT_EQ(report.warnings.size(), 1u);
  // The 65th block's "end" (line 3 of that block) is the rejected line.
  EXPECT_EQ(report.warnings[0].text, "Bad line " + std::to_string(64 * 3 + 3) +
                                         ": end\nFile: " + (dir / "sunsets.def").string());

  std::string exact;
  for (int i = 0; i < 64; ++i) exact += "begin S" + std::to_string(i) + "\nend\n";
  // Exactly 64 settings are accepted, and loading over a full list works because a load replaces
  // the settings instead of adding to them.
  EXPECT_TRUE(Load(exact));
  EXPECT_EQ(sun_Count(), SUN_MAX_SETTINGS);
}

TEST_F(Sun, RenamingUsesTheSunSettingsSection) {
  ASSERT_TRUE(Load("begin DAWN\nend\nbegin NOON\nend\nbegin DUSK\nend\n"));
  // Each entry tries one rule: NOON stands only in another section and must not be used, dawn
  // matches DAWN despite its case, DUSK has an empty text, and NIGHT names no loaded setting.
  const std::vector<TEXT_SOURCE_SECTION> items_bin = {
      {"Other", {{"NOON", "wrong section", 1}}},
      {"SunSettings",
       {{"dawn", "Early Morning", 2},
        {"DUSK", "", 3},
        {"NIGHT", "Late Night " + std::string(70, 'x'), 4}}}};
  TEXT_TABLE_PTR table = table_FromBytes(table_Build(items_bin));
  ASSERT_TRUE(table);
  sun_RenameFromTable(table.get());
  EXPECT_STREQ(sun_Get(0)->name, "Early Morning");
  EXPECT_STREQ(sun_Get(1)->name, "NOON");  // no text: listed under its key
  EXPECT_STREQ(sun_Get(2)->name, "DUSK");  // empty text: key kept
  // A null table is allowed and changes nothing; names given earlier stay.
  sun_RenameFromTable(nullptr);
  EXPECT_STREQ(sun_Get(0)->name, "Early Morning");
}

TEST_F(Sun, LongDisplayNameIsCutTo63) {
  ASSERT_TRUE(Load("begin NIGHT\nend\n"));
  // The 80 characters are cut to 63, the same limit as for a name read from the settings file.
  const std::vector<TEXT_SOURCE_SECTION> items_bin = {
      {"SunSettings", {{"NIGHT", std::string(80, 'n'), 1}}}};
  TEXT_TABLE_PTR table = table_FromBytes(table_Build(items_bin));
  sun_RenameFromTable(table.get());
  EXPECT_EQ(std::string(sun_Get(0)->name), std::string(63, 'n'));
}

}  // namespace
