// metawrite.h -- the mission metafile writer: one page as the line-oriented text the reader
// reads back, byte for byte in the fixed line formats, lines ended by CR LF.
#pragma once

#include <ctime>
#include <string>

#include "mission/mission.h"

// ==== formatting ====

// The metafile text of page with time (local time) in its header line. The area triggers,
// waypoint lists and group counts are the page's derived tables, which the mission layer keeps
// current.
std::string metawrite_Format(const MISSION& page, const std::tm& time);

// ==== saving ====

// Writes page to path with the current local time, through a temporary file renamed over
// path. false when the file cannot be created or written (the previous file is untouched).
bool mission_WriteText(const MISSION& page, const char* path);
// The same with the header's time given.
bool mission_WriteTextAt(const MISSION& page, const char* path, const std::tm& time);
