// weapons.h -- the weapons each loadout slot of a player class can hold (primary, secondary,
// sidearm, explosives, auxiliary): the number stored in the mission and the key of its name in
// section "Weapons". The general information editor offers exactly these; the mission check
// reports any other number.
#pragma once

#include <span>

// One weapon of a slot: its name key in section "Weapons" and the number the mission stores.
struct WEAPON_CHOICE {
  const char* key;
  int value;
};

inline constexpr WEAPON_CHOICE WEAPONS_PRIMARY[] = {
    {"PSG1S", 2}, {"BL50", 3},     {"SA80", 4},       {"AK47", 5},
    {"AK74U", 6}, {"M4CARBGL", 8}, {"M4SOPMODS", 10}, {"M16", 11},
    {"SAW", 12},  {"OICW", 13},    {"AWSNIPER", 15},  {"F88STEYR", 19},
    {"M24", 20},  {"M40", 21},     {"M60E3", 23},     {"FNMAG", 44},
};
inline constexpr WEAPON_CHOICE WEAPONS_SECONDARY[] = {{"MP5", 16}, {"MP5SD6", 17}, {"F89STEYR", 18}};
inline constexpr WEAPON_CHOICE WEAPONS_SIDEARM[] = {{"MK23", 24}, {"MK23S", 25}, {"GLOCK", 26},
                                                    {"MK3", 27},  {"P226", 28},  {"M9", 45}};
inline constexpr WEAPON_CHOICE WEAPONS_EXPLOSIVES[] = {{"AT4", 30}, {"SLAM", 34}, {"CLAYMORE", 35}};
inline constexpr WEAPON_CHOICE WEAPONS_AUXILIARY[] = {{"DAMMO", 37}, {"KVEST", 38}};

// The NPC weapons of the item attributes editor, in list order (not by number: 72 stands
// between 49 and 50); a person's weapon_type is one of these.
inline constexpr WEAPON_CHOICE WEAPONS_NPC[] = {
    {"NONE", 0},
    {"PSG1S", 2},
    {"BL50", 3},
    {"SA80_SEMI", 4},
    {"SA80_AUTO", 5},
    {"AK47_SEMI", 6},
    {"AK47_AUTO", 7},
    {"AK74U_SEMI", 8},
    {"AK74U_AUTO", 9},
    {"M4CARBGL_SEMI", 13},
    {"M4CARBGL_BURST", 14},
    {"M4CARBGL_GREN", 15},
    {"M4SOPMODS_SEMI", 19},
    {"M4SOPMODS_BURST", 20},
    {"M4SOPMODS_AUTO", 21},
    {"M16_SEMI", 22},
    {"M16_BURST", 23},
    {"M16_GREN", 24},
    {"SAW_SEMI", 25},
    {"SAW_AUTO", 26},
    {"OICW_SEMI", 27},
    {"OICW_BURST", 28},
    {"OICW_GREN", 29},
    {"C8A1_SEMI", 30},
    {"C8A1_BURST", 31},
    {"C8A1_AUTO", 32},
    {"AWSNIPER", 33},
    {"MP5_SEMI", 34},
    {"MP5_BURST", 35},
    {"MP5_AUTO", 36},
    {"MP5SD6_SEMI", 37},
    {"MP5SD6_BURST", 38},
    {"MP5SD6_AUTO", 39},
    {"F89STEYR_SEMI", 40},
    {"F89STEYR_BURST", 41},
    {"F89STEYR_AUTO", 42},
    {"F88STEYR_SEMI", 43},
    {"F88STEYR_BURST", 44},
    {"F88STEYR_AUTO", 45},
    {"M24SNIPER_BOLT", 46},
    {"M40SNIPER_BOLT", 47},
    {"M60E3_AUTO", 49},
    {"FNMAG_AUTO", 72},
    {"MK23_SEMI", 50},
    {"MK23S_SEMI", 51},
    {"GLOCK_SEMI", 52},
    {"MK3_SEMI", 53},
    {"P226_SEMI", 54},
    {"AT4", 56},
    {"KNIFE", 57},
    {"GRENADE", 58},
    {"CGRENADE", 59},
    {"SLAM", 60},
    {"CLAYMORE", 61},
    {"BINOC", 62},
    {"MG_HEAVY", 63},
    {"MG_LIGHT", 64},
    {"KVEST", 65},
    {"LASER", 67},
    {"DETONATOR", 68},
    {"MEDKIT", 69},
    {"DAMMO", 70},
    {"UAV", 71},
};

// A loadout slot with no weapon chosen (the editor stores it for an empty box).
constexpr int WEAPON_NONE = -1;

// True when value is WEAPON_NONE or the number of one of the choices.
constexpr bool weapons_Offers(std::span<const WEAPON_CHOICE> choices, int value) {
  if (value == WEAPON_NONE) return true;
  for (const WEAPON_CHOICE& c : choices)
    if (c.value == value) return true;
  return false;
}
