// scripts.cpp -- scripts in the window.
//
// The scripts run on a thread of their own, so that the window can show a Stop button while a
// long one runs: the command waits for the run, and after SCRIPTS_STOP_DELAY_MS shows the modal
// window "SCRIPTRUN" until it ends (Stop asks the engine to stop; the run is then undone). While
// the window waits, nothing else of the program changes or saves the page: the command runs
// inside the main window's dispatcher, the modal window takes the input and the main window's
// timers skip their ticks (scripts_Running). The console's engine lives on
// that thread too (an engine stays on the thread that made it), so its variables last from one
// line to the next.
#include "shell/scripts.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "editors/dlgtext.h"
#include "editors/status.h"
#include "foundation/file.h"
#include "foundation/format.h"
#include "foundation/texttable.h"
#include "mapview/colors.h"
#include "mapview/panes.h"
#include "mapview/view.h"
#include "mission/mission.h"
#include "script/script.h"
#include "shell/commands.h"
#include "shell/mainwin.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSection = "Script";
constexpr const char* kConsoleName = "console";  // the console's runs: "Undo Script console"
constexpr int kRunTimer = 1;                     // the Stop window's look at the run
constexpr int kRunPollMs = 50;
constexpr int kStopText = 4710;  // the Stop window's message

// ---- the thread the scripts run on ----

struct WORKER {
  std::thread thread;
  std::mutex m;
  std::condition_variable cv;
  std::function<void()> job;
  bool busy = false;  // a job is queued or running
  bool quit = false;
  SCRIPT_SESSION_PTR console;  // made, used and freed on the thread

  ~WORKER() { Stop(); }
  // Ends the thread (which frees the console's engine) and waits for it.
  void Stop() {
    if (!thread.joinable()) return;
    {
      std::lock_guard<std::mutex> l(m);
      quit = true;
    }
    cv.notify_all();
    thread.join();
    thread = std::thread();
    quit = false;
  }
};

WORKER& Worker() {
  static WORKER w;
  return w;
}

void WorkerLoop() {
  WORKER& w = Worker();
  std::unique_lock<std::mutex> l(w.m);
  for (;;) {
    w.cv.wait(l, [&] { return w.quit || (w.busy && w.job); });
    if (w.quit) break;
    std::function<void()> job = std::move(w.job);
    w.job = nullptr;
    l.unlock();
    job();
    l.lock();
    w.busy = false;
    w.cv.notify_all();
  }
  w.console.reset();
}

bool Done() {
  WORKER& w = Worker();
  std::lock_guard<std::mutex> l(w.m);
  return !w.busy;
}

void WaitDone() {
  WORKER& w = Worker();
  std::unique_lock<std::mutex> l(w.m);
  w.cv.wait(l, [&] { return !w.busy; });
}

intptr_t StopProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t, void* user) {
  switch (msg) {
    case PLAT_MSG_INITDIALOG: {
      plat_SetWindowText(dlg, text_GetOr(kSection, "RUNNING_CAPTION", "Script"));
      std::string text = fmt_String(text_GetOr(kSection, "RUNNING", "Running %s ..."),
                                    {*static_cast<const std::string*>(user)});
      plat_SetItemText(dlg, kStopText, text.c_str());
      plat_SetItemText(dlg, PLAT_ID_CANCEL, text_GetOr(kSection, "STOP", "Stop"));
      plat_SetTimer(dlg, kRunTimer, kRunPollMs);
      return 1;
    }
    case PLAT_MSG_TIMER:
      if (Done()) plat_EndDialog(dlg, PLAT_IDOK);
      return 1;
    case PLAT_MSG_COMMAND:
      if (a == PLAT_ID_CANCEL) {
        script_RequestStop();
        plat_EndDialog(dlg, PLAT_IDCANCEL);
        return 1;
      }
      return 0;
    default: return 0;
  }
}

// Runs job on the scripts' thread and waits for it; past the delay with the Stop window up.
void RunOnWorker(PLAT_WINDOW owner, const std::string& name, std::function<void()> job) {
  WORKER& w = Worker();
  panes_SetFrozen(true);
  bool done = false;
  {
    std::unique_lock<std::mutex> l(w.m);
    if (!w.thread.joinable()) w.thread = std::thread(WorkerLoop);
    w.job = std::move(job);
    w.busy = true;
    w.cv.notify_all();
    done = w.cv.wait_for(l, std::chrono::milliseconds(SCRIPTS_STOP_DELAY_MS),
                         [&] { return !w.busy; });
  }
  if (!done) {
    std::string shown = name;
    plat_DialogBox(owner, "SCRIPTRUN", StopProc, &shown);
    WaitDone();  // a stop reaches the engine within milliseconds
  }
  panes_SetFrozen(false);
}

