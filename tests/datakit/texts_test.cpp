// The sample text tables: every section and key the program looks up has a text, and every
// text used as a format carries exactly the conversions its callers pass (all other texts have
// none), so no screen shows "Bad Texttool String" and no format meets a wrong argument.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/texttable.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Skips the test when the build makes no sample data (MD_SAMPLE_DATA off).
#define SKIP_WITHOUT_SAMPLE_DATA()                     \
  if (!fs::exists(test::SampleDataDir() / "text.bin")) \
  GTEST_SKIP() << "no sample data (MD_SAMPLE_DATA off)"

TEXT_TABLE_PTR Load(const char* name) {
  return table_FromBytes(test::ReadFile(test::SampleDataDir() / name));
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The conversions of a format, as their letters ("is" for "%i ... %s"); "%%" is no conversion.
std::string Conversions(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 1 < text.size() && text[i + 1] == '%') {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < text.size() && std::strchr("-+ #0123456789.lh", text[j])) ++j;
    if (j < text.size()) out += text[j] == 'd' ? 'i' : text[j];
    i = j;
  }
  return out;
}

struct FORMAT_KEY {
  const char* section;
  const char* key;
  const char* conversions;  // i: integer, s: string, f: double
};

// Every text the program uses as a format, with what its callers pass.
constexpr FORMAT_KEY kFormats[] = {
    {"Dialog Message", "BAD_LINE_NUMBER", "is"},
    {"Dialog Message", "LOADING...", "s"},
    {"Dialog Message", "TOO_MANY_DECOR", "ii"},
    {"Dialog Message", "TOO_MANY_MARKERS", "ii"},
    {"Dialog Message", "TOO_MANY_ORGANICS", "ii"},
    {"Dialog Message", "TOO_MANY_ITEMS", "ii"},
    {"Dialog Message", "QZMED_TITLE_PLUS_FNAME", "sss"},
    {"Dialog Message", "QZMED_TITLE", "ss"},
    {"Dialog Message", "ERROR_SAVEFAILED", "s"},
    {"Dialog Message", "ERROR_SAVE_REASON", "s"},
    {"Dialog Message", "ERROR_NOT_A_MISSION", "s"},
    {"Dialog Message", "ERROR_MISSION_CUT_SHORT", "sii"},
    {"Dialog Message", "BAD_LINE_FILE", "s"},
    {"Dialog Message", "CHARMAP_SAVED", "s"},
    {"Dialog Message", "ERROR_NO_CHARMAP_NAME", "s"},
    {"Dialog Message", "RECENT_MISSING", "s"},
    {"Dialog Message", "ERROR_TERRAIN_MISSING", "s"},
    {"Dialog Message", "LAYERNAME", "i"},
    {"Dialog Message", "TOO_MANY_WAYPOINTS", "i"},
    {"Dialog Message", "TOO_MANY_AREA_TRIGGERS", "i"},
    {"Dialog Message", "SIZE", "i"},
    {"Dialog Message", "UNKNOWN_ITEMS", "i"},
    {"Dialog Message", "ABOUT_VERSION", "s"},
    {"Menu Text", "EDIT_UNDO", "s"},
    {"Menu Text", "EDIT_REDO", "s"},
    {"Menu Text", "UNDO_MOVE", "i"},
    {"Menu Text", "UNDO_NUDGE", "i"},
    {"Menu Text", "UNDO_ROTATE", "i"},
    {"Menu Text", "UNDO_DELETE", "i"},
    {"Menu Text", "UNDO_CUT", "i"},
    {"Menu Text", "UNDO_PASTE", "i"},
    {"Menu Text", "UNDO_NUMERIC_COPY", "i"},
    {"File I/O", "GROUP_LIST_HEADER", "siiiii"},
    {"File I/O", "AREATRIGGER_LIST_HEADER", "siiiii"},
    {"File I/O", "WAYPOINT_LIST_HEADER", "siiiii"},
    {"Write Event", "EVENT_HEADER", "isiiiii"},
    {"Write Event", "EVENT_LIST_HEADER", "siiiii"},
    {"Write Event", "EVENT_NUMBER", "is"},
    {"Write Event", "RESET_AFTER", "i"},
    {"Write Event", "DELAY_EVENT", "i"},
    {"Triggers", "CAMP_VAR_NUM", "i"},
    {"Triggers", "EVENT_NUM", "i"},
    {"Triggers", "GROUP_SEES_GROUP", "ii"},
    {"Triggers", "GROUP_NOT_SEES_GROUP", "ii"},
    {"Triggers", "GROUP_HAS_TARGETED_GROUP", "ii"},
    {"Triggers", "GROUP_HAS_NOT_TARGETED_GROUP", "ii"},
    {"Triggers", "GROUP_AT_RED_ALERT", "i"},
    {"Triggers", "GROUP_NOT_AT_RED_ALERT", "i"},
    {"Triggers", "GROUP_DESTROYED", "i"},
    {"Triggers", "GROUP_NOT_DESTROYED", "i"},
    {"Triggers", "GROUP_ALIVE", "i"},
    {"Triggers", "GROUP_NOT_ALIVE", "i"},
    {"Triggers", "GROUP_HAS_LOST_MORE_UNITS", "ii"},
    {"Triggers", "GROUP_HAS_NOT_LOST_MORE_UNITS", "ii"},
    {"Triggers", "GROUP_AT_WAYPOINT", "iii"},
    {"Triggers", "GROUP_NOT_AT_WAYPOINT", "iii"},
    {"Triggers", "GROUP_FINISH_WP_LIST", "i"},
    {"Triggers", "GROUP_NOT_FINISH_WP_LIST", "i"},
    {"Triggers", "GROUP_INTACT", "i"},
    {"Triggers", "GROUP_NOT_INTACT", "i"},
    {"Triggers", "GROUP_IS_WITHIN_AREA", "ii"},
    {"Triggers", "GROUP_IS_NOT_WITHIN_AREA", "ii"},
    {"Triggers", "GROUP_HOLDING_GROUP", "ii"},
    {"Triggers", "GROUP_NOT_HOLDING_GROUP", "ii"},
    {"Triggers", "GROUP_HAS_MORE_UNITS", "ii"},
    {"Triggers", "GROUP_LESS_THAN", "ii"},
    {"Triggers", "GROUP_HAS_SHOT_GROUP", "ii"},
    {"Triggers", "GROUP_HAS_NOT_SHOT_GROUP", "ii"},
    {"Triggers", "GROUP_AT_YELLOW_ALERT", "i"},
    {"Triggers", "GROUP_NOT_AT_YELLOW_ALERT", "i"},
    {"Triggers", "EVENT_TRIGGERED", "i"},
    {"Triggers", "EVENT_NOT_TRIGGERED", "i"},
    {"Triggers", "CAMPAIGN_VARIABLE_SET", "i"},
    {"Triggers", "CAMPAIGN_VARIABLE_NOT_SET", "i"},
    {"Triggers", "GROUP_REDIRECT_TO", "ii"},
    {"Triggers", "ELIMINATE_GROUP", "i"},
    {"Triggers", "CHANGE_GROUP", "is"},
    {"Triggers", "VAPORIZE_GROUP_NUM", "i"},
    {"Triggers", "SET_CAMPAIGN_VARIABLE_NUM", "ii"},
    {"Triggers", "TEXT_MESSAGE", "i"},
    {"Triggers", "PLAY_WAV_FILE_LIST", "i"},
    {"Triggers", "SET_GROUP_TO_SPEED", "ii"},
    {"Triggers", "CHANGE_ALL_RED_IN_AREA", "is"},
    {"Triggers", "CHANGE_ALL_BLUE_IN_AREA", "is"},
    {"Triggers", "SUB_GOAL_NUM_WON", "i"},
    {"Triggers", "SUB_GOAL_NUM_LOST", "i"},
    {"Triggers", "CHANGE_TEAM_STRING", "i"},
    {"Triggers", "CHANGE_GROUP_STRING", "ii"},
    {"Triggers", "GROUP_TELEPORT_STRING", "ii"},
    {"Triggers", "WEAPONS_TO", "s"},
    {"Triggers", "TO_FOV_DEGREES", "i"},
    {"Triggers", "ACCURACY_TO", "i"},
    {"Triggers", "PERCEPTION_TO", "i"},
    {"Triggers", "MOVE_TIMER_TO", "i"},
    {"Triggers", "CROUCH_TIMER_TO", "i"},
    {"Triggers", "ATTENTION_SPAN_TO", "i"},
    {"Triggers", "OBLIQUENESS_TO", "i"},
    {"Items", "SSN", "i"},
    {"Med Selection", "SELECTED_NUM", "i"},
    {"Med Selection", "ITEM_NUM", "i"},
    {"Med Selection", "ITEM_NAME", "s"},
    {"Med Selection", "SSN#", "i"},
    {"Med Selection", "ITEM_TYPE", "i"},
    {"Med Selection", "HEADING", "i"},
    {"Med Selection", "ITEM_WAYPOINT", "ii"},
    {"Med Selection", "ITEM_X_POS", "ii"},
    {"Med Selection", "ITEM_Y_POS", "ii"},
    {"Med Selection", "ITEM_Z_POS", "ii"},
    {"Med Selection", "LAYER_NUM", "i"},
    {"Center Info", "QZ_CENTER_POS", "ff"},
    {"Med Window Text", "QZ_GRID_SIZE_CM", "f"},
    {"Med Window Text", "QZ_GRID_SIZE_M", "i"},
    {"Mission Check", "SUMMARY", "ii"},
    {"Find", "COUNT", "i"},
    {"Find", "COUNT_SHOWN", "ii"},
    {"Mission Check", "UNKNOWN_TYPE", "i"},
    {"Mission Check", "DUPLICATE_ID", "ii"},
    {"Mission Check", "BAD_ID", "i"},
    {"Mission Check", "ITEM_LIST_RANGE", "i"},
    {"Mission Check", "ITEM_LIST_EMPTY", "i"},
    {"Mission Check", "MARKER_NO_LIST", "i"},
    {"Mission Check", "ITEM_GROUP_RANGE", "i"},
    {"Mission Check", "MARKER_AREATRIG_RANGE", "i"},
    {"Mission Check", "OUTSIDE_TERRAIN", "ii"},
    {"Mission Check", "UNDER_WATER", "i"},
    {"Mission Check", "BAD_SIDE", "i"},
    {"Mission Check", "BAD_FOV", "i"},
    {"Mission Check", "BAD_ACCURACY", "i"},
    {"Mission Check", "BAD_PERCEPTION", "i"},
    {"Mission Check", "BAD_PERFECTIONIST", "i"},
    {"Mission Check", "BAD_BLINK", "i"},
    {"Mission Check", "BAD_LAYER", "i"},
    {"Mission Check", "BAD_MAP_SYMBOL", "i"},
    {"Mission Check", "PLAYER_RANGE", "ii"},
    {"Mission Check", "LONE_WAYPOINT", ""},
    {"Mission Check", "SAME_WAYPOINT", "iii"},
    {"Mission Check", "LIST_FULL", "i"},
    {"Mission Check", "AREA_NO_MARKERS", ""},
    {"Mission Check", "AREA_ONE_MARKER", ""},
    {"Mission Check", "AREA_FLAT", "ii"},
    {"Mission Check", "COMMANDER", "i"},
    {"Mission Check", "EVENT_GROUP", "sii"},
    {"Mission Check", "EVENT_EVENT", "sii"},
    {"Mission Check", "EVENT_LIST", "sii"},
    {"Mission Check", "EVENT_WAYPOINT", "siiii"},
    {"Mission Check", "EVENT_AREATRIG", "sii"},
    {"Mission Check", "EVENT_WAVLIST", "sii"},
    {"Mission Check", "TRIGGER_COUNT", "i"},
    {"Mission Check", "ACTION_COUNT", "i"},
    {"Mission Check", "ITEMS_FULL", "i"},
    {"Mission Check", "EVENTS_FULL", "i"},
    {"Mission Check", "BAD_FOG", "i"},
    {"Mission Check", "BAD_WIND", "i"},
    {"Mission Check", "LONG_NAME", "ii"},
    {"Mission Check", "LONG_DESIGNER", "ii"},
    {"Mission Check", "LONG_WAV", "iii"},
    {"Mission Check", "WEAPON_PRIMARY", "ii"},
    {"Mission Check", "WEAPON_SECONDARY", "ii"},
    {"Mission Check", "WEAPON_SIDEARM", "ii"},
    {"Mission Check", "WEAPON_EXPLOSIVES", "ii"},
    {"Mission Check", "WEAPON_AUXILIARY", "ii"},
};

