// cmd_sight.cpp -- the sight command: what one person or vehicle of a mission sees over the
// terrain, exactly as the map's overlay once the mouse is released.
//
//   sight MISSION --from ID [--range M] [--target-height M] [--all-around] [--out MASK.pgm]
//         [--json]
//
// Prints the items of other sides it sees, "ID<TAB>DISTANCE" (metres, one decimal), nearest
// first; with --json one object. --out writes the cells it sees as a 1024 x 1024 binary PGM
// aligned with the terrain planes (255 seen, 0 not). Every failure names the value and writes
// no file. The overlay of the map is drawn by render --sight (cmd_render.cpp).
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/missiontool/tool.h"
#include "gamedata/items.h"
#include "gamedata/terrain.h"
#include "mission/mission.h"
#include "mission/sight.h"

namespace {

// The limit is checked in metres, before the height becomes world units. The refusal in tool_Sight
// spells out 100 by hand, so the two must change together.
constexpr double kTargetHeightMax = 100.0;  // metres

// A decimal number of the whole text, or false.
bool ParseReal(const std::string& s, double* out) {
  // Empty text has to be refused here: strtod would convert nothing and leave end on the
  // terminator, which looks like a whole number read.
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // strtod reads "nan" and "inf" without an error. A nan would also get past the caller's range
  // check, because both of its comparisons are false.
  if (errno || *end || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// Sets *out only on success and checks no range beyond that of long long; the callers apply their
// own limits.
bool ParseWhole(const std::string& s, long long* out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno || *end) return false;
  *out = v;
  return true;
}

std::string Given(const TOOL_ARGS& a, const char* option) {
  return cmdline_Value(a.parsed, option);
}

std::string OneDecimal(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

}  // namespace

// Shared with render --sight. TOOL_USAGE means the text is no whole number and leaves *why alone,
// so the caller words that message for its own option. TOOL_FAILED comes with the reason in *why.
// *index is set only with TOOL_OK.
int tool_SightLookup(const MISSION& page, const std::string& given, int* index,
                     std::string* why) {
  long long id = 0;
  if (!ParseWhole(given, &id)) return TOOL_USAGE;
  for (int i = 0; i < page.item_count; ++i) {
    // The first item with the id decides: a later item with the same id is not looked at, even
    // when the first is of the wrong kind.
    if (page.items[i].id != id) continue;
    if (!sight_IsObserverKind(page.items[i].kind)) {
      const ITEM_DEF* def = items_Get(page.items[i].def_index);
      *why = "the item " + given + " (" + (def ? def->name : "?") +
             ") is neither a person nor a vehicle";
      return TOOL_FAILED;
    }
    *index = i;
    return TOOL_OK;
  }
  *why = "no item has the id " + given;
  return TOOL_FAILED;
}

// Prints the reason itself, unlike tool_SightLookup, so a caller only has to return TOOL_FAILED.
bool tool_SightTerrain(const MISSION& page, const std::string& shown_name) {
  if (mission_ElevationPlane(page)) return true;
  tool_Fail("the mission '" + shown_name + "' has no terrain elevation (terrain '" +
            std::string(page.info.terrain) + "')");
  return false;
}

int tool_Sight(const TOOL_ARGS& a) {
  // The options are checked before any data is loaded, so a wrong one is reported without reading
  // the mission.
  if (!tool_Has(a, "from")) return tool_Usage(a, "--from is needed");
  const std::string from = Given(a, "from");
  int range = SIGHT_RANGE_DEFAULT;
  if (tool_Has(a, "range")) {
    const std::string given = Given(a, "range");
    long long v = 0;
    // Text that is no number is wrong usage; a number outside the limits is a failed operation.
    // The two give different exit codes.
    if (!ParseWhole(given, &v)) return tool_Usage(a, "--range wants whole metres, not '" + given + "'");
    if (v < SIGHT_RANGE_MIN || v > SIGHT_RANGE_MAX)
      return tool_Fail("the range " + given + " m is outside " + std::to_string(SIGHT_RANGE_MIN) +
                       " ... " + std::to_string(SIGHT_RANGE_MAX) + " m");
    range = static_cast<int>(v);
  }
  int32_t target = SIGHT_TARGET_DEFAULT;
  if (tool_Has(a, "target-height")) {
    const std::string given = Given(a, "target-height");
    double m = 0;
    if (!ParseReal(given, &m))
      return tool_Usage(a, "--target-height wants metres, not '" + given + "'");
    if (m < 0 || m > kTargetHeightMax)
      return tool_Fail("the target height " + given + " m is outside 0 ... 100 m");
    // Metres become world units of 1/256 m, rounded to the nearest: 1.5 m gives 384, and 1.7 m is
    // 435.2 and gives 435.
    target = static_cast<int32_t>(std::lround(m * 256));
  }

  const std::string mission_path = tool_FindUserFile(a, a.args[0]);
  if (!tool_LoadMissionData(a, false)) return TOOL_FAILED;
  MISSION_RECORD page = mission_NewRecord();
  if (!page) return tool_Fail("not enough memory for a mission");
  REPORT report;
  const bool read =
      tool_ReadMission(page, mission_path, a.args[0], METAREAD_LOAD_TERRAIN, &report);
  tool_EchoWarnings(report, tool_ParseCaption());
  if (!read) return TOOL_FAILED;
  if (std::string fault = tool_TerrainFault(*page); !fault.empty()) return tool_Fail(fault);
  // sight_PrepareTerrain below is given the elevation plane, so a mission without one has to stop
  // here.
  if (!tool_SightTerrain(*page, a.args[0])) return TOOL_FAILED;

  int index = -1;
  std::string why;
  if (const int status = tool_SightLookup(*page, from, &index, &why); status != TOOL_OK)
    return status == TOOL_USAGE ? tool_Usage(a, "--from wants an item id, not '" + from + "'")
                                : tool_Fail(why);

  SIGHT_TERRAIN terrain;
  sight_PrepareTerrain(mission_ElevationPlane(*page), terrain);
  const SIGHT_OBSERVER o =
      sight_ObserverOf(*page, page->items[index], range, target, tool_Has(a, "all-around"));
  SIGHT_MASK mask;
  sight_ComputeMask(terrain, o, 1, mask);
  // The list is computed from the same terrain and observer as the mask, so range, target height
  // and --all-around apply to both.
  const std::vector<SIGHT_SEEN> seen = sight_SeenBy(terrain, *page, index, o);

  if (tool_Has(a, "out")) {
    const std::string out = Given(a, "out");
    std::string pgm = "P5\n" + std::to_string(TERRAIN_SIZE) + " " + std::to_string(TERRAIN_SIZE) +
                      "\n255\n";
    const size_t head = pgm.size();
    pgm.resize(head + TERRAIN_CELLS);
    // The cells are copied in index order, one byte each, right after the header; that keeps the
    // picture aligned with the terrain planes.
    for (int i = 0; i < TERRAIN_CELLS; ++i) pgm[head + i] = static_cast<char>(mask.cells[i] ? 255 : 0);
    // The mask is written before the list is printed, so a failed write ends the command without a
    // result on standard output.
    if (!tool_WriteOutput(out, pgm)) return tool_FailWrite(out);
  }
  if (tool_Has(a, "json")) {
    nlohmann::json list = nlohmann::json::array();
    // Rounds to one decimal as the text form does, but keeps a number: 123.456 becomes 1234.56,
    // then 1235, then 123.5.
    for (const SIGHT_SEEN& s : seen)
      list.push_back({{"id", s.id}, {"distance", std::round(s.distance * 10) / 10}});
    return tool_PrintJson({{"observer", page->items[index].id},
                           {"range", range},
                           {"visible_cells", mask.visible},
                           {"seen", list}});
  }
  std::string text;
  // Nothing is sorted here; the lines keep the order of sight_SeenBy. When no item is seen,
  // nothing is printed and the command still succeeds.
  for (const SIGHT_SEEN& s : seen) text += std::to_string(s.id) + "\t" + OneDecimal(s.distance) + "\n";
  std::fputs(text.c_str(), stdout);
  return TOOL_OK;
}
