// missioned: the mission editor. Reads the command line (help and version need no display),
// enters the data folder named, brings up the Qt backend, finds or asks for a game data folder
// when none was named, runs the shell's start-up and the main loop.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/cmdline.h"
#include "platform/platform.h"
#include "shell/datafolder.h"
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
  if (!datafolder_Settle(args)) return DATAFOLDER_EXIT_CANCELLED;
  return shell_Main(args);
}