TEST(Texts, FormatsCarryTheConversionsTheirCallersPass) {
  SKIP_WITHOUT_SAMPLE_DATA();
  TEXT_TABLE_PTR ui = Load("text.bin");
  ASSERT_NE(ui, nullptr);
  std::set<std::string> formats;
  for (const FORMAT_KEY& f : kFormats) {
    const TEXT_ENTRY* e = table_Find(ui.get(), f.section, f.key);
    ASSERT_NE(e, nullptr) << f.section << " / " << f.key;
    EXPECT_EQ(Conversions(e->text), f.conversions)
        << f.section << " / " << f.key << ": " << e->text;
    formats.insert(Upper(std::string(f.section) + "/" + f.key));
  }
  // every other text is shown as it is, or used as a format without arguments
  for (const TEXT_SECTION& s : ui->sections)
    for (size_t k = 0; k < s.keys.size(); ++k) {
      if (formats.count(Upper(std::string(s.name) + "/" + s.keys[k]))) continue;
      const char* text = table_Entry(ui.get(), static_cast<int>(s.first_entry + k))->text;
      EXPECT_EQ(Conversions(text), "") << s.name << " / " << s.keys[k] << ": " << text;
    }
}

TEST(Texts, NoTextIsEmptyAndNoKeyIsThereTwice) {
  SKIP_WITHOUT_SAMPLE_DATA();
  for (const char* name : {"text.bin", "wpn.bin", "items.bin"}) {
    TEXT_TABLE_PTR t = Load(name);
    ASSERT_NE(t, nullptr) << name;
    EXPECT_GT(t->entries.size(), 0u);
    for (const TEXT_ENTRY& e : t->entries) EXPECT_NE(e.text[0], 0) << name;
    std::set<std::string> sections;
    for (const TEXT_SECTION& s : t->sections) {
      EXPECT_TRUE(sections.insert(Upper(s.name)).second) << name << ": section " << s.name;
      std::set<std::string> keys;
      for (const char* k : s.keys) EXPECT_TRUE(keys.insert(Upper(k)).second) << s.name << "/" << k;
    }
  }
}

