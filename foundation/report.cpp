// report.cpp -- the status record of readers and writers.
#include "foundation/report.h"

void report_Clear(REPORT* report) {
  if (report) *report = REPORT{};
}

// Null file or text is stored as "". Once 256 warnings are kept, later ones only raise dropped, so
// the oldest survive.
void report_Warn(REPORT* report, const char* file, int line, const char* text) {
  if (!report) return;
  if (static_cast<int>(report->warnings.size()) >= REPORT_MAX_WARNINGS) {
    ++report->dropped;
    return;
  }
  report->warnings.push_back({file ? file : "", line, text ? text : ""});
}

// Warnings already collected stay; a null reason becomes "".
void report_Fail(REPORT* report, int outcome, const char* reason) {
  if (!report) return;
  report->outcome = outcome;
  report->reason = reason ? reason : "";
}
