// missioned: the mission editor. Reads the command line (help and version need no display),
// brings up the Qt backend, enters the data folder, runs the shell's start-up and the main loop.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/cmdline.h"
#include "platform/platform.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  SHELL_ARGS args = shell_ParseArgs(argc, argv, std::getenv(SHELL_DATA_ENV));
  if (args.run != SHELL_RUN_EDITOR)
    return cmdline_FinishOutput("missioned", shell_AnswerArgs(args, stdout, stderr));
  std::string error;
  if (!shell_EnterDataFolder(args, &error)) {
    std::fprintf(stderr, "missioned: %s\n", error.c_str());
    return 1;
  }
  if (!plat_Init(argc, argv, &error)) {
    std::fprintf(stderr, "missioned: %s\n", error.c_str());
    return 2;
  }
  return shell_Main(args);
}
