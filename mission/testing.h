// testing.h -- writable records for the tests, benchmarks and fuzz targets, which set up their
// fixtures field by field. Nothing of the program includes it (like mission/door.h, it is private
// to the mission layer).
#pragma once

#include <memory>

#include "mission/door.h"

// Page index 0 or 1, writable; none for any other index.
inline MISSION* testing_Page(int index) {
  PAGE_REF page = mission_PageRef(index);
  return page ? &door_Page(page) : nullptr;
}
inline MISSION& testing_CurrentPage() { return door_Page(mission_CurrentRef()); }
inline MISSION& testing_Clipboard() { return door_Clipboard(); }
inline MISSION& testing_ScratchPage() { return door_ScratchPage(); }
// A record cleared to a new mission; none when memory runs out.
inline std::unique_ptr<MISSION> testing_NewRecord() { return door_NewRecord(); }
// The record behind a handle (a tool's MISSION_RECORD, say).
inline MISSION& testing_Record(PAGE_REF page) { return door_Page(page); }
