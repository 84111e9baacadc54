// layervisdlg.h -- the layer visibility dialog of the page (command 230 of the main window):
// which of the 32 layers the map shows, and the default layer of new items.
#pragma once

#include <span>

#include "platform/platform.h"

struct MISSION;
class PAGE_REF;

// ==== controls of "VISIBLELAYERS" ====

constexpr int LAYERVIS_ID_GROUP = 1205;
constexpr int LAYERVIS_ID_FIRST_BOX = 4800;  // boxes 4800 ... 4831: layer 0 ... 31 shown
constexpr int LAYERVIS_ID_DEFAULT_LABEL = 1206;
constexpr int LAYERVIS_ID_DEFAULT = 4853;
constexpr int LAYERVIS_ID_SHOW_ALL = 4851;
constexpr int LAYERVIS_ID_HIDE_ALL = 4852;

// ==== layer names ====

// The name of layer n (0 ... 31) into out: "%2i - %s" with n + 1 and the description, or the
// text of ("Dialog Message", "LAYERNAME") formatted with n + 1 when the description is empty.
// Empty for a layer outside 0 ... 31.
void layervis_LayerName(const MISSION& page, int n, std::span<char> out);

// ==== running it ====

// Runs the modal dialog on page; every change goes into page->info at once (hidden_layers,
// default_layer, the default layer always shown; view state, no undo step) and renders the map.
// Returns PLAT_IDOK after OK, PLAT_IDCANCEL after Escape or the close box, -1 when the template
// is missing.
int layervis_Run(PLAT_WINDOW owner, PAGE_REF page);
