// The wav list editor: the lines it shows and how they follow the stored entries, entries
// stored when another line is chosen and at OK, the stored lengths, entry 0 (which the mission
// file cannot keep) offered for viewing only, and Escape and the close box doing what OK does.
#include "editors/wavlistdlg.h"

#include <string>

#include "mission/undo.h"
#include "mission/testing.h"
#include "tests/shell/ui_fixture.h"

namespace {

using fixture::Text;

class WavList : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::Fresh();
    str_Copy(page().wav_lists[1].description, "Radio");
    str_Copy(page().wav_lists[1].file_name, "radio01.wav");
    str_Copy(page().wav_lists[3].description, "Alarm");
    str_Copy(page().wav_lists[3].file_name, "siren.wav");
  }
  void TearDown() override { EXPECT_TRUE(headless_UnknownControls().empty()); }
  MISSION& page() { return testing_CurrentPage(); }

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

TEST_F(WavList, OpeningShowsEntryOneAndTheTemplateTexts) {
  const MIS_WAVLIST before = page().wav_lists[1];
  EXPECT_EQ(Run([&](PLAT_WINDOW d) {
              EXPECT_EQ(headless_WindowText(d), "Wav File Lists");
              EXPECT_EQ(Text(d, 4702), "Description");
              ASSERT_EQ(plat_ListCount(d, WAVLIST_ID_LIST), MIS_MAX_WAVLISTS);
              EXPECT_EQ(headless_ListText(d, WAVLIST_ID_LIST, 1), " 2 - Radio");
              EXPECT_EQ(headless_ListText(d, WAVLIST_ID_LIST, 3), " 4 - Alarm");
              EXPECT_EQ(plat_ListSelection(d, WAVLIST_ID_LIST), 1);
              EXPECT_EQ(Text(d, WAVLIST_ID_DESCRIPTION), "Radio");
              EXPECT_EQ(Text(d, WAVLIST_ID_FILE_NAME), "radio01.wav");
              EXPECT_TRUE(headless_IsItemEnabled(d, WAVLIST_ID_DESCRIPTION));
              EXPECT_FALSE(headless_IsItemVisible(d, WAVLIST_ID_NOTE));
            }),
            PLAT_IDOK);
  EXPECT_STREQ(page().wav_lists[1].description, before.description);
  EXPECT_STREQ(page().wav_lists[1].file_name, before.file_name);
}

// The mission file carries wav lists 1 ... 31: entry 0 can be looked at, not edited, so no
// edit is accepted that the next save would lose.
TEST_F(WavList, EntryZeroIsShownButCannotBeEdited) {
  str_Copy(page().wav_lists[0].description, "Old");
  Run([&](PLAT_WINDOW d) {
    Choose(d, 0);
    EXPECT_EQ(Text(d, WAVLIST_ID_DESCRIPTION), "Old");
    EXPECT_FALSE(headless_IsItemEnabled(d, WAVLIST_ID_DESCRIPTION));
    EXPECT_FALSE(headless_IsItemEnabled(d, WAVLIST_ID_FILE_NAME));
    EXPECT_TRUE(headless_IsItemVisible(d, WAVLIST_ID_NOTE));
    EXPECT_EQ(Text(d, WAVLIST_ID_NOTE),
              "The mission file does not keep this wav list, so it cannot be edited.");
    headless_TypeText(d, WAVLIST_ID_DESCRIPTION, "Lost");  // refused by the disabled edit or not
    headless_TypeText(d, WAVLIST_ID_FILE_NAME, "lost.wav");
    Choose(d, 2);
    EXPECT_TRUE(headless_IsItemEnabled(d, WAVLIST_ID_DESCRIPTION));
    EXPECT_FALSE(headless_IsItemVisible(d, WAVLIST_ID_NOTE));
    Choose(d, 0);
  });
  EXPECT_STREQ(page().wav_lists[0].description, "Old");
  EXPECT_STREQ(page().wav_lists[0].file_name, "");
  EXPECT_FALSE(undo_IsModified(page()));
}

