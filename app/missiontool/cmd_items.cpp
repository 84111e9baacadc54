// cmd_items.cpp -- the items command: the item catalogue of the data folder, one record a line
// (index, id, kind, attrib, name; tab-separated).

#include <cstdio>
#include <string>

#include "app/missiontool/tool.h"
#include "foundation/format.h"
#include "foundation/scramble.h"
#include "gamedata/items.h"

int tool_Items(const TOOL_ARGS& a) {
  if (!a.args.empty()) return tool_Usage("items");
  if (!tool_MountData(a)) return TOOL_FAILED;
  if (!items_LoadDefs("items.def", SCRAMBLE_ITEMS_SEED))
    return tool_Fail("not enough memory for the item catalogue");
  std::span<const ITEM_DEF> defs = items_All();
  for (size_t i = 0; i < defs.size(); ++i) {
    const ITEM_DEF& d = defs[i];
    std::string line = fmt_String("%d\t%d\t%d\t0x%04X\t%s\n",
                                  {static_cast<int>(i), d.id, d.kind, d.attrib, d.name});
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return TOOL_OK;
}
