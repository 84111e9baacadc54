// cmd_check.cpp -- the find and lint commands: the items of a mission that match a search, one
// a line, and the mission check's findings, one a line, as text or JSON. lint reads the
// terrain (the under-water test needs it); find does not.
#include <strings.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/missiontool/tool.h"
#include "foundation/charset.h"
#include "foundation/format.h"
#include "gamedata/items.h"
#include "mission/check.h"
#include "mission/find.h"
#include "mission/mission.h"

namespace {

// Turns command-line words into a mission search, or runs the mission check, and prints the
// results. Both commands get their mission from ReadFirst, which loads the game data, the item
// catalogue included, before it reads the file. The search parses its options into a FIND_QUERY
// first, so a bad option ends the command before any loading; a type name has to wait for the
// catalogue. A search without matches is not a failure, while the check's exit status follows from
// what it found.
struct NAMED_NUMBER {
  const char* name;
  int value;
};

constexpr NAMED_NUMBER kKinds[] = {
    {"vehicle", ITEM_KIND_VEHICLE},   {"decoration", ITEM_KIND_DECORATION},
    {"person", ITEM_KIND_PERSON},     {"marker", ITEM_KIND_MARKER},
    {"building", ITEM_KIND_BUILDING}, {"object", ITEM_KIND_OBJECT},
    {"effect", ITEM_KIND_EFFECT},
};
// Several names may share a number: good and blue both give 1, evil and red both give 2.
constexpr NAMED_NUMBER kSides[] = {
    {"neutral", 0}, {"good", 1}, {"blue", 1}, {"evil", 2}, {"red", 2}, {"yellow", 3}, {"violet", 4},
};

// A whole word as a decimal integer.
bool ParseInt(const std::string& word, int* out) {
  const char* end = word.data() + word.size();
  auto [p, ec] = std::from_chars(word.data(), end, *out);
  // The parse must use up the word: "12x" stops at the x, so p != end and it is refused. A number
  // too large for int sets ec.
  return ec == std::errc() && p == end && !word.empty();
}

// A number, or one of the names (any case).
bool ParseNamed(const std::string& word, std::span<const NAMED_NUMBER> names, int* out) {
  // A number is taken as it stands, without a check that some name in the list has that value.
  if (ParseInt(word, out)) return true;
  for (const NAMED_NUMBER& n : names)
    if (strcasecmp(n.name, word.c_str()) == 0) {
      *out = n.value;
      return true;
    }
  return false;
}

// A type id, or a catalogue name (any case).
bool ParseType(const std::string& word, int* out) {
  if (ParseInt(word, out)) return true;
  const ITEM_DEF* def = items_Get(items_FindByName(word.c_str()));
  // The name is compared again, so the entry the lookup returned counts only when its whole name
  // equals the word, apart from case.
  if (!def || strcasecmp(def->name, word.c_str()) != 0) return false;
  *out = def->id;
  return true;
}

// Reads the command's mission (the first word) into page. TOOL_OK, or the status to end with.
int ReadFirst(const TOOL_ARGS& a, METAREAD_TERRAIN terrain, MISSION_RECORD& page) {
  // Resolved against the start folder, so the path still holds after tool_LoadMissionData makes
  // the data folder current.
  const std::string in = tool_FindUserFile(a, a.args[0]);
  if (!tool_LoadMissionData(a, false)) return TOOL_FAILED;
  page = mission_NewRecord();
  if (!page) return tool_Fail("not enough memory for a mission");
  REPORT report;
  const bool read = tool_ReadMission(page, in, a.args[0], terrain, &report);
  // Echoed before the result is looked at, so a mission that is refused still shows the parser's
  // warnings. The caption comes from the text table loaded above.
  tool_EchoWarnings(report, tool_ParseCaption());
  return read ? TOOL_OK : TOOL_FAILED;
}

void Print(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace

int tool_Find(const TOOL_ARGS& a) {
  FIND_QUERY q = find_AnyQuery();
  const bool json = tool_Has(a, "json");
  struct NUMBER_OPTION {
    const char* word;
    int* field;
  };
  // Each entry points into q, so ParseInt stores the value straight into the query.
  const NUMBER_OPTION numbers[] = {{"id", &q.id},
                                   {"group", &q.group_id},
                                   {"layer", &q.layer},
                                   {"waypoint", &q.waypoint_id},
                                   {"areatrig", &q.areatrig}};
  // The type names need the catalogue: the words are kept until it is loaded.
  std::string type_word;
  for (const auto& [w, v] : a.parsed.given) {
    // These two set the output form and the data folder; they do not narrow the search.
    if (w == "json" || w == "data") continue;
    if (w == "hidden") {
      q.hidden_only = 1;
      continue;
    }
    bool ok = false;
    if (w == "text") {
      // The word arrives in the terminal's character set and is converted to Latin-1 for the
      // query.
      find_SetText(q, charset_ToLatin1(a.terminal, v).c_str());
      ok = true;
    } else if (w == "type") {
      type_word = v;
      ok = true;
    } else if (w == "kind") {
      ok = ParseNamed(v, kKinds, &q.kind);
    } else if (w == "side") {
      ok = ParseNamed(v, kSides, &q.team);
    } else {
      // An option that matches no entry leaves ok false and ends in the usage error below.
      for (const NUMBER_OPTION& n : numbers)
        if (w == n.word) ok = ParseInt(v, n.field);
    }
    if (!ok) return tool_Usage(a, "--" + w + " cannot take '" + v + "'");
  }
  MISSION_RECORD page;
  if (int r = ReadFirst(a, METAREAD_SKIP_TERRAIN, page); r != TOOL_OK) return r;
  // Must follow ReadFirst, because ParseType looks names up in the catalogue loaded there.
  if (!type_word.empty() && !ParseType(type_word, &q.type_id))
    return tool_Fail("no item type '" + type_word + "' in the catalogue");

  std::vector<int> matches(MIS_MAX_ITEMS);
  const int n = find_Items(*page, q, matches);
  nlohmann::json list = nlohmann::json::array();
  for (int k = 0; k < n; ++k) {
    // matches holds item indexes, not ids; the index is printed beside the id.
    const MIS_ITEM& it = page->items[matches[k]];
    char name[FIND_NAME_SIZE];
    find_ItemName(it, name, sizeof name);
    if (json) {
      list.push_back({{"index", matches[k]},
                      {"id", it.id},
                      {"type", tool_Utf8(find_TypeName(it))},
                      {"name", tool_Utf8(name)},
                      {"side", it.team},
                      {"x", it.position.x},
                      {"y", it.position.y},
                      {"z", it.position.z}});
    } else {
      Print(tool_Shown(a, fmt_String("%i\t%i\t%s\t%s\t%i\t%i\t%i\t%i",
                                     {matches[k], it.id, find_TypeName(it), name, it.team,
                                      it.position.x, it.position.y, it.position.z})));
    }
  }
  // With no match, JSON output is still a valid empty list, while text output prints nothing.
  return json ? tool_PrintJson(list) : TOOL_OK;
}

int tool_Lint(const TOOL_ARGS& a) {
  const bool json = tool_Has(a, "json"), strict = tool_Has(a, "warnings-as-errors");
  MISSION_RECORD page;
  if (int r = ReadFirst(a, METAREAD_LOAD_TERRAIN, page); r != TOOL_OK) return r;

  CHECK_REPORT report;
  check_Mission(*page, report);
  if (json) {
    nlohmann::json list = nlohmann::json::array();
    for (const CHECK_FINDING& f : report.findings)
      list.push_back({{"severity", check_SeverityName(f.severity)},
                      {"kind", check_KindName(f.kind)},
                      {"where", tool_Utf8(check_Where(*page, f))},
                      {"text", tool_Utf8(check_Sentence(f))}});
    nlohmann::json doc = {{"errors", report.errors},
                          {"warnings", report.warnings},
                          {"dropped", report.dropped},
                          {"findings", list}};
    tool_PrintJson(doc);
  } else {
    for (const CHECK_FINDING& f : report.findings) Print(tool_Shown(a, check_Line(*page, f)));
    // Goes to stderr, so stdout carries findings alone; the JSON form has the number in its
    // "dropped" field.
    if (report.dropped > 0)
      std::fprintf(stderr, "missiontool: %d more findings not shown\n", report.dropped);
  }
  // With 0 errors and 3 warnings, counted is 0 and the command succeeds; under
  // --warnings-as-errors it is 3 and the command fails.
  const int counted = report.errors + (strict ? report.warnings : 0);
  return counted > 0 ? TOOL_FAILED : TOOL_OK;
}
