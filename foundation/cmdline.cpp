// cmdline.cpp -- getopt_long over a table of options. Each long option's value in getopt's table
// is kFirstValue + its index in the syntax's table (help last), so an answer names its row; the
// short letters are given as the same rows. getopt's own messages are off (opterr = 0): the
// reasons are made here from what getopt stopped at, and reach stderr with the usage.
#include "foundation/cmdline.h"

#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr int kFirstValue = 256;
constexpr size_t kHelpColumn = 28;  // where an option's help starts
constexpr size_t kHelpWidth = 80;   // help lines end before this column

// text broken at blanks into lines that end before kHelpWidth, the later ones indented to
// kHelpColumn.
std::string Wrapped(std::string_view text) {
  std::string out;
  size_t column = kHelpColumn;
  while (!text.empty()) {
    const size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    if (column > kHelpColumn && column + 1 + word.size() > kHelpWidth) {
      out += "\n" + std::string(kHelpColumn, ' ');
      column = kHelpColumn;
    } else if (column > kHelpColumn) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
  }
  return out;
}
constexpr CMDLINE_OPTION kHelp = {"help", 'h', nullptr, "print this help and exit"};

// The syntax's options with -h/--help at the end.
std::vector<CMDLINE_OPTION> AllOptions(const CMDLINE_SYNTAX& syntax) {
  std::vector<CMDLINE_OPTION> all(syntax.options.begin(), syntax.options.end());
  all.push_back(kHelp);
  return all;
}

std::string ShownName(const CMDLINE_OPTION& o) { return std::string("--") + o.name; }

// The row of a getopt answer: a long option's value, or a short letter.
int RowOf(const std::vector<CMDLINE_OPTION>& all, int answer) {
  if (answer >= kFirstValue) return answer - kFirstValue;
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].letter != 0 && all[i].letter == answer) return static_cast<int>(i);
  return -1;
}

// The option word getopt stopped at, without a "=value".
std::string StoppedAt(char* const* argv, int index) {
  std::string word = argv[index] ? argv[index] : "";
  size_t eq = word.find('=');
  return word.rfind("--", 0) == 0 && eq != std::string::npos ? word.substr(0, eq) : word;
}

// The long options that word ("--te") is the start of, as "--text --type".
std::string Completions(const std::vector<CMDLINE_OPTION>& all, const std::string& word) {
  std::string names;
  for (const CMDLINE_OPTION& o : all)
    if (word.size() > 2 && ShownName(o).rfind(word, 0) == 0)
      names += (names.empty() ? "" : " ") + ShownName(o);
  return names;
}

CMDLINE_PARSED Error(std::string why) {
  CMDLINE_PARSED p;
  p.result = CMDLINE_ERROR;
  p.error = std::move(why);
  return p;
}

}  // namespace

std::vector<std::string> cmdline_Words(int argc, char** argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i] ? argv[i] : "");
  return words;
}

