// The message log: lines end in CR LF, OK and Exit discard the text, the close box keeps it.
#include "editors/msglog.h"

#include "tests/shell/ui_fixture.h"

namespace {

std::string shown(PLAT_WINDOW w) {
  char buf[2048];
  plat_GetItemText(w, LOG_ID_TEXT, buf, sizeof buf);
  return buf;
}

// A line is cut to 253 characters before CR LF is added, so the 300-character line takes 255
// characters in the log and the short one stays whole.
TEST(MessageLog, LinesAreCutAndEndedWithCrLf) {
  fixture::Fresh();
  log_Reset();
  log_Append("one");
  log_Append(std::string(300, 'x').c_str());
  EXPECT_EQ(log_Text(), "one\r\n" + std::string(253, 'x') + "\r\n");
  log_Reset();
}

TEST(MessageLog, CloseBoxKeepsTheTextOkDiscardsIt) {
  fixture::Fresh();
  log_Reset();
  log_Append("first");
  PLAT_WINDOW w = log_Show();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(shown(w), "first\r\n");
  headless_Send(w, PLAT_MSG_CLOSE);
  EXPECT_FALSE(headless_IsOpen(w));
  EXPECT_EQ(log_Window(), nullptr);

  // The window is gone but the text is not, so the next line goes behind "first" and the reopened
  // window shows both.
  log_Append("second");
  w = log_Show();
  EXPECT_EQ(shown(w), "first\r\nsecond\r\n");
  headless_Command(w, PLAT_ID_OK);
  EXPECT_FALSE(headless_IsOpen(w));
  EXPECT_EQ(log_Text(), "");

  // After OK the log starts empty again, so a leftover "second" would show up in front of "third"
  // here.
  log_Append("third");
  w = log_Show();
  EXPECT_EQ(shown(w), "third\r\n");
  headless_Command(w, PLAT_ID_CANCEL);  // "Exit" and Escape
  EXPECT_EQ(log_Text(), "");
  EXPECT_TRUE(headless_UnknownControls().empty());
}

TEST(MessageLog, AnEmptyLogOpensAnEmptyWindow) {
  fixture::Fresh();
  log_Reset();
  PLAT_WINDOW w = log_Show();
  EXPECT_EQ(shown(w), "");
  // Resetting the log also closes its open window, which the next check relies on.
  log_Reset();
  EXPECT_FALSE(headless_IsOpen(w));
}

}  // namespace
