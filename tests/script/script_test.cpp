// The script binding against the edit door: reads, writes and their checks (a bad value names
// the field and the value, changes nothing), one undo step per run named after the script, an
// error or a stop undoing everything with the file and line, no reach beyond the API, and every
// binding documented in docs/scripting.md.
#include "script/script.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "gamedata/items.h"
#include "mission/itemattr.h"
#include "mission/undo.h"
#include "mission/testing.h"
#include "tests/support/test_support.h"

namespace {

// Ids here stand 100000 above the type ids the tests use: 103002 is read back as 3002. The order
// matters too, because NOTHING counts as definition 0 and RIFLEMAN therefore has def_index 4, and
// all seven blocks count in catalogue.types.
constexpr const char* kCatalogue =
    "begin NOTHING\r\nend\r\n"
    "begin WAYPOINT\r\n id 106005\r\n type marker\r\nend\r\n"
    "begin AREA_TRIGGER\r\n id 106013\r\n type marker\r\nend\r\n"
    "begin SNIPER\r\n id 103001\r\n type person\r\nend\r\n"
    "begin RIFLEMAN\r\n id 103002\r\n type person\r\nend\r\n"
    "begin TANK\r\n id 101001\r\n type vehicle\r\nend\r\n"
    "begin PALM\r\n id 102001\r\n type decoration\r\nend\r\n";

// Ground rising eastwards: x / 4.
int32_t Slope(const MISSION&, int32_t x, int32_t) { return x / 4; }

// Fixture giving each test a page of five known items, on which Run executes script text with the
// shared env. Tests address items by index, so the order of insertion in SetUp is part of what
// they rely on.
class Script : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteText(dir / "items.def", kCatalogue);
    ASSERT_TRUE(items_LoadDefs((dir / "items.def").string().c_str(), 0));
    page = testing_NewRecord();
    undo_Enable(*page);
    // 0 sniper (team 1), 1 rifleman (team 2), 2 waypoint marker of list 1, 3 tank, 4 palm
    const int types[] = {3001, 3002, 6005, 1001, 2001};
    // The count is read before the insertion, so x runs 0, 256, 512, 768, 1024. The read of item
    // 1's x (256) and the move of the tank from 768 to 1024 depend on this spacing.
    for (int t : types) edit_InsertItem(*page, t, 256 * page->item_count, 512, 0);
    // Drops the five insertions from the history, so that the step counts in the tests measure
    // script runs alone.
    undo_Reset(*page);
    env.ground = Slope;
    // Colours 0 to 22 become valid: the tests below write 22 with success and have 23 refused.
    env.color_count = 23;
    env.print = [this](std::string_view line) { printed += std::string(line) + "\n"; };
  }
  // The catalogue is not held by the fixture but by the items module, so it has to be freed
  // explicitly.
  void TearDown() override { items_Free(); }

  // The name is what error messages begin with and what the undo step is called. The two fixed
  // arguments are what a script sees as args.
  SCRIPT_RESULT Run(const std::string& source, const char* name = "test.js") {
    return script_RunOnce(*page, name, source, env, {"one", "two"});
  }
  // The value of an expression, "" when it threw.
  std::string Value(const std::string& expression) {
    SCRIPT_RESULT r = Run(expression);
    // EXPECT and not ASSERT, since a fatal assertion can only be used in a function returning
    // void.
    EXPECT_EQ(r.status, SCRIPT_DONE) << expression << ": " << r.message;
    return r.value;
  }
  // Returns a copy, so a snapshot taken before a run keeps its values while the script edits the
  // page.
  std::vector<MIS_ITEM> Items() const {
    return std::vector<MIS_ITEM>(page->items, page->items + page->item_count);
  }
  static bool Same(const std::vector<MIS_ITEM>& a, const std::vector<MIS_ITEM>& b) {
    // The sizes are compared first, so memcmp never reads past the shorter list. Comparing raw
    // bytes covers every field of MIS_ITEM without naming them.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0;
  }

  test::TempDir dir;
  std::unique_ptr<MISSION> page;
  SCRIPT_ENV env;
  std::string printed;
};

