// menus.cpp -- menu texts from the UI text table and the check marks of the view modes.
#include "shell/menus.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/format.h"
#include "foundation/strlist.h"
#include "foundation/texttable.h"
#include "mapview/view.h"
#include "mission/mission.h"
#include "mission/undo.h"
#include "shell/cmdtable.h"
#include "shell/commands.h"
#include "shell/filecmds.h"
#include "shell/scripts.h"
#include "shell/sightctl.h"
#include "shell/tools.h"

namespace {

// Fixed tables tie commands to text keys and shortcuts, and the functions below turn them into
// item texts, enabled states and check marks on the platform's menus. menu_LoadMain and
// menu_LoadPopups fill the menus and put their handles in the one object behind shell_Menus(). The
// two refresh functions read the handles back from there and skip null ones. The shortcut table
// serves three uses: finding a command for a key press, the suffix of a menu text, and the lines
// of the key list.
struct MENU_KEY {
  int command;
  const char* key;
  const char* english = nullptr;  // shown when the table lacks the key (newer items only)
};

// Top-level entries of the main menu whose titles come from the table, by position.
constexpr int MENU_FILE_ITEMS_MAX = 32;  // the entries of a menu searched for its sub-menu
// Zero-based position in the bar; it has to follow the order of the loaded menu, because
// menu_SetTexts finds the Scripts sub-menu through it.
constexpr int MENU_TOOLS_POS = 3;         // the Tools menu in the bar

// In these rows the command field holds a position in the bar, not a command. Positions 2 and 3
// get no title from here.
constexpr MENU_KEY kMainTop[] = {{0, "FILE"}, {1, "EDIT"}, {4, "PAGE"}, {5, "INFO"}};

// Select All has a different text key here than in kItemPopup, so the same command can be worded
// differently in the two pop-ups.
constexpr MENU_KEY kMapPopup[] = {
    {CMD_EDIT_INSERTMODE, "EDIT_INSERTMODE"}, {CMD_EDIT_PASTE, "EDIT_PASTE"},
    {CMD_EDIT_SELECTALL, "MOUSE_MAP_SELECTALL", "Select &All"},
    {CMD_MOUSE_UNHIDEALL, "MOUSE_UNHIDEALL"}, {CMD_VIEW_BY_LAYER, "MOUSE_VIEWBYLAYER"},
    {CMD_VIEW_BY_TYPE, "MOUSE_VIEWBYTYPE"},   {CMD_VIEW_BY_SIDE, "MOUSE_VIEWBYSIDE"},
    {CMD_FILE_EXIT, "MOUSE_EXITPROGRAM"},
};

constexpr MENU_KEY kItemPopup[] = {
    {CMD_EDIT_ITEM_ATTRIBUTES, "EDIT_ITEM_ATTRIBUTES"},
    {CMD_EDIT_CUT, "EDIT_CUT"},
    {CMD_EDIT_COPY, "EDIT_COPY"},
    {CMD_EDIT_PASTE, "EDIT_PASTE"},
    {CMD_MOUSE_MOVE, "MOUSE_MOVE"},
    {CMD_GROUP_ROTATE, "GROUP_ROTATE"},
    {CMD_MOUSE_HIDESELECTED, "MOUSE_HIDESELECTED"},
    {CMD_MOUSE_HIDEUNSELECTED, "MOUSE_HIDEUNSELECTED"},
    {CMD_MOUSE_UNHIDEALL, "MOUSE_UNHIDEALL"},
    {CMD_MOUSE_SELECTTYPE, "MOUSE_SELECTTYPE"},
    {CMD_EDIT_SELECTALL, "MOUSE_SELECTALL", "Select A&ll"},
    {CMD_EDIT_DUPLICATE, "EDIT_DUPLICATE", "Duplicate (Cop&y in Place)"},
    {CMD_EDIT_DELETE, "EDIT_DELETE"},
};

// The name is display text only and is not derived from key and mods, so a changed shortcut needs
// both edited together.
struct MENU_SHORTCUT {
  int command;
  int key;
  int mods;
  const char* name;
};

// F1-F3 are the map's terrain views, so the key list is on Shift+F1. A page cannot be closed
// away (there are always two), so Ctrl+W, like Ctrl+N, clears it to a new mission.
constexpr MENU_SHORTCUT kShortcuts[] = {
    {CMD_FILE_CLEAR, 'N', PLAT_MOD_CTRL, "Ctrl+N"},
    {CMD_FILE_CLEAR, 'W', PLAT_MOD_CTRL, "Ctrl+W"},
    {CMD_FILE_OPEN, 'O', PLAT_MOD_CTRL, "Ctrl+O"},
    {CMD_FILE_SAVE, 'S', PLAT_MOD_CTRL, "Ctrl+S"},
    {CMD_FILE_SAVEAS, 'S', PLAT_MOD_CTRL | PLAT_MOD_SHIFT, "Ctrl+Shift+S"},
    {CMD_FILE_EXPORT, 'E', PLAT_MOD_CTRL, "Ctrl+E"},
    {CMD_EDIT_CUT, 'X', PLAT_MOD_CTRL, "Ctrl+X"},
    {CMD_EDIT_COPY, 'C', PLAT_MOD_CTRL, "Ctrl+C"},
    {CMD_EDIT_PASTE, 'V', PLAT_MOD_CTRL, "Ctrl+V"},
    {CMD_EDIT_UNDO, 'Z', PLAT_MOD_CTRL, "Ctrl+Z"},
    {CMD_EDIT_REDO, 'Y', PLAT_MOD_CTRL, "Ctrl+Y"},
    {CMD_EDIT_REDO, 'Z', PLAT_MOD_CTRL | PLAT_MOD_SHIFT, "Ctrl+Shift+Z"},
    {CMD_EDIT_FIND, 'F', PLAT_MOD_CTRL, "Ctrl+F"},
    {CMD_EDIT_SELECTALL, 'A', PLAT_MOD_CTRL, "Ctrl+A"},
    {CMD_EDIT_DUPLICATE, 'D', PLAT_MOD_CTRL, "Ctrl+D"},
    {CMD_VIEW_ZOOM_SELECTION, 'F', 0, "F"},
    {CMD_EDIT_DELETE, PLAT_KEY_DELETE, 0, "Del"},
    {CMD_EDIT_INSERTMODE, PLAT_KEY_INSERT, 0, "Ins"},
    {CMD_FILE_EXIT, 'Q', PLAT_MOD_CTRL, "Ctrl+Q"},
    {CMD_INFO_KEYS, PLAT_KEY_F1, PLAT_MOD_SHIFT, "Shift+F1"},
    {CMD_VIEW_LINE_OF_SIGHT, 'L', PLAT_MOD_CTRL, "Ctrl+L"},
    {CMD_VIEW_SIGHT_RULER, 'R', PLAT_MOD_CTRL, "Ctrl+R"},
};

// A missing key is recognised by comparing the text's content with TEXT_BAD_STRING. Without an
// english fallback that marker text itself is returned and ends up in the menu.
const char* menu_text(const MENU_KEY& k) {
  const char* text = text_Get("Menu Text", k.key);
  return k.english && !std::strcmp(text, TEXT_BAD_STRING) ? k.english : text;
}

// Sets the item's text with its shortcut after a tab.
void set_item(PLAT_MENU menu, const MENU_KEY& k) {
  std::string text = menu_text(k);
  if (const char* key = menu_ShortcutName(k.command); *key) text += std::string("\t") + key;
  plat_MenuSetItemText(menu, k.command, text.c_str());
}

// Taking the array by reference keeps its length N, so the loop covers the whole table without a
// separate count.
template <size_t N>
void set_items(PLAT_MENU menu, const MENU_KEY (&table)[N]) {
  for (const MENU_KEY& k : table) set_item(menu, k);
}

}  // namespace

