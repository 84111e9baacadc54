// The install tree and the Debian package: `cmake --install` of this build into a temporary
// prefix gives the programs, the desktop entry (valid), the icons at their sizes, the mission
// file type the entry opens and the manual pages; `cpack -G DEB` packs the same files under /usr
// and names the run-time dependencies.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

struct RUN {
  int status;
  std::string out;
};

// Runs a shell command; its status and what it printed (stdout and stderr together).
RUN Shell(const std::string& command, const fs::path& scratch) {
  const fs::path out = scratch / "run.txt";
  int rc = std::system((command + " >'" + out.string() + "' 2>&1").c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, test::ReadText(out)};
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

const std::vector<std::string> kInstalled = {
    "bin/datakit",
    "bin/missioned",
    "bin/missiontool",
    "share/applications/missioned.desktop",
    "share/bash-completion/completions/datakit",
    "share/bash-completion/completions/missioned",
    "share/bash-completion/completions/missiontool",
    "share/icons/hicolor/256x256/apps/missioned.png",
    "share/icons/hicolor/48x48/apps/missioned.png",
    "share/man/man1/datakit.1",
    "share/man/man1/missioned.1",
    "share/man/man1/missiontool.1",
    "share/mime/packages/missioned.xml",
};

TEST(Install, TheTreeUnderAPrefix) {
  test::TempDir tmp;
  const fs::path prefix = tmp / "prefix";
  RUN r = Shell(std::string("'") + MD_CMAKE + "' --install '" + MD_BUILD_DIR + "' --prefix '" +
                    prefix.string() + "'",
                tmp.path);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Files(prefix), kInstalled);

  for (const char* program : {"missioned", "missiontool", "datakit"}) {
    r = Shell("'" + (prefix / "bin" / program).string() + "' --version", tmp.path);
    EXPECT_EQ(r.status, 0) << program << r.out;
    EXPECT_EQ(r.out, std::string(program) + " " + MD_VERSION + "\n");
    std::string page = test::ReadText(prefix / "share/man/man1" / (std::string(program) + ".1"));
    EXPECT_EQ(page.find(".TH "), 0u) << program;
    EXPECT_NE(page.find(MD_VERSION), std::string::npos) << program;
  }

  const fs::path entry = prefix / "share/applications/missioned.desktop";
  r = Shell("desktop-file-validate '" + entry.string() + "'", tmp.path);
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

  for (int size : {48, 256}) {
    std::string s = std::to_string(size);
    EXPECT_EQ(PngSize(prefix / "share/icons/hicolor" / (s + "x" + s) / "apps/missioned.png"),
              std::make_pair(size, size));
  }
}

TEST(Install, TheDebianPackage) {
  test::TempDir tmp;
  RUN r = Shell("cd '" + tmp.path.string() + "' && '" + MD_CPACK + "' -G DEB --config '" +
                    MD_BUILD_DIR + "/CPackConfig.cmake' -B '" + tmp.path.string() + "'",
                tmp.path);
  ASSERT_EQ(r.status, 0) << r.out;
  fs::path deb;
  for (const fs::directory_entry& e : fs::directory_iterator(tmp.path))
    if (e.path().extension() == ".deb") deb = e.path();
  ASSERT_FALSE(deb.empty()) << r.out;
  EXPECT_EQ(deb.filename().string().rfind(std::string("missioned_") + MD_VERSION, 0), 0u) << deb;

  r = Shell("dpkg-deb -c '" + deb.string() + "' | awk '{print $6}'", tmp.path);
  ASSERT_EQ(r.status, 0) << r.out;
  for (const std::string& f : kInstalled)
    EXPECT_NE(r.out.find("./usr/" + f + "\n"), std::string::npos) << f << "\n" << r.out;

  r = Shell("dpkg-deb -f '" + deb.string() + "' Depends", tmp.path);
  ASSERT_EQ(r.status, 0) << r.out;
  for (const char* dep : {"libqt6widgets6", "libpng16-16"})
    EXPECT_NE(r.out.find(dep), std::string::npos) << dep << ": " << r.out;
}

}  // namespace
