// kit_missions.cpp -- the sample missions: a mission source is a metafile with item
// directives. Source lines starting with '#' are notes of the source and are dropped; lines
// starting with '@' place items; every other line is copied as it stands (with CR LF), and
// "num_items *" / "num_events *" get the counts. Items are written in the writer's layout:
// every field that is not zero, in the writer's order.
//
//   @item TYPE x y [facing] [field=value ...]        one item at (x, y) metres
//   @scatter TYPE count x0 y0 x1 y1 [field=value ...]  count items in the rectangle
//   @line TYPE count x0 y0 x1 y1 [field=value ...]     count items evenly along a line
//   @brief text                                        one line of the briefing
//
// Consecutive @brief lines make the briefing block, cut into pieces of 100 bytes with '|' for
// each line feed, as the writer stores it.
// A field value "+k" in a @scatter or @line counts up from k (wpnumber=+0 numbers the
// waypoints of a list). Random positions and headings come from a fixed generator seeded by
// the directive's line number, so the same source always gives the same file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "foundation/format.h"
#include "tools/datakit/kit.h"

namespace {

// The item fields the writer writes after the position, in its order; "facing" and
// "edistances" are the two-value lines.
constexpr const char* FIELDS[] = {
    "facing",          "pitch",         "team",          "map_symbol",     "name_index",
    "bmsi_attributes", "nolessthan",    "nomorethan",    "weapon_type",    "sweapon_type",
    "grenades",        "group_id",      "group_rel",     "waypoint_id",    "wpnumber",
    "wpdistance",      "wpgoal0",       "wpgoal1",       "wpgoal2",        "wpgoal3",
    "ttoolindex",      "fov",           "attributes",    "layer",          "alert_state",
    "obliqueness",     "waccuracy2",    "perception2",   "perfectionist2", "movetimer",
    "crouchtimer",     "shoottimer",    "attention",     "advancetimer",   "edistance_min",
    "edistance_max",   "blink_group_a", "blink_group_b", "blink_parent_a", "blink_parent_b"};
constexpr int FIELD_COUNT = sizeof(FIELDS) / sizeof(FIELDS[0]);

int FieldIndex(std::string_view name) {
  for (int i = 0; i < FIELD_COUNT; ++i)
    if (name == FIELDS[i]) return i;
  return -1;
}

struct ITEM {
  int type_id = 0;
  std::string name;
  int id = 0;
  int x = 0, y = 0, z = 0;
  int f[FIELD_COUNT] = {};
};

struct RNG {
  uint32_t s;
  uint32_t Next() {
    s = s * 1664525u + 1013904223u;
    return s >> 8;
  }
  double Unit() { return (Next() & 0xFFFF) / 65536.0; }
};

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> w;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    if (j > i) w.emplace_back(line.substr(i, j - i));
    i = j;
  }
  return w;
}

// A new item of the type with the defaults of an item placed in the editor.
ITEM NewItem(const KIT_TYPE& t) {
  ITEM it;
  it.type_id = t.id;
  it.name = t.name;
  auto set = [&](const char* n, int v) { it.f[FieldIndex(n)] = v; };
  set("waccuracy2", 100);
  set("perception2", 100);
  set("perfectionist2", 100);
  set("edistance_min", 16);
  set("edistance_max", 1024);
  set("obliqueness", 15);
  set("movetimer", t.id == 6005 ? 0 : 3);
  set("crouchtimer", 3);
  set("shoottimer", 5);
  set("attention", 30);
  set("advancetimer", 10);
  set("fov", 180);
  set("wpdistance", 4);
  set("team", (t.attrib & 2) ? 2 : (t.attrib & 1) ? 1 : 0);
  return it;
}

