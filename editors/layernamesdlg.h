// layernamesdlg.h -- the layer names dialog of the page (command 231 of the main window): the
// description and colour of each of the 32 layers.
#pragma once

#include "platform/platform.h"

struct MISSION;
class PAGE_REF;

// ==== controls of "LAYERNAMES" ====

constexpr int LAYERNAMES_ID_LIST = 4900;
constexpr int LAYERNAMES_ID_NAME_LABEL = 4901;
constexpr int LAYERNAMES_ID_NAME = 4902;
constexpr int LAYERNAMES_ID_COLOR_LABEL = 4903;
constexpr int LAYERNAMES_ID_COLOR = 1238;
constexpr int LAYERNAMES_DESC_CHARS = 79;  // characters of a description that are stored

// ==== running it ====

// Runs the modal dialog on page and returns PLAT_IDOK (OK is its only way out; -1 when the
// template is missing). A colour takes effect at once and repaints the map; descriptions are
// stored as typed, at the latest when another layer is chosen or OK is pressed.
int layernames_Run(PLAT_WINDOW owner, PAGE_REF page);
