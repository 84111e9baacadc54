// trn_fuzz.cpp -- the terrain description reader (.trn line handler) on any bytes: every
// name field must stay terminated and the type count within its array.
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "gamedata/terrain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_Init();
  int before = fuzz_PoolBlocks();
  if (!fuzz_WriteFile("input.trn", data, size)) return 0;
  static TERRAIN_DESC desc;
  std::memset(&desc, 0xA5, sizeof desc);  // the reader must set every field it keeps
  std::string name = fuzz_Path("input");  // terrain_LoadDesc sets the extension
  terrain_LoadDesc(name.c_str(), desc);
  if (desc.type_count < 0 || desc.type_count > TERRAIN_MAX_TYPES) __builtin_trap();
  const char* fields[] = {desc.color_map,    desc.elev_map,      desc.detail_map,
                          desc.detail_color, desc.detail_elev,   desc.detail_shade,
                          desc.char_data,    desc.sky_map,       desc.sky_palette,
                          desc.water_map,    desc.water_palette, desc.moon_sun_object,
                          desc.star_field};
  for (const char* f : fields) {
    if (!std::memchr(f, 0, TERRAIN_FILE_SIZE)) __builtin_trap();
  }
  if (!std::memchr(desc.terrain_name, 0, TERRAIN_NAME_SIZE) ||
      !std::memchr(desc.terrain_creator, 0, TERRAIN_CREATOR_SIZE))
    __builtin_trap();
  fuzz_CheckPools("trn_fuzz", before);
  fuzz_EndInput();
  return 0;
}
