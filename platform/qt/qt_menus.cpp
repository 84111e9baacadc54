// The Qt backend: menu bars, drop-down and pop-up menus from the menu resources.
#include "platform/qt/qt_private.h"
#include "platform/resfile.h"

// ---- menus ----

namespace {

// Turns a menu resource into a tree of QMenu objects, which the other functions here then search
// and change. Command items carry their number in the action's data, and this number is how later
// calls find them, how the menu bar sends them and what a pop-up returns. The PLAT_MENU_s objects
// belong to the backend's state, and callers get plain pointers. subs has one entry per item, null
// unless the item is a submenu, so that an index into it equals the item's position.
PLAT_MENU_s* build_menu(const std::string& name, const std::vector<RES_MENU_ITEM>& items) {
  qtb_State().menus.push_back(std::make_unique<PLAT_MENU_s>());
  // The raw pointer stays good while the recursion below adds more menus: the list may move its
  // unique_ptrs, but not the objects they own.
  PLAT_MENU_s* m = qtb_State().menus.back().get();
  m->name = name;
  m->menu = new QMenu();
  int pos = 0;
  for (const RES_MENU_ITEM& it : items) {
    if (it.kind == RES_MENU_ITEM::SEPARATOR) {
      m->menu->addSeparator();
      m->subs.push_back(nullptr);
    } else if (it.kind == RES_MENU_ITEM::POPUP) {
      // The position counts separators too, so a submenu that is the third item of "X" is named
      // "X#2". Pop-up answers record this name.
      PLAT_MENU_s* sub = build_menu(name + "#" + std::to_string(pos), it.items);
      sub->menu->setTitle(qtb_Shown(it.text.c_str(), sub->menu->menuAction()));
      m->menu->addMenu(sub->menu);
      m->subs.push_back(sub);
    } else {
      // Added with an empty text first, because qtb_Shown needs the action itself to work out the
      // text.
      QAction* a = m->menu->addAction(QString());
      a->setText(qtb_Shown(it.text.c_str(), a));
      a->setData(it.command);
      m->subs.push_back(nullptr);
    }
    ++pos;
  }
  return m;
}

// Searches depth first and returns the first item with this command. An action that opens a
// submenu is never a match itself, only entered, which is why titles are reached by position
// instead.
QAction* find_action(QMenu* menu, int command) {
  if (!menu) return nullptr;
  for (QAction* a : menu->actions()) {
    if (a->menu()) {
      if (QAction* f = find_action(a->menu(), command)) return f;
    } else if (!a->isSeparator() && a->data().isValid() && a->data().toInt() == command) {
      return a;
    }
  }
  return nullptr;
}

// Each command item of the bar's drop-downs sends its command when triggered, however it was
// chosen (click, mnemonic, arrows and Return, shortcut). The drop-downs open from the bar, so
// the root menu's own triggered signal never fires. A menu set again is connected once.
void connect_commands(QMenu* menu, QMenuBar* bar, PLAT_WINDOW window) {
  for (QAction* a : menu->actions()) {
    if (a->menu()) {
      connect_commands(a->menu(), bar, window);
    } else if (!a->isSeparator() && a->data().isValid()) {
      // Drops the connection left from an earlier plat_SetMenu on this bar; without this, one
      // click would send the command twice.
      QObject::disconnect(a, &QAction::triggered, bar, nullptr);
      // With bar as the context object, Qt removes the connection when the bar is destroyed. The
      // window is checked when the item fires, since it may have been closed since.
      QObject::connect(a, &QAction::triggered, bar, [window, a] {
        if (qtb_Alive(window)) qtb_Send(window, PLAT_MSG_COMMAND, a->data().toInt(), 0);
      });
    }
  }
}

}  // namespace

// Each call builds a new tree, so changes to one loaded copy do not show in another. Widgets need
// the application object, so before it exists the result is null.
PLAT_MENU plat_LoadMenu(const char* name) {
  const RES_MENU* r = res_FindMenu(name ? name : "");
  if (!r || !qtb_State().app) return nullptr;
  return build_menu(r->name, r->items);
}

// Null also for a position that holds a separator or a plain command. The submenu stays owned by
// the backend.
PLAT_MENU plat_SubMenu(PLAT_MENU menu, int pos) {
  if (!menu || pos < 0 || pos >= (int)menu->subs.size()) return nullptr;
  return menu->subs[pos];
}

