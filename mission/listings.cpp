// listings.cpp -- the text listings. Every header and event line is a text of the UI table used
// as a format through the checked formatter, so a text with wrong conversions gives a harmless
// line; the list lines have fixed formats.
#include "mission/listings.h"

#include "foundation/format.h"
#include "foundation/texttable.h"
#include "mission/eventvocab.h"
#include "foundation/savefile.h"

namespace {

// Builds each listing as one string in memory from a const page, then optionally saves it. The
// text functions start with a dated header and append one row per used slot, or one block per
// event. The write functions pass that same text to Save, so a saved file differs from the text
// only in its line ends. Event, trigger and action counts read from the page are clamped to their
// array capacities before they bound a loop or an index.
int Clamp(int v, int low, int high) { return v < low ? low : v > high ? high : v; }

// The header of a list: the text of key in section with the page's path and the time.
std::string ListHeader(const char* section, const char* key, const MISSION& page,
                       const std::tm& t) {
  // tm_mon counts from 0 and tm_year from 1900, so month 0 of year 124 prints as 1 and 2024. The
  // table text must take its values in this order.
  return fmt_String(text_Get(section, key), {page.info.file_path, t.tm_mon + 1, t.tm_mday,
                                             t.tm_year + 1900, t.tm_hour, t.tm_min});
}

std::string Line(const char* key, std::initializer_list<FMT_ARG> args) {
  return fmt_String(text_Get("Write Event", key), args);
}

// One event's lines.
std::string EventBlock(const MISSION& page, int n) {
  // Callers pass n below the clamped event_count; it is not checked again here.
  const MIS_EVENT& e = page.events[n];
  std::string out = Line("EVENT_NUMBER", {n, e.name});
  if (e.attrib & 1) out += Line("RESET_AFTER", {e.reset_value});
  if (e.delay_value != 0) out += Line("DELAY_EVENT", {e.delay_value});
  if (e.attrib & 2) out += Line("PRE_MISSION_EVENT", {});
  if (e.attrib & 4) out += Line("POST_MISSION_EVENT", {});
  // A stored count of 12 lists 10 triggers; a negative one lists none and drops the heading too.
  int triggers = Clamp(e.trigger_count, 0, MIS_MAX_TRIGGERS);
  if (triggers != 0) {
    out += Line("TRIGGERS", {});
    // Only the last trigger gets true: with three triggers, that is k = 2.
    for (int k = 0; k < triggers; ++k)
      out += "    " + event_TriggerPhrase(e.triggers[k], k == triggers - 1) + "\n";
  }
  int actions = Clamp(e.action_count, 0, MIS_MAX_ACTIONS);
  if (actions != 0) {
    out += Line("ACTIONS", {});
    for (int k = 0; k < actions; ++k) out += "    " + event_ActionPhrase(e.actions[k]) + "\n";
  }
  return out;
}

// Text with each line feed as CR LF, as a text-mode stream stores it.
std::string TextMode(const std::string& text) {
  std::string out;
  // The extra sixteenth is only a guess at the CRs to add; more line feeds than that just make the
  // string grow again.
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Never gives LISTING_NOTHING; that result comes from listing_WriteEvent alone.
LISTING_RESULT Save(const char* path, const std::string& text) {
  return save_WriteAtomic(path, TextMode(text)) ? LISTING_WRITTEN : LISTING_FAILED;
}

}  // namespace

std::string listing_GroupsText(const MISSION& page, const std::tm& time) {
  std::string out = ListHeader("File I/O", "GROUP_LIST_HEADER", page, time);
  for (int n = 1; n < MIS_MAX_GROUPS; ++n) {
    const MIS_GROUP& g = page.groups[n];
    // The slot number is printed, so skipped groups leave gaps. A group without a description is
    // left out even when it has members.
    if (g.description[0] != '\0') out += fmt_String("%2i - %s\n", {n, g.description});
  }
  return out;
}

std::string listing_AreaTriggersText(const MISSION& page, const std::tm& time) {
  std::string out = ListHeader("File I/O", "AREATRIGGER_LIST_HEADER", page, time);
  for (int n = 1; n < MIS_MAX_AREATRIGS; ++n) {
    const MIS_AREATRIG& a = page.area_triggers[n];
    // A nonzero id means a marker refers to this trigger, so it is listed even without a
    // description.
    if (a.id != 0 || a.description[0] != '\0') out += fmt_String("%3i - %s\n", {n, a.description});
  }
  return out;
}

std::string listing_WaypointsText(const MISSION& page, const std::tm& time) {
  std::string out = ListHeader("File I/O", "WAYPOINT_LIST_HEADER", page, time);
  for (int n = 1; n < MIS_MAX_WAYPOINTS; ++n) {
    const MIS_WAYPOINT& w = page.waypoints[n];
    if (w.point_count != 0 || w.description[0] != '\0')
      out += fmt_String("%3i - %s (%i)\n", {n, w.description, w.point_count});
  }
  return out;
}

std::string listing_EventText(const MISSION& page, int event_index, const std::tm& t) {
  int count = Clamp(page.event_count, 0, MIS_MAX_EVENTS);
  if (event_index < 0 || event_index >= count) return "";
  // The event index comes first here, so ListHeader cannot build this header.
  std::string out = fmt_String(text_Get("Write Event", "EVENT_HEADER"),
                               {event_index, page.info.file_path, t.tm_mon + 1, t.tm_mday,
                                t.tm_year + 1900, t.tm_hour, t.tm_min});
  return out + EventBlock(page, event_index);
}

std::string listing_AllEventsText(const MISSION& page, const std::tm& time) {
  std::string out = ListHeader("Write Event", "EVENT_LIST_HEADER", page, time);
  int count = Clamp(page.event_count, 0, MIS_MAX_EVENTS);
  // The added line feed follows every block, the last included.
  for (int n = 0; n < count; ++n) out += EventBlock(page, n) + "\n";
  return out;
}

LISTING_RESULT listing_WriteGroups(const MISSION& page, const char* path, const std::tm& time) {
  return Save(path, listing_GroupsText(page, time));
}

LISTING_RESULT listing_WriteAreaTriggers(const MISSION& page, const char* path,
                                         const std::tm& time) {
  return Save(path, listing_AreaTriggersText(page, time));
}

LISTING_RESULT listing_WriteWaypoints(const MISSION& page, const char* path, const std::tm& time) {
  return Save(path, listing_WaypointsText(page, time));
}

LISTING_RESULT listing_WriteEvent(const MISSION& page, int event_index, const char* path,
                                  const std::tm& time) {
  int count = Clamp(page.event_count, 0, MIS_MAX_EVENTS);
  // Checked before Save because listing_EventText returns an empty string for such an index, which
  // would replace an existing file with an empty one.
  if (event_index < 0 || event_index >= count) return LISTING_NOTHING;
  return Save(path, listing_EventText(page, event_index, time));
}

// A page without events still gets a file, holding the header alone.
LISTING_RESULT listing_WriteAllEvents(const MISSION& page, const char* path, const std::tm& time) {
  return Save(path, listing_AllEventsText(page, time));
}
