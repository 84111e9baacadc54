// metawrite.cpp -- the metafile writer. The text is built in memory with the line formats of
// the format (each "\n" of a format stored as CR LF, as a text-mode stream writes it) and then
// saved in one piece through a temporary file.
//
// A double quote cannot stand inside a quoted string of the format (the reader would end the
// string there and lose the rest), so one inside a name, description, file name or the
// briefing is written as a single quote.
#include "missionfiles/metawrite.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "foundation/asciiparse.h"
#include "foundation/savefile.h"
#include "gamedata/items.h"

namespace {

// ==== output pieces ====
// Each piece is written at a cursor and returns the cursor after it; the caller has made sure
// of room (kBlockRoom per block), so no piece checks for space.

constexpr size_t kBlockRoom = 16 * 1024;  // more than the longest block can take

// N counts the literal's closing NUL, so N - 1 bytes are copied: for "  team " N is 8 and the
// cursor moves on 7. Bytes go out unchanged, so a literal holding a line feed has to go through
// PutText to become CR LF.
template <size_t N>
char* PutLit(char* p, const char (&s)[N]) {
  std::memcpy(p, s, N - 1);
  return p + N - 1;
}

// The one place where the CR LF pair is made; PutText and PutField come here for a line feed found
// inside a text.
char* PutLine(char* p) {
  p[0] = '\r';
  p[1] = '\n';
  return p + 2;
}

// Most values are below 100: those take the two-digit table, the rest std::to_chars.
char* PutInt(char* p, int v) {
  // The two digits of u stand at offset 2 * u: 42 is copied from offsets 84 and 85.
  static constexpr char kPairs[] =
      "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243"
      "4445464748495051525354555657585960616263646566676869707172737475767778798081828384858687"
      "888990919293949596979899";
  // The negation is done in unsigned arithmetic, because the lowest int has no positive int
  // counterpart: -2147483648 becomes 2147483648 here without overflow.
  uint32_t u = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
  if (v < 0) *p++ = '-';
  if (u < 10) {
    *p++ = static_cast<char>('0' + u);
  } else if (u < 100) {
    std::memcpy(p, kPairs + 2 * u, 2);
    p += 2;
  } else {
    // Ten characters hold the largest magnitude, 2147483648, so to_chars cannot run out of room
    // and its error code is not looked at.
    p = std::to_chars(p, p + 10, u).ptr;
  }
  return p;
}

// A text that may hold line feeds, each written as CR LF.
char* PutText(char* p, std::string_view s) {
  // Only line feeds are changed. A double quote passes through, so this serves the writer's own
  // fixed texts; strings from the page take PutField.
  for (char c : s) {
    if (c == '\n') {
      p = PutLine(p);
    } else {
      *p++ = c;
    }
  }
  return p;
}

// A string field up to its NUL and within its size: a line feed is written as CR LF and a
// double quote as a single quote.
char* PutField(char* p, const char* s, size_t size) {
  // The length is bounded by the field's size, so a field filled to its last byte without a NUL is
  // still read no further than its end.
  size_t n = strnlen(s, size);
  // A line feed grows to two bytes, so a field can take up to twice its length in the output.
  for (size_t k = 0; k < n; ++k) {
    char c = s[k];
    if (c == '\n') {
      p = PutLine(p);
    } else {
      *p++ = c == '"' ? '\'' : c;
    }
  }
  return p;
}

// "<prefix><v>\n"
template <size_t N>
char* PutKeyInt(char* p, const char (&prefix)[N], int v) {
  return PutLine(PutInt(PutLit(p, prefix), v));
}

// "<prefix><v>\n" only when v is non-zero
template <size_t N>
char* PutKeyIntIf(char* p, const char (&prefix)[N], int v) {
  // A zero leaves the cursor where it was: the block then has no line at all for this key.
  return v != 0 ? PutKeyInt(p, prefix, v) : p;
}

// The output text; sections take a cursor with At, write pieces and hand it back with Set.
struct WRITER {
  // The string is kept longer than its text: bytes from used onward are free room for the next
  // pieces, not output, until Finish cuts them off.
  std::string out;
  size_t used = 0;

