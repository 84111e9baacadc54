// panes.cpp -- the selected-item pane and the centre pane. Every text is a format from the UI
// text table (sections "Med Selection" and "Center Info") filled through the checked formatter,
// so a table text with wrong conversions still prints harmlessly.
#include "mapview/panes.h"

#include "foundation/format.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "mapview/sightview.h"
#include "mapview/view.h"
#include "mission/itemedit.h"
#include "mission/mission.h"

namespace {

// Both handles stay null until panes_SetWindows stores them; the invalidate calls and
// panes_FollowItem test for that first, so they do nothing before the windows exist.
PLAT_WINDOW g_item = nullptr;
PLAT_WINDOW g_centre = nullptr;
std::vector<PANE_LINE> g_painted;  // what the item pane showed at its last paint
bool g_item_asked = false;         // a paint of the item pane is asked for and not yet done
bool g_frozen = false;             // panes_SetFrozen

// The metrics are read anew on each call, so a paint and the comparison in panes_FollowItem lay
// the lines out by the same rule.
std::vector<PANE_LINE> item_lines(const MISSION& page) {
  int cw = 8, lh = 16;
  plat_FontMetrics(&cw, &lh);
  return panes_ItemLines(page, cw, lh);
}

// Positions count as well as texts, so lines that merely moved, as after a change of font metrics,
// also differ.
bool same_lines(const std::vector<PANE_LINE>& a, const std::vector<PANE_LINE>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].text != b[i].text) return false;
  return true;
}

std::string line(const char* key, std::initializer_list<FMT_ARG> args) {
  char buf[PANE_LINE_MAX + 1];
  fmt_Format(buf, text_Get("Med Selection", key), args);
  return buf;
}

// "61 (17.0 m), 62 (19.2 m)", or the SIGHT_NOBODY text; cut to fit a pane line.
std::string SightList(const std::vector<SIGHT_SEEN>& list) {
  if (list.empty()) return text_GetOr("Med Selection", "SIGHT_NOBODY", "nobody");
  std::string text;
  for (const SIGHT_SEEN& s : list) {
    char metres[32];
    map_SightDistanceText(s.distance, metres, sizeof metres);
    text += (text.empty() ? "" : ", ") + std::to_string(s.id) + " (" + metres + ")";
    // Tested after the append, so the text may end up longer than a pane line; the final cut is
    // left to the formatting in SightLines.
    if (text.size() > PANE_LINE_MAX) break;
  }
  return text;
}

// What the person or vehicle under the pointer sees and what sees it, from (x, y) down.
void SightLines(std::vector<PANE_LINE>& out, int x, int y, int lh) {
  const MAP_SIGHT_HOVER& h = map_Sight().hover;
  // A negative index means that nothing is hovered, and no lines are added.
  if (h.index < 0) return;
  char buf[PANE_LINE_MAX + 1];
  const std::string sees = SightList(h.sees), seen_by = SightList(h.seen_by);
  fmt_Format(buf, text_GetOr("Med Selection", "SIGHT_SEES", "Item %i sees: %s"),
             {h.id, sees.c_str()});
  out.push_back({x, y, buf});
  fmt_Format(buf, text_GetOr("Med Selection", "SIGHT_SEEN_BY", "Seen by: %s"), {seen_by.c_str()});
  out.push_back({x, y + lh, buf});
}

std::string line_fmt(const char* format, std::initializer_list<FMT_ARG> args) {
  char buf[PANE_LINE_MAX + 1];
  fmt_Format(buf, format, args);
  return buf;
}

void paint_lines(PLAT_WINDOW w, const std::vector<PANE_LINE>& lines) {
  for (const PANE_LINE& l : lines) plat_DrawText(w, l.x, l.y, l.text.c_str(), PLAT_TEXT_LEFT);
}

}  // namespace

void panes_SetWindows(PLAT_WINDOW item_pane, PLAT_WINDOW centre_pane) {
  g_item = item_pane;
  g_centre = centre_pane;
  // The remembered lines belong to the former window; the new one starts with none and gets a
  // paint asked for at once.
  g_painted.clear();
  g_item_asked = false;
  panes_InvalidateItem();
}
void panes_SetFrozen(bool frozen) { g_frozen = frozen; }
PLAT_WINDOW panes_ItemWindow() { return g_item; }
PLAT_WINDOW panes_CentreWindow() { return g_centre; }
void panes_InvalidateItem() {
  if (!g_item) return;
  g_item_asked = true;
  plat_InvalidateWindow(g_item, 1);
}
void panes_InvalidateCentre() {
  if (g_centre) plat_InvalidateWindow(g_centre, 1);
}

void panes_FollowItem(const MISSION& page) {
  // A pending paint will read the page as it is by then, so building the lines here would be
  // wasted work.
  if (!g_item || g_item_asked) return;
  if (!same_lines(item_lines(page), g_painted)) panes_InvalidateItem();
}

