// layerpanel.cpp -- the layers panel "VISIBLELAYERS", a modeless window on the current page.
//
// Every change goes to the current page at once (info_SetLayerView: view state, no undo step)
// and the map is rendered. The default layer is always shown: opening and every change clear
// its bit in hidden_layers before the boxes are set from the bits. The shell calls
// layerpanel_Refresh after a page switch and after changes of items or layers, so the names,
// the counts and the boxes follow the page the map shows.
#include "editors/layerpanel.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "editors/dlgtext.h"
#include "foundation/format.h"
#include "foundation/texttable.h"
#include "mapview/render.h"
#include "mission/info.h"
#include "mission/mission.h"

namespace {

constexpr const char* kSection = "Dialog Message";
constexpr int kNameSize = MIS_DESC_SIZE + 8;  // "%2i - " and a whole description

constexpr DLG_TEXT kTexts[] = {
    {0, "VISIBLE_LAYERS", "Visible Layers"},
    {LAYERPANEL_ID_GROUP, "LAYER_VISIBILITY", "Show Layers"},
    {LAYERPANEL_ID_DEFAULT_LABEL, "DEFAULT_LAYER", "Default Layer"},
    {LAYERPANEL_ID_SHOW_ALL, "SHOW_ALL", "Show All"},
    {LAYERPANEL_ID_HIDE_ALL, "HIDE_ALL", "Hide All"},
    {PLAT_ID_CANCEL, "LAYERS_CLOSE", "Close"},
};

PLAT_WINDOW& Window() {
  static PLAT_WINDOW w = nullptr;
  return w;
}

// Box n checked exactly when layer n is shown.
void ShowBoxes(PLAT_WINDOW dlg, const MISSION& page) {
  for (int n = 0; n < MIS_MAX_LAYERS; ++n)
    plat_CheckItem(dlg, LAYERPANEL_ID_FIRST_BOX + n,
                   (page.info.hidden_layers & info_LayerBit(n)) == 0);
}

// Where the panel was last closed in this run (-1: not yet); the setting keeps it for the next
// run, and this stays when the settings cannot be written.
int g_place_x = -1, g_place_y = -1;

// Where the panel opens: where it was closed, else inside the map's top-right corner.
void Place(PLAT_WINDOW dlg) {
  int x = g_place_x, y = g_place_y;
  std::string kept;
  if ((x < 0 || y < 0) && plat_SettingGet(LAYERPANEL_PLACE_SETTING, &kept) &&
      std::sscanf(kept.c_str(), "%d,%d", &x, &y) != 2)
    x = y = -1;
  if ((x < 0 || y < 0) && plat_GetWindowPos(map_Window(), &x, &y)) {
    int mw = 0, mh = 0, pw = 0, ph = 0;
    plat_GetClientSize(map_Window(), &mw, &mh);
    plat_GetClientSize(dlg, &pw, &ph);
    x = std::max(x, x + mw - pw - LAYERPANEL_MAP_INSET);
    y += LAYERPANEL_MAP_INSET;
  }
  if (x >= 0 && y >= 0) plat_PlaceWindow(dlg, x, y);
}

// Keeps where the panel is, for its next opening and the next run.
void KeepPlace(PLAT_WINDOW dlg) {
  if (!plat_GetWindowPos(dlg, &g_place_x, &g_place_y)) return;
  plat_SettingSet(LAYERPANEL_PLACE_SETTING,
                  (std::to_string(g_place_x) + "," + std::to_string(g_place_y)).c_str());
}

// Names, counts, boxes and the default layer of page.
void Show(PLAT_WINDOW dlg, const MISSION& page) {
  plat_SelectorClear(dlg, LAYERPANEL_ID_DEFAULT);
  for (int n = 0; n < MIS_MAX_LAYERS; ++n) {
    char name[kNameSize];
    layerpanel_LayerName(page, n, name);
    plat_SetItemText(dlg, LAYERPANEL_ID_FIRST_BOX + n, name);
    plat_SetItemText(dlg, LAYERPANEL_ID_FIRST_COUNT + n,
                     std::to_string(layerpanel_ItemCount(page, n)).c_str());
    plat_SelectorAdd(dlg, LAYERPANEL_ID_DEFAULT, name, n);
  }
  plat_SelectorSetIndex(dlg, LAYERPANEL_ID_DEFAULT, page.info.default_layer);
  ShowBoxes(dlg, page);
}

// The current page takes the new layer view (its default layer shown), the boxes follow, the
// map is drawn.
void Store(PLAT_WINDOW dlg, uint32_t hidden_layers, int default_layer) {
  PAGE_REF page = mission_CurrentRef();
  info_SetLayerView(page, hidden_layers, default_layer);
  ShowBoxes(dlg, page);
  map_Render(page);
}

intptr_t LayerPanelProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t b, void*) {
  const MISSION& page = mission_CurrentPage();
  switch (msg) {
    case PLAT_MSG_INITDIALOG:
      dlg_SetTextsOr(dlg, kSection, kTexts);
      Place(dlg);
      Store(dlg, page.info.hidden_layers, page.info.default_layer);
      Show(dlg, page);
      return 1;
    case PLAT_MSG_CLOSE: plat_DestroyWindow(dlg); return 1;
    case PLAT_MSG_DESTROY:
      KeepPlace(dlg);
      if (Window() == dlg) Window() = nullptr;
      return 1;
    case PLAT_MSG_COMMAND: break;
    default: return 0;
  }
  const int id = static_cast<int>(a);
  if (id == PLAT_ID_CANCEL) {
    plat_DestroyWindow(dlg);
    return 1;
  }
  if (id >= LAYERPANEL_ID_FIRST_BOX && id < LAYERPANEL_ID_FIRST_BOX + MIS_MAX_LAYERS) {
    const uint32_t bit = info_LayerBit(id - LAYERPANEL_ID_FIRST_BOX);
    const uint32_t hidden = page.info.hidden_layers;
    Store(dlg, plat_IsItemChecked(dlg, id) ? hidden & ~bit : hidden | bit, page.info.default_layer);
    return 1;
  }
  if (id == LAYERPANEL_ID_SHOW_ALL || id == LAYERPANEL_ID_HIDE_ALL) {
    Store(dlg, id == LAYERPANEL_ID_SHOW_ALL ? 0u : 0xFFFFFFFFu, page.info.default_layer);
    return 1;
  }
  if (id == LAYERPANEL_ID_DEFAULT && b == PLAT_NOTIFY_SELCHANGE) {
    const int n = plat_SelectorIndex(dlg, LAYERPANEL_ID_DEFAULT);
    if (n >= 0) Store(dlg, page.info.hidden_layers, n);
    return 1;
  }
  return 0;
}

}  // namespace

void layerpanel_LayerName(const MISSION& page, int n, std::span<char> out) {
  if (out.empty()) return;
  out[0] = '\0';
  if (n < 0 || n >= MIS_MAX_LAYERS) return;
  str_Copy(out, dlg_LayerLine(n + 1, page.layers[n].description));
}

int layerpanel_ItemCount(const MISSION& page, int n) {
  if (n < 0 || n >= MIS_MAX_LAYERS) return 0;
  int count = 0;
  for (int i = 0; i < page.item_count; ++i) count += page.items[i].layer == n;
  return count;
}

PLAT_WINDOW layerpanel_Toggle(PLAT_WINDOW owner) {
  if (Window()) {
    layerpanel_Close();
    return nullptr;
  }
  Window() = plat_CreateModeless(owner, "VISIBLELAYERS", LayerPanelProc, nullptr);
  return Window();
}

PLAT_WINDOW layerpanel_Window() { return Window(); }

void layerpanel_Refresh() {
  if (Window()) Show(Window(), mission_CurrentPage());
}

void layerpanel_Close() {
  if (Window()) plat_DestroyWindow(Window());
}