CMDLINE_PARSED cmdline_Parse(const CMDLINE_SYNTAX& syntax, std::span<const std::string> words) {
  const std::vector<CMDLINE_OPTION> all = AllOptions(syntax);
  std::vector<option> longs;
  std::string shorts = syntax.stop_at_operand ? "+:" : ":";
  for (size_t i = 0; i < all.size(); ++i) {
    const int has_arg = all[i].value ? required_argument : no_argument;
    longs.push_back({all[i].name, has_arg, nullptr, kFirstValue + static_cast<int>(i)});
    if (all[i].letter) {
      shorts.push_back(all[i].letter);
      if (all[i].value) shorts.push_back(':');
    }
  }
  longs.push_back({nullptr, 0, nullptr, 0});

  // getopt permutes its argv: it works on copies of the words
  std::vector<std::string> copies;
  copies.reserve(words.size() + 1);
  copies.emplace_back(syntax.program);
  copies.insert(copies.end(), words.begin(), words.end());
  std::vector<char*> argv;
  for (std::string& w : copies) argv.push_back(w.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(copies.size());

  CMDLINE_PARSED p;
  optind = 0;  // glibc: start afresh, the permutation state included
  opterr = 0;
  for (;;) {
    const int answer = getopt_long(argc, argv.data(), shorts.c_str(), longs.data(), nullptr);
    if (answer == -1) break;
    if (answer == '?') {
      const int row = RowOf(all, optopt);
      if (row >= 0 && !all[row].value) return Error(ShownName(all[row]) + " takes no value");
      if (optopt > 0 && optopt < kFirstValue)
        return Error(std::string("unknown option '-") + static_cast<char>(optopt) + "'");
      const std::string word = StoppedAt(argv.data(), optind - 1);
      const std::string meant = Completions(all, word);
      if (meant.find(' ') != std::string::npos)
        return Error("option '" + word + "' is ambiguous: " + meant);
      return Error("unknown option '" + word + "'");
    }
    if (answer == ':') {
      const int row = RowOf(all, optopt);
      const std::string name = row >= 0 ? ShownName(all[row]) : StoppedAt(argv.data(), optind - 1);
      return Error(name + " needs a value" +
                   (row >= 0 ? std::string(" (") + all[row].value + ")" : std::string()));
    }
    const int row = RowOf(all, answer);
    if (row < 0) return Error("unknown option");
    if (std::string_view(all[row].name) == kHelp.name) p.result = CMDLINE_HELP;
    p.given.emplace_back(all[row].name, optarg ? optarg : "");
  }
  for (int i = optind; i < argc; ++i) p.operands.emplace_back(argv[i]);
  return p;
}

bool cmdline_Has(const CMDLINE_PARSED& parsed, std::string_view name) {
  for (const auto& g : parsed.given)
    if (g.first == name) return true;
  return false;
}

std::string cmdline_Value(const CMDLINE_PARSED& parsed, std::string_view name,
                          const std::string& fallback) {
  std::string value = fallback;
  for (const auto& g : parsed.given)
    if (g.first == name) value = g.second;
  return value;
}

std::string cmdline_Usage(const CMDLINE_SYNTAX& syntax) {
  const std::string prefix = syntax.prefix ? syntax.prefix : "";
  const std::string also = syntax.also ? syntax.also : "";
  std::string line = std::string("usage: ") + syntax.program;
  for (const char* part : {syntax.prefix, syntax.command})
    if (part && *part) line += std::string(" ") + part;
  for (const CMDLINE_OPTION& o : syntax.options) {
    const std::string name = ShownName(o);
    if (prefix.find(name) != std::string::npos || also.find(name) != std::string::npos) continue;
    std::string word = name + (o.value ? std::string(" ") + o.value : std::string());
    line += o.required ? " " + word : " [" + word + "]";
  }
  if (syntax.operands && *syntax.operands) line += std::string(" ") + syntax.operands;
  line += "\n";
  if (!also.empty()) line += std::string("       ") + syntax.program + " " + also + "\n";
  return line;
}

std::string cmdline_Help(const CMDLINE_SYNTAX& syntax) {
  std::string text = cmdline_Usage(syntax);
  if (syntax.summary && *syntax.summary) text += std::string(syntax.summary) + "\n";
  text += "\noptions:\n";
  for (const CMDLINE_OPTION& o : AllOptions(syntax)) {
    std::string left = "  ";
    left += o.letter ? std::string("-") + o.letter + ", " : std::string("    ");
    left += ShownName(o);
    if (o.value) left += std::string(" ") + o.value;
    if (left.size() < kHelpColumn)
      left.resize(kHelpColumn, ' ');
    else
      left += "\n" + std::string(kHelpColumn, ' ');
    text += left + Wrapped(o.help) + "\n";
  }
  if (!syntax.notes.empty()) text += "\n";
  for (const char* note : syntax.notes) text += std::string(note) + "\n";
  if (syntax.exit_status && *syntax.exit_status)
    text += std::string("\nexit status:\n") + syntax.exit_status + "\n";
  return text;
}

int cmdline_UsageError(const CMDLINE_SYNTAX& syntax, const std::string& why, std::FILE* err) {
  std::string help = std::string(syntax.program) + (syntax.command ? " " : "") +
                     (syntax.command ? syntax.command : "") + " --help";
  std::fprintf(err, "%s: %s\n%sTry '%s' for more.\n", syntax.program, why.c_str(),
               cmdline_Usage(syntax).c_str(), help.c_str());
  return CMDLINE_EXIT_USAGE;
}

int cmdline_Print(const std::string& text, std::FILE* out) {
  std::fwrite(text.data(), 1, text.size(), out);
  return CMDLINE_EXIT_OK;
}

int cmdline_FinishOutput(const char* program, int status) {
  const bool lost = std::ferror(stdout) != 0;
  std::clearerr(stdout);
  errno = 0;
  int why = std::fflush(stdout) != 0 ? errno : 0;
  if (!lost && why == 0) return status;
  // a write that failed earlier emptied the buffer; a write of nothing asks the file again
  if (why == 0 && write(STDOUT_FILENO, "", 0) < 0) why = errno;
  std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program,
               why ? std::strerror(why) : "part of the output was lost");
  return status == CMDLINE_EXIT_OK ? CMDLINE_EXIT_FAILED : status;
}
