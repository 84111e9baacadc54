// filecmds.cpp -- the file commands. All writes go through the mission files' atomic save, so
// a failed write leaves the previous file as it was; a failed save or character map save is
// reported in a message box (the backups report nothing).
#include "shell/filecmds.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

#include "foundation/asciiparse.h"
#include "foundation/file.h"
#include "foundation/format.h"
#include "foundation/savefile.h"
#include "foundation/texttable.h"
#include "gamedata/terrain.h"
#include "mapview/charstrip.h"
#include "mission/charmap.h"
#include "mission/mission.h"
#include "mission/undo.h"
#include "missionfiles/export.h"
#include "missionfiles/metaread.h"
#include "missionfiles/metawrite.h"
#include "shell/menus.h"
#include "shell/recovery.h"
#include "shell/tools.h"

namespace {

// Pages whose file was not read whole (a bad line, cut short): the page shows the file's name,
// but Save asks for one rather than write the half page over the file.
bool g_read_partly[MIS_PAGE_COUNT];
// The name each page was opened under when it did not exist: a new mission that Save writes
// there; the title says so while the page still has that name (an undone Open gives it back
// the name before) and it has not been saved.
std::string g_new_file[MIS_PAGE_COUNT];
// The last file_OpenPath read its file (whole or in part): File Open's dialog then keeps its
// folder, as the recent files keep the file.
bool g_last_open_read = false;

// Compares addresses, so a page object that mission_Page does not hand out gives -1. Callers must
// test for that before they index g_read_partly.
int page_index_of(const MISSION& page) {
  for (int i = 0; i < MIS_PAGE_COUNT; ++i)
    if (mission_Page(i) == &page) return i;
  return -1;
}

// Gives the description, the pattern and the default extension in that order, and no title of its
// own, unlike export_filter.
PLAT_FILE_FILTER mission_filter() {
  return {text_Get("File I/O", "QZ_IN_FILTER_DES"), text_Get("File I/O", "QZ_IN_FILTER_EXT"),
          text_Get("File I/O", "DEF_EXT")};
}

// The export dialog adds the extension of its own pattern ("*.bms" gives "bms"), not the
// mission's: a name typed without one must not land on (and, once confirmed, overwrite) the
// mission metafile of the same name.
// Its title is the export command's menu text, without the mnemonic mark and the dots.
PLAT_FILE_FILTER export_filter() {
  // Both buffers are static so that pointers to them stay valid after the return. Each call
  // overwrites them, so use one export filter before building the next.
  static char ext[16];
  static char title[128];
  const char* pattern = text_Get("File I/O", "QZ_OUT_FILTER_EXT");
  // DEF_EXT is used only when the pattern does not name exactly one plain extension.
  file_PatternExtension(pattern, text_Get("File I/O", "DEF_EXT"), ext, sizeof ext);
  file_CommandTitle(text_Get("Menu Text", "FILE_EXPORT"), title, sizeof title);
  return {text_Get("File I/O", "QZ_OUT_FILTER_DES"), pattern, ext, title};
}

// Where the save dialogs of page start and what they propose, for files with extension ext: its
// own file (the extension made ext) in its folder; for a page without a file, the mission's name
// made a file name (what a file name cannot hold made '_', cut to FILE_NAME_MAX_PLAIN
// characters) in the data's missions folder, when there is one.
struct SAVE_START {
  std::string folder, name;
};
SAVE_START save_start(const MISSION& page, const char* ext) {
  SAVE_START start;
  if (page.info.file_path[0]) {
    start.name = std::filesystem::path(page.info.file_path).replace_extension(ext).string();
    return start;
  }
  std::error_code ec;
  const std::filesystem::path missions = std::filesystem::current_path(ec) / FILE_MISSIONS_FOLDER;
  if (!ec && std::filesystem::is_directory(missions, ec)) start.folder = missions.string();
  std::string name;
  for (const char* p = page.info.name; *p && name.size() < FILE_NAME_MAX_PLAIN; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    name += c < 32 || c == '/' || c == '\\' ? '_' : static_cast<char>(c);
  }
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  if (!name.empty() && name[0] != '.') start.name = name + "." + ext;
  return start;
}

// filter as it starts at start.
PLAT_FILE_FILTER starting_at(PLAT_FILE_FILTER filter, const SAVE_START& start) {
  filter.folder = start.folder.empty() ? nullptr : start.folder.c_str();
  filter.name = start.name.empty() ? nullptr : start.name.c_str();
  return filter;
}

// Asks for a name to save under until one fits; false when cancelled.
bool ask_save_name(PLAT_WINDOW owner, const PLAT_FILE_FILTER& filter, char* path, int size) {
  // A name that is too long brings the dialog up again after the message, so the only ways out are
  // a name that fits and a cancelled dialog.
  for (;;) {
    if (!plat_SaveFileDialog(owner, filter, path, size)) return false;
    if (file_NameLengthOk(path)) return true;
    plat_MessageBox(owner, text_Get("Dialog Message", "ERROR_NAMETOOLONG"),
                    text_Get("Dialog Message", "ERROR"), PLAT_MB_OK);
  }
}

// The text of ("Dialog Message", key), or the built-in English text when the table lacks it.
const char* message_text(const char* key, const char* english) {
  return text_GetOr("Dialog Message", key, english);
}

void report_failure(PLAT_WINDOW owner, const char* path) {
  const char* format = message_text("ERROR_SAVEFAILED", "The file %s could not be written.");
  const char* reason_format = message_text("ERROR_SAVE_REASON", "Reason: %s.");
  std::string reason =
      save_LastError() == SAVE_ERROR_NO_READER
          ? message_text("ERROR_SAVE_NO_READER", "no program is reading from the pipe")
          : save_ErrorText(save_LastError());
  std::string text =
      fmt_String(format, {path}) + "\n" + fmt_String(reason_format, {reason.c_str()});
  plat_MessageBox(owner, text.c_str(), text_Get("Dialog Message", "ERROR"),
                  PLAT_MB_OK | PLAT_MB_ICONERROR);
}

// A mission that is there but cannot be read: its path and the system's reason, as an error.
void report_unreadable(PLAT_WINDOW owner, const char* path, int error) {
  const std::string reason = save_ErrorText(error);
  const std::string text = fmt_String(
      message_text("ERROR_CANT_READ_MISSION",
                   "The file %s could not be read: %s. The page is empty; Save asks for a name."),
      {path, reason.c_str()});
  plat_MessageBox(owner, text.c_str(), text_Get("Dialog Message", "ERROR"),
                  PLAT_MB_OK | PLAT_MB_ICONERROR);
}

// Shows the text of ("Dialog Message", key) formatted with name (and the numbers) as a warning.
void warn(PLAT_WINDOW owner, const char* key, const char* name, int n1 = 0, int n2 = 0) {
  char text[1024];
  // All three arguments are passed each time. For a message that states no counts the numbers are
  // the default zeros.
  fmt_Format(text, text_Get("Dialog Message", key), {name, n1, n2});
  plat_MessageBox(owner, text, text_Get("Dialog Message", "WARNING"),
                  PLAT_MB_OK | PLAT_MB_ICONWARNING);
}

// path as the user finds it: a relative name is joined to the current folder.
std::string full_path(const char* path) {
  // Serves the messages only. When getcwd fails, for instance because the folder's path does not
  // fit the buffer, the name is shown as it was given. Parts such as ".." are not resolved here,
  // unlike in file_RecentAdd.
  if (path[0] == '/') return path;
  char folder[FILE_DIALOG_PATH_SIZE];
  if (!getcwd(folder, sizeof folder)) return path;
  return std::string(folder) + "/" + path;
}

// Slots count from 0 and keys from 1: slot 0 is "recent/file1", slot 7 is "recent/file8".
std::string recent_key(int i) { return "recent/file" + std::to_string(i + 1); }

// Writes all the slots, with nullptr past the end of files, because file_RecentList reads all of
// them: when three files shrink to two, the third key must not keep its old path. The menu is
// refreshed from the same list, so the two stay in step.
void store_recent(const std::vector<std::string>& files) {
  for (int i = 0; i < FILE_RECENT_MAX; ++i)
    plat_SettingSet(recent_key(i).c_str(),
                    i < static_cast<int>(files.size()) ? files[i].c_str() : nullptr);
  menu_ShowRecent(shell_Menus().main, files);
}

// Yes / No / Cancel about one thing at closing: 1 go on, 0 stay open.
int ask(PLAT_WINDOW owner, const char* key) {
  // Hands back the button code itself. file_OnClose compares it with PLAT_IDCANCEL and PLAT_IDYES
  // and treats any other answer as No.
  return plat_MessageBox(owner, text_Get("Dialog Message", key), text_Get("Dialog Message", "EXIT"),
                         PLAT_MB_YESNOCANCEL | PLAT_MB_ICONQUESTION);
}

}  // namespace

