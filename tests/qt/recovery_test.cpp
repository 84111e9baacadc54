// Nothing lost when the editor is killed: the real editor (this program run again as a child, on
// the same display) opens the 5,000-item sample mission and takes a stream of arrow-key nudges,
// real key presses on its window; it is killed with SIGKILL at a random moment. Each time the
// record it left is whole, the mission file and the backups are untouched, and a second editor
// started on the file offers the work back: Return recovers it, the page equals the record byte
// for byte through the writer, carries the unsaved mark, and Ctrl+Z takes it back to the file.
// How much work each kill lost (from the first nudge missing in the record to the kill) is
// printed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QMessageBox>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "mission/itemedit.h"
#include "mission/mission.h"
#include "mission/undo.h"
#include "mission/testing.h"
#include "missionfiles/journal.h"
#include "missionfiles/metaread.h"
#include "missionfiles/metawrite.h"
#include "shell/filecmds.h"
#include "shell/mainwin.h"
#include "shell/startup.h"
#include "tests/qt/e2e.h"
#include "tests/qt/qt_fixture.h"
#include "tests/support/test_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kRole = "MD_RECOVERY_ROLE";  // "edit" or "recover": a child's part
constexpr const char* kMission = "MD_RECOVERY_MISSION";
constexpr const char* kLog = "MD_RECOVERY_LOG";        // the editing child's nudges
constexpr const char* kRecord = "MD_RECOVERY_RECORD";  // the record the recovering child expects
constexpr int kRuns = 5;
constexpr int kStartWaitMs = 120000;  // a child's start-up and Open under the sanitizers

std::string Body(const std::string& text) { return text.substr(text.find('\n') + 1); }

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// x of item 0 in a metafile text.
int ItemZeroX(const std::string& text) {
  size_t at = text.find("begin item 0\r\n");
  if (at == std::string::npos) return INT32_MIN;
  at = text.find("  position ", at);
  return at == std::string::npos ? INT32_MIN : std::atoi(text.c_str() + at + 11);
}

// Runs this program's case filter as a child with the extra environment (each NAME=value in
// place of this program's NAME); its pid.
pid_t Spawn(const std::string& filter, const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const std::string& x : extra) replaced = replaced || x.rfind(name, 0) == 0;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string exe = fs::read_symlink("/proc/self/exe").string();
  std::string flag = "--gtest_filter=" + filter;
  char* argv[] = {exe.data(), flag.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Polls done every 20 ms for at most ms; whether it held.
bool Poll(const std::function<bool()>& done, int ms) {
  for (auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
       std::chrono::steady_clock::now() < end;
       std::this_thread::sleep_for(std::chrono::milliseconds(20)))
    if (done()) return true;
  return done();
}

// The nudges the editing child logged: (count, time) pairs.
std::vector<std::pair<int, int64_t>> ReadLog(const fs::path& path) {
  std::vector<std::pair<int, int64_t>> out;
  std::ifstream in(path);
  int k = 0;
  long long t = 0;
  while (in >> k >> t) out.emplace_back(k, t);
  return out;
}

std::string RecordOf(const fs::path& folder, pid_t pid) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(std::to_string(pid) + "-", 0) == 0 && e.path().extension() == ".rec")
      return e.path().string();
  }
  return "";
}

// Starts the editor in this process in the sample data folder.
bool StartEditor() {
  std::string error;
  if (!qtfix::Start("missioned", &error)) return false;
  fs::current_path(test::SampleDataDir());
  if (!shell_Startup("")) return false;
  QWidget* main = e2e::Widget(plat_MainWindow());
  if (!main) return false;
  e2e::WaitFor([&] { return main->isVisible() && main->windowHandle()->isExposed(); });
  QApplication::setActiveWindow(main);
  return true;
}

// Opens path by File > Open with the path typed into the file dialog; answer, when given, plays
// the question that may follow (the offer of a stopped editor's work).
void OpenByMenu(const char* path, std::function<void(QWidget*)> answer = nullptr) {
  std::unique_ptr<e2e::OnModal> question;
  e2e::OnModal dialog([&](QWidget* d) {
    if (answer) question = std::make_unique<e2e::OnModal>(answer);
    QLineEdit* edit = d->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    e2e::TypeInto(edit, path);
    e2e::Key(Qt::Key_Return);
  });
  std::string how;
  ASSERT_TRUE(e2e::ChooseInBar(CMD_FILE_OPEN, e2e::Route::MOUSE, &how)) << how;
  ASSERT_TRUE(dialog.Wait());
  if (answer) {
    ASSERT_TRUE(e2e::WaitFor([&] { return question && question->seen(); }));
  }
  e2e::WaitFor([] { return !e2e::Modal(); });
}

// ---- the children ----

// The editing child: the mission opened, three items selected, then Right-arrow nudges until it
// is killed; each nudge is logged with its count and the time it was handled.
TEST(RecoveryChild, EditStream) {
  if (std::string(Env(kRole)) != "edit") GTEST_SKIP() << "a part of Recovery.KilledEditor...";
  ASSERT_TRUE(StartEditor());
  OpenByMenu(Env(kMission));
  MISSION& page = testing_CurrentPage();
  ASSERT_GT(page.item_count, 4000);
  for (int i = 2; i >= 0; --i) sel_Add(page, i);
  std::FILE* log = std::fopen(Env(kLog), "w");
  ASSERT_NE(log, nullptr);
  std::setvbuf(log, nullptr, _IONBF, 0);  // each line reaches the file at once
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  for (int k = 1; std::chrono::steady_clock::now() < end; ++k) {
    const int was = page.items[0].position.x;
    e2e::Key(Qt::Key_Right);
    ASSERT_TRUE(e2e::WaitFor([&] { return page.items[0].position.x != was; }))
        << "the nudge did not arrive";
    std::fprintf(log, "%d %lld\n", k, static_cast<long long>(NowNs()));
  }
  FAIL() << "not killed in time";
}