// The (section, key) lookups of the program's sources: every pair of string literals
// "Section", "KEY" whose first names a section of the table, and, in files that look keys up
// in a section given once (a section constant, or a literal section with a key from a table),
// every upper-case literal of the file that is not a template or menu name.
struct LOOKUPS {
  std::vector<std::pair<std::string, std::string>> pairs;  // section, key; with the file
  std::vector<std::pair<std::string, std::string>> loose;  // key, file
};

// The string literals of a source file with their positions; comments are skipped.
struct LITERAL {
  std::string text;
  size_t begin, end;  // the opening quote and one past the closing quote
};

std::vector<LITERAL> Literals(const std::string& src) {
  std::vector<LITERAL> out;
  for (size_t i = 0; i < src.size(); ++i) {
    if (src.compare(i, 2, "//") == 0) {
      i = src.find('\n', i);
      if (i == std::string::npos) break;
    } else if (src.compare(i, 2, "/*") == 0) {
      i = src.find("*/", i);
      if (i == std::string::npos) break;
      ++i;
    } else if (src[i] == '\'') {
      while (++i < src.size() && src[i] != '\'') i += src[i] == '\\';
    } else if (src[i] == '"') {
      LITERAL l{{}, i, 0};
      while (++i < src.size() && src[i] != '"') {
        if (src[i] == '\\') ++i;
        l.text += src[i];
      }
      l.end = i + 1;
      out.push_back(l);
    }
  }
  return out;
}

