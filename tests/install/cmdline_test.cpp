// The three programs' command lines as a user meets them outside --help: the manual pages name
// every command, option and exit status --help names (and no other option), the bash completion
// scripts are valid and offer exactly the commands and options --help lists, and a help or
// version that cannot be written is exit 1 with the reason.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/regex.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Each name serves four times: as the program file, the manual page, the completion script and,
// after an underscore, the completion function.
constexpr const char* kPrograms[] = {"missioned", "missiontool", "datakit"};

// Quoted for the shell, so a build path with spaces works; the path itself must hold no single
// quote.
std::string Program(const std::string& name) {
  return "'" + (test::BinDir() / name).string() + "'";
}

std::string Help(const std::string& program, const std::string& command = "") {
  test::SHELL_RUN r =
      test::Shell(Program(program) + (command.empty() ? "" : " " + command) + " --help");
  // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and so cannot be
  // used in a function that returns one.
  EXPECT_EQ(r.status, 0) << program << " " << command;
  return r.out;
}

// Turns each run of spaces, tabs and newlines into one space and trims both ends, so texts wrapped
// at different widths compare equal: "  1   the\n operation " becomes "1 the operation".
std::string Squeeze(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool space = c == ' ' || c == '\n' || c == '\t';
    if (space && (out.empty() || out.back() == ' ')) continue;
    out.push_back(space ? ' ' : c);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The long options of a help text's "options:" list.
std::set<std::string> HelpOptions(const std::string& help) {
  std::set<std::string> names;
  const size_t from = help.find("\noptions:\n");
  if (from == std::string::npos) return names;
  // The list ends at the first blank line. The search starts one past the leading newline, and if
  // there is no blank line the list runs to the end of the text.
  const std::string list = help.substr(from, help.find("\n\n", from + 1) - from);
  // Takes an option only at the start of a line, after an optional short form such as "-h, ". An
  // option merely mentioned in a description is not counted.
  const std::regex option(R"(\n +(?:-\w, )?(--[a-z][a-z-]*))");
  for (std::sregex_iterator m(list.begin(), list.end(), option), end; m != end; ++m)
    names.insert((*m)[1]);
  return names;
}

// The lines under "exit status:", each squeezed to one line ("1 the operation failed ...").
std::vector<std::string> HelpExitStatus(const std::string& help) {
  const size_t from = help.find("\nexit status:\n");
  std::vector<std::string> codes;
  if (from == std::string::npos) return codes;
  // 14 is the length of the heading with both its newlines. Reading goes on to the end of the
  // help, so this must be its last section.
  std::istringstream in(help.substr(from + 14));
  std::string line;
  while (std::getline(in, line)) {
    // A status starts in the third column, after two spaces. A line indented further continues the
    // one before, and a blank line adds only a space that Squeeze removes.
    if (line.size() > 2 && line[2] != ' ')
      codes.push_back(line);
    else if (!codes.empty())
      codes.back() += " " + line;
  }
  for (std::string& c : codes) c = Squeeze(c);
  return codes;
}

// A manual page as plain text by section (".SH NAME" -> "NAME"), and the COMMANDS section by
// sub-section heading: macros dropped, fonts and quotes removed, "\-" as "-", spaces squeezed.
struct MAN_PAGE {
  // Text under a sub-section goes into both maps: its section's and its own heading's.
  std::map<std::string, std::string> sections;
  std::map<std::string, std::string> commands;  // heading -> text under it
};

MAN_PAGE ReadMan(const std::string& program) {
  std::istringstream in(test::ReadText(test::SourceDir() / "resources/man" / (program + ".1")));
  const std::regex macro(R"(^\.[A-Za-z]+ ?)"), font(R"(\\f[BIRP])");
  MAN_PAGE page;
  std::string section, heading, line;
  while (std::getline(in, line)) {
    // Tested before the next line strips the macros, after which headings look like any other
    // text.
    const bool sh = line.rfind(".SH ", 0) == 0, ss = line.rfind(".SS ", 0) == 0;
    line = std::regex_replace(std::regex_replace(line, macro, ""), font, "");
    std::string plain;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '"') continue;
      // Drops only the backslash; the next turn adds the dash. So "\-\-json" becomes "--json",
      // which the option pattern can find.
      if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '-') continue;
      plain.push_back(line[i]);
    }
    if (sh) {
      section = plain;
      // Without this, the text of the next section would be added to the last command.
      heading.clear();
      continue;
    }
    if (ss) {
      heading = Squeeze(plain);
      // Creates the entry even if no text follows, so a bare heading still counts when the
      // commands are compared by number.
      page.commands[heading];
      continue;
    }
    page.sections[section] += plain + "\n";
    if (!heading.empty()) page.commands[heading] += plain + "\n";
  }
  for (auto& [name, text] : page.sections) text = Squeeze(text);
  for (auto& [name, text] : page.commands) text = Squeeze(text);
  return page;
}