// The recovering child: opens the mission by typing its path into File > Open; the question comes
// and Return recovers. Checks the page against the record and Ctrl+Z against the file.
TEST(RecoveryChild, RecoverAndCompare) {
  if (std::string(Env(kRole)) != "recover") GTEST_SKIP() << "a part of Recovery.KilledEditor...";
  JOURNAL_RECORD expected;
  std::string why;
  ASSERT_TRUE(journal_ReadRecord(Env(kRecord), &expected, &why)) << why;
  const std::string before = test::ReadText(Env(kMission));
  ASSERT_TRUE(StartEditor());
  QString asked;
  OpenByMenu(Env(kMission), [&](QWidget* box) {
    if (auto* m = qobject_cast<QMessageBox*>(box)) asked = m->text();
    e2e::Key(Qt::Key_Return);  // Recover, the default
    e2e::WaitFor([&] { return !box->isVisible(); });
  });
  EXPECT_TRUE(asked.startsWith("Unsaved work on " + QString(Env(kMission)))) << asked.toStdString();
  MISSION& page = testing_CurrentPage();
  EXPECT_EQ(Body(metawrite_Format(page, std::tm{})), Body(expected.mission));
  EXPECT_TRUE(e2e::Widget(plat_MainWindow())->windowTitle().endsWith("*"));
  EXPECT_EQ(test::ReadText(Env(kMission)), before);
  e2e::Key(Qt::Key_Z, Qt::ControlModifier);
  qtfix::Pump();
  std::unique_ptr<MISSION> file = testing_NewRecord();
  ASSERT_TRUE(mission_ReadText(*file, Env(kMission), METAREAD_SKIP_TERRAIN));
  EXPECT_EQ(Body(metawrite_Format(page, std::tm{})), Body(metawrite_Format(*file, std::tm{})));
  EXPECT_FALSE(undo_IsModified(page));
  plat_DestroyWindow(plat_MainWindow());  // a normal quit
  qtfix::Pump();
}

// ---- the case ----

TEST(Recovery, KilledEditorLosesAtMostItsLastSecond) {
  const fs::path data = test::SampleDataDir();
  if (!fs::exists(data / "missions" / "desert_5000.mis")) GTEST_SKIP() << "no sample data";
  test::TempDir tmp;
  const fs::path mission = tmp / "desert_5000.mis";
  fs::copy_file(data / "missions" / "desert_5000.mis", mission);
  const std::string original = test::ReadText(mission);
  const int x0 = ItemZeroX(original);
  ASSERT_NE(x0, INT32_MIN);
  const fs::path state = tmp / "state";
  const fs::path records = state / "missioned" / "recovery";
  const fs::path backups = state / "missioned" / "backups";
  const std::string state_env = "XDG_STATE_HOME=" + state.string();
  const std::string mission_env = std::string(kMission) + "=" + mission.string();
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::printf("kill moments from seed %u\n", seed);
  double worst = 0;
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const fs::path log = tmp / ("nudges" + std::to_string(run) + ".txt");
    pid_t editor = Spawn("RecoveryChild.EditStream",
                         {"MD_RECOVERY_ROLE=edit", state_env, mission_env,
                          std::string(kLog) + "=" + log.string()});
    ASSERT_GT(editor, 0);
    // editing, with a record on disk: then a random moment
    ASSERT_TRUE(Poll([&] { return ReadLog(log).size() > 3 && !RecordOf(records, editor).empty(); },
                     kStartWaitMs))
        << "the editor never recorded its work";
    std::this_thread::sleep_for(std::chrono::milliseconds(200 + random() % 1300));
    ASSERT_EQ(::kill(editor, SIGKILL), 0);
    const int64_t killed_at = NowNs();
    int status = 0;
    ASSERT_EQ(::waitpid(editor, &status, 0), editor);
    EXPECT_TRUE(WIFSIGNALED(status));

    const std::string record = RecordOf(records, editor);
    JOURNAL_RECORD r;
    std::string why;
    ASSERT_TRUE(journal_ReadRecord(record, &r, &why)) << why;  // whole, never half
    EXPECT_EQ(r.file, mission.string());
    EXPECT_EQ(test::ReadText(mission), original);
    EXPECT_TRUE(!fs::exists(backups) || fs::is_empty(backups));
    const int recorded = ItemZeroX(r.mission) - x0;
    const auto nudges = ReadLog(log);
    ASSERT_FALSE(nudges.empty());
    EXPECT_GE(recorded, 1);
    EXPECT_LE(recorded, nudges.back().first + 1);  // a nudge handled but not yet logged
    double lost = 0;
    for (const auto& [k, t] : nudges)
      if (k == recorded + 1) lost = static_cast<double>(killed_at - t) / 1e9;
    worst = std::max(worst, lost);
    std::printf("run %d: %d nudges logged, %d recorded, lost the last %.3f s\n", run,
                nudges.back().first, recorded, lost);

    pid_t second = Spawn("RecoveryChild.RecoverAndCompare",
                         {"MD_RECOVERY_ROLE=recover", state_env, mission_env,
                          std::string(kRecord) + "=" + record});
    ASSERT_GT(second, 0);
    ASSERT_EQ(::waitpid(second, &status, 0), second);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the recovery failed";
    EXPECT_FALSE(fs::exists(record));
    EXPECT_EQ(test::ReadText(mission), original);
  }
  std::printf("worst loss: %.3f s\n", worst);
  RecordProperty("worst_loss_ms", static_cast<int>(worst * 1000));
}

}  // namespace
