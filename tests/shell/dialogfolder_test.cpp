// A file dialog's folder is kept only once what it was asked for succeeded: File Open once the
// file was read, Save As and Export once the file was written. A name that opened nothing or a
// save that failed leaves the next dialog where the last good file was.
#include <filesystem>
#include <string>

#include "tests/shell/shell_fixture.h"
#include "mission/testing.h"

namespace {

namespace fs = std::filesystem;

std::string Kept(const char* key) {
  std::string v;
  return plat_SettingGet(key, &v) ? v : "";
}

TEST(DialogFolder, KeptOnlyAfterASuccess) {
  fixture::Shell();
  test::TempDir tmp;
  for (const char* key : {"dialogs/open *.mis", "dialogs/save *.mis", "dialogs/save *.bms"})
    plat_SettingSet(key, nullptr);
  MISSION& page = testing_CurrentPage();
  fixture::AddItem(page, 102001, 0, 0);
  const struct {
    const char* name;
    int command;
    std::string answer;
    const char* key;
    std::string kept;  // "" none
  } cases[] = {
      {"a failed save", CMD_FILE_SAVEAS, "/proc/zz-none.mis", "dialogs/save *.mis", ""},
      {"a save", CMD_FILE_SAVEAS, (tmp / "good.mis").string(), "dialogs/save *.mis",
       tmp.path.string()},
      {"a failed save after it", CMD_FILE_SAVEAS, "/proc/zz-none.mis", "dialogs/save *.mis",
       tmp.path.string()},
      {"a failed export", CMD_FILE_EXPORT, "/proc/zz-none.bms", "dialogs/save *.bms", ""},
      {"an export", CMD_FILE_EXPORT, (tmp / "good.bms").string(), "dialogs/save *.bms",
       tmp.path.string()},
      {"a name that opened nothing", CMD_FILE_OPEN, "/proc/zz-none.mis", "dialogs/open *.mis", ""},
      {"an open", CMD_FILE_OPEN, (tmp / "good.mis").string(), "dialogs/open *.mis",
       tmp.path.string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    headless_PushFileAnswer(c.answer);
    headless_PushAnswer(PLAT_IDNO);  // an unsaved-changes question, if any, keeps the page
    shell_Command(c.command);
    EXPECT_EQ(Kept(c.key), c.kept);
    headless_ClearMessages();
  }
}

}  // namespace
