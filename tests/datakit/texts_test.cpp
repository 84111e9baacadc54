// The sample text tables: every section and key the program looks up has a text, and every
// text used as a format carries exactly the conversions its callers pass (all other texts have
// none), so no screen shows "Bad Texttool String" and no format meets a wrong argument.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/texttable.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Skips the test when the build makes no sample data (MD_SAMPLE_DATA off).
#define SKIP_WITHOUT_SAMPLE_DATA()                     \
  if (!fs::exists(test::SampleDataDir() / "text.bin")) \
  GTEST_SKIP() << "no sample data (MD_SAMPLE_DATA off)"

TEXT_TABLE_PTR Load(const char* name) {
  return table_FromBytes(test::ReadFile(test::SampleDataDir() / name));
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The conversions of a format, as their letters ("is" for "%i ... %s"); "%%" is no conversion.
std::string Conversions(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 1 < text.size() && text[i + 1] == '%') {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < text.size() && std::strchr("-+ #0123456789.lh", text[j])) ++j;
    if (j < text.size()) out += text[j] == 'd' ? 'i' : text[j];
    i = j;
  }
  return out;
}

TEST(Texts, NoTextIsEmptyAndNoKeyIsThereTwice) {
  SKIP_WITHOUT_SAMPLE_DATA();
  for (const char* name : {"text.bin", "wpn.bin", "items.bin"}) {
    TEXT_TABLE_PTR t = Load(name);
    ASSERT_NE(t, nullptr) << name;
    EXPECT_GT(t->entries.size(), 0u);
    for (const TEXT_ENTRY& e : t->entries) EXPECT_NE(e.text[0], 0) << name;
    std::set<std::string> sections;
    for (const TEXT_SECTION& s : t->sections) {
      EXPECT_TRUE(sections.insert(Upper(s.name)).second) << name << ": section " << s.name;
      std::set<std::string> keys;
      for (const char* k : s.keys) EXPECT_TRUE(keys.insert(Upper(k)).second) << s.name << "/" << k;
    }
  }
}

// The (section, key) lookups of the program's sources: every pair of string literals
// "Section", "KEY" whose first names a section of the table, and, in files that look keys up
// in a section given once (a section constant, or a literal section with a key from a table),
// every upper-case literal of the file that is not a template or menu name.
struct LOOKUPS {
  std::vector<std::pair<std::string, std::string>> pairs;  // section, key; with the file
  std::vector<std::pair<std::string, std::string>> loose;  // key, file
};

// The string literals of a source file with their positions; comments are skipped.
struct LITERAL {
  std::string text;
  size_t begin, end;  // the opening quote and one past the closing quote
};

std::vector<LITERAL> Literals(const std::string& src) {
  std::vector<LITERAL> out;
  for (size_t i = 0; i < src.size(); ++i) {
    if (src.compare(i, 2, "//") == 0) {
      i = src.find('\n', i);
      if (i == std::string::npos) break;
    } else if (src.compare(i, 2, "/*") == 0) {
      i = src.find("*/", i);
      if (i == std::string::npos) break;
      ++i;
    } else if (src[i] == '\'') {
      while (++i < src.size() && src[i] != '\'') i += src[i] == '\\';
    } else if (src[i] == '"') {
      LITERAL l{{}, i, 0};
      while (++i < src.size() && src[i] != '"') {
        if (src[i] == '\\') ++i;
        l.text += src[i];
      }
      l.end = i + 1;
      out.push_back(l);
    }
  }
  return out;
}

std::string_view Between(const std::string& src, size_t a, size_t b) {
  return std::string_view(src).substr(a, b - a);
}

bool OnlyComma(std::string_view s) {
  int commas = 0;
  for (char c : s) {
    if (c == ',')
      ++commas;
    else if (!std::isspace(static_cast<unsigned char>(c)))
      return false;
  }
  return commas == 1;
}

bool IsKeyLike(const std::string& s) {
  if (s.size() < 2 || !std::isupper(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s)
    if (!std::isupper(static_cast<unsigned char>(c)) &&
        !std::isdigit(static_cast<unsigned char>(c)) && !std::strchr("_#?.+-", c))
      return false;
  return true;
}

// True for a literal that is an argument of a call that takes no text key (an environment
// variable, a file name, a comparison).
bool NotAText(const std::string& src, size_t literal_begin) {
  size_t i = literal_begin;
  while (i > 0 && std::isspace(static_cast<unsigned char>(src[i - 1]))) --i;
  if (i == 0 || src[i - 1] != '(') return false;
  size_t j = i - 1;
  while (j > 0 && (std::isalnum(static_cast<unsigned char>(src[j - 1])) || src[j - 1] == '_')) --j;
  const std::string call = src.substr(j, i - 1 - j);
  for (const char* f : {"getenv", "fopen", "strcmp", "strstr", "printf", "fprintf", "puts"})
    if (call == f) return true;
  return false;
}

// The folders of the core and the programs (not the tests).
const std::vector<std::string> kProgramFolders = {
    "foundation", "gamedata", "mission", "missionfiles", "mapview", "editors", "script", "shell", "app"};

// The .cpp files below dir, in name order.
std::vector<fs::path> CppFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  if (!fs::exists(dir)) return out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.path().extension() == ".cpp") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

