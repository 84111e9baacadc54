// startup.cpp -- start-up in its fixed order:
//   1. the switches of the command line;
//   2. the main pool (40 MiB), the image and directory pools; the file layer reset;
//   3. the archives small.pff and terrains.pff (files on disk are always looked for first);
//   4-6. text.bin (missing: a warning, the end), wpn.bin (the same), items.bin (unchecked);
//   7. both pages (and the clipboard and scratch page) cleared to new missions;
//   8. with /DUMPSTRINGS, medtext.txt;
//   9. the view;
//   10-13. the main menu with its texts, then the main window (its creation makes the
//          controls), its title, shown maximised;
//   14. the three panes; 15. the backup timer; 16. the pop-up menus; 17. the menu check marks;
//   18. the map image from the map pane's client size; 19. the catalogue and the sun settings;
//   20. the map image bound to the renderer.
// The warnings of steps 4 and 5 are fixed texts: the text table they would come from is missing.
#include "shell/startup.h"

#include <cctype>
#include <cstdio>

#include "editors/msglog.h"
#include "editors/options.h"
#include "foundation/file.h"
#include "foundation/mem.h"
#include "foundation/scramble.h"
#include "foundation/texttable.h"
#include "gamedata/image.h"
#include "gamedata/items.h"
#include "gamedata/model.h"
#include "gamedata/sun.h"
#include "mapview/render.h"
#include "mapview/view.h"
#include "mission/mission.h"
#include "shell/filecmds.h"
#include "shell/mainwin.h"
#include "shell/menus.h"

SHELL_OPTIONS& shell_Options() {
  static SHELL_OPTIONS options;
  return options;
}

SHELL_OPTIONS shell_ParseSwitches(std::string_view command_line) {
  std::string upper(command_line.substr(0, SHELL_COMMAND_LINE_SIZE - 1));
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  SHELL_OPTIONS o;
  o.option_16bit_bands = upper.find("/16") != std::string::npos;
  o.option_show_all = upper.find("/SHOWALL") != std::string::npos;
  o.option_dump_strings = upper.find("/DUMPSTRINGS") != std::string::npos;
  return o;
}

bool shell_DumpStrings(const TEXT_TABLE* table, const char* path) {
  std::FILE* f = std::fopen(path, "w");
  if (!f) return false;
  for (int i = 0;; ++i) {
    const TEXT_ENTRY* e = table_Entry(table, i);
    if (!e) break;
    std::fprintf(f, "%d %d \"%s\"\n", i, static_cast<int>(e->number), e->text ? e->text : "");
  }
  std::fclose(f);
  return true;
}

std::string shell_CommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line.push_back(' ');
    line += argv[i] ? argv[i] : "";
  }
  return line;
}

bool shell_Startup(std::string_view command_line) {
  SHELL_OPTIONS& o = shell_Options();
  o = shell_ParseSwitches(command_line);
  image_SetOption16BitBands(o.option_16bit_bands);
  editors_Options().show_all = o.option_show_all;

  mem_SetPoolSize(SHELL_MAIN_POOL_SIZE);
  mem_Init();
  mem_InitImagePool();
  mem_InitDirectoryPool();
  file_UnmountAll();

  file_MountArchives("small.pff", "terrains.pff", nullptr);

  TEXT_TABLE_PTR ui = table_Load("text.bin");
  if (!ui) {
    plat_MessageBox(nullptr, "Warning: Unable to load file text.bin", nullptr, PLAT_MB_OK);
    return false;
  }
  text_SetUiTable(std::move(ui));
  TEXT_TABLE_PTR wpn = table_Load("wpn.bin");
  if (!wpn) {
    plat_MessageBox(nullptr, "Warning: Unable to load file qzhvwpn.bin", nullptr, PLAT_MB_OK);
    return false;
  }
  text_SetTable(TEXT_WPN, std::move(wpn));
  text_SetTable(TEXT_ITEMS, table_Load("items.bin"));

  mission_InitRecords();
  log_Reset();

  if (o.option_dump_strings) shell_DumpStrings(text_UiTable(), SHELL_DUMP_FILE);

  view_Init();

  PLAT_MENU menu = menu_LoadMain();
  if (!shell_CreateMainWindow(menu)) return false;
  file_SetTitle("");
  o.app_ready = true;

  shell_CreatePanes();
  plat_SetTimer(shell_Window().main, SHELL_BACKUP_TIMER, SHELL_BACKUP_PERIOD_MS);
  menu_LoadPopups();
  shell_ConnectStrip();
  menu_RefreshChecks();

  int cw = 0, ch = 0;
  plat_GetClientSize(shell_Window().map, &cw, &ch);
  if (!map_InitImageForClient(map_Image(), cw, ch))
    plat_MessageBox(nullptr, text_Get("Dialog Message", "CANT_CREATE_DIB"), nullptr, PLAT_MB_OK);

  model_Reset();
  items_LoadDefs("items.def", SCRAMBLE_ITEMS_SEED);
  sun_Load();
  sun_RenameFromTable(text_Table(TEXT_ITEMS));

  map_SetWindow(shell_Window().map);
  plat_InvalidateWindow(shell_Window().map, 0);
  return true;
}

int shell_Main(int argc, char** argv) {
  if (!shell_Startup(shell_CommandLine(argc, argv))) return 1;
  plat_UpdateWindow(shell_Window().main);
  return plat_RunMainLoop();
}