TEST_F(WavList, EntriesAreStoredWhenAnotherLineIsChosenAndAtOk) {
  Run([&](PLAT_WINDOW d) {
    headless_TypeText(d, WAVLIST_ID_DESCRIPTION, "Radio chatter");
    // Typing leaves the line as it was until another line is chosen.
    EXPECT_EQ(headless_ListText(d, WAVLIST_ID_LIST, 1), " 2 - Radio");
    Choose(d, 3);
    EXPECT_EQ(Text(d, WAVLIST_ID_DESCRIPTION), "Alarm");
    EXPECT_EQ(Text(d, WAVLIST_ID_FILE_NAME), "siren.wav");
    EXPECT_EQ(headless_ListText(d, WAVLIST_ID_LIST, 1), " 2 - Radio chatter");
    EXPECT_EQ(plat_ListSelection(d, WAVLIST_ID_LIST), 3);
    headless_TypeText(d, WAVLIST_ID_DESCRIPTION, std::string(90, 'a'));
    headless_TypeText(d, WAVLIST_ID_FILE_NAME, "a_very_long_sound_name.wav");
    Choose(d, 5);
    EXPECT_EQ(headless_ListText(d, WAVLIST_ID_LIST, 3),
              " 4 - " + std::string(WAVLIST_DESC_CHARS, 'a'));
  });
  EXPECT_STREQ(page().wav_lists[1].description, "Radio chatter");
  EXPECT_STREQ(page().wav_lists[1].file_name, "radio01.wav");
  EXPECT_EQ(std::string(page().wav_lists[3].description), std::string(WAVLIST_DESC_CHARS, 'a'));
  EXPECT_STREQ(page().wav_lists[3].file_name, "a_very_long_sou");
}

TEST_F(WavList, LongTextsSurviveBeingLookedAt) {
  const std::string long_desc(150, 'd');
  const std::string long_file(30, 'f');
  str_Copy(page().wav_lists[1].description, long_desc);
  str_Copy(page().wav_lists[1].file_name, long_file);
  Run([&](PLAT_WINDOW d) { Choose(d, 2); });
  EXPECT_EQ(std::string(page().wav_lists[1].description), long_desc);
  EXPECT_EQ(std::string(page().wav_lists[1].file_name), long_file);
}

// Entries 1 ... 31 count (entry 0 is not kept); an entry is used with a description or a file
// name; the first empty one is named by the number of its line.
TEST_F(WavList, TheUsedAndEmptyEntriesAndTheFirstEmptyOne) {
  struct CASE {
    int fill;  // the entry given a file name before the run (-1: none), besides 1 and 3
    const char* slots;
    int line;  // selected after First Empty
  } cases[] = {
      {-1, "2 used, 29 empty; the first empty is 3", 2},
      {0, "2 used, 29 empty; the first empty is 3", 2},
      {2, "3 used, 28 empty; the first empty is 5", 4},
  };
  for (const CASE& c : cases) {
    if (c.fill >= 0) str_Copy(page().wav_lists[c.fill].file_name, "beep.wav");
    std::string slots;
    int line = -1;
    Run([&](PLAT_WINDOW d) {
      EXPECT_EQ(Text(d, WAVLIST_ID_FIRST_FREE), "First &Empty");
      slots = Text(d, WAVLIST_ID_SLOTS);
      headless_Command(d, WAVLIST_ID_FIRST_FREE);
      line = plat_ListSelection(d, WAVLIST_ID_LIST);
    });
    EXPECT_EQ(slots, c.slots) << c.fill;
    EXPECT_EQ(line, c.line) << c.fill;
  }
  // First Empty stores the shown entry first, so the entry just filled is not offered again.
  Run([&](PLAT_WINDOW d) {
    headless_Command(d, WAVLIST_ID_FIRST_FREE);
    headless_TypeText(d, WAVLIST_ID_DESCRIPTION, "Horn");
    headless_Command(d, WAVLIST_ID_FIRST_FREE);
    EXPECT_EQ(plat_ListSelection(d, WAVLIST_ID_LIST), 5);
    EXPECT_EQ(Text(d, WAVLIST_ID_SLOTS), "4 used, 27 empty; the first empty is 6");
  });
  EXPECT_STREQ(page().wav_lists[4].description, "Horn");
  for (int n = 1; n < MIS_MAX_WAVLISTS; ++n) str_Copy(page().wav_lists[n].file_name, "x.wav");
  Run([&](PLAT_WINDOW d) {
    EXPECT_EQ(Text(d, WAVLIST_ID_SLOTS), "31 used, none empty");
    EXPECT_FALSE(headless_IsItemEnabled(d, WAVLIST_ID_FIRST_FREE));
  });
}

TEST_F(WavList, EscapeAndTheCloseBoxDoWhatOkDoes) {
  for (bool close_box : {false, true}) {
    headless_PushDialogScript([&](PLAT_WINDOW d) {
      headless_TypeText(d, WAVLIST_ID_FILE_NAME, close_box ? "box.wav" : "esc.wav");
      if (close_box)
        headless_Send(d, PLAT_MSG_CLOSE);
      else
        headless_Command(d, PLAT_ID_CANCEL);
      headless_TypeText(d, WAVLIST_ID_FILE_NAME, "late.wav");  // too late: the dialog has ended
    });
    EXPECT_EQ(wavlist_Run(nullptr, page()), PLAT_IDOK);
    EXPECT_STREQ(page().wav_lists[1].file_name, close_box ? "box.wav" : "esc.wav");
  }
}

}  // namespace