  // Makes sure of room for one block.
  void Room() {
    // Resizing may move the buffer, so a cursor taken with At before this call must not be used
    // after it. With 16384 bytes and 10000 used, only 6384 are free, so the size doubles to 32768.
    if (out.size() - used < kBlockRoom) out.resize(std::max(out.size() * 2, used + kBlockRoom));
  }
  char* At() { return out.data() + used; }
  // The position is kept as an offset and not as a pointer, so it stays right when Room moves the
  // buffer.
  void Set(char* p) { used = static_cast<size_t>(p - out.data()); }
  std::string Finish() {
    // Drops the spare room and moves the string out, which leaves the writer spent: this has to be
    // the last call on it.
    out.resize(used);
    return std::move(out);
  }

  template <size_t N>
  void Raw(const char (&s)[N]) {
    // No line feed is translated here; pieces ending a line use Line after it, or Text with a
    // "\n".
    Set(PutLit(At(), s));
  }
  void Text(std::string_view s) { Set(PutText(At(), s)); }
  void Line() { Set(PutLine(At())); }
  void Int(int v) { Set(PutInt(At(), v)); }
  void Field(const char* s, size_t size) { Set(PutField(At(), s, size)); }
  template <size_t N>
  void Field(const char (&s)[N]) {
    Field(s, N);
  }
  template <size_t N>
  void KeyInt(const char (&prefix)[N], int v) {
    Set(PutKeyInt(At(), prefix, v));
  }
  // "<prefix><v>\n" with v unsigned
  template <size_t N>
  void KeyUnsigned(const char (&prefix)[N], uint32_t v) {
    // The value must not pass through PutInt as an int, which would give values above 2147483647 a
    // minus sign. Ten characters are enough for 4294967295.
    char* p = PutLit(At(), prefix);
    Set(PutLine(std::to_chars(p, p + 10, v).ptr));
  }
  template <size_t N>
  void KeyIntIf(const char (&prefix)[N], int v) {
    Set(PutKeyIntIf(At(), prefix, v));
  }
  // "<prefix>\"<s>\"\n"
  template <size_t N, size_t M>
  void KeyString(const char (&prefix)[N], const char (&s)[M]) {
    // PutField turns inner double quotes into single ones, so the two written here are the only
    // ones after the prefix and mark the string's ends.
    char* p = PutLit(At(), prefix);
    *p++ = '"';
    p = PutField(p, s, M);
    *p++ = '"';
    Set(PutLine(p));
  }
  // "<prefix><s>\n", s quoted when it holds a separator (the reader would cut it there)
  template <size_t N, size_t M>
  void KeyName(const char (&prefix)[N], const char (&s)[M]) {
    // The test sees the text up to its NUL or the array's end, the same part that is then written.
    if (ascii_NeedsQuotes(std::string_view(s, strnlen(s, M)))) {
      KeyString(prefix, s);
      return;
    }
    Raw(prefix);
    Field(s);
    Line();
  }
  // "<prefix><a> <b> ...\n"
  template <size_t N>
  void KeyInts(const char (&prefix)[N], std::initializer_list<int> values) {
    char* p = PutLit(At(), prefix);
    bool first = true;
    for (int v : values) {
      // The space goes before each value but the first, so the line ends without a blank: {3, 0}
      // gives "3 0".
      if (!first) *p++ = ' ';
      first = false;
      p = PutInt(p, v);
    }
    Set(PutLine(p));
  }
};

// Applied to the page's counts before they bound a loop over a fixed array, so a negative count
// works as 0 and one too large stops at the capacity.
int Clamp(int v, int low, int high) { return v < low ? low : v > high ? high : v; }

// ==== sections ====

void WriteHeader(WRITER& w, const std::tm& time) {
  w.Room();
  // "// mission metafile, saved on %i/%i/%i, %i:%2i\n\n\n"
  w.Raw("// mission metafile, saved on ");
  // tm_mon counts from 0 and tm_year from 1900: month 11, day 5, year 99 is written as 12/5/1999.
  w.Int(time.tm_mon + 1);
  w.Raw("/");
  w.Int(time.tm_mday);
  w.Raw("/");
  w.Int(time.tm_year + 1900);
  w.Raw(", ");
  w.Int(time.tm_hour);
  w.Raw(":");
  // Stands for the %2i of the format, which pads with a space and not a zero: five past nine reads
  // "9: 5". The hour is not padded.
  if (time.tm_min >= 0 && time.tm_min < 10) w.Raw(" ");
  w.Int(time.tm_min);
  w.Line();
  w.Line();
  w.Line();
}

void WriteGeneral(WRITER& w, const MISSION& page) {
  const MIS_INFO& info = page.info;
  // Unsigned fields are written as signed numbers of the same 32 bits: 0xFFFFFFFF appears as -1.
  auto bits = [](uint32_t v) { return static_cast<int>(v); };
  w.Room();
  w.Text("begin general_information\n");
  w.KeyInt("  file_version ", 2);
  w.KeyString("  name ", info.name);
  w.KeyString("  designer ", info.designer);
  w.KeyName("  terrain ", info.terrain);
  w.KeyName("  cnv_file ", info.cnv_file);
  w.KeyName("  tt_file ", info.tt_file);
  w.KeyInt("  terrain_color ", info.terrain_color);
  w.KeyInt("  attrib ", bits(info.attrib));
  w.KeyInt("  visible_if ", bits(info.visible_if));
  w.KeyInt("  notvisible_if ", bits(info.notvisible_if));
  w.KeyInt("  arty ", info.arty);
  w.KeyInt("  water_level ", info.water_level);
  w.KeyInt("  fog_level ", info.fog_level);
  w.KeyInt("  fog_color ", bits(info.fog_color));
  w.KeyInt("  weather_type ", info.weather_type);
  w.KeyInt("  lowest_elev ", info.lowest_elev);
  // Clamped exactly as the item loop in metawrite_Format is, so the stated number equals the item
  // blocks that follow. num_events matches WriteEvents in the same way.
  w.KeyInt("  num_items ", Clamp(page.item_count, 0, MIS_MAX_ITEMS));
  w.KeyInt("  num_events ", Clamp(page.event_count, 0, MIS_MAX_EVENTS));
  w.KeyInts("  subgoals_win ", {page.subgoals_win[0], page.subgoals_win[1], page.subgoals_win[2],
                                page.subgoals_win[3]});
  w.KeyInts("  subgoals_lose ", {page.subgoals_lose[0], page.subgoals_lose[1],
                                 page.subgoals_lose[2], page.subgoals_lose[3]});
  w.KeyInt("  sunset ", info.sunset);
  // One line per class, led by the class number, which tells the otherwise identical keys apart.
  for (int c = 0; c < MIS_LOADOUT_CLASSES; ++c)
    w.KeyInts("  default_loadout ",
              {c, info.loadout_primary[c], info.loadout_secondary[c], info.loadout_sidearm[c],
               info.loadout_explosives[c], info.loadout_auxiliary[c]});
  w.KeyInts("  teammate ", {info.teammate_primary, info.teammate_secondary});
  w.KeyInts("  wind ", {info.wind_speed, info.wind_direction});
  const int* b = info.wp_names_blue;
  const int* r = info.wp_names_red;
  w.KeyInts("  wp_names_blue ", {b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]});
  w.KeyInts("  wp_names_red ", {r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]});
  w.Text("end general_information\n\n");
}

