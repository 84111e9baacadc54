// sun.h -- the sun settings of sunsets.def: at most 64 SUN_SETTING records in file order, named
// by their display texts from the items.bin table once renamed.
#pragma once

#include <cstdint>
#include <span>

struct REPORT;
struct TEXT_TABLE;

// ==== the table ====

constexpr int SUN_MAX_SETTINGS = 64;  // settings kept
constexpr int SUN_NAME_SIZE = 64;     // name field; at most 63 characters
constexpr int SUN_FILE_SIZE = 16;     // skygrad, clouds
constexpr const char* SUN_FILE_NAME = "sunsets.def";
constexpr const char* SUN_TEXT_SECTION = "SunSettings";  // section of the display names

struct SUN_SETTING {
  char name[SUN_NAME_SIZE];  // the key at load, then its display text
  char skygrad[SUN_FILE_SIZE];
  char clouds[SUN_FILE_SIZE];
  int32_t skyheight;
  int32_t horizon;  // 16.16 fixed point
  uint8_t id;       // the number stored in missions (low 8 bits of the file's value)
  uint8_t gamma;
  uint8_t sat;
  uint8_t r;
  uint8_t g;
  uint8_t b;
};

// ==== loading ====

// Reads sunsets.def through the file layer (sun_LoadFile).
bool sun_Load(REPORT* report);
// Empties the table and reads file_name. False, with no settings, when the file is not found.
// An unknown keyword or a 65th block puts the parser's line error into report (none: dropped)
// and stops the parse: the settings completed before stay and the result is false. True when
// every line was read.
bool sun_LoadFile(const char* file_name, REPORT* report);
// Replaces each setting's name by the text of that key in section "SunSettings" of table
// (normally the items.bin table) when it is there and not empty; nothing when table is none.
void sun_RenameFromTable(const TEXT_TABLE* table);
// Empties the table.
void sun_Clear();

// ==== access ====

int sun_Count();
// The setting at index, or none when index is outside 0 ... count - 1.
const SUN_SETTING* sun_Get(int index);
std::span<const SUN_SETTING> sun_All();
