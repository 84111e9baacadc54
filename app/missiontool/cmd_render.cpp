// Commands not built yet answer that they are unavailable.
#include "app/missiontool/tool.h"

int tool_Render(const TOOL_ARGS&) { return tool_Fail("this command is not built yet"); }
