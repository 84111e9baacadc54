// missioned: the mission editor. Brings up the Qt backend, runs the shell's start-up and the
// main loop.
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  std::string error;
  if (!plat_Init(argc, argv, &error)) {
    std::fprintf(stderr, "missioned: %s\n", error.c_str());
    return 2;
  }
  return shell_Main(argc, argv);
}
