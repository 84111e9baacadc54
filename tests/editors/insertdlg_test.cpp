// The insert item dialog remembers its last choice and lists the types of the checked kind.
#include "editors/insertdlg.h"

#include "editors/options.h"

#include "tests/shell/ui_fixture.h"

namespace {

constexpr int kDecorations = INSERT_ID_FIRST_KIND + 0;
constexpr int kPeople = INSERT_ID_FIRST_KIND + 1;

// Returns the lines as shown, in the list's own order, so comparing with it checks the sorting as
// well.
std::vector<std::string> list_of(PLAT_WINDOW d) {
  std::vector<std::string> out;
  for (int i = 0; i < plat_ListCount(d, INSERT_ID_LIST); ++i)
    out.push_back(headless_ListText(d, INSERT_ID_LIST, i));
  return out;
}

// The choice and the options are global and outlive a run, so without this a test would start with
// what the one before had chosen.
void reset_choice() {
  insert_Choice() = INSERT_CHOICE{};
  editors_Options() = EDITOR_OPTIONS{};
}

TEST(InsertDialog, FirstUseHasNoKindAndAnEmptyList) {
  fixture::Fresh();
  reset_choice();
  // -1 cannot come from the dialog, so a script that never ran would fail the checks.
  int checked = -1, count = -1;
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    checked = 0;
    // Sums the checked states over the whole range of kind boxes; 0 means that none is set.
    for (int id = INSERT_ID_FIRST_KIND; id <= INSERT_ID_LAST_KIND; ++id)
      checked += plat_IsItemChecked(d, id);
    count = plat_ListCount(d, INSERT_ID_LIST);
    headless_Command(d, PLAT_ID_OK);
  });
  const INSERT_CHOICE& c = insert_Run(nullptr);
  EXPECT_EQ(checked, 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(c.cancelled, 0);
  EXPECT_EQ(c.kind, 0);
  EXPECT_STREQ(c.type_name, "");
  EXPECT_TRUE(headless_UnknownControls().empty());
}

TEST(InsertDialog, ChoiceIsShownAgainAtTheNextOpening) {
  fixture::Fresh();
  reset_choice();
  headless_PushDialogScript([](PLAT_WINDOW d) {
    headless_Click(d, kPeople);
    // If this fails, the script ends here and OK is not pressed.
    ASSERT_EQ(list_of(d), (std::vector<std::string>{"RIFLEMAN"}));
    plat_ListSetSelection(d, INSERT_ID_LIST, 0);
    headless_Command(d, PLAT_ID_OK);
  });
  insert_Run(nullptr);
  EXPECT_EQ(insert_Choice().kind, ITEM_KIND_PERSON);
  EXPECT_STREQ(insert_Choice().type_name, "RIFLEMAN");

  bool people = false;
  int selection = -1;
  headless_PushDialogScript([&](PLAT_WINDOW d) {
    // Read before anything is clicked, so box and selection can only come from the remembered
    // choice.
    people = plat_IsItemChecked(d, kPeople);
    selection = plat_ListSelection(d, INSERT_ID_LIST);
    headless_Command(d, PLAT_ID_OK);  // nothing newly selected: the name stays
  });
  insert_Run(nullptr);
  EXPECT_TRUE(people);
  EXPECT_EQ(selection, 0);
  EXPECT_STREQ(insert_Choice().type_name, "RIFLEMAN");
}

TEST(InsertDialog, NoToolTypesOnlyWithShowAll) {
  for (bool show_all : {false, true}) {
    // Set up anew for both settings, so the kind clicked in the first round is not remembered in
    // the second.
    fixture::Fresh();
    reset_choice();
    editors_Options().show_all = show_all;
    std::vector<std::string> names;
    headless_PushDialogScript([&](PLAT_WINDOW d) {
      headless_Click(d, kDecorations);
      names = list_of(d);
      headless_Command(d, PLAT_ID_CANCEL);
    });
    // Refers to the same remembered choice that insert_Choice() gives, not to a result made for
    // this run.
    const INSERT_CHOICE& c = insert_Run(nullptr);
    EXPECT_EQ(c.cancelled, 1);
    // The list sorts by name.
    if (show_all)
      EXPECT_EQ(names, (std::vector<std::string>{"BUSH", "HIDDEN_ROCK", "TREE"}));
    else
      EXPECT_EQ(names, (std::vector<std::string>{"BUSH", "TREE"}));
  }
}

TEST(InsertDialog, RandomFacingIsNotUndoneByCancel) {
  fixture::Fresh();
  reset_choice();
  headless_PushDialogScript([](PLAT_WINDOW d) {
    headless_Click(d, INSERT_ID_RANDOM);
    headless_Command(d, PLAT_ID_CANCEL);
  });
  const INSERT_CHOICE& c = insert_Run(nullptr);
  EXPECT_EQ(c.cancelled, 1);
  // The box is stored as soon as it is clicked, so Cancel comes too late to take it back.
  EXPECT_EQ(c.random_facing, 1);
}

}  // namespace