LOOKUPS CollectLookups(const std::set<std::string>& sections) {
  LOOKUPS out;
  std::set<std::string> templates;
  for (const char* folder : {"resources/dialogs", "resources/menus"}) {
    const fs::path dir = test::SourceDir() / folder;
    if (!fs::exists(dir)) continue;
    for (const auto& e : fs::directory_iterator(dir))
      templates.insert(Upper(e.path().stem().string()));
  }
  for (const std::string& folder : kProgramFolders)
    for (const fs::path& path : CppFiles(test::SourceDir() / folder)) {
      const std::string src = test::ReadText(path);
      const std::string file = fs::relative(path, test::SourceDir()).string();
      const std::vector<LITERAL> lits = Literals(src);
      bool section_once = false;
      for (size_t i = 0; i < lits.size(); ++i) {
        if (!sections.count(Upper(lits[i].text))) continue;
        // "Section", "KEY"
        if (i + 1 < lits.size() && OnlyComma(Between(src, lits[i].end, lits[i + 1].begin))) {
          out.pairs.push_back({lits[i].text, lits[i + 1].text + "@" + file});
          continue;
        }
        // "Section", key_from_a_table)  or  kSomeSection = "Section"
        const size_t close = src.find_first_of(";)\n", lits[i].end);
        const std::string_view after = Between(src, lits[i].end, close);
        const size_t line = src.rfind('\n', lits[i].begin);
        const std::string_view before =
            Between(src, line == std::string::npos ? 0 : line, lits[i].begin);
        if ((!after.empty() && after.front() == ',' && after.find('"') == std::string_view::npos &&
             close != std::string::npos && src[close] == ')') ||
            (before.find("Section") != std::string_view::npos &&
             before.find('=') != std::string_view::npos))
          section_once = true;
      }
      if (!section_once) continue;
      for (const LITERAL& l : lits) {
        if (!IsKeyLike(l.text) || templates.count(l.text) || sections.count(Upper(l.text)))
          continue;
        if (NotAText(src, l.begin)) continue;
        out.loose.push_back({l.text, file});
      }
    }
  return out;
}

// ==== the formats the program's sources pass to the checked formatter ====
//
// A format is found where fmt_Format or fmt_String is called with a text lookup as its format:
// text_Get, text_GetOr, a local function that returns one of them, or a local variable set to
// one. Its section is a literal or a constant of the file; its key is
//   - a literal;
//   - a field of a row of a table of the file ("t.key" with t bound to a row of kTable), one
//     key per row, with the row's built-in text when the fallback is a field of the same row;
//   - the literals of the table rows that name the label of the case the call stands under
//     (a switch that picks the arguments by a field of the row);
//   - a parameter of the function the call stands in: then every call of that function in the
//     file is resolved in turn, the section, the built-in text and the arguments with it (an
//     argument list passed through, a defaulted parameter the caller leaves out is no argument).

// A stretch [begin, end) of a source.
struct SPAN {
  size_t begin = 0, end = 0;
};

// A function definition of a source.
struct FUNC {
  std::string name;
  size_t name_at;
  std::vector<std::string> params;
  SPAN body;  // inside the braces
};

struct SOURCE {
  std::string code;             // the text with its comments blanked
  std::string bare;             // the same with the insides of literals blanked too
  std::vector<size_t> partner;  // the matching bracket of each ( [ { ) ] }
  std::vector<FUNC> funcs;
};

bool IdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool IsIdent(const std::string& s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s)
    if (!IdentChar(c)) return false;
  return true;
}

std::string Text(const SOURCE& s, SPAN e) { return s.code.substr(e.begin, e.end - e.begin); }

SPAN Trim(const SOURCE& s, SPAN e) {
  while (e.begin < e.end && std::isspace(static_cast<unsigned char>(s.bare[e.begin]))) ++e.begin;
  while (e.end > e.begin && std::isspace(static_cast<unsigned char>(s.bare[e.end - 1]))) --e.end;
  return e;
}

size_t SkipSpace(const SOURCE& s, size_t i) {
  while (i < s.bare.size() && std::isspace(static_cast<unsigned char>(s.bare[i]))) ++i;
  return i;
}

// The identifier that ends just before i (spaces skipped), or "".
std::string IdentBefore(const SOURCE& s, size_t i) {
  while (i > 0 && std::isspace(static_cast<unsigned char>(s.bare[i - 1]))) --i;
  size_t j = i;
  while (j > 0 && IdentChar(s.bare[j - 1])) --j;
  return s.bare.substr(j, i - j);
}

// The parts of the bracket opening at open, split at its top-level separators and trimmed.
std::vector<SPAN> Split(const SOURCE& s, size_t open, char separator = ',') {
  std::vector<SPAN> out;
  const size_t close = s.partner[open];
  size_t start = open + 1;
  for (size_t i = open + 1; i <= close; ++i) {
    if (i < close && std::strchr("([{", s.bare[i]) && s.partner[i] != std::string::npos) {
      i = s.partner[i];
    } else if (i == close || s.bare[i] == separator) {
      const SPAN part = Trim(s, {start, i});
      if (part.begin < part.end) out.push_back(part);
      start = i + 1;
    }
  }
  return out;
}