std::string_view Between(const std::string& src, size_t a, size_t b) {
  return std::string_view(src).substr(a, b - a);
}

bool OnlyComma(std::string_view s) {
  int commas = 0;
  for (char c : s) {
    if (c == ',')
      ++commas;
    else if (!std::isspace(static_cast<unsigned char>(c)))
      return false;
  }
  return commas == 1;
}

bool IsKeyLike(const std::string& s) {
  if (s.size() < 2 || !std::isupper(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s)
    if (!std::isupper(static_cast<unsigned char>(c)) &&
        !std::isdigit(static_cast<unsigned char>(c)) && !std::strchr("_#?.+-", c))
      return false;
  return true;
}

// True for a literal that is an argument of a call that takes no text key (an environment
// variable, a file name, a comparison).
bool NotAText(const std::string& src, size_t literal_begin) {
  size_t i = literal_begin;
  while (i > 0 && std::isspace(static_cast<unsigned char>(src[i - 1]))) --i;
  if (i == 0 || src[i - 1] != '(') return false;
  size_t j = i - 1;
  while (j > 0 && (std::isalnum(static_cast<unsigned char>(src[j - 1])) || src[j - 1] == '_')) --j;
  const std::string call = src.substr(j, i - 1 - j);
  for (const char* f : {"getenv", "fopen", "strcmp", "strstr", "printf", "fprintf", "puts"})
    if (call == f) return true;
  return false;
}

LOOKUPS CollectLookups(const std::set<std::string>& sections) {
  LOOKUPS out;
  std::set<std::string> templates;
  for (const char* folder : {"resources/dialogs", "resources/menus"}) {
    const fs::path dir = test::SourceDir() / folder;
    if (!fs::exists(dir)) continue;
    for (const auto& e : fs::directory_iterator(dir))
      templates.insert(Upper(e.path().stem().string()));
  }
  for (const char* folder : {"foundation", "gamedata", "mission", "missionfiles", "mapview",
                             "editors", "shell", "app"}) {
    const fs::path dir = test::SourceDir() / folder;
    if (!fs::exists(dir)) continue;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      if (e.path().extension() != ".cpp") continue;
      const std::string src = test::ReadText(e.path());
      const std::string file = fs::relative(e.path(), test::SourceDir()).string();
      const std::vector<LITERAL> lits = Literals(src);
      bool section_once = false;
      for (size_t i = 0; i < lits.size(); ++i) {
        if (!sections.count(Upper(lits[i].text))) continue;
        // "Section", "KEY"
        if (i + 1 < lits.size() && OnlyComma(Between(src, lits[i].end, lits[i + 1].begin))) {
          out.pairs.push_back({lits[i].text, lits[i + 1].text + "@" + file});
          continue;
        }
        // "Section", key_from_a_table)  or  kSomeSection = "Section"
        const size_t close = src.find_first_of(";)\n", lits[i].end);
        const std::string_view after = Between(src, lits[i].end, close);
        const size_t line = src.rfind('\n', lits[i].begin);
        const std::string_view before =
            Between(src, line == std::string::npos ? 0 : line, lits[i].begin);
        if ((!after.empty() && after.front() == ',' && after.find('"') == std::string_view::npos &&
             close != std::string::npos && src[close] == ')') ||
            (before.find("Section") != std::string_view::npos &&
             before.find('=') != std::string_view::npos))
          section_once = true;
      }
      if (!section_once) continue;
      for (const LITERAL& l : lits) {
        if (!IsKeyLike(l.text) || templates.count(l.text) || sections.count(Upper(l.text)))
          continue;
        if (NotAText(src, l.begin)) continue;
        out.loose.push_back({l.text, file});
      }
    }
  }
  return out;
}

