// missiontool: the editor's core without a window: check, convert and export missions, render a
// map, decode game images, list archives and string tables.
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/missiontool/tool.h"
#include "platform/headless/headless.h"

namespace {

CHARSET g_terminal;  // the locale's encoding, for tool_Printable

struct TOOL_COMMAND {
  const char* name;
  int (*run)(const TOOL_ARGS&);
  const char* usage;
};

constexpr TOOL_COMMAND kCommands[] = {
    {"strings", tool_Strings, "strings FILE [--json]"},
    {"lookup", tool_Lookup, "lookup FILE SECTION KEY"},
    {"pff", tool_Pff, "pff list ARCHIVE | pff extract ARCHIVE NAME OUT"},
    {"items", tool_Items, "items [--json]"},
    {"check", tool_Check, "check MISSION [--json]"},
    {"lint", tool_Lint, "lint MISSION [--json] [--warnings-as-errors]"},
    {"find", tool_Find,
     "find MISSION [--text T] [--id N] [--type T] [--kind K] [--side S] [--group G] "
     "[--layer L] [--waypoint W] [--areatrig A] [--hidden] [--json]"},
    {"convert", tool_Convert, "convert IN OUT"},
    {"export", tool_Export, "export IN OUT"},
    {"decode", tool_Decode, "decode IMAGE OUT [--green] [--bands]"},
    {"terrain", tool_Terrain, "terrain NAME OUT --plane color|elevation|first-order|characters"},
    {"model", tool_Model, "model NAME"},
    {"render", tool_Render,
     "render MISSION OUT.png [--size WxH] [--center X,Y] [--zoom Z] "
     "[--view color|depth|first-order] [--by type|side|layer] [--flags HEX]"},
};

void PrintUsage(std::FILE* f) {
  std::fprintf(f,
               "usage: missiontool [--data DIR] COMMAND ...\n"
               "       missiontool --help | --version\n"
               "commands:\n");
  for (const TOOL_COMMAND& c : kCommands) std::fprintf(f, "  %s\n", c.usage);
}

int Usage() {
  PrintUsage(stderr);
  return TOOL_USAGE;
}

// The length of the valid UTF-8 sequence that starts at text[i] (not ASCII), or 0.
size_t Utf8Length(std::string_view text, size_t i) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  const size_t n = c >= 0xC2 && c <= 0xDF   ? 2
                   : c >= 0xE0 && c <= 0xEF ? 3
                   : c >= 0xF0 && c <= 0xF4 ? 4
                                            : 0;
  if (n == 0 || i + n > text.size()) return 0;
  uint32_t code = c & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    const unsigned char t = static_cast<unsigned char>(text[i + k]);
    if ((t & 0xC0) != 0x80) return 0;
    code = (code << 6) | (t & 0x3F);
  }
  // no overlong forms, no surrogates, nothing beyond U+10FFFF
  const uint32_t least = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
  if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return n;
}

}  // namespace

int tool_Fail(const std::string& reason) {
  std::fprintf(stderr, "missiontool: %s\n", tool_Printable(reason).c_str());
  return TOOL_FAILED;
}

void tool_EchoWarnings(const REPORT& report, const char* caption) {
  for (const REPORT_WARNING& w : report.warnings)
    std::fprintf(stderr, "%s: %s\n", tool_Printable(caption).c_str(),
                 tool_Printable(w.text).c_str());
}

std::string tool_Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
      ++i;
    } else if (c < 0x80 || g_terminal.kind == CHARSET_LATIN1) {
      out += static_cast<char>(c);
      ++i;
    } else if (size_t n = Utf8Length(text, i); n > 0 && g_terminal.kind == CHARSET_UTF8) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      out += charset_FromLatin1(g_terminal, text.substr(i, 1));
      ++i;
    }
  }
  return out;
}

std::vector<std::string> tool_TakeJson(const TOOL_ARGS& a, bool* json) {
  std::vector<std::string> rest;
  *json = false;
  for (const std::string& w : a.args) {
    if (w == "--json")
      *json = true;
    else
      rest.push_back(w);
  }
  return rest;
}

int tool_PrintJson(const nlohmann::json& j) {
  std::string text = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  text.push_back('\n');
  std::fwrite(text.data(), 1, text.size(), stdout);
  return TOOL_OK;
}

std::string tool_Utf8(std::string_view latin1) {
  return charset_FromLatin1(charset_ForCodeset("UTF-8"), latin1);
}

std::string tool_Shown(const TOOL_ARGS& a, std::string_view latin1) {
  return charset_FromLatin1(a.terminal, latin1);
}

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  if (words.size() == 1 && words[0] == "--help") {
    PrintUsage(stdout);
    return TOOL_OK;
  }
  if (words.size() == 1 && words[0] == "--version") {
    std::printf("missiontool %s\n", MD_VERSION);
    return TOOL_OK;
  }
  std::setlocale(LC_CTYPE, "");
  TOOL_ARGS a;
  a.data_dir = ".";
  a.terminal = charset_OfLocale();
  g_terminal = a.terminal;
  size_t i = 0;
  if (i < words.size() && words[i] == "--data") {
    if (i + 1 >= words.size()) return Usage();
    a.data_dir = words[i + 1];
    i += 2;
  }
  if (i >= words.size()) return Usage();
  headless_SetEcho(true);
  for (const TOOL_COMMAND& c : kCommands) {
    if (words[i] != c.name) continue;
    a.args = std::span<const std::string>(words).subspan(i + 1);
    return c.run(a);
  }
  std::fprintf(stderr, "missiontool: unknown command '%s'\n", words[i].c_str());
  return Usage();
}
