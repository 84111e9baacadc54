// Commands not built yet answer that they are unavailable.
#include "app/missiontool/tool.h"

int tool_Strings(const TOOL_ARGS&) { return tool_Fail("this command is not built yet"); }
int tool_Lookup(const TOOL_ARGS&) { return tool_Fail("this command is not built yet"); }
int tool_Pff(const TOOL_ARGS&) { return tool_Fail("this command is not built yet"); }
bool tool_MountData(const TOOL_ARGS&) { tool_Fail("the game data layer is not built yet"); return false; }