TEST(Texts, EveryKeyTheProgramLooksUpHasAText) {
  SKIP_WITHOUT_SAMPLE_DATA();
  TEXT_TABLE_PTR ui = Load("text.bin"), wpn = Load("wpn.bin"), items = Load("items.bin");
  ASSERT_NE(ui, nullptr);
  std::set<std::string> sections;
  for (const TEXT_TABLE* t : {ui.get(), wpn.get(), items.get()})
    for (const TEXT_SECTION& s : t->sections) sections.insert(Upper(s.name));
  const LOOKUPS found = CollectLookups(sections);
  EXPECT_GT(found.pairs.size(), 20u) << "the scan finds the program's lookups";
  for (const auto& [section, key_at] : found.pairs) {
    std::string key = key_at.substr(0, key_at.find('@'));
    if (key.find('%') != std::string::npos) {  // a numbered key such as "STRWINCOND%0.3i"
      char first[64];
      std::snprintf(first, sizeof first, key.c_str(), 0);
      key = first;
    }
    const TEXT_TABLE* t = table_Find(ui.get(), section.c_str(), key.c_str())      ? ui.get()
                          : table_Find(wpn.get(), section.c_str(), key.c_str())   ? wpn.get()
                          : table_Find(items.get(), section.c_str(), key.c_str()) ? items.get()
                                                                                  : nullptr;
    EXPECT_NE(t, nullptr) << "no text for " << section << " / " << key_at;
  }
  // keys looked up through a section given once: each is a key of some section
  std::set<std::string> keys;
  for (const TEXT_TABLE* t : {ui.get(), wpn.get(), items.get()})
    for (const TEXT_SECTION& s : t->sections)
      for (const char* k : s.keys) keys.insert(Upper(k));
  for (const auto& [key, file] : found.loose)
    EXPECT_TRUE(keys.count(Upper(key))) << "no text for key " << key << " used in " << file;
}