// Measures only the part after the last slash or backslash, in bytes, so a letter that takes two
// bytes in UTF-8 counts twice. A null path does not pass.
bool file_NameLengthOk(const char* path) {
  if (!path) return false;
  const char* name = path;
  // Each separator moves name on, so for "a\b/c.mis" it ends at "c.mis", which is 5 long.
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') name = p + 1;
  size_t n = std::strlen(name);
  // A dot anywhere in the name selects the longer limit. The two limits agree: 27 characters plus
  // a dot and a three-letter extension make 31.
  if (std::strchr(name, '.')) return n <= FILE_NAME_MAX_DOTTED;
  return n <= FILE_NAME_MAX_PLAIN;
}

void file_PatternExtension(const char* pattern, const char* fallback, char* out, int size) {
  // A size of zero or less becomes an empty span, so nothing is written past out.
  std::span<char> dst(out, size > 0 ? size : 0);
  std::string_view p(pattern ? pattern : "");
  // The search starts at index 2, behind the "*." itself. "*.bms" has nothing special there and
  // gives "bms"; "*.*" finds a star, "*.a;*.b" a semicolon and "*.tar.gz" a second dot, so these
  // take the fallback. "*." alone fails the size test.
  if (p.size() > 2 && p.substr(0, 2) == "*." &&
      p.find_first_of("*?;. ", 2) == std::string_view::npos)
    str_Copy(dst, p.substr(2));
  else
    str_Copy(dst, fallback ? fallback : "");
}

