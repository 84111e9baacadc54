// filecmds.h -- what the File and Character Map menus, the window title, the ten-minute
// backups and the closing questions do with the pages.
#pragma once

#include <string>
#include <vector>

#include "editors/aboutdlg.h"
#include "foundation/report.h"
#include "platform/platform.h"

struct MISSION;
class PAGE_REF;

// ==== settings ====

constexpr const char* FILE_VERSION = ABOUT_VERSION;         // shown in the window title
// The full path the export dialog may return; Open and Save As take only what the page's path
// field holds (MIS_PATH_SIZE), so a page never loses its name to a long path.
constexpr int FILE_DIALOG_PATH_SIZE = 388;
constexpr int FILE_NAME_MAX_DOTTED = 31;    // a name with a dot: at most this many characters
constexpr int FILE_NAME_MAX_PLAIN = 27;     // without a dot (the dialog adds the extension)
// The folder of the data folder in which the save dialogs of a page without a file start.
constexpr const char* FILE_MISSIONS_FOLDER = "missions";

// ==== commands ====

// Over unsaved changes asks first (file_AskUnsaved), then clears the current page to a new
// mission (one undo step), starts its character strip anew and sets the title. False when the
// designer stayed.
bool file_CmdClear(PLAT_WINDOW owner);
// Reads the mission file at path into page page_index as one undo step, after which the page
// counts as saved (whatever the reader's result the page keeps the path, unless it is too long
// to keep, and what was read), starts the page's character strip anew, loads the models of its
// types and sets the title when it is the current page. A file that ends inside a block (with
// the items read and stated), or names a terrain that is not there, is reported in a warning
// box; a file that is there but cannot be read (no permission, a read error: anything but "does
// not exist") in an error box with the system's reason. A page read only in part (a bad line,
// cut short, not read at all) keeps the name, but Save asks for one rather than write over the
// file. A record of unsaved work on the file left by an editor that stopped is then offered
// (recovery_OfferForFile). False when there is no such page.
bool file_OpenPath(PLAT_WINDOW owner, int page_index, const char* path);
// Over unsaved changes asks first, then asks for a mission file (a path the page can keep) and
// opens it into the current page (file_OpenPath). False when the designer stayed or the dialog
// was cancelled.
bool file_CmdOpen(PLAT_WINDOW owner);
// Writes page atomically to its own file when it has one, without asking unless the file changed
// on disk since it was opened or saved (then it asks first); otherwise as Save As.
// The page then counts as saved. False when cancelled or when the write failed (reported in a
// message box).
bool file_CmdSave(PLAT_WINDOW owner, PAGE_REF page);
// Asks for a name (again while it is too long, or while its path is longer than the page can
// keep), writes page there atomically and keeps the path in page. The dialog proposes the page's
// own file; for a page without one it starts in the data's missions folder (unless the dialog
// keeps a folder of its own) and proposes the mission's name as the file name. False when
// cancelled or when the write failed (reported in a message box).
bool file_CmdSaveAs(PLAT_WINDOW owner, PAGE_REF page);
// As Save As with the export filter (proposing the page's file with the export extension, or the
// mission's name in the missions folder) and the binary export; the path and the title do not
// change. A successful export says where it wrote (an information box with the full path).
bool file_CmdExport(PLAT_WINDOW owner);
// Writes page's character map under its terrain's character map name, clears its changed mark
// and says where it went (an information box with the full path). False, with an error box
// naming the file (or the terrain, when it names no character map file, or saying that the page
// has no terrain), when it failed.
bool file_CmdSaveCharMap(PLAT_WINDOW owner, PAGE_REF page);
// The backup tick: each page holding items that changed since its last backup is written to its
// backup under the state folder (recovery_Backup); a failed backup is said once.
void file_OnBackupTimer();
// The closing questions: each page with unsaved changes is offered for saving (Yes saves, No
// goes on, Cancel stays open), then each page's painted character map; Yes with a cancelled
// or failed save stays open. True: go on closing.
bool file_OnClose(PLAT_WINDOW owner);
// Sets the main window's title for path ("" = no file), with an asterisk after the name while
// the current page has unsaved changes or a painted character map not saved yet, and "(new file)"
// while the current page was opened under a name that does not exist and has not been saved yet.
void file_SetTitle(const char* path);
// When page has unsaved changes asks whether to save them, then when its character map was
// painted whether to save that: Yes saves (false when the save is cancelled or fails), No goes
// on, Cancel stays (false). True at once when nothing is unsaved.
bool file_AskUnsaved(PLAT_WINDOW owner, PAGE_REF page);

// ==== reports of readers and writers ====

// Shows each warning of report in a message box of owner with caption and flags (PLAT_MB_*),
// oldest first.
void file_ShowWarnings(PLAT_WINDOW owner, const REPORT& report, const char* caption, int flags);

// ==== recent files ====
// The last missions opened or saved, most recent first, kept between runs in the settings
// "recent/file1" ... "recent/file8" and shown in the File menu's Recent Files list.

constexpr int FILE_RECENT_MAX = 8;

// The recent files, most recent first.
std::vector<std::string> file_RecentList();
// Puts path (made absolute) first in the list, once; the eighth is dropped beyond capacity.
// The menu shows the new list.
void file_RecentAdd(const char* path);
// Takes path out of the list; the menu shows the new list.
void file_RecentRemove(const char* path);
// Opens recent file slot (0 = most recent) into the current page (file_OpenPath), asking first
// when the page has unsaved changes. A file that is no longer there is not opened: the user is
// asked whether to remove it from the list. False when nothing was opened.
bool file_CmdOpenRecent(PLAT_WINDOW owner, int slot);

// ==== pieces (tests) ====

// True when the name part of path may be saved: shorter than 32 characters with a dot, shorter
// than 28 without one.
bool file_NameLengthOk(const char* path);
// The extension of a one-extension pattern ("*.bms" gives "bms") into out; fallback for any
// other pattern (none, "*.*", "*.a;*.b").
void file_PatternExtension(const char* pattern, const char* fallback, char* out, int size);
// A menu item's text as a window title: without the mnemonic marks ('&') and the trailing dots
// ("&Export Binary Mission..." gives "Export Binary Mission").
void file_CommandTitle(const char* menu_text, char* out, int size);
// True when the description of the terrain (a page's terrain name, its extension made .trn) is
// found through the file layer.
bool file_TerrainFound(const char* terrain);
// The title text for path; modified adds the asterisk, new_file says that the file is not there
// yet ("TITLE_NEW_FILE": "%s (new file)").
void file_TitleText(const char* path, bool modified, char* out, int size, bool new_file = false);
