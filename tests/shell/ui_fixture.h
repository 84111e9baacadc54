// ui_fixture.h -- what the window tests share: a small UI text table with the texts the shell,
// the panes and the dialogs look up, a small item catalogue, the resources loaded into the
// headless backend, and fresh pages.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "foundation/format.h"
#include "foundation/scramble.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "mapview/render.h"
#include "mapview/view.h"
#include "mission/itemedit.h"
#include "mission/mission.h"
#include "platform/headless/headless.h"
#include "tests/support/test_support.h"

namespace fixture {

// Every text is "<KEY>" unless given here, so tests can tell which key was used.
inline std::vector<TEXT_SOURCE_SECTION> Sections() {
  auto keys = [](std::initializer_list<std::pair<const char*, const char*>> list) {
    std::vector<TEXT_SOURCE_KEY> out;
    for (auto& [k, t] : list) out.push_back({k, t, 0});
    return out;
  };
  return {
      {"Dialog Message", keys({{"SAVE_PAGE_1?", "Save page 1?"},
                               {"SAVE_PAGE_2?", "Save page 2?"},
                               {"SAVE_CHARACTER_MAP?", "Save the character map?"},
                               {"EXIT", "Exit"},
                               {"ERROR", "Error"},
                               {"ERROR_NAMETOOLONG", "Name too long"},
                               {"ERROR_MISSION_CUT_SHORT",
                                "The mission %s ends inside an open block: it may be cut short. "
                                "What was read is shown: %i of the %i items it states."},
                               {"ERROR_NOT_A_MISSION", "The file %s is not a mission metafile."},
                               {"ERROR_TERRAIN_MISSING",
                                "The terrain %s was not found. The map shows no terrain; choose "
                                "another one in the general information."},
                               {"QZMED_TITLE", "%s Mission Editor %s"},
                               {"QZMED_TITLE_PLUS_FNAME", "%s Mission Editor %s - %s"},
                               {"ARTIST", "Sample"},
                               {"GET_CENTER", "Centre"},
                               {"X_COORD", "X"},
                               {"Y_COORD", "Y"},
                               {"OK", "OK"},
                               {"CANCEL", "Cancel"},
                               {"APPLY", "Apply"},
                               {"BRIEFING", "Briefing"},
                               {"UNKNOWN_ITEMS", "Unknown items: %i"},
                               {"ABOUT_QZMED", "About"},
                               {"ABOUT_VERSION", "Version %s"},
                               {"ABOUT_CODER", "Coder"},
                               {"ABOUT_COPYRIGHT", "Copyright"},
                               {"ABOUT_HELP_QZ", "Help"},
                               {"INSERT_ITEM", "Insert Item"},
                               {"TYPE", "Type"},
                               {"DECORATIONS", "Decorations"},
                               {"PEOPLE", "People"},
                               {"BUILDINGS", "Buildings"},
                               {"VEHICLES", "Vehicles"},
                               {"OBJECTS", "Objects"},
                               {"MARKERS", "Markers"},
                               {"RANDOM_FACING", "Random facing"},
                               {"ROTATION_AMOUNT", "Rotation"},
                               {"NOT_ENOUGH_MEMORY", "Not enough memory"},
                               {"CANT_CREATE_DIB", "No map image"},
                               {"STATUSDIALOG", "STATUSDIALOG"},
                               {"STATUS", "Status"}})},
      {"Menu Text", keys({{"FILE", "&File"},
                          {"EDIT", "&Edit"},
                          {"PAGE", "&Page"},
                          {"INFO", "&Info"},
                          {"FILE_CLEAR", "Clear"},
                          {"FILE_OPEN", "Open"},
                          {"FILE_SAVE", "Save"},
                          {"FILE_EXPORT", "Export"},
                          {"FILE_PRINT", "Print"},
                          {"FILE_EXIT", "Exit"},
                          {"EDIT_CUT", "Cut"},
                          {"EDIT_COPY", "Copy"},
                          {"EDIT_PASTE", "Paste"},
                          {"EDIT_DELETE", "Delete"},
                          {"EDIT_INSERTMODE", "Insert mode"},
                          {"EDIT_BRIEFING", "Briefing"},
                          {"EDIT_GENERALINFO", "General"},
                          {"EDIT_GROUPS", "Groups"},
                          {"EDIT_AREATRIGGERS", "Area triggers"},
                          {"EDIT_WAYPOINTS", "Waypoints"},
                          {"EDIT_EVENTS", "Events"},
                          {"EDIT_LAYERNAMES", "Layer names"},
                          {"PAGE_1", "Page 1"},
                          {"PAGE_2", "Page 2"},
                          {"INFO_ABOUTQZMED", "About"},
                          {"MOUSE_UNHIDEALL", "Unhide all"},
                          {"MOUSE_VIEWBYLAYER", "By layer"},
                          {"MOUSE_VIEWBYTYPE", "By type"},
                          {"MOUSE_VIEWBYSIDE", "By side"},
                          {"MOUSE_EXITPROGRAM", "Exit program"},
                          {"EDIT_ITEM_ATTRIBUTES", "Attributes"},
                          {"MOUSE_MOVE", "Move"},
                          {"GROUP_ROTATE", "Group rotate"},
                          {"MOUSE_HIDESELECTED", "Hide selected"},
                          {"MOUSE_HIDEUNSELECTED", "Hide unselected"},
                          {"MOUSE_SELECTTYPE", "Select type"}})},
      {"Med Window Text",
       keys({{"QZ_GRID_SIZE_CM", "%.2f cm"}, {"QZ_GRID_SIZE_M", "%i m"}, {"CHAR_STRIP", "Strip"}})},
      {"Med Selection", keys({{"NO_ITEMS", "No items"},
                              {"SELECTED_NUM", "Selected: %i"},
                              {"ITEM_NUM", "Item %i"},
                              {"ITEM_NAME", "Name %s"},
                              {"SSN#", "SSN %i"},
                              {"ITEM_TYPE", "Kind %i"},
                              {"HEADING", "Heading %i"},
                              {"ITEM_WAYPOINT", "WP %i/%i"},
                              {"ITEM_X_POS", "X %i.%i"},
                              {"ITEM_Y_POS", "Y %i.%i"},
                              {"ITEM_Z_POS", "Z %i.%i"},
                              {"LAYER", "Layer:"},
                              {"LAYER_NUM", "Number %i"},
                              {"GROUP_COLON", "Group:"},
                              {"GROUP_NONE", "None"}})},
      {"Center Info", keys({{"QZ_CENTER_POS", "%.1f, %.1f"}})},
      {"File I/O", keys({{"QZ_IN_FILTER_DES", "Missions"},
                         {"QZ_IN_FILTER_EXT", "*.mis"},
                         {"QZ_OUT_FILTER_DES", "Binary"},
                         {"QZ_OUT_FILTER_EXT", "*.bms"},
                         {"DEF_EXT", "mis"}})},
      {"Tool Modes", keys({{"INSERT_MODE", "INSERT"}, {"PAINT_MODE", "PAINT"}})},
      {"Players", keys({{"BLUEPLAYERS", "Blue"}, {"REDPLAYERS", "Red"}})},
  };
}

// Makes sections the UI text table.
inline void UseTexts(const std::vector<TEXT_SOURCE_SECTION>& sections) {
  text_SetUiTable(table_FromBytes(table_Build(sections)));
}

inline void UiTable() { UseTexts(Sections()); }

// Adds keys (key, text) to the section named section, which is added when sections lack it.
inline void AddTexts(std::vector<TEXT_SOURCE_SECTION>& sections, const char* section,
                     std::initializer_list<std::pair<const char*, const char*>> keys) {
  auto it = std::find_if(sections.begin(), sections.end(),
                         [&](const TEXT_SOURCE_SECTION& s) { return s.name == section; });
  if (it == sections.end()) {
    sections.push_back({section, {}});
    it = sections.end() - 1;
  }
  for (auto& [k, t] : keys) it->keys.push_back({k, t, 0});
}

// Loads an item catalogue of the given text (lines end in "\n"; the file gets CR LF, as a
// catalogue file has them) and checks that it holds count entries.
inline void LoadCatalogue(const std::string& text, int count) {
  test::TempDir tmp;
  std::string crlf;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  test::WriteText(tmp / "items.def", crlf);
  ASSERT_TRUE(items_LoadDefs((tmp / "items.def").c_str(), SCRAMBLE_ITEMS_SEED));
  ASSERT_EQ(items_Count(), count);
}

// Catalogue: 0 NO_ITEM, 1 TREE, 2 BUSH, 3 HIDDEN_ROCK (NoTool), 4 RIFLEMAN, 5 WAYPOINT, 6 JEEP.
inline void Catalogue() {
  LoadCatalogue(
      "begin NO_ITEM\n id 100000\n attrib: NoTool\nend\n"
      "begin TREE\n id 102001\n type decoration\nend\n"
      "begin BUSH\n id 102002\n type decoration\nend\n"
      "begin HIDDEN_ROCK\n id 102003\n type decoration\n attrib: NoTool\nend\n"
      "begin RIFLEMAN\n id 103001\n type person\n attrib: good\nend\n"
      "begin WAYPOINT\n id 106005\n type marker\nend\n"
      "begin JEEP\n id 101001\n type vehicle\nend\n",
      7);
}

// A fresh run: headless state, resources, texts, catalogue, both pages new, the view as the
// main window leaves it, no tool preview, a 1024 x 768 map image. (The shell's tests also reset
// the mouse tools: tools_Reset.)
inline void Fresh() {
  headless_Reset();
  static bool loaded = false;
  if (!loaded) {
    ASSERT_GT(headless_LoadResources((test::SourceDir() / "resources").string()), 0);
    loaded = true;
  }
  UiTable();
  Catalogue();
  mission_InitRecords();
  view_Init();
  view_ApplyWindowDefaults();
  map_ToolPreview() = MAP_TOOL_PREVIEW{};
  map_InitImage(map_Image(), 1024, 768);
  map_SetWindow(nullptr);
  view_BeginFrame(1024, 768);
}

// Appends an item of type_id at (x, y) with the insert defaults; returns its index.
inline int AddItem(MISSION& page, int type_id, int x, int y, int z = 0) {
  return edit_InsertItem(page, type_id, x, y, z);
}

// ==== dialogs ====

// The text of control id of window (at most 1099 characters, more than any dialog edit holds).
inline std::string Text(PLAT_WINDOW window, int id) {
  char buf[1100];
  plat_GetItemText(window, id, buf, sizeof buf);
  return buf;
}

// Pushes a dialog script that runs script and then presses OK.
inline void PushScriptThenOk(HEADLESS_DIALOG_SCRIPT script) {
  headless_PushDialogScript([script = std::move(script)](PLAT_WINDOW d) {
    script(d);
    headless_Command(d, PLAT_ID_OK);
  });
}

}  // namespace fixture
