// datafolder.cpp -- finding and choosing the game data folder. At start the text table is not
// loaded yet (it lives in the folder being looked for), so the chooser's texts show their
// built-in English then; from the menu they come from the table.
#include "shell/datafolder.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "foundation/file.h"
#include "foundation/format.h"
#include "foundation/texttable.h"
#include "shell/filecmds.h"
#include "shell/startup.h"

namespace {

namespace fs = std::filesystem;

// Each name must turn up loose in the folder or inside one of kArchives, otherwise
// datafolder_Missing reports it and the folder is refused; a name added here tightens the test for
// every way of finding a folder.
constexpr const char* kNeeded[] = {"text.bin", "wpn.bin"};
constexpr const char* kArchives[] = {"small.pff", "terrains.pff"};

const char* message_text(const char* key, const char* english) {
  return text_GetOr("Dialog Message", key, english);
}

// Whether folder holds name as a file, in any case of its letters (as the file layer finds it).
bool holds_file(const fs::path& folder, const char* name) {
  std::error_code ec;
  // With ec given, a folder that cannot be opened yields an empty range, so the answer is false
  // rather than an exception.
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    // The type test keeps a subfolder that happens to be called text.bin from counting.
    if (!strcasecmp(e.path().filename().c_str(), name) && e.is_regular_file(ec)) return true;
  }
  return false;
}

// Moves the whole process: relative file names resolve in folder from here on.
bool enter(const std::string& folder) {
  std::error_code ec;
  fs::current_path(folder, ec);
  if (ec)
    std::fprintf(stderr, "missioned: cannot enter the data folder '%s': %s\n", folder.c_str(),
                 ec.message().c_str());
  return !ec;
}

}  // namespace

std::vector<std::string> datafolder_Missing(const std::string& folder) {
  std::vector<std::string> missing;
  std::error_code ec;
  const fs::path dir(folder.empty() ? "." : folder);
  // For a path that is no folder, is_dir stays false and skips both searches, so every needed name
  // comes back as missing.
  const bool is_dir = fs::is_directory(dir, ec);
  std::vector<PFF_ENTRY> entries, all;
  for (const char* archive : kArchives) {
    if (is_dir && file_ReadArchiveDirectory((dir / archive).c_str(), &entries))
      all.insert(all.end(), entries.begin(), entries.end());
  }
  // The sources may be mixed: text.bin loose and wpn.bin inside terrains.pff leave nothing
  // missing.
  for (const char* name : kNeeded) {
    bool found = is_dir && holds_file(dir, name);
    for (const PFF_ENTRY& e : all) found = found || !strcasecmp(e.name, name);
    if (!found) missing.push_back(name);
  }
  return missing;
}

std::string datafolder_FindBeside(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    std::error_code ec;
    // The path is made absolute first so that a relative name has parents to climb: "maps/a"
    // opened from /g/data tries /g/data/maps, /g/data, /g and then /.
    fs::path dir = fs::absolute(file, ec).lexically_normal().parent_path();
    for (; !ec && !dir.empty(); dir = dir.parent_path()) {
      if (datafolder_Missing(dir.string()).empty()) return dir.string();
      // The root is its own parent, so without this stop the climb would never end; the root
      // itself has been tested by then.
      if (dir == dir.root_path()) break;
    }
  }
  return "";
}

bool datafolder_Ask(PLAT_WINDOW owner, const std::string& start, std::string* chosen) {
  const char* title = message_text("DATA_FOLDER_TITLE", "Game Data Folder");
  const char* note = message_text(
      "DATA_FOLDER_NOTE",
      "Choose the game data folder: the game's folder that holds its string tables (text.bin, "
      "wpn.bin, items.bin), its item catalogue items.def and the archives small.pff and "
      "terrains.pff. The editor only reads it.");
  std::string from = start;
  for (;;) {
    char path[FILE_DIALOG_PATH_SIZE] = {};
    // Cancelling leaves both the stored setting and *chosen untouched.
    if (!plat_FolderDialog(owner, title, note, from.c_str(), path, sizeof path)) return false;
    const std::vector<std::string> missing = datafolder_Missing(path);
    if (missing.empty()) {
      // Only a folder that passed the test is stored.
      plat_SettingSet(DATAFOLDER_SETTING, path);
      if (chosen) *chosen = path;
      return true;
    }
    std::string names;
    for (const std::string& m : missing) names += (names.empty() ? "" : ", ") + m;
    const std::string text = fmt_String(
        message_text("DATA_FOLDER_WRONG",
                     "The folder %s is not a game data folder: it holds no %s, neither as a "
                     "file nor in small.pff or terrains.pff. Choose the folder that holds the "
                     "game's text.bin and wpn.bin."),
        {path, names});
    plat_MessageBox(owner, text.c_str(), title, PLAT_MB_OK | PLAT_MB_ICONWARNING);
    // The next round opens at the refused folder, so the user can step from there to the right
    // one.
    from = path;
  }
}

bool datafolder_Settle(const SHELL_ARGS& args) {
  // A folder named in args is accepted untested.
  if (!args.data_dir.empty() || datafolder_Missing(".").empty()) return true;
  std::string remembered;
  // A remembered folder that no longer passes is skipped but not erased; it still serves as the
  // chooser's starting point below.
  if (plat_SettingGet(DATAFOLDER_SETTING, &remembered) && !remembered.empty() &&
      datafolder_Missing(remembered).empty())
    return enter(remembered);
  std::vector<std::string> pages(args.pages, args.pages + args.page_count);
  if (std::string beside = datafolder_FindBeside(pages); !beside.empty()) return enter(beside);
  const char* home = std::getenv("HOME");
  std::string chosen;
  // There is no owner window to give here; the chooser starts in the remembered folder, or in HOME
  // when none is remembered.
  if (!datafolder_Ask(nullptr, remembered.empty() && home ? home : remembered, &chosen)) {
    std::fprintf(stderr, "missioned: no game data folder was chosen\n");
    return false;
  }
  return enter(chosen);
}

// Never calls enter, so the running editor's relative names keep resolving in the old folder; only
// the setting written by datafolder_Ask changes.
void datafolder_CmdChange(PLAT_WINDOW owner) {
  std::error_code ec;
  const std::string current = fs::current_path(ec).string();
  std::string chosen;
  if (!datafolder_Ask(owner, current, &chosen)) return;
  const std::string text = fmt_String(
      message_text("DATA_FOLDER_NEXT_START",
                   "The game data folder is now %s. The editor reads it from its next start "
                   "(unless --data or MISSIONED_DATA names another); until then it goes on with "
                   "the data it has loaded, and the open pages stay as they are."),
      {chosen});
  plat_MessageBox(owner, text.c_str(), message_text("DATA_FOLDER_TITLE", "Game Data Folder"),
                  PLAT_MB_OK | PLAT_MB_ICONINFORMATION);
}
