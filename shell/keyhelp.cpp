// keyhelp.cpp -- the list of keys and mouse gestures.
#include "shell/keyhelp.h"

#include "foundation/texttable.h"
#include "shell/menus.h"

namespace {

// Builds the text of the key and mouse help and shows it in a dialog. Each entry pairs a text
// table key with the English used when the table has no such entry. Running the dialog leads to
// its procedure, which on initialisation asks for the full list of lines and puts them into one
// text control. The list is put together anew at each opening, so nothing is kept between runs.
struct KEY_LINE {
  const char* key;
  const char* english;
};

// These are descriptions only: run_key in shell/mainwin.cpp does the work, so a key changed there
// must be changed here too. The arrow steps, for example, are its nudges of 1 unit and, with Ctrl,
// 256 units, at 256 units to the metre.
constexpr KEY_LINE kMapKeys[] = {
    {"KEY_F1", "F1: the colour map"},
    {"KEY_F2", "F2: the elevation map"},
    {"KEY_F3", "F3: the first-order map"},
    {"KEY_SPACE", "Space: draw the map again"},
    {"KEY_ZOOM_IN", "Page Up, keypad 9, keypad +: zoom in"},
    {"KEY_ZOOM_OUT", "Page Down, keypad 3, keypad -: zoom out"},
    {"KEY_ARROWS", "Left, Right, Up, Down: move the selected items by 1/256 m, with Ctrl by 1 m"},
    {"KEY_PAN", "Keypad 2, 4, 6, 8: pan by a tenth of the grid"},
    {"KEY_U", "U: unselect all"},
    {"KEY_TAB", "Tab: the character strip's alpha view, while the strip is open"},
    {"KEY_ESCAPE", "Escape: cancel the Move or Paste tool, a rubber band or a drag"},
};

constexpr KEY_LINE kMouse[] = {
    {"MOUSE_CLICK",
     "Left click: select or unselect the item nearest the pointer (in insert mode: insert an "
     "item there; with the character strip open: paint)"},
    {"MOUSE_BAND_ADD", "Shift+left drag: select the items inside the rectangle"},
    {"MOUSE_BAND_REMOVE", "Ctrl+left drag: unselect the items inside the rectangle"},
    {"MOUSE_MENU", "Right click: the map's pop-up menu (while moving or pasting: cancel)"},
    {"MOUSE_ZOOM", "Shift+right drag: zoom"},
    {"MOUSE_CENTRE", "Ctrl+right click, middle click: centre the map on the pointer"},
    {"MOUSE_PAN", "Middle drag: pan"},
    {"MOUSE_WHEEL", "Wheel: zoom about the pointer; with Ctrl: pan up and down; with Shift: pan "
                    "left and right"},
    {"MOUSE_ITEM_PANE", "Click in the item pane: the item attributes"},
    {"MOUSE_CENTRE_PANE", "Click in the centre pane: the map's centre"},
    {"MOUSE_DROP", "A .mis file dropped on the window: open it into the current page"},
    {"MOUSE_EDITOR",
     "With View > Mouse as in Other Editors: a click selects only the item under the pointer "
     "(on empty ground: nothing), Ctrl+click adds or removes one item, Shift+click adds one, a "
     "drag from an item moves the selection (Escape or a right click cancels), a double "
     "click opens the item's attributes"},
};

// The result is a bare pointer; keyhelp_Lines copies it into a std::string at once.
const char* line_text(const KEY_LINE& l) { return text_GetOr("Key Help", l.key, l.english); }

intptr_t KeyListProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t, void*) {
  switch (msg) {
    case PLAT_MSG_INITDIALOG: {
      plat_SetWindowText(dlg, text_GetOr("Key Help", "TITLE", "Keys and Mouse"));
      std::string text;
      // Every line gets its own line end, the last one too: "a" and "b" become "a\r\nb\r\n".
      for (const std::string& line : keyhelp_Lines()) text += line + "\r\n";
      plat_SetItemText(dlg, KEYHELP_ID_TEXT, text.c_str());
      return 1;
    }
    case PLAT_MSG_COMMAND:
      // Both ways out end with the same result, so the caller can't tell them apart; the dialog
      // has nothing to accept or discard.
      if (a == PLAT_ID_OK || a == PLAT_ID_CANCEL) {
        plat_EndDialog(dlg, PLAT_IDOK);
        return 1;
      }
      return 0;
    default: return 0;
  }
}

}  // namespace

// The order here is the order on screen: menu shortcuts, map keys, then mouse.
std::vector<std::string> keyhelp_Lines() {
  std::vector<std::string> lines = menu_ShortcutLines();
  for (const KEY_LINE& l : kMapKeys) lines.push_back(line_text(l));
  for (const KEY_LINE& l : kMouse) lines.push_back(line_text(l));
  return lines;
}

int keyhelp_Run(PLAT_WINDOW owner) {
  return plat_DialogBox(owner, "KEYLIST", KeyListProc, nullptr);
}