// The positions of the word w in [from, to).
std::vector<size_t> Words(const SOURCE& s, const std::string& w, size_t from = 0,
                          size_t to = std::string::npos) {
  std::vector<size_t> out;
  to = std::min(to, s.bare.size());
  for (size_t i = s.bare.find(w, from); i != std::string::npos && i + w.size() <= to;
       i = s.bare.find(w, i + 1))
    if ((i == 0 || !IdentChar(s.bare[i - 1])) &&
        (i + w.size() == s.bare.size() || !IdentChar(s.bare[i + w.size()])))
      out.push_back(i);
  return out;
}

SOURCE Parse(const std::string& src) {
  SOURCE s{src, src, std::vector<size_t>(src.size(), std::string::npos), {}};
  std::vector<size_t> open;
  for (size_t i = 0; i < src.size(); ++i) {
    const char c = src[i];
    if (src.compare(i, 2, "//") == 0 || src.compare(i, 2, "/*") == 0) {
      const bool line = src[i + 1] == '/';
      size_t end = line ? src.find('\n', i) : src.find("*/", i + 2);
      end = end == std::string::npos ? src.size() : end + (line ? 0 : 2);
      for (size_t j = i; j < end; ++j)
        if (src[j] != '\n') s.code[j] = s.bare[j] = ' ';
      i = end - 1;
    } else if (c == '"' || c == '\'') {
      size_t j = i + 1;
      for (; j < src.size() && src[j] != c; ++j) {
        if (src[j] == '\\' && j + 1 < src.size()) s.bare[j++] = ' ';
        s.bare[j] = ' ';
      }
      i = j;
    } else if (std::strchr("([{", c)) {
      open.push_back(i);
    } else if (std::strchr(")]}", c) && !open.empty()) {
      s.partner[i] = open.back();
      s.partner[open.back()] = i;
      open.pop_back();
    }
  }
  // function definitions: name ( params ) [const] { body }
  for (size_t i = 0; i < s.bare.size(); ++i) {
    if (s.bare[i] != '(' || s.partner[i] == std::string::npos) continue;
    const std::string name = IdentBefore(s, i);
    if (!IsIdent(name) || name == "if" || name == "for" || name == "while" || name == "switch" ||
        name == "catch" || name == "return" || name == "sizeof")
      continue;
    size_t j = SkipSpace(s, s.partner[i] + 1);
    if (s.bare.compare(j, 5, "const") == 0) j = SkipSpace(s, j + 5);
    if (j >= s.bare.size() || s.bare[j] != '{' || s.partner[j] == std::string::npos) continue;
    FUNC f{name, s.bare.rfind(name, i), {}, {j + 1, s.partner[j]}};
    for (SPAN p : Split(s, i)) {
      std::string decl = Text(s, p);
      decl = decl.substr(0, decl.find('='));
      size_t end = decl.size();
      while (end > 0 && !IdentChar(decl[end - 1])) --end;
      size_t begin = end;
      while (begin > 0 && IdentChar(decl[begin - 1])) --begin;
      f.params.push_back(decl.substr(begin, end - begin));
    }
    s.funcs.push_back(f);
  }
  return s;
}

// The value of an expression made of string literals only.
bool StringValue(const SOURCE& s, SPAN e, std::string* value) {
  const std::string t = Text(s, e);
  if (t.size() < 2 || t.front() != '"' || t.back() != '"') return false;
  value->clear();
  size_t at = 0;
  for (const LITERAL& l : Literals(t)) {
    for (size_t i = at; i < l.begin; ++i)
      if (!std::isspace(static_cast<unsigned char>(t[i]))) return false;
    *value += l.text;
    at = l.end;
  }
  return true;
}

// A literal, or a constant of the file set to one (kSection = "Find").
bool Constant(const SOURCE& s, SPAN e, std::string* value) {
  if (StringValue(s, e, value)) return true;
  const std::string name = Text(s, e);
  if (!IsIdent(name)) return false;
  for (size_t at : Words(s, name)) {
    size_t i = SkipSpace(s, at + name.size());
    if (s.bare[i] != '=' || s.bare[i + 1] == '=') continue;
    const size_t end = s.bare.find(';', i);
    if (end != std::string::npos && StringValue(s, Trim(s, {i + 1, end}), value)) return true;
  }
  return false;
}

const FUNC* Enclosing(const SOURCE& s, size_t at) {
  const FUNC* in = nullptr;
  for (const FUNC& f : s.funcs)
    if (f.body.begin <= at && at < f.body.end && (!in || f.body.begin > in->body.begin)) in = &f;
  return in;
}

int ParamIndex(const FUNC* f, const std::string& name) {
  if (!f) return -1;
  for (size_t i = 0; i < f->params.size(); ++i)
    if (f->params[i] == name) return static_cast<int>(i);
  return -1;
}

// e as a call: its callee and arguments.
bool AsCall(const SOURCE& s, SPAN e, std::string* name, std::vector<SPAN>* args) {
  size_t i = e.begin;
  while (i < e.end && IdentChar(s.bare[i])) ++i;
  *name = s.bare.substr(e.begin, i - e.begin);
  i = SkipSpace(s, i);
  if (!IsIdent(*name) || i >= e.end || s.bare[i] != '(' || s.partner[i] != e.end - 1) return false;
  *args = Split(s, i);
  return true;
}

