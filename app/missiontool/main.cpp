// missiontool: the editor's core without a window: check, convert and export missions, render a
// map, decode game images, list archives and string tables.
//
// The command line is read twice by the one parser (foundation/cmdline.h): the program's own
// options up to the command word, then the command's words with the command's options (--data
// among them, so it may come after the command too). Every command's standard output is checked
// at the end, in one place.
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/missiontool/tool.h"
#include "platform/headless/headless.h"

namespace {

// Set by Run just before the command starts. It is a global because tool_Printable is called from
// places that have no TOOL_ARGS at hand.
CHARSET g_terminal;  // the locale's encoding, for tool_Printable

constexpr const char* kProgram = "missiontool";
constexpr const char* kDataEnv = "MISSIONED_DATA";
constexpr const char* kExitStatus =
    "  0  done\n"
    "  1  the operation failed, the reason on standard error (a failed write to standard output\n"
    "     too)\n"
    "  2  wrong usage, the usage on standard error";

// Stands in the program's options and in every command's list, which is what lets --data come
// before or after the command word. The list of a new command needs it too.
constexpr CMDLINE_OPTION kData = {
    "data", 0, "DIR", "the game data folder (default: $MISSIONED_DATA, else the current folder)"};
constexpr CMDLINE_OPTION kJson = {"json", 0, nullptr, "print one JSON document (UTF-8)"};

constexpr CMDLINE_OPTION kProgramOptions[] = {
    kData, {"version", 0, nullptr, "print the name and version and exit"}};
constexpr CMDLINE_OPTION kDataOnly[] = {kData};
constexpr CMDLINE_OPTION kJsonOptions[] = {kJson, kData};
constexpr CMDLINE_OPTION kLintOptions[] = {
    kJson, {"warnings-as-errors", 0, nullptr, "exit 1 on a warning too"}, kData};
constexpr CMDLINE_OPTION kFindOptions[] = {
    {"text", 0, "T", "a name, a text or a script holds T (any case)"},
    {"id", 0, "N", "the item's id is N"},
    {"type", 0, "T", "the item's type: an id or a catalogue name"},
    {"kind", 0, "K", "vehicle, decoration, person, marker, building, object, effect or a number"},
    {"side", 0, "S", "neutral, good/blue, evil/red, yellow, violet or a number"},
    {"group", 0, "G", "in the group with id G"},
    {"layer", 0, "L", "on layer L"},
    {"waypoint", 0, "W", "on the waypoint list with id W"},
    {"areatrig", 0, "A", "in area trigger A"},
    {"hidden", 0, nullptr, "hidden items only"},
    kJson,
    kData,
};
constexpr CMDLINE_OPTION kDecodeOptions[] = {
    {"green", 0, nullptr, "a PCX image's green plane, as the terrains use it"},
    {"bands", 0, nullptr, "an R16 image in false-colour bands"},
    kData,
};
constexpr CMDLINE_OPTION kTerrainOptions[] = {
    {"plane", 0, "color|elevation|first-order|characters", "the plane to write", true},
    kData,
};
// The names must match the words ParseOptions in cmd_render.cpp compares with: a name it does not
// know falls through its chain of tests and has no effect.
constexpr CMDLINE_OPTION kRenderOptions[] = {
    {"size", 0, "WxH", "the image size in pixels (default 1024x768)"},
    {"center", 0, "X,Y", "the centre in world units (1/256 m)"},
    {"zoom", 0, "Z", "pixels per world unit, 0.0001 ... 1000 (default 0.001)"},
    {"view", 0, "color|depth|first-order", "the terrain view"},
    {"by", 0, "type|side|layer", "what the items' colours show"},
    {"flags", 0, "HEX", "the display flags of the view"},
    {"sight", 0, "ID[,ID...]", "the line-of-sight overlay of these people and vehicles"},
    kData,
};
// The limits and defaults in these texts are typed by hand, while tool_Sight works with the SIGHT_
// constants and kTargetHeightMax. A change there needs a change here.
constexpr CMDLINE_OPTION kSightOptions[] = {
    {"from", 0, "ID", "the id of the person or vehicle that looks", true},
    {"range", 0, "M", "how far it looks, 1 ... 511 whole metres (default 300)"},
    {"target-height", 0, "M", "the height of a cell's target above the ground (default 1.7)"},
    {"all-around", 0, nullptr, "look all around, whatever the item's field of view"},
    {"out", 0, "MASK.pgm", "write the cells it sees as a 1024 x 1024 PGM (255 seen)"},
    kJson,
    kData,
};

constexpr CMDLINE_OPTION kScriptOptions[] = {
    {"output", 'o', "OUT.mis", "write the changed mission to OUT.mis (default: write nothing)"},
    kData,
};

constexpr const char* kMissionIn[] = {"MISSION may be '-' for standard input."};
constexpr const char* kInOut[] = {"IN may be '-' for standard input, OUT for standard output."};
constexpr const char* kTableIn[] = {"FILE may be '-' for standard input."};
constexpr const char* kPffNotes[] = {"OUT may be '-' for standard output."};
constexpr const char* kImageOut[] = {"OUT may be '-' for standard output."};
constexpr const char* kSightNotes[] = {
    "MISSION may be '-' for standard input, MASK.pgm '-' for standard output.",
    "Prints ID<TAB>DISTANCE (metres, one decimal) a line."};
constexpr const char* kScriptNotes[] = {
    "The words after -- are the script's array args. print() writes a line to standard output.",
    "A script error or Ctrl+C: exit 1, the message with the script's file and line on standard",
    "error, and nothing written. docs/scripting.md describes what scripts see."};
constexpr const char* kRenderNotes[] = {
    "MISSION may be '-' for standard input, OUT.png for standard output."};

// Ties a command's function to its syntax and operand counts. Run checks the counts before the
// call, so a function may index args up to min_operands - 1 without a test of its own.
struct TOOL_COMMAND {
  int (*run)(const TOOL_ARGS&);
  int min_operands, max_operands;
  CMDLINE_SYNTAX syntax;
};

// Fills in the parts that are the same for all commands: program name, the --data hint and the
// exit status text. The spans do not copy the arrays they are given, so options and notes must be
// constants that live as long as the table.
constexpr TOOL_COMMAND Command(int (*run)(const TOOL_ARGS&), const char* name, int min, int max,
                               const char* operands, const char* summary,
                               std::span<const CMDLINE_OPTION> options,
                               std::span<const char* const> notes = {}) {
  return {
      run,
      min,
      max,
      {kProgram, name, "[--data DIR]", operands, nullptr, summary, options, notes, kExitStatus}};
}

// Run finds a command here by name, and the program's help lists them in this order. A count range
// can be wider than the forms a command has: pff takes 2 operands for list and 4 for extract, so 3
// gets past Run and is left to tool_Pff. The high limit of script leaves room for the script's own
// arguments after the first two operands.
const TOOL_COMMAND kCommands[] = {
    Command(tool_Strings, "strings", 1, 1, "FILE",
            "Every entry of a string table, as the editor's text dump writes it.", kJsonOptions,
            kTableIn),
    Command(tool_Lookup, "lookup", 3, 3, "FILE SECTION KEY",
            "The text the editor would show for a key.", kDataOnly, kTableIn),
    Command(tool_Pff, "pff", 2, 4, "list ARCHIVE | extract ARCHIVE NAME OUT",
            "The directory of an archive; one entry's data.", kDataOnly, kPffNotes),
    Command(tool_Items, "items", 0, 0, "", "The item catalogue, one type a line.", kJsonOptions),
    Command(tool_Check, "check", 1, 1, "MISSION",
            "Reads a mission as File Open does and lists items of unknown type; exit 1 when it "
            "is refused or holds one.",
            kJsonOptions, kMissionIn),
    Command(tool_Lint, "lint", 1, 1, "MISSION",
            "The mission check: one finding a line; exit 1 on an error.", kLintOptions, kMissionIn),
    Command(tool_Find, "find", 1, 1, "MISSION",
            "The items matching every filter given, one a line.", kFindOptions, kMissionIn),
    Command(tool_Convert, "convert", 2, 2, "IN OUT",
            "Reads a mission and writes it back as a metafile.", kDataOnly, kInOut),
    Command(tool_Export, "export", 2, 2, "IN OUT", "Writes the binary mission the game loads.",
            kDataOnly, kInOut),
    Command(tool_Decode, "decode", 2, 2, "IMAGE OUT",
            "A game image (JPEG, PCX, TGA, R16) as PPM or PGM.", kDecodeOptions, kImageOut),
    Command(tool_Terrain, "terrain", 2, 2, "NAME OUT", "One plane of a terrain as PPM or PGM.",
            kTerrainOptions, kImageOut),
    Command(tool_Model, "model", 1, 1, "NAME", "A model's meshes and parts.", kDataOnly),
    Command(tool_Sight, "sight", 1, 1, "MISSION",
            "What a person or vehicle sees over the terrain: the items of other sides, nearest "
            "first.",
            kSightOptions, kSightNotes),
    Command(tool_Script, "script", 2, 1000, "SCRIPT.js MISSION [-- ARGS...]",
            "Runs a JavaScript file on a mission, as Tools > Run Script does in the editor.",
            kScriptOptions, kScriptNotes),
    Command(tool_Render, "render", 2, 2, "MISSION OUT.png",
            "The map as the editor draws it, as a PNG.", kRenderOptions, kRenderNotes),
};

constexpr CMDLINE_SYNTAX kProgramSyntax = {
    kProgram,
    nullptr,
    "[--data DIR]",
    "COMMAND ...",
    "--help | --version",
    "Runs the mission editor's core on a game data folder. Files named are taken from the folder\n"
    "missiontool was started in, then from the data folder. 'missiontool COMMAND --help' shows a\n"
    "command's options.",
    kProgramOptions,
    {},
    kExitStatus,
    true};

// Builds the command list from the usage text of each command, so a new row in kCommands shows up
// in the help by itself.
std::string ProgramHelp() {
  std::string text = cmdline_Help(kProgramSyntax);
  std::string list = "\ncommands:\n";
  for (const TOOL_COMMAND& c : kCommands) {
    const std::string usage = cmdline_Usage(c.syntax);
    const size_t from = usage.find(c.syntax.command);
    // Keeps the first usage line from the command's name up to and including its newline. Without
    // a newline, npos + 1 wraps to 0 and the subtraction gives a huge count, so substr takes all
    // the rest.
    list += "  " + usage.substr(from, usage.find('\n') + 1 - from);
  }
  // the commands go before the exit status
  const size_t at = text.find("\nexit status:");
  // The insertion point is the newline before the heading, and the list brings its own leading
  // newline, so a blank line stays between the sections. If the heading is not found, the list
  // goes to the end.
  return text.insert(at == std::string::npos ? text.size() : at, list);
}

// Returns the exit status for main. The steps depend on their order: the program's options, the
// command word, the command's own words, the operand count, the data folder, the terminal's
// encoding, then the command.
int Run(int argc, char** argv) {
  const std::vector<std::string> words = cmdline_Words(argc, argv);
  CMDLINE_PARSED top = cmdline_Parse(kProgramSyntax, words);
  if (top.result == CMDLINE_ERROR) return cmdline_UsageError(kProgramSyntax, top.error, stderr);
  if (top.result == CMDLINE_HELP) return cmdline_Print(ProgramHelp(), stdout);
  if (cmdline_Has(top, "version"))
    return cmdline_Print(std::string(kProgram) + " " + MD_VERSION + "\n", stdout);
  // Must come before the lookup, which reads operands[0].
  if (top.operands.empty()) return cmdline_UsageError(kProgramSyntax, "no command given", stderr);

  // The search does not stop at a match, so with two rows of the same name the last would be
  // taken; names in kCommands have to be unique.
  const TOOL_COMMAND* command = nullptr;
  for (const TOOL_COMMAND& c : kCommands)
    if (top.operands[0] == c.syntax.command) command = &c;
  if (!command)
    return cmdline_UsageError(kProgramSyntax, "unknown command '" + top.operands[0] + "'", stderr);

  TOOL_ARGS a;
  a.syntax = &command->syntax;
  const std::vector<std::string> rest(top.operands.begin() + 1, top.operands.end());
  a.parsed = cmdline_Parse(command->syntax, rest);
  if (a.parsed.result == CMDLINE_ERROR) return tool_Usage(a, a.parsed.error);
  // Help is answered before the operands are counted, so "missiontool sight --help" works without
  // a mission.
  if (a.parsed.result == CMDLINE_HELP) return cmdline_Print(cmdline_Help(command->syntax), stdout);
  a.args = a.parsed.operands;
  const int n = static_cast<int>(a.args.size());
  if (n < command->min_operands || n > command->max_operands)
    return tool_Usage(a, n < command->min_operands ? "too few operands" : "too many operands");

  // Each step uses the value before it as its fallback, so the last one given wins: the current
  // folder, the environment variable, --data before the command, --data after it. With "--data A
  // sight --data B M" the folder is B. An empty variable counts as not set, but an explicitly
  // empty --data is refused below.
  const char* env = std::getenv(kDataEnv);
  a.data_dir = env && *env ? env : ".";
  a.data_dir = cmdline_Value(top, "data", a.data_dir);
  a.data_dir = cmdline_Value(a.parsed, "data", a.data_dir);
  if (a.data_dir.empty()) return tool_Usage(a, "--data needs a folder");

  // Only the character type is taken from the user's locale. Numbers keep the C form, so strtod
  // and the %.1f of the commands use a decimal point in every country.
  std::setlocale(LC_CTYPE, "");
  a.terminal = charset_OfLocale();
  // Has to be set before the command runs, since the messages it prints go through tool_Printable.
  g_terminal = a.terminal;
  headless_SetEcho(true);
  return command->run(a);
}

// The length of the valid UTF-8 sequence that starts at text[i] (not ASCII), or 0.
size_t Utf8Length(std::string_view text, size_t i) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  // The lead byte gives the length. C0 and C1 could only start overlong forms, and F5 and above
  // would lie beyond U+10FFFF, so they count as no lead byte, like a stray continuation byte.
  const size_t n = c >= 0xC2 && c <= 0xDF   ? 2
                   : c >= 0xE0 && c <= 0xEF ? 3
                   : c >= 0xF0 && c <= 0xF4 ? 4
                                            : 0;
  // A sequence cut off by the end of the text is not valid; this test also keeps the loop below
  // inside the text.
  if (n == 0 || i + n > text.size()) return 0;
  // Drops the length bits of the lead byte: the mask is 1F, 0F or 07 for 2, 3 or 4 bytes. C3 A9
  // starts with 3, and the second byte adds 29 to 3 << 6, giving E9.
  uint32_t code = c & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    const unsigned char t = static_cast<unsigned char>(text[i + k]);
    if ((t & 0xC0) != 0x80) return 0;
    code = (code << 6) | (t & 0x3F);
  }
  // no overlong forms, no surrogates, nothing beyond U+10FFFF
  const uint32_t least = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
  // E0 80 80 decodes to 0, below the 0x800 that three bytes must reach, and ED A0 80 decodes to
  // the surrogate D800; both are refused.
  if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return n;
}

}  // namespace

