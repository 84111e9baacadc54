// Commands not built yet answer that they are unavailable.
#include "app/missiontool/tool.h"

int tool_Items(const TOOL_ARGS&) { return tool_Fail("this command is not built yet"); }
int tool_Check(const TOOL_ARGS&) { return tool_Fail("this command is not built yet"); }
int tool_Convert(const TOOL_ARGS&) { return tool_Fail("this command is not built yet"); }
int tool_Export(const TOOL_ARGS&) { return tool_Fail("this command is not built yet"); }
