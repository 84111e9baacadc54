// layernamesdlg.cpp -- the layer names dialog "LAYERNAMES".
//
// One layer is current at a time: its line is selected, its description is in the edit and its
// colour in the selector. While the dialog fills its own controls (g.filling) the notifications
// those changes cause are ignored, so only the user's changes are taken. A description is
// stored only when the edit's text differs from what it showed, so a description longer than
// the edit holds survives being looked at.
#include "editors/layernamesdlg.h"

#include <string>

#include "editors/dlgtext.h"
#include "foundation/format.h"
#include "foundation/texttable.h"
#include "mapview/colors.h"
#include "mapview/render.h"
#include "mission/mission.h"
#include "mission/records.h"

namespace {

constexpr const char* kSection = "Dialog Message";

struct LAYERNAMES_STATE {
  PAGE_REF page;
  int current;        // layer shown in the edit and the selector
  bool filling;       // the dialog is changing its own controls
  std::string shown;  // what the edit held when the current layer was shown
};

// The line of layer n: its number n + 1 and its description (" 4 - " for an unnamed layer).
std::string LineText(const MISSION& page, int n) {
  return dlg_NumberedLine(n + 1, page.layers[n].description);
}

// Stores the edit's text as the current layer's description unless it is what was shown.
void StoreDescription(PLAT_WINDOW dlg, LAYERNAMES_STATE& st) {
  if (dlg_TextChanged(dlg, LAYERNAMES_ID_NAME, LAYERNAMES_DESC_CHARS, st.shown))
    records_SetDescription(st.page, RECORD_LAYERS, st.current, st.shown);
}

// Makes layer n current and shows it.
void ShowLayer(PLAT_WINDOW dlg, LAYERNAMES_STATE& st, int n) {
  st.filling = true;
  st.current = n;
  plat_ListSetSelection(dlg, LAYERNAMES_ID_LIST, n);
  st.shown =
      dlg_ShowText(dlg, LAYERNAMES_ID_NAME, st.page->layers[n].description, LAYERNAMES_DESC_CHARS);
  plat_SelectorSelectValue(dlg, LAYERNAMES_ID_COLOR, st.page->layers[n].color);
  st.filling = false;
}

void OnInit(PLAT_WINDOW dlg, LAYERNAMES_STATE& st) {
  st.filling = true;
  dlg_SetCaption(dlg, kSection, "LAYER_NAMES");
  dlg_SetText(dlg, LAYERNAMES_ID_NAME_LABEL, kSection, "NAME");
  dlg_SetText(dlg, LAYERNAMES_ID_COLOR_LABEL, kSection, "Color");
  dlg_SetText(dlg, PLAT_ID_OK, kSection, "OK");
  plat_SetEditLimit(dlg, LAYERNAMES_ID_NAME, LAYERNAMES_DESC_CHARS);
  plat_ListClear(dlg, LAYERNAMES_ID_LIST);
  for (int n = 0; n < MIS_MAX_LAYERS; ++n)
    plat_ListAdd(dlg, LAYERNAMES_ID_LIST, LineText(st.page, n).c_str());
  plat_SelectorClear(dlg, LAYERNAMES_ID_COLOR);
  int index = 0;
  for (const NAMED_COLOR& c : color_Table())
    plat_SelectorAdd(dlg, LAYERNAMES_ID_COLOR, text_Get("Colors", c.name), index++);
  ShowLayer(dlg, st, 0);
}

void OnCommand(PLAT_WINDOW dlg, LAYERNAMES_STATE& st, int id, int notify) {
  const MISSION& page = st.page;
  if (id == LAYERNAMES_ID_LIST && notify == PLAT_NOTIFY_SELCHANGE) {
    StoreDescription(dlg, st);
    const int n = plat_ListSelection(dlg, LAYERNAMES_ID_LIST);
    ShowLayer(dlg, st, (n >= 0 && n < MIS_MAX_LAYERS) ? n : st.current);
  } else if (id == LAYERNAMES_ID_NAME && notify == PLAT_NOTIFY_EDITCHANGE) {
    StoreDescription(dlg, st);
    st.filling = true;
    dlg_ReplaceListLine(dlg, LAYERNAMES_ID_LIST, st.current, LineText(page, st.current).c_str());
    st.filling = false;
  } else if (id == LAYERNAMES_ID_COLOR && notify == PLAT_NOTIFY_SELCHANGE) {
    if (plat_SelectorIndex(dlg, LAYERNAMES_ID_COLOR) < 0) return;
    records_SetColor(st.page, RECORD_LAYERS, st.current,
                     plat_SelectorValue(dlg, LAYERNAMES_ID_COLOR));
    // The map pane renders the page when it paints: items coloured by layer change at once.
    if (PLAT_WINDOW main = plat_MainWindow()) plat_InvalidateWindow(main, 0);
    if (PLAT_WINDOW map = map_Window()) plat_InvalidateWindow(map, 0);
  }
}

// OK, Escape and the close box all store the current entry and close: the dialog stores as the
// user works, so there is nothing to take back.
void CloseAsOk(PLAT_WINDOW dlg, LAYERNAMES_STATE& st) {
  StoreDescription(dlg, st);
  plat_EndDialog(dlg, PLAT_IDOK);
}

intptr_t LayerNamesProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t b, void* user) {
  LAYERNAMES_STATE& st = *static_cast<LAYERNAMES_STATE*>(user);
  switch (msg) {
    case PLAT_MSG_INITDIALOG: OnInit(dlg, st); return 1;
    case PLAT_MSG_CLOSE: CloseAsOk(dlg, st); return 1;
    case PLAT_MSG_COMMAND:
      if (a == PLAT_ID_OK || a == PLAT_ID_CANCEL) {
        CloseAsOk(dlg, st);
        return 1;
      }
      if (!st.filling) OnCommand(dlg, st, static_cast<int>(a), static_cast<int>(b));
      return 1;
    default: return 0;
  }
}

}  // namespace

int layernames_Run(PLAT_WINDOW owner, PAGE_REF page) {
  LAYERNAMES_STATE st{page, 0, false, {}};
  return plat_DialogBox(owner, "LAYERNAMES", LayerNamesProc, &st);
}
