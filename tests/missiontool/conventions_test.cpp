// The command-line conventions of missiontool on the sample data: the ways of writing the same
// command give the same output, wrong use names its reason, every command has its help, and a
// write to standard output that fails is exit 1 with the reason, whatever the command.
#include <string>
#include <vector>

#include "tests/missiontool/tool_run.h"

namespace {

namespace fs = std::filesystem;
using tool_run::RUN_RESULT;

constexpr const char* kCommands[] = {"strings", "lookup", "pff",     "items",  "check",
                                     "lint",    "find",   "convert", "export", "decode",
                                     "terrain", "model",  "render"};

class Conventions : public tool_run::SampleData {
 protected:
  // "@D" and "@M" in words stand for the data folder and the sample mission, quoted.
  static std::string Expand(std::string words) {
    const fs::path data = test::SampleDataDir();
    const std::pair<std::string, fs::path> marks[] = {
        {"@D", data}, {"@M", data / "missions" / "valley_patrol.mis"}};
    for (const auto& [mark, path] : marks)
      for (size_t at; (at = words.find(mark)) != std::string::npos;)
        words.replace(at, mark.size(), "'" + path.string() + "'");
    return words;
  }
  RUN_RESULT RunAs(const std::string& words, const std::string& env = "") {
    return tool_run::Run(Expand(words), work_.path, work_.path, env);
  }
  // The exit status and stderr of missiontool with its standard output on /dev/full.
  RUN_RESULT RunIntoFullDevice(const std::string& words) {
    const std::string err = (work_ / "stderr.txt").string();
    const std::string cmd = "cd '" + work_.path.string() + "' && '" +
                            (test::BinDir() / "missiontool").string() + "' " + Expand(words) +
                            " >/dev/full 2>'" + err + "'";
    const int rc = std::system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, "", test::ReadText(err)};
  }
};

TEST_F(Conventions, EveryWayOfWritingACommandGivesTheSameOutput) {
  const RUN_RESULT reference = RunAs("--data @D lint @M --json");
  ASSERT_EQ(reference.status, 0) << reference.err;
  ASSERT_NE(reference.out.find("\"findings\""), std::string::npos);
  struct CASE {
    const char* words;
    const char* env;
  } cases[] = {
      {"--data @D lint --json @M", ""},  // options before the operand
      {"lint --json @M --data @D", ""},  // the program's option after the command
      {"--data=@D lint @M --json", ""},  // --opt=value
      {"lint --data=@D @M --json", ""},
      {"lint --js --data @D -- @M", ""},        // an abbreviation; "--" before the operand
      {"lint - --json --data @D < @M", ""},     // the mission from standard input
      {"lint @M --json", "MISSIONED_DATA=@D"},  // the data folder from the environment
      {"--data @D lint @M --json", "MISSIONED_DATA=/no/such/folder"},  // --data wins over it
  };
  for (const CASE& c : cases) {
    RUN_RESULT r = RunAs(c.words, Expand(c.env));
    EXPECT_EQ(r.status, 0) << c.words << ": " << r.err;
    EXPECT_EQ(r.out, reference.out) << c.words;
  }
  // a string table and an archive from standard input: as from the file
  for (const char* words : {"strings text.bin", "pff list small.pff"}) {
    const std::string command = words;
    const std::string file = command.substr(command.rfind(' ') + 1);
    RUN_RESULT from_file = RunAs("--data @D " + command);
    RUN_RESULT from_stdin = RunAs("--data @D " + command.substr(0, command.rfind(' ')) + " - < '" +
                                  (test::SampleDataDir() / file).string() + "'");
    EXPECT_EQ(from_stdin.status, 0) << words << ": " << from_stdin.err;
    EXPECT_EQ(from_stdin.out, from_file.out) << words;
    EXPECT_FALSE(from_file.out.empty()) << words;
  }
  // standard input in and standard output out: the same metafile as from and to files
  ASSERT_EQ(RunAs("--data @D convert @M out.mis").status, 0);
  RUN_RESULT piped = RunAs("--data @D convert - - < @M");
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out.substr(piped.out.find('\n')),  // the first line holds the time
            test::ReadText(work_ / "out.mis").substr(test::ReadText(work_ / "out.mis").find('\n')));
}