// Ctrl and Shift must match exactly, while other modifier bits are masked off. Ctrl+Shift+S
// therefore passes over the Ctrl+S row and finds CMD_FILE_SAVEAS, and plain F zooms to the
// selection while Ctrl+F finds.
int menu_ShortcutCommand(int key, int mods) {
  for (const MENU_SHORTCUT& s : kShortcuts)
    if (s.key == key && s.mods == (mods & (PLAT_MOD_CTRL | PLAT_MOD_SHIFT))) return s.command;
  return CMD_NONE;
}

// The first row of a command wins, so row order picks the shortcut shown in menus: CMD_FILE_CLEAR
// shows Ctrl+N although Ctrl+W works too. A command without a shortcut gives an empty string, not
// null.
const char* menu_ShortcutName(int command) {
  for (const MENU_SHORTCUT& s : kShortcuts)
    if (s.command == command) return s.name;
  return "";
}

// Builds one line per command, in the order of its first row, with all its keys joined:
// CMD_EDIT_REDO gives "Ctrl+Y, Ctrl+Shift+Z: " and then its title.
std::vector<std::string> menu_ShortcutLines() {
  std::vector<std::string> lines;
  std::vector<int> done;
  for (const MENU_SHORTCUT& s : kShortcuts) {
    if (std::find(done.begin(), done.end(), s.command) != done.end()) continue;
    done.push_back(s.command);
    std::string keys;
    for (const MENU_SHORTCUT& t : kShortcuts)
      if (t.command == s.command) keys += (keys.empty() ? "" : ", ") + std::string(t.name);
    // Undo and Redo start from their plain texts, since their menu texts change with the step at
    // hand; a text key in the command table still takes precedence below.
    const char* text = s.command == CMD_EDIT_UNDO   ? text_GetOr("Menu Text", "EDIT_UNDO_NOTHING", "&Undo")
                       : s.command == CMD_EDIT_REDO ? text_GetOr("Menu Text", "EDIT_REDO_NOTHING", "Red&o")
                                                    : "";
    if (const CMD_DEF* d = cmd_Find(s.command); d && d->text_key)
      text = menu_text({d->command, d->text_key, d->english});
    char title[128];
    file_CommandTitle(text, title, sizeof title);
    lines.push_back(keys + ": " + title);
  }
  return lines;
}