std::vector<PANE_LINE> panes_ItemLines(const MISSION& page, int cw, int lh) {
  std::vector<PANE_LINE> out;
  int x = PANE_TEXT_LEFT, y = PANE_TEXT_TOP;
  // Captures x and y by reference: each line lands at the current pen position, and the code below
  // moves the pen between calls.
  auto put = [&](std::string text) { out.push_back({x, y, std::move(text)}); };
  int last = sel_Anchor(page);
  // The anchor is checked against item_count before it indexes page.items. The hover lines still
  // follow: with lh 16 they start at y = 5 + 16 + 8 = 29.
  if (page.selected_count <= 0 || last < 0 || last >= page.item_count) {
    put(line("NO_ITEMS", {}));
    SightLines(out, x, y + lh + lh / 2, lh);
    return out;
  }
  const MIS_ITEM& it = page.items[last];
  put(line("SELECTED_NUM", {page.selected_count}));
  y += lh + lh / 2;
  put(line("ITEM_NUM", {last}));
  y += lh;
  // Indents the fields by one character; each such step is undone before the next heading.
  x += cw;
  const ITEM_DEF* def = items_Get(items_IndexById(it.type_id));
  put(line("ITEM_NAME", {def ? def->name : ""}));
  y += lh;
  put(line("SSN#", {it.id}));
  y += lh;
  put(line("ITEM_TYPE", {it.kind}));
  y += lh;
  put(line("HEADING", {it.facing}));
  y += lh;
  put(line("ITEM_WAYPOINT", {it.waypoint_id, it.wpnumber}));
  y += lh;
  // Positions are in 1/256 units, shown as whole part and remainder: 1000 gives 3 and 232. The
  // remainder is never negative, so -300 gives -2 and 212.
  put(line("ITEM_X_POS", {it.position.x >> 8, it.position.x & 255}));
  y += lh;
  put(line("ITEM_Y_POS", {it.position.y >> 8, it.position.y & 255}));
  y += lh;
  int32_t h = it.position.z;
  // The flag adds the ground height under the item to its stored z. The sum is made unsigned
  // because signed overflow would be undefined.
  if (view_State().flags & VIEW_ABSOLUTE_HEIGHT)
    h = static_cast<int32_t>(static_cast<uint32_t>(h) + static_cast<uint32_t>(view_GroundHeight(
                                                            page, it.position.x, it.position.y)));
  put(line("ITEM_Z_POS", {h >> 8, h & 255}));
  y += lh + lh / 2;
  x -= cw;
  put(line("LAYER", {}));
  y += lh;
  x += cw;
  const char* layer_desc =
      (it.layer >= 0 && it.layer < MIS_MAX_LAYERS) ? page.layers[it.layer].description : "";
  // An index outside the table has an empty description and falls to the plain number. Layers are
  // shown one higher than stored: index 0 reads as 1.
  if (layer_desc[0])
    put(line_fmt("%i - %s", {it.layer + 1, layer_desc}));
  else
    put(line("LAYER_NUM", {it.layer + 1}));
  y += lh + lh / 2;
  x -= cw;
  put(line("GROUP_COLON", {}));
  y += lh;
  x += cw;
  const char* group_desc = (it.group_id >= 0 && it.group_id < MIS_MAX_GROUPS)
                               ? page.groups[it.group_id].description
                               : "";
  // Groups are shown as stored, without the added one. Group 0 reads as GROUP_NONE only when it
  // has no description; other undescribed groups borrow the LAYER_NUM format.
  if (group_desc[0])
    put(line_fmt("%i - %s", {it.group_id, group_desc}));
  else if (it.group_id != 0)
    put(line("LAYER_NUM", {it.group_id}));
  else
    put(line("GROUP_NONE", {}));
  y += lh;
  x -= cw;
  put(line_fmt("Blink Groups: A:%i  B:%i", {it.blink_group_a, it.blink_group_b}));
  SightLines(out, x, y + lh + lh / 2, lh);
  return out;
}

std::string panes_CentreLine() {
  const MAP_VIEW& v = view_State();
  char buf[PANE_LINE_MAX + 1];
  // Dividing by 256.0 keeps the fraction: 640 becomes 2.5.
  fmt_Format(buf, text_Get("Center Info", "QZ_CENTER_POS"),
             {v.center_x / 256.0, v.center_y / 256.0});
  return buf;
}

intptr_t panes_ItemProc(PLAT_WINDOW w, int msg, intptr_t, intptr_t, void*) {
  switch (msg) {
    case PLAT_MSG_PAINT: {
      // Must come before mission_CurrentPage, since the page may not be read while frozen.
      if (g_frozen && w == g_item) {
        paint_lines(w, g_painted);
        return 1;
      }
      std::vector<PANE_LINE> lines = item_lines(mission_CurrentPage());
      paint_lines(w, lines);
      // Only the registered pane updates the remembered lines. They are moved after painting has
      // used them, and clearing the flag lets panes_FollowItem compare again.
      if (w == g_item) {
        g_painted = std::move(lines);
        g_item_asked = false;
      }
      return 1;
    }
    default: return 0;
  }
}

intptr_t panes_CentreProc(PLAT_WINDOW w, int msg, intptr_t, intptr_t, void*) {
  switch (msg) {
    case PLAT_MSG_PAINT:
      // The line is formatted afresh at each paint and not kept; the temporary string lives until
      // the call returns.
      plat_DrawText(w, PANE_TEXT_LEFT, PANE_TEXT_TOP, panes_CentreLine().c_str(), PLAT_TEXT_LEFT);
      return 1;
    default: return 0;
  }
}
