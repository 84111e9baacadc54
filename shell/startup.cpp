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
#include <filesystem>
#include <system_error>

#include "editors/dlgtext.h"
#include "editors/msglog.h"
#include "editors/options.h"
#include "foundation/cmdline.h"
#include "foundation/file.h"
#include "foundation/mem.h"
#include "foundation/savefile.h"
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
#include "shell/recovery.h"

// The single options object of the process, made on the first call. Callers get a reference, so
// what shell_Startup stores here, app_ready included, is what every later caller reads.
SHELL_OPTIONS& shell_Options() {
  static SHELL_OPTIONS options;
  return options;
}

// A plain substring search on an upper-cased copy: "/showall/16" sets two options without a space
// between them, and unknown words are ignored. Only the first SHELL_COMMAND_LINE_SIZE - 1
// characters count, so a switch cut at that limit is not found.
SHELL_OPTIONS shell_ParseSwitches(std::string_view command_line) {
  std::string upper(command_line.substr(0, SHELL_COMMAND_LINE_SIZE - 1));
  // toupper is undefined for negative values, which a plain char holding a non-ASCII byte may be;
  // hence the unsigned char cast.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  SHELL_OPTIONS o;
  o.option_16bit_bands = upper.find("/16") != std::string::npos;
  o.option_show_all = upper.find("/SHOWALL") != std::string::npos;
  o.option_dump_strings = upper.find("/DUMPSTRINGS") != std::string::npos;
  return o;
}

bool shell_DumpStrings(const TEXT_TABLE* table, const char* path) {
  std::string text;
  for (int i = 0;; ++i) {
    const TEXT_ENTRY* e = table_Entry(table, i);
    if (!e) break;
    text += std::to_string(i) + " " + std::to_string(e->number) + " \"" + (e->text ? e->text : "") +
            "\"\n";
  }
  return save_WriteAtomic(path, text);
}

namespace {

// Tells an absolute mission path from a switch, in any letter case. The length test comes first
// because w.size() - 4 would wrap round on a shorter word.
bool ends_with_mis(std::string_view w) {
  if (w.size() < 4) return false;
  std::string_view tail = w.substr(w.size() - 4);
  return tail[0] == '.' && std::tolower(static_cast<unsigned char>(tail[1])) == 'm' &&
         std::tolower(static_cast<unsigned char>(tail[2])) == 'i' &&
         std::tolower(static_cast<unsigned char>(tail[3])) == 's';
}

SHELL_ARGS usage_error(std::string reason) {
  SHELL_ARGS a;
  a.run = SHELL_RUN_USAGE;
  a.error = std::move(reason);
  return a;
}

// The names here must match the strings shell_ParseArgs passes to cmdline_Has and cmdline_Value.
constexpr CMDLINE_OPTION kOptions[] = {
    {"data", 0, "DIR",
     "the game data folder (default: $MISSIONED_DATA, else the current folder); it becomes the "
     "current folder"},
    {"version", 0, nullptr, "print the name and version and exit"},
};
constexpr const char* kNotes[] = {
    "The old switches /16 (elevation images in false-colour bands), /SHOWALL (every item type,",
    "those marked NoTool too) and /DUMPSTRINGS (the text table into medtext.txt) are found in",
    "any case anywhere in the words that start with '/' and do not end in .mis.",
};
// Parsing, help, the version line and usage errors all take this one description. The exit codes
// are only text, so a change to what shell_Main returns has to be repeated here.
constexpr CMDLINE_SYNTAX kSyntax = {
    "missioned",
    nullptr,
    "",
    "[/16] [/SHOWALL] [/DUMPSTRINGS] [PAGE1.mis [PAGE2.mis]]",
    "--help | --version",
    "Opens the missions given into page 1 and page 2. Paths are taken from the folder the\n"
    "editor was started in.",
    kOptions,
    kNotes,
    "  0  the window was closed\n"
    "  1  the game data could not be loaded, or the data folder cannot be entered\n"
    "  2  wrong usage, or no display can be reached",
};

}  // namespace

// Help and version are answered before the folder and the operands are checked, so --version with
// three missions still prints the version. The words /16 /home/a.mis /showall give the switches
// "/16 /showall" and one page.
SHELL_ARGS shell_ParseArgs(int argc, char** argv, const char* env_data) {
  CMDLINE_PARSED p = cmdline_Parse(kSyntax, cmdline_Words(argc, argv));
  if (p.result == CMDLINE_ERROR) return usage_error(p.error);
  SHELL_ARGS a;
  if (p.result == CMDLINE_HELP || cmdline_Has(p, "version")) {
    a.run = p.result == CMDLINE_HELP ? SHELL_RUN_HELP : SHELL_RUN_VERSION;
    return a;
  }
  // The option wins over the environment. A null env_data is turned into "" because a std::string
  // must not be made from a null pointer.
  a.data_dir = cmdline_Value(p, "data", env_data ? env_data : "");
  // Only an empty folder given by the option is an error; an empty environment value just leaves
  // the current folder as it is.
  if (cmdline_Has(p, "data") && a.data_dir.empty()) return usage_error("--data needs a folder");
  for (const std::string& w : p.operands) {
    if (w == "-") return usage_error("missions are opened from files, not from standard input");
    if (!w.empty() && w[0] == '/' && !ends_with_mis(w)) {
      if (!a.switches.empty()) a.switches.push_back(' ');
      a.switches += w;
    } else if (!w.empty()) {
      // Tested before the store, so page_count never indexes past the end of pages.
      if (a.page_count >= SHELL_PAGE_ARG_COUNT) return usage_error("at most two missions");
      a.pages[a.page_count++] = w;
    }
  }
  return a;
}

