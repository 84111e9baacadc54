// metaread.h -- the mission metafile reader: fills a record from a line-oriented text file of
// begin ... end blocks; the mission layer (mission_Read, mission_Open) then loads the terrain,
// resolves every item's type and rebuilds the derived tables.
#pragma once

#include <cstdint>

#include "foundation/asciiparse.h"
#include "foundation/report.h"
#include "mission/mission.h"

// ==== reader state ====

// The block the reader is in.
enum METAREAD_BLOCK : int {
  METAREAD_TOP = 0,  // between blocks: only begin lines
  METAREAD_GENERAL,  // begin general_information
  METAREAD_ITEM,     // begin item n
  METAREAD_WAYPOINT,
  METAREAD_EVENT,
  METAREAD_TRIGGERS,  // begin triggers k, inside an event
  METAREAD_ACTIONS,   // begin actions k, inside an event
  METAREAD_GROUP,
  METAREAD_WAVLIST,
  METAREAD_LAYER,
  METAREAD_AREATRIG,
  METAREAD_WIND,
  METAREAD_BRIEFING,
};

// Everything one read keeps between lines; reset by the caller before each read.
struct METAREAD_STATE {
  METAREAD_BLOCK block;
  int number;         // the open block's number (item index, list number ...)
  int file_version;   // from file_version; 0 until it is read
  int trigger_slot;   // next trigger slot of the open trigger list
  int action_slot;    // next action slot of the open action list
  MIS_WIND* wind;     // the segment the open wind block fills, or none
  bool general_read;  // the general_information block was read to its end
  int items_stated;   // num_items of the general information as written (negative as 0)
  int items_read;     // item blocks read to their end
  int item_end;       // one past the highest item number read to its end
};

// Back to top level, number 0, version 0, slot counters 0, no wind segment, nothing read.
void metaread_ResetState(METAREAD_STATE& state);

// ==== reading ====

// Applies one line's tokens to page (none = the end-of-file call). 0 when the line is
// accepted; 1 when it is a bad line, or at the end of the file while a block is still open.
int metaread_HandleLine(MISSION& page, METAREAD_STATE& state, const ASCII_TOKENS* tokens);

enum METAREAD_TERRAIN : int {
  METAREAD_LOAD_TERRAIN = 0,  // load the page's terrain planes after the parse (File Open)
  METAREAD_SKIP_TERRAIN = 1,  // leave the planes empty (missiontool's file commands)
};

// The largest metafile read: many times what the writer gives for a page full at every capacity
// (a page of 5,000 items is below 2 MB), so only a file that cannot be a mission is refused.
constexpr uint64_t METAREAD_MAX_FILE_SIZE = uint64_t{64} << 20;

// How a read ended (the outcome of its report).
enum METAREAD_RESULT : int {
  METAREAD_READ = 0,        // the whole file was accepted
  METAREAD_CANT_OPEN = 1,   // the file was not read at all (metaread_DiskFault says why)
  METAREAD_BAD_LINE = 2,    // a line was rejected (the parser's BAD_LINE_NUMBER text named it)
  METAREAD_OPEN_BLOCK = 3,  // the file ends inside a block: it may be cut short
};

// The items a read found: how many the general information stated (num_items) and how many
// item blocks were read to their end.
struct METAREAD_COUNTS {
  int items_stated;
  int items_read;
};

// The reader of the metafile at path, for mission_Read, mission_Open and mission_Recover: it
// fills the record from the file. Nothing is shown: a read that stops early (a bad line, the
// file ending inside a block) keeps what was read: the terrain when the general information was
// read to its end (and terrain is METAREAD_LOAD_TERRAIN), and the items read to their end
// (item_count is then the items read, never more, so no empty item is kept). report, when
// given, receives how the read ended as its outcome (a METAREAD_RESULT) and the bad line as the
// parser's warning (its BAD_LINE_NUMBER text names the line and the file); counts the items
// stated and read; whole whether the whole file was accepted.
MISSION_READ_FN metaread_Reader(const char* path, METAREAD_TERRAIN terrain, REPORT* report,
                                METAREAD_COUNTS* counts, bool* whole = nullptr);
// mission_Read of the metafile at path into a record outside any history (tools, tests): true
// when the whole file was accepted. file_path stays empty.
bool mission_ReadText(PAGE_REF page, const char* path,
                      METAREAD_TERRAIN terrain = METAREAD_LOAD_TERRAIN, REPORT* report = nullptr,
                      METAREAD_COUNTS* counts = nullptr);
// Why the last mission_ReadText that ended in METAREAD_CANT_OPEN did not read its file: it
// could not be opened (with the system's reason), is not a regular file, is larger than
// METAREAD_MAX_FILE_SIZE or holds NUL bytes (not a metafile).
const ASCII_DISK_FAULT& metaread_DiskFault();