// Returns TOOL_FAILED so that a command can report and leave in one statement. The reason may hold
// names from the command line or a mission, hence tool_Printable.
int tool_Fail(const std::string& reason) {
  std::fprintf(stderr, "%s: %s\n", kProgram, tool_Printable(reason).c_str());
  return TOOL_FAILED;
}

// Shows the usage of the command at hand, or that of the program when the arguments carry no
// syntax yet.
int tool_Usage(const TOOL_ARGS& a, const std::string& why) {
  return cmdline_UsageError(a.syntax ? *a.syntax : kProgramSyntax, why, stderr);
}

bool tool_Has(const TOOL_ARGS& a, const char* option) { return cmdline_Has(a.parsed, option); }

void tool_EchoWarnings(const REPORT& report, const char* caption) {
  for (const REPORT_WARNING& w : report.warnings)
    std::fprintf(stderr, "%s: %s\n", tool_Printable(caption).c_str(),
                 tool_Printable(w.text).c_str());
}

// Takes text whose encoding is not known, since a message can mix command line words with Latin-1
// from game files, and decides byte by byte. On a UTF-8 terminal a valid sequence stays as it is
// and any other high byte is converted from Latin-1. So C3 A9 is kept as one letter, while a lone
// E9 is converted to the same letter.
std::string tool_Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Control characters are spelled out, so a name holding an escape byte prints as \x1B and does
    // not steer the terminal. Newline and tab stay, because messages use them for layout.
    if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) {
      // Room for the backslash, the x, two hex digits and the terminator.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
      ++i;
    } else if (c < 0x80 || g_terminal.kind == CHARSET_LATIN1) {
      out += static_cast<char>(c);
      ++i;
    } else if (size_t n = Utf8Length(text, i); n > 0 && g_terminal.kind == CHARSET_UTF8) {
      // The sequence is copied whole and skipped whole; otherwise its later bytes would be taken
      // for Latin-1.
      out.append(text.substr(i, n));
      i += n;
    } else {
      // Only one byte is converted, so a valid sequence that follows is still recognised on the
      // next turn.
      out += charset_FromLatin1(g_terminal, text.substr(i, 1));
      ++i;
    }
  }
  return out;
}

int tool_PrintJson(const nlohmann::json& j) {
  std::string text = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  text.push_back('\n');
  // The result is not tested here, because main checks standard output once for all commands.
  std::fwrite(text.data(), 1, text.size(), stdout);
  return TOOL_OK;
}

// Gives UTF-8 whatever the terminal uses, as JSON needs; tool_Shown converts for the terminal
// instead.
std::string tool_Utf8(std::string_view latin1) {
  return charset_FromLatin1(charset_ForCodeset("UTF-8"), latin1);
}

std::string tool_Shown(const TOOL_ARGS& a, std::string_view latin1) {
  return charset_FromLatin1(a.terminal, latin1);
}

// Run has returned before the output is checked, so a command has to return its status and not
// call exit, which would skip the check.
int main(int argc, char** argv) { return cmdline_FinishOutput(kProgram, Run(argc, argv)); }
