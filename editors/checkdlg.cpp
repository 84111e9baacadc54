// checkdlg.cpp -- the findings window "CHECKMISSION". It keeps the report of its last check and
// the order shown; a list row is a finding by that order. The findings name item indices, so a
// double-click on one checks nothing again: it selects the item when it is still an item of
// the current page, and Check Again brings the list up to date after edits.
#include "editors/checkdlg.h"

#include <algorithm>
#include <string>

#include "editors/dlgtext.h"
#include "editors/finddlg.h"
#include "foundation/format.h"
#include "foundation/texttable.h"
#include "mission/mission.h"

namespace {

constexpr const char* kSection = "Mission Check";

constexpr DLG_TEXT kTexts[] = {
    {0, "CAPTION", "Check Mission"},      {4701, "SORT_BY", "Sort by"},
    {CHECKDLG_ID_AGAIN, "AGAIN", "Check Again"}, {CHECKDLG_ID_COPY, "COPY", "Copy"},
    {PLAT_ID_CANCEL, "CLOSE", "Close"},
};

// One choice of the sort selector. The sort value is stored with its entry, so Fill reads the
// order itself and the rows of kSorts can be rearranged freely.
struct SORT_ENTRY {
  int sort;
  const char* key;
  const char* english;
};
constexpr SORT_ENTRY kSorts[] = {
    {CHECKDLG_SORT_SEVERITY, "SORT_SEVERITY", "Severity"},
    {CHECKDLG_SORT_KIND, "SORT_KIND", "Kind"},
    {CHECKDLG_SORT_PLACE, "SORT_PLACE", "Place"},
};

// The values in order index report.findings, so the two belong together: a new report needs a new
// order before any row is looked up.
struct CHECK_STATE {
  PLAT_WINDOW window = nullptr;
  CHECK_REPORT report;
  std::vector<int> order;  // finding indices as the list shows them
};

// One state for the whole program, made on first use; this is why there is a single findings
// window.
CHECK_STATE& State() {
  static CHECK_STATE s;
  return s;
}

// A list row: the fields of the lint line, spaced for reading.
std::string Row(const MISSION& page, const CHECK_FINDING& f) {
  return std::string(check_SeverityName(f.severity)) + "   " + check_KindName(f.kind) + "   " +
         check_Where(page, f) + "   " + check_Sentence(f);
}

// Rebuilds the order, the list and the summary from the stored report without checking the mission
// again, which is all a change of sort needs.
void Fill(PLAT_WINDOW dlg) {
  CHECK_STATE& s = State();
  const MISSION& page = mission_CurrentPage();
  const int sort = std::max(0, plat_SelectorValue(dlg, CHECKDLG_ID_SORT));
  s.order = checkdlg_Order(s.report, sort);
  plat_ListClear(dlg, CHECKDLG_ID_LIST);
  for (int k : s.order)
    plat_ListAdd(dlg, CHECKDLG_ID_LIST, Row(page, s.report.findings[static_cast<size_t>(k)]).c_str());
  // "1 error, 2 warnings": each count with the word of its number.
  const int e = s.report.errors, w = s.report.warnings;
  const std::string errors =
      e == 1 ? fmt_String(text_GetOr(kSection, "SUMMARY_ERROR", "%i error"), {e})
             : fmt_String(text_GetOr(kSection, "SUMMARY_ERRORS", "%i errors"), {e});
  const std::string warnings =
      w == 1 ? fmt_String(text_GetOr(kSection, "SUMMARY_WARNING", "%i warning"), {w})
             : fmt_String(text_GetOr(kSection, "SUMMARY_WARNINGS", "%i warnings"), {w});
  std::string summary;
  // Zero takes the plural, so 0 errors and 3 warnings read "0 errors, 3 warnings"; only when both
  // counts are zero does the single text replace the pair.
  if (e + w == 0)
    summary = text_GetOr(kSection, "SUMMARY_CLEAN", "No findings");
  else
    summary = fmt_String(text_GetOr(kSection, "SUMMARY_JOIN", "%s, %s"), {errors, warnings});
  plat_SetItemText(dlg, CHECKDLG_ID_SUMMARY, summary.c_str());
}

void Check(PLAT_WINDOW dlg) {
  // The report must be renewed first, since Fill takes both its rows and its counts from it.
  check_Mission(mission_CurrentPage(), State().report);
  Fill(dlg);
}

// The finding of the chosen row, or none.
const CHECK_FINDING* Chosen(PLAT_WINDOW dlg) {
  // The row goes through order to reach the finding: with order {2, 0, 1}, row 0 is finding 2. The
  // pointer leads into the stored report, so it must not be kept past the next check or the
  // window's end.
  const int row = plat_ListSelection(dlg, CHECKDLG_ID_LIST);
  if (row < 0 || row >= static_cast<int>(State().order.size())) return nullptr;
  return &State().report.findings[static_cast<size_t>(State().order[static_cast<size_t>(row)])];
}

void Copy(PLAT_WINDOW dlg) {
  const MISSION& page = mission_CurrentPage();
  std::string text;
  // A chosen row copies that finding alone; with none chosen, all findings are copied in the order
  // shown, one line each.
  if (const CHECK_FINDING* f = Chosen(dlg)) {
    text = check_Line(page, *f) + "\n";
  } else {
    for (int k : State().order) text += check_Line(page, State().report.findings[static_cast<size_t>(k)]) + "\n";
  }
  plat_SetClipboardText(text.c_str());
}

intptr_t CheckProc(PLAT_WINDOW dlg, int msg, intptr_t a, intptr_t b, void*) {
  switch (msg) {
    case PLAT_MSG_INITDIALOG:
      dlg_SetTextsOr(dlg, kSection, kTexts);
      plat_SelectorClear(dlg, CHECKDLG_ID_SORT);
      for (const SORT_ENTRY& e : kSorts)
        plat_SelectorAdd(dlg, CHECKDLG_ID_SORT, text_GetOr(kSection, e.key, e.english), e.sort);
      // The selector needs its entries and its choice before Check, because Fill reads the sort
      // from it.
      plat_SelectorSelectValue(dlg, CHECKDLG_ID_SORT, CHECKDLG_SORT_SEVERITY);
      Check(dlg);
      return 1;
    case PLAT_MSG_COMMAND: {
      const int id = static_cast<int>(a);
      if (id == CHECKDLG_ID_SORT) {
        Fill(dlg);
      } else if ((id == CHECKDLG_ID_LIST && b == PLAT_NOTIFY_DOUBLECLICK) || id == PLAT_ID_OK) {
        // OK acts like a double-click and leaves the window open; Cancel and the close box are
        // what destroy it.
        if (const CHECK_FINDING* f = Chosen(dlg)) finddlg_RevealItem(f->item);
      } else if (id == CHECKDLG_ID_AGAIN) {
        Check(dlg);
      } else if (id == CHECKDLG_ID_COPY) {
        Copy(dlg);
      } else if (id == PLAT_ID_CANCEL) {
        plat_DestroyWindow(dlg);
      } else {
        return 0;
      }
      return 1;
    }
    case PLAT_MSG_CLOSE: plat_DestroyWindow(dlg); return 1;
    case PLAT_MSG_DESTROY:
      // Forgetting the handle lets checkdlg_Show create a new window next time. Report and order
      // are dropped together so that no index outlives its finding.
      if (State().window == dlg) {
        State().window = nullptr;
        State().report = CHECK_REPORT{};
        State().order.clear();
      }
      return 1;
    default: return 0;
  }
}

}  // namespace