// The value a local variable was last set to before at, in the function it stands in.
bool LocalValue(const SOURCE& s, size_t at, const std::string& name, SPAN* value) {
  const FUNC* f = Enclosing(s, at);
  if (!f) return false;
  const std::vector<size_t> words = Words(s, name, f->body.begin, at);
  for (auto w = words.rbegin(); w != words.rend(); ++w) {
    size_t i = SkipSpace(s, *w + name.size());
    if (s.bare[i] != '=' || s.bare[i + 1] == '=') continue;
    size_t end = i + 1;
    while (end < f->body.end && s.bare[end] != ';')
      end = std::strchr("([{", s.bare[end]) ? s.partner[end] + 1 : end + 1;
    *value = Trim(s, {i + 1, end});
    return true;
  }
  return false;
}

struct LOOKUP {
  SPAN section, key, fallback;
  bool has_fallback = false;
};

// e as a text lookup: text_Get, text_GetOr, a local function returning one, or a local
// variable set to one.
bool AsLookup(const SOURCE& s, SPAN e, LOOKUP* out, int depth = 0) {
  std::string name;
  std::vector<SPAN> args;
  if (depth > 4) return false;
  if (!AsCall(s, e, &name, &args)) {
    SPAN value;
    return IsIdent(Text(s, e)) && LocalValue(s, e.begin, Text(s, e), &value) &&
           AsLookup(s, value, out, depth + 1);
  }
  if (name == "text_Get" || name == "text_GetOr") {
    if (args.size() != (name == "text_Get" ? 2u : 3u)) return false;
    *out = {args[0], args[1], name == "text_Get" ? SPAN{} : args[2], name == "text_GetOr"};
    return true;
  }
  for (const FUNC& f : s.funcs) {
    const SPAN body = Trim(s, f.body);
    if (f.name != name || s.bare.compare(body.begin, 7, "return ") != 0 ||
        s.bare[body.end - 1] != ';' ||
        !AsLookup(s, Trim(s, {body.begin + 7, body.end - 1}), out, depth + 1))
      continue;
    for (SPAN* part : {&out->section, &out->key, &out->fallback}) {
      const int i = ParamIndex(&f, Text(s, *part));
      if (i >= 0 && i < static_cast<int>(args.size())) *part = args[static_cast<size_t>(i)];
    }
    return true;
  }
  return false;
}

// The literals of the table rows (brace lists without statements) that name the label of the
// case that at stands under.
std::vector<std::string> CaseKeys(const SOURCE& s, size_t at) {
  const FUNC* f = Enclosing(s, at);
  if (!f) return {};
  const std::vector<size_t> cases = Words(s, "case", f->body.begin, at);
  const std::vector<size_t> defaults = Words(s, "default", f->body.begin, at);
  if (cases.empty() || (!defaults.empty() && defaults.back() > cases.back())) return {};
  size_t i = SkipSpace(s, cases.back() + 4), j = i;
  while (IdentChar(s.bare[j])) ++j;
  const std::string label = s.bare.substr(i, j - i);
  std::vector<std::string> keys;
  for (size_t w : Words(s, label)) {
    size_t open = w, depth = 0;
    while (open > 0 && (s.bare[--open] != '{' || depth-- != 0))
      if (s.bare[open] == '}') ++depth;
    if (s.bare[open] != '{' || s.partner[open] == std::string::npos ||
        s.bare.substr(open, s.partner[open] - open).find(';') != std::string::npos)
      continue;
    const std::vector<SPAN> row = Split(s, open);
    bool names_label = false;
    for (SPAN e : row) names_label |= Text(s, e) == label;
    std::string key;
    for (SPAN e : row)
      if (names_label && StringValue(s, e, &key)) keys.push_back(key);
  }
  return keys;
}

// The rows of the table a row variable (t in "t.key") is bound to where it is used, and the
// field names of the rows' record.
bool TableOf(const SOURCE& s, size_t at, const std::string& row_var,
             std::vector<std::vector<SPAN>>* rows, std::vector<std::string>* fields) {
  const FUNC* f = Enclosing(s, at);
  if (!f) return false;
  for (size_t w : Words(s, row_var, f->body.begin, at)) {
    // [const] RECORD& row_var = kTable[...]  or  for (const RECORD& row_var : kTable)
    size_t amp = w;
    while (amp > 0 && std::isspace(static_cast<unsigned char>(s.bare[amp - 1]))) --amp;
    size_t i = SkipSpace(s, w + row_var.size());
    if (amp == 0 || s.bare[amp - 1] != '&' || (s.bare[i] != '=' && s.bare[i] != ':')) continue;
    const std::string record = IdentBefore(s, amp - 1);
    size_t j = SkipSpace(s, i + 1), k = j;
    while (IdentChar(s.bare[k])) ++k;
    const std::string table = s.bare.substr(j, k - j);
    fields->clear();
    for (size_t r : Words(s, record)) {
      const size_t open = SkipSpace(s, r + record.size());
      if (IdentBefore(s, r) != "struct" || s.bare[open] != '{') continue;
      for (SPAN decl : Split(s, open, ';')) {
        std::string d = Text(s, decl);
        d = d.substr(0, d.find_first_of("=["));
        while (!d.empty() && !IdentChar(d.back())) d.pop_back();
        size_t b = d.size();
        while (b > 0 && IdentChar(d[b - 1])) --b;
        fields->push_back(d.substr(b));
      }
    }
    for (size_t t : Words(s, table)) {
      size_t open = SkipSpace(s, t + table.size());
      if (s.bare[open] != '[') continue;
      open = SkipSpace(s, s.partner[open] + 1);
      if (s.bare[open] != '=') continue;
      open = SkipSpace(s, open + 1);
      if (s.bare[open] != '{') continue;
      rows->clear();
      for (SPAN row : Split(s, open))
        if (s.bare[row.begin] == '{') rows->push_back(Split(s, row.begin));
      return !fields->empty();
    }
  }
  return false;
}

