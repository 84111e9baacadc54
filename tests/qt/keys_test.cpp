// Every key the main window gives a meaning, pressed as a user presses it (into the window that
// has the keyboard, after the sample mission was opened through File > Open), each an
// independent case on a fresh editor: what must hold after.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "mapview/charstrip.h"
#include "mapview/render.h"
#include "mapview/view.h"
#include "mission/itemedit.h"
#include "mission/mission.h"
#include "mission/testing.h"
#include "shell/commands.h"
#include "shell/mainwin.h"
#include "tests/qt/e2e_editor.h"

namespace {

// What a key case starts from, besides the sample mission in page 1.
enum KEY_ARRANGE : int {
  // The values are separate bits, so a case can join them with |, and the test checks each with &.
  // Selecting needs at least three items in the opened mission.
  KEYS_SELECT = 1,  // items 2, 1, 0 selected (0 the anchor)
  KEYS_STRIP = 2,   // the character strip open (a click on its check box)
  // The field is written directly, so the map image still holds the picture from before.
  // SpaceRenders depends on that gap: only a new render can make the pixels differ. For F1 it
  // makes the return to colour a real change.
  KEYS_DEPTH = 4,   // the depth view set without a render
};

// Copies taken once the arrangement is done and just before the key is sent, so they stay put
// while the live state changes. The anchor is the position of item 0, recorded even when nothing
// is selected.
struct KEY_BEFORE {
  MAP_VIEW view;
  int item_count;
  MIS_POSITION anchor;
  int strip_alpha;
  std::vector<uint32_t> image;
};

// The check is a plain function pointer, so a row's lambda can't capture anything; what it needs
// from earlier comes in through the snapshot. It may run several times while waiting, so it must
// only read state.
struct KEY_CASE {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers mods;
  int arrange;
  bool (*after)(const KEY_BEFORE&);
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of KEY_CASE. Without
// it a failure would print the struct as raw bytes.
void PrintTo(const KEY_CASE& c, std::ostream* os) { *os << c.name; }

// Returns a reference to the live state, so every poll of a check sees current values.
const MAP_VIEW& view() { return view_State(); }
const MISSION& page() { return testing_CurrentPage(); }
// Compares item 0 exactly with its old position, y growing upwards: with the anchor at x 1000,
// Ctrl+Left must give 744. Offsets 0, 0 assert that it stayed in place.
bool moved(const KEY_BEFORE& b, int dx, int dy) {
  const MIS_POSITION& p = page().items[0].position;
  return p.x == b.anchor.x + dx && p.y == b.anchor.y + dy;
}
// A missing control, or one that is no button, counts as unchecked, so the case fails instead of
// dereferencing null.
bool view_button(int id) {
  auto* b = qobject_cast<QAbstractButton*>(e2e::Control(plat_MainWindow(), id));
  return b && b->isChecked();
}

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
// Marks a digit, plus or minus as coming from the number pad.
constexpr Qt::KeyboardModifiers kPad = Qt::KeypadModifier;

// Zoom and pan rows test only the direction, so their step may change freely; the arrow rows fix
// the exact steps, 1 and 256 with Ctrl.
const KEY_CASE kCases[] = {
    {"TabWithStrip", Qt::Key_Tab, kNone, KEYS_STRIP,
     [](const KEY_BEFORE& b) { return strip_State(0).strip_show_alpha != b.strip_alpha; }},
    {"SpaceRenders", Qt::Key_Space, kNone, KEYS_DEPTH,
     [](const KEY_BEFORE& b) { return map_Image().pixels != b.image; }},
    {"PageUpZoomsIn", Qt::Key_PageUp, kNone, 0,
     [](const KEY_BEFORE& b) { return view().zoom > b.view.zoom; }},
    {"Keypad9ZoomsIn", Qt::Key_9, kPad, 0,
     [](const KEY_BEFORE& b) { return view().zoom > b.view.zoom; }},
    {"KeypadPlusZoomsIn", Qt::Key_Plus, kPad, 0,
     [](const KEY_BEFORE& b) { return view().zoom > b.view.zoom; }},
    {"PageDownZoomsOut", Qt::Key_PageDown, kNone, 0,
     [](const KEY_BEFORE& b) { return view().zoom < b.view.zoom; }},
    {"Keypad3ZoomsOut", Qt::Key_3, kPad, 0,
     [](const KEY_BEFORE& b) { return view().zoom < b.view.zoom; }},
    {"KeypadMinusZoomsOut", Qt::Key_Minus, kPad, 0,
     [](const KEY_BEFORE& b) { return view().zoom < b.view.zoom; }},
    {"Left", Qt::Key_Left, kNone, KEYS_SELECT, [](const KEY_BEFORE& b) { return moved(b, -1, 0); }},
    {"Right", Qt::Key_Right, kNone, KEYS_SELECT, [](const KEY_BEFORE& b) { return moved(b, 1, 0); }},
    {"Up", Qt::Key_Up, kNone, KEYS_SELECT, [](const KEY_BEFORE& b) { return moved(b, 0, 1); }},
    {"Down", Qt::Key_Down, kNone, KEYS_SELECT, [](const KEY_BEFORE& b) { return moved(b, 0, -1); }},
    {"CtrlLeft", Qt::Key_Left, kCtrl, KEYS_SELECT,
     [](const KEY_BEFORE& b) { return moved(b, -256, 0); }},
    {"CtrlRight", Qt::Key_Right, kCtrl, KEYS_SELECT,
     [](const KEY_BEFORE& b) { return moved(b, 256, 0); }},
    {"CtrlUp", Qt::Key_Up, kCtrl, KEYS_SELECT, [](const KEY_BEFORE& b) { return moved(b, 0, 256); }},
    {"CtrlDown", Qt::Key_Down, kCtrl, KEYS_SELECT,
     [](const KEY_BEFORE& b) { return moved(b, 0, -256); }},
    {"InsertTogglesInsertMode", Qt::Key_Insert, kNone, 0,
     [](const KEY_BEFORE&) { return view().insert_mode == 1; }},
    {"InsertWithStripChangesNothing", Qt::Key_Insert, kNone, KEYS_STRIP,
     [](const KEY_BEFORE&) { return view().insert_mode == 0 && view().paint_mode == 1; }},
    {"DeleteDeletesSelection", Qt::Key_Delete, kNone, KEYS_SELECT,
     [](const KEY_BEFORE& b) { return page().item_count == b.item_count - 3; }},
    {"UUnselectsAll", Qt::Key_U, kNone, KEYS_SELECT,
     [](const KEY_BEFORE&) { return page().selected_count == 0; }},
    {"Keypad2PansSouth", Qt::Key_2, kPad, 0,
     [](const KEY_BEFORE& b) { return view().center_y < b.view.center_y; }},
    {"Keypad4PansWest", Qt::Key_4, kPad, 0,
     [](const KEY_BEFORE& b) { return view().center_x < b.view.center_x; }},
    {"Keypad6PansEast", Qt::Key_6, kPad, 0,
     [](const KEY_BEFORE& b) { return view().center_x > b.view.center_x; }},
    {"Keypad8PansNorth", Qt::Key_8, kPad, 0,
     [](const KEY_BEFORE& b) { return view().center_y > b.view.center_y; }},
    {"F1ColourView", Qt::Key_F1, kNone, KEYS_DEPTH,
     [](const KEY_BEFORE&) { return view().terrain_view == VIEW_TERRAIN_COLOR && view_button(CTL_COLOR_MAP); }},
    {"F2DepthView", Qt::Key_F2, kNone, 0,
     [](const KEY_BEFORE&) { return view().terrain_view == VIEW_TERRAIN_DEPTH && view_button(CTL_DEPTH_MAP); }},
    {"F3FirstOrderView", Qt::Key_F3, kNone, 0,
     [](const KEY_BEFORE&) {
       return view().terrain_view == VIEW_TERRAIN_FIRST_ORDER && view_button(CTL_FIRST_ORDER_MAP);
     }},
    {"F4DoesNothing", Qt::Key_F4, kNone, KEYS_SELECT,
     [](const KEY_BEFORE& b) {
       // The selection is there so that a stray move or unselect would show.
       return view().terrain_view == b.view.terrain_view && view().zoom == b.view.zoom &&
              moved(b, 0, 0) && page().selected_count == 3 && !e2e::Modal();
     }},
};

class MainWindowKey : public e2e::Editor, public ::testing::WithParamInterface<KEY_CASE> {};

TEST_P(MainWindowKey, DoesItsPart) {
  const KEY_CASE& c = GetParam();
  // A failed assertion leaves the test here, before items 0 to 2 are touched.
  ASSERT_TRUE(OpenByMenu(Mission()));
  MISSION& p = testing_CurrentPage();
  // Counts down so that item 0 is added last.
  if (c.arrange & KEYS_SELECT)
    for (int i = 2; i >= 0; --i) sel_Add(p, i);
  if (c.arrange & KEYS_STRIP) {
    e2e::Click(e2e::Control(plat_MainWindow(), CTL_CHAR_STRIP));
    // The snapshot below reads the strip's state, so the strip must be open first.
    ASSERT_TRUE(e2e::WaitFor([] { return strip_State(0).strip_window != nullptr; }));
  }
  if (c.arrange & KEYS_DEPTH) view_State().terrain_view = VIEW_TERRAIN_DEPTH;
  // The initialisers follow the field order of KEY_BEFORE.
  const KEY_BEFORE before = {view_State(), p.item_count, p.items[0].position,
                             strip_State(0).strip_show_alpha, map_Image().pixels};
  e2e::Key(c.key, c.mods);
  EXPECT_TRUE(e2e::WaitFor([&] { return c.after(before); }));
}

INSTANTIATE_TEST_SUITE_P(Keys, MainWindowKey, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<KEY_CASE>& info) {
                           // Becomes part of the test's name, so it must be unique and hold only
                           // letters, digits and underscores.
                           return std::string(info.param.name);
                         });

}  // namespace
