// edit_cases.h -- what one-line edits take as the user types, the same on both backends: the
// cases the headless and the Qt backend tests type.
#pragma once

#include "platform/platform.h"

namespace edit_cases {

struct TYPED {
  int flags;
  const char* typed;
  const char* shown;  // what the edit holds afterwards
};

// Every edit turns a double quote into a single quote; numeric edits keep only what their field
// holds: digits, a leading minus where signed, one decimal point where real, 32 bits.
constexpr TYPED kTyped[] = {
    {0, "say \"hi\"", "say 'hi'"},
    {PLAT_CTL_MULTILINE, "a \"b\"", "a 'b'"},
    {PLAT_CTL_SIGNED, "abc", ""},
    {PLAT_CTL_SIGNED, "-12x3", "-123"},
    {PLAT_CTL_SIGNED, "55.7", "557"},
    {PLAT_CTL_SIGNED, "1-2", "12"},
    {PLAT_CTL_NUMBER, "-5", "5"},
    {PLAT_CTL_REAL, "-55.7.1", "-55.71"},
    {PLAT_CTL_SIGNED, "99999999999", "999999999"},
    {PLAT_CTL_SIGNED, "-2147483648", "-2147483648"},
    {PLAT_CTL_NUMBER, "4294967296", "429496729"},
};

}  // namespace edit_cases
