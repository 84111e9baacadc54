// tool_run.h -- runs build/bin/missiontool as a user runs it, for the command tests: in a given
// folder, with the words given, and its exit status, stdout and stderr read back; and the fixture
// of the tests that run it on the sample data.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/file.h"
#include "foundation/mem.h"
#include "tests/support/test_support.h"

namespace tool_run {

struct RUN_RESULT {
  int status;  // the exit status, -1 when the tool did not exit normally
  std::string out;
  std::string err;
};

// Runs missiontool in the folder cwd with the words given (already quoted for the shell) and
// the environment settings env ("NAME=value ...", may be empty); its stdout and stderr go through
// stdout.txt and stderr.txt in the folder scratch.
inline RUN_RESULT Run(const std::string& words, const std::filesystem::path& cwd,
                      const std::filesystem::path& scratch, const std::string& env = "") {
  const std::string out = (scratch / "stdout.txt").string();
  const std::string err = (scratch / "stderr.txt").string();
  std::string cmd = "cd '" + cwd.string() + "' && " + (env.empty() ? "" : "env " + env + " ") +
                    "'" + (test::BinDir() / "missiontool").string() + "' " + words + " >'" + out +
                    "' 2>'" + err + "'";
  int rc = std::system(cmd.c_str());
  RUN_RESULT r;
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.out = test::ReadText(out);
  r.err = test::ReadText(err);
  return r;
}

// The sample data as missiontool sees it, mounted in the test too so that the readers give
// each command's expected output: the memory pools, both archives of the sample data, and a
// temporary folder the tool runs in. Skips the test when there is no sample data; a derived
// SetUp calls this one first and returns when IsSkipped().
class SampleData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    mem_SetPoolSize(MEM_MAIN_POOL_SIZE);
    ASSERT_EQ(mem_Init(), 0);
    ASSERT_EQ(mem_InitImagePool(), 0);
    ASSERT_EQ(mem_InitDirectoryPool(), 0);
  }
  void SetUp() override {
    if (!std::filesystem::exists(Sample("small.pff")))
      GTEST_SKIP() << "no sample data (MD_SAMPLE_DATA off)";
    file_UnmountAll();
    ASSERT_EQ(
        file_MountArchives(Sample("small.pff").c_str(), Sample("terrains.pff").c_str(), nullptr),
        2);
  }

  // A file of the sample data folder.
  static std::string Sample(const std::string& name) {
    return (test::SampleDataDir() / name).string();
  }
  // Runs missiontool on the sample data in the temporary folder.
  RUN_RESULT Run(const std::string& words) {
    return tool_run::Run("--data '" + test::SampleDataDir().string() + "' " + words, work_.path,
                         work_.path);
  }

  test::TempDir work_;
};

}  // namespace tool_run
