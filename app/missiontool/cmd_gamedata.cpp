// Commands not built yet answer that they are unavailable.
#include "app/missiontool/tool.h"

int tool_Decode(const TOOL_ARGS&) { return tool_Fail("this command is not built yet"); }
int tool_Terrain(const TOOL_ARGS&) { return tool_Fail("this command is not built yet"); }
int tool_Model(const TOOL_ARGS&) { return tool_Fail("this command is not built yet"); }