TEST_F(Conventions, WrongUseNamesItsReasonOnStderr) {
  struct CASE {
    const char* words;
    const char* env;
    int status;
    const char* err_has;
  } cases[] = {
      {"", "", 2, "missiontool: no command given\nusage: missiontool [--data DIR] COMMAND"},
      {"frobnicate", "", 2, "missiontool: unknown command 'frobnicate'\nusage:"},
      {"--data @D lint", "", 2,
       "missiontool: too few operands\nusage: missiontool [--data DIR] lint"},
      {"--data @D lint @M @M", "", 2, "missiontool: too many operands\n"},
      {"--data @D lint @M --bogus", "", 2, "missiontool: unknown option '--bogus'\n"},
      {"--data @D lint @M --json=yes", "", 2, "missiontool: --json takes no value\n"},
      {"lint @M --data", "", 2, "missiontool: --data needs a value (DIR)\n"},
      {"--data= lint @M", "", 2, "missiontool: --data needs a folder\n"},
      {"--data @D terrain valley out.ppm", "", 2, "missiontool: --plane is needed\n"},
      {"--data @D lint @M", "", 0, nullptr},
      {"lint @M", "MISSIONED_DATA=/no/such/folder", 1,
       "missiontool: the data folder '/no/such/folder' does not exist\n"},
  };
  for (const CASE& c : cases) {
    RUN_RESULT r = RunAs(c.words, c.env);
    EXPECT_EQ(r.status, c.status) << c.words << ": " << r.err;
    if (c.status == 2) {
      EXPECT_EQ(r.out, "") << c.words;
      EXPECT_NE(r.err.find("Try 'missiontool"), std::string::npos) << c.words << ": " << r.err;
    }
    if (c.err_has) {
      EXPECT_NE(r.err.find(c.err_has), std::string::npos) << c.words << ": " << r.err;
    }
  }
}

TEST_F(Conventions, EveryCommandHasItsHelpWithTheExitStatus) {
  for (const char* command : kCommands) {
    for (const char* help : {"--help", "-h"}) {
      const std::string words = std::string(command) + " " + help;
      RUN_RESULT r = RunAs(words);
      EXPECT_EQ(r.status, 0) << words;
      EXPECT_EQ(r.err, "") << words;
      EXPECT_EQ(r.out.rfind("usage: missiontool [--data DIR] " + std::string(command), 0), 0u)
          << words << ": " << r.out;
      EXPECT_NE(r.out.find("\nexit status:\n  0  done\n  1  "), std::string::npos) << words;
      EXPECT_NE(r.out.find("\n  2  wrong usage"), std::string::npos) << words;
    }
  }
  RUN_RESULT r = RunAs("--help");
  for (const char* command : kCommands)
    EXPECT_NE(r.out.find(std::string("\n  ") + command + " "), std::string::npos) << command;
}

// Every command that prints, with its output lost on a full device: exit 1 and the reason;
// the same words into a file are exit 0.
TEST_F(Conventions, AFailedWriteToStandardOutputIsExit1WithTheReason) {
  const char* const cases[] = {
      "--help",
      "--version",
      "lint --help",
      "--data @D strings text.bin",
      "--data @D strings text.bin --json",
      "--data @D lookup text.bin 'dialog message' ok",
      "--data @D pff list small.pff",
      "--data @D pff extract small.pff sunsets.def -",
      "--data @D items",
      "--data @D items --json",
      "--data @D check @M --json",
      "--data @D lint @M",
      "--data @D lint @M --json",
      "--data @D find @M",
      "--data @D find @M --json",
      "--data @D convert @M -",
      "--data @D export @M -",
      "--data @D decode valley.jpg -",
      "--data @D terrain valley - --plane color",
      "--data @D model HMMWV",
      "--data @D render @M - --size 64x48",
  };
  for (const char* words : cases) {
    RUN_RESULT ok = RunAs(words);
    EXPECT_EQ(ok.status, 0) << words << ": " << ok.err;
    EXPECT_FALSE(ok.out.empty()) << words;
    RUN_RESULT r = RunIntoFullDevice(words);
    EXPECT_EQ(r.status, 1) << words << ": " << r.err;
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << words << ": " << r.err;
  }
}

}  // namespace