bool FieldOf(const std::string& expr, const std::string& row_var,
             const std::vector<std::string>& fields, size_t* index) {
  if (expr.rfind(row_var + ".", 0) != 0) return false;
  auto it = std::find(fields.begin(), fields.end(), expr.substr(row_var.size() + 1));
  *index = static_cast<size_t>(it - fields.begin());
  return it != fields.end();
}

// What the formatter is given for an argument: s a string, i an integer, f a double, - what
// the text of the call does not tell (a name whose type is declared elsewhere).
char Kind(const SOURCE& s, SPAN e) {
  const std::string t = Text(s, e);
  std::string value;
  LOOKUP lookup;
  if (StringValue(s, e, &value) || t.ends_with(".c_str()") || AsLookup(s, e, &lookup)) return 's';
  if (t.find_first_of("()") != std::string::npos) return '-';  // a call or a cast
  const size_t digits = t[0] == '-' ? 1 : 0;
  if (t.size() > digits && t.find_first_not_of("0123456789", digits) == std::string::npos)
    return 'i';
  for (size_t i = 0; i < t.size(); ++i) {  // a floating literal makes the whole a double
    if (t[i] != '.') continue;
    size_t j = i;
    while (j > 0 && std::isdigit(static_cast<unsigned char>(t[j - 1]))) --j;
    if (j < i && (j == 0 || !IdentChar(t[j - 1]))) return 'f';
  }
  for (const char* op : {">>", "<<", " % ", " & ", " | "})  // operators of integers only
    if (t.find(op) != std::string::npos) return 'i';
  return '-';
}

struct FORMAT_USE {
  std::string section, key;
  std::string fallback;  // the built-in text, when the call has one
  bool has_fallback;
  std::string kinds;  // one letter per argument (Kind)
  std::string where;  // file:line of the formatter call
};

struct FORMAT_CALL {
  LOOKUP lookup;
  std::vector<SPAN> args;
  bool passed_on = false;  // args is the name of a parameter holding the whole list
};

// Adds the uses of texts as formats that the formatter call c, standing at at, makes.
void Resolve(const SOURCE& s, size_t at, const FORMAT_CALL& c, const std::string& where, int depth,
             std::vector<FORMAT_USE>* out) {
  std::string key, fallback;
  const bool literal_fallback =
      c.lookup.has_fallback && StringValue(s, c.lookup.fallback, &fallback);
  auto emit = [&](const std::string& k, const std::string* built_in) {
    std::string section;
    if (c.passed_on || !Constant(s, c.lookup.section, &section)) return;
    FORMAT_USE u{section, k, built_in ? *built_in : "", built_in != nullptr, "", where};
    for (SPAN a : c.args) u.kinds += Kind(s, a);
    out->push_back(u);
  };
  const bool literal_key = StringValue(s, c.lookup.key, &key);
  if (!literal_key) {
    const std::vector<std::string> keys = CaseKeys(s, at);
    for (const std::string& k : keys) emit(k, literal_fallback ? &fallback : nullptr);
    if (!keys.empty()) return;
  }
  // parts that are parameters: resolved at each call of the function in the file
  const FUNC* f = Enclosing(s, at);
  auto param = [&](SPAN e) { return ParamIndex(f, Text(s, e)); };
  if (param(c.lookup.section) >= 0 || param(c.lookup.key) >= 0 ||
      (c.lookup.has_fallback && param(c.lookup.fallback) >= 0) ||
      (c.passed_on && param(c.args[0]) >= 0)) {
    if (depth > 4) return;
    for (size_t w : Words(s, f->name)) {
      const size_t open = SkipSpace(s, w + f->name.size());
      if (w == f->name_at || s.bare[open] != '(' || s.partner[open] == std::string::npos ||
          (w > 0 && (s.bare[w - 1] == '.' || s.bare[w - 1] == '>')))
        continue;
      const std::vector<SPAN> given = Split(s, open);
      auto bound = [&](SPAN* e) {
        const int i = param(*e);
        if (i < 0) return true;
        if (i >= static_cast<int>(given.size())) return false;
        *e = given[static_cast<size_t>(i)];
        return true;
      };
      FORMAT_CALL sub = c;
      if (!bound(&sub.lookup.section) || !bound(&sub.lookup.key) ||
          (c.lookup.has_fallback && !bound(&sub.lookup.fallback)))
        continue;
      if (c.passed_on) {
        if (!bound(&sub.args[0]) || s.bare[sub.args[0].begin] != '{') continue;
        sub.args = Split(s, sub.args[0].begin);
        sub.passed_on = false;
      } else {
        while (!sub.args.empty() && param(sub.args.back()) >= static_cast<int>(given.size()))
          sub.args.pop_back();  // a defaulted parameter the caller leaves out
        for (SPAN& a : sub.args) bound(&a);
      }
      Resolve(s, w, sub, where, depth + 1, out);
    }
    return;
  }
  if (literal_key) return emit(key, literal_fallback ? &fallback : nullptr);
  // a field of a table's rows
  const std::string expr = Text(s, c.lookup.key);
  const std::string row_var = expr.substr(0, expr.find('.'));
  std::vector<std::vector<SPAN>> rows;
  std::vector<std::string> fields;
  size_t k = 0, fb = 0;
  if (!TableOf(s, c.lookup.key.begin, row_var, &rows, &fields) ||
      !FieldOf(expr, row_var, fields, &k))
    return;
  const bool row_fallback =
      c.lookup.has_fallback && FieldOf(Text(s, c.lookup.fallback), row_var, fields, &fb);
  for (const std::vector<SPAN>& row : rows) {
    if (k >= row.size() || !StringValue(s, row[k], &key)) continue;
    const bool own =
        row_fallback ? fb < row.size() && StringValue(s, row[fb], &fallback) : literal_fallback;
    emit(key, own ? &fallback : nullptr);
  }
}

