// The headless backend: menu bars, drop-down and pop-up menus from the menu resources.
#include "platform/headless/headless_private.h"
#include "platform/resfile.h"

namespace {

// Menus are owned by the state and are not freed one by one here; a handle lasts until the state
// is reset.
PLAT_MENU_s* NewMenu(const std::string& name) {
  hlb_State().menus.push_back(std::make_unique<PLAT_MENU_s>());
  PLAT_MENU_s* m = hlb_State().menus.back().get();
  m->name = name;
  m->popup = true;
  return m;
}

void FillMenu(PLAT_MENU_s* m, const std::vector<RES_MENU_ITEM>& items) {
  int pos = 0;
  for (const RES_MENU_ITEM& it : items) {
    auto e = std::make_unique<PLAT_MENU_s>();
    e->text = it.text;
    e->command = it.command;
    e->separator = it.kind == RES_MENU_ITEM::SEPARATOR;
    e->popup = it.kind == RES_MENU_ITEM::POPUP;
    // Names give the path of positions: the third item of the second pop-up in "MAIN" is
    // "MAIN#1#2". Separators count too, so the number matches the index in items. The name must be
    // set before the recursion, which builds on it.
    e->name = m->name + "#" + std::to_string(pos++);
    if (e->popup) FillMenu(e.get(), it.items);
    m->items.push_back(std::move(e));
  }
}

// Searches depth first and returns the first match. Pop-ups and separators never match by their
// own command; a pop-up is only searched through.
PLAT_MENU_s* FindItem(PLAT_MENU menu, int command) {
  if (!menu) return nullptr;
  for (auto& e : menu->items) {
    if (!e->popup && !e->separator && e->command == command) return e.get();
    if (e->popup)
      if (PLAT_MENU_s* f = FindItem(e.get(), command)) return f;
  }
  return nullptr;
}

// Without resources, an item comes into being in the menu on first use.
PLAT_MENU_s* ItemOrNew(PLAT_MENU menu, int command) {
  if (!menu) return nullptr;
  if (PLAT_MENU_s* f = FindItem(menu, command)) return f;
  // With resources loaded the menu is fixed, so an unknown command fails. Otherwise the new item
  // is added directly to the menu passed in, not to one of its pop-ups.
  if (hlb_State().resources) return nullptr;
  auto e = std::make_unique<PLAT_MENU_s>();
  e->command = command;
  menu->items.push_back(std::move(e));
  return menu->items.back().get();
}

}  // namespace

// ---- menus ----

PLAT_MENU plat_LoadMenu(const char* name) {
  std::string n = name ? name : "";
  const RES_MENU* r = res_FindMenu(n);
  // Without resources an unknown name still gives an empty menu, which then fills on use.
  if (!r && hlb_State().resources) return nullptr;
  PLAT_MENU_s* m = NewMenu(n);
  // NewMenu marks its result as a pop-up; a loaded menu is the top level itself.
  m->popup = false;
  if (r) FillMenu(m, r->items);
  return m;
}

PLAT_MENU plat_SubMenu(PLAT_MENU menu, int pos) {
  if (!menu || pos < 0) return nullptr;
  if (pos < (int)menu->items.size())
    return menu->items[pos]->popup ? menu->items[pos].get() : nullptr;
  if (hlb_State().resources) return nullptr;
  // The gap is filled as well, since items are found by index: asking an empty menu for position 2
  // makes pop-ups #0, #1 and #2.
  while ((int)menu->items.size() <= pos) {
    auto e = std::make_unique<PLAT_MENU_s>();
    e->popup = true;
    e->name = menu->name + "#" + std::to_string(menu->items.size());
    menu->items.push_back(std::move(e));
  }
  return menu->items[pos].get();
}

void plat_SetMenu(PLAT_WINDOW window, PLAT_MENU menu) {
  if (hlb_Alive(window)) window->menu = menu;
}

bool plat_MenuSetItemText(PLAT_MENU menu, int command, const char* text) {
  PLAT_MENU_s* e = ItemOrNew(menu, command);
  if (!e) return false;
  e->text = text ? text : "";
  return true;
}

bool plat_MenuSetTopText(PLAT_MENU menu, int pos, const char* text) {
  if (!menu || pos < 0) return false;
  if (pos >= (int)menu->items.size()) {
    // plat_SubMenu is called for its side effect of growing the menu up to pos, which makes the
    // index below valid.
    if (hlb_State().resources || !plat_SubMenu(menu, pos)) return false;
  }
  menu->items[pos]->text = text ? text : "";
  return true;
}

// -1 means no such item, while 0 is an item with empty text. The length is the full one even when
// the copy was cut.
int plat_MenuGetItemText(PLAT_MENU menu, int command, char* buf, int size) {
  PLAT_MENU_s* e = FindItem(menu, command);
  hlb_CopyOut(e ? e->text : "", buf, size);
  return e ? (int)e->text.size() : -1;
}

int plat_MenuGetTopText(PLAT_MENU menu, int pos, char* buf, int size) {
  if (!menu || pos < 0 || pos >= (int)menu->items.size()) {
    hlb_CopyOut("", buf, size);
    return -1;
  }
  hlb_CopyOut(menu->items[pos]->text, buf, size);
  return (int)menu->items[pos]->text.size();
}

void plat_MenuCheckItem(PLAT_MENU menu, int command, int checked) {
  if (PLAT_MENU_s* e = ItemOrNew(menu, command)) e->checked = checked ? 1 : 0;
}

int plat_MenuIsItemChecked(PLAT_MENU menu, int command) {
  // Queries use FindItem and not ItemOrNew, so asking about an item does not bring it into being.
  PLAT_MENU_s* e = FindItem(menu, command);
  return e ? e->checked : -1;
}

void plat_MenuEnableItem(PLAT_MENU menu, int command, int enabled) {
  if (PLAT_MENU_s* e = FindItem(menu, command)) e->enabled = enabled ? 1 : 0;
}

int plat_MenuIsItemEnabled(PLAT_MENU menu, int command) {
  PLAT_MENU_s* e = FindItem(menu, command);
  return e ? e->enabled : -1;
}

void plat_MenuShowItem(PLAT_MENU menu, int command, int visible) {
  if (PLAT_MENU_s* e = ItemOrNew(menu, command)) e->visible = visible ? 1 : 0;
}

// The scripting side's view of plat_MenuShowItem, beside it for the item search.
int headless_MenuItemShown(PLAT_MENU menu, int command) {
  PLAT_MENU_s* e = FindItem(menu, command);
  return e ? e->visible : -1;
}

int plat_TrackPopupMenu(PLAT_MENU menu, PLAT_WINDOW, int, int) {
  if (!menu) return 0;
  // The name is recorded even when no answer is queued. The result is then 0, as for a menu
  // dismissed without a choice; a queued command is returned without checking that the menu holds
  // it.
  hlb_State().popups.push_back(menu->name);
  if (hlb_State().menu_answers.empty()) return 0;
  int c = hlb_State().menu_answers.front();
  hlb_State().menu_answers.pop_front();
  return c;
}
