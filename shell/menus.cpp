// menus.cpp -- menu texts from the UI text table and the check marks of the view modes.
#include "shell/menus.h"

#include "foundation/texttable.h"
#include "mapview/view.h"

namespace {

struct MENU_KEY {
  int command;
  const char* key;
};

// Top-level entries of the main menu whose titles come from the table, by position.
constexpr MENU_KEY kMainTop[] = {{0, "FILE"}, {1, "EDIT"}, {4, "PAGE"}, {5, "INFO"}};

// 124 "FILE_PRINT" is in the table but no item carries that command, so nothing changes.
constexpr MENU_KEY kMainItems[] = {
    {134, "FILE_CLEAR"},       {135, "FILE_OPEN"},       {136, "FILE_SAVE"},
    {207, "FILE_EXPORT"},      {124, "FILE_PRINT"},      {137, "FILE_EXIT"},
    {160, "EDIT_CUT"},         {107, "EDIT_COPY"},       {161, "EDIT_PASTE"},
    {162, "EDIT_DELETE"},      {163, "EDIT_INSERTMODE"}, {40007, "EDIT_BRIEFING"},
    {185, "EDIT_GENERALINFO"}, {225, "EDIT_GROUPS"},     {40004, "EDIT_AREATRIGGERS"},
    {223, "EDIT_WAYPOINTS"},   {224, "EDIT_EVENTS"},     {231, "EDIT_LAYERNAMES"},
    {165, "PAGE_1"},           {166, "PAGE_2"},          {40006, "INFO_ABOUTQZMED"},
};

constexpr MENU_KEY kMapPopup[] = {
    {163, "EDIT_INSERTMODE"},     {161, "EDIT_PASTE"},       {186, "MOUSE_UNHIDEALL"},
    {40010, "MOUSE_VIEWBYLAYER"}, {218, "MOUSE_VIEWBYTYPE"}, {219, "MOUSE_VIEWBYSIDE"},
    {137, "MOUSE_EXITPROGRAM"},
};

constexpr MENU_KEY kItemPopup[] = {
    {170, "EDIT_ITEM_ATTRIBUTES"},
    {160, "EDIT_CUT"},
    {107, "EDIT_COPY"},
    {161, "EDIT_PASTE"},
    {184, "MOUSE_MOVE"},
    {40008, "GROUP_ROTATE"},
    {187, "MOUSE_HIDESELECTED"},
    {188, "MOUSE_HIDEUNSELECTED"},
    {186, "MOUSE_UNHIDEALL"},
    {226, "MOUSE_SELECTTYPE"},
    {162, "EDIT_DELETE"},
};

template <size_t N>
void set_items(PLAT_MENU menu, const MENU_KEY (&table)[N]) {
  for (const MENU_KEY& k : table)
    plat_MenuSetItemText(menu, k.command, text_Get("Menu Text", k.key));
}

}  // namespace

SHELL_MENUS& shell_Menus() {
  static SHELL_MENUS menus;
  return menus;
}

void menu_SetTexts(PLAT_MENU menu) {
  if (!menu) return;
  for (const MENU_KEY& k : kMainTop)
    plat_MenuSetTopText(menu, k.command, text_Get("Menu Text", k.key));
  set_items(menu, kMainItems);
}

void menu_SetMapPopupTexts(PLAT_MENU popup) {
  if (popup) set_items(popup, kMapPopup);
}

void menu_SetItemPopupTexts(PLAT_MENU popup) {
  if (popup) set_items(popup, kItemPopup);
}

PLAT_MENU menu_LoadMain() {
  PLAT_MENU m = plat_LoadMenu("MenuMainWindow");
  menu_SetTexts(m);
  shell_Menus().main = m;
  return m;
}

void menu_LoadPopups() {
  SHELL_MENUS& menus = shell_Menus();
  menus.map_popup = plat_SubMenu(plat_LoadMenu("MouseMenu"), 0);
  menu_SetMapPopupTexts(menus.map_popup);
  menus.item_popup = plat_SubMenu(plat_LoadMenu("MouseMenuItem"), 0);
  menu_SetItemPopupTexts(menus.item_popup);
}

void menu_RefreshChecks() {
  const MAP_VIEW& v = view_State();
  for (PLAT_MENU m : {shell_Menus().main, shell_Menus().map_popup}) {
    if (!m) continue;
    plat_MenuCheckItem(m, 163, v.insert_mode == 1);
    plat_MenuCheckItem(m, 218, v.view_by == VIEW_BY_TYPE);
    plat_MenuCheckItem(m, 219, v.view_by == VIEW_BY_SIDE);
    plat_MenuCheckItem(m, 40010, v.view_by == VIEW_BY_LAYER);
  }
}
