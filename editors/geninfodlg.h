// geninfodlg.h -- the general information editor (GENERALINFO) of the page (command 185 of the main
// window): name, designer, terrain, map types, overrides, sky, goals, equipment and wind.
#pragma once

#include "platform/platform.h"

struct MISSION;
class PAGE_REF;

// ==== controls of "GENERALINFO" ====

constexpr int GENINFO_ID_NAME = 3800;
constexpr int GENINFO_ID_DESIGNER = 3801;
constexpr int GENINFO_ID_TERRAIN = 3802;
constexpr int GENINFO_ID_ITEM_COLORS = 3803;
constexpr int GENINFO_ID_CNV_FILE = 3828;
constexpr int GENINFO_ID_TT_FILE = 3830;

constexpr int GENINFO_ID_CLASS = 3812;  // player class: disabled and empty
constexpr int GENINFO_ID_PRIMARY = 3805;
constexpr int GENINFO_ID_SECONDARY = 3806;
constexpr int GENINFO_ID_SIDEARM = 3807;
constexpr int GENINFO_ID_EXPLOSIVES = 3811;
constexpr int GENINFO_ID_AUXILIARY = 3808;
constexpr int GENINFO_ID_TEAMMATE_PRIMARY = 3809;
constexpr int GENINFO_ID_TEAMMATE_SECONDARY = 3810;

constexpr int GENINFO_ID_COOPERATIVE = 3821;
constexpr int GENINFO_ID_DEATHMATCH = 3822;
constexpr int GENINFO_ID_TEAM_DEATHMATCH = 3826;
constexpr int GENINFO_ID_KING_OF_THE_HILL = 3823;
constexpr int GENINFO_ID_TEAM_KING_OF_THE_HILL = 3827;
constexpr int GENINFO_ID_CAPTURE_THE_FLAG = 3825;
constexpr int GENINFO_ID_ATTACK_AND_DEFEND = 3831;
constexpr int GENINFO_ID_SEARCH_AND_DESTROY = 3832;
constexpr int GENINFO_ID_FLAGBALL = 3833;

constexpr int GENINFO_ID_WATER_OVERRIDE = 1153;
constexpr int GENINFO_ID_WATER_LEVEL = 1002;
constexpr int GENINFO_ID_FOG_LEVEL_OVERRIDE = 1154;
constexpr int GENINFO_ID_FOG_LEVEL = 1001;
constexpr int GENINFO_ID_FOG_COLOR_OVERRIDE = 1155;
constexpr int GENINFO_ID_FOG_RED = 1007;
constexpr int GENINFO_ID_FOG_GREEN = 1008;
constexpr int GENINFO_ID_FOG_BLUE = 1010;
constexpr int GENINFO_ID_NO_VOXELS = 1159;
constexpr int GENINFO_ID_NO_SHADOWS = 1160;

constexpr int GENINFO_ID_WEATHER_OVERRIDE = 1157;
constexpr int GENINFO_ID_WEATHER = 1156;
constexpr int GENINFO_ID_SUN = 1158;
constexpr int GENINFO_ID_NIGHT = 3829;

constexpr int GENINFO_ID_WIN_FIRST = 1174;   // boxes 1174 ... 1177: win sub goals 0 ... 3
constexpr int GENINFO_ID_LOSE_FIRST = 1178;  // boxes 1178 ... 1181: lose sub goals 0 ... 3

constexpr int GENINFO_ID_ARTY = 3816;
constexpr int GENINFO_ID_CAMP_VAR_BASE = 3860;  // box 3860 + n shows bit n of visible_if
constexpr int GENINFO_CAMP_VARS = 30;           // campaign variables 1 ... 30
constexpr int GENINFO_ID_WIND_SPEED = 1231;
constexpr int GENINFO_ID_WIND_DIRECTION = 1230;

constexpr int GENINFO_TEXT_CHARS = 77;  // name and designer
constexpr int GENINFO_FILE_CHARS = 12;  // cnv_file and tt_file
constexpr int GENINFO_ID_WIND_LABEL = 1233;  // "SPEED_KPH"
// A fog level or wind speed typed outside 0 ... its limit is refused on OK with an error box;
// a value left as shown is kept whatever it is.
constexpr int GENINFO_MAX_FOG_LEVEL = 7;
constexpr int GENINFO_MAX_WIND_SPEED = 45;

// ==== running it ====

// Runs the modal dialog on page (the current page) and returns its result (PLAT_IDOK or
// PLAT_IDCANCEL, -1 when the template is missing). OK gives every control to page->info, its sub
// goals and loadouts as one undo step, and reloads the terrain when another terrain file was
// chosen (a status window shows the loading meanwhile); Cancel changes nothing. A value no
// control can show is kept unless its control is changed, so OK without a change is no step.
int geninfo_Run(PLAT_WINDOW owner, PAGE_REF page);
