// kit_pff.cpp -- the PFF archive writer: a 20-byte header, the entries' data one after
// another, then the directory of 36-byte entries.
#include "foundation/file.h"
#include "foundation/scramble.h"
#include "tools/datakit/kit.h"

std::vector<uint8_t> kit_BuildPff(std::span<const KIT_PFF_ENTRY> entries) {
  KIT_BYTES out;
  out.U32(PFF_HEADER_SIZE);
  out.U32(0);
  out.U32(static_cast<uint32_t>(entries.size()));
  out.U32(0);
  out.U32(0);  // directory offset, set below

  std::vector<uint32_t> offsets;
  for (const KIT_PFF_ENTRY& e : entries) {
    offsets.push_back(static_cast<uint32_t>(out.data.size()));
    std::vector<uint8_t> data = e.data;
    if (e.scrambled) scramble_PffEntry(data);
    out.Bytes(data);
  }
  out.Put32(16, static_cast<uint32_t>(out.data.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    out.U32(entries[i].scrambled ? PFF_FLAG_SCRAMBLED : 0u);
    out.U32(offsets[i]);
    out.U32(static_cast<uint32_t>(entries[i].data.size()));
    out.U32(0);
    out.Fixed(entries[i].name, PFF_NAME_SIZE);
  }
  return out.data;
}