SHELL_MENUS& shell_Menus() {
  static SHELL_MENUS menus;
  return menus;
}

// Rows without a text key are left as they are. Sub-menu titles carry no command to address them
// by, so they are found by position.
void menu_SetTexts(PLAT_MENU menu) {
  if (!menu) return;
  for (const MENU_KEY& k : kMainTop)
    plat_MenuSetTopText(menu, k.command, text_Get("Menu Text", k.key));
  for (const CMD_DEF& d : cmd_Table())
    if (d.text_key) set_item(menu, {d.command, d.text_key, d.english});
  // the File menu's one sub-menu is Recent Files, the View menu's the wheel's zoom step
  const struct {
    int top;
    MENU_KEY key;
  } subs[] = {{0, {CMD_NONE, "FILE_RECENT", "Recent &Files"}},
              {2, {CMD_NONE, "VIEW_WHEELSTEP", "&Wheel Zoom Step"}}};
  // The first entry that opens a sub-menu gets the title, so another sub-menu placed above it in
  // the File or View menu would be renamed instead. A missing drop-down ends the inner loop at
  // once.
  for (const auto& sub : subs) {
    PLAT_MENU drop = plat_SubMenu(menu, sub.top);
    for (int pos = 0; drop && pos < MENU_FILE_ITEMS_MAX; ++pos) {
      if (!plat_SubMenu(drop, pos)) continue;
      plat_MenuSetTopText(drop, pos, menu_text(sub.key));
      break;
    }
  }
  // the Tools menu's one sub-menu is Scripts
  PLAT_MENU tools = plat_SubMenu(menu, MENU_TOOLS_POS);
  for (int pos = 0; tools && pos < MENU_FILE_ITEMS_MAX; ++pos) {
    if (!plat_SubMenu(tools, pos)) continue;
    plat_MenuSetTopText(tools, pos, menu_text({CMD_NONE, "TOOLS_SCRIPTS", "&Scripts"}));
    break;
  }
}

void menu_ShowRecent(PLAT_MENU menu, const std::vector<std::string>& files) {
  if (!menu) return;
  // The slot commands must be numbered consecutively, because each one is computed as the first
  // plus an index.
  constexpr int kSlots = CMD_FILE_RECENT_8 - CMD_FILE_RECENT_1 + 1;
  for (int i = 0; i < kSlots; ++i) {
    const int command = CMD_FILE_RECENT_1 + i;
    std::string text;
    if (i < static_cast<int>(files.size())) {
      text = "&" + std::to_string(i + 1) + " ";
      // A single ampersand would mark an access key, so those in file names are doubled: "a&b" in
      // the first slot becomes "&1 a&&b" and reads "1 a&b".
      for (char c : files[i]) text += c == '&' ? std::string("&&") : std::string(1, c);
    } else if (i == 0) {
      // With no recent files only the first slot shows the placeholder; the other slots keep an
      // empty text and are hidden below.
      text = menu_text({CMD_NONE, "RECENT_NONE", "(&none)"});
    }
    plat_MenuSetItemText(menu, command, text.c_str());
    plat_MenuShowItem(menu, command, !text.empty());
  }
}

void menu_SetMapPopupTexts(PLAT_MENU popup) {
  if (popup) set_items(popup, kMapPopup);
}

void menu_SetItemPopupTexts(PLAT_MENU popup) {
  if (popup) set_items(popup, kItemPopup);
}

// The handle is passed to each step as an argument because it is stored in shell_Menus() only at
// the end.
PLAT_MENU menu_LoadMain() {
  PLAT_MENU m = plat_LoadMenu("MenuMainWindow");
  menu_SetTexts(m);
  menu_ShowRecent(m, file_RecentList());
  scripts_RefreshMenu(m, true);
  shell_Menus().main = m;
  return m;
}

