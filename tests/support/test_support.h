// test_support.h -- small helpers shared by the tests: paths of the source tree, the sample
// data and the binaries, temporary folders, whole-file reads and writes, shell commands, and the
// names of a list.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace test {

std::filesystem::path SourceDir();      // the project's source folder
std::filesystem::path SampleDataDir();  // the sample game data built by datakit
std::filesystem::path BinDir();         // build/bin of this build

// A fresh, empty folder for the running test, removed when the object goes away.
struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::filesystem::path path;
  std::filesystem::path operator/(const std::string& name) const { return path / name; }
};

// Makes folder the current folder while the object lives, then goes back to the one before.
struct InDir {
  explicit InDir(const std::filesystem::path& folder);
  ~InDir();
  InDir(const InDir&) = delete;
  InDir& operator=(const InDir&) = delete;
  std::filesystem::path previous;
};

// A folder of the test's own named by an environment variable while the object lives, then the
// variable as it was before.
struct HomeFolder {
  explicit HomeFolder(const char* variable);
  ~HomeFolder();
  HomeFolder(const HomeFolder&) = delete;
  HomeFolder& operator=(const HomeFolder&) = delete;
  TempDir dir;
  std::string name, previous;
  bool had_previous = false;
};

// A state folder of the test's own (XDG_STATE_HOME): the editor's recovery records and backups
// go there, never into the user's.
struct StateHome : HomeFolder {
  StateHome() : HomeFolder("XDG_STATE_HOME") {}
};
// A configuration folder of the test's own (XDG_CONFIG_HOME): the editor's settings (recent
// files, the line-of-sight switch) go there, never into the user's.
struct ConfigHome : HomeFolder {
  ConfigHome() : HomeFolder("XDG_CONFIG_HOME") {}
};

std::vector<uint8_t> ReadFile(const std::filesystem::path& path);
std::string ReadText(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
void WriteText(const std::filesystem::path& path, const std::string& text);
// The save temporary files (savefile.h) left in a folder.
int CountSaveTemporaries(const std::filesystem::path& folder);

// What a shell command did: its exit status (-1 when it did not exit normally) and its output.
struct SHELL_RUN {
  int status;
  std::string out;
};
// Where a shell command's standard error goes.
enum SHELL_ERRORS : int {
  SHELL_ERRORS_TO_LOG,  // left to the test's log
  SHELL_ERRORS_TO_OUT,  // after the command's standard output (2>&1)
};
// Runs command with the shell, its standard output through a file of a temporary folder.
SHELL_RUN Shell(const std::string& command, SHELL_ERRORS errors = SHELL_ERRORS_TO_LOG);

// The names of a linked list's entries, first to last (a DIR_LIST of strlist.h); empty when the
// list is none.
template <class LIST>
std::vector<std::string> ListNames(const LIST* list) {
  std::vector<std::string> out;
  for (auto* e = list ? list->first : nullptr; e; e = e->next) out.push_back(e->name);
  return out;
}

}  // namespace test
