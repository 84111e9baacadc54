// items.h -- the item catalogue: one ITEM_DEF per item type of items.def, read once at start-up
// and read-only afterwards (except the model references the model loader fills in).
#pragma once

#include <cstdint>
#include <span>

#include "foundation/report.h"

struct MODEL;  // a loaded map model (models module)

// ==== kinds, flags, type ids ====

enum ITEM_KIND : int {
  ITEM_KIND_NONE = 0,  // a block without a recognised "type" line
  ITEM_KIND_VEHICLE = 1,
  ITEM_KIND_DECORATION = 2,
  ITEM_KIND_PERSON = 3,
  ITEM_KIND_MARKER = 4,
  ITEM_KIND_BUILDING = 5,
  ITEM_KIND_OBJECT = 6,
  ITEM_KIND_EFFECT = 8,
};

// Bits of ITEM_DEF::attrib, by their "attrib:" words.
enum ITEM_ATTRIB : uint32_t {
  ITEM_ATTR_GOOD = 0x0001,     // "good": new items get team 1
  ITEM_ATTR_EVIL = 0x0002,     // "evil": new items get team 2 (wins over good)
  ITEM_ATTR_AIDATA = 0x0004,   // "aidata"
  ITEM_ATTR_FO = 0x0008,       // "fo"
  ITEM_ATTR_MOVECB = 0x0010,   // "movecb"
  ITEM_ATTR_POWERUP = 0x0020,  // "powerup"
  ITEM_ATTR_FLESH = 0x0040,    // "flesh"
  ITEM_ATTR_NOAK = 0x0080,     // "NoAK"
  ITEM_ATTR_NOTOOL = 0x0100,   // "NoTool": left out of the editor's type lists
  ITEM_ATTR_SNAP = 0x0200,     // "snap"
  ITEM_ATTR_PFOIL = 0x0400,    // "pfoil"
  ITEM_ATTR_TRAIN = 0x0800,    // "train"
  ITEM_ATTR_SD = 0x1000,       // "S&D"
  ITEM_ATTR_NOCTOOL = 0x2000,  // "NoCTool"
};

// Type ids (as stored in missions) that the editor gives a meaning of its own.
constexpr int ITEM_TYPE_WAYPOINT_MARKER = 6005;
constexpr int ITEM_TYPE_CIRCLE_MARKER = 6006;
constexpr int ITEM_TYPE_AREA_TRIGGER_MARKER = 6013;

// ==== the record ====

constexpr int ITEM_NAME_SIZE = 64;      // name field
constexpr int ITEM_NAME_MAX = 62;       // characters of the "begin" value kept
constexpr int ITEM_FILE_SIZE = 16;      // graphic, husk, chr_file, anim_def
constexpr int ITEM_FUNC_SIZE = 12;      // ai_function, move_function, ambient names
constexpr int ITEM_AMBIENT_SLOTS = 4;   // ambient sounds per type
constexpr int ITEM_ID_OFFSET = 100000;  // file ids are stored ids + 100,000

struct ITEM_DEF {
  char name[ITEM_NAME_SIZE];     // key of lookups by name, without regard to case
  int32_t id;                    // type id as stored in missions
  uint32_t attrib;               // ITEM_ATTRIB bits
  int32_t kind;                  // ITEM_KIND
  char graphic[ITEM_FILE_SIZE];  // model name (file graphic.3di); empty = no model
  char husk[ITEM_FILE_SIZE];
  char chr_file[ITEM_FILE_SIZE];
  char anim_def[ITEM_FILE_SIZE];
  MODEL* model;  // set by the model loader; never read from the file
  char ai_function[ITEM_FUNC_SIZE];
  char move_function[ITEM_FUNC_SIZE];
  int32_t hp[2];
  int32_t scale;  // 16.16 fixed point; 0 = absent (drawn as 1.0)
  int32_t phrase_set;
  int32_t face_set;
  int32_t acceleration;  // file value x 1024
  int32_t turn_rate;     // 1/1024 of a full turn
  int32_t axle_dist;     // 16.16 fixed point
  char ambient_name[ITEM_AMBIENT_SLOTS][ITEM_FUNC_SIZE];
  int32_t ambient_value[ITEM_AMBIENT_SLOTS];
  int32_t interrupt_sound_id;
  int32_t extra;
  int32_t af3type;
  int32_t random_size;  // numbered variants of this type; 0 = none
};

// ==== loading ====

// Name of the catalogue's memory block.
constexpr const char* ITEMS_BLOCK_NAME = "Item Defs";
// Caption of the box the editor shows (with the keyword as its text) for an unknown keyword.
constexpr const char* ITEMS_UNKNOWN_TOKEN_CAPTION =
    "Unrecognized Token in ITEMS.DEF.  Notify Tools Programmer";

// Frees the previous catalogue and reads file_name (through the file layer) in two passes with
// the scramble seed (0 = plain text; scramble.h has the items.def seed). False only when the
// catalogue's memory cannot be had (the catalogue is then empty); a missing file gives an empty
// catalogue and true. Unknown keywords are skipped, each a warning in report (the file, its line
// and the keyword as the text).
bool items_LoadDefs(const char* file_name, uint32_t seed, REPORT* report = nullptr);
// Frees the catalogue; the count becomes 0.
void items_Free();

// ==== lookups ====

// Number of records.
int items_Count();
// The record at a catalogue index; none when index is outside 0 ... count - 1 (so the
// not-found index 0 of an empty catalogue names no record).
const ITEM_DEF* items_Get(int index);
// All records in catalogue order (empty when nothing is loaded).
std::span<const ITEM_DEF> items_All();
// Index of the first record whose name equals name without regard to case; 0 when none (or
// name is none).
int items_FindByName(const char* name);
// Index of the first record with that id; 0 when none.
int items_IndexById(int id);
// The first record with that id, or none.
const ITEM_DEF* items_GetById(int id);
// Kind of the record at index; ITEM_KIND_NONE when index names no record.
int items_KindAt(int index);

// The index of a randomly chosen numbered variant of the type at index (the name cut after its
// first '_', then "%02i" of a number 1 ... random_size), 0 when that variant is not in the
// catalogue; index itself when the type has no variants or index names no record.
int items_PickVariant(int index);
// As items_PickVariant with the variant number given (tests, callers with their own random
// source); number is used as given.
int items_VariantIndex(int index, int number);

// Sets the model reference of the record at index (model loader); nothing when index names no
// record.
void items_SetModel(int index, MODEL* model);