TEST_F(Script, ReadsThePageAndTheCatalogue) {
  // Written straight into the page, so these two lines leave no undo step and the count at the end
  // sees only script runs.
  page->items[1].fov = 45;
  page->items[0].bmsi_attributes = ITEMATTR_AI_DEAF;
  // Puts the marker on list 1, which the expression on waypoints[1].points relies on.
  ASSERT_EQ(Run("mission.items[2].waypoint_id = 1").status, SCRIPT_DONE);  // one step
  struct CASE {
    const char* expression;
    const char* value;
  } cases[] = {
      {"mission.items.length", "5"},
      {"mission.items[0].type + ' ' + mission.items[0].kind", "SNIPER 3"},
      {"mission.items[1].fov", "45"},
      {"mission.items[1].x", "256"},
      {"mission.items[0].deaf + ' ' + mission.items[1].deaf", "true false"},
      {"mission.items[2].uses('wpnumber') + ' ' + mission.items[4].uses('fov')", "true false"},
      {"String(mission.items[3])", "item 3 (id 4, TANK)"},
      {"mission.find({kind: 3}).map(function (i) { return i.id; }).join()", "1,2"},
      {"mission.find({type: 'tank'})[0].index", "3"},
      {"mission.find({text: 'palm'}).length", "1"},
      {"mission.selection.length", "0"},
      {"mission.ground(1024, 0)", "256"},
      {"catalogue.byName('rifleman').id + ' ' + catalogue.byId(1001).name", "3002 TANK"},
      {"catalogue.byName('nothing here')", "null"},
      {"catalogue.types.length", "7"},
      {"mission.waypoints.length + ' ' + mission.groups.length", "128 64"},
      {"mission.waypoints[1].points.length", "1"},
      {"mission.wav_lists[3].color", ""},
      {"args.join('+')", "one+two"},
      {"typeof mission.info.name", "string"},
      {"mission.events.length", "0"},
      {"mission.check().length >= 0", "true"},
  };
  // Every expression is a run of its own, compared as text.
  for (const CASE& c : cases) EXPECT_EQ(Value(c.expression), c.value) << c.expression;
  // Still the one step of the waypoint_id write: none of the reading runs added another.
  EXPECT_EQ(undo_StepCount(*page), 1);
}

// Several cases write the highest allowed value, such as 50 grenades or waypoint number 31, whose
// successors the next test sees refused. The last case shows that a script's item object follows
// its item: the tank held from index 3 is written at index 2 after item 0 is removed.
TEST_F(Script, WritesGoThroughTheEditDoor) {
  struct CASE {
    const char* script;
    // A plain function pointer is enough because the lambdas below capture nothing; each gets the
    // page as its argument.
    bool (*holds)(const MISSION& page);
  } cases[] = {
      {"mission.items[0].fov = 60", [](const MISSION& p) { return p.items[0].fov == 60; }},
      {"mission.items[0].deaf = true",
       [](const MISSION& p) { return p.items[0].bmsi_attributes == ITEMATTR_AI_DEAF; }},
      {"mission.items[1].grenades = 50",
       [](const MISSION& p) { return p.items[1].grenades == 50; }},
      {"mission.items[2].wpnumber = 31",
       [](const MISSION& p) { return p.items[2].wpnumber == 31; }},
      {"mission.items[0].type = 'rifleman'",
       [](const MISSION& p) { return p.items[0].type_id == 3002 && p.items[0].def_index == 4; }},
      {"mission.items[3].x += 256", [](const MISSION& p) { return p.items[3].position.x == 1024; }},
      {"mission.items[2].wpgoal2 = true",
       [](const MISSION& p) { return p.items[2].wpgoal[2] == 1; }},
      {"mission.groups[2].description = 'Alpha'; mission.layers[3].color = 22",
       [](const MISSION& p) {
         return std::string(p.groups[2].description) == "Alpha" && p.layers[3].color == 22;
       }},
      {"mission.briefing = 'Go\\nnow'",
       [](const MISSION& p) { return std::string(p.briefing) == "Go\nnow"; }},
      {"mission.info.name = 'Operation'",
       [](const MISSION& p) { return std::string(p.info.name) == "Operation"; }},
      {"mission.insert('TANK', 512, 768, {team: 2, facing: 90})",
       [](const MISSION& p) {
         // An inserted item goes to the end, so after the five of SetUp it has index 5.
         const MIS_ITEM& t = p.items[5];
         return p.item_count == 6 && t.type_id == 1001 && t.team == 2 && t.facing == 90 &&
                t.position.x == 512;
       }},
      {"mission.selection = [mission.items[4], 1]; mission.remove(mission.items[0])",
       [](const MISSION& p) {
         // The selection takes item objects and plain indices alike. Removing item 0 shifts the
         // selected 4 and 1 down to 3 and 0, in the order they were given.
         return p.item_count == 4 && p.items[0].type_id == 3002 && p.selected_count == 2 &&
                p.selected[0] == 3 && p.selected[1] == 0;
       }},
      {"const t = mission.items[3]; mission.remove(0); t.fov = 5",
       [](const MISSION& p) { return p.items[2].type_id == 1001 && p.items[2].fov == 5; }},
  };
  for (const CASE& c : cases) {
    // A new page for each case, as the scripts count on the original indices and the edits of the
    // case before would otherwise remain.
    SetUp();
    SCRIPT_RESULT r = Run(c.script);
    // Fatal, because the check on the page means nothing once the script has failed.
    ASSERT_EQ(r.status, SCRIPT_DONE) << c.script << ": " << r.message;
    EXPECT_TRUE(c.holds(*page)) << c.script;
  }
}

