// qt_fixture.h -- what the Qt tests share: starting the backend (offscreen unless a display is
// there), letting queued events run, and pictures of windows for a person to look at.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "platform/qt/qt_internal.h"

namespace qtfix {

// Starts the Qt backend as program (at most 63 characters of the name kept): offscreen, or on
// the X display MD_E2E_DISPLAY names (the test command's run under xvfb-run and a window
// manager). False with *error as plat_Init sets it.
inline bool Start(const char* program, std::string* error) {
  if (const char* display = std::getenv("MD_E2E_DISPLAY"); display && *display) {
    setenv("DISPLAY", display, 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  } else {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  static char name[64] = {};
  std::snprintf(name, sizeof name, "%s", program);
  static char* argv[] = {name, nullptr};
  return plat_Init(1, argv, error);
}

// Lets the queued events run, five rounds.
inline void Pump() {
  for (int i = 0; i < 5; ++i) qt_ProcessEvents();
}

// When MD_E2E_SHOTS names a folder, saves a picture of window there as name.
inline void Shot(PLAT_WINDOW window, const std::string& name) {
  if (const char* dir = std::getenv("MD_E2E_SHOTS"))
    qt_GrabWindow(window, (std::filesystem::path(dir) / name).c_str());
}

}  // namespace qtfix
