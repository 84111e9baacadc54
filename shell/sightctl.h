// sightctl.h -- the line of sight on the map: the "Line of Sight" display toggle (kept between
// runs), the overlay of the selected people and vehicles brought up to date before every render
// (the quick mask while the selection is dragged, the exact one computed off the interface thread
// once it rests), the sight ruler, and the item pane's lines about the item under the pointer.
// All of it is view state: no page is changed, no undo step made.
#pragma once

#include <cstdint>

struct MISSION;

// ==== the toggle ====

constexpr const char* SIGHTCTL_SETTING = "view/line_of_sight";  // "1" on, "0" off
constexpr int SIGHTCTL_TIMER = 3;                               // timer id on the main window
constexpr int SIGHTCTL_TIMER_MS = 10;  // how often a running exact computation is looked at

bool sightctl_IsOn();
// Switches the overlay on or off and keeps the choice in the settings.
void sightctl_SetOn(bool on);
// Takes the kept choice (off when none was kept); at start-up.
void sightctl_LoadSetting();

// ==== the overlay ====

// Makes map_Sight() the overlay of page's selected people and vehicles (the first
// SIGHT_MAX_OBSERVERS of the selection) as they are drawn now: at the move tool's offset while
// it is active, with the quick mask of SIGHT_COARSE_STRIDE, recomputed only when an observer
// enters another cell or its facing, field of view, height or side change; at rest with the
// exact mask once the worker has it (the quick one until then). Nothing when the toggle is off.
void sightctl_Update(const MISSION& page);
// The timer of the main window: installs the exact masks the worker finished and starts the
// next; true when the map should be rendered.
bool sightctl_OnTimer(const MISSION& page);
// The page's terrain changed (a load, a page switch): the ground bounds are made again and the
// overlay starts anew (a running computation's masks are dropped).
void sightctl_TerrainChanged();
// Waits for a running computation and drops every result and the overlay (tests, the end of
// the main window); the toggle stays as it is.
void sightctl_Reset();
// True while an exact computation runs or waits to run.
bool sightctl_IsComputing();

// ==== the sight ruler ====

// The ruler from pixel (ax, ay) to pixel (bx, by) of the last picture: from the eye of the
// person or vehicle under the pointer at (ax, ay), else 1.7 m above the ground there, to a
// standing person's eye at (bx, by). Drawn by every render until sightctl_ClearRuler.
void sightctl_SetRuler(const MISSION& page, int ax, int ay, int bx, int by);
void sightctl_ClearRuler();

// ==== the item under the pointer ====

// The item pane lists what item index of page sees and what sees it (none: -1, or not a person
// or vehicle, or the toggle off); true when that changed the pane's lines.
bool sightctl_Hover(const MISSION& page, int index);
