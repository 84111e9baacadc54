// msglog.h -- the message log: one growing text shared by the whole program, shown in a modeless
// window by the reports that collect it (the blink group statistics).
#pragma once

#include <string>

#include "platform/platform.h"

// ==== controls of "MESSAGELOG" ====

constexpr int LOG_ID_TEXT = 1162;
constexpr int LOG_LINE_MAX = 253;  // characters of one line before its "\r\n"

// ==== the log ====

// Appends text (cut to 253 characters) and "\r\n".
void log_Append(const char* text);
// Repaints the main window, then opens a message log window showing the text so far. "OK",
// "Exit" and Escape discard the text and close; the close box closes and keeps it. Returns the
// window, none when it cannot be made.
PLAT_WINDOW log_Show();
// The text collected so far ("" when none) and the open log window (none).
const std::string& log_Text();
PLAT_WINDOW log_Window();
// Forgets the text and closes the window (tests, start of a run).
void log_Reset();
