// Format calls of each shape the scan resolves, and two it leaves alone.
#include "foundation/format.h"
#include "foundation/texttable.h"

namespace {

// Looks up format texts by section and key, directly, through local wrappers and from a table, and
// hands each to the formatter with an argument list whose length differs from call to call.
constexpr const char* kSection = "Fixture";

const char* Text(const char* key) { return text_Get(kSection, key); }

struct ROW {
  const char* key;
  const char* english;
};

constexpr ROW kRows[] = {{"ROW_COUNT", "%i rows"}, {"ROW_NONE", "no rows"}};

std::string Line(const char* key, std::initializer_list<FMT_ARG> args) {
  return fmt_String(text_Get("Lines", key), args);
}

// Both arguments reach the formatter even when the caller leaves out n: WARN_NAME gets the name
// and a 0.
void Warn(const char* key, const char* name, int n = 0) {
  char text[64];
  fmt_Format(text, text_Get(kSection, key), {name, n});
}

}  // namespace

void fixture_Show(int n, double x, const std::string& name) {
  char text[64];
  fmt_Format(text, text_Get("Plain", "KINDS"), {n, "a", name.c_str(), n >> 8, x * 0.5, -7});
  const char* format = Text("WRAPPED");
  fmt_String(format, {n});
  for (const ROW& r : kRows) fmt_String(text_GetOr(kSection, r.key, r.english), {n});
  Line("LINE_ONE", {n});
  Line("LINE_NONE", {});
  Warn("WARN_NAME", "a");
  Warn("WARN_BOTH", "a", 2);
  fmt_Format(text, "%i is no lookup", {n});
  // fmt_Format(text, text_Get("Plain", "IN_A_COMMENT"), {n});
}