void plat_SetMenu(PLAT_WINDOW window, PLAT_MENU menu) {
  if (!qtb_Alive(window) || !window->main || !menu) return;
  QMenuBar* bar = window->main->menuBar();
  bar->clear();
  // The bar shares the menu's own actions rather than copies, so later changes to their text or
  // state show in the bar as well.
  for (QAction* a : menu->menu->actions()) bar->addAction(a);
  connect_commands(menu->menu, bar, window);
}

bool plat_MenuSetItemText(PLAT_MENU menu, int command, const char* text) {
  QAction* a = menu ? find_action(menu->menu, command) : nullptr;
  if (!a) return false;
  a->setText(qtb_Shown(text, a));
  return true;
}

// For items without a command number, such as the drop-down titles; pos counts separators.
bool plat_MenuSetTopText(PLAT_MENU menu, int pos, const char* text) {
  if (!menu || pos < 0) return false;
  QList<QAction*> acts = menu->menu->actions();
  if (pos >= acts.size()) return false;
  acts[pos]->setText(qtb_Shown(text, acts[pos]));
  return true;
}

int plat_MenuGetItemText(PLAT_MENU menu, int command, char* buf, int size) {
  QAction* a = menu ? find_action(menu->menu, command) : nullptr;
  QByteArray t = a ? qtb_ShownBytes(a, a->text()) : QByteArray();
  if (buf && size > 0) {
    // One byte is kept for the closing zero. With size 5 a text of 9 bytes is cut to 4, yet the
    // function returns 9, so the caller can tell it was cut. A missing item gives an empty string
    // and -1.
    int n = std::min<int>(t.size(), size - 1);
    std::memcpy(buf, t.constData(), n);
    buf[n] = 0;
  }
  return a ? t.size() : -1;
}

// Same buffer rules as plat_MenuGetItemText, but the item is found by position: -1 means no such
// position, 0 an empty text.
int plat_MenuGetTopText(PLAT_MENU menu, int pos, char* buf, int size) {
  QByteArray t;
  bool ok = false;
  if (menu && pos >= 0 && pos < menu->menu->actions().size()) {
    t = qtb_ShownBytes(menu->menu->actions()[pos], menu->menu->actions()[pos]->text());
    ok = true;
  }
  if (buf && size > 0) {
    int n = std::min<int>(t.size(), size - 1);
    std::memcpy(buf, t.constData(), n);
    buf[n] = 0;
  }
  return ok ? t.size() : -1;
}

void plat_MenuCheckItem(PLAT_MENU menu, int command, int checked) {
  QAction* a = menu ? find_action(menu->menu, command) : nullptr;
  if (!a) return;
  // Qt ignores setChecked on an action that is not checkable, so this must come first. The item
  // stays checkable after it is unchecked.
  a->setCheckable(true);
  a->setChecked(checked != 0);
}

// -1 means there is no such command, so test for 1 rather than for non-zero.
int plat_MenuIsItemChecked(PLAT_MENU menu, int command) {
  QAction* a = menu ? find_action(menu->menu, command) : nullptr;
  return a ? (a->isChecked() ? 1 : 0) : -1;
}

void plat_MenuEnableItem(PLAT_MENU menu, int command, int enabled) {
  if (QAction* a = menu ? find_action(menu->menu, command) : nullptr) a->setEnabled(enabled != 0);
}

int plat_MenuIsItemEnabled(PLAT_MENU menu, int command) {
  QAction* a = menu ? find_action(menu->menu, command) : nullptr;
  return a ? (a->isEnabled() ? 1 : 0) : -1;
}

// A hidden item stays in the menu, so the positions of the others do not shift.
void plat_MenuShowItem(PLAT_MENU menu, int command, int visible) {
  if (QAction* a = menu ? find_action(menu->menu, command) : nullptr) a->setVisible(visible != 0);
}

int plat_TrackPopupMenu(PLAT_MENU menu, PLAT_WINDOW window, int x, int y) {
  if (!menu || !qtb_Alive(window) || !window->client) return 0;
  int command = 0;
  // A scripted answer is checked against the menu, so a test cannot choose a command that a user
  // would not find in it.
  if (qtb_TakePopupAnswer(menu->name, &command))
    return command && find_action(menu->menu, command) ? command : 0;
  // x and y are in surface pixels, while mapToGlobal expects widget coordinates; the two differ
  // when the surface is scaled.
  const QPoint at = window->surface ? window->surface->FromPixels(QPoint(x, y)) : QPoint(x, y);
  // Blocks until the menu closes and gives null when it is dismissed, which becomes 0 below.
  QAction* a = menu->menu->exec(window->client->mapToGlobal(at));
  return a && a->data().isValid() ? a->data().toInt() : 0;
}
