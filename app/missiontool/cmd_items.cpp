// cmd_items.cpp -- the items command: the item catalogue of the data folder, one record a line
// (index, id, kind, attrib, name; tab-separated), or one JSON list of the same fields.

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "app/missiontool/tool.h"
#include "foundation/format.h"
#include "foundation/scramble.h"
#include "gamedata/items.h"

bool tool_LoadCatalogue() {
  REPORT report;
  bool loaded = items_LoadDefs("items.def", SCRAMBLE_ITEMS_SEED, &report);
  if (loaded && !report.warnings.empty()) {
    // a keyword the catalogue does not know is damage (a garbled or cut file): no command
    // works on the part of it that could be read
    const REPORT_WARNING& w = report.warnings.front();
    const int more = static_cast<int>(report.warnings.size()) - 1 + report.dropped;
    tool_Fail("the item catalogue items.def is damaged: line " + std::to_string(w.line) +
              " holds the unknown keyword '" + w.text + "'" +
              (more > 0 ? " (and " + std::to_string(more) + " more lines like it)" : ""));
    items_Free();
    return false;
  }
  if (!loaded) {
    tool_Fail("not enough memory for the item catalogue");
    return false;
  }
  if (items_Count() == 0) {
    tool_Fail(
        "there is no item catalogue: items.def is missing, empty or unreadable in the data "
        "folder and its archives");
    return false;
  }
  return true;
}

int tool_Items(const TOOL_ARGS& a) {
  const bool json = tool_Has(a, "json");
  if (!tool_MountData(a)) return TOOL_FAILED;
  if (!tool_LoadCatalogue()) return TOOL_FAILED;
  std::span<const ITEM_DEF> defs = items_All();
  nlohmann::json list = nlohmann::json::array();
  for (size_t i = 0; i < defs.size(); ++i) {
    const ITEM_DEF& d = defs[i];
    if (json) {
      list.push_back({{"index", i},
                      {"id", d.id},
                      {"kind", d.kind},
                      {"attrib", d.attrib},
                      {"name", tool_Utf8(d.name)}});
      continue;
    }
    std::string line = fmt_String("%d\t%d\t%d\t0x%04X\t%s\n", {static_cast<int>(i), d.id, d.kind,
                                                               d.attrib, tool_Shown(a, d.name)});
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return json ? tool_PrintJson(list) : TOOL_OK;
}
