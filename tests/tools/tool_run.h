// tool_run.h -- runs build/bin/missiontool as a user runs it, for the command tests: in a given
// folder, with the words given, and its exit status, stdout and stderr read back.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/test_support.h"

namespace tool_run {

struct RUN_RESULT {
  int status;  // the exit status, -1 when the tool did not exit normally
  std::string out;
  std::string err;
};

// Runs missiontool in the folder cwd with the words given (already quoted for the shell); its
// stdout and stderr go through stdout.txt and stderr.txt in the folder scratch.
inline RUN_RESULT Run(const std::string& words, const std::filesystem::path& cwd,
                      const std::filesystem::path& scratch) {
  const std::string out = (scratch / "stdout.txt").string();
  const std::string err = (scratch / "stderr.txt").string();
  std::string cmd = "cd '" + cwd.string() + "' && '" + (test::BinDir() / "missiontool").string() +
                    "' " + words + " >'" + out + "' 2>'" + err + "'";
  int rc = std::system(cmd.c_str());
  RUN_RESULT r;
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.out = test::ReadText(out);
  r.err = test::ReadText(err);
  return r;
}

}  // namespace tool_run
