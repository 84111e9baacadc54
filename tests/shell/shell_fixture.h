// shell_fixture.h -- the main window of the shell on the headless backend, made as start-up
// makes it (without the game files): menus with their texts, the window and its controls, the
// panes, the pop-up menus, the strips connected, no tool, the map image from the map pane.
#pragma once

#include "mapview/charstrip.h"
#include "mapview/panes.h"
#include "shell/filecmds.h"
#include "shell/mainwin.h"
#include "shell/menus.h"
#include "shell/startup.h"
#include "shell/tools.h"
#include "tests/shell/ui_fixture.h"
#include "mission/testing.h"

namespace fixture {

inline void Shell() {
  Fresh();
  tools_Reset();
  for (int i = 0; i < MIS_PAGE_COUNT; ++i) strip_State(i) = STRIP_STATE{};
  shell_Menus() = SHELL_MENUS{};
  view_Init();
  PLAT_MENU menu = menu_LoadMain();
  ASSERT_TRUE(shell_CreateMainWindow(menu));
  file_SetTitle("");
  shell_CreatePanes();
  menu_LoadPopups();
  menu_RefreshState(testing_CurrentPage());
  shell_ConnectStrip();
  menu_RefreshChecks();
  int cw = 0, ch = 0;
  plat_GetClientSize(shell_Window().map, &cw, &ch);
  map_InitImageForClient(map_Image(), cw, ch);
  map_SetWindow(shell_Window().map);
  headless_ClearMessages();
  headless_ClearDialogs();
}

// Presents of the map image since the draw log of the map was cleared (one per render).
inline int Renders() {
  int n = 0;
  for (const HEADLESS_DRAW& d : headless_DrawOps(shell_Window().map))
    if (d.kind == HEADLESS_DRAW::PRESENT) ++n;
  return n;
}

}  // namespace fixture