// Sorts indices rather than findings, leaving the report as it is. They start as 0, 1, 2 and so
// on, and the stable sort keeps findings that compare equal in report order.
std::vector<int> checkdlg_Order(const CHECK_REPORT& report, int sort) {
  std::vector<int> order(report.findings.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
  // Pairs compare by place first and by number only within the same place, so (2, 9) comes before
  // (3, 1).
  auto place = [&](int k) {
    const CHECK_FINDING& f = report.findings[static_cast<size_t>(k)];
    return std::make_pair(f.place, f.number);
  };
  // Kinds are ordered by the name the list shows, not by their value.
  auto kind = [&](int k) {
    return std::string(check_KindName(report.findings[static_cast<size_t>(k)].kind));
  };
  auto severity = [&](int k) { return report.findings[static_cast<size_t>(k)].severity; };
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
    switch (sort) {
      case CHECKDLG_SORT_KIND:
        if (kind(x) != kind(y)) return kind(x) < kind(y);
        return place(x) < place(y);
      case CHECKDLG_SORT_PLACE: return place(x) < place(y);
      // Any sort value other than kind or place lands here: lower severity values first, then
      // kind, then place.
      default:
        if (severity(x) != severity(y)) return severity(x) < severity(y);
        if (kind(x) != kind(y)) return kind(x) < kind(y);
        return place(x) < place(y);
    }
  });
  return order;
}

// An open window is reused and checked again; a new one runs its first check while it is
// initialised. Returns null when the window could not be created.
PLAT_WINDOW checkdlg_Show(PLAT_WINDOW owner) {
  if (State().window) {
    Check(State().window);
  } else {
    State().window = plat_CreateModeless(owner, "CHECKMISSION", CheckProc, nullptr);
  }
  if (State().window) plat_SetItemFocus(State().window, CHECKDLG_ID_LIST);
  return State().window;
}

PLAT_WINDOW checkdlg_Window() { return State().window; }

// The stored handle is not cleared here; CheckProc does that when the destroy message arrives.
void checkdlg_Close() {
  if (State().window) plat_DestroyWindow(State().window);
}