// Briefing characters put on one brief line, counted before any of them is changed.
constexpr size_t kBriefPiece = 100;

void WriteBriefing(WRITER& w, const MISSION& page) {
  size_t length = strnlen(page.briefing, sizeof page.briefing);
  if (length == 0) return;
  // Room is asked for once for the whole briefing, so all its pieces, with 12 bytes of key, quotes
  // and line end around each, must fit in kBlockRoom together.
  w.Room();
  w.Text("begin briefing\n\n");
  // The cut falls at a fixed length, even inside a word: 250 characters give pieces of 100, 100
  // and 50.
  for (size_t at = 0; at < length; at += kBriefPiece) {
    char piece[kBriefPiece + 1];
    size_t n = std::min(kBriefPiece, length - at);
    std::memcpy(piece, page.briefing + at, n);
    piece[n] = '\0';
    // Must happen before Field, which would turn a line feed into CR LF and break the quoted
    // string over two lines.
    for (size_t k = 0; k < n; ++k)
      if (piece[k] == '\n') piece[k] = '|';
    w.Raw("  brief \"");
    w.Field(piece, n);
    w.Raw("\"");
    w.Line();
  }
  w.Text("endbriefing\n\n");
}

void WriteAreaTriggers(WRITER& w, const MISSION& page) {
  // Entry 0 is passed over: numbers start at 1 here, as they do for waypoints, groups and wav
  // lists.
  for (int n = 1; n < MIS_MAX_AREATRIGS; ++n) {
    const MIS_AREATRIG& a = page.area_triggers[n];
    // An entry counts as unused only when both are empty, so a described trigger without an id is
    // still written.
    if (a.id == 0 && a.description[0] == '\0') continue;
    w.Room();
    w.KeyInt("begin areatrig ", n);
    w.KeyString("  description ", a.description);
    w.KeyIntIf("  color ", a.color);
    w.KeyIntIf("  attrib ", a.attrib);
    w.Text("end areatrig\n\n");
  }
}

