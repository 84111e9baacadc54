// missioned: the mission editor. Until the window exists it tells what was built.
#include <cstdio>

int main() {
  std::printf("missioned: the editor window is not built yet; missiontool and datakit are in build/bin/\n");
  return 0;
}
