// layerpanel.h -- the layers panel (command 230 of the main window, the "Layers..." button): a
// modeless tool window beside the map listing the 32 layers of the current page, each with its
// visibility box and the number of items on it, and the default layer of new items.
#pragma once

#include <span>

#include "platform/platform.h"

struct MISSION;

// ==== controls of "VISIBLELAYERS" ====

constexpr int LAYERPANEL_ID_GROUP = 1205;
constexpr int LAYERPANEL_ID_FIRST_BOX = 4800;    // boxes 4800 ... 4831: layer 0 ... 31 shown
constexpr int LAYERPANEL_ID_FIRST_COUNT = 4860;  // texts 4860 ... 4891: items on layer 0 ... 31
constexpr int LAYERPANEL_ID_DEFAULT_LABEL = 1206;
constexpr int LAYERPANEL_ID_DEFAULT = 4853;
constexpr int LAYERPANEL_ID_SHOW_ALL = 4851;
constexpr int LAYERPANEL_ID_HIDE_ALL = 4852;

// the setting that keeps the panel's place between runs: "x,y" in the main window's client area
constexpr const char* LAYERPANEL_PLACE_SETTING = "places/layers";
constexpr int LAYERPANEL_MAP_INSET = 16;  // a first opening puts it this far into the map's
                                          // top-right corner

// ==== pieces ====

// The name of layer n (0 ... 31) into out: "%2i - %s" with n + 1 and the description, or the
// text of ("Dialog Message", "LAYERNAME") formatted with n + 1 when the description is empty.
// Empty for a layer outside 0 ... 31.
void layerpanel_LayerName(const MISSION& page, int n, std::span<char> out);
// The number of items of page on layer n (0 for a layer outside 0 ... 31).
int layerpanel_ItemCount(const MISSION& page, int n);

// ==== the window ====

// Opens the panel owned by owner on the current page, or closes it when it is open. It opens
// where it was last closed (this run, else the place setting), the first time inside the map's
// top-right corner; closing keeps its place in the setting. Opening shows the default layer
// (clears its bit). Every change goes into the current page's info at
// once (hidden_layers, default_layer, the default layer always shown; view state, no undo step)
// and renders the map. Returns the open panel, none after closing or when it cannot be made.
PLAT_WINDOW layerpanel_Toggle(PLAT_WINDOW owner);
// The open panel, or none.
PLAT_WINDOW layerpanel_Window();
// Shows the current page's layers (names, counts, boxes, default layer) when the panel is open:
// after a page switch and after changes of the items, the layers or the layer view.
void layerpanel_Refresh();
// Closes the panel when it is open.
void layerpanel_Close();
