// missiontool: the editor's core without a window: check, convert and export missions, render a
// map, decode game images, list archives and string tables.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/missiontool/tool.h"
#include "platform/headless/headless.h"

namespace {

struct TOOL_COMMAND {
  const char* name;
  int (*run)(const TOOL_ARGS&);
  const char* usage;
};

constexpr TOOL_COMMAND kCommands[] = {
    {"strings", tool_Strings, "strings FILE"},
    {"lookup", tool_Lookup, "lookup FILE SECTION KEY"},
    {"pff", tool_Pff, "pff list ARCHIVE | pff extract ARCHIVE NAME OUT"},
    {"items", tool_Items, "items"},
    {"check", tool_Check, "check MISSION"},
    {"convert", tool_Convert, "convert IN OUT"},
    {"export", tool_Export, "export IN OUT"},
    {"decode", tool_Decode, "decode IMAGE OUT [--green] [--bands]"},
    {"terrain", tool_Terrain, "terrain NAME OUT --plane color|elevation|first-order|characters"},
    {"model", tool_Model, "model NAME"},
    {"render", tool_Render,
     "render MISSION OUT.png [--size WxH] [--center X,Y] [--zoom Z] "
     "[--view color|depth|first-order] [--by type|side|layer] [--flags HEX]"},
};

int Usage() {
  std::fprintf(stderr, "usage: missiontool [--data DIR] COMMAND ...\ncommands:\n");
  for (const TOOL_COMMAND& c : kCommands) std::fprintf(stderr, "  %s\n", c.usage);
  return TOOL_USAGE;
}

}  // namespace

int tool_Fail(const std::string& reason) {
  std::fprintf(stderr, "missiontool: %s\n", reason.c_str());
  return TOOL_FAILED;
}

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  TOOL_ARGS a;
  a.data_dir = ".";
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
