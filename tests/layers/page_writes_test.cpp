// The edit door: no file of editors/, mapview/ or shell/ writes a field of a page (MISSION). They
// read the page and change it only through the mission layer's functions, which keep the undo
// history, the derived tables and the change bits. The check reads the sources: it finds the
// names a file gives to pages (MISSION& or MISSION* variables and members) and refuses, on such
// a name, an assignment or increment of a field, a non-const reference or pointer taken into
// the page, and a copy or fill helper writing into a field; and, anywhere in those folders, the
// terrain functions that change a page's planes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/regex.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFolders[] = {"editors", "mapview", "shell"};

struct WRITE {
  std::string file;  // relative to the root, with '/'
  int line;
  std::string what;  // the text that writes
};

// The source with comments and the insides of string and character literals blanked, line
// breaks kept, so that a match gives its line and nothing quoted matches.
std::string code_only(const std::string& s) {
  std::string out = s;
  enum { CODE, LINE, BLOCK, STRING, CHAR } state = CODE;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i], next = i + 1 < s.size() ? s[i + 1] : '\0';
    switch (state) {
      case CODE:
        if (c == '/' && next == '/') state = LINE;
        else if (c == '/' && next == '*') state = BLOCK;
        else if (c == '"') state = STRING;
        else if (c == '\'') state = CHAR;
        if (state == LINE || state == BLOCK) out[i] = ' ';
        break;
      case LINE:
        if (c == '\n') state = CODE;
        else out[i] = ' ';
        break;
      case BLOCK:
        if (c == '*' && next == '/') {
          out[i] = out[i + 1] = ' ';
          ++i;
          state = CODE;
        } else if (c != '\n') {
          out[i] = ' ';
        }
        break;
      case STRING:
      case CHAR:
        if (c == '\\') {
          out[i] = ' ';
          if (i + 1 < s.size() && s[i + 1] != '\n') out[++i] = ' ';
        } else if (c == (state == STRING ? '"' : '\'')) {
          state = CODE;
        } else if (c != '\n') {
          out[i] = ' ';
        }
        break;
    }
  }
  return out;
}

int line_of(const std::string& text, size_t at) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

void check_file(const fs::path& file, const std::string& rel, std::vector<WRITE>* out) {
  std::ifstream in(file);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string code = code_only(buffer.str());

  // The names of pages in this file: variables, parameters and members declared MISSION& or
  // MISSION* without const.
  static const std::regex declared(R"re((^|[^\w])(const\s+)?MISSION\s*[&*]\s*(\w+))re");
  std::set<std::string> names;
  for (std::sregex_iterator m(code.begin(), code.end(), declared), end; m != end; ++m)
    if (!(*m)[2].matched) names.insert((*m)[3]);
  if (names.empty()) return;
  std::string alternatives;
  for (const std::string& n : names) alternatives += (alternatives.empty() ? "" : "|") + n;
  // A page: one of the names, alone or as the member of a record (st.page, d->page).
  const std::string page = R"re((?:\b\w+(?:\.|->))?\b(?:)re" + alternatives + R"re()\b)re";
  const std::string field = R"re((?:\s*(?:\.|->)\s*\w+|\s*\[[^\]\n]*\])+)re";
  // Each pattern's first group is the text that writes.
  const std::regex writes[] = {
      // an assignment or increment of a field
      std::regex("(" + page + field + R"re(\s*(?:=(?!=)|\+=|-=|\*=|/=|%=|\|=|&=|\^=|<<=|>>=|\+\+|--)))re"),
      std::regex(R"re(((?:\+\+|--)\s*)re" + page + field + ")"),
      // a non-const reference or pointer into the page
      std::regex(R"re((?:^|[;{(,])\s*((?!const\b)[\w:<>]+\s*[&*]\s*\w+\s*=\s*&?\s*)re" + page +
                 field + ")"),
      // a copy or fill helper writing into a field
      std::regex(R"re((\b(?:str_Copy|fmt_Format|std::memcpy|memcpy|std::memset|memset|std::fill|std::fill_n|std::copy)\s*\(\s*&?\s*)re" +
                 page + field + ")"),
  };
  static const std::regex planes(R"re(\bterrain_(?:CharMapMut|Load|Release)\s*\()re");
  std::vector<WRITE> found;
  for (const std::regex& r : writes)
    for (std::sregex_iterator m(code.begin(), code.end(), r), end; m != end; ++m)
      found.push_back({rel, line_of(code, m->position(1)), m->str(1)});
  for (std::sregex_iterator m(code.begin(), code.end(), planes), end; m != end; ++m)
    found.push_back({rel, line_of(code, m->position()), m->str()});
  std::sort(found.begin(), found.end(),
            [](const WRITE& a, const WRITE& b) { return a.line < b.line; });
  out->insert(out->end(), found.begin(), found.end());
}

std::vector<WRITE> check_tree(const fs::path& tree) {
  std::vector<WRITE> out;
  fs::path root = fs::weakly_canonical(tree);
  for (const char* folder : kFolders) {
    if (!fs::is_directory(root / folder)) continue;
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / folder)) {
      std::string ext = e.path().extension().string();
      if (e.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files)
      check_file(f, f.lexically_relative(root).generic_string(), &out);
  }
  return out;
}

std::string describe(const std::vector<WRITE>& writes) {
  std::string s;
  for (const WRITE& w : writes) {
    std::string what = std::regex_replace(w.what, std::regex(R"(\s+)"), " ");
    s += w.file + ":" + std::to_string(w.line) + " writes the page: " + what + "\n";
  }
  return s;
}

TEST(PageWrites, NoDialogToolOrShellFileWritesAPageField) {
  std::vector<WRITE> writes = check_tree(test::SourceDir());
  EXPECT_TRUE(writes.empty()) << describe(writes);
}

// tests/data/page_writes: one write of each kind the check refuses, beside reads, comparisons,
// const references and writes into the dialog's own copies, which it accepts.
TEST(PageWrites, TheCheckFindsEachWriteOfTheFixtureTree) {
  EXPECT_EQ(describe(check_tree(test::SourceDir() / "tests/data/page_writes")),
            "editors/dialog.cpp:10 writes the page: page.info.wind_speed =\n"
            "editors/dialog.cpp:11 writes the page: page.items[i].position.x +=\n"
            "editors/dialog.cpp:12 writes the page: ++page.event_count\n"
            "editors/dialog.cpp:13 writes the page: MIS_INFO& info = page.info\n"
            "editors/dialog.cpp:14 writes the page: str_Copy(page.briefing\n"
            "editors/dialog.cpp:15 writes the page: st.page->selected_count--\n"
            "shell/tool.cpp:6 writes the page: terrain_CharMapMut(\n");
}

}  // namespace