// Marks are dropped wherever they stand, but dots and spaces only at the end and in any mix: "Save
// &As ..." gives "Save As". A null text gives an empty title.
void file_CommandTitle(const char* menu_text, char* out, int size) {
  std::string title;
  for (const char* p = menu_text ? menu_text : ""; *p; ++p)
    if (*p != '&') title += *p;
  while (!title.empty() && (title.back() == '.' || title.back() == ' ')) title.pop_back();
  str_Copy(std::span<char>(out, size > 0 ? static_cast<size_t>(size) : 0), title);
}

bool file_TerrainFound(const char* terrain) {
  char path[FILE_DIALOG_PATH_SIZE];
  // Works on a copy because path_SetExtension changes its argument in place. "hills.cpt" is looked
  // up as "hills.trn".
  str_Copy(path, terrain ? terrain : "");
  path_SetExtension(path, "trn");
  return file_Exists(path);
}

void file_TitleText(const char* path, bool modified, char* out, int size, bool new_file) {
  std::span<char> dst(out, size > 0 ? size : 0);
  std::string name = path ? path : "";
  if (!name.empty()) {
    if (modified) name += '*';
    if (new_file) name = fmt_String(message_text("TITLE_NEW_FILE", "%s (new file)"), {name});
    fmt_Format(dst, text_Get("Dialog Message", "QZMED_TITLE_PLUS_FNAME"),
               {text_Get("Dialog Message", "ARTIST"), FILE_VERSION, name});
  } else {
    int n = fmt_Format(dst, text_Get("Dialog Message", "QZMED_TITLE"),
                       {text_Get("Dialog Message", "ARTIST"), FILE_VERSION});
    if (modified && n >= 0 && n + 1 < size) {
      out[n] = '*';
      out[n + 1] = 0;
    }
  }
}

void file_SetTitle(const char* path) {
  char title[512];
  const MISSION& page = mission_CurrentPage();
  file_TitleText(path, undo_IsModified(page) || page.char_map_modified, title, sizeof title,
                 path && *path && g_new_file[mission_CurrentPageIndex()] == path);
  plat_SetWindowText(plat_MainWindow(), title);
}

