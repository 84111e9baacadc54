// missiontool script as a user runs it on the sample data: the shipped examples, the written
// output and its absence, the exit statuses and messages of a failing script, and Ctrl+C.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "foundation/scramble.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "mission/mission.h"
#include "mission/testing.h"
#include "missionfiles/metaread.h"
#include "tests/missiontool/tool_run.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

using tool_run::RUN_RESULT;

// Runs the built missiontool on a sample mission and judges it by its exit status, its two output
// streams and the files left in the working folder. Two tests start it through Run, while the
// interrupt test forks it by hand because it needs the process id. Missions the tool wrote are
// read back into this process, and the fixture loads the text table and item definitions here for
// that and for looking up items by name.
constexpr const char* kValley = "missions/valley_patrol.mis";

class ScriptCommand : public tool_run::SampleData {
 protected:
  // An ASSERT in the base SetUp only returns from that function, so its skip or failure has to be
  // tested here before going on.
  void SetUp() override {
    SampleData::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(text_SetUiTable(table_Load(Sample("text.bin").c_str())));
    ASSERT_TRUE(items_LoadDefs("items.def", SCRAMBLE_ITEMS_SEED));
  }
  // A failed read is recorded without ending the test, and the record is returned regardless, so
  // callers can dereference the result directly.
  std::unique_ptr<MISSION> ReadBack(const fs::path& path) {
    std::unique_ptr<MISSION> page = testing_NewRecord();
    EXPECT_TRUE(mission_ReadText(*page, path.c_str(), METAREAD_SKIP_TERRAIN)) << path;
    return page;
  }
  // The single quotes keep a folder name with spaces as one word of the command line, so the path
  // must not hold a single quote itself.
  std::string Example(const std::string& name) {
    return "'" + (test::SourceDir() / "docs/scripts" / name).string() + "'";
  }
  // The files of the working folder besides the tool's captured output.
  std::set<std::string> Written() {
    // A set makes the comparison independent of the order in which the folder is listed. Folders
    // and pipes are listed too, not just regular files.
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(work_.path)) {
      std::string n = e.path().filename().string();
      if (n != "stdout.txt" && n != "stderr.txt") names.insert(n);
    }
    return names;
  }
};

// Each shipped example runs on the sample mission and does what docs/scripting.md says.
TEST_F(ScriptCommand, EveryShippedExampleRuns) {
  struct CASE {
    const char* script;
    const char* args;
    const char* first_line;              // of its output
    bool (*holds)(const MISSION& page);  // of the mission it wrote
  } cases[] = {
      {"face_enemies.js", "", "turned 15 enemies toward the squad",
       [](const MISSION& p) {
         // Checks only that each facing lies in 0 to 359; that 15 enemies were turned rests on the
         // first output line.
         for (int i = 0; i < p.item_count; ++i)
           if (p.items[i].team == 2 && p.items[i].kind == 3 &&
               (p.items[i].facing < 0 || p.items[i].facing > 359))
             return false;
         return true;
       }},
      {"sniper_fov.js", "", "1 snipers now see 60 degrees",
       [](const MISSION& p) {
         // The first item of the sniper's type decides the result, and a mission without one fails
         // the case.
         for (int i = 0; i < p.item_count; ++i)
           if (p.items[i].type_id == items_Get(items_FindByName("RANGER_SNIPER"))->id)
             return p.items[i].fov == 60;
         return false;
       }},
      {"renumber_waypoints.js", "", "renumbered 3 waypoint lists",
       [](const MISSION& p) { return p.waypoints[2].point_count == 6; }},
      {"people_csv.js", "", "id,type,name,team,x,y,z,facing,layer",
       [](const MISSION&) { return true; }},
      {"move_layer.js", "-- 1 100 0", "moved 47 items of layer 1",
       [](const MISSION& p) { return p.items[0].position.x == 105472 + 100 * 256; }},
  };
  // Comparing both sets at the end catches an example added without a case as well as a case whose
  // script is gone.
  std::set<std::string> shipped;
  for (const fs::directory_entry& e : fs::directory_iterator(test::SourceDir() / "docs/scripts"))
    shipped.insert(e.path().filename().string());
  std::set<std::string> tested;
  for (const CASE& c : cases) {
    tested.insert(c.script);
    RUN_RESULT r = Run("script " + Example(c.script) + " " + kValley + " -o out.mis " + c.args);
    // Has to stop the test: out.mis is reused by every case, so after a failed run the file of the
    // case before could be read back.
    ASSERT_EQ(r.status, 0) << c.script << ": " << r.err;
    EXPECT_EQ(r.err, "") << c.script;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), c.first_line) << c.script;
    // For move_layer.js the expected x is 105472 + 100 * 256 = 131072, so the argument 100 becomes
    // 25600 units of position.
    EXPECT_TRUE(c.holds(*ReadBack(work_ / "out.mis"))) << c.script;
  }
  EXPECT_EQ(shipped, tested) << "every example in docs/scripts has a case";
}

