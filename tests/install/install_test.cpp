// The install tree and the Debian packages: `cmake --install` of this build into a temporary
// prefix gives the programs, the desktop entry (valid), the icons at their sizes (drawn from the
// scalable one), the AppStream metadata (valid), the mission file type, the manual pages, the
// data kit's sources and the doc files; `cpack -G DEB` of the package build makes the tools'
// package (no window library) and the editor's (depending on it), each with its debug symbols
// apart, and lintian finds nothing to say of them.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Runs a shell command; its status and what it printed (stdout and stderr together).
test::SHELL_RUN Shell(const std::string& command) {
  return test::Shell(command, test::SHELL_ERRORS_TO_OUT);
}

// The files below root, as paths relative to it, sorted.
std::vector<std::string> Files(const fs::path& root) {
  std::vector<std::string> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files.push_back(fs::relative(e.path(), root).string());
  std::sort(files.begin(), files.end());
  return files;
}

// The width and height of a PNG file from its header; 0 x 0 when it is no PNG.
std::pair<int, int> PngSize(const fs::path& path) {
  std::vector<uint8_t> b = test::ReadFile(path);
  if (b.size() < 24 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return {0, 0};
  auto be32 = [&](size_t at) { return b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]; };
  return {be32(16), be32(20)};
}

// The number of distinct RGBA values of a PNG's pixels; 0 when it cannot be read.
size_t PngColours(const fs::path& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return 0;
  png.format = PNG_FORMAT_RGBA;
  std::vector<uint32_t> pixels(size_t(png.width) * png.height);
  if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) return 0;
  return std::set<uint32_t>(pixels.begin(), pixels.end()).size();
}

// What each package installs, under the prefix; share/missioned/datakit also holds the data
// kit's sources, the files of the source tree's data/.
const std::vector<std::string> kTools = {
    "bin/datakit",
    "bin/missiontool",
    "share/bash-completion/completions/datakit",
    "share/bash-completion/completions/missiontool",
    "share/doc/missioned-tools/changelog.gz",
    "share/doc/missioned-tools/copyright",
    "share/man/man1/datakit.1.gz",
    "share/man/man1/missiontool.1.gz",
};
const std::vector<std::string> kEditor = {
    "bin/missioned",
    "share/applications/missioned.desktop",
    "share/bash-completion/completions/missioned",
    "share/doc/missioned/changelog.gz",
    "share/doc/missioned/copyright",
    "share/icons/hicolor/256x256/apps/missioned.png",
    "share/icons/hicolor/48x48/apps/missioned.png",
    "share/icons/hicolor/scalable/apps/missioned.svg",
    "share/man/man1/missioned.1.gz",
    "share/metainfo/org.example.missioned.metainfo.xml",
    "share/mime/packages/missioned.xml",
};
const char kKit[] = "share/missioned/datakit/";

// The files a package installs: its list and, for the tools, the data kit's sources.
std::vector<std::string> PackageFiles(const std::vector<std::string>& list) {
  std::vector<std::string> files = list;
  if (&list == &kTools)
    for (const std::string& f : Files(test::SourceDir() / "data")) files.push_back(kKit + f);
  std::sort(files.begin(), files.end());
  return files;
}

TEST(Install, TheTreeUnderAPrefix) {
  test::TempDir tmp;
  const fs::path prefix = tmp / "prefix";
  test::SHELL_RUN r = Shell(std::string("'") + MD_CMAKE + "' --install '" + MD_BUILD_DIR +
                            "' --prefix '" + prefix.string() + "'");
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> all = PackageFiles(kTools);
  all.insert(all.end(), kEditor.begin(), kEditor.end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(Files(prefix), all);

  for (const char* program : {"missioned", "missiontool", "datakit"}) {
    r = Shell("'" + (prefix / "bin" / program).string() + "' --version");
    EXPECT_EQ(r.status, 0) << program << r.out;
    EXPECT_EQ(r.out, std::string(program) + " " + MD_VERSION + "\n");
    const fs::path page = prefix / "share/man/man1" / (std::string(program) + ".1.gz");
    r = Shell("gzip -dc '" + page.string() + "'");
    EXPECT_EQ(r.out.find(".TH "), 0u) << program;
    EXPECT_NE(r.out.find(MD_VERSION), std::string::npos) << program;
  }

  // the installed datakit builds the sample data from the sources installed with it
  r = Shell("'" + (prefix / "bin/datakit").string() + "' '" + (tmp / "sample").string() + "'");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(fs::exists(tmp / "sample/text.bin"));
  EXPECT_TRUE(fs::exists(tmp / "sample/missions/valley_patrol.mis"));

  const fs::path entry = prefix / "share/applications/missioned.desktop";
  r = Shell("desktop-file-validate '" + entry.string() + "'");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "");
  const std::string desktop = test::ReadText(entry);
  const std::string mime = test::ReadText(prefix / "share/mime/packages/missioned.xml");
  // the entry opens the type the mime package declares for *.mis
  EXPECT_NE(desktop.find("MimeType=application/x-missioned-mission;"), std::string::npos);
  EXPECT_NE(mime.find("type=\"application/x-missioned-mission\""), std::string::npos);
  EXPECT_NE(mime.find("<glob pattern=\"*.mis\"/>"), std::string::npos);
  EXPECT_NE(desktop.find("Icon=missioned\n"), std::string::npos);
  EXPECT_NE(desktop.find("Exec=missioned %F\n"), std::string::npos);

  // the AppStream metadata is valid and launches the desktop entry
  const fs::path metainfo = prefix / "share/metainfo/org.example.missioned.metainfo.xml";
  r = Shell("appstreamcli validate --no-net '" + metainfo.string() + "'");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(test::ReadText(metainfo).find(
                "<launchable type=\"desktop-id\">missioned.desktop</launchable>"),
            std::string::npos);

  // the PNGs are drawn from the SVG at their size: smooth edges give many shades, where an
  // enlarged 4-colour picture has 4
  for (int size : {48, 256}) {
    const std::string s = std::to_string(size);
    const fs::path png = prefix / "share/icons/hicolor" / (s + "x" + s) / "apps/missioned.png";
    EXPECT_EQ(PngSize(png), std::make_pair(size, size));
    EXPECT_GT(PngColours(png), 64u) << png;
  }
}

