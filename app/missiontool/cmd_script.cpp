// cmd_script.cpp -- missiontool script: runs a JavaScript file (script/script.h) on a mission
// without a window. print goes to standard output; with --output the changed mission is written
// through the safe writer, without it nothing is written. A script error (or Ctrl+C) ends with
// exit 1 and the message with the script's file and line on standard error, and nothing written.
#include <csignal>
#include <cstdio>
#include <ctime>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/missiontool/tool.h"
#include "foundation/file.h"
#include "mapview/colors.h"
#include "mapview/view.h"
#include "mission/mission.h"
#include "mission/undo.h"
#include "missionfiles/metawrite.h"
#include "script/script.h"

namespace {

void OnInterrupt(int) { script_RequestStop(); }

// Ctrl+C stops the script (which is then undone) instead of ending the program, for the run.
struct INTERRUPT_HANDLER {
  struct sigaction old {};
  INTERRUPT_HANDLER() {
    struct sigaction sa {};
    sa.sa_handler = OnInterrupt;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &old);
  }
  ~INTERRUPT_HANDLER() { sigaction(SIGINT, &old, nullptr); }
};

}  // namespace

int tool_Script(const TOOL_ARGS& a) {
  const std::string script_path = tool_UserPath(a.args[0]);
  std::string source;
  int error = 0;
  if (!file_ReadText(script_path.c_str(), &source, &error))
    return tool_Fail("cannot read the script '" + a.args[0] + "'");
  const std::string mission_path = tool_FindUserFile(a, a.args[1]);
  const std::string output = cmdline_Value(a.parsed, "output");
  const std::vector<std::string> args(a.args.begin() + 2, a.args.end());

  if (!tool_LoadMissionData(a, false)) return TOOL_FAILED;
  MISSION_RECORD page = mission_NewRecord();
  if (!page) return tool_Fail("not enough memory for a mission");
  REPORT report;
  const bool read =
      tool_ReadMission(page, mission_path, a.args[1], METAREAD_LOAD_TERRAIN, &report);
  tool_EchoWarnings(report, tool_ParseCaption());
  if (!read) return TOOL_FAILED;
  undo_Enable(page);  // the run is one step, taken back on an error

  SCRIPT_ENV env;
  env.ground = view_GroundHeight;
  env.color_count = COLOR_NAMED_COUNT;
  env.print = [](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);  // a reader of a pipe sees each line as the script prints it
  };
  SCRIPT_RESULT result;
  {
    INTERRUPT_HANDLER interrupt;
    result = script_RunOnce(page, a.args[0], source, env, args);
  }
  if (result.status != SCRIPT_DONE) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", tool_Printable(result.message).c_str());
    return TOOL_FAILED;
  }
  if (output.empty()) return TOOL_OK;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  if (!tool_WriteOutput(output, metawrite_Format(*page, local))) return tool_FailWrite(output);
  return TOOL_OK;
}