// Every use of a text as a format in the .cpp files of the folders below root.
std::vector<FORMAT_USE> ScanFormats(const fs::path& root, const std::vector<std::string>& folders) {
  std::vector<FORMAT_USE> out;
  for (const std::string& folder : folders)
    for (const fs::path& path : CppFiles(root / folder)) {
      const SOURCE s = Parse(test::ReadText(path));
      const std::string file = fs::relative(path, root).string();
      std::vector<size_t> calls = Words(s, "fmt_Format"), strings = Words(s, "fmt_String");
      calls.insert(calls.end(), strings.begin(), strings.end());
      std::sort(calls.begin(), calls.end());
      for (size_t w : calls) {
        const size_t format_arg = s.bare.compare(w, 10, "fmt_Format") == 0 ? 1 : 0;
        const size_t open = SkipSpace(s, w + 10);
        if (s.bare[open] != '(' || s.partner[open] == std::string::npos) continue;
        const std::vector<SPAN> args = Split(s, open);
        FORMAT_CALL c;
        if (args.size() != format_arg + 2 || !AsLookup(s, args[format_arg], &c.lookup)) continue;
        const SPAN list = args.back();
        c.passed_on = s.bare[list.begin] != '{';
        c.args = c.passed_on ? std::vector<SPAN>{list} : Split(s, list.begin);
        const std::string where =
            file + ":" + std::to_string(std::count(s.code.begin(), s.code.begin() + w, '\n') + 1);
        Resolve(s, w, c, where, 0, &out);
      }
    }
  return out;
}

std::string Describe(const std::vector<FORMAT_USE>& uses) {
  std::string out;
  for (const FORMAT_USE& u : uses)
    out += u.where + " " + u.section + "/" + u.key + " (" + u.kinds + ")" +
           (u.has_fallback ? " or \"" + u.fallback + "\"" : "") + "\n";
  return out;
}

// Whether a conversion takes an argument of that kind (Kind).
bool Takes(char conversion, char kind) {
  switch (kind) {
    case 's': return conversion == 's';
    case 'i': return std::strchr("iuxXc", conversion) != nullptr;
    case 'f': return std::strchr("fgeEG", conversion) != nullptr;
    default: return true;
  }
}

// What the checks hold, per use of a text as a format: with a built-in text (text_GetOr) the
// table's text has exactly the built-in text's conversions, and no more than the most
// arguments a call passes it (some calls pass a fixed set of which the text uses a part);
// without one, one conversion per argument, each of the kind its argument's expression shows
// where it shows one (a literal, c_str(), a text lookup, integer or floating arithmetic); the
// kind of a plain name is not checked. Every other text has no conversions.
TEST(Texts, FormatsCarryTheConversionsTheirCallersPass) {
  SKIP_WITHOUT_SAMPLE_DATA();
  TEXT_TABLE_PTR ui = Load("text.bin");
  ASSERT_NE(ui, nullptr);
  const std::vector<FORMAT_USE> uses = ScanFormats(test::SourceDir(), kProgramFolders);
  EXPECT_GT(uses.size(), 200u) << "the scan finds the program's formats";
  std::map<std::string, size_t> most_args;
  for (const FORMAT_USE& u : uses) {
    size_t& most = most_args[Upper(u.section + "/" + u.key)];
    most = std::max(most, u.kinds.size());
  }
  for (const FORMAT_USE& u : uses) {
    const TEXT_ENTRY* e = table_Find(ui.get(), u.section.c_str(), u.key.c_str());
    const std::string at = u.where + ": " + u.section + " / " + u.key;
    if (!e) {
      ADD_FAILURE() << at << " has no text";
      continue;
    }
    const std::string conversions = Conversions(e->text);
    if (u.has_fallback) {
      EXPECT_EQ(conversions, Conversions(u.fallback)) << at << ": " << e->text;
      EXPECT_LE(conversions.size(), most_args[Upper(u.section + "/" + u.key)]) << at;
      continue;
    }
    EXPECT_EQ(conversions.size(), u.kinds.size())
        << at << ": " << e->text << " (" << u.kinds << ")";
    for (size_t i = 0; i < conversions.size() && i < u.kinds.size(); ++i)
      EXPECT_TRUE(Takes(conversions[i], u.kinds[i]))
          << at << ": " << e->text << " (" << u.kinds << ")";
  }
  for (const TEXT_SECTION& s : ui->sections)
    for (size_t k = 0; k < s.keys.size(); ++k) {
      if (most_args.count(Upper(std::string(s.name) + "/" + s.keys[k]))) continue;
      const char* text = table_Entry(ui.get(), static_cast<int>(s.first_entry + k))->text;
      EXPECT_EQ(Conversions(text), "") << s.name << " / " << s.keys[k] << ": " << text;
    }
}

