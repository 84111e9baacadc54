// items_fuzz.cpp -- the item catalogue reader (items.def line handler, both passes) on any
// bytes, plain or behind the scramble header, then every lookup on what it read.
#include <cstring>
#include <vector>

#include "foundation/scramble.h"
#include "fuzz/fuzz_support.h"
#include "gamedata/items.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_Init();
  int before = fuzz_PoolBlocks();
  // the first byte picks the form: odd bytes store the rest scrambled as the game ships it
  bool scrambled = size > 0 && (data[0] & 1);
  std::span<const uint8_t> body =
      size > 0 ? std::span<const uint8_t>(data + 1, size - 1) : std::span<const uint8_t>();
  std::vector<uint8_t> file = scrambled ? scramble_MakeFile(body, SCRAMBLE_ITEMS_SEED)
                                        : std::vector<uint8_t>(body.begin(), body.end());
  const char* path = fuzz_WriteFile("items.def", file.data(), file.size());
  if (!path) return 0;
  items_LoadDefs(path, SCRAMBLE_ITEMS_SEED);
  int count = items_Count();
  if (static_cast<int>(items_All().size()) != count) __builtin_trap();
  for (int i = 0; i < count && i < 200; ++i) {
    const ITEM_DEF* def = items_Get(i);
    if (!def || !std::memchr(def->name, 0, ITEM_NAME_SIZE) ||
        !std::memchr(def->graphic, 0, ITEM_FILE_SIZE) ||
        !std::memchr(def->ai_function, 0, ITEM_FUNC_SIZE))
      __builtin_trap();
    int found = items_FindByName(def->name);
    if (found < 0 || found >= count) __builtin_trap();
    items_IndexById(def->id);
    items_GetById(def->id);
    items_KindAt(i);
    items_VariantIndex(i, 1);
    items_VariantIndex(i, def->random_size);
    items_VariantIndex(i, -7);
    items_PickVariant(i);
  }
  items_Get(-1);
  items_Get(count);
  items_FindByName(nullptr);
  items_PickVariant(count + 3);
  items_Free();
  fuzz_CheckPools("items_fuzz", before);
  fuzz_EndInput();
  return 0;
}
