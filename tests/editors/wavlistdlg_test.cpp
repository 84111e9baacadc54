// The wav list editor: the lines it shows, entries stored when another line is chosen and at
// OK, the stored lengths, and Escape and the close box doing what OK does.
#include "editors/wavlistdlg.h"

#include "tests/shell/ui_fixture.h"

namespace {

using fixture::Text;

class WavList : public ::testing::Test {
 protected:
  // Only entries 0 and 2 get texts. Entry 1 stays empty between them, and the last entry can show
  // the text for a missing name.
  void SetUp() override {
    fixture::Fresh();
    str_Copy(page().wav_lists[0].description, "Radio");
    str_Copy(page().wav_lists[0].file_name, "radio01.wav");
    str_Copy(page().wav_lists[2].description, "Alarm");
    str_Copy(page().wav_lists[2].file_name, "siren.wav");
  }
  void TearDown() override { EXPECT_TRUE(headless_UnknownControls().empty()); }
  MISSION& page() { return mission_CurrentPage(); }

  // The script need not close the dialog, since OK is pressed after it. A test that ends the
  // dialog some other way has to queue its own script and call wavlist_Run itself.
  int Run(const HEADLESS_DIALOG_SCRIPT& script) {
    fixture::PushScriptThenOk(script);
    return wavlist_Run(nullptr, page());
  }
  // The selection is set first and the notification sent after it, so that the dialog finds the
  // new line when it handles the change.
  static void Choose(PLAT_WINDOW d, int line) {
    plat_ListSetSelection(d, WAVLIST_ID_LIST, line);
    headless_Command(d, WAVLIST_ID_LIST, PLAT_NOTIFY_SELCHANGE);
  }
};

TEST_F(WavList, OpeningShowsEntryZeroAndTheTemplateTexts) {
  // A copy is needed because the dialog edits the page in place; opening and pressing OK must
  // leave entry 0 equal to it.
  const MIS_WAVLIST before = page().wav_lists[0];
  EXPECT_EQ(Run([&](PLAT_WINDOW d) {
              EXPECT_EQ(headless_WindowText(d), "Wav File Lists");
              EXPECT_EQ(Text(d, 4702), "Description");
              ASSERT_EQ(plat_ListCount(d, WAVLIST_ID_LIST), MIS_MAX_WAVLISTS);
              EXPECT_EQ(headless_ListText(d, WAVLIST_ID_LIST, 0), " 1 - Radio");
              EXPECT_EQ(headless_ListText(d, WAVLIST_ID_LIST, 2), " 3 - Alarm");
              // A line shows the index plus one, padded to two places, so the last index, 31,
              // reads 32. An empty description is replaced by a fixed text.
              EXPECT_EQ(headless_ListText(d, WAVLIST_ID_LIST, 31), "32 - (no name)");
              EXPECT_EQ(plat_ListSelection(d, WAVLIST_ID_LIST), 0);
              EXPECT_EQ(Text(d, WAVLIST_ID_DESCRIPTION), "Radio");
              EXPECT_EQ(Text(d, WAVLIST_ID_FILE_NAME), "radio01.wav");
            }),
            PLAT_IDOK);
  EXPECT_STREQ(page().wav_lists[0].description, before.description);
  EXPECT_STREQ(page().wav_lists[0].file_name, before.file_name);
}

TEST_F(WavList, EntriesAreStoredWhenAnotherLineIsChosenAndAtOk) {
  Run([&](PLAT_WINDOW d) {
    headless_TypeText(d, WAVLIST_ID_DESCRIPTION, "Radio chatter");
    Choose(d, 2);
    EXPECT_EQ(Text(d, WAVLIST_ID_DESCRIPTION), "Alarm");
    EXPECT_EQ(Text(d, WAVLIST_ID_FILE_NAME), "siren.wav");
    // The lines keep the texts they were filled with.
    EXPECT_EQ(headless_ListText(d, WAVLIST_ID_LIST, 0), " 1 - Radio");
    headless_TypeText(d, WAVLIST_ID_DESCRIPTION, std::string(90, 'a'));
    headless_TypeText(d, WAVLIST_ID_FILE_NAME, "a_very_long_sound_name.wav");
  });
  EXPECT_STREQ(page().wav_lists[0].description, "Radio chatter");
  EXPECT_STREQ(page().wav_lists[0].file_name, "radio01.wav");
  EXPECT_EQ(std::string(page().wav_lists[2].description), std::string(WAVLIST_DESC_CHARS, 'a'));
  EXPECT_STREQ(page().wav_lists[2].file_name, "a_very_long_sou");
}

// The texts are longer than the dialog lets a user type. Leaving the line and pressing OK must not
// write a shortened copy back when nothing was edited.
TEST_F(WavList, LongTextsSurviveBeingLookedAt) {
  const std::string long_desc(150, 'd');
  const std::string long_file(30, 'f');
  str_Copy(page().wav_lists[0].description, long_desc);
  str_Copy(page().wav_lists[0].file_name, long_file);
  Run([&](PLAT_WINDOW d) { Choose(d, 1); });
  EXPECT_EQ(std::string(page().wav_lists[0].description), long_desc);
  EXPECT_EQ(std::string(page().wav_lists[0].file_name), long_file);
}

TEST_F(WavList, EscapeAndTheCloseBoxDoWhatOkDoes) {
  // Each way of closing types its own file name, so the second round cannot pass on what the first
  // one stored.
  for (bool close_box : {false, true}) {
    headless_PushDialogScript([&](PLAT_WINDOW d) {
      headless_TypeText(d, WAVLIST_ID_FILE_NAME, close_box ? "box.wav" : "esc.wav");
      if (close_box)
        headless_Send(d, PLAT_MSG_CLOSE);
      else
        headless_Command(d, PLAT_ID_CANCEL);
      headless_TypeText(d, WAVLIST_ID_FILE_NAME, "late.wav");  // too late: the dialog has ended
    });
    // Escape reports PLAT_IDOK here too, so a caller cannot tell from the result which way the
    // dialog was closed.
    EXPECT_EQ(wavlist_Run(nullptr, page()), PLAT_IDOK);
    EXPECT_STREQ(page().wav_lists[0].file_name, close_box ? "box.wav" : "esc.wav");
  }
}

}  // namespace
