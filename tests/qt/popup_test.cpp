// Every item of the map's two pop-up menus, chosen as a user chooses it after a right click on
// the map (a click on the item, its letter, Down until it is lit and Return), each an independent
// case on a fresh editor holding the sample mission: the menu that must come (nothing selected:
// "Map", a selection: "Item"), the dialog the item must bring and what must hold after.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "mapview/view.h"
#include "mission/mission.h"
#include "mission/testing.h"
#include "shell/commands.h"
#include "shell/mainwin.h"
#include "shell/tools.h"
#include "tests/qt/e2e_editor.h"

namespace {

using e2e::BEFORE;
using e2e::MENU_CASE;
using e2e::Route;
using namespace e2e::arrange;

const MISSION& page() { return testing_CurrentPage(); }
int tool() { return tools_State().tool; }
// The index must be below item_count; it is not checked here.
bool hidden(int i) { return page().items[i].hidden != 0; }
// The selection is a list of item indexes of which the first selected_count count, so it is
// searched from the front; an empty selection gives false.
bool selected(int i) {
  const MISSION& p = page();
  for (int k = 0; k < p.selected_count; ++k)
    if (p.selected[k] == i) return true;
  return false;
}
bool view_by(int v) { return view_State().view_by == v; }
// Every visible item selected (what Select All does), and there are some.
bool all_visible_selected() {
  const MISSION& p = page();
  int visible = 0;
  for (int i = 0; i < p.item_count; ++i) visible += view_IsItemVisible(p, p.items[i]);
  // Counts are compared, not the items themselves: of 10 items with 2 hidden, 8 must be selected.
  // Without the test for more than 0, a page with nothing visible would pass as 0 == 0.
  return visible > 0 && p.selected_count == visible;
}

// Nothing may be selected when the right click comes, or the "Item" menu would open instead.
// MapExitAsks still fits: its three selected items are deleted by the arrangement, which leaves
// the page modified and the selection empty.
const MENU_CASE kMapCases[] = {
    {"MapInsertMode", CMD_EDIT_INSERTMODE, 0, nullptr, nullptr,
     [](const BEFORE&) { return view_State().insert_mode == 1; }},
    {"MapPaste", CMD_EDIT_PASTE, ARRANGE_COPIED, nullptr, nullptr,
     [](const BEFORE&) { return tool() == TOOL_PASTE; }},
    {"MapSelectAll", CMD_EDIT_SELECTALL, 0, nullptr, nullptr,
     [](const BEFORE&) { return all_visible_selected(); }},
    {"MapUnhideAll", CMD_MOUSE_UNHIDEALL, ARRANGE_HIDDEN, nullptr, nullptr,
     [](const BEFORE&) { return !hidden(0); }},
    {"MapViewByLayer", CMD_VIEW_BY_LAYER, 0, nullptr, nullptr,
     [](const BEFORE&) { return view_by(VIEW_BY_LAYER); }},
    {"MapViewByType", CMD_VIEW_BY_TYPE, 0, nullptr, nullptr,
     [](const BEFORE&) { return view_by(VIEW_BY_TYPE); }},
    {"MapViewBySide", CMD_VIEW_BY_SIDE, 0, nullptr, nullptr,
     [](const BEFORE&) { return view_by(VIEW_BY_SIDE); }},
    {"MapExitAsks", CMD_FILE_EXIT, ARRANGE_SELECT | ARRANGE_DELETED, "Exit", nullptr,
     [](const BEFORE&) { return plat_MainWindow() != nullptr; }},
    {"MapExitEmpty", CMD_FILE_EXIT, ARRANGE_EMPTY, nullptr, nullptr,
     [](const BEFORE&) { return plat_MainWindow() == nullptr; }},
};

// Each row arranges a selection, through ARRANGE_SELECT or ARRANGE_ONE, since that is what brings
// the "Item" menu; ItemPaste therefore adds ARRANGE_SELECT to the ARRANGE_COPIED that is enough
// for MapPaste. The hide cases rely on items 0 and 2 being in the selection and item 3 being
// outside it.
const MENU_CASE kItemCases[] = {
    {"ItemAttributes", CMD_EDIT_ITEM_ATTRIBUTES, ARRANGE_SELECT, "Item Attributes", nullptr,
     nullptr},
    {"ItemCut", CMD_EDIT_CUT, ARRANGE_SELECT, nullptr, nullptr,
     [](const BEFORE& b) { return page().item_count == b.item_count - 3; }},
    {"ItemDuplicate", CMD_EDIT_DUPLICATE, ARRANGE_SELECT, nullptr, nullptr,
     [](const BEFORE& b) {
       // From 100 items the page must reach 103 with three selected, not six: originals and copies
       // may not both stay selected.
       return page().item_count == b.item_count + 3 && page().selected_count == 3;
     }},
    {"ItemSelectAll", CMD_EDIT_SELECTALL, ARRANGE_SELECT, nullptr, nullptr,
     [](const BEFORE&) { return all_visible_selected(); }},
    {"ItemCopy", CMD_EDIT_COPY, ARRANGE_SELECT, nullptr, nullptr,
     [](const BEFORE&) { return testing_Clipboard().item_count == 3; }},
    {"ItemPaste", CMD_EDIT_PASTE, ARRANGE_SELECT | ARRANGE_COPIED, nullptr, nullptr,
     [](const BEFORE&) { return tool() == TOOL_PASTE; }},
    {"ItemMove", CMD_MOUSE_MOVE, ARRANGE_SELECT, nullptr, nullptr,
     [](const BEFORE&) { return tool() == TOOL_MOVE; }},
    {"ItemNumericMove", CMD_NUMERIC_MOVE, ARRANGE_SELECT, "Numeric Move/Copy", nullptr, nullptr},
    {"ItemRotateGroup", CMD_GROUP_ROTATE, ARRANGE_SELECT, "Rotate Group", nullptr, nullptr},
    {"ItemHideSelected", CMD_MOUSE_HIDESELECTED, ARRANGE_SELECT, nullptr, nullptr,
     [](const BEFORE&) { return hidden(0) && hidden(2) && !hidden(3) && page().selected_count == 0; }},
    {"ItemHideUnselected", CMD_MOUSE_HIDEUNSELECTED, ARRANGE_SELECT, nullptr, nullptr,
     [](const BEFORE&) { return !hidden(0) && !hidden(2) && hidden(3); }},
    {"ItemUnhideAll", CMD_MOUSE_UNHIDEALL, ARRANGE_SELECT | ARRANGE_HIDDEN, nullptr, nullptr,
     [](const BEFORE&) { return !hidden(0); }},
    {"ItemSelectThisType", CMD_MOUSE_SELECTTYPE, ARRANGE_ONE, nullptr, nullptr,
     [](const BEFORE& b) {
       const MISSION& p = page();
       int type_id = p.items[0].type_id;  // the anchor's
       // Ends at the first visible item of the type that was left out. Hidden items of the type
       // are exempt.
       for (int i = 0; i < p.item_count; ++i)
         if (p.items[i].type_id == type_id && view_IsItemVisible(p, p.items[i]) && !selected(i))
           return false;
       // The selection must also have grown, or a command that did nothing could pass when no
       // other visible item shares the type. The sample mission must therefore hold at least one
       // more.
       return p.selected_count > b.selected_count;
     }},
    {"ItemDelete", CMD_EDIT_DELETE, ARRANGE_SELECT, nullptr, nullptr,
     [](const BEFORE& b) { return page().item_count == b.item_count - 3; }},
};

// Holds what both menus share; the derived fixtures differ in their table and in the title they
// expect.
class PopUp : public e2e::Editor,
              public ::testing::WithParamInterface<std::tuple<MENU_CASE, Route>> {
 protected:
  void Run(const char* menu_title) {
    const auto& [c, route] = GetParam();
    // menu_title is captured by reference, so the callback must run before Run returns. The route
    // and the command are copied, as structured bindings cannot be captured by name in C++17.
    RunCase(c, [&, route = route, command = c.command](std::string* why) {
      // Looked up when the callback runs, so the click goes to the map window that exists at that
      // moment.
      QWidget* map = e2e::Client(shell_Window().map);
      return e2e::ChooseInPopup(map, map->rect().center(), menu_title, command, route, why);
    });
  }
};
// Two empty classes because GoogleTest ties a table to a suite: with one class, both tests would
// run on both tables and half the cases would meet the wrong menu.
class MapPopUp : public PopUp {};
class ItemPopUp : public PopUp {};

TEST_P(MapPopUp, ChosenItemRuns) { Run("Map"); }
TEST_P(ItemPopUp, ChosenItemRuns) { Run("Item"); }

// Both derived fixtures inherit the same ParamType, so one naming function serves the two suites.
std::string case_name(const ::testing::TestParamInfo<PopUp::ParamType>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + e2e::RouteName(std::get<1>(info.param));
}

const auto kRoutes = ::testing::Values(Route::MOUSE, Route::MNEMONIC, Route::ARROWS);
// The prefix Items can be used twice because the suite names differ: Items/MapPopUp and
// Items/ItemPopUp.
INSTANTIATE_TEST_SUITE_P(Items, MapPopUp,
                         ::testing::Combine(::testing::ValuesIn(kMapCases), kRoutes), case_name);
INSTANTIATE_TEST_SUITE_P(Items, ItemPopUp,
                         ::testing::Combine(::testing::ValuesIn(kItemCases), kRoutes), case_name);

}  // namespace
