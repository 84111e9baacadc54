// report.h -- what a reader or a writer tells its caller instead of showing it: how the work
// ended, the warnings met on the way (each with the file and line it is about, the way a parser
// collects them) and, when it failed, the reason. The editor shows them in its message boxes,
// missiontool prints them.
#pragma once

#include <string>
#include <vector>

// ==== the record ====

constexpr int REPORT_MAX_WARNINGS = 256;  // later warnings are counted, not kept

struct REPORT_WARNING {
  std::string file;  // the file it is about; "" for none
  int line;          // its line in the file, from 1; 0 for none
  std::string text;  // the message as the user reads it
};

struct REPORT {
  int outcome = 0;  // the reader's or writer's own result code; 0 = done as asked
  std::vector<REPORT_WARNING> warnings;  // oldest first, at most REPORT_MAX_WARNINGS
  int dropped = 0;                       // warnings beyond the capacity
  std::string reason;                    // why it failed; "" when it did not
};

// ==== filling it ====

// Back to a report of work done without a warning.
void report_Clear(REPORT* report);
// Appends a warning (nothing for no report); at capacity it is only counted in dropped.
void report_Warn(REPORT* report, const char* file, int line, const char* text);
// Records how the work ended and why (nothing for no report).
void report_Fail(REPORT* report, int outcome, const char* reason);