// Unlike HelpOptions, this finds options anywhere in the text, so one mentioned in passing on the
// manual page must also be in the help's list.
std::set<std::string> OptionsIn(const std::string& text) {
  std::set<std::string> names;
  const std::regex option(R"((--[a-z][a-z-]*))");
  for (std::sregex_iterator m(text.begin(), text.end(), option), end; m != end; ++m)
    names.insert((*m)[1]);
  return names;
}

// missiontool's commands as --help lists them: name -> its line ("lint [--json] ... MISSION").
std::map<std::string, std::string> ToolCommands() {
  const std::string help = Help("missiontool");
  std::map<std::string, std::string> commands;
  const size_t from = help.find("\ncommands:\n");
  EXPECT_NE(from, std::string::npos);
  std::istringstream in(help.substr(from + 11));
  std::string line;
  // Stops at the first line not indented by two spaces, such as the blank line after the list. 11,
  // above, is the length of the heading with its newlines.
  while (std::getline(in, line) && line.rfind("  ", 0) == 0) {
    const std::string shown = line.substr(2);
    commands[shown.substr(0, shown.find(' '))] = shown;
  }
  return commands;
}

TEST(ManPages, NameEveryOptionAndExitStatusOfTheHelp) {
  for (const char* program : kPrograms) {
    const std::string help = Help(program);
    const MAN_PAGE man = ReadMan(program);
    ASSERT_TRUE(man.sections.count("OPTIONS")) << program;
    // The sets must be equal, so an option missing from the page fails, and so does one that the
    // help does not know.
    EXPECT_EQ(OptionsIn(man.sections.at("OPTIONS")), HelpOptions(help)) << program;
    ASSERT_TRUE(man.sections.count("EXIT STATUS")) << program;
    const std::vector<std::string> codes = HelpExitStatus(help);
    // Guards the loop below, which would pass without checking anything if no status were found.
    EXPECT_GE(codes.size(), 3u) << program;
    for (const std::string& code : codes)
      EXPECT_NE(man.sections.at("EXIT STATUS").find(code), std::string::npos)
          << program << ": " << code << " in " << man.sections.at("EXIT STATUS");
  }
  // the editor's old switches, in both
  const std::string help = Help("missioned");
  const std::string switches = ReadMan("missioned").sections.at("SWITCHES");
  for (const char* s : {"/16", "/SHOWALL", "/DUMPSTRINGS"}) {
    EXPECT_NE(help.find(s), std::string::npos) << s;
    EXPECT_NE(switches.find(s), std::string::npos) << s;
  }
}

TEST(ManPages, MissiontoolListsEveryCommandWithItsOptions) {
  const std::map<std::string, std::string> commands = ToolCommands();
  const MAN_PAGE man = ReadMan("missiontool");
  // With equal numbers, finding each help line among the headings also proves that the page has no
  // extra command. The headings must repeat the whole usage line, not just the name.
  ASSERT_EQ(commands.size(), man.commands.size());
  for (const auto& [name, line] : commands) {
    ASSERT_TRUE(man.commands.count(line)) << "no sub-section \"" << line << "\" in the page";
    std::set<std::string> own = HelpOptions(Help("missiontool", name));
    // The page's sub-sections are expected not to name these two, although each command's help may
    // list them.
    own.erase("--data");
    own.erase("--help");
    EXPECT_EQ(OptionsIn(man.commands.at(line)), own) << name;
  }
}

// What the completion function offers for the words, the last one being completed; run by a
// bash that has only the script (the bash-completion package need not be there).
std::string Complete(const std::string& program, const std::vector<std::string>& words,
                     const fs::path& cwd) {
  std::string array;
  for (const std::string& w : words) array += " '" + w + "'";
  const std::string script = (test::SourceDir() / "resources/completion" / program).string();
  // Does what bash does on Tab: fills the COMP variables, calls the function and reads COMPREPLY.
  // The program is word 0, so the last word's index is the number of words: pff, list and an empty
  // word give 3. Sorting makes the result independent of the order of the offers.
  const std::string call = "source '" + script + "'; COMP_WORDS=(" + program + array +
                           "); COMP_CWORD=" + std::to_string(words.size()) + "; COMPREPLY=(); _" +
                           program + "; printf '%s\\n' \"${COMPREPLY[@]}\" | sort | tr '\\n' ' '";
  // The call script gets a directory of its own, so that it does not turn up among the files
  // offered from cwd.
  test::TempDir tmp;
  test::WriteText(tmp / "call.sh", call + "\n");
  test::SHELL_RUN r =
      test::Shell("cd '" + cwd.string() + "' && bash --norc '" + (tmp / "call.sh").string() + "'");
  EXPECT_EQ(r.status, 0) << program << array;
  return Squeeze(r.out);
}

