// Keys picked by a switch over a field of the table rows, and keys of a table passed to a
// local function.
#include "foundation/format.h"
#include "foundation/texttable.h"

namespace {

enum ARGS : int { ARGS_NONE, ARGS_ONE, ARGS_TWO };

struct PHRASE {
  const char* key;
  const char* other;
  ARGS args;
};

constexpr PHRASE kPhrases[] = {
    {"SEES", "NOT_SEES", ARGS_TWO},
    {"ALIVE", nullptr, ARGS_ONE},
    {"NOTHING", nullptr, ARGS_NONE},
};

struct LIMIT {
  int most;
  const char* key;
};

constexpr LIMIT kLimits[] = {{4, "TOO_MANY_A"}, {8, "TOO_MANY_B"}};

void Report(const char* key, int found, int most) {
  char text[64];
  fmt_Format(text, text_Get("Limits", key), {found, most});
}

}  // namespace

std::string fixture_Phrase(const PHRASE& p, int a, int b) {
  char out[64];
  const char* format = text_Get("Phrases", p.key);
  switch (p.args) {
    case ARGS_NONE: fmt_Format(out, format, {}); break;
    case ARGS_ONE: fmt_Format(out, format, {a}); break;
    case ARGS_TWO: fmt_Format(out, format, {a, b}); break;
  }
  return out;
}

void fixture_Check(int found) {
  for (const LIMIT& l : kLimits) Report(l.key, found, l.most);
}