TEST_F(Script, ABadValueNamesTheFieldAndTheValueAndChangesNothing) {
  struct CASE {
    const char* script;  // its second line fails
    const char* message;
  } cases[] = {
      {"mission.items[0].fov = 400", "fov: 400 is outside 0 ... 360"},
      {"mission.items[0].fov = 'wide'", "fov: wide is not a whole number"},
      {"mission.items[0].fov = 1.5", "fov: 1.5 is not a whole number"},
      {"mission.items[1].grenades = 51", "grenades: 51 is outside 0 ... 50"},
      {"mission.items[1].team = 5", "team: 5 is outside 0 ... 4"},
      {"mission.items[1].weapon_type = 1", "weapon_type: 1 is not a weapon of the list"},
      {"mission.items[2].wpnumber = 32", "wpnumber: 32 is more than 31"},
      {"mission.items[4].fov = 10", "fov: a decoration of type 2001 does not use this field"},
      {"mission.items[0].type = 'NOPE'", "type: NOPE is no type of the catalogue"},
      {"mission.items[0].type = 'TANK'", "type: TANK is a vehicle, the item a person"},
      {"mission.items[0].id = 7", "id cannot be changed"},
      {"mission.items[0].fvo = 7", "item has no field 'fvo'"},
      {"mission.info.terrain = 'x'", "terrain cannot be changed"},
      {"mission.groups[1].file_name = 'a.wav'", "file_name of groups 1 cannot be changed"},
      {"mission.layers[1].color = 23", "color: 23 is outside 0 ... 22"},
      {"mission.briefing = 'x'.repeat(256)", "briefing: the text is longer than 255 characters"},
      {"mission.insert('NOPE', 0, 0)", "type: NOPE is no type of the catalogue"},
  };
  for (const CASE& c : cases) {
    // No new page is needed between cases, since each failed run has to leave the page as it was.
    const std::vector<MIS_ITEM> before = Items();
    // The first line is a valid edit, so there is something to take back when the second fails.
    // The line break is also what makes the expected position test.js:2.
    SCRIPT_RESULT r = Run(std::string("mission.items[3].fov = 7;\n") + c.script);
    EXPECT_EQ(r.status, SCRIPT_ERROR) << c.script;
    // rfind from position 0 can match only at the start, so a result of 0 means the message begins
    // with the file and line.
    EXPECT_EQ(r.message.rfind("test.js:2: ", 0), 0u) << r.message;
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
    EXPECT_TRUE(Same(before, Items())) << c.script;
    EXPECT_EQ(undo_StepCount(*page), 0) << c.script;
  }
}

TEST_F(Script, ARunIsOneUndoStepNamedAfterTheScript) {
  const std::vector<MIS_ITEM> before = Items();
  SCRIPT_RESULT r =
      Run("for (const p of mission.find({kind: 3})) p.fov = 60;\n"
          "mission.insert('PALM', 0, 0);\n"
          "mission.groups[3].description = 'Bravo';\n",
          "/home/designer/scripts/face_north.js");
  ASSERT_EQ(r.status, SCRIPT_DONE) << r.message;
  EXPECT_EQ(undo_StepCount(*page), 1);
  // Only the file name enters the step's name; the folders of the path are dropped.
  EXPECT_STREQ(undo_UndoName(*page), "Script face_north.js");
  EXPECT_EQ(page->item_count, 6);
  ASSERT_TRUE(undo_Undo(*page));
  EXPECT_TRUE(Same(before, Items()));
  // Group texts lie outside the item snapshot, so their return is checked separately.
  EXPECT_STREQ(page->groups[3].description, "");
  // a run that changes nothing keeps no step
  EXPECT_EQ(Run("mission.items.length").status, SCRIPT_DONE);
  // The undo above brought this to 0; a step kept for the reading run would make it 1.
  EXPECT_EQ(undo_DoneCount(*page), 0);
}

