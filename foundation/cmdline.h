// cmdline.h -- the one command-line parser of missioned, missiontool and datakit (getopt_long):
// long options as --name=value or --name value, short letters, -h/--help on every syntax, "--"
// ending the options, options before or after the operands, "-" an operand (standard input or
// output); the usage, the help with the exit status, usage errors on stderr, and the check that
// standard output took everything written to it.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

constexpr int CMDLINE_EXIT_OK = 0;
constexpr int CMDLINE_EXIT_FAILED = 1;
constexpr int CMDLINE_EXIT_USAGE = 2;

struct CMDLINE_OPTION {
  const char* name;       // the long name without "--"
  char letter;            // the short form, 0 for none
  const char* value;      // the value's placeholder ("DIR"), nullptr for a flag
  const char* help;       // one line for --help
  bool required = false;  // shown without brackets; the caller checks that it was given
};

struct CMDLINE_SYNTAX {
  const char* program;   // "missiontool"
  const char* command;   // "lint", or nullptr for the program's own line
  const char* prefix;    // the words between program and command in the usage ("[--data DIR]")
  const char* operands;  // as shown in the usage ("MISSION"), "" for none
  const char* also;      // a second usage line after the program's name, or nullptr
  const char* summary;   // one or more lines for --help
  std::span<const CMDLINE_OPTION> options;  // -h/--help is added to these
  std::span<const char* const> notes;       // lines printed after the options
  const char* exit_status;       // the lines under "exit status:" in --help ("  0  done\n  1 ...")
  bool stop_at_operand = false;  // options end at the first operand (a command word follows)
};

enum CMDLINE_RESULT : int {
  CMDLINE_RUN = 0,    // options and operands are in the record
  CMDLINE_HELP = 1,   // -h or --help was given: print the help, exit 0
  CMDLINE_ERROR = 2,  // wrong usage: the reason is in error
};

struct CMDLINE_PARSED {
  int result = CMDLINE_RUN;
  std::string error;
  std::vector<std::pair<std::string, std::string>> given;  // option name and value, in order
  std::vector<std::string> operands;  // with stop_at_operand: the first operand and all after it
};

// Sorts words (argv without the program name) by syntax.
CMDLINE_PARSED cmdline_Parse(const CMDLINE_SYNTAX& syntax, std::span<const std::string> words);
// argv[1 .. argc-1] as words.
std::vector<std::string> cmdline_Words(int argc, char** argv);
// True when the option was given.
bool cmdline_Has(const CMDLINE_PARSED& parsed, std::string_view name);
// The value of the option's last use; fallback when it was not given.
std::string cmdline_Value(const CMDLINE_PARSED& parsed, std::string_view name,
                          const std::string& fallback = "");

// "usage: PROGRAM PREFIX COMMAND [--option VALUE] ... OPERANDS" and a newline, then the second
// line when there is one. An option already shown in the prefix or the second line is left out.
std::string cmdline_Usage(const CMDLINE_SYNTAX& syntax);
// The usage, the summary, one line per option, the notes and the exit status.
std::string cmdline_Help(const CMDLINE_SYNTAX& syntax);
// Prints "PROGRAM: WHY", the usage and where the help is to err; returns CMDLINE_EXIT_USAGE.
int cmdline_UsageError(const CMDLINE_SYNTAX& syntax, const std::string& why, std::FILE* err);
// Writes text to out; CMDLINE_EXIT_OK.
int cmdline_Print(const std::string& text, std::FILE* out);

// The exit status once the program has written what it writes to standard output: status, or
// CMDLINE_EXIT_FAILED with "PROGRAM: cannot write to standard output: REASON" on stderr when a
// write to stdout failed or its last bytes cannot be flushed (a full disk, a closed pipe).
int cmdline_FinishOutput(const char* program, int status);
