// layervisdlg.cpp -- the layer visibility dialog "VISIBLELAYERS".
//
// Every change goes to the page at once (info_SetLayerView: view state, no undo step) and the map
// is rendered, so the user sees the effect while the dialog is open. The default layer is always
// shown: opening and every change clear its bit in hidden_layers before the boxes are set from
// the bits.
#include "editors/layervisdlg.h"

#include <cstdint>

#include "editors/dlgtext.h"
#include "foundation/format.h"
#include "foundation/texttable.h"
#include "mapview/render.h"
#include "mission/info.h"
#include "mission/mission.h"

namespace {

constexpr const char* kSection = "Dialog Message";
constexpr int kNameSize = MIS_DESC_SIZE + 8;  // "%2i - " and a whole description

// Box n checked exactly when layer n is shown.
void ShowBoxes(PLAT_WINDOW dlg, const MISSION& page) {
  for (int n = 0; n < MIS_MAX_LAYERS; ++n)
    plat_CheckItem(dlg, LAYERVIS_ID_FIRST_BOX + n,
                   (page.info.hidden_layers & info_LayerBit(n)) == 0);
}

// The page takes the new layer view (its default layer shown), the boxes follow, the map is drawn.
void Store(PLAT_WINDOW dlg, PAGE_REF page, uint32_t hidden_layers, int default_layer) {
  info_SetLayerView(page, hidden_layers, default_layer);
  ShowBoxes(dlg, page);
  map_Render(page);
}

void OnInit(PLAT_WINDOW dlg, PAGE_REF page) {
  dlg_SetCaption(dlg, kSection, "VISIBLE_LAYERS");
  dlg_SetText(dlg, LAYERVIS_ID_GROUP, kSection, "LAYER_VISIBILITY");
  dlg_SetText(dlg, LAYERVIS_ID_DEFAULT_LABEL, kSection, "DEFAULT_LAYER");
  dlg_SetText(dlg, LAYERVIS_ID_SHOW_ALL, kSection, "SHOW_ALL");
  dlg_SetText(dlg, LAYERVIS_ID_HIDE_ALL, kSection, "HIDE_ALL");
  dlg_SetText(dlg, PLAT_ID_OK, kSection, "OK");
  plat_SelectorClear(dlg, LAYERVIS_ID_DEFAULT);
  for (int n = 0; n < MIS_MAX_LAYERS; ++n) {
    char name[kNameSize];
    layervis_LayerName(page, n, name);
    plat_SetItemText(dlg, LAYERVIS_ID_FIRST_BOX + n, name);
    plat_SelectorAdd(dlg, LAYERVIS_ID_DEFAULT, name, n);
  }
  plat_SelectorSetIndex(dlg, LAYERVIS_ID_DEFAULT, page->info.default_layer);
  info_SetLayerView(page, page->info.hidden_layers, page->info.default_layer);
  ShowBoxes(dlg, page);
}

intptr_t LayerVisProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t b, void* user) {
  PAGE_REF page = *static_cast<PAGE_REF*>(user);
  if (msg == PLAT_MSG_INITDIALOG) {
    OnInit(dlg, page);
    return 1;
  }
  if (msg != PLAT_MSG_COMMAND) return 0;
  const int id = static_cast<int>(a);
  if (id == PLAT_ID_OK || id == PLAT_ID_CANCEL) {
    plat_EndDialog(dlg, id == PLAT_ID_OK ? PLAT_IDOK : PLAT_IDCANCEL);
    return 1;
  }
  if (id >= LAYERVIS_ID_FIRST_BOX && id < LAYERVIS_ID_FIRST_BOX + MIS_MAX_LAYERS) {
    const uint32_t bit = info_LayerBit(id - LAYERVIS_ID_FIRST_BOX);
    const uint32_t hidden = page->info.hidden_layers;
    Store(dlg, page, plat_IsItemChecked(dlg, id) ? hidden & ~bit : hidden | bit,
          page->info.default_layer);
    return 1;
  }
  if (id == LAYERVIS_ID_SHOW_ALL || id == LAYERVIS_ID_HIDE_ALL) {
    Store(dlg, page, id == LAYERVIS_ID_SHOW_ALL ? 0u : 0xFFFFFFFFu, page->info.default_layer);
    return 1;
  }
  if (id == LAYERVIS_ID_DEFAULT && b == PLAT_NOTIFY_SELCHANGE) {
    const int n = plat_SelectorIndex(dlg, LAYERVIS_ID_DEFAULT);
    if (n < 0) return 1;
    Store(dlg, page, page->info.hidden_layers, n);
    return 1;
  }
  return 0;
}

}  // namespace

void layervis_LayerName(const MISSION& page, int n, std::span<char> out) {
  if (out.empty()) return;
  out[0] = '\0';
  if (n < 0 || n >= MIS_MAX_LAYERS) return;
  str_Copy(out, dlg_LayerLine(n + 1, page.layers[n].description));
}

int layervis_Run(PLAT_WINDOW owner, PAGE_REF page) {
  return plat_DialogBox(owner, "VISIBLELAYERS", LayerVisProc, &page);
}
