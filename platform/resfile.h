// resfile.h -- reader of the resource files: dialog templates (.dlg) and menus (.menu) in the
// plain text format of resources/, shared by both backends. The Qt backend gets the files
// compiled in; the headless backend reads them from a folder when a test asks for it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// ==== records ====

struct RES_CONTROL {
  int kind = 0;  // PLAT_CTL_*
  int id = -1;   // -1: no id (labels nobody addresses)
  std::string text;
  int x = 0, y = 0, w = 0, h = 0;  // dialog units
  int flags = 0;                   // PLAT_CTL_* flags
};

struct RES_DIALOG {
  std::string name;
  std::string caption;
  int w = 0, h = 0;  // dialog units
  std::vector<RES_CONTROL> controls;
};

struct RES_MENU_ITEM {
  enum KIND : int { ITEM, SEPARATOR, POPUP };
  KIND kind = ITEM;
  int command = 0;
  std::string text;
  std::vector<RES_MENU_ITEM> items;  // POPUP only
};

struct RES_MENU {
  std::string name;
  std::vector<RES_MENU_ITEM> items;  // the bar: POPUP entries
};

// ==== parsing ====

// Parses one dialog template. Returns false with "line N: what" in error on the first bad line.
bool res_ParseDialog(std::string_view text, const std::string& name, RES_DIALOG* out,
                     std::string* error);
bool res_ParseMenu(std::string_view text, const std::string& name, RES_MENU* out,
                   std::string* error);

// ==== the store ====

// Adds a resource from its file text; kind is "dlg" or "menu". A bad file is reported on stderr
// and left out. A later resource of the same name replaces an earlier one.
bool res_Add(std::string_view kind, const std::string& name, std::string_view text);
// Reads every dialogs/*.dlg and menus/*.menu of folder; returns the number read.
int res_LoadFolder(const std::string& folder);
// Lookups by name, without regard to case; nullptr when there is none.
const RES_DIALOG* res_FindDialog(std::string_view name);
const RES_MENU* res_FindMenu(std::string_view name);
void res_Clear();