void WriteWaypoints(WRITER& w, const MISSION& page) {
  for (int n = 1; n < MIS_MAX_WAYPOINTS; ++n) {
    const MIS_WAYPOINT& p = page.waypoints[n];
    // The point count decides whether the list is written but is not itself part of the block. A
    // list with a description and no points is kept.
    if (p.point_count == 0 && p.description[0] == '\0') continue;
    w.Room();
    w.KeyInt("begin waypoint ", n);
    w.KeyString("  description ", p.description);
    w.KeyIntIf("  color ", p.color);
    w.KeyIntIf("  attrib ", p.attrib);
    w.Text("end waypoint\n\n");
  }
}

void WriteGroups(WRITER& w, const MISSION& page) {
  for (int n = 1; n < MIS_MAX_GROUPS; ++n) {
    const MIS_GROUP& g = page.groups[n];
    // As with waypoints, the member count only selects the groups to write; no line carries it.
    if (g.member_count == 0 && g.description[0] == '\0') continue;
    w.Room();
    w.KeyInt("begin group ", n);
    w.KeyString("  description ", g.description);
    w.KeyIntIf("  attrib ", g.attrib);
    w.KeyIntIf("  color ", g.color);
    w.KeyIntIf("  commander ", g.commander);
    w.Text("end group\n\n");
  }
}

void WriteWavLists(WRITER& w, const MISSION& page) {
  for (int n = 1; n < MIS_MAX_WAVLISTS; ++n) {
    const MIS_WAVLIST& l = page.wav_lists[n];
    if (l.file_name[0] == '\0' && l.description[0] == '\0') continue;
    w.Room();
    w.KeyInt("begin wav_list ", n);
    w.KeyString("  description ", l.description);
    w.KeyString("  file_name ", l.file_name);
    w.Text("end wav_list\n\n");
  }
}

void WriteLayers(WRITER& w, const MISSION& page) {
  // Layers are numbered from 0, unlike the tables above, and the description alone decides whether
  // one is written.
  for (int n = 0; n < MIS_MAX_LAYERS; ++n) {
    const MIS_LAYER& l = page.layers[n];
    if (l.description[0] == '\0') continue;
    w.Room();
    w.KeyInt("begin layer ", n);
    w.KeyString("  description ", l.description);
    // The color is a number inside quotes here: 5 gives color "5". The pieces are put together by
    // hand because KeyInt writes no quotes.
    w.Raw("  color \"");
    w.Int(l.color);
    w.Raw("\"");
    w.Line();
    w.Text("end layer\n\n");
  }
}

// order[k] names the stored value that goes to place k of the line, so the array itself stays as
// it is.
void WriteValues(WRITER& w, const int* values, const int (&order)[MIS_EVENT_VALUES]) {
  w.Raw("    ");
  for (int k = 0; k < MIS_EVENT_VALUES; ++k) {
    if (k > 0) w.Raw(" ");
    w.Int(values[order[k]]);
  }
  w.Line();
}