bool file_AskUnsaved(PLAT_WINDOW owner, PAGE_REF page) {
  auto ask_first = [owner](const char* key, const char* english) {
    return plat_MessageBox(owner, message_text(key, english), text_Get("Dialog Message", "WARNING"),
                           PLAT_MB_YESNOCANCEL | PLAT_MB_ICONQUESTION);
  };
  if (undo_IsModified(page)) {
    int answer = ask_first("SAVE_CHANGES?", "This page has unsaved changes. Save them first?");
    if (answer == PLAT_IDCANCEL || (answer == PLAT_IDYES && !file_CmdSave(owner, page)))
      return false;
  }
  // Open and Clear replace the terrain, and with it a painted character map.
  if (!page->char_map_modified) return true;
  int answer = ask_first("SAVE_CHARACTER_MAP_FIRST?",
                         "The character map of this page was painted. Save it first?");
  if (answer == PLAT_IDCANCEL) return false;
  return answer != PLAT_IDYES || file_CmdSaveCharMap(owner, page);
}

bool file_CmdClear(PLAT_WINDOW owner) {
  PAGE_REF page = mission_CurrentRef();
  if (!file_AskUnsaved(owner, page)) return false;
  mission_ClearAsNew(page);
  recovery_PageReplaced(mission_CurrentPageIndex());
  g_read_partly[mission_CurrentPageIndex()] = false;
  g_new_file[mission_CurrentPageIndex()].clear();
  strip_Reset(mission_CurrentPageIndex());
  file_SetTitle(page->info.file_path);
  return true;
}

bool file_OpenPath(PLAT_WINDOW owner, int page_index, const char* path) {
  PAGE_REF target = mission_PageRef(page_index);
  if (!target || !path) return false;
  PAGE_REF page = target;
  REPORT report;
  METAREAD_COUNTS counts{};
  mission_Open(page, path, metaread_Reader(path, METAREAD_LOAD_TERRAIN, &report, &counts));
  recovery_PageReplaced(page_index);
  file_ShowWarnings(plat_MainWindow(), report, text_Get("Dialog Message", "ASCII_PARSE"),
                    PLAT_MB_OK | PLAT_MB_ICONERROR);
  int outcome = report.outcome;
  const ASCII_DISK_FAULT& why = metaread_DiskFault();
  // a file that is not a metafile at all (NUL bytes, a folder or device, far too large), or
  // one that is there but cannot be read (no permission, a read error), is said so; Save then
  // asks for a name rather than write the empty page over it. Only a name that does not exist
  // starts a new mission under that name.
  const bool not_a_mission = outcome == METAREAD_CANT_OPEN && why.kind != ASCII_DISK_CANT_OPEN;
  const bool unreadable =
      outcome == METAREAD_CANT_OPEN && why.kind == ASCII_DISK_CANT_OPEN && why.error != ENOENT;
  if (not_a_mission) warn(owner, "ERROR_NOT_A_MISSION", path);
  if (unreadable) report_unreadable(owner, path, why.error);
  g_read_partly[page_index] =
      outcome == METAREAD_BAD_LINE || outcome == METAREAD_OPEN_BLOCK || not_a_mission || unreadable;
  const bool new_file =
      outcome == METAREAD_CANT_OPEN && why.kind == ASCII_DISK_CANT_OPEN && why.error == ENOENT;
  g_new_file[page_index] = new_file ? page->info.file_path : "";
  strip_Reset(page_index);
  g_last_open_read = outcome != METAREAD_CANT_OPEN;
  if (g_last_open_read) file_RecentAdd(path);
  // A file cut short shows no line error: say so, or the designer works on a half page unaware.
  if (outcome == METAREAD_OPEN_BLOCK)
    warn(owner, "ERROR_MISSION_CUT_SHORT", path, page->item_count, counts.items_stated);
  if (outcome != METAREAD_CANT_OPEN && page->info.terrain[0] &&
      !file_TerrainFound(page->info.terrain))
    warn(owner, "ERROR_TERRAIN_MISSING", page->info.terrain);
  if (PLAT_WINDOW main = plat_MainWindow()) plat_InvalidateWindow(main, 1);
  tools_LoadPlacedModels();
  if (page_index == mission_CurrentPageIndex()) file_SetTitle(page->info.file_path);
  recovery_OfferForFile(owner, page_index);
  return true;
}