void WriteItem(std::string& out, int index, const ITEM& it) {
  char buf[256];
  auto line = [&](const char* fmt, auto... args) {
    std::snprintf(buf, sizeof buf, fmt, args...);
    out += buf;
  };
  const int* f = it.f;
  line("begin item %i\r\n", index);
  line("  type_id %i\r\n", it.type_id);
  line("  name \"%s\"\r\n", it.name.c_str());
  line("  id %i\r\n", it.id);
  line("  position %i %i %i\r\n", it.x, it.y, it.z);
  if (f[0] || f[1]) line("  facing %i %i\r\n", f[0], f[1]);
  for (int i = 2; i < FIELD_COUNT; ++i) {
    const std::string_view n = FIELDS[i];
    if (n == "edistance_min") {
      if (f[i] || f[i + 1]) line("  edistances %i %i\r\n", f[i], f[i + 1]);
      ++i;
      continue;
    }
    if (!f[i]) continue;
    const bool blink = n.starts_with("blink_");
    line(blink ? " %s %i\r\n" : "  %s %i\r\n", FIELDS[i], f[i]);
  }
  out += "end item\r\n\r\n";
}

const KIT_TYPE* FindType(std::span<const KIT_TYPE> types, const std::string& name) {
  for (const KIT_TYPE& t : types)
    if (str_EqualNoCase(t.name.c_str(), name.c_str())) return &t;
  return nullptr;
}

}  // namespace

std::vector<KIT_TYPE> kit_ReadCatalogue(std::string_view items_def) {
  static const std::pair<const char*, int> KINDS[] = {
      {"vehicle", 1},  {"decoration", 2}, {"person", 3}, {"marker", 4},
      {"building", 5}, {"object", 6},     {"effect", 8}};
  static const std::pair<const char*, int> ATTRIBS[] = {
      {"good", 0x1},     {"evil", 0x2},    {"aidata", 0x4}, {"fo", 0x8},        {"movecb", 0x10},
      {"powerup", 0x20}, {"flesh", 0x40},  {"NoAK", 0x80},  {"NoTool", 0x100},  {"snap", 0x200},
      {"pfoil", 0x400},  {"train", 0x800}, {"S&D", 0x1000}, {"NoCTool", 0x2000}};
  std::vector<KIT_TYPE> types;
  KIT_TYPE cur{};
  bool open = false;
  size_t pos = 0;
  while (pos < items_def.size()) {
    size_t end = items_def.find('\n', pos);
    if (end == std::string_view::npos) end = items_def.size();
    std::vector<std::string> w = Words(items_def.substr(pos, end - pos));
    pos = end + 1;
    if (w.empty() || w[0][0] == '/') continue;
    if (str_EqualNoCase(w[0].c_str(), "begin") && w.size() > 1) {
      cur = KIT_TYPE{w[1], 0, 0, 0, false};
      open = true;
    } else if (!open) {
      continue;
    } else if (str_EqualNoCase(w[0].c_str(), "id") && w.size() > 1) {
      cur.id = std::atoi(w[1].c_str()) - 100000;
    } else if (str_EqualNoCase(w[0].c_str(), "type") && w.size() > 1) {
      for (const auto& k : KINDS)
        if (str_EqualNoCase(w[1].c_str(), k.first)) cur.kind = k.second;
    } else if (str_EqualNoCase(w[0].c_str(), "attrib:")) {
      for (size_t i = 1; i < w.size(); ++i)
        for (const auto& a : ATTRIBS)
          if (str_EqualNoCase(w[i].c_str(), a.first)) cur.attrib |= a.second;
    } else if (str_EqualNoCase(w[0].c_str(), "end")) {
      cur.placeable = cur.kind != 0 && !(cur.attrib & 0x100);
      types.push_back(cur);
      open = false;
    }
  }
  return types;
}

