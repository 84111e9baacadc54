// Printing a listing from the editors: a file that cannot be made is reported with the reason,
// and the editor stays open (the Cancel pressed after it is what ends it).
#include "editors/printlist.h"

#include <functional>
#include <string>

#include "editors/areatrigdlg.h"
#include "editors/eventsdlg.h"
#include "editors/groupsdlg.h"
#include "editors/waypointsdlg.h"
#include "mission/events.h"
#include "mission/testing.h"
#include "tests/shell/ui_fixture.h"

namespace {

struct PRINTER {
  const char* editor;
  int button;
  std::function<int(MISSION&)> run;
};

TEST(PrintList, AFileThatCannotBeMadeIsReportedWithItsReason) {
  const PRINTER printers[] = {
      {"groups", GROUPS_ID_PRINT, [](MISSION& p) { return groups_Run(nullptr, p); }},
      {"area triggers", AREATRIG_ID_PRINT, [](MISSION& p) { return areatrig_Run(nullptr, p); }},
      {"waypoint lists", WAYPOINTS_ID_PRINT, [](MISSION& p) { return waypoints_Run(nullptr, p); }},
      {"print event", EVENTS_ID_PRINT_EVENT, [](MISSION& p) { return eventsdlg_Run(nullptr, p); }},
      {"print all", EVENTS_ID_PRINT_ALL, [](MISSION& p) { return eventsdlg_Run(nullptr, p); }},
  };
  test::TempDir tmp;
  const std::string path = (tmp / "no such folder" / "list.txt").string();
  for (const PRINTER& printer : printers) {
    fixture::Fresh();
    MISSION& page = testing_CurrentPage();
    events_New(page);
    headless_PushFileAnswer(path);
    headless_PushDialogScript([&](PLAT_WINDOW d) {
      headless_Command(d, printer.button);
      headless_Command(d, PLAT_ID_CANCEL);  // the editor is still open to take it
    });
    EXPECT_EQ(printer.run(page), PLAT_IDCANCEL) << printer.editor;
    ASSERT_EQ(headless_Messages().size(), 1u) << printer.editor;
    const HEADLESS_MESSAGE& box = headless_Messages()[0];
    EXPECT_EQ(box.text, "The file " + path +
                            " could not be written.\nReason: No such file or directory.")
        << printer.editor;
    EXPECT_EQ(box.caption, "Error") << printer.editor;
    EXPECT_EQ(box.flags, PLAT_MB_OK | PLAT_MB_ICONERROR) << printer.editor;
  }
}

// A listing that is written says nothing.
TEST(PrintList, AWrittenListingShowsNoMessage) {
  fixture::Fresh();
  test::TempDir tmp;
  const std::string path = (tmp / "groups.txt").string();
  headless_PushFileAnswer(path);
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    headless_Command(d, GROUPS_ID_PRINT);
    headless_Command(d, PLAT_ID_OK);
  });
  groups_Run(nullptr, testing_CurrentPage());
  EXPECT_TRUE(headless_Messages().empty());
  EXPECT_FALSE(test::ReadText(path).empty());
}

}  // namespace