// Unset and empty slots are skipped and the rest close up: with only file1 and file3 set, the list
// has two entries and file3 is at index 1. file_CmdOpenRecent counts its slots in this closed-up
// list.
std::vector<std::string> file_RecentList() {
  std::vector<std::string> files;
  for (int i = 0; i < FILE_RECENT_MAX; ++i) {
    std::string path;
    if (plat_SettingGet(recent_key(i).c_str(), &path) && !path.empty()) files.push_back(path);
  }
  return files;
}

void file_RecentAdd(const char* path) {
  if (!path || !*path) return;
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  // Normalising makes different spellings of one path equal, so "/m/x/../a.mis" is stored as
  // "/m/a.mis". This works on the text alone and does not follow symbolic links. If the absolute
  // path cannot be formed, the path is stored as given.
  const std::string full = ec ? std::string(path) : p.lexically_normal().string();
  std::vector<std::string> files = file_RecentList();
  // The earlier entry goes before the new one is put in front, so reopening a file moves it up
  // instead of listing it twice.
  std::erase(files, full);
  files.insert(files.begin(), full);
  // Cutting comes last: a ninth file makes nine entries, and the oldest, at the back, is dropped.
  if (files.size() > FILE_RECENT_MAX) files.resize(FILE_RECENT_MAX);
  store_recent(files);
}

// Compares the text exactly and does not make the path absolute, so pass it as file_RecentList
// gives it.
void file_RecentRemove(const char* path) {
  std::vector<std::string> files = file_RecentList();
  std::erase(files, std::string(path ? path : ""));
  store_recent(files);
}

bool file_CmdOpenRecent(PLAT_WINDOW owner, int slot) {
  std::vector<std::string> files = file_RecentList();
  if (slot < 0 || slot >= static_cast<int>(files.size())) return false;
  const std::string path = files[slot];
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    char text[512];
    fmt_Format(text,
               message_text("RECENT_MISSING",
                            "The file %s is not there any more. Remove it from the recent files?"),
               {path});
    if (plat_MessageBox(owner, text, text_Get("Dialog Message", "WARNING"),
                        PLAT_MB_YESNO | PLAT_MB_ICONQUESTION) == PLAT_IDYES)
      file_RecentRemove(path.c_str());
    return false;
  }
  if (!file_AskUnsaved(owner, mission_CurrentRef())) return false;
  return file_OpenPath(owner, mission_CurrentPageIndex(), path.c_str());
}

bool file_CmdOpen(PLAT_WINDOW owner) {
  if (!file_AskUnsaved(owner, mission_CurrentRef())) return false;
  char path[MIS_PATH_SIZE] = {};  // the dialog refuses a path the page cannot keep
  if (!plat_OpenFileDialog(owner, mission_filter(), path, sizeof path)) return false;
  file_OpenPath(owner, mission_CurrentPageIndex(), path);
  if (g_last_open_read) plat_KeepFileFolder(mission_filter(), 0, path);
  return true;
}

bool file_CmdSave(PLAT_WINDOW owner, PAGE_REF page) {
  int index = page_index_of(page);
  if (!page->info.file_path[0] || (index >= 0 && g_read_partly[index]))
    return file_CmdSaveAs(owner, page);
  if (!recovery_ConfirmOverwrite(owner, index)) return false;
  if (!mission_WriteText(page, page->info.file_path)) {
    report_failure(owner, page->info.file_path);
    return false;
  }
  if (index >= 0) g_new_file[index].clear();
  undo_MarkSaved(page);
  recovery_PageSaved(index);
  file_RecentAdd(page->info.file_path);
  return true;
}

bool file_CmdSaveAs(PLAT_WINDOW owner, PAGE_REF page) {
  char path[MIS_PATH_SIZE] = {};  // the dialog refuses a path the page cannot keep
  const SAVE_START start = save_start(page, text_Get("File I/O", "DEF_EXT"));
  if (!ask_save_name(owner, starting_at(mission_filter(), start), path, sizeof path)) return false;
  if (!mission_WriteText(page, path)) {
    report_failure(owner, path);
    return false;
  }
  plat_KeepFileFolder(mission_filter(), 1, path);
  mission_SetFilePath(page, path);
  if (int index = page_index_of(page); index >= 0) {
    g_read_partly[index] = false;
    g_new_file[index].clear();
  }
  undo_MarkSaved(page);
  recovery_PageSaved(page_index_of(page));
  file_RecentAdd(path);
  return true;
}