bool kit_MakeMission(std::string_view source, std::span<const KIT_TYPE> types, std::string& out,
                     std::string& error) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < source.size()) {
    size_t end = source.find('\n', pos);
    if (end == std::string_view::npos) end = source.size();
    std::string l(source.substr(pos, end - pos));
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
    pos = end + 1;
  }

  // items first, so that the counts are known
  std::vector<ITEM> items;
  std::vector<size_t> item_line;  // the source line before which item blocks go
  int events = 0;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& l = lines[n];
    const std::vector<std::string> w = Words(l);
    if (!w.empty() && w[0] == "begin" && w.size() > 1 && w[1] == "event") ++events;
    if (l.empty() || l[0] != '@' || w[0] == "@brief") continue;
    const std::string where = "line " + std::to_string(n + 1) + ": ";
    const std::string& op = w[0];
    const bool many = op == "@scatter" || op == "@line";
    if ((op != "@item" && !many) || w.size() < (many ? 7u : 4u)) {
      error = where + "bad directive";
      return false;
    }
    const KIT_TYPE* t = FindType(types, w[1]);
    if (!t) {
      error = where + "type " + w[1] + " is not in the catalogue";
      return false;
    }
    const int count = many ? std::atoi(w[2].c_str()) : 1;
    const size_t first_opt = many ? 7 : 4;
    double x0 = std::atof(w[many ? 3 : 2].c_str()), y0 = std::atof(w[many ? 4 : 3].c_str());
    double x1 = many ? std::atof(w[5].c_str()) : x0, y1 = many ? std::atof(w[6].c_str()) : y0;
    int facing = -1;
    size_t opt = first_opt;
    if (!many && w.size() > 4 && w[4].find('=') == std::string::npos) {
      facing = std::atoi(w[4].c_str());
      opt = 5;
    }
    RNG rng{uint32_t(n * 2654435761u) ^ 0x9E3779B9u};
    for (int k = 0; k < count; ++k) {
      ITEM it = NewItem(*t);
      double x = x0, y = y0;
      if (op == "@scatter") {
        x = x0 + (x1 - x0) * rng.Unit();
        y = y0 + (y1 - y0) * rng.Unit();
      } else if (op == "@line" && count > 1) {
        x = x0 + (x1 - x0) * k / (count - 1);
        y = y0 + (y1 - y0) * k / (count - 1);
      }
      it.x = int(x * 256);
      it.y = int(y * 256);
      it.f[0] = facing >= 0 ? facing : many ? int(rng.Next() % 360) : 0;
      for (size_t i = opt; i < w.size(); ++i) {
        const size_t eq = w[i].find('=');
        if (eq == std::string::npos) {
          error = where + "expected field=value, got " + w[i];
          return false;
        }
        const std::string key = w[i].substr(0, eq), val = w[i].substr(eq + 1);
        int v = std::atoi(val.c_str() + (val[0] == '+' ? 1 : 0));
        if (val[0] == '+') v += k;
        if (key == "z") {
          it.z = v;
          continue;
        }
        const int fi = FieldIndex(key);
        if (fi < 0) {
          error = where + "unknown item field " + key;
          return false;
        }
        it.f[fi] = v;
      }
      it.id = int(items.size()) + 1;
      items.push_back(it);
      item_line.push_back(n);
    }
  }

  char buf[96];
  std::snprintf(buf, sizeof buf, "// mission metafile, saved on %i/%i/%i, %i:%2i\r\n\r\n\r\n",
                KIT_MISSION_MONTH, KIT_MISSION_DAY, KIT_MISSION_YEAR, KIT_MISSION_HOUR,
                KIT_MISSION_MINUTE);
  out = buf;
  size_t next_item = 0;
  std::string briefing;
  bool in_briefing = false;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& l = lines[n];
    if (!l.empty() && l[0] == '#') continue;
    if (l.starts_with("@brief")) {
      if (in_briefing) briefing += '|';
      in_briefing = true;
      briefing += l.size() > 7 ? l.substr(7) : std::string();
      continue;
    }
    if (in_briefing) {
      out += "begin briefing\r\n\r\n";
      for (size_t at = 0; at < briefing.size(); at += 100)
        out += "  brief \"" + briefing.substr(at, 100) + "\"\r\n";
      out += "endbriefing\r\n\r\n";
      briefing.clear();
      in_briefing = false;
    }
    if (!l.empty() && l[0] == '@') {
      while (next_item < items.size() && item_line[next_item] == n) {
        WriteItem(out, int(next_item), items[next_item]);
        ++next_item;
      }
      continue;
    }
    if (l == "  num_items *") {
      std::snprintf(buf, sizeof buf, "  num_items %i\r\n", int(items.size()));
      out += buf;
    } else if (l == "  num_events *") {
      std::snprintf(buf, sizeof buf, "  num_events %i\r\n", events);
      out += buf;
    } else {
      out += l;
      out += "\r\n";
    }
  }
  return true;
}