SCRIPT_ENV Env(std::string* output) {
  SCRIPT_ENV env;
  env.ground = view_GroundHeight;
  env.color_count = COLOR_NAMED_COUNT;
  env.print = [output](std::string_view line) {
    output->append(line);
    output->append("\r\n");
  };
  return env;
}

// ---- the console ----

struct CONSOLE {
  PLAT_WINDOW window = nullptr;
  std::string text;                  // the output shown
  std::vector<std::string> history;  // oldest first
  int at = 0;                        // the history entry shown; history.size(): the new line
};

CONSOLE& Console() {
  static CONSOLE c;
  return c;
}

void Append(const std::string& text) {
  CONSOLE& c = Console();
  c.text += text;
  if (c.text.size() > SCRIPTS_OUTPUT_MAX) {
    size_t cut = c.text.find("\r\n", c.text.size() - SCRIPTS_OUTPUT_MAX);
    c.text.erase(0, cut == std::string::npos ? c.text.size() - SCRIPTS_OUTPUT_MAX : cut + 2);
  }
  if (c.window) plat_SetItemText(c.window, SCRIPTS_ID_OUTPUT, c.text.c_str());
}

// The models of the types a run may have inserted (a model is loaded once, at its first use).
void LoadModels() {
  const MISSION& page = mission_CurrentPage();
  std::vector<int> defs;
  defs.reserve(static_cast<size_t>(std::max(page.item_count, 0)));
  for (int i = 0; i < page.item_count; ++i) defs.push_back(page.items[i].def_index);
  status_LoadModels(defs);
}

// What a run printed, then its value or its error; the models it needs.
void Report(const std::string& printed, const SCRIPT_RESULT& r) {
  LoadModels();
  std::string text = printed;
  if (r.status != SCRIPT_DONE)
    text += r.message + "\r\n";
  else if (!r.value.empty())
    text += r.value + "\r\n";
  Append(text);
}

void RunLine(PLAT_WINDOW dlg) {
  CONSOLE& c = Console();
  std::string line = dlg_EditText(dlg, SCRIPTS_ID_INPUT, 4096);
  if (line.find_first_not_of(" \t") == std::string::npos) return;
  if (c.history.empty() || c.history.back() != line) c.history.push_back(line);
  if (static_cast<int>(c.history.size()) > SCRIPTS_HISTORY_MAX) c.history.erase(c.history.begin());
  c.at = static_cast<int>(c.history.size());
  plat_SetItemText(dlg, SCRIPTS_ID_INPUT, "");
  Append("> " + line + "\r\n");
  std::string printed;
  SCRIPT_RESULT result;
  PAGE_REF page = mission_CurrentRef();
  RunOnWorker(dlg, kConsoleName, [&] {
    WORKER& w = Worker();
    if (!w.console) w.console = script_NewSession(Env(&printed));
    result = script_Run(*w.console, page, kConsoleName, line);
  });
  Report(printed, result);
  shell_Refresh();
}

void Recall(PLAT_WINDOW dlg, int step) {
  CONSOLE& c = Console();
  const int n = static_cast<int>(c.history.size());
  c.at = std::clamp(c.at + step, 0, n);
  plat_SetItemText(dlg, SCRIPTS_ID_INPUT, c.at < n ? c.history[c.at].c_str() : "");
}

constexpr DLG_TEXT kConsoleTexts[] = {
    {0, "CONSOLE", "Script Console"},
    {SCRIPTS_ID_RUN, "RUN", "Run"},
    {PLAT_ID_CANCEL, "CLOSE", "Close"},
};

intptr_t ConsoleProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t b, void*) {
  switch (msg) {
    case PLAT_MSG_INITDIALOG:
      dlg_SetTextsOr(dlg, kSection, kConsoleTexts);
      plat_SetItemText(dlg, SCRIPTS_ID_OUTPUT, Console().text.c_str());
      plat_SetItemFocus(dlg, SCRIPTS_ID_INPUT);
      return 1;
    case PLAT_MSG_COMMAND:
      if (a == SCRIPTS_ID_RUN || a == PLAT_ID_OK) {
        RunLine(dlg);
        return 1;
      }
      if (a == SCRIPTS_ID_INPUT && (b == PLAT_NOTIFY_PREVIOUS || b == PLAT_NOTIFY_NEXT)) {
        Recall(dlg, b == PLAT_NOTIFY_PREVIOUS ? -1 : 1);
        return 1;
      }
      if (a == PLAT_ID_CANCEL) {
        plat_DestroyWindow(dlg);
        return 1;
      }
      return 0;
    case PLAT_MSG_CLOSE: plat_DestroyWindow(dlg); return 1;
    case PLAT_MSG_DESTROY:
      if (Console().window == dlg) Console().window = nullptr;
      return 1;
    default: return 0;
  }
}

