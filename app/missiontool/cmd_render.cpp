// cmd_render.cpp -- the render command: a mission drawn as the editor's map draws it (terrain,
// grid, reference squares, waypoint lines, items, selection, area triggers), written as a PNG.
//
//   render MISSION OUT.png [--size WxH] [--center X,Y] [--zoom Z]
//          [--view color|depth|first-order] [--by type|side|layer] [--flags HEX]
//          [--sight ID[,ID...]]
//
// The view starts with the values the editor has once its main window is up (zoom 0.001,
// centre 0,0, grid 512 m, every display flag of the window on); each option replaces one of
// them. The image is exactly W x H pixels (1024 x 768 unless --size says otherwise); the centre
// is in world units (1/256 m). --sight draws the line-of-sight overlay of the people and
// vehicles with those ids, exact, as the map draws it once the mouse is released.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/missiontool/tool.h"
#include "foundation/savefile.h"
#include "foundation/scramble.h"
#include "foundation/texttable.h"
#include "gamedata/image.h"
#include "gamedata/items.h"
#include "gamedata/model.h"
#include "mapview/render.h"
#include "mapview/sightview.h"
#include "mapview/view.h"
#include "mission/mission.h"
#include "mission/sight.h"
#include "missionfiles/metaread.h"

namespace {

constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;

bool ParseInt(const std::string& s, long long lo, long long hi, long long* out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno || *end || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// "A<sep>B" as two integers.
bool ParsePair(const std::string& s, char sep, long long lo, long long hi, long long* a,
               long long* b) {
  size_t k = s.find(sep);
  if (k == std::string::npos) return false;
  return ParseInt(s.substr(0, k), lo, hi, a) && ParseInt(s.substr(k + 1), lo, hi, b);
}

struct RENDER_OPTIONS {
  std::string mission, out;
  int width = kDefaultWidth, height = kDefaultHeight;
  MAP_VIEW view = view_StartupValues();
  std::vector<std::string> sight;  // ids of --sight
};

// Fills o from the command's operands and options; returns "" or the reason they are wrong.
std::string ParseOptions(const TOOL_ARGS& args, RENDER_OPTIONS* o) {
  for (const auto& [w, val] : args.parsed.given) {
    long long a = 0, b = 0;
    if (w == "size") {
      if (!ParsePair(val, 'x', 1, MAP_IMAGE_MAX_SIDE, &a, &b))
        return "--size wants WxH, each 1 ... " + std::to_string(MAP_IMAGE_MAX_SIDE);
      o->width = static_cast<int>(a);
      o->height = static_cast<int>(b);
    } else if (w == "center") {
      if (!ParsePair(val, ',', INT32_MIN, INT32_MAX, &a, &b))
        return "--center wants X,Y in world units";
      o->view.center_x = static_cast<int32_t>(a);
      o->view.center_y = static_cast<int32_t>(b);
    } else if (w == "zoom") {
      char* end = nullptr;
      float z = std::strtof(val.c_str(), &end);
      if (val.empty() || *end || !(z >= VIEW_ZOOM_MIN) || !(z <= VIEW_ZOOM_MAX))
        return "--zoom wants pixels per world unit, 0.0001 ... 1000";
      o->view.zoom = z;
    } else if (w == "view") {
      if (val == "color")
        o->view.terrain_view = VIEW_TERRAIN_COLOR;
      else if (val == "depth")
        o->view.terrain_view = VIEW_TERRAIN_DEPTH;
      else if (val == "first-order")
        o->view.terrain_view = VIEW_TERRAIN_FIRST_ORDER;
      else
        return "--view wants color, depth or first-order";
    } else if (w == "by") {
      if (val == "type")
        o->view.view_by = VIEW_BY_TYPE;
      else if (val == "side")
        o->view.view_by = VIEW_BY_SIDE;
      else if (val == "layer")
        o->view.view_by = VIEW_BY_LAYER;
      else
        return "--by wants type, side or layer";
    } else if (w == "flags") {
      std::string hex = val.rfind("0x", 0) == 0 || val.rfind("0X", 0) == 0 ? val.substr(2) : val;
      char* end = nullptr;
      errno = 0;
      unsigned long f = std::strtoul(hex.c_str(), &end, 16);
      if (hex.empty() || *end || errno || f > 0xFFFFFFFFul) return "--flags wants a hex number";
      o->view.flags = static_cast<uint32_t>(f);
    } else if (w == "sight") {
      size_t from = 0;
      while (from <= val.size()) {
        const size_t comma = std::min(val.find(',', from), val.size());
        o->sight.push_back(val.substr(from, comma - from));
        from = comma + 1;
      }
      if (o->sight.size() > SIGHT_MAX_OBSERVERS)
        return "--sight takes at most " + std::to_string(SIGHT_MAX_OBSERVERS) + " ids";
    }
  }
  o->mission = args.args[0];
  o->out = args.args[1];
  return "";
}

// Saves the image as an 8-bit RGB PNG to the file named on the command line.
bool WritePng(const MAP_IMAGE& img, const std::string& path, std::string* why) {
  std::vector<uint8_t> png;
  if (!image_EncodePng(img.pixels, img.width, img.height, png, why)) return false;
  if (!tool_WriteOutput(path, std::string_view(reinterpret_cast<const char*>(png.data()),
                                               png.size()))) {
    *why = save_ErrorText(save_LastError());
    return false;
  }
  return true;
}

}  // namespace

int tool_Render(const TOOL_ARGS& a) {
  RENDER_OPTIONS o;
  std::string bad = ParseOptions(a, &o);
  if (!bad.empty()) return tool_Usage(a, bad);

  const std::string mission_path = tool_FindUserFile(a, o.mission);
  if (!tool_MountData(a)) return TOOL_FAILED;
  // The texts the reader and the defaults use; a missing table leaves "Bad Texttool String".
  text_SetUiTable(table_Load("text.bin"));
  model_Reset();
  if (!tool_LoadCatalogue()) return TOOL_FAILED;

  MISSION_RECORD page = mission_NewRecord();
  if (!page) return tool_Fail("not enough memory for a mission");
  REPORT report;
  METAREAD_COUNTS counts{};
  bool read =
      mission_ReadText(page, mission_path.c_str(), METAREAD_LOAD_TERRAIN, &report, &counts);
  tool_EchoWarnings(report, text_Get("Dialog Message", "ASCII_PARSE"));  // the parser's line
  if (!read) {
    if (report.outcome == METAREAD_CANT_OPEN)
      return tool_Fail("cannot read the mission '" + o.mission +
                       "': " + tool_MissionUnreadReason());
    return tool_Fail("cannot read the mission '" + o.mission + "'");
  }
  if (!tool_ItemsAllThere(o.mission, counts)) return TOOL_FAILED;
  // the map of a terrain that is not there would be drawn as empty ground
  if (std::string fault = tool_TerrainFault(*page); !fault.empty()) return tool_Fail(fault);
  std::vector<int> defs;
  defs.reserve(page->item_count);
  for (int i = 0; i < page->item_count; ++i) defs.push_back(page->items[i].def_index);
  model_LoadMissing(defs);

  map_Sight() = MAP_SIGHT{};
  if (!o.sight.empty()) {
    if (!tool_SightTerrain(*page, o.mission)) return TOOL_FAILED;
    SIGHT_TERRAIN terrain;
    sight_PrepareTerrain(mission_ElevationPlane(*page), terrain);
    for (const std::string& id : o.sight) {
      int index = -1;
      std::string why;
      if (const int status = tool_SightLookup(*page, id, &index, &why); status != TOOL_OK)
        return status == TOOL_USAGE ? tool_Usage(a, "--sight wants item ids, not '" + id + "'")
                                    : tool_Fail(why);
      map_Sight().observers.push_back(map_SightObserver(terrain, *page, index, 1));
    }
  }

  view_Init();
  view_State() = o.view;
  MAP_IMAGE img;
  if (!map_InitImage(img, o.width, o.height)) return tool_Fail("cannot make the image");
  map_Draw(*page, img);

  std::string why;
  if (!WritePng(img, o.out, &why)) return tool_Fail("cannot write '" + o.out + "': " + why);
  return TOOL_OK;
}