// tests/data/formats: a call of each shape the scan resolves, beside a literal format and a
// call in a comment, which it leaves alone.
TEST(Texts, TheFormatScanResolvesEachShapeOfTheFixture) {
  EXPECT_EQ(Describe(ScanFormats(test::SourceDir() / "tests/data/formats", {"."})),
            "dialog.cpp:19 Lines/LINE_ONE (-)\n"
            "dialog.cpp:19 Lines/LINE_NONE ()\n"
            "dialog.cpp:24 Fixture/WARN_NAME (s)\n"
            "dialog.cpp:24 Fixture/WARN_BOTH (si)\n"
            "dialog.cpp:31 Plain/KINDS (-ssifi)\n"
            "dialog.cpp:33 Fixture/WRAPPED (-)\n"
            "dialog.cpp:34 Fixture/ROW_COUNT (-) or \"%i rows\"\n"
            "dialog.cpp:34 Fixture/ROW_NONE (-) or \"no rows\"\n"
            "phrases.cpp:31 Limits/TOO_MANY_A (--)\n"
            "phrases.cpp:31 Limits/TOO_MANY_B (--)\n"
            "phrases.cpp:40 Phrases/NOTHING ()\n"
            "phrases.cpp:41 Phrases/ALIVE (-)\n"
            "phrases.cpp:42 Phrases/SEES (--)\n"
            "phrases.cpp:42 Phrases/NOT_SEES (--)\n");
}

TEST(Texts, EveryKeyTheProgramLooksUpHasAText) {
  SKIP_WITHOUT_SAMPLE_DATA();
  TEXT_TABLE_PTR ui = Load("text.bin"), wpn = Load("wpn.bin"), items = Load("items.bin");
  ASSERT_NE(ui, nullptr);
  std::set<std::string> sections;
  for (const TEXT_TABLE* t : {ui.get(), wpn.get(), items.get()})
    for (const TEXT_SECTION& s : t->sections) sections.insert(Upper(s.name));
  const LOOKUPS found = CollectLookups(sections);
  EXPECT_GT(found.pairs.size(), 20u) << "the scan finds the program's lookups";
  for (const auto& [section, key_at] : found.pairs) {
    std::string key = key_at.substr(0, key_at.find('@'));
    if (key.find('%') != std::string::npos) {  // a numbered key such as "STRWINCOND%0.3i"
      char first[64];
      std::snprintf(first, sizeof first, key.c_str(), 0);
      key = first;
    }
    const TEXT_TABLE* t = table_Find(ui.get(), section.c_str(), key.c_str())      ? ui.get()
                          : table_Find(wpn.get(), section.c_str(), key.c_str())   ? wpn.get()
                          : table_Find(items.get(), section.c_str(), key.c_str()) ? items.get()
                                                                                  : nullptr;
    EXPECT_NE(t, nullptr) << "no text for " << section << " / " << key_at;
  }
  // keys looked up through a section given once: each is a key of some section
  std::set<std::string> keys;
  for (const TEXT_TABLE* t : {ui.get(), wpn.get(), items.get()})
    for (const TEXT_SECTION& s : t->sections)
      for (const char* k : s.keys) keys.insert(Upper(k));
  for (const auto& [key, file] : found.loose)
    EXPECT_TRUE(keys.count(Upper(key))) << "no text for key " << key << " used in " << file;
}