// ---- the sub-menu ----

// The entries' mnemonics, one per entry of the sub-menu.
constexpr char kMnemonics[] = "123456789ABCDEFGHIJKLMNOPQRSTUVW";
static_assert(sizeof kMnemonics - 1 == SCRIPTS_MENU_MAX);

std::vector<std::string>& Shown() {
  static std::vector<std::string> shown;
  return shown;
}

}  // namespace

// ==== the console ====

PLAT_WINDOW scripts_ShowConsole(PLAT_WINDOW owner) {
  CONSOLE& c = Console();
  if (!c.window) c.window = plat_CreateModeless(owner, "SCRIPTCONSOLE", ConsoleProc, nullptr);
  if (c.window) plat_SetItemFocus(c.window, SCRIPTS_ID_INPUT);
  return c.window;
}

PLAT_WINDOW scripts_Console() { return Console().window; }
const std::string& scripts_ConsoleText() { return Console().text; }

// ==== running ====

bool scripts_Running() { return !Done(); }

void scripts_RunPath(PLAT_WINDOW owner, const std::string& path) {
  std::string source;
  int error = 0;
  if (!file_ReadText(path.c_str(), &source, &error)) {
    std::string text =
        fmt_String(text_GetOr(kSection, "CANT_READ", "Cannot read the script %s."), {path});
    plat_MessageBox(owner, text.c_str(), text_GetOr(kSection, "CAPTION", "Script"),
                    PLAT_MB_OK | PLAT_MB_ICONERROR);
    return;
  }
  const std::string name = fs::path(path).filename().string();
  std::string printed;
  SCRIPT_RESULT result;
  PAGE_REF page = mission_CurrentRef();
  RunOnWorker(owner, name, [&] { result = script_RunOnce(page, name, source, Env(&printed)); });
  scripts_ShowConsole(owner);
  Append(fmt_String(text_GetOr(kSection, "RAN", "Script %s"), {name}) + "\r\n");
  Report(printed, result);
}

bool scripts_RunFile(PLAT_WINDOW owner) {
  PLAT_FILE_FILTER filter{text_GetOr(kSection, "FILES", "Scripts"), "*.js", "js",
                          text_GetOr(kSection, "RUN_TITLE", "Run Script")};
  const std::string folder = scripts_Folder();
  if (fs::is_directory(folder)) filter.folder = folder.c_str();
  char path[1024] = "";
  if (!plat_OpenFileDialog(owner, filter, path, sizeof path)) return false;
  scripts_RunPath(owner, path);
  return true;
}

// ==== the sub-menu ====

std::string scripts_Folder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && *data) return (fs::path(data) / "missioned" / "scripts").string();
  const char* home = std::getenv("HOME");
  return (fs::path(home && *home ? home : ".") / ".local/share/missioned/scripts").string();
}

std::vector<std::string> scripts_List() {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(scripts_Folder(), ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".js" && it->is_regular_file(ec))
      names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  if (names.size() > SCRIPTS_MENU_MAX) names.resize(SCRIPTS_MENU_MAX);
  return names;
}

void scripts_RefreshMenu(PLAT_MENU menu, bool force) {
  if (!menu) return;
  std::vector<std::string> names = scripts_List();
  if (!force && names == Shown()) return;
  Shown() = names;
  for (int i = 0; i < SCRIPTS_MENU_MAX; ++i) {
    const int command = CMD_TOOLS_SCRIPT_1 + i;
    std::string text;
    if (i < static_cast<int>(names.size())) {
      text = std::string("&") + kMnemonics[i] + " ";
      for (char c : names[i]) text += c == '&' ? std::string("&&") : std::string(1, c);
    } else if (i == 0)
      text = text_GetOr(kSection, "NO_SCRIPTS", "(&none)");
    plat_MenuSetItemText(menu, command, text.c_str());
    plat_MenuShowItem(menu, command, !text.empty());
    plat_MenuEnableItem(menu, command, i < static_cast<int>(names.size()));
  }
}

bool scripts_RunMenuEntry(PLAT_WINDOW owner, int command) {
  const int i = command - CMD_TOOLS_SCRIPT_1;
  if (i < 0 || i >= SCRIPTS_MENU_MAX) return false;
  if (i < static_cast<int>(Shown().size()))
    scripts_RunPath(owner, (fs::path(scripts_Folder()) / Shown()[i]).string());
  return true;
}

// ==== the end ====

void scripts_Shutdown() {
  if (PLAT_WINDOW w = Console().window) plat_DestroyWindow(w);
  Console() = CONSOLE{};
  Worker().Stop();
}
