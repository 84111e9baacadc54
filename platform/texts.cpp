// texts.cpp -- the lookup of the backends' own texts; each backend's objects hold it, since the
// layers above call it as they call the rest of the platform interface.
#include "platform/platform.h"

namespace {

PLAT_TEXT_LOOKUP& Lookup() {
  static PLAT_TEXT_LOOKUP lookup = nullptr;
  return lookup;
}

}  // namespace

void plat_SetTextLookup(PLAT_TEXT_LOOKUP lookup) { Lookup() = lookup; }

const char* plat_Text(const char* key, const char* english) {
  const char* text = Lookup() ? Lookup()(key, english) : nullptr;
  return text ? text : english;
}
