// colors.cpp -- the named colour table and its two lookups.
#include "mapview/colors.h"

#include "foundation/format.h"

namespace {

// Maps between a colour's index, its RGB value and its name through one constant table, where an
// entry's position is its index, so reordering entries changes the colour every stored index
// gives.
constexpr NAMED_COLOR kNamedColors[COLOR_NAMED_COUNT] = {
    {0xFF8F00, "ORANGE"},    {0x000000, "BLACK"},      {0xFFFF00, "YELLOW"},
    {0xFF0000, "RED"},       {0x00FF00, "GREEN"},      {0x0000FF, "BLUE"},
    {0x8F8F8F, "GRAY"},      {0xDCDCDC, "LTGRAY"},     {0x8F008F, "PURPLE"},
    {0x00FFFF, "CYAN"},      {0xBB7106, "BROWN"},      {0x009186, "AQUA"},
    {0xB2006A, "INDIGO"},    {0xF4AC35, "TAN"},        {0x008F8F, "TEAL"},
    {0x8F0000, "DARKRED"},   {0xFFFFFF, "WHITE"},      {0x8F8FFF, "VIOLET"},
    {0xFF008F, "PINK"},      {0xFF00FF, "MAGENTA"},    {0x00008F, "DARKBLUE"},
    {0x008F00, "DARKGREEN"}, {0xA07B00, "DARKYELLOW"},
};

}  // namespace

std::span<const NAMED_COLOR> color_Table() { return kNamedColors; }

// The range check runs before the array read; map_ItemColor passes -1 on purpose to get white.
uint32_t color_ByIndex(int index) {
  if (index < 0 || index >= COLOR_NAMED_COUNT) return 0xFFFFFF;
  return kNamedColors[index].color;
}

// A result of 0 can mean a match on ORANGE or no match.
int color_IndexByName(const char* name) {
  if (!name) return 0;
  for (int i = 0; i < COLOR_NAMED_COUNT; ++i)
    if (str_EqualNoCase(kNamedColors[i].name, name)) return i;
  return 0;
}