// A set is in byte order, the order in which Complete's sorted output is expected.
std::string Joined(const std::set<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

TEST(Completion, TheScriptsParseAndOfferWhatTheHelpLists) {
  for (const char* program : kPrograms) {
    const fs::path script = test::SourceDir() / "resources/completion" / program;
    // With -n bash only parses the script and runs nothing, so this catches syntax errors alone.
    EXPECT_EQ(test::Shell("bash -n '" + script.string() + "'").status, 0) << program;
  }
  test::TempDir tmp;
  // A mixture of file types, so that each command has something to leave out. Both spellings of
  // .mis are there, because missions are offered whatever the case of the extension.
  for (const char* name : {"a.mis", "B.MIS", "notes.txt", "small.pff", "text.bin", "pic.jpg"})
    test::WriteText(tmp / name, "");
  fs::create_directory(tmp / "data");

  std::set<std::string> names;
  for (const auto& [name, line] : ToolCommands()) {
    names.insert(name);
    EXPECT_EQ(Complete("missiontool", {name, "--"}, tmp.path),
              Joined(HelpOptions(Help("missiontool", name))))
        << name;
  }
  EXPECT_EQ(Complete("missiontool", {""}, tmp.path), Joined(names));
  EXPECT_EQ(Complete("missiontool", {"--"}, tmp.path), Joined(HelpOptions(Help("missiontool"))));
  EXPECT_EQ(Complete("missioned", {"--"}, tmp.path), Joined(HelpOptions(Help("missioned"))));
  EXPECT_EQ(Complete("datakit", {"--"}, tmp.path), Joined(HelpOptions(Help("datakit"))));

  // Expected offers for words typed so far. An option's value before the command, as in "--data
  // data lint", must not be taken for the command. Directories are offered beside matching files,
  // so that a path can be continued into them.
  struct CASE {
    const char* program;
    std::vector<std::string> words;
    const char* offered;
  } cases[] = {
      {"missiontool", {"li"}, "lint"},
      {"missiontool", {"--data", "data", "lint", ""}, "B.MIS a.mis data"},
      {"missiontool", {"lint", "a.mis", "--w"}, "--warnings-as-errors"},
      {"missiontool", {"strings", ""}, "data text.bin"},
      {"missiontool", {"pff", ""}, "extract list"},
      {"missiontool", {"pff", "list", ""}, "data small.pff"},
      {"missiontool", {"decode", ""}, "data pic.jpg"},
      {"missiontool", {"terrain", "valley", "-", "--plane", "e"}, "elevation"},
      {"missiontool", {"render", "a.mis", "-", "--by", ""}, "layer side type"},
      {"missiontool", {"find", "a.mis", "--kind", "p"}, "person"},
      {"missiontool", {"--data", ""}, "data"},
      {"missioned", {""}, "B.MIS a.mis data"},
      {"missioned", {"/S"}, "/SHOWALL"},
      {"missioned", {"--data", ""}, "data"},
      {"datakit", {""}, "data"},
  };
  for (const CASE& c : cases) {
    std::string words;
    for (const std::string& w : c.words) words += w + " ";
    EXPECT_EQ(Complete(c.program, c.words, tmp.path), c.offered) << c.program << " " << words;
  }
}

TEST(CommandLines, HelpOrVersionThatCannotBeWrittenIsExit1) {
  for (const char* program : kPrograms) {
    for (const char* words : {"--help", "--version"}) {
      test::TempDir tmp;
      // Writes to /dev/full fail with "No space left on device". Output may sit in a buffer until
      // it is flushed, so the program has to check the flush too before it reports success.
      const fs::path err = tmp / "err.txt";
      const int rc = std::system(
          (Program(program) + " " + words + " >/dev/full 2>'" + err.string() + "'").c_str());
      // std::system returns a wait status, not the exit code. A program killed by a signal gives
      // -1 here and so cannot pass for exit 1.
      EXPECT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 1) << program << " " << words;
      EXPECT_EQ(test::ReadText(err), std::string(program) +
                                         ": cannot write to standard output: No space left on "
                                         "device\n")
          << program << " " << words;
    }
  }
}

// The editor's main loop may end without the main window's close (here the screenshot switch
// ends it; a desktop session's end does too): the program still ends cleanly, exit 0, its
// threads stopped, instead of aborting as it leaves.
TEST(CommandLines, TheEditorEndsCleanlyWhenItsMainLoopEndsAnotherWay) {
  test::TempDir tmp;
  const fs::path shot = tmp / "shot.png";
  // The home, config and state directories all point into the temporary directory, so the run
  // neither reads nor changes the settings of the user who runs the tests.
  const std::string env = "HOME='" + tmp.path.string() + "' XDG_CONFIG_HOME='" +
                          (tmp / "config").string() + "' XDG_STATE_HOME='" +
                          (tmp / "state").string() + "' MD_SCREENSHOT='" + shot.string() +
                          "' MD_SCREENSHOT_QUIT=1 ";
  test::SHELL_RUN r = test::Shell("cd '" + test::SampleDataDir().string() + "' && " + env +
                                      Program("missioned") + " missions/valley_patrol.mis",
                                  test::SHELL_ERRORS_TO_OUT);
  EXPECT_EQ(r.status, 0) << r.out;
  // Shows that the editor got as far as drawing its window; exit 0 alone could also come from a
  // run that ended too soon.
  EXPECT_TRUE(fs::exists(shot)) << r.out;
}

}  // namespace