void WriteEvents(WRITER& w, const MISSION& page) {
  static constexpr int kTriggerOrder[MIS_EVENT_VALUES] = {0, 1, 2, 3, 4, 5, 6, 7};
  // Stored value 2 moves to the seventh place: stored values 10 to 17 are written 10 11 13 14 15
  // 16 12 17. Triggers keep their stored order.
  static constexpr int kActionOrder[MIS_EVENT_VALUES] = {0, 1, 3, 4, 5, 6, 2, 7};
  int count = Clamp(page.event_count, 0, MIS_MAX_EVENTS);
  for (int n = 0; n < count; ++n) {
    const MIS_EVENT& e = page.events[n];
    // Covers the event with both its lists; WriteValues asks for no room of its own.
    w.Room();
    w.KeyInt("begin event ", n);
    w.KeyString("  name ", e.name);
    w.KeyIntIf("  attrib ", e.attrib);
    w.KeyIntIf("  reset_value ", e.reset_value);
    w.KeyIntIf("  delay_value ", e.delay_value);
    // The clamped count both heads the list and bounds its loop, so the two agree. An empty list
    // gets neither a begin nor an end line; actions work alike.
    int triggers = Clamp(e.trigger_count, 0, MIS_MAX_TRIGGERS);
    if (triggers != 0) {
      w.KeyInt("  begin triggers ", triggers);
      for (int k = 0; k < triggers; ++k) WriteValues(w, e.triggers[k].values, kTriggerOrder);
      w.Text("  end triggers\n");
    }
    int actions = Clamp(e.action_count, 0, MIS_MAX_ACTIONS);
    if (actions != 0) {
      w.KeyInt("  begin actions ", actions);
      for (int k = 0; k < actions; ++k) WriteValues(w, e.actions[k].values, kActionOrder);
      w.Text("  end actions\n");
    }
    w.Text("end event\n\n");
  }
}

// The block is built through a local cursor, and the writer learns of it only at the final Set.
// Until then no other method of w may be called: it would write over the block's start, and Room
// could move the buffer away from under the cursor.
void WriteItem(WRITER& w, const MIS_ITEM& item, int index) {
  w.Room();
  char* p = w.At();  // a local cursor: the compiler keeps it in a register
  p = PutKeyInt(p, "begin item ", index);
  p = PutKeyInt(p, "  type_id ", item.type_id);
  p = PutLit(p, "  name \"");
  // The name is looked up from the type and is not stored in the item; a type the table does not
  // know is written as "(null)".
  if (const ITEM_DEF* def = items_GetById(item.type_id))
    p = PutField(p, def->name, sizeof def->name);
  else
    p = PutLit(p, "(null)");
  p = PutLine(PutLit(p, "\""));
  p = PutKeyInt(p, "  id ", item.id);
  // Nested calls write from the inside out: the key first, then x, y and z.
  p = PutLine(PutInt(PutLit(PutInt(PutLit(PutInt(PutLit(p, "  position "), item.position.x), " "),
                                   item.position.y),
                            " "),
                     item.position.z));
  // Both numbers are written as soon as one is non-zero, since they share a line: facing 0 with
  // pitch 5 gives "facing 0 5". The edistances pair below follows the same rule.
  if (item.facing != 0 || item.pitch != 0)
    p = PutLine(PutInt(PutLit(PutInt(PutLit(p, "  facing "), item.facing), " "), item.pitch));
  p = PutKeyIntIf(p, "  team ", item.team);
  p = PutKeyIntIf(p, "  map_symbol ", item.map_symbol);
  p = PutKeyIntIf(p, "  name_index ", item.name_index);
  p = PutKeyIntIf(p, "  bmsi_attributes ", item.bmsi_attributes);
  p = PutKeyIntIf(p, "  nolessthan ", item.nolessthan);
  p = PutKeyIntIf(p, "  nomorethan ", item.nomorethan);
  p = PutKeyIntIf(p, "  weapon_type ", item.weapon_type);
  p = PutKeyIntIf(p, "  sweapon_type ", item.sweapon_type);
  p = PutKeyIntIf(p, "  grenades ", item.grenades);
  p = PutKeyIntIf(p, "  group_id ", item.group_id);
  p = PutKeyIntIf(p, "  group_rel ", item.group_rel);
  p = PutKeyIntIf(p, "  waypoint_id ", item.waypoint_id);
  p = PutKeyIntIf(p, "  wpnumber ", item.wpnumber);
  p = PutKeyIntIf(p, "  wpdistance ", item.wpdistance);
  p = PutKeyIntIf(p, "  wpgoal0 ", item.wpgoal[0]);
  p = PutKeyIntIf(p, "  wpgoal1 ", item.wpgoal[1]);
  p = PutKeyIntIf(p, "  wpgoal2 ", item.wpgoal[2]);
  p = PutKeyIntIf(p, "  wpgoal3 ", item.wpgoal[3]);
  p = PutKeyIntIf(p, "  ttoolindex ", item.ttoolindex);
  p = PutKeyIntIf(p, "  fov ", item.fov);
  p = PutKeyIntIf(p, "  attributes ", item.attributes);
  p = PutKeyIntIf(p, "  layer ", item.layer);
  p = PutKeyIntIf(p, "  alert_state ", item.alert_state);
  p = PutKeyIntIf(p, "  obliqueness ", item.obliqueness);
  // These three keys end in 2 although the fields do not; the key text belongs to the format and
  // must not follow a renamed field.
  p = PutKeyIntIf(p, "  waccuracy2 ", item.waccuracy);
  p = PutKeyIntIf(p, "  perception2 ", item.perception);
  p = PutKeyIntIf(p, "  perfectionist2 ", item.perfectionist);
  p = PutKeyIntIf(p, "  movetimer ", item.movetimer);
  p = PutKeyIntIf(p, "  crouchtimer ", item.crouchtimer);
  p = PutKeyIntIf(p, "  shoottimer ", item.shoottimer);
  p = PutKeyIntIf(p, "  attention ", item.attention);
  p = PutKeyIntIf(p, "  advancetimer ", item.advancetimer);
  if (item.edistances[0] != 0 || item.edistances[1] != 0)
    p = PutLine(PutInt(PutLit(PutInt(PutLit(p, "  edistances "), item.edistances[0]), " "),
                       item.edistances[1]));
  // these four with one leading space, as the format has them
  p = PutKeyIntIf(p, " blink_group_a ", item.blink_group_a);
  p = PutKeyIntIf(p, " blink_group_b ", item.blink_group_b);
  p = PutKeyIntIf(p, " blink_parent_a ", item.blink_parent_a);
  p = PutKeyIntIf(p, " blink_parent_b ", item.blink_parent_b);
  p = PutText(p, "end item\n\n");
  w.Set(p);
}