TEST_F(Script, AnErrorUndoesEverythingAndTellsFileAndLine) {
  // Selected before the run, so that the script's emptying of the selection is a change the
  // rollback has to reverse.
  sel_Add(*page, 2);
  const std::vector<MIS_ITEM> before = Items();
  SCRIPT_RESULT r =
      Run("mission.items[0].fov = 1;\n"
          "mission.insert('TANK', 0, 0); mission.remove(mission.items[4]);\n"
          "mission.selection = [];\n"
          "function deeper() { throw new Error('boom'); }\n"
          "deeper();\n",
          "fails.js");
  EXPECT_EQ(r.status, SCRIPT_ERROR);
  // The line is that of the throw inside deeper (4), not of the call to it (5).
  EXPECT_EQ(r.message, "fails.js:4: Error: boom");
  EXPECT_TRUE(Same(before, Items()));
  EXPECT_EQ(page->selected_count, 1);
  EXPECT_EQ(undo_StepCount(*page), 0);
  SCRIPT_RESULT syntax = Run("let a = 1;\nlet = = 2;\n", "syntax.js");
  EXPECT_EQ(syntax.status, SCRIPT_ERROR);
  // Only the beginning is compared, leaving the engine's own wording after SyntaxError free.
  EXPECT_EQ(syntax.message.rfind("syntax.js:2: SyntaxError", 0), 0u) << syntax.message;
}

TEST_F(Script, AStoppedRunIsUndone) {
  // print asks for the stop, as the Stop button or Ctrl+C would while the loop runs
  env.print = [](std::string_view) { script_RequestStop(); };
  const std::vector<MIS_ITEM> before = Items();
  SCRIPT_RESULT r = Run("mission.items[0].fov = 1;\nprint('go');\nwhile (true) {}\n", "loop.js");
  EXPECT_EQ(r.status, SCRIPT_STOPPED);
  EXPECT_EQ(r.message, "loop.js: the script was stopped");
  EXPECT_TRUE(Same(before, Items()));
  EXPECT_EQ(undo_StepCount(*page), 0);
  // a stop asked for between runs does not stop the next one
  script_RequestStop();
  // This run has to discard the pending request when it starts. The expression prints nothing, so
  // the print handler above does not ask for another stop.
  EXPECT_EQ(Run("1 + 1").value, "2");
}

TEST_F(Script, ScriptsReachNothingBeyondTheApi) {
  const char* names[] = {"require", "XMLHttpRequest", "Qt",       "console", "importScripts",
                         "fetch",   "process",        "readFile", "load",    "quit"};
  // typeof gives "undefined" for an undeclared name instead of throwing, so the run still ends as
  // done.
  for (const char* n : names) EXPECT_EQ(Value(std::string("typeof ") + n), "undefined") << n;
  // import is syntax and not a name that typeof could probe, so the call form and the statement
  // form are each tried and must fail.
  EXPECT_EQ(Run("import('/etc/passwd')").status, SCRIPT_ERROR);
  EXPECT_EQ(Run("import x from '/etc/passwd';").status, SCRIPT_ERROR);
}

// Every binding the engine shows has an entry in docs/scripting.md, and every entry of an
// object's member there is a binding.
TEST_F(Script, EveryBindingIsDocumented) {
  const std::string doc = test::ReadText(test::SourceDir() / "docs/scripting.md");
  std::set<std::string> entries;
  // Matches a lower-case name in backquotes with at most one member after a dot, and captures it
  // without the quotes. The closing quote must follow directly, so an entry written with
  // parentheses or arguments is not picked up.
  static const std::regex entry("`([a-z_]+(?:\\.[A-Za-z_0-9]+)?)`");
  for (std::sregex_iterator m(doc.begin(), doc.end(), entry), end; m != end; ++m)
    entries.insert((*m)[1]);
  const std::vector<std::string> bindings = script_Bindings(*page);
  // Guards the loop below, which would pass without checking anything if the list came back empty.
  EXPECT_GT(bindings.size(), 90u);
  for (const std::string& b : bindings) EXPECT_TRUE(entries.count(b)) << b << " has no entry";
  const std::set<std::string> known(bindings.begin(), bindings.end());
  for (const std::string& e : entries) {
    // Without a dot, find gives npos and substr the whole entry; the next line skips such entries.
    const std::string object = e.substr(0, e.find('.'));
    if (e.find('.') == std::string::npos) continue;
    // Other dotted words in backquotes, a file name such as items.def for instance, match the
    // pattern too, so only members of these objects are required to be bindings.
    if (object == "mission" || object == "item" || object == "record" || object == "info" ||
        object == "catalogue") {
      EXPECT_TRUE(known.count(e)) << e << " is documented but no binding";
    }
  }
}

}  // namespace
