// Trigger and action slots made from their leading values, for the tests of events.
#pragma once

#include <initializer_list>

#include "mission/eventvocab.h"
#include "mission/mission.h"

namespace test {

// A trigger whose values start with v; the rest are 0.
inline MIS_TRIGGER Trigger(std::initializer_list<int> v) {
  MIS_TRIGGER t{};
  int i = 0;
  for (int x : v) t.values[i++] = x;
  return t;
}

// An action whose values start with v; the rest are 0.
inline MIS_ACTION Action(std::initializer_list<int> v) {
  MIS_ACTION a{};
  int i = 0;
  for (int x : v) a.values[i++] = x;
  return a;
}

// An event-class trigger naming event n.
inline MIS_TRIGGER Refers(int n) { return Trigger({0, TRIGGER_CLASS_EVENT, 0, n}); }

}  // namespace test