// The wind segments in list order, numbered from 1 (the reader starts a new list at 1 and
// appends the others in the order read).
void WriteWinds(WRITER& w, const MISSION& page) {
  int n = 1;
  // The number counts positions in the list and is not stored in a segment, so removing one
  // renumbers those after it in the next save.
  for (const MIS_WIND* s = page.winds; s; s = s->next, ++n) {
    w.Room();
    w.KeyInt("begin wind ", n);
    w.KeyString("  name ", s->name);
    w.KeyUnsigned("  start ", s->start);
    w.KeyUnsigned("  stop ", s->stop);
    w.KeyInt("  heading ", s->heading);
    w.KeyInt("  speed ", s->speed);
    w.Text("end wind\n\n");
  }
}

}  // namespace

std::string metawrite_Format(const MISSION& page, const std::tm& time) {
  WRITER w;
  int items = Clamp(page.item_count, 0, MIS_MAX_ITEMS);
  // A first guess of 320 bytes per item to spare most regrowth: 1000 items start with 336384
  // bytes. It is no limit, as Room enlarges the buffer when needed.
  w.out.resize(kBlockRoom + static_cast<size_t>(items) * 320);
  WriteHeader(w, time);
  WriteGeneral(w, page);
  WriteBriefing(w, page);
  WriteAreaTriggers(w, page);
  WriteWaypoints(w, page);
  WriteGroups(w, page);
  WriteWavLists(w, page);
  WriteLayers(w, page);
  WriteEvents(w, page);
  // An item's number is its index in the page, starting at 0.
  for (int i = 0; i < items; ++i) WriteItem(w, page.items[i], i);
  WriteWinds(w, page);
  return w.Finish();
}

// With the time passed in, the same page and item table give the same bytes on each save.
bool mission_WriteTextAt(const MISSION& page, const char* path, const std::tm& time) {
  return save_WriteAtomic(path, metawrite_Format(page, time));
}

bool mission_WriteText(const MISSION& page, const char* path) {
  std::time_t now = std::time(nullptr);
  // Zeroed first, so the header has defined numbers to print even if localtime_r fails.
  std::tm local{};
  localtime_r(&now, &local);
  return mission_WriteTextAt(page, path, local);
}
