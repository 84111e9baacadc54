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

// A loadout slot with no weapon chosen (the editor stores it for an empty box).
constexpr int WEAPON_NONE = -1;

// True when value is WEAPON_NONE or the number of one of the choices.
constexpr bool weapons_Offers(std::span<const WEAPON_CHOICE> choices, int value) {
  if (value == WEAPON_NONE) return true;
  for (const WEAPON_CHOICE& c : choices)
    if (c.value == value) return true;
  return false;
}
