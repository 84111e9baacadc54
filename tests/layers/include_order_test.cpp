// The layer order of the source tree: every #include "..." of a project header names the file's
// own layer or a lower one, backend headers stay with their backend and the programs, and Qt
// headers stay in the Qt backend and the script binding; a layer's private header (mission/door.h) stays in its layer. The
// order is the layer table of docs/layers.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/regex.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// One folder of the tree with its place in the order (a higher rank may include a lower one).
// The backends rank with the interface for what they include, and only their own folder and the
// programs may include their headers.
// The Qt backend and the script binding (Qt's JavaScript engine) may include Qt headers.
struct LAYER {
  std::string_view folder;
  int rank;
  bool backend;
  bool qt = false;
};

constexpr LAYER kLayers[] = {
    {"platform/qt", 0, true, true}, {"platform/headless", 0, true},
    {"platform", 0, false},         {"foundation", 1, false},
    {"gamedata", 2, false},         {"mission", 3, false},
    {"missionfiles", 4, false},     {"mapview", 5, false},
    {"editors", 6, false},          {"script", 7, false, true},
    {"shell", 8, false},            {"app", 9, false},
    {"tools/datakit", 9, false},    {"tests", 10, false},
    {"bench", 10, false},           {"fuzz", 10, false},
};
constexpr int kProgramRank = 9;  // app and tools/datakit: may include a backend's header

// Headers private to their layer: only files of that layer's folder include them (the tests may).
constexpr std::string_view kPrivateHeaders[] = {"mission/door.h"};

bool is_private_elsewhere(const std::string& target, const LAYER& from) {
  for (std::string_view h : kPrivateHeaders)
    if (target == h)
      return target.compare(0, from.folder.size() + 1, std::string(from.folder) + "/") != 0;
  return false;
}

struct BREACH {
  std::string file;  // relative to the root, with '/'
  int line;
  std::string included;
  std::string why;
};

// The layer of a path relative to the root (the longest folder that holds it); none outside.
const LAYER* layer_of(const std::string& rel) {
  const LAYER* best = nullptr;
  for (const LAYER& l : kLayers) {
    std::string prefix = std::string(l.folder) + "/";
    if (rel.compare(0, prefix.size(), prefix) == 0 &&
        (!best || l.folder.size() > best->folder.size()))
      best = &l;
  }
  return best;
}

std::string rel_path(const fs::path& p, const fs::path& root) {
  return fs::path(p).lexically_relative(root).generic_string();
}

// The header an #include "name" of file names: beside the file first, then from the root;
// empty when it is none of the tree's files (a generated or a library header).
std::string resolve(const fs::path& root, const fs::path& file, const std::string& name) {
  fs::path beside = file.parent_path() / name;
  if (fs::exists(beside)) return rel_path(fs::weakly_canonical(beside), root);
  if (fs::exists(root / name)) return fs::path(name).lexically_normal().generic_string();
  return "";
}

void check_file(const fs::path& root, const fs::path& file, const LAYER& from,
                std::vector<BREACH>* out) {
  static const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
  static const std::regex qt(R"re(^\s*#\s*include\s*<(Q[A-Za-z]*|Qt[A-Za-z]*/[^>]*)>)re");
  std::ifstream in(file);
  std::string text;
  std::string rel = rel_path(file, root);
  bool in_qt = from.qt;
  for (int line = 1; std::getline(in, text); ++line) {
    std::smatch m;
    if (!in_qt && from.rank < kProgramRank && std::regex_search(text, m, qt)) {
      out->push_back({rel, line, m[1], "a Qt header outside platform/qt and script"});
      continue;
    }
    if (!std::regex_search(text, m, quoted)) continue;
    std::string target = resolve(root, file, m[1]);
    if (target.empty()) continue;
    if (is_private_elsewhere(target, from)) {
      out->push_back({rel, line, target, "a header private to its layer"});
      continue;
    }
    const LAYER* to = layer_of(target);
    if (!to || to == &from) continue;
    if (to->rank > from.rank) {
      out->push_back(
          {rel, line, target, std::string(to->folder) + " is above " + std::string(from.folder)});
    } else if (to->backend && from.rank < kProgramRank) {
      out->push_back(
          {rel, line, target, "only the programs and the tests include a backend's header"});
    }
  }
}

// Every breach of the layer order among the sources under root, in file and line order.
std::vector<BREACH> check_tree(const fs::path& tree) {
  std::vector<BREACH> out;
  fs::path root = fs::weakly_canonical(tree);
  std::vector<fs::path> files;
  for (const LAYER& l : kLayers) {
    fs::path dir = root / l.folder;
    if (l.rank > kProgramRank || !fs::is_directory(dir)) continue;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
      std::string ext = e.path().extension().string();
      if (e.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(e.path());
    }
  }
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  for (const fs::path& f : files)
    if (const LAYER* from = layer_of(rel_path(f, root))) check_file(root, f, *from, &out);
  return out;
}

std::string describe(const std::vector<BREACH>& breaches) {
  std::string s;
  for (const BREACH& b : breaches)
    s += b.file + ":" + std::to_string(b.line) + " includes " + b.included + ": " + b.why + "\n";
  return s;
}

TEST(LayerOrder, TheTreeIncludesOnlyDownward) {
  std::vector<BREACH> breaches = check_tree(test::SourceDir());
  EXPECT_TRUE(breaches.empty()) << describe(breaches);
}

// tests/data/layers: a small tree with one include of each kind the check refuses, beside
// includes of the same layer, of a lower one and of the interface that it accepts.
TEST(LayerOrder, TheCheckFindsEachBreachOfTheFixtureTree) {
  std::vector<BREACH> breaches = check_tree(test::SourceDir() / "tests/data/layers");
  EXPECT_EQ(describe(breaches),
            "foundation/pool.cpp:4 includes platform/headless/backend.h: only the programs and "
            "the tests include a backend's header\n"
            "mission/record.h:6 includes editors/dialog.h: editors is above mission\n"
            "mission/record.h:7 includes tests/support/fixture.h: tests is above mission\n"
            "script/engine.cpp:4 includes shell/window.cpp: shell is above script\n"
            "shell/window.cpp:2 includes QWidget: a Qt header outside platform/qt and script\n"
            "shell/window.cpp:5 includes mission/door.h: a header private to its layer\n");
}

}  // namespace
