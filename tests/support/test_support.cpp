#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "foundation/savefile.h"

namespace {

// No test reads or writes the user's settings, recovery records or backups, nor do the editors
// the tests start: before any case runs, the process's configuration and state folders are the
// build's own. A case that needs folders of its own makes them (test::ConfigHome, StateHome).
// A test process started by a test (a child case) keeps the folders it was given.
const bool kBuildsOwnFolders = [] {
  if (std::getenv("MD_TEST_FOLDERS")) return false;
  setenv("XDG_CONFIG_HOME", MD_BIN_DIR "/../test-config", 1);
  setenv("XDG_STATE_HOME", MD_BIN_DIR "/../test-state", 1);
  setenv("MD_TEST_FOLDERS", "1", 1);
  return true;
}();

}  // namespace

namespace test {

std::filesystem::path SourceDir() { return MD_SOURCE_DIR; }
std::filesystem::path SampleDataDir() { return MD_SAMPLE_DATA_DIR; }
std::filesystem::path BinDir() { return MD_BIN_DIR; }

TempDir::TempDir() {
  std::random_device rd;
  // Null when no test is running; the name is then plain "md".
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "md";
  // Parameterised tests have slashes in their names: "Suite/0.Case" becomes "Suite_0.Case", which
  // stays one path component.
  for (char& c : name)
    if (c == '/') c = '_';
  path = std::filesystem::temp_directory_path() /
         ("md-" + name + "-" + std::to_string(rd() & 0xFFFFFF));
  std::filesystem::create_directories(path);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

InDir::InDir(const std::filesystem::path& folder) : previous(std::filesystem::current_path()) {
  std::filesystem::current_path(folder);
}

InDir::~InDir() {
  std::error_code ec;
  std::filesystem::current_path(previous, ec);
}

HomeFolder::HomeFolder(const char* variable) : name(variable) {
  if (const char* p = std::getenv(variable)) {
    previous = p;
    had_previous = true;
  }
  setenv(variable, dir.path.c_str(), 1);
}

HomeFolder::~HomeFolder() {
  if (had_previous)
    setenv(name.c_str(), previous.c_str(), 1);
  else
    unsetenv(name.c_str());
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  // A file that cannot be opened reads as empty, with no error.
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
}

}  // namespace test

test::SHELL_RUN test::Shell(const std::string& command, SHELL_ERRORS errors) {
  TempDir scratch;
  const std::filesystem::path out = scratch / "out.txt";
  const std::string redirect =
      " >'" + out.string() + "'" + (errors == SHELL_ERRORS_TO_OUT ? " 2>&1" : "");
  const int rc = std::system((command + redirect).c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ReadText(out)};
}

int test::CountSaveTemporaries(const std::filesystem::path& folder) {
  int n = 0;
  std::error_code ec;
  // An unreadable folder counts as 0, and subfolders are not entered. Searching from position 0
  // matches the prefix only at the name's start.
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.path().filename().string().rfind(SAVE_TEMP_PREFIX, 0) == 0) ++n;
  return n;
}