// Sections and keys the program names in its messages, captions, menus and panes.
TEST(Texts, TheSectionsOfTheProgramAreComplete) {
  SKIP_WITHOUT_SAMPLE_DATA();
  TEXT_TABLE_PTR ui = Load("text.bin");
  ASSERT_NE(ui, nullptr);
  const std::map<std::string, std::vector<const char*>> expected = {
      {"Dialog Message",
       {"OK",
        "CANCEL",
        "ERROR",
        "WARNING",
        "EXIT",
        "STATUS",
        "STATUSDIALOG",
        "ASCII_PARSE",
        "CANT_LOAD_ITEMS_DEF",
        "CANT_CREATE_DIB",
        "LOADINGMODELS",
        "SAVE_PAGE_1?",
        "SAVE_PAGE_2?",
        "SAVE_CHARACTER_MAP?",
        "ERROR_NAMETOOLONG",
        "ARTIST",
        "ITEMATTRIB",
        "GENERAL_INFORMATION",
        "EVENTS",
        "WAYPOINTS",
        "GROUPS",
        "AREA_TRIGGERS",
        "LAYER_NAMES",
        "VISIBLE_LAYERS",
        "INSERT_ITEM",
        "GET_CENTER",
        "BRIEFING",
        "ABOUT_QZMED",
        "DELETE_EVENT_?",
        "DELETE_TRIGGER_?",
        "DELETE_ACTION_?",
        "Color"}},
      {"Players", {"BLUEPLAYERS", "REDPLAYERS"}},
      {"Tool Modes", {"INSERT_MODE", "PAINT_MODE"}},
      {"Trigger Logic", {"AND", "OR", "XOR"}},
      {"Teams", {"NEUTRALTEAM", "GOODTEAM", "EVILTEAM", "YELLOWTEAM", "VIOLETTEAM"}},
      {"Weather", {"NICE_DAY", "RAIN", "SNOW"}},
      {"Med Resources", {"NONE"}},
      {"Colors",
       {"ORANGE", "BLACK",  "YELLOW", "RED",     "GREEN",    "BLUE",      "GRAY",       "LTGRAY",
        "PURPLE", "CYAN",   "BROWN",  "AQUA",    "INDIGO",   "TAN",       "TEAL",       "DARKRED",
        "WHITE",  "VIOLET", "PINK",   "MAGENTA", "DARKBLUE", "DARKGREEN", "DARKYELLOW", "ALPHA"}},
      {"Menu Text",
       {"FILE",
        "EDIT",
        "PAGE",
        "INFO",
        "FILE_CLEAR",
        "FILE_OPEN",
        "FILE_SAVE",
        "FILE_EXPORT",
        "FILE_EXIT",
        "EDIT_CUT",
        "EDIT_COPY",
        "EDIT_PASTE",
        "EDIT_DELETE",
        "EDIT_INSERTMODE",
        "EDIT_BRIEFING",
        "EDIT_GENERALINFO",
        "EDIT_GROUPS",
        "EDIT_AREATRIGGERS",
        "EDIT_WAYPOINTS",
        "EDIT_EVENTS",
        "EDIT_LAYERNAMES",
        "PAGE_1",
        "PAGE_2",
        "INFO_ABOUTQZMED",
        "MOUSE_UNHIDEALL",
        "MOUSE_VIEWBYLAYER",
        "MOUSE_VIEWBYTYPE",
        "MOUSE_VIEWBYSIDE",
        "MOUSE_EXITPROGRAM",
        "EDIT_ITEM_ATTRIBUTES",
        "MOUSE_MOVE",
        "GROUP_ROTATE",
        "MOUSE_HIDESELECTED",
        "MOUSE_HIDEUNSELECTED",
        "MOUSE_SELECTTYPE"}},
      {"Med Window Text",
       {"COLOR_MAP_BUTTON",
        "DEPTH_MAP_BUTTON",
        "FIRST_ORDER_MAP_BUTTON",
        "PAGE_1_BUTTON",
        "PAGE_2_BUTTON",
        "LAYER_BUTTON",
        "UNSELECT_ALL_BUTTON",
        "GRID",
        "VIEW",
        "SNAP_TO_GRID",
        "GRID-",
        "GRID+",
        "DEFAULT_GRID_SIZE",
        "SHOW",
        "VEHICLES",
        "PEOPLE",
        "BUILDINGS",
        "OBJECTS",
        "DECORATIONS",
        "MARKERS",
        "FOV_CONES",
        "AREA_TRIGGERS",
        "WATER",
        "TEAM_BLUE",
        "TEAM_RED",
        "TEAM_GREEN",
        "TEAM_YELLOW",
        "TEAM_VIOLET",
        "ABSOLUTE_HEIGHT",
        "CHAR_STRIP"}},
      {"Med Selection", {"NO_ITEMS", "LAYER", "GROUP_COLON", "GROUP_NONE"}},
      {"Item Type",
       {"TYPE_VECHILE", "TYPE_DECORATION", "TYPE_PERSON", "TYPE_MARKER", "TYPE_BUILDING",
        "TYPE_OBJECT"}},
      {"Map Symbols",
       {"CIRCLE", "FILLEDCIRCLE", "DIAMOND", "CROSS", "PERSON", "BOX", "CIRCLEX", "TRIANGLE"}},
      {"CHARACTERS",
       {"NONE", "SFOD_VANTAR", "GREEN_BERET", "SEAL_6", "CIA", "SAS", "SASR", "JTF_2", "RANGER",
        "MARINE", "CSAR"}},
      {"File I/O",
       {"DEF_EXT", "QZ_IN_FILTER_DES", "QZ_IN_FILTER_EXT", "QZ_OUT_FILTER_DES", "QZ_OUT_FILTER_EXT",
        "TEXT_FILE_FILTER_DES", "TEXT_FILE_FILTER_EXT"}},
      {"Write Event", {"PRE_MISSION_EVENT", "POST_MISSION_EVENT", "TRIGGERS", "ACTIONS"}},
      {"Triggers",
       {"NULL", "RESERVED", "RESERVED2", "NEW_EVENT", "NEW_TRIGGER", "NEW_ACTION", "GROUP-NULL",
        "BLUE_WIN", "RED_WIN", "GREEN_WIN", "COLON_NULL"}},
  };
  for (const auto& [section, keys] : expected)
    for (const char* key : keys) {
      const TEXT_ENTRY* e = table_Find(ui.get(), section.c_str(), key);
      EXPECT_TRUE(e && e->text[0]) << section << " / " << key;
    }
}

}  // namespace