// Returns -1 when there is nothing to print and the editor should go on to start; otherwise the
// result of the printing call.
int shell_AnswerArgs(const SHELL_ARGS& args, std::FILE* out, std::FILE* err) {
  switch (args.run) {
    case SHELL_RUN_HELP: return cmdline_Print(cmdline_Help(kSyntax), out);
    case SHELL_RUN_VERSION:
      return cmdline_Print(std::string(kSyntax.program) + " " + MD_VERSION + "\n", out);
    case SHELL_RUN_USAGE: return cmdline_UsageError(kSyntax, args.error, err);
    default: return -1;
  }
}

// The mission paths are made absolute before the folder changes. Started in /home/u with data
// folder /data, a.mis must become /home/u/a.mis, or it would be looked for in /data.
bool shell_EnterDataFolder(SHELL_ARGS& args, std::string* error) {
  std::error_code ec;
  for (int i = 0; i < args.page_count; ++i) {
    std::filesystem::path p = std::filesystem::absolute(args.pages[i], ec);
    // lexically_normal works on the text alone, so the file need not exist; a path that cannot be
    // made absolute stays as given.
    if (!ec) args.pages[i] = p.lexically_normal().string();
  }
  if (args.data_dir.empty()) return true;
  std::filesystem::current_path(args.data_dir, ec);
  if (ec) {
    if (error) *error = "cannot enter the data folder '" + args.data_dir + "': " + ec.message();
    return false;
  }
  return true;
}

// False means a required text table or the main window could not be had; later troubles are only
// shown and start-up goes on.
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
  // the window system's own texts (file dialogs, message boxes) from the table too
  plat_SetTextLookup(dlg_PlatformText);
  TEXT_TABLE_PTR wpn = table_Load("wpn.bin");
  if (!wpn) {
    plat_MessageBox(nullptr, "Warning: Unable to load file qzhvwpn.bin", nullptr, PLAT_MB_OK);
    return false;
  }
  text_SetTable(TEXT_WPN, std::move(wpn));
  // Stored without a test, so TEXT_ITEMS may hold no table afterwards.
  text_SetTable(TEXT_ITEMS, table_Load("items.bin"));

  mission_InitRecords();
  log_Reset();

  // Reads the table through text_UiTable because ui was moved from above. The result is ignored: a
  // failed dump does not stop start-up.
  if (o.option_dump_strings) shell_DumpStrings(text_UiTable(), SHELL_DUMP_FILE);

  view_Init();

  PLAT_MENU menu = menu_LoadMain();
  if (!shell_CreateMainWindow(menu)) return false;
  file_SetTitle("");
  o.app_ready = true;

  shell_CreatePanes();
  plat_SetTimer(shell_Window().main, SHELL_BACKUP_TIMER, SHELL_BACKUP_PERIOD_MS);
  plat_SetTimer(shell_Window().main, SHELL_SCRIPTS_TIMER, SHELL_SCRIPTS_PERIOD_MS);
  recovery_Start(shell_Window().main);
  menu_LoadPopups();
  menu_RefreshState(mission_CurrentPage());
  shell_ConnectStrip();
  menu_RefreshChecks();

  int cw = 0, ch = 0;
  // The map pane has a size to ask for only after shell_CreatePanes.
  plat_GetClientSize(shell_Window().map, &cw, &ch);
  if (!map_InitImageForClient(map_Image(), cw, ch))
    plat_MessageBox(nullptr, text_Get("Dialog Message", "CANT_CREATE_DIB"), nullptr, PLAT_MB_OK);

  model_Reset();
  REPORT items_report;
  items_LoadDefs("items.def", SCRAMBLE_ITEMS_SEED, &items_report);
  file_ShowWarnings(nullptr, items_report, ITEMS_UNKNOWN_TOKEN_CAPTION, PLAT_MB_OK);
  REPORT sun_report;
  sun_Load(&sun_report);
  file_ShowWarnings(plat_MainWindow(), sun_report, text_Get("Dialog Message", "ASCII_PARSE"),
                    PLAT_MB_OK | PLAT_MB_ICONERROR);
  // Has to follow sun_Load, which would otherwise load over the renamed entries, and the storing
  // of TEXT_ITEMS.
  sun_RenameFromTable(text_Table(TEXT_ITEMS));

  map_SetWindow(shell_Window().map);
  plat_InvalidateWindow(shell_Window().map, 0);
  return true;
}

// The argument's position is the page index. Results are not looked at, so a first mission that
// fails to open does not keep the second from being tried.
void shell_OpenPageArgs(const SHELL_ARGS& args) {
  for (int i = 0; i < args.page_count && i < MIS_PAGE_COUNT; ++i)
    file_OpenPath(plat_MainWindow(), i, args.pages[i].c_str());
}

// Expects shell_EnterDataFolder to have run, since start-up opens its data files by relative
// names. Recovery is offered only when no mission was named.
int shell_Main(const SHELL_ARGS& args) {
  if (!shell_Startup(args.switches)) return 1;
  shell_OpenPageArgs(args);
  if (args.page_count == 0) {
    shell_ViewTerrainArea();
    recovery_OfferAll(shell_Window().main);
  }
  plat_UpdateWindow(shell_Window().main);
  return plat_RunMainLoop();
}