void menu_LoadPopups() {
  SHELL_MENUS& menus = shell_Menus();
  // The pop-up proper is the first drop-down of the loaded menu, hence position 0.
  menus.map_popup = plat_SubMenu(plat_LoadMenu("MouseMenu"), 0);
  menu_SetMapPopupTexts(menus.map_popup);
  menus.item_popup = plat_SubMenu(plat_LoadMenu("MouseMenuItem"), 0);
  menu_SetItemPopupTexts(menus.item_popup);
}

// Commands without an enabled test keep their present state. Undo and Redo also get new texts, in
// the main menu only, naming the step they would act on: for a step called "Move" the fallback
// gives "&Undo Move", a tab and "Ctrl+Z".
void menu_RefreshState(const MISSION& page) {
  for (PLAT_MENU menu : {shell_Menus().main, shell_Menus().map_popup, shell_Menus().item_popup}) {
    if (!menu) continue;
    for (const CMD_DEF& d : cmd_Table())
      if (d.enabled) plat_MenuEnableItem(menu, d.command, d.enabled(page) ? 1 : 0);
  }
  PLAT_MENU m = shell_Menus().main;
  if (!m) return;
  struct ENTRY {
    int command;
    bool can;
    const char* name;
    const char* key;
    const char* fallback;
    const char* nothing_key;
    const char* nothing;
  } entries[] = {
      {CMD_EDIT_UNDO, undo_CanUndo(page), undo_UndoName(page), "EDIT_UNDO", "&Undo %s",
       "EDIT_UNDO_NOTHING", "&Undo"},
      {CMD_EDIT_REDO, undo_CanRedo(page), undo_RedoName(page), "EDIT_REDO", "Red&o %s",
       "EDIT_REDO_NOTHING", "Red&o"},
  };
  for (const ENTRY& e : entries) {
    char text[128];
    if (e.can)
      fmt_Format(text, text_GetOr("Menu Text", e.key, e.fallback), {e.name});
    else
      str_Copy(text, text_GetOr("Menu Text", e.nothing_key, e.nothing));
    // Setting the text replaces the whole item, so the shortcut has to be added again each time.
    const std::string shown = std::string(text) + "\t" + menu_ShortcutName(e.command);
    plat_MenuSetItemText(m, e.command, shown.c_str());
  }
}

void menu_RefreshChecks() {
  const MAP_VIEW& v = view_State();
  // The item pop-up is left out because its table has none of these four commands.
  for (PLAT_MENU m : {shell_Menus().main, shell_Menus().map_popup}) {
    if (!m) continue;
    plat_MenuCheckItem(m, CMD_EDIT_INSERTMODE, v.insert_mode == 1);
    plat_MenuCheckItem(m, CMD_VIEW_BY_TYPE, v.view_by == VIEW_BY_TYPE);
    plat_MenuCheckItem(m, CMD_VIEW_BY_SIDE, v.view_by == VIEW_BY_SIDE);
    plat_MenuCheckItem(m, CMD_VIEW_BY_LAYER, v.view_by == VIEW_BY_LAYER);
  }
  // The Page menu checks the current page; the View menu the editor mouse
  // setting, the sight overlay and its ruler.
  if (PLAT_MENU m = shell_Menus().main) {
    plat_MenuCheckItem(m, CMD_VIEW_EDITOR_MOUSE, tools_EditorMouse());
    plat_MenuCheckItem(m, CMD_VIEW_WAYPOINT_ORDER,
                       (view_State().flags & VIEW_SHOW_WAYPOINT_ORDER) != 0);
    plat_MenuCheckItem(m, CMD_VIEW_TERRAIN_AREA, (view_State().flags & VIEW_SHOW_TERRAIN_AREA) != 0);
    // Wheel step commands and VIEW_WHEEL_STEPS run in parallel: entry i of the array belongs to
    // CMD_VIEW_WHEEL_STEP_1 + i. A step that is not in the array leaves all of them unchecked.
    for (int i = 0; i <= CMD_VIEW_WHEEL_STEP_4 - CMD_VIEW_WHEEL_STEP_1; ++i)
      plat_MenuCheckItem(m, CMD_VIEW_WHEEL_STEP_1 + i, VIEW_WHEEL_STEPS[i] == tools_WheelStep());
    plat_MenuCheckItem(m, CMD_VIEW_LINE_OF_SIGHT, sightctl_IsOn());
    plat_MenuCheckItem(m, CMD_VIEW_SIGHT_RULER, tools_State().tool == TOOL_RULER);
    // Page indexes count from 0, so index 0 checks CMD_PAGE_1.
    plat_MenuCheckItem(m, CMD_PAGE_1, mission_CurrentPageIndex() == 0);
    plat_MenuCheckItem(m, CMD_PAGE_2, mission_CurrentPageIndex() == 1);
  }
}