void file_ShowWarnings(PLAT_WINDOW owner, const REPORT& report, const char* caption, int flags) {
  for (const REPORT_WARNING& w : report.warnings)
    plat_MessageBox(owner, w.text.c_str(), caption, flags);
}

bool file_CmdExport(PLAT_WINDOW owner) {
  char path[FILE_DIALOG_PATH_SIZE] = {};
  const PLAT_FILE_FILTER filter = export_filter();
  const SAVE_START start = save_start(mission_CurrentRef(), filter.default_ext);
  if (!ask_save_name(owner, starting_at(filter, start), path, sizeof path)) return false;
  REPORT report;
  export_SortItems(mission_CurrentRef());
  bool exported = mission_ExportBinary(mission_CurrentRef(), path, &report);
  file_ShowWarnings(plat_MainWindow(), report, text_Get("Dialog Message", "WARNING"),
                    PLAT_MB_OK | PLAT_MB_ICONWARNING);
  if (!exported) {
    report_failure(owner, path);
    return false;
  }
  plat_KeepFileFolder(export_filter(), 1, path);
  const std::string text = fmt_String(
      message_text("EXPORTED_TO", "The binary mission was written to %s."), {full_path(path)});
  plat_MessageBox(owner, text.c_str(), message_text("INFORMATION", "Information"),
                  PLAT_MB_OK | PLAT_MB_ICONINFORMATION);
  return true;
}

bool file_CmdSaveCharMap(PLAT_WINDOW owner, PAGE_REF page) {
  const char* name = page->terrain.desc.detail_map;
  if (!name[0]) {
    std::string text =
        !page->info.terrain[0]
            ? std::string(message_text("ERROR_NO_TERRAIN_CHARMAP",
                                       "This page has no terrain, so it has no character map to "
                                       "save. Choose a terrain in the general information."))
            : fmt_String(message_text("ERROR_NO_CHARMAP_NAME",
                                      "The terrain %s names no character map file, so its "
                                      "character map cannot be saved."),
                         {page->info.terrain});
    plat_MessageBox(owner, text.c_str(), text_Get("Dialog Message", "ERROR"),
                    PLAT_MB_OK | PLAT_MB_ICONERROR);
    return false;
  }
  std::string where = full_path(name);
  if (!terrain_SaveCharMap(page->terrain)) {
    report_failure(owner, where.c_str());
    return false;
  }
  charmap_MarkSaved(page);
  std::string text =
      fmt_String(message_text("CHARMAP_SAVED", "The character map was saved to %s."), {where});
  plat_MessageBox(owner, text.c_str(), message_text("INFORMATION", "Information"),
                  PLAT_MB_OK | PLAT_MB_ICONINFORMATION);
  return true;
}

void file_OnBackupTimer() { recovery_Backup(); }

bool file_OnClose(PLAT_WINDOW owner) {
  const char* save_keys[MIS_PAGE_COUNT] = {"SAVE_PAGE_1?", "SAVE_PAGE_2?"};
  for (int i = 0; i < MIS_PAGE_COUNT; ++i) {
    PAGE_REF page = mission_PageRef(i);
    if (!page || !undo_IsModified(*page)) continue;  // saved, opened or new and unchanged
    int answer = ask(owner, save_keys[i]);
    if (answer == PLAT_IDCANCEL) return false;
    if (answer == PLAT_IDYES && !file_CmdSave(owner, page)) return false;
  }
  // The current page's painted character map first, then the other page's.
  int current = mission_CurrentPageIndex();
  for (int i : {current, 1 - current}) {
    PAGE_REF page = mission_PageRef(i);
    if (!page || !page->char_map_modified) continue;
    int answer = ask(owner, "SAVE_CHARACTER_MAP?");
    if (answer == PLAT_IDCANCEL) return false;
    if (answer == PLAT_IDYES && !file_CmdSaveCharMap(owner, page)) return false;
  }
  return true;
}
