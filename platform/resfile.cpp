// Resource files are line oriented. A dialog template:
//
//   # comment
//   DIALOG "Caption" width height
//   KIND id "text" x y w h [FLAG ...]
//
// with KIND one of STATIC BUTTON CHECK RADIO PUSHRADIO GROUPBOX EDIT LIST SELECTOR ICON, id -1 for
// a control nobody addresses, and FLAG one of GROUP CHECKED DEFAULT MULTILINE READONLY SORTED
// CENTER RIGHT DISABLED NUMBER SIGNED REAL HISTORY. Positions are dialog units. A menu:
//
//   POPUP "&File"
//     ITEM 134 "&Clear"
//     SEPARATOR
//   END
//
// with POPUP blocks nested to any depth. In quoted texts \" is a quote and \\ a backslash.
#include "platform/resfile.h"

#include <strings.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/platform.h"

namespace {

struct TOKEN_LINE {
  std::vector<std::string> tokens;
  std::vector<bool> quoted;
};

// Splits a line into words and quoted texts; false on an unterminated quote.
bool split_line(std::string_view line, TOKEN_LINE* out) {
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;
    if (c == '"') {
      std::string t;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '\\' && i < line.size()) {
          t.push_back(line[i++]);
        } else if (d == '"') {
          closed = true;
          break;
        } else {
          t.push_back(d);
        }
      }
      if (!closed) return false;
      out->tokens.push_back(t);
      out->quoted.push_back(true);
      continue;
    }
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    out->tokens.emplace_back(line.substr(i, j - i));
    out->quoted.push_back(false);
    i = j;
  }
  return true;
}

bool same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

bool to_int(const std::string& s, int* v) {
  if (s.empty()) return false;
  char* end = nullptr;
  long n = std::strtol(s.c_str(), &end, 10);
  if (*end) return false;
  *v = (int)n;
  return true;
}

struct NAMED {
  const char* name;
  int value;
};

constexpr NAMED kKinds[] = {
    {"STATIC", PLAT_CTL_STATIC}, {"BUTTON", PLAT_CTL_BUTTON},       {"CHECK", PLAT_CTL_CHECK},
    {"RADIO", PLAT_CTL_RADIO},   {"PUSHRADIO", PLAT_CTL_PUSHRADIO}, {"GROUPBOX", PLAT_CTL_GROUPBOX},
    {"EDIT", PLAT_CTL_EDIT},     {"LIST", PLAT_CTL_LIST},           {"SELECTOR", PLAT_CTL_SELECTOR},
    {"ICON", PLAT_CTL_ICON},
};

constexpr NAMED kFlags[] = {
    {"GROUP", PLAT_CTL_GROUP},       {"CHECKED", PLAT_CTL_CHECKED},
    {"DEFAULT", PLAT_CTL_DEFAULT},   {"MULTILINE", PLAT_CTL_MULTILINE},
    {"READONLY", PLAT_CTL_READONLY}, {"SORTED", PLAT_CTL_SORTED},
    {"CENTER", PLAT_CTL_CENTER},     {"RIGHT", PLAT_CTL_RIGHT},
    {"DISABLED", PLAT_CTL_DISABLED}, {"NUMBER", PLAT_CTL_NUMBER},
    {"SIGNED", PLAT_CTL_SIGNED},     {"REAL", PLAT_CTL_REAL},
    {"HISTORY", PLAT_CTL_HISTORY},
};

template <size_t N>
int lookup(const NAMED (&table)[N], const std::string& word) {
  for (const NAMED& n : table)
    if (same(word, n.name)) return n.value;
  return 0;
}

// Walks a resource text line by line.
struct LINE_READER {
  std::string_view text;
  size_t pos = 0;
  int line_no = 0;      // the line last read, from 1
  bool failed = false;  // a line could not be read
};

// Marks the reader failed and sets *error (when given) to what went wrong on its line; false.
bool fail_at(LINE_READER& r, std::string* error, const char* what) {
  r.failed = true;
  if (error) *error = "line " + std::to_string(r.line_no) + ": " + what;
  return false;
}

// Reads the next line holding tokens into *t, passing over blank and comment lines. False at
// the end of the text, or on an unterminated quote (then r.failed and *error are set).
bool next_tokens(LINE_READER& r, TOKEN_LINE* t, std::string* error) {
  while (r.pos <= r.text.size()) {
    size_t nl = r.text.find('\n', r.pos);
    if (nl == std::string_view::npos) nl = r.text.size();
    std::string_view line = r.text.substr(r.pos, nl - r.pos);
    r.pos = nl + 1;
    ++r.line_no;
    *t = TOKEN_LINE{};
    if (!split_line(line, t)) return fail_at(r, error, "unterminated quote");
    if (!t->tokens.empty()) return true;
  }
  return false;
}

struct STORE {
  std::vector<RES_DIALOG> dialogs;
  std::vector<RES_MENU> menus;
};

STORE& store() {
  static STORE s;
  return s;
}

// Replaces the entry of item's name (case ignored) with item, or appends it.
template <typename T>
void put(std::vector<T>& list, T item) {
  for (T& old : list)
    if (same(old.name, item.name.c_str())) {
      old = std::move(item);
      return;
    }
  list.push_back(std::move(item));
}

}  // namespace