TEST_F(ScriptCommand, WritesOnlyWithOutputAndNothingOnAnError) {
  // Without arguments fov.js prints an empty line. In bad.js the first assignment succeeds before
  // the second throws, so the mission is already changed when the error comes and a missing
  // out.mis shows that such a change is not saved.
  test::WriteText(work_ / "fov.js", "mission.items[0].fov = 33;\nprint(args.join('|'));\n");
  test::WriteText(work_ / "bad.js", "mission.items[0].fov = 33;\nmission.items[0].fov = 400;\n");
  // what is not a regular file is refused at once (a pipe without a writer never blocks)
  fs::create_directory(work_ / "folder.js");
  ASSERT_EQ(::mkfifo((work_ / "pipe.js").c_str(), 0600), 0);
  struct CASE {
    const char* words;
    int status;
    const char* out;
    const char* err;  // its start
    std::set<std::string> written;
  } cases[] = {
      {"script fov.js M -- a 'b c' --d", 0, "a|b c|--d\n", "", {}},
      {"script fov.js M -o out.mis", 0, "\n", "", {"out.mis"}},
      {"script bad.js M -o out.mis",
       1,
       "",
       "bad.js:2: RangeError: fov: 400 is outside 0 ... 360\n",
       {}},
      {"script none.js M", 1, "", "missiontool: cannot read the script 'none.js'", {}},
      {"script folder.js M", 1, "", "missiontool: cannot read the script 'folder.js'", {}},
      {"script pipe.js M", 1, "", "missiontool: cannot read the script 'pipe.js'", {}},
      {"script fov.js", 2, "", "missiontool: too few operands", {}},
  };
  for (const CASE& c : cases) {
    std::string words = c.words;
    // M is short for the sample mission: the search includes the space before it, and at + 1 keeps
    // that space. A case without " M", such as the one with too few operands, runs as it stands.
    if (size_t at = words.find(" M"); at != std::string::npos) words.replace(at + 1, 1, kValley);
    RUN_RESULT r = Run(words);
    EXPECT_EQ(r.status, c.status) << c.words << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.words;
    // Only as many characters as the case lists are compared, so text after the given start may
    // change freely.
    EXPECT_EQ(r.err.substr(0, std::string(c.err).size()), c.err) << c.words << ": " << r.err;
    std::set<std::string> written = Written();
    // Takes the inputs made above out of the listing, leaving what the run itself created.
    written.erase("fov.js");
    written.erase("bad.js");
    written.erase("folder.js");
    written.erase("pipe.js");
    EXPECT_EQ(written, c.written) << c.words;
    if (c.written.count("out.mis")) {
      EXPECT_EQ(ReadBack(work_ / "out.mis")->items[0].fov, 33);
      // Otherwise the file would still be listed for the next case, which expects no output.
      fs::remove(work_ / "out.mis");
    }
  }
}

// Ctrl+C while a script runs: the script stops, exit 1, the message, nothing written.
TEST_F(ScriptCommand, InterruptStopsTheScript) {
  // The mission is changed before "go" is printed, so an interrupted run has something it could
  // wrongly save.
  test::WriteText(work_ / "loop.js", "mission.items[0].fov = 1;\nprint('go');\nwhile (true) {}\n");
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const fs::path err = work_ / "stderr.txt";
  // Empties the stdio buffers so the child does not inherit a copy of pending test output.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    // The timer carries over execl, so it also limits the tool itself. Its signal ends the process
    // without a normal exit, which the WIFEXITED check reports.
    alarm(120);  // a tool that never stops ends here, and the case fails on its status
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (e < 0 || dup2(e, STDERR_FILENO) < 0 || dup2(out[1], STDOUT_FILENO) < 0) _exit(126);
    close(out[0]);
    // loop.js and out.mis are relative to the working folder. The paths of the tool and its data
    // are resolved after this change, so they must be absolute.
    if (chdir(work_.path.c_str()) != 0) _exit(126);
    execl((test::BinDir() / "missiontool").c_str(), "missiontool", "--data",
          test::SampleDataDir().c_str(), "script", "loop.js", kValley, "-o", "out.mis", nullptr);
    // Reached only when execl fails; 127 tells that apart from the 126 of a failed setup step.
    _exit(127);
  }
  // With the parent's write end closed, a tool that dies early gives end of file, and the read
  // below returns 0 instead of waiting.
  close(out[1]);
  std::string seen;
  pollfd p{out[0], POLLIN, 0};
  // Waiting for "go" ensures that the signal meets a running script and not a tool still starting.
  // The text is collected in seen because one read may deliver only part of the marker.
  while (seen.find("go\n") == std::string::npos) {
    ASSERT_EQ(poll(&p, 1, 60000), 1) << "the script printed nothing within a minute";
    char buf[64];
    ssize_t n = read(out[0], buf, sizeof buf);
    ASSERT_GT(n, 0);
    seen.append(buf, static_cast<size_t>(n));
  }
  kill(pid, SIGINT);
  int status = 0;
  waitpid(pid, &status, 0);
  close(out[0]);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(test::ReadText(err), "loop.js: the script was stopped\n");
  EXPECT_FALSE(fs::exists(work_ / "out.mis"));
}

}  // namespace