// Sections and keys the program names in its messages, captions, menus and panes.
TEST(Texts, TheSectionsOfTheProgramAreComplete) {
  SKIP_WITHOUT_SAMPLE_DATA();
  TEXT_TABLE_PTR ui = Load("text.bin");
  ASSERT_NE(ui, nullptr);
  const std::map<std::string, std::vector<const char*>> expected = {
      {"Dialog Message",
       {"OK",
        "CANCEL",
        "ERROR",
        "WARNING",
        "EXIT",
        "STATUS",
        "STATUSDIALOG",
        "ASCII_PARSE",
        "CANT_LOAD_ITEMS_DEF",
        "CANT_CREATE_DIB",
        "LOADINGMODELS",
        "SAVE_PAGE_1?",
        "SAVE_PAGE_2?",
        "SAVE_CHARACTER_MAP?",
        "ERROR_NAMETOOLONG",
        "ARTIST",
        "ITEMATTRIB",
        "GENERAL_INFORMATION",
        "EVENTS",
        "WAYPOINTS",
        "GROUPS",
        "AREA_TRIGGERS",
        "LAYER_NAMES",
        "VISIBLE_LAYERS",
        "INSERT_ITEM",
        "GET_CENTER",
        "BRIEFING",
        "ABOUT_QZMED",
        "DELETE_EVENT_?",
        "DELETE_TRIGGER_?",
        "DELETE_ACTION_?",
        "Color"}},
      {"Players", {"BLUEPLAYERS", "REDPLAYERS"}},
      {"Tool Modes", {"INSERT_MODE", "PAINT_MODE"}},
      {"Trigger Logic", {"AND", "OR", "XOR"}},
      {"Teams", {"NEUTRALTEAM", "GOODTEAM", "EVILTEAM", "YELLOWTEAM", "VIOLETTEAM"}},
      {"Weather", {"NICE_DAY", "RAIN", "SNOW"}},
      {"Med Resources", {"NONE"}},
      {"Colors",
       {"ORANGE", "BLACK",  "YELLOW", "RED",     "GREEN",    "BLUE",      "GRAY",       "LTGRAY",
        "PURPLE", "CYAN",   "BROWN",  "AQUA",    "INDIGO",   "TAN",       "TEAL",       "DARKRED",
        "WHITE",  "VIOLET", "PINK",   "MAGENTA", "DARKBLUE", "DARKGREEN", "DARKYELLOW", "ALPHA"}},
      {"Menu Text",
       {"FILE",
        "EDIT",
        "PAGE",
        "INFO",
        "FILE_CLEAR",
        "FILE_OPEN",
        "FILE_SAVE",
        "FILE_EXPORT",
        "FILE_EXIT",
        "EDIT_CUT",
        "EDIT_COPY",
        "EDIT_PASTE",
        "EDIT_DELETE",
        "EDIT_INSERTMODE",
        "EDIT_BRIEFING",
        "EDIT_GENERALINFO",
        "EDIT_GROUPS",
        "EDIT_AREATRIGGERS",
        "EDIT_WAYPOINTS",
        "EDIT_EVENTS",
        "EDIT_LAYERNAMES",
        "PAGE_1",
        "PAGE_2",
        "INFO_ABOUTQZMED",
        "MOUSE_UNHIDEALL",
        "MOUSE_VIEWBYLAYER",
        "MOUSE_VIEWBYTYPE",
        "MOUSE_VIEWBYSIDE",
        "MOUSE_EXITPROGRAM",
        "EDIT_ITEM_ATTRIBUTES",
        "MOUSE_MOVE",
        "GROUP_ROTATE",
        "MOUSE_HIDESELECTED",
        "MOUSE_HIDEUNSELECTED",
        "MOUSE_SELECTTYPE"}},
      {"Med Window Text",
       {"COLOR_MAP_BUTTON",
        "DEPTH_MAP_BUTTON",
        "FIRST_ORDER_MAP_BUTTON",
        "PAGE_1_BUTTON",
        "PAGE_2_BUTTON",
        "LAYER_BUTTON",
        "UNSELECT_ALL_BUTTON",
        "GRID",
        "VIEW",
        "SNAP_TO_GRID",
        "GRID-",
        "GRID+",
        "DEFAULT_GRID_SIZE",
        "SHOW",
        "VEHICLES",
        "PEOPLE",
        "BUILDINGS",
        "OBJECTS",
        "DECORATIONS",
        "MARKERS",
        "FOV_CONES",
        "AREA_TRIGGERS",
        "WATER",
        "TEAM_BLUE",
        "TEAM_RED",
        "TEAM_GREEN",
        "TEAM_YELLOW",
        "TEAM_VIOLET",
        "ABSOLUTE_HEIGHT",
        "CHAR_STRIP"}},
      {"Med Selection", {"NO_ITEMS", "LAYER", "GROUP_COLON", "GROUP_NONE"}},
      {"Item Type",
       {"TYPE_VECHILE", "TYPE_DECORATION", "TYPE_PERSON", "TYPE_MARKER", "TYPE_BUILDING",
        "TYPE_OBJECT"}},
      {"Map Symbols",
       {"CIRCLE", "FILLEDCIRCLE", "DIAMOND", "CROSS", "PERSON", "BOX", "CIRCLEX", "TRIANGLE"}},
      {"CHARACTERS",
       {"NONE", "SFOD_VANTAR", "GREEN_BERET", "SEAL_6", "CIA", "SAS", "SASR", "JTF_2", "RANGER",
        "MARINE", "CSAR"}},
      {"File I/O",
       {"DEF_EXT", "QZ_IN_FILTER_DES", "QZ_IN_FILTER_EXT", "QZ_OUT_FILTER_DES", "QZ_OUT_FILTER_EXT",
        "TEXT_FILE_FILTER_DES", "TEXT_FILE_FILTER_EXT"}},
      {"Write Event", {"PRE_MISSION_EVENT", "POST_MISSION_EVENT", "TRIGGERS", "ACTIONS"}},
      {"Triggers",
       {"NULL", "RESERVED", "RESERVED2", "NEW_EVENT", "NEW_TRIGGER", "NEW_ACTION", "GROUP-NULL",
        "BLUE_WIN", "RED_WIN", "GREEN_WIN", "COLON_NULL"}},
  };
  for (const auto& [section, keys] : expected)
    for (const char* key : keys) {
      const TEXT_ENTRY* e = table_Find(ui.get(), section.c_str(), key);
      EXPECT_TRUE(e && e->text[0]) << section << " / " << key;
    }
}

}  // namespace