bool res_ParseDialog(std::string_view text, const std::string& name, RES_DIALOG* out,
                     std::string* error) {
  *out = RES_DIALOG{};
  out->name = name;
  bool have_header = false;
  LINE_READER r{text};
  TOKEN_LINE t;
  while (next_tokens(r, &t, error)) {
    if (same(t.tokens[0], "DIALOG")) {
      if (t.tokens.size() != 4 || !t.quoted[1] || !to_int(t.tokens[2], &out->w) ||
          !to_int(t.tokens[3], &out->h))
        return fail_at(r, error, "expected DIALOG \"caption\" width height");
      out->caption = t.tokens[1];
      have_header = true;
      continue;
    }
    RES_CONTROL c;
    c.kind = lookup(kKinds, t.tokens[0]);
    if (!c.kind) return fail_at(r, error, "unknown control kind");
    if (t.tokens.size() < 7 || !t.quoted[2] || !to_int(t.tokens[1], &c.id) ||
        !to_int(t.tokens[3], &c.x) || !to_int(t.tokens[4], &c.y) || !to_int(t.tokens[5], &c.w) ||
        !to_int(t.tokens[6], &c.h))
      return fail_at(r, error, "expected KIND id \"text\" x y w h [flags]");
    c.text = t.tokens[2];
    for (size_t i = 7; i < t.tokens.size(); ++i) {
      int f = lookup(kFlags, t.tokens[i]);
      if (!f) return fail_at(r, error, "unknown flag");
      c.flags |= f;
    }
    out->controls.push_back(std::move(c));
  }
  if (r.failed) return false;
  if (!have_header) {
    if (error) *error = "no DIALOG line";
    return false;
  }
  return true;
}

bool res_ParseMenu(std::string_view text, const std::string& name, RES_MENU* out,
                   std::string* error) {
  *out = RES_MENU{};
  out->name = name;
  std::vector<std::vector<RES_MENU_ITEM>*> stack{&out->items};
  LINE_READER r{text};
  TOKEN_LINE t;
  while (next_tokens(r, &t, error)) {
    const std::string& w = t.tokens[0];
    if (same(w, "POPUP")) {
      if (t.tokens.size() != 2 || !t.quoted[1]) return fail_at(r, error, "expected POPUP \"text\"");
      RES_MENU_ITEM p;
      p.kind = RES_MENU_ITEM::POPUP;
      p.text = t.tokens[1];
      stack.back()->push_back(std::move(p));
      stack.push_back(&stack.back()->back().items);
    } else if (same(w, "END")) {
      if (stack.size() < 2) return fail_at(r, error, "END without POPUP");
      stack.pop_back();
    } else if (same(w, "SEPARATOR")) {
      if (stack.size() < 2) return fail_at(r, error, "SEPARATOR outside a POPUP");
      RES_MENU_ITEM s;
      s.kind = RES_MENU_ITEM::SEPARATOR;
      stack.back()->push_back(s);
    } else if (same(w, "ITEM")) {
      RES_MENU_ITEM i;
      if (stack.size() < 2 || t.tokens.size() != 3 || !to_int(t.tokens[1], &i.command) ||
          !t.quoted[2])
        return fail_at(r, error, "expected ITEM command \"text\" inside a POPUP");
      i.text = t.tokens[2];
      stack.back()->push_back(std::move(i));
    } else {
      return fail_at(r, error, "unknown word");
    }
  }
  if (r.failed) return false;
  if (stack.size() != 1) {
    if (error) *error = "POPUP without END";
    return false;
  }
  return true;
}

bool res_Add(std::string_view kind, const std::string& name, std::string_view text) {
  std::string error;
  if (kind == "dlg") {
    RES_DIALOG d;
    if (!res_ParseDialog(text, name, &d, &error)) {
      std::fprintf(stderr, "resource %s.dlg: %s\n", name.c_str(), error.c_str());
      return false;
    }
    put(store().dialogs, std::move(d));
    return true;
  }
  if (kind == "menu") {
    RES_MENU m;
    if (!res_ParseMenu(text, name, &m, &error)) {
      std::fprintf(stderr, "resource %s.menu: %s\n", name.c_str(), error.c_str());
      return false;
    }
    put(store().menus, std::move(m));
    return true;
  }
  return false;
}

int res_LoadFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  int n = 0;
  for (const char* sub : {"dialogs", "menus"}) {
    std::error_code ec;
    fs::path dir = fs::path(folder) / sub;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
      std::string ext = e.path().extension().string();
      if (ext != ".dlg" && ext != ".menu") continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      if (res_Add(ext.substr(1), e.path().stem().string(), ss.str())) ++n;
    }
  }
  return n;
}

const RES_DIALOG* res_FindDialog(std::string_view name) {
  std::string n(name);
  for (const RES_DIALOG& d : store().dialogs)
    if (same(d.name, n.c_str())) return &d;
  return nullptr;
}

const RES_MENU* res_FindMenu(std::string_view name) {
  std::string n(name);
  for (const RES_MENU& m : store().menus)
    if (same(m.name, n.c_str())) return &m;
  return nullptr;
}

void res_Clear() {
  store().dialogs.clear();
  store().menus.clear();
}
