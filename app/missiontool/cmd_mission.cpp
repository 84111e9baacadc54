// cmd_mission.cpp -- the mission file commands: check a metafile as File Open reads it, convert
// it by reading and writing it back, and export it as a binary mission. None of them needs the
// terrain planes, so the terrain is not loaded.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/missiontool/tool.h"
#include "foundation/asciiparse.h"
#include "foundation/file.h"
#include "foundation/format.h"
#include "foundation/scramble.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "gamedata/sun.h"
#include "gamedata/terrain.h"
#include "mission/mission.h"
#include "missionfiles/export.h"
#include "missionfiles/metaread.h"
#include "missionfiles/metawrite.h"

bool tool_LoadMissionData(const TOOL_ARGS& a, bool sun) {
  if (!tool_MountData(a)) return false;
  if (!text_SetUiTable(table_Load("text.bin")))
    std::fprintf(stderr, "missiontool: no text.bin in the data folder; texts read \"%s\"\n",
                 TEXT_BAD_STRING);
  text_SetTable(TEXT_WPN, table_Load("wpn.bin"));  // names of people; none leaves them empty
  if (!tool_LoadCatalogue()) return false;
  if (!sun) return true;
  REPORT report;
  sun_Load(&report);  // a missing sunsets.def leaves the sun fields of the header zero
  tool_EchoWarnings(report, tool_ParseCaption());
  return true;
}

const char* tool_ParseCaption() { return text_Get("Dialog Message", "ASCII_PARSE"); }

std::string tool_TerrainFault(const MISSION& page) {
  if (page.info.terrain[0] == '\0' || (page.terrain.color && page.terrain.elevation)) return "";
  const std::string name(page.info.terrain, strnlen(page.info.terrain, sizeof page.info.terrain));
  char trn[FILE_PATH_SIZE];
  str_Copy(trn, name);
  path_SetExtension(trn, "trn");
  const std::string what = "the terrain '" + name + "' of the mission cannot be read: ";
  if (!file_Exists(trn)) return what + trn + " is not in the data folder or its archives";
  auto desc = std::make_unique<TERRAIN_DESC>();
  if (!terrain_LoadDesc(name.c_str(), *desc)) return what + trn + " cannot be parsed";
  const bool color = !page.terrain.color;
  const char* image = color ? desc->color_map : desc->elev_map;
  return what + "its " + (color ? "colour" : "elevation") + " image '" + image +
         "' is missing or cannot be read";
}

bool tool_ReadMission(PAGE_REF page, const std::string& path, const std::string& shown_name,
                      METAREAD_TERRAIN terrain, REPORT* report) {
  METAREAD_COUNTS counts{};
  if (mission_ReadText(page, path.c_str(), terrain, report, &counts))
    return tool_ItemsAllThere(shown_name, counts);
  if (report->outcome == METAREAD_CANT_OPEN)
    tool_Fail("cannot read the mission '" + shown_name + "': " + tool_MissionUnreadReason());
  else if (report->outcome == METAREAD_OPEN_BLOCK)
    tool_Fail("the mission '" + shown_name + "' ends inside an open block");
  return false;
}

namespace {

// The start that convert and export share: the data, and IN read into page. TOOL_OK with page set,
// otherwise the status the command ends with.
int ReadToWrite(const TOOL_ARGS& a, bool sun, MISSION_RECORD& page) {
  const std::string in = tool_FindUserFile(a, a.args[0]);
  if (!tool_LoadMissionData(a, sun)) return TOOL_FAILED;
  page = mission_NewRecord();
  if (!page) return tool_Fail("not enough memory for a mission");
  REPORT report;
  bool read = tool_ReadMission(page, in, a.args[0], METAREAD_SKIP_TERRAIN, &report);
  tool_EchoWarnings(report, tool_ParseCaption());
  return read ? TOOL_OK : TOOL_FAILED;
}

}  // namespace

bool tool_ItemsAllThere(const std::string& shown_name, const METAREAD_COUNTS& counts) {
  // the reader leaves the missing items empty, at the origin: no command works on that
  if (counts.items_read >= counts.items_stated) return true;
  tool_Fail("the mission '" + shown_name + "' states " + std::to_string(counts.items_stated) +
            " items but holds " + std::to_string(counts.items_read));
  return false;
}