// The packages of the package build, made once for the tests below.
class Package : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    const std::string out = dir_->path.string();
    packed_ = Shell("cd '" + out + "' && '" + MD_CPACK +
                    "' -G DEB --config '" MD_PACKAGE_DIR "/CPackConfig.cmake' -B '" + out + "'");
  }
  static void TearDownTestSuite() { delete dir_; }
  void SetUp() override { ASSERT_EQ(packed_.status, 0) << packed_.out; }

  // The path of a package file made, e.g. Made("missioned-tools", ".deb").
  static fs::path Made(const std::string& name, const std::string& extension) {
    const fs::path file = dir_->path / (name + "_" + MD_VERSION + "_" + Arch() + extension);
    EXPECT_TRUE(fs::exists(file)) << file << "\n" << packed_.out;
    return file;
  }
  static std::string Arch() {
    test::SHELL_RUN r = Shell("dpkg --print-architecture | tr -d '\\n'");
    return r.out;
  }
  static std::string Field(const fs::path& deb, const std::string& field) {
    return Shell("dpkg-deb -f '" + deb.string() + "' " + field).out;
  }

  static test::TempDir* dir_;
  static test::SHELL_RUN packed_;
};
test::TempDir* Package::dir_ = nullptr;
test::SHELL_RUN Package::packed_;

TEST_F(Package, TheToolsAndTheEditorEachWithTheirFiles) {
  struct CASE {
    std::string name;
    const std::vector<std::string>* files;
  };
  for (const CASE& c : {CASE{"missioned-tools", &kTools}, CASE{"missioned", &kEditor}}) {
    const fs::path deb = Made(c.name, ".deb");
    test::SHELL_RUN r = Shell("dpkg-deb -c '" + deb.string() + "' | awk '$1 !~ /^d/ {print $6}'");
    std::string want;
    for (const std::string& f : PackageFiles(*c.files)) want += "./usr/" + f + "\n";
    EXPECT_EQ(r.out, want) << c.name;
  }
}

TEST_F(Package, TheToolsNeedNoWindowLibraryAndTheEditorNeedsTheTools) {
  const std::string tools = Field(Made("missioned-tools", ".deb"), "Depends");
  EXPECT_NE(tools.find("libpng16-16"), std::string::npos) << tools;
  // the script engine is Qt's QML module on Qt's core: no window library
  EXPECT_NE(tools.find("libqt6qml6"), std::string::npos) << tools;
  EXPECT_EQ(tools.find("libqt6gui"), std::string::npos) << tools;
  EXPECT_EQ(tools.find("libqt6widgets"), std::string::npos) << tools;
  const std::string editor = Field(Made("missioned", ".deb"), "Depends");
  EXPECT_NE(editor.find(std::string("missioned-tools (= ") + MD_VERSION + ")"), std::string::npos)
      << editor;
  EXPECT_NE(editor.find("libqt6widgets6"), std::string::npos) << editor;
}

// Stripped programs without megabytes of constant zeros: each tool takes well under 2 MiB.
TEST_F(Package, TheToolsAreSmall) {
  const std::string size = Field(Made("missioned-tools", ".deb"), "Installed-Size");
  EXPECT_LT(std::atoi(size.c_str()), 4096) << size;
}

TEST_F(Package, LintianFindsNothing) {
  std::string files;
  for (const char* name : {"missioned-tools", "missioned"})
    files += " '" + Made(name, ".deb").string() + "' '" +
             Made(std::string(name) + "-dbgsym", ".ddeb").string() + "'";
  test::SHELL_RUN r = Shell("lintian --fail-on error,warning" + files);
  EXPECT_EQ(r.status, 0) << r.out;
  // no tag at all of those levels (lintian only warns that it runs as root, when it does)
  EXPECT_EQ(("\n" + r.out).find("\nE: "), std::string::npos) << r.out;
  EXPECT_EQ(("\n" + r.out).find("\nW: "), std::string::npos) << r.out;
}

}  // namespace