std::string tool_MissionUnreadReason() {
  const ASCII_DISK_FAULT& why = metaread_DiskFault();
  switch (why.kind) {
    case ASCII_DISK_NOT_A_FILE:
      return why.error == EISDIR ? "it is a folder" : "it is not a regular file";
    case ASCII_DISK_TOO_LARGE:
      return "it holds " + std::to_string(why.size) + " bytes, more than the " +
             std::to_string(METAREAD_MAX_FILE_SIZE) + " a mission can take";
    case ASCII_DISK_NOT_TEXT: return "it holds NUL bytes, so it is not a mission metafile";
    case ASCII_DISK_CANT_OPEN:
    case ASCII_DISK_PARSED: break;
  }
  return std::strerror(why.error ? why.error : EIO);
}

int tool_Check(const TOOL_ARGS& a) {
  const bool json = tool_Has(a, "json");
  const std::vector<std::string>& words = a.args;
  const std::string in = tool_FindUserFile(a, words[0]);
  if (!tool_LoadMissionData(a, false)) return TOOL_FAILED;
  MISSION_RECORD page = mission_NewRecord();
  if (!page) return tool_Fail("not enough memory for a mission");

  // the parser's message is printed as the check's own output, not echoed; the terrain is
  // loaded as File Open loads it, so a terrain that cannot be read fails the check
  REPORT report;
  bool accepted = tool_ReadMission(page, in, words[0], METAREAD_LOAD_TERRAIN, &report);
  const std::string terrain_fault = accepted ? tool_TerrainFault(*page) : "";
  nlohmann::json messages = nlohmann::json::array();
  for (const REPORT_WARNING& w : report.warnings) {
    if (json)
      messages.push_back(
          {{"caption", tool_Utf8(tool_ParseCaption())}, {"text", tool_Utf8(w.text)}});
    else
      std::printf("%s: %s\n", tool_Shown(a, tool_ParseCaption()).c_str(),
                  tool_Printable(w.text).c_str());
  }

  // the integrity check: an item whose type gives catalogue index 0 is unknown
  nlohmann::json unknown = nlohmann::json::array();
  int unknown_count = 0;
  for (int i = 0; i < page->item_count; ++i) {
    const MIS_ITEM& item = page->items[i];
    if (items_IndexById(item.type_id) != 0) continue;
    ++unknown_count;
    if (json)
      unknown.push_back({{"item", i}, {"type", item.type_id}, {"id", item.id}});
    else
      std::printf("item %d: unknown type %d (id %d)\n", i, item.type_id, item.id);
  }
  bool ok = accepted && unknown_count == 0 && terrain_fault.empty();
  if (json) {
    nlohmann::json doc = {{"mission", words[0]},
                          {"accepted", accepted},
                          {"messages", messages},
                          {"unknown_items", unknown}};
    if (!terrain_fault.empty()) doc["terrain"] = tool_Utf8(terrain_fault);
    tool_PrintJson(doc);
  }
  if (!terrain_fault.empty()) tool_Fail(terrain_fault);
  return ok ? TOOL_OK : TOOL_FAILED;
}

int tool_Convert(const TOOL_ARGS& a) {
  MISSION_RECORD page;
  if (int r = ReadToWrite(a, false, page); r != TOOL_OK) return r;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  if (!tool_WriteOutput(a.args[1], metawrite_Format(*page, local)))
    return tool_FailWrite(a.args[1]);
  return TOOL_OK;
}

int tool_Export(const TOOL_ARGS& a) {
  MISSION_RECORD page;
  if (int r = ReadToWrite(a, true, page); r != TOOL_OK) return r;
  // each category warning is echoed to stderr as "CAPTION: TEXT"
  REPORT report;
  export_SortItems(page);
  std::vector<uint8_t> bytes = export_Build(*page, &report);
  tool_EchoWarnings(report, text_Get("Dialog Message", "WARNING"));
  if (!tool_WriteOutput(
          a.args[1], std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
    return tool_FailWrite(a.args[1]);
  return TOOL_OK;
}
